// What the equalizer does to a sample: its curve is sampled into a gain per bin of a transform long
// enough for the sample's rate, turned into a zero-phase impulse and convolved with a range, mixed
// with the dry signal. User-interface thread only.
#pragma once

#include "audio/envelope/envelope.h"
#include "audio/sample/wav_sample.h"

namespace orv {

inline constexpr int EQMixScale = 256;  // the mix wheel's all-wet

// The dialog's controls, as they stand.
struct TEQSettings {
  int Scale = 0;       // 0..256: the frequency axis's warp, see EQFreqScale
  int Mix = 256;       // 0..256: the filtered share of the result
  bool Smooth = true;  // the gain curve is smoothed before use, which shortens the filter's ringing
};

// The points of a gain curve for a rate, less one: 2^Clamp(FFTOrder(2 x Rate), 4, 20).
int SpectrumCurveBins(int Rate);

// Curve := SpectrumCurveBins(Rate) + 1 gains (mono float), point i for the relative frequency i / N,
// read from Map in display positions of the warp FreqScale.
void EQGainCurve(const TCustomMEnvelope& Map, double FreqScale, int Rate, TWAVSample& Curve);

// Filters frames First..Last of Sample with Map (display positions of the settings' warp at Sample's
// rate). Returns the last frame changed, or First - 1 for an empty sample. Works on a copy: what runs
// out of memory leaves Sample as it was and passes on.
int ApplyEQ(TWAVSample& Sample, const TCustomMEnvelope& Map, int First, int Last,
            const TEQSettings& Settings);

}  // namespace orv
