// The blur tool's arithmetic: the range convolved with an impulse of Gaussian noise whose amplitude
// follows a curve over its length, delayed or advanced, and mixed with the dry signal. Window-free;
// whoever owns the sample calls it (the user-interface thread, inside the playback lock).
#pragma once

#include "audio/envelope/envelope.h"
#include "audio/sample/wav_sample.h"

namespace orv {

inline constexpr int BlurAmountMax = 10000;
inline constexpr int BlurDelayRange = 2000;  // per mille of the impulse's length, either way
inline constexpr int BlurMixFull = 256;

struct TBlurSettings {
  int Amount = 5000;        // 0..10000: the impulse's length, 50 ms to 10 s
  int Delay = 0;            // -2000..2000: moves the smear by up to twice its length
  int Mix = BlurMixFull;    // 0 dry .. 256 wet
  bool UseOutside = false;  // the audio around the range feeds the convolution; else it counts as silence
};

// 50 ms at 0, about 1 s at 5000, 10 s at 10000.
double BlurLengthMs(int Amount);

// Blurs frames First..Last. Curve gives the impulse's amplitude over its whole length (its time range
// read evenly; none: flat). The work is done on a copy, so when memory runs out `EOutOfMemory` is
// raised and the sample is as it was.
void ApplyBlur(TWAVSample& Sample, int First, int Last, const TBlurSettings& Settings,
               const TCustomMEnvelope* Curve);

}  // namespace orv
