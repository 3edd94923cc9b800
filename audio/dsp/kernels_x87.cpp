// The x87 variants: products, sums and running gains stay in the unit's extended precision and are
// rounded to float on store. Magnitudes are compared with integer instructions on the bit patterns.
#include "audio/dsp/kernel_bodies.h"
#include "audio/dsp/kernel_variants.h"

namespace orv {
namespace kernels {
namespace {

constexpr TBlockProcs X87Variants = {
    .MixAddStereo = MixAddStereo<X87FrameLane>,
    .MixAddStereoRamp = MixAddStereoRamp<X87FrameLane>,
    .MixAddMonoToStereo = MixAddMonoToStereo<X87FrameLane>,
    .MixAddMonoToStereoRamp = MixAddMonoToStereoRamp<X87FrameLane>,
    .MixAddMono = MixAddMono<X87Lane>,
    .ScaleCopy = ScaleCopy<X87Lane>,
    .ScaleCopyRamp = ScaleCopyRamp<X87Lane>,
    .ScaleCopyStereo = ScaleCopyStereo<X87FrameLane>,
    .ScaleCopyStereoRamp = ScaleCopyStereoRamp<X87FrameLane>,
    .StereoToMonoScaled = StereoToMonoScaled<X87Lane>,
    .StereoPeak = StereoPeak<IntFrameLane>,
    .MatrixStereo = MatrixStereo<X87FrameLane>,
    .MatrixMixStereo = MatrixMixStereo<X87FrameLane>,
    .ClampStereo = ClampStereo<IntLane>,
};

}  // namespace

constinit const TBlockProcs X87BlockProcs = X87Variants;

}  // namespace kernels

// The x87 variants run on every processor, so the table is usable before start-up fills it.
constinit TBlockProcs BlockProcs = kernels::X87Variants;

}  // namespace orv
