// The renderer behind `TWAVSample::Resample` until the windowed-sinc resampler serves it: linear
// interpolation over the whole sample, stopping at its end or wrapping at the loop as the resampler
// does, so that lengths, loops and the frames it delivers behave the same.
#include "audio/sample/rate_render.h"

#include <cmath>
#include <cstdint>

#include "audio/base/int_math.h"
#include "audio/sample/wav_sample.h"

namespace orv {
namespace {

class TLinearRateRenderer final : public TRateRenderer {
 public:
  TLinearRateRenderer(const TWAVSample& sample, double ratio)
      : Sample_(sample), Step_(1.0 / ratio), End_(sample.Length()) {
    Looping_ = sample.LoopOn && sample.Loop.End == sample.Length() - 1;
    LoopStart_ = Looping_ ? Clamp(sample.Loop.Start, 0, End_ - 1) : 0;
  }

  int Render(float* dest, int frames) override {
    if (End_ <= 1) return 0;  // a sample of one frame or none renders nothing
    const int chans = Sample_.NumChans();
    for (int i = 0; i < frames; ++i) {
      std::int64_t p = static_cast<std::int64_t>(std::floor(Position_));
      if (p >= End_) {
        if (!Looping_) return i;
        while (p >= End_) {
          Position_ -= End_ - LoopStart_;
          p = static_cast<std::int64_t>(std::floor(Position_));
        }
      }
      const float f = static_cast<float>(Position_ - static_cast<double>(p));
      const std::int64_t next = p + 1 < End_ ? p + 1 : (Looping_ ? LoopStart_ : -1);
      for (int c = 0; c < chans; ++c) {
        const float y0 = Value(p, c);
        const float y1 = next < 0 ? 0.0f : Value(next, c);
        dest[i * chans + c] = y0 + (y1 - y0) * f;
      }
      Position_ += Step_;
    }
    return frames;
  }

 private:
  float Value(std::int64_t frame, int channel) const {
    const std::byte* p = Sample_.FramePtr(static_cast<int>(frame));
    if (Sample_.Format() == sfInt16)
      return reinterpret_cast<const std::int16_t*>(p)[channel] * Int16ToFloatGain;
    return reinterpret_cast<const float*>(p)[channel];
  }

  const TWAVSample& Sample_;
  double Step_;
  double Position_ = 0.0;
  std::int64_t End_;
  std::int64_t LoopStart_ = 0;
  bool Looping_ = false;
};

}  // namespace

std::unique_ptr<TRateRenderer> MakeRateRenderer(const TWAVSample& sample, int /*quality*/, double ratio) {
  return std::make_unique<TLinearRateRenderer>(sample, ratio);
}

}  // namespace orv
