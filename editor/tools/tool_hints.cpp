/*
 * Turns raw wheel and axis positions into hint texts, each function picking unit and scale by the
 * wheel's Tag. A Tag here must match the one given to the wheel in its dialog, since an unlisted
 * one falls into the default case.
 */
#include "editor/tools/tool_hints.h"

#include <cmath>
#include <cstdio>

#include "audio/base/float_math.h"
#include "audio/base/notes.h"
#include "audio/dsp/value_texts.h"
#include "editor/tools/eq_map.h"
#include "editor/tools/loop_tuner.h"
#include "editor/tools/stretch_tool.h"

namespace orv {
namespace {

constexpr int NoteA4 = 57;
constexpr double A4Hz = 440.0;
constexpr int FormantReferenceRate = 44100;

std::string Percent(int Value) { return std::to_string(Value) + "%"; }

std::string FixedText(double Value, int Digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", Digits, Value);
  return text;
}

}  // namespace

std::string LoopTunerHint(int Tag, int Value) {
  switch (Tag) {
    case 0:
      // Whole-number division drops the remainder: 2550 shows as "25%".
      return Percent(Value / 100);
    case 1:
      // Positions past the table show its last entry, so the index stays in range; position 2
      // reads index 1.
      return Value <= 1
                 ? "None"
                 : std::to_string(LoopTunerSnapPeriods[Value > LoopTunerSnapCount ? LoopTunerSnapCount - 1
                                                                                  : Value - 1]) +
                       "x";
    case 2:
      return Value <= 1 ? "None" : std::to_string(Value - 1);
    case 3:
      return Percent(Value / 10);
    default:
      // Multiplied before dividing, or 64 would give 0 instead of "50%".
      return Percent(Value * 100 / 128);
  }
}

std::string StretchHint(int Tag, int Value) {
  switch (Tag) {
    case 0:
    case 4:
      return PitchToText(PitchSemitones, 0, static_cast<float>(Value));
    case 1:
    case 5:
      return PitchToText(PitchCents, 0, static_cast<float>(Value));
    case 7:
      // An order of 128 gives 44100 / 128 = 344.5, shown as "345Hz"; zero is caught before the
      // division.
      return std::to_string(Value > 0 ? Round(static_cast<double>(FormantReferenceRate) / Value) : 0) + "Hz";
    default:
      return FixedText(MulWheelFactor(Value) * 100, 2) + "%";
  }
}

std::string ReverbHint(int Tag, int Value) {
  return Tag == 0 ? FixedText(Value, 0) + "ms" : LevelHint(Value);
}

std::string LevelHint(int Value) { return Percent(Value * 100 / 256); }

std::string EQFrequencyHint(double Position, double FreqScale, int Rate) {
  const double hz = Rate * EQPositionToRel(Position, FreqScale) / 2;
  // Tested before the logarithm below, which needs a positive frequency.
  if (hz <= 0) return "DC";
  if (hz >= Rate / 2.0) return "Nyquist";
  // Twelve notes to the octave, counted from A4: 880 Hz gives 12 * 1 + 57 = 69.
  return NoteName(Round(12 * std::log2(hz / A4Hz) + NoteA4)) + " / " + std::to_string(Round(hz)) + "Hz";
}

std::string EQGainHint(double Value) { return GainToText(EQGain(Value)); }

}  // namespace orv
