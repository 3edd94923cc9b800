// The short texts of pan, separation, gain, percentage and pitch values shown in hints. Numbers use
// "." whatever the locale. Pure functions: any thread.
#pragma once

#include <string>

namespace orv {

// Units of PitchToText.
enum : int { PitchOctaves = -1, PitchSemitones = 0, PitchCents = 1, PitchHz = 2 };

// "Centered", or e.g. "25% left" / "25% right".
std::string PanToText(double pan);
// "Original", or e.g. "25% separated" (negative) / "25% merged" (positive).
std::string SeparationToText(double sep);
// The level in dB and the gain, e.g. "-6.02dB  0.50"; a gain of 0 reads "-infdB  0.00".
std::string GainToText(double gain);
// e.g. "50%".
std::string PercentToText(double x);
// The value with `digits` decimals and its unit, with "+" in front of values >= 0 and the plural for
// magnitudes above 1 (judged on the value, not its rounded text): "+12 semitones", "-0.50 semitone".
std::string PitchToText(int kind, int digits, float value);

}  // namespace orv
