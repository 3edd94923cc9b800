#include "editor/tools/script_run.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "audio/base/float_math.h"
#include "editor/script/script_manager.h"

namespace orv {
namespace {

constexpr int VarDecimals = 3;
// Beyond this magnitude fixed notation would print digits that a double does not hold.
constexpr double FixedLimit = 1e15;
constexpr int HintUnitsPerPercent = ScriptWheelMax / 100;

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

}  // namespace

double ScriptVarFromText(std::string_view Text) {
  while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
  // from_chars takes no plus sign.
  if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
  if (Text.empty()) return 0;
  double value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (error != std::errc() || end != Text.data() + Text.size() || !std::isfinite(value)) return 0;
  return value;
}

std::string ScriptVarText(double Value) {
  if (std::fabs(Value) >= FixedLimit) return FloatToStrGeneral(Value);
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", VarDecimals, Value);
  return text;
}

int ScriptWheelValue(double Value, int Max) {
  // Held to the range before the product is rounded, so that no value can overflow it.
  const double fraction = Value <= 0 || std::isnan(Value) ? 0 : Value >= 1 ? 1 : Value;
  return Round(Max * fraction);
}

std::string ScriptWheelHint(int Value) {
  return std::to_string(Round(static_cast<double>(Value) / HintUnitsPerPercent)) + "%";
}

TScriptWorkSample::TScriptWorkSample(const TWAVSample& Source) {
  const int frames = Source.Length();
  Work_.SetFormat(Source.NumChans(), sfFloat32);
  if (frames > 0) Work_.SetData(Source.ReadConverted(0, frames - 1, Source.NumChans(), sfFloat32), frames);
  Work_.SetSampleRate(Source.SampleRate(), 0);
}

void TScriptWorkSample::CommitTo(TWAVSample& Target) {
  Target.Assign(Work_, saMoveData);
  Target.FreeMipMaps();
}

}  // namespace orv
