/*
 * Drives one script through the engine: BeginCompile clears the last compile, routines are
 * registered and named, Compile builds the program, the routines are bound through OffsetOf, and
 * Run executes it. Names links registration to binding.
 */
#include "editor/script/script_manager.h"

#include <exception>
#include <new>

#include "audio/base/fpu.h"

namespace orv {
namespace {

constexpr std::string_view ModuleName = "1";

}  // namespace

TScriptManager::TScriptManager()
    : Language_(std::make_unique<TPaxPascalLanguage>()),
      Compiler_(std::make_unique<TPaxCompiler>()),
      Program_(std::make_unique<TPaxProgram>()) {
  Names.UpperCaseKeys = true;
}

TScriptManager::~TScriptManager() {
  // The compiler holds a registration of the language, so the language is released last.
  Names.Clear();
  Compiler_.reset();
  Program_.reset();
  Language_.reset();
}

void TScriptManager::SetOnProgress(std::function<void(TPaxCompiler& Sender)> Event) {
  Compiler_->OnCompilerProgress = std::move(Event);
}

void TScriptManager::BeginCompile() {
  Compiler_->Reset();
  Compiler_->RegisterLanguage(*Language_);
  Names.Clear();
}

int TScriptManager::AddName(std::string_view Name, int Handle) {
  // Looked up first because AddObjectSorted would insert a second entry for an equal key.
  const int found = Names.FindSorted(Name);
  if (found >= 0) return found;
  return Names.AddObjectSorted(Name, Handle);
}

bool TScriptManager::Compile(std::string_view Text) {
  Compiler_->AddModule(ModuleName, Language_->LanguageName());
  Compiler_->AddCode(ModuleName, Text);
  return Compiler_->Compile(*Program_);
}

int TScriptManager::OffsetOf(std::string_view Name) const {
  const int index = Names.FindSorted(Name);
  return index >= 0 ? Names.Objects(index) : 0;
}

bool TScriptManager::Run() {
  const StandardFPUScope fpu;
  // An error left from an earlier run would make this one return false.
  ErrorText.clear();
  try {
    Program_->Run();
  } catch (const std::bad_alloc&) {
    ErrorText = "There was not enough memory to run the script";
  } catch (const std::exception& e) {
    // A failure must never read as success, even one without a message.
    ErrorText = *e.what() ? e.what() : "The script stopped with an error";
  }
  return ErrorText.empty();
}

}  // namespace orv
