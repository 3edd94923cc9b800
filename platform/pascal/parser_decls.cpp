// Tokens, names, types and the declaration rules of the compiler.
#include <utility>

#include "platform/pascal/parser.h"

namespace orv::pax {
namespace {

// Deeper nesting than this is refused: it keeps the compiler's own recursion bounded.
constexpr int MaxNesting = 200;
// The progress event fires once per this many tokens.
constexpr int ProgressTokens = 512;
// The slots all globals may take, and one array: far beyond a script's needs, far below memory.
constexpr std::int64_t MaxGlobalSlots = 1 << 22;
// VarSection checks this limit and MaxGlobalSlots against the row it is adding to, so values and
// strings are counted apart: a routine may use 16384 slots of each. Its result and parameters
// count toward them.
constexpr std::int64_t MaxLocalSlots = 1 << 14;
// ParameterList spells this number out in its message, so the two must change together.
constexpr int MaxParams = 64;

// There is one shared object per scalar type, and code such as TypeRule compares types by address.
// Take a scalar type from the functions below instead of building another; arrays get an object
// for each range.
const Type Integer_{Base::Integer};
const Type Boolean_{Base::Boolean};
const Type Single_{Base::Single};
const Type Double_{Base::Double};
const Type Extended_{Base::Extended};
const Type String_{Base::String};
const Type Pointer_{Base::Pointer};
const Type Void_{Base::Void};

// The scopes, outermost first.
enum Scope { BuiltinScope, HostScope, GlobalScope, LocalScope };

}  // namespace

const Type* IntegerType() { return &Integer_; }
const Type* BooleanType() { return &Boolean_; }
const Type* SingleType() { return &Single_; }
const Type* DoubleType() { return &Double_; }
const Type* ExtendedType() { return &Extended_; }
const Type* StringType() { return &String_; }
const Type* PointerType() { return &Pointer_; }
const Type* VoidType() { return &Void_; }

// Tells which of a frame's two rows a variable of this type lives in. Strings have a row of their
// own and an array follows its innermost element, so array[1..2] of array[1..3] of string lies in
// the string row.
bool Type::InStrings() const {
  const Type* t = this;
  while (t->Kind == Base::Array) t = t->Elem;
  return t->Kind == Base::String;
}

// The words are meant for error messages: an array is named without its bounds or element type.
std::string TypeName(const Type* T) {
  switch (T->Kind) {
    case Base::Void:
      return "no value";
    case Base::Integer:
      return "Integer";
    case Base::Boolean:
      return "Boolean";
    case Base::Single:
      return "Single";
    case Base::Double:
      return "Double";
    case Base::Extended:
      return "Extended";
    case Base::String:
      return "string";
    case Base::Pointer:
      return "Pointer";
    case Base::Array:
      return "an array";
  }
  return "?";
}

// Holds one level of nesting for as long as the guard lives. TypeRule, Expression and Factor each
// open one, so level 200 is accepted and level 201 fails the compile.
DepthGuard::DepthGuard(Parser& P) : P_(P) {
  if (++P_.Depth_ > MaxNesting) P_.Fail("This is nested too deeply");
}
DepthGuard::~DepthGuard() { --P_.Depth_; }

namespace {

// An id outside this list gives null, which Compile turns into an error naming the host entry.
const Type* TypeOfId(int Id) {
  switch (Id) {
    case PaxTypeVoid:
      return VoidType();
    case PaxTypeBoolean:
      return BooleanType();
    case PaxTypeString:
      return StringType();
    case PaxTypeInteger:
      return IntegerType();
    case PaxTypeDouble:
      return DoubleType();
    case PaxTypePointer:
      return PointerType();
    case PaxTypeSingle:
      return SingleType();
    case PaxTypeExtended:
      return ExtendedType();
    default:
      return nullptr;
  }
}

// The standard functions, in the order of the builtin indices the expressions use.
constexpr const char* BuiltinNames[] = {"abs",   "sqr",   "sqrt", "sin", "cos", "arctan", "exp",    "ln",
                                        "round", "trunc", "frac", "int", "odd", "random", "length", "pi"};

}  // namespace

// Nothing is read from the text here: Compile enters the host's names first and fetches the first
// token after them.
Parser::Parser(std::string_view Text, const std::vector<TPaxCompiler::TRegistration>& Registrations,
               std::function<void()> Progress)
    : Lex_(Text),
      Registrations_(Registrations),
      Progress_(std::move(Progress)),
      Out_(std::make_unique<Code>()) {
  // The builtin, host and global scopes stand from the start. RoutineDecl pushes the local scope
  // and pops it again, so outside routines Scopes_.back() is the global one.
  Scopes_.resize(GlobalScope + 1);
  const struct {
    const char* Name;
    const Type* T;
  } types[] = {{"integer", IntegerType()}, {"boolean", BooleanType()},   {"single", SingleType()},
               {"double", DoubleType()},   {"extended", ExtendedType()}, {"string", StringType()},
               {"pointer", PointerType()}};
  for (const auto& t : types) {
    Symbol s;
    s.Kind = SymKind::TypeName;
    s.T = t.T;
    // Keys are lower case here and in the host scope; the spelling is kept beside the key for
    // messages.
    s.Spelling = t.Name;
    Scopes_[BuiltinScope][t.Name] = s;
  }
  for (int i = 0; i < static_cast<int>(std::size(BuiltinNames)); ++i) {
    Symbol s;
    s.Kind = SymKind::Builtin;
    // The position in the list is what identifies a function: Call hands it to Builtin, which
    // reads it as a value of the enum Builtins. "pi" stands last at index 15, the value of bPi.
    s.Index = i;
    s.Spelling = BuiltinNames[i];
    Scopes_[BuiltinScope][BuiltinNames[i]] = s;
  }
}

// --- tokens --------------------------------------------------------------------------------------

void Parser::Advance() {
  // Tok_ is the one token of lookahead. Its text and spelling are gone after this, so callers copy
  // what they need before they advance.
  Tok_ = Lex_.Next();
  // The event comes at tokens 512, 1024 and so on, so a shorter script ends without one. Progress_
  // may be empty.
  if (++Tokens_ % ProgressTokens == 0 && Progress_) Progress_();
}

bool Parser::Accept(Tok Kind) {
  if (Tok_.Kind != Kind) return false;
  Advance();
  return true;
}

// The line is that of the token waiting to be read, so a rule that should report a token's own
// line fails before advancing past it. The exception unwinds the rules, and no code is returned.
void Parser::Fail(const std::string& Message) const { throw CompileError{Message, Tok_.Line}; }

void Parser::FailFound(const std::string& Wanted) const {
  const std::string found = Tok_.Kind == Tok::End      ? "the end of the text"
                            : Tok_.Kind == Tok::String ? "a string"
                                                       : "'" + Tok_.Spelling + "'";
  Fail("Expected " + Wanted + " but found " + found);
}

void Parser::Expect(Tok Kind) {
  if (!Accept(Kind)) FailFound(TokenName(Kind));
}

// Returns the lookup key, not the spelling. Callers that need the spelling read it from Tok_
// before the call.
std::string Parser::ExpectName() {
  if (Tok_.Kind != Tok::Name) FailFound("a name");
  std::string name = Tok_.Text;
  Advance();
  return name;
}

// --- names ---------------------------------------------------------------------------------------

const Symbol* Parser::Find(const std::string& Name) const {
  // Searches from the innermost scope outward, so a local hides a global, and a script's name
  // hides a host or builtin one. The result points into the scope itself; CheckWritable depends on
  // that, as it compares symbols by address.
  for (auto scope = Scopes_.rbegin(); scope != Scopes_.rend(); ++scope) {
    const auto found = scope->find(Name);
    if (found != scope->end()) return &found->second;
  }
  return nullptr;
}

// Only the innermost scope is checked for a clash. A name from an outer scope may be declared
// again and is then hidden: a script can have its own variable `exp`.
void Parser::Declare(const std::string& Name, Symbol Sym) {
  auto& scope = Scopes_.back();
  if (scope.count(Name)) Fail("The name '" + Sym.Spelling + "' is declared twice");
  scope.emplace(Name, std::move(Sym));
}

// --- program -------------------------------------------------------------------------------------

std::unique_ptr<Code> Parser::Compile() {
  // The host's names, each with a handle whether the script uses it or not.
  for (const auto& reg : Registrations_) {
    HostName host;
    host.Name = reg.Name;
    host.IsRoutine = reg.IsRoutine;
    host.TypeId = reg.TypeId;
    Symbol s;
    s.Spelling = reg.Name;
    // Index counts all host entries, while a routine's Slot, set below, counts only the routines
    // in HostInfos_. If one variable is registered before a routine, the routine has Index 1 and
    // Slot 0.
    s.Index = static_cast<int>(Out_->Hosts.size());
    if (!TypeOfId(reg.TypeId) || (!reg.IsRoutine && reg.TypeId == PaxTypeVoid) ||
        (!reg.IsRoutine && reg.TypeId == PaxTypeBoolean))
      throw CompileError{"The host name '" + reg.Name + "' has a type the scripts cannot use", 0};
    s.T = TypeOfId(reg.TypeId);
    if (reg.IsRoutine) {
      s.Kind = SymKind::HostRoutine;
      RoutineInfo info;
      // Null marks a procedure; Call tests it to decide whether to reserve a result slot.
      info.Result = reg.TypeId == PaxTypeVoid ? nullptr : s.T;
      for (const auto& p : reg.Params) {
        const Type* t = TypeOfId(p.Type.TypeId);
        if (!t || t == VoidType())
          throw CompileError{"A parameter of the host routine '" + reg.Name + "' has no type", 0};
        // The machine keeps Booleans as integers, which a host's bool cannot alias.
        if (t == BooleanType() && p.Type.ByRef)
          throw CompileError{"The host routine '" + reg.Name + "' cannot take a Boolean by reference", 0};
        info.Params.push_back({t, p.Type.ByRef, p.Default});
        host.Params.push_back(p.Type);
      }
      s.Slot = static_cast<int>(HostInfos_.size());
      HostInfos_.push_back(std::move(info));
    } else {
      s.Kind = SymKind::HostVar;
      s.Global = true;
      // The global slot holds a reference to the host's storage, not the value, so Designator
      // treats it as an address. Host variables take the first global value slots and the script's
      // own globals follow.
      s.ByRef = true;
      s.Slot = GlobalV_++;
      host.RefSlot = s.Slot;
    }
    Out_->Hosts.push_back(std::move(host));
    std::string key;
    for (const char c : reg.Name) key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    // When two registered names fold to the same key, the first one keeps it.
    Scopes_[HostScope].emplace(key, std::move(s));
  }
  // The first token is fetched only now, so errors in the registrations come before errors in the
  // text.
  Advance();
  ProgramRule();
  return std::move(Out_);
}

// Declaration sections may come in any order and repeat, but a name must be declared before its
// use, since code is written in the same pass. The routines' code therefore precedes the main
// block's.
void Parser::ProgramRule() {
  if (Accept(Tok::Program)) {
    ExpectName();
    Expect(Tok::Semicolon);
  }
  F_ = Frame{};
  for (;;) {
    if (Accept(Tok::Const)) {
      ConstSection();
    } else if (Accept(Tok::Var)) {
      VarSection(true);
    } else if (Tok_.Kind == Tok::Procedure || Tok_.Kind == Tok::Function) {
      const bool isFunction = Tok_.Kind == Tok::Function;
      Advance();
      RoutineDecl(isFunction);
    } else {
      break;
    }
  }
  if (Tok_.Kind != Tok::Begin) FailFound("'begin', 'var', 'const', 'procedure' or 'function'");
  // The main block's frame holds the globals, then its own temporaries.
  F_ = Frame{};
  // The main block reaches globals directly in their slots, as a routine does its locals. If
  // globals take 10 value slots, the first temporary is slot 10.
  F_.NextV = F_.MaxV = GlobalV_;
  F_.NextS = F_.MaxS = GlobalS_;
  Out_->MainEntry = Here();
  Compound();
  if (Tok_.Kind != Tok::Dot) FailFound("'.' after the final 'end'");
  Emit(Op::End);
  // MaxV and MaxS now cover the globals and the deepest use of temporaries by the main block.
  Out_->GlobalValues = F_.MaxV;
  Out_->GlobalStrings = F_.MaxS;
}

void Parser::ConstSection() {
  do {
    Symbol s;
    s.Spelling = Tok_.Spelling;
    const std::string name = ExpectName();
    Expect(Tok::Equal);
    s.Kind = SymKind::Const;
    // The whole folded Expr is kept with its UntypedReal mark, so a named constant of 0.5 adapts
    // to a Single operand just as the literal would.
    s.Value = Expression();
    if (s.Value.K != Expr::Const)
      Fail("The value of the constant '" + s.Spelling + "' must be known before the run");
    s.T = s.Value.T;
    // The name is entered after its value has been read, so a constant cannot refer to itself.
    Declare(name, std::move(s));
    Expect(Tok::Semicolon);
  } while (Tok_.Kind == Tok::Name);
}

void Parser::VarSection(bool Global) {
  do {
    std::vector<std::pair<std::string, std::string>> names;  // key, spelling
    do {
      const std::string spelling = Tok_.Spelling;
      names.emplace_back(ExpectName(), spelling);
    } while (Accept(Tok::Comma));
    Expect(Tok::Colon);
    const Type* t = TypeRule();
    for (const auto& [key, spelling] : names) {
      Symbol s;
      s.Kind = SymKind::Var;
      s.T = t;
      s.Spelling = spelling;
      s.Global = Global;
      // This is a reference, so advancing it below moves the right one of four counters: global or
      // local, string row or value row.
      int& next = Global ? (t->InStrings() ? GlobalS_ : GlobalV_) : (t->InStrings() ? F_.NextS : F_.NextV);
      s.Slot = next;
      // The sum is formed in 64 bits, so a large array meets the limit before the int counter
      // could overflow.
      const std::int64_t end = static_cast<std::int64_t>(next) + t->Size;
      if (end > (Global ? MaxGlobalSlots : MaxLocalSlots))
        Fail("The variables take more room than a script may have");
      next = static_cast<int>(end);
      if (!Global) {
        // Variables do not pass through NewV or NewS, so the high-water marks are raised by hand.
        // For globals, ProgramRule sets them later.
        F_.MaxV = std::max(F_.MaxV, F_.NextV);
        F_.MaxS = std::max(F_.MaxS, F_.NextS);
      }
      Declare(key, std::move(s));
    }
    Expect(Tok::Semicolon);
  } while (Tok_.Kind == Tok::Name);
}

const Type* Parser::TypeRule() {
  const DepthGuard depth(*this);
  if (Accept(Tok::Array)) {
    Expect(Tok::LBracket);
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    do {
      const Expr low = Expression();
      Expect(Tok::DotDot);
      const Expr high = Expression();
      if (low.K != Expr::Const || high.K != Expr::Const || low.T != IntegerType() || high.T != IntegerType())
        Fail("An array's bounds must be integer constants");
      // Equal bounds are allowed and give an array of one element.
      if (high.I < low.I) Fail("An array's upper bound must not lie below its lower bound");
      ranges.emplace_back(low.I, high.I);
    } while (Accept(Tok::Comma));
    Expect(Tok::RBracket);
    Expect(Tok::Of);
    const Type* elem = TypeRule();
    // array[a..b, c..d] of T is array[a..b] of array[c..d] of T.
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
      // For array[1..3, 0..4] of T the last range is built first: 5 elements of T, then 3 elements
      // of that array, which makes 15 times T's Size.
      const std::int64_t count = r->second - r->first + 1;
      // Once this test is passed, the bounds, the count and the total size fit an int, so the
      // casts below keep their values.
      if (count * elem->Size > MaxGlobalSlots || r->first < INT32_MIN || r->second > INT32_MAX)
        Fail("This array is too large");
      Type t;
      t.Kind = Base::Array;
      t.Low = static_cast<int>(r->first);
      t.Count = static_cast<int>(count);
      t.Elem = elem;
      t.Size = static_cast<int>(count * elem->Size);
      Types_.push_back(t);
      // Outer arrays and symbols keep this address, so Types_ must not move its elements when it
      // grows.
      elem = &Types_.back();
    }
    return elem;
  }
  if (Tok_.Kind != Tok::Name) FailFound("a type");
  const Symbol* s = Find(Tok_.Text);
  if (!s || s->Kind != SymKind::TypeName) Fail("'" + Tok_.Spelling + "' is not a type");
  Advance();
  return s->T;
}

