// Compiles and runs a script with one host routine, Print(string), and collects what it prints, one
// line per call; or the compile error, or the run-time error.
#pragma once

#include <string>

#include "platform/pascal/pax.h"

namespace orv::pax_test {

struct Outcome {
  bool Compiled = false;
  std::string Output;  // the printed lines, each ended by "\n"
  std::string Error;   // the compile or run-time error
  int ErrorLine = -1;  // a compile error's line, from 0
  std::string ErrorLineText;
};

inline Outcome RunScript(const std::string& Text, std::int64_t StepLimit = 0) {
  Outcome out;
  TPaxPascalLanguage language;
  TPaxCompiler compiler;
  TPaxProgram program;
  compiler.RegisterLanguage(language);
  const int print = compiler.RegisterRoutine(0, "Print", PaxTypeVoid, PaxCallRegister);
  compiler.RegisterParameter(print, PaxTypeString, {}, false);
  const int intToStr = compiler.RegisterRoutine(0, "IntToStr", PaxTypeString, PaxCallRegister);
  compiler.RegisterParameter(intToStr, PaxTypeInteger, {}, false);
  compiler.AddModule("1", language.LanguageName());
  compiler.AddCode("1", Text);
  out.Compiled = compiler.Compile(program);
  if (!out.Compiled) {
    out.Error = compiler.ErrorMessage(0);
    out.ErrorLine = compiler.ErrorLine(0);
    out.ErrorLineText = compiler.ErrorLineText(0);
    return out;
  }
  program.SetAddress(print, TPaxHostRoutine([&out](const std::string& S) { out.Output += S + "\n"; }));
  program.SetAddress(intToStr, TPaxHostRoutine([](int V) { return std::to_string(V); }));
  program.SetStepLimit(StepLimit);
  try {
    program.Run();
  } catch (const EPaxRunError& e) {
    out.Error = e.what();
  }
  return out;
}

}  // namespace orv::pax_test
