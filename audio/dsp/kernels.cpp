// Picks each entry of the block-kernel table from the variants the processor can run.
#include "audio/dsp/kernels.h"

#include "audio/dsp/kernel_variants.h"

namespace orv {
namespace {

// Copies the entries that variants has over those of procs.
template <auto... Entry>
void OverlayEntries(TBlockProcs& procs, const TBlockProcs& variants) {
  ((variants.*Entry != nullptr ? void(procs.*Entry = variants.*Entry) : void()), ...);
}

void Overlay(TBlockProcs& procs, const TBlockProcs& variants) {
  using P = TBlockProcs;
  OverlayEntries<&P::MixAddStereo, &P::MixAddStereoRamp, &P::MixAddMonoToStereo, &P::MixAddMonoToStereoRamp,
                 &P::MixAddMono, &P::ScaleCopy, &P::ScaleCopyRamp, &P::ScaleCopyStereo,
                 &P::ScaleCopyStereoRamp, &P::StereoToMonoScaled, &P::StereoPeak, &P::MatrixStereo,
                 &P::MatrixMixStereo, &P::ClampStereo>(procs, variants);
}

struct TSelectionStep {
  bool TCpuFeatures::*has;
  const TBlockProcs* variants;  // null where this build has none
};

// In this order, each step overwrites what the ones before chose.
constexpr TSelectionStep SelectionSteps[] = {
#ifdef ORV_3DNOW_KERNELS
    {&TCpuFeatures::ThreeDNow, &kernels::ThreeDNowBlockProcs},
#else
    {&TCpuFeatures::ThreeDNow, nullptr},
#endif
    {&TCpuFeatures::SSE, &kernels::SseBlockProcs},
    {&TCpuFeatures::SSE2, &kernels::Sse2BlockProcs},
};

}  // namespace

TBlockProcs BlockProcsFor(const TCpuFeatures& features) {
  TBlockProcs procs = kernels::X87BlockProcs;
  for (const TSelectionStep& step : SelectionSteps) {
    if (features.*step.has && step.variants != nullptr) Overlay(procs, *step.variants);
  }
  return procs;
}

void InitBlockProcs() { BlockProcs = BlockProcsFor(CpuFeatures()); }

}  // namespace orv
