// The compiler proper: a parser with one function per rule of the grammar that writes typed
// instructions as it goes, with every name resolved and every type checked before the program runs.
// One parser compiles one text once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/pascal/code.h"
#include "platform/pascal/lexer.h"
#include "platform/pascal/pax.h"

namespace orv::pax {

enum class Base : std::uint8_t { Void, Integer, Boolean, Single, Double, Extended, String, Pointer, Array };

struct Type {
  Base Kind = Base::Void;
  // Arrays: the index range and the element type; Size counts the slots of one value of this type in
  // its row (the string row for arrays of strings).
  int Low = 0, Count = 0;
  const Type* Elem = nullptr;
  int Size = 1;
  bool InStrings() const;
};

// A value known to the compiler: a constant, a slot of the frame, or a slot holding an address.
struct Expr {
  enum Kind : std::uint8_t { Const, InSlot, Ref };
  const Type* T = nullptr;
  Kind K = Const;
  int Slot = 0;
  bool UntypedReal = false;  // a real literal, which takes the width of the other operand
  std::int64_t I = 0;        // integer and boolean constants
  long double R = 0;
  std::string S;
  int Writer = -1;  // the one instruction that wrote a temporary, when there is one
};

enum class SymKind : std::uint8_t { Const, Var, Routine, HostRoutine, HostVar, Builtin, TypeName };

struct Symbol {
  SymKind Kind = SymKind::Var;
  const Type* T = nullptr;
  bool Global = false;    // a variable of the main block
  bool ByRef = false;     // the slot holds the variable's address
  bool ReadOnly = false;  // a const parameter
  int Slot = 0;
  Expr Value;     // a constant's
  int Index = 0;  // routine, host entry or builtin
  std::string Spelling;
};

struct ParamInfo {
  const Type* T = nullptr;
  bool ByRef = false;
  TPaxVariant Default;
};

struct RoutineInfo {
  std::vector<ParamInfo> Params;
  const Type* Result = nullptr;  // null for a procedure
};

class Parser {
 public:
  Parser(std::string_view Text, const std::vector<TPaxCompiler::TRegistration>& Registrations,
         std::function<void()> Progress);
  // Raises `CompileError` at the first fault.
  std::unique_ptr<Code> Compile();

 private:
  // --- tokens
  void Advance();
  bool Accept(Tok Kind);
  void Expect(Tok Kind);
  std::string ExpectName();
  [[noreturn]] void Fail(const std::string& Message) const;
  [[noreturn]] void FailFound(const std::string& Wanted) const;

  // --- declarations
  void ProgramRule();
  void ConstSection();
  void VarSection(bool Global);
  const Type* TypeRule();
  void RoutineDecl(bool IsFunction);

  // --- statements
  void StatementList();
  void Statement();
  void Compound();
  void AssignOrCall();
  void IfStatement();
  void CaseStatement();
  void ForStatement();
  void WhileStatement();
  void RepeatStatement();
  void Jump(std::vector<int>* Targets, const char* What);

  // --- expressions
  Expr Expression();
  Expr SimpleExpression();
  Expr ShortCircuit(const Expr& Left, bool IsOr, Expr (Parser::*Operand)());
  Expr Term();
  Expr Factor();
  Expr Designator(const Symbol& Sym, bool ForWriting);
  Expr Call(const Symbol& Sym);
  Expr Builtin(int Which);
  Expr RandomCall();
  Expr LengthCall(const Expr& X);
  Expr AbsOrSqrCall(bool IsAbs, const Expr& X);
  Expr RealCall(int Which, const Expr& X);
  std::vector<Expr> Arguments(int Min, int Max);
  void PassArguments(const RoutineInfo& Info, const std::string& Name);

  // --- code
  int Emit(Op Code, int A = 0, int B = 0, int C = 0, std::uint16_t X = 0);
  int Here() const { return static_cast<int>(Out_->Instrs.size()); }
  void PatchTo(int At, int Target);
  int NewV();
  int NewS();
  Expr Temp(const Type* T);
  int Materialize(const Expr& E);  // a slot holding E
  Expr Value(const Expr& E);       // E read: a constant or a slot
  Expr Convert(const Expr& E, const Type* To, const char* Where);
  void Store(const Expr& Target, const Expr& Value);
  void StoreInto(int Slot, bool Strings, const Expr& Value);
  Expr Binary(Tok Operator, const Expr& L0, const Expr& R0);
  Expr Comparison(Tok Operator, const Expr& L, const Expr& R);
  Expr Arithmetic(Tok Operator, const Expr& L, const Expr& R);
  Expr IntegerOperator(Tok Operator, const Expr& L, const Expr& R);
  Expr Logical(Tok Operator, const Expr& L, const Expr& R);
  Expr EmitBinary(Op Code, const Type* ResultType, const Expr& A, const Expr& B);  // into a new temporary
  Expr Unary(Tok Op, const Expr& E);
  Expr Address(const Expr& Target);  // a slot holding the address of a variable
  const Type* Arith(const Expr& L, const Expr& R) const;
  void CheckWritable(const Symbol& Sym);
  int CurrentLine() const { return Tok_.Line; }

  // --- names
  const Symbol* Find(const std::string& Name) const;
  void Declare(const std::string& Name, Symbol Sym);

  struct Frame {
    bool Main = true;
    int NextV = 0, NextS = 0, MaxV = 0, MaxS = 0;
    const Type* Result = nullptr;
    int ResultSlot = 0;
    std::string Name;
    std::vector<int> Exits;
  };

  struct Loop {
    std::vector<int> Breaks, Continues;
  };

  // --- routines
  std::vector<std::pair<std::string, Symbol>> ParameterList();
  // A routine's frame with its result and parameters declared in the scope just opened.
  Frame RoutineFrame(int Index, const Type* Result, std::vector<std::pair<std::string, Symbol>>& Params);
  void RoutineBody(int Index);

  Lexer Lex_;
  Token Tok_;
  const std::vector<TPaxCompiler::TRegistration>& Registrations_;
  std::function<void()> Progress_;
  int Tokens_ = 0;
  int Depth_ = 0;
  std::unique_ptr<Code> Out_;
  std::deque<Type> Types_;
  std::vector<RoutineInfo> RoutineInfos_;
  std::vector<RoutineInfo> HostInfos_;
  std::vector<std::unordered_map<std::string, Symbol>> Scopes_;
  Frame F_;
  int GlobalV_ = 0, GlobalS_ = 0;  // slots the globals take
  std::vector<Loop*> Loops_;
  std::vector<const Symbol*> LoopVars_;

  friend struct DepthGuard;
};

// Counts one level of nesting for the life of a rule; too deep a nesting is a compile error.
struct DepthGuard {
  explicit DepthGuard(Parser& P);
  ~DepthGuard();
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  Parser& P_;
};

// Built-in types.
const Type* IntegerType();
const Type* BooleanType();
const Type* SingleType();
const Type* DoubleType();
const Type* ExtendedType();
const Type* StringType();
const Type* PointerType();
const Type* VoidType();
std::string TypeName(const Type* T);

}  // namespace orv::pax
