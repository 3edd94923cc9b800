// The script engine: a compiler for the Pascal dialect of user scripts and the program it produces,
// which a bytecode machine runs. The host registers its routines and variables with their types
// before a compile, binds them after it, and runs the program as often as it likes.
//
// Threads: a compiler and a program belong to the thread that uses them (the user-interface thread);
// a run returns when the script ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pascal/pax_values.h"

namespace orv {

namespace pax {
struct Code;
}

// A run-time error of a script: the message names the fault and the line.
class EPaxRunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The language a compiler reads modules in.
class TPaxPascalLanguage {
 public:
  std::string LanguageName() const { return "Pascal"; }
};

class TPaxProgram;

class TPaxCompiler {
 public:
  TPaxCompiler();
  ~TPaxCompiler();
  TPaxCompiler(const TPaxCompiler&) = delete;
  TPaxCompiler& operator=(const TPaxCompiler&) = delete;

  // Forgets every registration, module and error.
  void Reset();
  void RegisterLanguage(const TPaxPascalLanguage& Language);

  // A host routine of the script's global scope (level 0). Returns its handle (1 and up), which the
  // program binds after the compile; 0 when the name is empty or taken by another registration.
  int RegisterRoutine(int Level, std::string_view Name, int ResultTypeId, int CallConvention);
  // A parameter of the routine of that handle, in order. Default holds nothing for none.
  void RegisterParameter(int Handle, int TypeId, const TPaxVariant& Default, bool ByRef);
  // A host variable: returns its handle as above.
  int RegisterVariable(int Level, std::string_view Name, int TypeId);

  void AddModule(std::string_view ModuleName, std::string_view LanguageName);
  void AddCode(std::string_view ModuleName, std::string_view Text);

  // Compiles the modules into Program. On failure the errors are listed and Program is left empty.
  bool Compile(TPaxProgram& Program);

  int ErrorCount() const { return static_cast<int>(Errors_.size()); }
  // An index outside the list gives an empty text and line 0.
  std::string ErrorMessage(int I) const;
  int ErrorLine(int I) const;  // counted from 0
  std::string ErrorLineText(int I) const;

  // Called from time to time while a compile reads the text.
  std::function<void(TPaxCompiler& Sender)> OnCompilerProgress;

  struct TRegistration {
    std::string Name;
    bool IsRoutine = false;
    int TypeId = PaxTypeVoid;
    struct TParam {
      TPaxParamType Type;
      TPaxVariant Default;
    };
    std::vector<TParam> Params;
  };
  struct TError {
    std::string Message;
    int Line = 0;
    std::string LineText;
  };

 private:
  bool LanguageRegistered_ = false;
  std::vector<TRegistration> Registrations_;
  std::vector<std::pair<std::string, std::string>> Modules_;  // name, text
  std::vector<TError> Errors_;
};

class TPaxProgram {
 public:
  TPaxProgram();
  ~TPaxProgram();
  TPaxProgram(const TPaxProgram&) = delete;
  TPaxProgram& operator=(const TPaxProgram&) = delete;

  // Binds a host routine or variable to the handle its registration returned. False, and nothing
  // bound, when the handle is unknown or the types differ from the registration.
  bool SetAddress(int Handle, TPaxHostRoutine Routine);
  bool SetAddress(int Handle, TPaxHostVariable Variable);

  // Runs the main block to its end. A script error raises `EPaxRunError`; an exception of a host
  // routine passes through as it is. Either way the program can run again.
  void Run();

  // Ends a run with an error after this many jumps back and calls; 0 (the default) for no limit.
  void SetStepLimit(std::int64_t Steps) { StepLimit_ = Steps; }

  bool IsCompiled() const { return Code_ != nullptr; }

 private:
  friend class TPaxCompiler;
  void Load(std::unique_ptr<pax::Code> Code);

  std::unique_ptr<pax::Code> Code_;
  std::vector<TPaxHostRoutine> Routines_;    // by host index
  std::vector<TPaxHostVariable> Variables_;  // by host index
  std::int64_t StepLimit_ = 0;
};

}  // namespace orv