void Parser::RoutineDecl(bool IsFunction) {
  if (!F_.Main) Fail("Procedures and functions cannot be declared inside others");
  Symbol routine;
  routine.Spelling = Tok_.Spelling;
  routine.Kind = SymKind::Routine;
  const std::string name = ExpectName();
  // Out_->Routines and RoutineInfos_ grow together here, so one index serves both.
  routine.Index = static_cast<int>(Out_->Routines.size());
  Out_->Routines.push_back({routine.Spelling});
  RoutineInfos_.emplace_back();

  // Opened before the parameters are read; RoutineFrame enters them and Result into it.
  Scopes_.emplace_back();
  std::vector<std::pair<std::string, Symbol>> params = ParameterList();
  const Type* result = nullptr;
  if (IsFunction) {
    Expect(Tok::Colon);
    result = TypeRule();
    if (result->Kind == Base::Array) Fail("A function cannot return an array");
  }
  Expect(Tok::Semicolon);
  // Set before the body is compiled, because a recursive call reads it there.
  RoutineInfos_.back().Result = result;
  // The routine is known inside its own body, so that it can call itself.
  routine.T = result ? result : VoidType();
  // Declare would use the innermost scope, which by now is the routine's own, so the global scope
  // is checked and filled directly.
  Scopes_[GlobalScope].count(name) ? Fail("The name '" + routine.Spelling + "' is declared twice")
                                   : void(Scopes_[GlobalScope].emplace(name, routine));

  Frame frame = RoutineFrame(routine.Index, result, params);
  frame.Name = name;
  // The frame of the declarations is put aside while the body allocates in its own, and comes back
  // afterwards.
  const Frame outer = std::move(F_);
  F_ = std::move(frame);
  RoutineBody(routine.Index);
  F_ = outer;
  Scopes_.pop_back();
}

