// Feeds any text to the script compiler with a few host names registered. A compile must end either
// with a program or with one error whose line lies in the text and whose line text is that line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/pascal/pax.h"

namespace orv {
namespace {

void Require(bool Condition) {
  if (!Condition) std::abort();
}

std::string LineOf(std::string_view Text, int Line) {
  std::size_t start = 0;
  for (int i = 0; i < Line; ++i) start = Text.find('\n', start) + 1;
  std::size_t end = Text.find('\n', start);
  if (end == std::string_view::npos) end = Text.size();
  if (end > start && Text[end - 1] == '\r') --end;
  return std::string(Text.substr(start, end - start));
}

}  // namespace
}  // namespace orv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace orv;
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  TPaxPascalLanguage language;
  TPaxCompiler compiler;
  TPaxProgram program;
  compiler.RegisterLanguage(language);
  const int print = compiler.RegisterRoutine(0, "Print", PaxTypeVoid, PaxCallRegister);
  compiler.RegisterParameter(print, PaxTypeString, {}, false);
  const int step = compiler.RegisterRoutine(0, "Step", PaxTypeVoid, PaxCallRegister);
  compiler.RegisterParameter(step, PaxTypeInteger, {}, true);
  compiler.RegisterParameter(step, PaxTypeInteger, 1, false);
  compiler.RegisterVariable(0, "Gain", PaxTypeDouble);
  compiler.RegisterVariable(0, "Obj", PaxTypePointer);
  compiler.AddModule("1", language.LanguageName());
  compiler.AddCode("1", text);
  const bool compiled = compiler.Compile(program);
  Require(compiled == program.IsCompiled());
  if (compiled) {
    Require(compiler.ErrorCount() == 0);
    return 0;
  }
  Require(compiler.ErrorCount() == 1 && !compiler.ErrorMessage(0).empty());
  int lines = 0;
  for (const char c : text) lines += c == '\n';
  Require(compiler.ErrorLine(0) >= 0 && compiler.ErrorLine(0) <= lines);
  Require(compiler.ErrorLineText(0) == LineOf(text, compiler.ErrorLine(0)));
  return 0;
}
