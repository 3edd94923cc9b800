// The texts the tool dialogs put into the host's hint bar for a wheel's value, by the wheel's Tag.
// Pure functions: any thread.
#pragma once

#include <string>

namespace orv {

// Loop tuner: crossfade "25%", snap "None" / "8x", smear order "None" / "4", scale "-25%", gain "100%".
std::string LoopTunerHint(int Tag, int Value);
// Time stretch: pitch and envelope factor in semitones and cents, the multipliers as "200.00%", the
// envelope order as the frequency it resolves at 44100 Hz, "345Hz".
std::string StretchHint(int Tag, int Value);
// Reverb: delay "100ms", dry and wet levels "25%".
std::string ReverbHint(int Tag, int Value);
// A level wheel of 0..256 as a percentage, "50%": the equalizer's and spectrum matching's mix.
std::string LevelHint(int Value);
// The equalizer's frequency axis at a display position: "DC", "Nyquist", or the nearest note and the
// frequency, "A4 / 440Hz".
std::string EQFrequencyHint(double Position, double FreqScale, int Rate);
// The equalizer's gain axis: the level and gain of a curve value.
std::string EQGainHint(double Value);

}  // namespace orv
