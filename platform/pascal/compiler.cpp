// The compiler object the host talks to: it keeps the host's registrations and the script text, and
// hands them to a parser at each compile.
#include <algorithm>

#include "platform/pascal/parser.h"
#include "platform/pascal/pax.h"

namespace orv {
namespace {

// Folds ASCII letters only, whatever the locale; other bytes stay as they are, so accented letters
// that differ in case make different names.
std::string UpperKey(std::string_view Name) {
  std::string key(Name);
  for (char& c : key) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return key;
}

// The text of line Line (from 0), without its line break.
std::string LineOf(std::string_view Text, int Line) {
  std::size_t start = 0;
  for (int i = 0; i < Line; ++i) {
    const std::size_t next = Text.find('\n', start);
    if (next == std::string_view::npos) return "";
    start = next + 1;
  }
  std::size_t end = Text.find('\n', start);
  if (end == std::string_view::npos) end = Text.size();
  if (end > start && Text[end - 1] == '\r') --end;
  return std::string(Text.substr(start, end - start));
}

}  // namespace

TPaxCompiler::TPaxCompiler() = default;
TPaxCompiler::~TPaxCompiler() = default;

// Handles given out earlier lose their meaning, as numbering starts at 1 again. The language, host
// names and modules must be registered anew before the next Compile.
void TPaxCompiler::Reset() {
  LanguageRegistered_ = false;
  Registrations_.clear();
  Modules_.clear();
  Errors_.clear();
}

void TPaxCompiler::RegisterLanguage(const TPaxPascalLanguage&) { LanguageRegistered_ = true; }

int TPaxCompiler::RegisterRoutine(int, std::string_view Name, int ResultTypeId, int) {
  if (Name.empty()) return 0;
  // Routines and variables share one list, so a name taken by either is refused, whatever its
  // case.
  for (const TRegistration& r : Registrations_)
    if (UpperKey(r.Name) == UpperKey(Name)) return 0;
  TRegistration r;
  r.Name = std::string(Name);
  r.IsRoutine = true;
  r.TypeId = ResultTypeId;
  Registrations_.push_back(std::move(r));
  // The handle is the index + 1: the first registration gets 1, which leaves 0 to mean refused.
  return static_cast<int>(Registrations_.size());
}

// Parameters are appended, so they must be registered in the order in which the routine takes
// them.
void TPaxCompiler::RegisterParameter(int Handle, int TypeId, const TPaxVariant& Default, bool ByRef) {
  // Also stops the 0 of a refused RegisterRoutine, whose parameters are then dropped.
  if (Handle < 1 || Handle > static_cast<int>(Registrations_.size())) return;
  TRegistration& r = Registrations_[Handle - 1];
  if (!r.IsRoutine) return;
  // A default given for a by-reference parameter is discarded.
  r.Params.push_back({{TypeId, ByRef}, ByRef ? TPaxVariant() : Default});
}

int TPaxCompiler::RegisterVariable(int, std::string_view Name, int TypeId) {
  if (Name.empty()) return 0;
  for (const TRegistration& r : Registrations_)
    if (UpperKey(r.Name) == UpperKey(Name)) return 0;
  TRegistration r;
  r.Name = std::string(Name);
  r.TypeId = TypeId;
  Registrations_.push_back(std::move(r));
  // Drawn from the same series as the routine handles: a variable registered after two routines
  // gets 3.
  return static_cast<int>(Registrations_.size());
}

// Adding a module again keeps the text it has gathered. Module names are compared exactly, unlike
// host names, where case is ignored.
void TPaxCompiler::AddModule(std::string_view ModuleName, std::string_view) {
  for (const auto& m : Modules_)
    if (m.first == ModuleName) return;
  Modules_.emplace_back(std::string(ModuleName), std::string());
}

// Successive calls extend the module's text; text for a module that was not added is dropped.
void TPaxCompiler::AddCode(std::string_view ModuleName, std::string_view Text) {
  for (auto& m : Modules_)
    if (m.first == ModuleName) m.second += Text;
}

// Records at most one error, since the first exception ends the parse. Returns true only after the
// parser's result has been loaded into Program.
bool TPaxCompiler::Compile(TPaxProgram& Program) {
  Errors_.clear();
  // Comes before any check, so a failed compile has also handed Program null in place of earlier
  // code.
  Program.Load(nullptr);
  if (!LanguageRegistered_ || Modules_.empty()) {
    Errors_.push_back({"There is no script to compile", 0, ""});
    return false;
  }
  // One script a compile: the modules' texts in order form it.
  std::string text;
  for (const auto& m : Modules_) text += m.second;
  try {
    pax::Parser parser(text, Registrations_, [this] {
      if (OnCompilerProgress) OnCompilerProgress(*this);
    });
    Program.Load(parser.Compile());
    return true;
  } catch (const pax::CompileError& e) {
    const int line = std::max(e.Line, 0);
    Errors_.push_back({e.Message, line, LineOf(text, line)});
  } catch (const std::bad_alloc&) {
    // No position is known here, so the first line stands in for it.
    Errors_.push_back({"The script is too large to compile", 0, LineOf(text, 0)});
  }
  return false;
}

std::string TPaxCompiler::ErrorMessage(int I) const {
  return I >= 0 && I < ErrorCount() ? Errors_[I].Message : std::string();
}

// Lines count from 0, so the 0 returned for a bad index looks like the first line; check
// ErrorCount first.
int TPaxCompiler::ErrorLine(int I) const { return I >= 0 && I < ErrorCount() ? Errors_[I].Line : 0; }

std::string TPaxCompiler::ErrorLineText(int I) const {
  return I >= 0 && I < ErrorCount() ? Errors_[I].LineText : std::string();
}

}  // namespace orv
