// The script host: owns the engine's language, compiler and program, keeps the handle of every name
// registered for the current compile, and runs the compiled program with its failures turned into
// an error text. The built-in routines every script gets are registered and bound by the functions
// at the end. User-interface thread only; a run returns when the script ends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "editor/script/abc_stringlist.h"
#include "platform/pascal/pax.h"

namespace orv {

class TScriptManager {
 public:
  TScriptManager();
  ~TScriptManager();
  TScriptManager(const TScriptManager&) = delete;
  TScriptManager& operator=(const TScriptManager&) = delete;

  // Called by the compiler from time to time while it reads the text.
  void SetOnProgress(std::function<void(TPaxCompiler& Sender)> Event);
  // Starts a new compile: every registration after it belongs to that compile.
  void BeginCompile();
  // Enters a registered name with its handle, unless the name is already there (whose handle stays).
  // Returns the name's index.
  int AddName(std::string_view Name, int Handle);
  // Compiles the text as the script's one module; the errors stay with the compiler.
  bool Compile(std::string_view Text);
  // The handle of a registered name, in any case; 0 for a name never registered.
  int OffsetOf(std::string_view Name) const;
  // Runs the compiled program under the standard floating-point modes, which it also leaves behind.
  // False with the message in `ErrorText` when the run raised an error.
  bool Run();

  TPaxPascalLanguage& Language() { return *Language_; }
  TPaxCompiler& Compiler() { return *Compiler_; }
  TPaxProgram& Program() { return *Program_; }

  TAbcStringlist Names;
  // The message of the error that ended the last run; empty after a clean run.
  std::string ErrorText;

 private:
  std::unique_ptr<TPaxPascalLanguage> Language_;
  std::unique_ptr<TPaxCompiler> Compiler_;
  std::unique_ptr<TPaxProgram> Program_;
};

// The routines every script gets: inc, dec, IntToStr, FloatToStr; then the sample routines, whose
// Pointer argument is a `TWAVSample` (`TPaxPointer::To`). Register before the compile, bind after.
void RegisterBuiltinFunctions(TScriptManager& M);
void BindBuiltinFunctions(TScriptManager& M);
void RegisterWavFunctions(TScriptManager& M);
void BindWavFunctions(TScriptManager& M);

// The general number format with 15 significant digits and a "." whatever the locale: fixed notation
// for magnitudes from 1E-4 up to below 1E15, else the shortest mantissa with an exponent ("1.5E-7",
// "2E20").
std::string FloatToStrGeneral(long double Value);

}  // namespace orv
