// The edge declick.
#include "audio/dsp/declick.h"

#include <algorithm>
#include <cstddef>

#include "audio/base/float_math.h"

namespace orv {
namespace {

constexpr double StartFadeSeconds = 0.001;
constexpr double EndFadeSeconds = 0.01;
constexpr double DCFadeSeconds = 0.05;
// The low-pass coefficient of the DC fade times the rate: 0.15 at 44100 Hz.
constexpr double DCFadeRateCoef = 6615.0;

// One channel: values at Buf, Buf + Step, ... for Frames values.
void DeclickChannel(float* buf, std::ptrdiff_t step, int frames, int rate, int fadeFrames, int dcFrames) {
  int skipped = 0;
  while (skipped < frames && buf[skipped * step] == 0.0f) ++skipped;
  if (skipped == frames) skipped = 0;  // all silent: the edge frame is the start
  float* start = buf + skipped * step;
  const int left = frames - skipped;

  if (const int m1 = std::min(fadeFrames, left); m1 > 0) {
    // A one-pole smoother whose coefficient grows linearly from 0: the output eases onto the input.
    const double d = 1.0 / m1;
    double g = 0;
    double p = 0;
    for (int k = 0; k < m1; ++k) {
      float& x = start[k * step];
      p = p + g * (x - p);
      x = static_cast<float>(p);
      g += d;
    }
  }
  if (const int m2 = std::min(dcFrames, left); m2 > 0) {
    // The low-passed signal is taken away with a weight falling from 1 to 0, so that an offset or a
    // slow swing does not end abruptly.
    const double c = DCFadeRateCoef / rate;
    const double d = 1.0 / m2;
    double s = 0;
    double h = 0;
    for (int k = 0; k < m2; ++k) {
      float& x = start[k * step];
      s += (x - s) * c;
      x = static_cast<float>(x - (1.0 - h) * s);
      h += d;
    }
  }
}

}  // namespace

void DeclickEdge(float* buf, int rate, int frames, bool atEnd, bool withDCFade, int channels) {
  if (!buf || frames <= 0 || channels < 1 || channels > 2) return;
  const int fadeFrames = Round(rate * (atEnd ? EndFadeSeconds : StartFadeSeconds));
  const int dcFrames = atEnd && withDCFade ? Round(rate * DCFadeSeconds) : 0;
  const std::ptrdiff_t step = atEnd ? -channels : channels;
  for (int c = 0; c < channels; ++c) DeclickChannel(buf + c, step, frames, rate, fadeFrames, dcFrames);
}

}  // namespace orv