std::vector<std::pair<std::string, Symbol>> Parser::ParameterList() {
  std::vector<std::pair<std::string, Symbol>> params;
  if (Accept(Tok::LParen)) {
    if (Tok_.Kind != Tok::RParen) {
      do {
        // `var` or `const` holds for the whole group up to the colon: in (var A, B: Integer) both
        // are passed by reference.
        const bool byRef = Accept(Tok::Var);
        const bool readOnly = !byRef && Accept(Tok::Const);
        std::vector<std::pair<std::string, std::string>> names;
        do {
          const std::string spelling = Tok_.Spelling;
          names.emplace_back(ExpectName(), spelling);
        } while (Accept(Tok::Comma));
        Expect(Tok::Colon);
        if (Tok_.Kind == Tok::Array) Fail("Arrays cannot be passed to procedures and functions");
        const Type* t = TypeRule();
        for (const auto& [key, spelling] : names) {
          Symbol p;
          p.Kind = SymKind::Var;
          p.T = t;
          p.ByRef = byRef;
          p.ReadOnly = readOnly;
          p.Spelling = spelling;
          params.emplace_back(key, p);
          // The signature is recorded for callers. Its default stays empty, so PassArguments
          // demands every argument of a script routine.
          RoutineInfos_.back().Params.push_back({t, byRef, {}});
        }
      } while (Accept(Tok::Semicolon));
    }
    Expect(Tok::RParen);
  }
  if (params.size() > MaxParams) Fail("A procedure or function may take at most 64 parameters");
  return params;
}

