/*
 * Turns axis values into the texts shown to the user, and builds the hover and selection hints
 * from them. FormatValue picks the text by the axis's Format, after a hook has had the chance to
 * supply its own; an empty result means out of range or nothing to show. The hint methods pass
 * their parts through it and hand the joined string to DoShowHint.
 */
#include "audio/dsp/value_texts.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "audio/base/float_math.h"
#include "audio/base/notes.h"
#include "audio/base/text.h"
#include "editor/frame/env_editor_core.h"

namespace orv {
namespace {

constexpr double PercentScale = 100;
constexpr int NumberDecimals = 2;
constexpr int BarDigits = 3;
constexpr int BeatDigits = 2;
constexpr int TickDigits = 3;
constexpr int MsDigits = 3;
constexpr double MsPerSecond = 1000;
constexpr double PlainUnitsPerSecond = 2;
constexpr float NoteAxisSpan = 120;
constexpr double A4Hz = 440;
constexpr int A4Note = 57;
constexpr double SemitonesPerOctave = 12;

std::string FixedText(double value, int decimals) {
  // Room for the longest double in fixed notation, 309 digits before the point, with sign and
  // decimals.
  std::array<char, 400> text{};
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
  if (error != std::errc{}) return {};
  return std::string(text.data(), end);
}

}  // namespace

std::string TMEnvEditorCore::FormatValue(int Axis, double Value) {
  const double most = Axis == TimeAxis ? TimeLength : 1.0;
  if (Value < 0 || Value > most) return {};
  std::string text;
  if (OnGetValueHint) {
    OnGetValueHint(*this, Value, Axis, text);
    if (!text.empty()) return text;
  }
  // Comes after the hook, which therefore sees the plain 0..1 value. For the formats below 0.25
  // becomes -0.5, shown as -50%.
  if (Axis == ValueAxis && Bipolar) Value = 2 * Value - 1;
  const TMEAxis& axis = Axes[static_cast<std::size_t>(Axis)];
  switch (axis.Format) {
    case vfPercent:
      return std::to_string(Round(Value * PercentScale)) + "%";
    case vfNumber:
      return FixedText(Value, NumberDecimals);
    case vfTime: {
      // A value axis holds a share of the whole length, not a time.
      if (Axis == ValueAxis) Value *= TimeLength;
      if (TempoBased) {
        const double whole = std::trunc(Value);
        const TMEAxis& time = Axes[TimeAxis];
        // At least 1, since the beat count is divided by it below.
        const int beatsPerBar = std::max(time.BeatStep != 0 ? Round(time.BarStep / time.BeatStep) : 0, 1);
        const int beatCount = TruncToInt(whole);
        const int ticks = TruncToInt((Value - whole) * TicksPerBeat);
        // Bars and beats count from 1, ticks from 0: at 4 beats a bar, 5.5 is bar 2, beat 2 and
        // half a beat of ticks.
        return IntToStrZero(beatCount / beatsPerBar + 1, BarDigits) + ":" +
               IntToStrZero(beatCount % beatsPerBar + 1, BeatDigits) + ":" + IntToStrZero(ticks, TickDigits);
      }
      // Two units make a second, so 3 reads 1:500.
      const double seconds = Value / PlainUnitsPerSecond;
      const double whole = std::trunc(seconds);
      return std::to_string(TruncToInt(whole)) + ":" +
             IntToStrZero(TruncToInt((seconds - whole) * MsPerSecond), MsDigits);
    }
    case vfNote:
      return NoteName(TruncToInt(static_cast<float>(Value) * NoteAxisSpan));
    case vfFrame:
      return std::to_string(TimeToFrame(Value));
    case vfLevel:
      return GainToText(Value);
    case vfDoubleLevel:
      return GainToText(2 * Value);
    case vfFrequency: {
      if (!Sample) return {};
      const double rate = Sample->SampleRate();
      // Adding 1 and halving undoes the bipolar mapping, bringing -1..1 back to 0..1.
      const double hz = rate * RowToFreq((Value + 1) * 0.5) * 0.5;
      if (hz <= 0) return "DC";
      if (hz >= rate * 0.5) return "Above Nyquist";
      // 440 Hz gives 57 and 880 Hz gives 69. Zero has returned above, before the logarithm.
      const int note = Round(std::log(hz / A4Hz) * SemitonesPerOctave / std::numbers::ln2 + A4Note);
      return NoteName(note) + " / " + std::to_string(Round(hz)) + "Hz";
    }
    case vfPan:
      return PanToText(Value);
    default:
      return {};
  }
}

void TMEnvEditorCore::FormatPointHint(const std::string& Prefix, std::string& S, double Time, float Value) {
  // A time out of range leaves S empty, and with it the whole hint.
  S = FormatValue(TimeAxis, Time);
  if (!S.empty()) S = "^^" + FormatValue(ValueAxis, Value) + "^" + Prefix + S;
}

void TMEnvEditorCore::ShowPointHint() {
  if (!Envelope || HoverPoint < 0 || HoverPoint > Envelope->Last()) return;
  const int i = HoverPoint;
  const TMEnvPoint& point = Envelope->Points[static_cast<std::size_t>(i)];
  std::string text;
  if (HoverPart == 1) {
    // The tension belongs to the segment ending at this point: index 2 is point number 3, so it
    // reads "Point 2 to 3". The sign is dropped.
    text = "^^" + std::to_string(Round(std::fabs(point.Tension * PercentScale))) + "%^Point " +
           std::to_string(i) + " to " + std::to_string(i + 1) + " tension";
  } else {
    const std::string prefix =
        "Point " + std::to_string(i + 1) + "/" + std::to_string(Envelope->Points.size()) + ": ";
    FormatPointHint(prefix, text, Envelope->PointTime(i), point.Value);
  }
  DoShowHint(text);
}

void TMEnvEditorCore::ShowSelectionHint() {
  if (!Sample || SelEnd == -1) return;
  // Frames count both ends, so 10 to 19 is 10 frames, turned back into a time because FormatValue
  // expects one.
  double length = SelEnd - SelStart;
  // Frame numbers show the number of frames selected.
  if (Axes[TimeAxis].Format == vfFrame) length = FrameToTime(TimeToFrame(SelEnd) - TimeToFrame(SelStart) + 1);
  DoShowHint("^^" + FormatValue(TimeAxis, length) + "^" + FormatValue(TimeAxis, SelStart) + " to " +
             FormatValue(TimeAxis, SelEnd));
}

}  // namespace orv
