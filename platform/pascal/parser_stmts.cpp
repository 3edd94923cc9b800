// The statement rules of the compiler.
#include <algorithm>
#include <cstdint>

#include "platform/pascal/parser.h"

namespace orv::pax {

void Parser::Compound() {
  Expect(Tok::Begin);
  StatementList();
  Expect(Tok::EndKw);
}

void Parser::StatementList() {
  Statement();
  while (Accept(Tok::Semicolon)) Statement();
}

void Parser::Statement() {
  const DepthGuard depth(*this);
  // Temporaries live for one statement.
  const int markV = F_.NextV, markS = F_.NextS;
  switch (Tok_.Kind) {
    case Tok::Begin:
      Compound();
      break;
    case Tok::If:
      IfStatement();
      break;
    case Tok::Case:
      CaseStatement();
      break;
    case Tok::For:
      ForStatement();
      break;
    case Tok::While:
      WhileStatement();
      break;
    case Tok::Repeat:
      RepeatStatement();
      break;
    case Tok::Break:
      Advance();
      Jump(Loops_.empty() ? nullptr : &Loops_.back()->Breaks, "break");
      break;
    case Tok::Continue:
      Advance();
      Jump(Loops_.empty() ? nullptr : &Loops_.back()->Continues, "continue");
      break;
    case Tok::Exit:
      Advance();
      if (F_.Main)
        Emit(Op::End);
      else
        F_.Exits.push_back(Emit(Op::Jmp, 0));
      break;
    case Tok::Name:
      AssignOrCall();
      break;
    default:
      break;  // the empty statement
  }
  F_.NextV = markV, F_.NextS = markS;
}

void Parser::Jump(std::vector<int>* Targets, const char* What) {
  if (!Targets) Fail(std::string("'") + What + "' is only allowed inside a loop");
  Targets->push_back(Emit(Op::Jmp, 0));
}

void Parser::AssignOrCall() {
  const Symbol* s = Find(Tok_.Text);
  if (!s) Fail("Unknown name '" + Tok_.Spelling + "'");
  const std::string spelling = Tok_.Spelling;
  // Inside a function its own name, assigned to, is its result.
  if (s->Kind == SymKind::Routine && !F_.Main && F_.Result && Tok_.Text == F_.Name) {
    Advance();
    if (Tok_.Kind == Tok::Assign) {
      s = Find("result");
    } else {
      Call(*s);
      return;
    }
  } else {
    Advance();
  }
  const Symbol& sym = *s;
  switch (sym.Kind) {
    case SymKind::Var:
    case SymKind::HostVar: {
      const Expr target = Designator(sym, true);
      if (Tok_.Kind != Tok::Assign) FailFound("':='");
      Advance();
      Store(target, Expression());
      return;
    }
    case SymKind::Routine:
    case SymKind::HostRoutine:
    case SymKind::Builtin:
      if (Tok_.Kind == Tok::Assign) Fail("'" + spelling + "' is not a variable");
      Call(sym);
      return;
    default:
      Fail("'" + spelling + "' cannot start a statement");
  }
}

void Parser::IfStatement() {
  Advance();
  const int line = CurrentLine();
  Expr c = Value(Expression());
  if (c.T->Kind != Base::Boolean)
    throw CompileError{"The condition of 'if' must be a Boolean, not " + TypeName(c.T), line};
  Expect(Tok::Then);
  const int skip = Emit(Op::JmpF, Materialize(c), 0);
  Statement();
  if (Accept(Tok::Else)) {
    const int over = Emit(Op::Jmp, 0);
    PatchTo(skip, Here());
    Statement();
    PatchTo(over, Here());
  } else {
    PatchTo(skip, Here());
  }
}

void Parser::CaseStatement() {
  Advance();
  const Expr selector = Value(Expression());
  if (selector.T->Kind != Base::Integer && selector.T->Kind != Base::Boolean)
    Fail("'case' needs an integer or a Boolean, not " + TypeName(selector.T));
  const int sel = Materialize(selector);
  Expect(Tok::Of);
  std::vector<std::pair<std::int64_t, std::int64_t>> seen;
  std::vector<int> ends;
  const int test = NewV(), bound = NewV();
  while (Tok_.Kind != Tok::Else && Tok_.Kind != Tok::EndKw) {
    std::vector<int> toBody;
    do {
      const Expr low = Expression();
      const Expr high = Tok_.Kind == Tok::DotDot ? (Advance(), Expression()) : low;
      for (const Expr* e : {&low, &high})
        if (e->K != Expr::Const || e->T->Kind != selector.T->Kind)
          Fail("A case label must be a constant of the selector's type, " + TypeName(selector.T));
      if (selector.T->Kind == Base::Integer && (low.I > INT32_MAX || high.I > INT32_MAX))
        Fail("This number is too large for an integer");
      if (high.I < low.I) Fail("This case range is empty");
      for (const auto& [a, b] : seen)
        if (low.I <= b && a <= high.I) Fail("This case label is used twice");
      seen.emplace_back(low.I, high.I);
      if (low.I == high.I) {
        Emit(Op::EqIK, test, sel, static_cast<int>(low.I));
        toBody.push_back(Emit(Op::JmpT, test, 0));
      } else {
        Emit(Op::LoadI, bound, static_cast<int>(low.I));
        Emit(Op::GeI, test, sel, bound);
        const int skip = Emit(Op::JmpF, test, 0);
        Emit(Op::LoadI, bound, static_cast<int>(high.I));
        Emit(Op::LeI, test, sel, bound);
        toBody.push_back(Emit(Op::JmpT, test, 0));
        PatchTo(skip, Here());
      }
    } while (Accept(Tok::Comma));
    Expect(Tok::Colon);
    const int next = Emit(Op::Jmp, 0);
    for (const int j : toBody) PatchTo(j, Here());
    Statement();
    ends.push_back(Emit(Op::Jmp, 0));
    PatchTo(next, Here());
    if (!Accept(Tok::Semicolon)) break;
  }
  if (Accept(Tok::Else)) {
    StatementList();
  }
  Expect(Tok::EndKw);
  for (const int j : ends) PatchTo(j, Here());
}

void Parser::ForStatement() {
  Advance();
  if (Tok_.Kind != Tok::Name) FailFound("the loop variable");
  const Symbol* s = Find(Tok_.Text);
  if (!s || s->Kind != SymKind::Var) Fail("The loop variable '" + Tok_.Spelling + "' is not a variable here");
  const Symbol& var = *s;
  if (var.T->Kind != Base::Integer) Fail("The loop variable '" + var.Spelling + "' must be an Integer");
  if (var.ByRef || (var.Global && !F_.Main))
    Fail("The loop variable '" + var.Spelling + "' must be a local variable");
  CheckWritable(var);
  Advance();
  Expect(Tok::Assign);
  const Expr first = Convert(Value(Expression()), IntegerType(), "as the start where the loop needs");
  const bool up = Tok_.Kind == Tok::To;
  if (!up && Tok_.Kind != Tok::Downto) FailFound("'to' or 'downto'");
  Advance();
  const Expr last = Convert(Value(Expression()), IntegerType(), "as the end where the loop needs");
  // The end is evaluated once, before the first pass, into a slot of its own.
  const int limit = NewV();
  StoreInto(limit, false, last);
  StoreInto(var.Slot, false, first);
  Expect(Tok::Do);
  const int test = NewV();
  Emit(up ? Op::GtI : Op::LtI, test, var.Slot, limit);
  const int skip = Emit(Op::JmpT, test, 0);
  const int body = Here();
  Loop loop;
  Loops_.push_back(&loop);
  LoopVars_.push_back(&var);
  Statement();
  LoopVars_.pop_back();
  Loops_.pop_back();
  for (const int j : loop.Continues) PatchTo(j, Here());
  Emit(up ? Op::ForUp : Op::ForDown, var.Slot, limit, body);
  PatchTo(skip, Here());
  for (const int j : loop.Breaks) PatchTo(j, Here());
}

void Parser::WhileStatement() {
  Advance();
  const int top = Here();
  const int line = CurrentLine();
  const Expr c = Value(Expression());
  if (c.T->Kind != Base::Boolean)
    throw CompileError{"The condition of 'while' must be a Boolean, not " + TypeName(c.T), line};
  Expect(Tok::Do);
  const int exit = Emit(Op::JmpF, Materialize(c), 0);
  Loop loop;
  Loops_.push_back(&loop);
  Statement();
  Loops_.pop_back();
  Emit(Op::Jmp, top);
  PatchTo(exit, Here());
  for (const int j : loop.Continues) PatchTo(j, top);
  for (const int j : loop.Breaks) PatchTo(j, Here());
}

void Parser::RepeatStatement() {
  Advance();
  const int top = Here();
  Loop loop;
  Loops_.push_back(&loop);
  StatementList();
  Loops_.pop_back();
  Expect(Tok::Until);
  for (const int j : loop.Continues) PatchTo(j, Here());
  const int line = CurrentLine();
  const Expr c = Value(Expression());
  if (c.T->Kind != Base::Boolean)
    throw CompileError{"The condition of 'until' must be a Boolean, not " + TypeName(c.T), line};
  Emit(Op::JmpF, Materialize(c), top);
  for (const int j : loop.Breaks) PatchTo(j, Here());
}

}  // namespace orv::pax