Parser::Frame Parser::RoutineFrame(int Index, const Type* Result,
                                   std::vector<std::pair<std::string, Symbol>>& Params) {
  // The result, the parameters in order (each in its row), then locals and temporaries.
  Frame frame;
  frame.Main = false;
  frame.Result = Result;
  // The layout must match what Call and PassArguments reserve. For F(A: Integer; var S: string; T:
  // string): Double the value row holds the result in 0, A in 1 and the address of S in 2; the
  // string row holds T in 0.
  if (Result) {
    int& next = Result->Kind == Base::String ? frame.NextS : frame.NextV;
    frame.ResultSlot = next++;
    Symbol r;
    r.Kind = SymKind::Var;
    r.T = Result;
    r.Slot = frame.ResultSlot;
    r.Spelling = "Result";
    // Entered before the parameters, so a parameter named Result is refused as declared twice.
    Scopes_.back().emplace("result", r);
  }
  for (auto& [key, p] : Params) {
    int& next = !p.ByRef && p.T->Kind == Base::String ? frame.NextS : frame.NextV;
    p.Slot = next++;
    if (Scopes_.back().count(key)) Fail("The name '" + p.Spelling + "' is declared twice");
    Scopes_.back().emplace(key, p);
  }
  frame.MaxV = frame.NextV;
  frame.MaxS = frame.NextS;
  Routine& out = Out_->Routines[Index];
  // The slots below these two are the result and the arguments, which the caller lays out; the
  // routine's own begin here.
  out.FirstLocal = frame.NextV;
  out.FirstLocalString = frame.NextS;
  out.ValueResult = Result && Result->Kind != Base::String;
  out.StringResult = Result && Result->Kind == Base::String;
  return frame;
}

void Parser::RoutineBody(int Index) {
  while (Tok_.Kind == Tok::Var || Tok_.Kind == Tok::Const) {
    if (Accept(Tok::Var))
      VarSection(false);
    else if (Accept(Tok::Const))
      ConstSection();
  }
  if (Tok_.Kind == Tok::Procedure || Tok_.Kind == Tok::Function)
    Fail("Procedures and functions cannot be declared inside others");
  Out_->Routines[Index].Entry = Here();
  Compound();
  Expect(Tok::Semicolon);
  // Patching emits nothing, so Here() stays the index of the Ret that follows, and each recorded
  // exit lands on it.
  for (const int exit : F_.Exits) PatchTo(exit, Here());
  Emit(Op::Ret);
  // Read after the body, because temporaries may raise the marks up to the last statement.
  Out_->Routines[Index].Values = F_.MaxV;
  Out_->Routines[Index].Strings = F_.MaxS;
}

}  // namespace orv::pax
