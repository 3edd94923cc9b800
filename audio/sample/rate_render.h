// How `TWAVSample::Resample` reads a sample at a new rate: a renderer bound to the whole sample that
// delivers float frames of its channel count block by block. The resampler provides it; the sample
// only drives it. User-interface thread, inside one `Resample` call.
#pragma once

#include <memory>

namespace orv {

class TWAVSample;

// Frames per render call during a rate change.
inline constexpr int RateRenderBlock = 1024;

class TRateRenderer {
 public:
  virtual ~TRateRenderer() = default;
  // Writes up to Frames (<= RateRenderBlock) frames of NumChans floats to Dest and returns how many it
  // wrote: fewer once the source is used up.
  virtual int Render(float* dest, int frames) = 0;
};

// A renderer over the whole of Sample at Quality (1..6) reading Ratio new frames per old frame,
// looping only when the sample's loop is on and ends at its last frame. The sample stays unchanged
// while the renderer lives. May raise std::bad_alloc.
std::unique_ptr<TRateRenderer> MakeRateRenderer(const TWAVSample& sample, int quality, double ratio);

}  // namespace orv
