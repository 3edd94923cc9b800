#include "audio/dsp/value_texts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "audio/base/float_math.h"
#include "audio/dsp/levels.h"

namespace orv {

namespace {

constexpr double PercentPerUnit = 100;
constexpr int GainDigits = 2;
constexpr int MaxDigits = 18;

constexpr std::array<std::string_view, 4> PitchUnits{" octave", " semitone", " cent", " Hz"};

// Fixed notation with `digits` decimals and a "." separator. A value that rounds to zero reads
// without a minus sign, so that -0.001 does not show as "-0.00".
std::string FixedText(double value, int digits) {
  std::array<char, 400> text{};  // the largest double in full, with every allowed decimal
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                          std::chars_format::fixed, std::clamp(digits, 0, MaxDigits));
  if (error != std::errc{}) return {};
  std::string_view result(text.data(), static_cast<std::size_t>(end - text.data()));
  if (result.starts_with('-') && result.find_first_not_of("-0.") == std::string_view::npos)
    result.remove_prefix(1);
  return std::string(result);
}

std::string IntegerText(long long value) {
  std::array<char, 24> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} ? std::string(text.data(), end) : std::string();
}

// |Round(x x 100)| and its word: `negative` for a rounded value below 0, `positive` above, `zero` alone
// for 0.
std::string SignedPercentText(double x, std::string_view zero, std::string_view negative,
                              std::string_view positive) {
  const int n = Round(x * PercentPerUnit);
  if (n == 0) return std::string(zero);
  std::string text = IntegerText(std::llabs(n));
  text += "% ";
  text += n < 0 ? negative : positive;
  return text;
}

}  // namespace

std::string PanToText(double pan) { return SignedPercentText(pan, "Centered", "left", "right"); }

std::string SeparationToText(double sep) { return SignedPercentText(sep, "Original", "separated", "merged"); }

std::string GainToText(double gain) {
  return FixedText(GainToDB(static_cast<float>(std::fabs(gain))), GainDigits) + "dB  " +
         FixedText(gain, GainDigits);
}

std::string PercentToText(double x) { return IntegerText(Round(x * PercentPerUnit)) + "%"; }

std::string PitchToText(int kind, int digits, float value) {
  const bool known = kind >= PitchOctaves && kind <= PitchHz;
  std::string text = value >= 0 ? "+" : "";
  text += FixedText(value, digits);
  if (known) text += PitchUnits[static_cast<std::size_t>(kind - PitchOctaves)];
  if (known && kind < PitchHz && std::fabs(value) > 1) text += "s";
  return text;
}

}  // namespace orv
