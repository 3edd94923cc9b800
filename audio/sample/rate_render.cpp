// The renderer behind `TWAVSample::Resample`: a resampler of the requested quality over the whole
// sample, looping when the sample's loop is on and ends at its last frame, so that a looped sample
// keeps its seam continuous after the rate change.
#include "audio/sample/rate_render.h"

#include "audio/sample/resampler.h"
#include "audio/sample/wav_sample.h"

namespace orv {
namespace {

// The whole range, and the sample's own loop bounds.
constexpr int WholeRange = -1;

class TResamplerRateRenderer final : public TRateRenderer {
 public:
  TResamplerRateRenderer(const TWAVSample& sample, int quality, double ratio) {
    Resampler_.SetQuality(quality);
    const bool looping = sample.LoopOn && sample.Loop.Start >= 0 && sample.Loop.End == sample.Length() - 1;
    Resampler_.SetSource(sample, looping, 0, WholeRange, WholeRange, WholeRange);
    Resampler_.SetRatio(ratio);
    Resampler_.SetBlockSize(RateRenderBlock);
  }

  int Render(float* dest, int frames) override { return Resampler_.Render(dest, frames, false); }

 private:
  TResampler Resampler_;
};

}  // namespace

std::unique_ptr<TRateRenderer> MakeRateRenderer(const TWAVSample& sample, int quality, double ratio) {
  return std::make_unique<TResamplerRateRenderer>(sample, quality, ratio);
}

}  // namespace orv
