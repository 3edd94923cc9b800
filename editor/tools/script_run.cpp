/*
 * Converts between what the script dialog shows and what a script needs: variables to and from
 * edit text and wheel positions, script files to and from lines, and a sample to and from a float
 * copy. The text and wheel functions are pure and refuse or limit bad input without raising. The
 * file functions report failures as exceptions with a message for the user. The work sample is
 * filled in its constructor, changed by the script and handed over by one call of `CommitTo`.
 */
#include "editor/tools/script_run.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <stdexcept>

#include "audio/base/float_math.h"
#include "editor/script/script_manager.h"
#include "platform/os/file_stream.h"

namespace orv {
namespace {

constexpr int VarDecimals = 3;
// Beyond this magnitude fixed notation would print digits that a double does not hold.
constexpr double FixedLimit = 1e15;
constexpr int HintUnitsPerPercent = ScriptWheelMax / 100;

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

// Larger than any script: what is larger was picked by mistake.
constexpr std::int64_t MaxScriptFileBytes = 16 << 20;

// Lines ended by CR LF, LF or CR; a last line break ends the last line.
std::vector<std::string> SplitTextLines(const std::string& Text) {
  // Starting with one empty line keeps back() valid from the first character. "a", CR LF, "b", LF
  // gives "a", "b" and an empty line that is dropped at the end, and an empty text gives no lines.
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

std::optional<double> ScriptVarFromText(std::string_view Text) {
  while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
  // from_chars takes no plus sign.
  if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
  if (Text.empty()) return 0;
  double value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  // The whole text has to be used up, so "1.5x" is refused at the x; "inf" and "nan" do parse, and
  // the finite test refuses them.
  if (error != std::errc() || end != Text.data() + Text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string ScriptVarText(double Value) {
  if (std::fabs(Value) >= FixedLimit) return FloatToStrGeneral(Value);
  // Below the limit there are at most 15 digits, a sign, the point and 3 decimals, 20 characters
  // in all, so the buffer is large enough.
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", VarDecimals, Value);
  return text;
}

int ScriptWheelValue(double Value, int Max) {
  // Held to the range before the product is rounded, so that no value can overflow it.
  const double fraction = Value <= 0 || std::isnan(Value) ? 0 : Value >= 1 ? 1 : Value;
  // With Max 100000, 0.25 gives 25000, and 3.0 is held at 100000.
  return Round(Max * fraction);
}

std::string ScriptWheelHint(int Value) {
  // One per cent is 100000 / 100 = 1000 units, so position 25400 shows as 25%.
  return std::to_string(Round(static_cast<double>(Value) / HintUnitsPerPercent)) + "%";
}

std::vector<std::string> LoadScriptFile(const std::string& FileName) {
  TFileReadStream file(FileName);
  const std::int64_t size = file.IsOpen() ? file.Size() : -1;
  if (size < 0) throw std::runtime_error("Cannot open file \"" + FileName + "\".");
  if (size > MaxScriptFileBytes)
    throw std::runtime_error("\"" + FileName + "\" is too large to be a script.");
  std::string text(static_cast<std::size_t>(size), '\0');
  if (file.Read(std::as_writable_bytes(std::span(text))) != text.size() || file.Failed())
    throw std::runtime_error("Cannot read file \"" + FileName + "\".");
  return SplitTextLines(text);
}

void SaveScriptFile(const std::string& FileName, const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& line : Lines) text.append(line).append("\r\n");
  TReplacingFileStream file(FileName);
  const std::span bytes = std::as_bytes(std::span(text));
  if (!file.IsOpen() || file.Write(bytes) != bytes.size() || !file.Commit())
    throw std::runtime_error("Cannot write file \"" + FileName + "\".");
}

TScriptWorkSample::TScriptWorkSample(const TWAVSample& Source) {
  const int frames = Source.Length();
  Work_.SetFormat(Source.NumChans(), sfFloat32);
  // An empty source skips the copy, since its range would end at frame -1; the format and the rate
  // are set all the same.
  if (frames > 0) Work_.SetData(Source.ReadConverted(0, frames - 1, Source.NumChans(), sfFloat32), frames);
  Work_.SetSampleRate(Source.SampleRate(), 0);
}

void TScriptWorkSample::CommitTo(TWAVSample& Target) {
  Target.Assign(Work_, saMoveData);
  Target.FreeMipMaps();
}

}  // namespace orv
