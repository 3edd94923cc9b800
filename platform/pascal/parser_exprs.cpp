// The expression rules of the compiler and the code they write: constants folded, operands widened
// to the type of the operation, variables read in place where they live in the frame.
#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/pascal/parser.h"

namespace orv::pax {
namespace {

// Constants are carried in 64 bits, so these limits are 64-bit as well and can be compared with a
// value that does not fit an int. Binary and StoreInto apply them.
constexpr std::int64_t MinInteger = std::numeric_limits<int>::min();
constexpr std::int64_t MaxInteger = std::numeric_limits<int>::max();
// Counted in bytes; a folded string of exactly 65536 is still accepted.
constexpr std::size_t MaxConstantString = 1 << 16;

// The order must equal that of BuiltinNames in parser_decls.cpp, since a symbol carries only its
// position there.
enum Builtins {
  bAbs,
  bSqr,
  bSqrt,
  bSin,
  bCos,
  bArcTan,
  bExp,
  bLn,
  bRound,
  bTrunc,
  bFrac,
  bInt,
  bOdd,
  bRandom,
  bLength,
  bPi
};

// The standard functions of a real, with their instruction in each width and their value when the
// argument is a constant. Trunc comes last: it stands for any other.
struct RealFunction {
  int Which;
  Op Double, Extended;
  long double (*Fold)(long double);
  // Set for Round and Trunc: their result is an Integer, and RealCall checks a folded value
  // against the Integer range.
  bool MakesInteger = false;
};
// Folding is done in long double and RealConst then narrows the result. In the default rounding
// mode nearbyint takes halves to the even neighbour: Round(2.5) is 2 and Round(3.5) is 4.
constexpr RealFunction RealFunctions[] = {
    {bSqrt, Op::SqrtD, Op::SqrtX, [](long double R) { return std::sqrt(R); }},
    {bSin, Op::SinD, Op::SinX, [](long double R) { return std::sin(R); }},
    {bCos, Op::CosD, Op::CosX, [](long double R) { return std::cos(R); }},
    {bArcTan, Op::ArcTanD, Op::ArcTanX, [](long double R) { return std::atan(R); }},
    {bExp, Op::ExpD, Op::ExpX, [](long double R) { return std::exp(R); }},
    {bLn, Op::LnD, Op::LnX, [](long double R) { return std::log(R); }},
    {bFrac, Op::FracD, Op::FracX, [](long double R) { return R - std::trunc(R); }},
    {bInt, Op::IntD, Op::IntX, [](long double R) { return std::trunc(R); }},
    {bRound, Op::RoundD, Op::RoundX, [](long double R) { return std::nearbyint(R); }, true},
    {bTrunc, Op::TruncD, Op::TruncX, [](long double R) { return std::trunc(R); }, true},
};

bool IsReal(const Type* T) {
  return T->Kind == Base::Single || T->Kind == Base::Double || T->Kind == Base::Extended;
}
bool IsNumeric(const Type* T) { return T->Kind == Base::Integer || IsReal(T); }
// Orders the numeric types by width, so that the larger rank of two operands is the type both can
// widen to. Callers pass numeric types, which leaves Extended for the default.
int Rank(const Type* T) {
  switch (T->Kind) {
    case Base::Integer:
      return 0;
    case Base::Single:
      return 1;
    case Base::Double:
      return 2;
    default:
      return 3;
  }
}
// The inverse of Rank; R must lie in 0..3.
const Type* OfRank(int R) {
  const Type* types[] = {IntegerType(), SingleType(), DoubleType(), ExtendedType()};
  return types[R];
}

// The typed forms of an operation, by operand type.
struct TypedOps {
  // The tables below are filled by position, so a change of this order must be made in each of
  // them.
  Op Add, Sub, Mul, Div, Eq, Ne, Lt, Le, Gt, Ge, Neg, Abs;
};
constexpr TypedOps IntegerOps{Op::AddI, Op::SubI, Op::MulI, Op::DivI, Op::EqI,  Op::NeI,
                              Op::LtI,  Op::LeI,  Op::GtI,  Op::GeI,  Op::NegI, Op::AbsI};
constexpr TypedOps SingleOps{Op::AddF, Op::SubF, Op::MulF, Op::DivF, Op::EqF,  Op::NeF,
                             Op::LtF,  Op::LeF,  Op::GtF,  Op::GeF,  Op::NegF, Op::AbsF};
constexpr TypedOps DoubleOps{Op::AddD, Op::SubD, Op::MulD, Op::DivD, Op::EqD,  Op::NeD,
                             Op::LtD,  Op::LeD,  Op::GtD,  Op::GeD,  Op::NegD, Op::AbsD};
constexpr TypedOps ExtendedOps{Op::AddX, Op::SubX, Op::MulX, Op::DivX, Op::EqX,  Op::NeX,
                               Op::LtX,  Op::LeX,  Op::GtX,  Op::GeX,  Op::NegX, Op::AbsX};
// End fills the places of operations strings do not have. The type checks in Unary, Arithmetic and
// AbsOrSqrCall refuse those before the table is read.
constexpr TypedOps StringOps{Op::ConcatS, Op::End, Op::End, Op::End, Op::EqS, Op::NeS,
                             Op::LtS,     Op::LeS, Op::GtS, Op::GeS, Op::End, Op::End};

// Booleans fall to the default, as they are held like integers. Pointers are compared by their own
// instructions in Comparison.
const TypedOps& OpsFor(const Type* T) {
  switch (T->Kind) {
    case Base::Single:
      return SingleOps;
    case Base::Double:
      return DoubleOps;
    case Base::Extended:
      return ExtendedOps;
    case Base::String:
      return StringOps;
    default:
      return IntegerOps;
  }
}

// Conversion ops from (row) to (column): Integer, Single, Double, Extended.
constexpr Op Conversions[4][4] = {
    {Op::End, Op::I2F, Op::I2D, Op::I2X},
    {Op::End, Op::End, Op::F2D, Op::F2X},
    {Op::End, Op::D2F, Op::End, Op::D2X},
    {Op::End, Op::X2F, Op::X2D, Op::End},
};

bool IsComparison(Tok T) {
  return T == Tok::Equal || T == Tok::NotEqual || T == Tok::Less || T == Tok::LessEqual ||
         T == Tok::Greater || T == Tok::GreaterEqual;
}

// Integer arithmetic as the machine does it: wrapping at 32 bits.
int Wrap(std::int64_t V) {
  // Keeps the low 32 bits and reads them as signed: 2147483648 becomes -2147483648.
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(V)));
}

long double RealOf(const Expr& E) { return E.T->Kind == Base::Integer ? static_cast<long double>(E.I) : E.R; }

// A real constant held at the precision of its type.
long double AtWidth(long double V, const Type* T) {
  // A Single constant is rounded to float here, so folding goes on with the value a Single slot
  // would hold.
  if (T->Kind == Base::Single) return static_cast<float>(V);
  if (T->Kind == Base::Double) return static_cast<double>(V);
  return V;
}

// The range is not checked here. A literal may exceed an int until Unary has seen its sign; Binary
// and StoreInto refuse what is still too large.
Expr IntConst(std::int64_t V) {
  Expr e;
  e.T = IntegerType();
  e.I = V;
  return e;
}
Expr BoolConst(bool V) {
  Expr e;
  e.T = BooleanType();
  e.I = V;
  return e;
}
// Untyped marks a value made of real literals, which Arith lets take the width of the real operand
// it meets.
Expr RealConst(long double V, const Type* T, bool Untyped) {
  Expr e;
  e.T = T;
  e.R = AtWidth(V, T);
  e.UntypedReal = Untyped;
  return e;
}

}  // namespace

// --- code ----------------------------------------------------------------------------------------

int Parser::Emit(Op Code, int A, int B, int C, std::uint16_t X) {
  // Instrs and Lines run in parallel, one line for each instruction, and must be grown and cut
  // together. The index returned is what PatchTo takes and what Expr::Writer records.
  Out_->Instrs.push_back({Code, X, A, B, C});
  Out_->Lines.push_back(CurrentLine());
  return Here() - 1;
}

// The target's operand depends on the instruction: Jmp has it in A, JmpT and JmpF in B because A
// is the tested slot, and the rest in C.
void Parser::PatchTo(int At, int Target) {
  Instr& i = Out_->Instrs[At];
  if (i.Code == Op::Jmp)
    i.A = Target;
  else if (i.Code == Op::JmpT || i.Code == Op::JmpF)
    i.B = Target;
  else
    i.C = Target;
}

// Slots are handed out upwards and are freed by setting NextV back, as Call does. MaxV keeps the
// highest use, from which the frame's size is taken.
int Parser::NewV() {
  if (F_.NextV >= (1 << 24)) Fail("This expression needs too many temporary values");
  F_.MaxV = std::max(F_.MaxV, F_.NextV + 1);
  return F_.NextV++;
}

int Parser::NewS() {
  if (F_.NextS >= (1 << 24)) Fail("This expression needs too many temporary values");
  F_.MaxS = std::max(F_.MaxS, F_.NextS + 1);
  return F_.NextS++;
}

// The caller fills the slot and sets Writer if a single instruction does so; without it StoreInto
// copies the value instead of redirecting that instruction.
Expr Parser::Temp(const Type* T) {
  Expr e;
  e.T = T;
  e.K = Expr::InSlot;
  e.Slot = T->Kind == Base::String ? NewS() : NewV();
  return e;
}

// Gives a slot that holds the value. For a variable in the frame this is the variable's own slot,
// so the caller may read it but must not write to it.
int Parser::Materialize(const Expr& E) {
  if (E.K == Expr::InSlot) return E.Slot;
  const Expr v = Value(E);
  if (v.K == Expr::InSlot) return v.Slot;
  const Expr t = Temp(E.T);
  StoreInto(t.Slot, E.T->Kind == Base::String, E);
  return t.Slot;
}

// Loads a value that is known by its address into a temporary; constants and values already in a
// slot pass through unchanged.
Expr Parser::Value(const Expr& E) {
  // An array stays where it is: only Length and indexing take one, and the type checks refuse the rest.
  if (E.K != Expr::Ref || E.T->Kind == Base::Array) return E;
  Expr t = Temp(E.T);
  static constexpr Op loads[] = {Op::End,      Op::LoadRefI, Op::LoadRefI, Op::LoadRefF,
                                 Op::LoadRefD, Op::LoadRefX, Op::LoadRefS, Op::LoadRefP};
  // The table is indexed by Base, so its order is tied to that enum. Integer and Boolean share one
  // load.
  t.Writer = Emit(loads[static_cast<int>(E.T->Kind)], t.Slot, E.Slot);
  return t;
}

// Brings a value into a given slot of the row that Strings names, converting nothing: the caller
// has matched the types.
void Parser::StoreInto(int Slot, bool Strings, const Expr& V) {
  if (V.K == Expr::Const) {
    switch (V.T->Kind) {
      case Base::Integer:
        if (V.I < MinInteger || V.I > MaxInteger) Fail("This number is too large for an integer");
        Emit(Op::LoadI, Slot, static_cast<int>(V.I));
        return;
      case Base::Boolean:
        Emit(Op::LoadI, Slot, V.I ? 1 : 0);
        return;
      case Base::Single:
        // The float's bit pattern travels in the instruction's int operand. A Double or Extended
        // does not fit there and goes to the Reals pool, with its index as the operand.
        Emit(Op::LoadF, Slot, std::bit_cast<int>(static_cast<float>(V.R)));
        return;
      case Base::Double:
      case Base::Extended:
        Out_->Reals.push_back(V.R);
        Emit(V.T->Kind == Base::Double ? Op::LoadD : Op::LoadX, Slot,
             static_cast<int>(Out_->Reals.size() - 1));
        return;
      case Base::String:
        Out_->Strings.push_back(V.S);
        Emit(Op::LoadS, Slot, static_cast<int>(Out_->Strings.size() - 1));
        return;
      case Base::Pointer:
        Emit(Op::LoadNil, Slot);
        return;
      default:
        Fail("This has no value");
    }
  }
  const Expr v = Value(V);
  if (v.Slot == Slot) return;
  // This holds only for the last instruction written; an older result may already have been read
  // from its slot. For x := a + b the sum is first aimed at a temporary, and its A operand is then
  // changed to x, which saves a move.
  if (v.Writer >= 0 && v.Writer == Here() - 1) {
    // The temporary's one writer writes straight into the target instead.
    Out_->Instrs[v.Writer].A = Slot;
    return;
  }
  Emit(Strings ? Op::MovS : Op::MovV, Slot, v.Slot);
}

// Allows equal types and any number to a real, including a wider real to a narrower one. Where is
// the middle of the error sentence, between the two type names.
Expr Parser::Convert(const Expr& E, const Type* To, const char* Where) {
  const Type* from = E.T;
  // Arrays match only when they are the same type object; other types match by kind.
  if (from == To || (from->Kind == To->Kind && from->Kind != Base::Array)) {
    // A literal still at full precision is rounded to the target's width here and loses its
    // untyped mark.
    if (E.K == Expr::Const && IsReal(To)) return RealConst(E.R, To, false);
    return E;
  }
  if (IsNumeric(from) && IsReal(To)) {
    if (E.K == Expr::Const) return RealConst(RealOf(E), To, false);
    const Expr v = Value(E);
    // A recorded writer means the value sits in a temporary, which may be converted in place.
    // Otherwise the slot may be a variable's, and converting there would change the variable.
    Expr t = v.Writer >= 0 ? v : Temp(To);
    t.T = To;
    // The End entries in Conversions are not reached: equal kinds have returned above, and a real
    // is refused as an Integer below.
    t.Writer = Emit(Conversions[Rank(from)][Rank(To)], t.Slot, v.Slot);
    return t;
  }
  std::string hint;
  if (IsReal(from) && To->Kind == Base::Integer) hint = " (Round or Trunc makes an integer of it)";
  Fail("Cannot use " + TypeName(from) + " " + Where + " " + TypeName(To) + hint);
}

// The Slot of a Ref already holds an address. For a value in the frame a new slot receives its
// address, with the instruction chosen by the row it lives in.
Expr Parser::Address(const Expr& Target) {
  if (Target.K == Expr::Ref) return Target;
  Expr t;
  t.K = Expr::Ref;
  t.T = Target.T;
  t.Slot = NewV();
  Emit(Target.T->InStrings() ? Op::AddrLS : Op::AddrL, t.Slot, Target.Slot);
  return t;
}

// A target in the frame is written through StoreInto, which can avoid the move; one known by
// address needs the value in a slot and a store through the reference.
void Parser::Store(const Expr& Target, const Expr& V) {
  if (Target.T->Kind == Base::Array) Fail("Arrays are assigned element by element");
  const Expr v = Convert(V, Target.T, "where the variable takes");
  if (Target.K == Expr::InSlot) {
    StoreInto(Target.Slot, Target.T->Kind == Base::String, v);
    return;
  }
  static constexpr Op stores[] = {Op::End,       Op::StoreRefI, Op::StoreRefI, Op::StoreRefF,
                                  Op::StoreRefD, Op::StoreRefX, Op::StoreRefS, Op::StoreRefP};
  Emit(stores[static_cast<int>(Target.T->Kind)], Target.Slot, Materialize(v));
}

// Picks the type in which an operation on two numbers is done. A literal is a Double, so without
// the two tests a Single variable times 0.1 would be worked out in Double.
const Type* Parser::Arith(const Expr& L, const Expr& R) const {
  // A real literal takes the width of a real operand it meets.
  if (L.UntypedReal && IsReal(R.T) && R.K != Expr::Const) return R.T;
  if (R.UntypedReal && IsReal(L.T) && L.K != Expr::Const) return L.T;
  // Two constants, or an integer beside a real, go by width alone: Integer has rank 0 and Single
  // rank 1, so the result is Single.
  return OfRank(std::max(Rank(L.T), Rank(R.T)));
}

// --- operators -----------------------------------------------------------------------------------

Expr Parser::Unary(Tok Operator, const Expr& E) {
  if (Operator == Tok::Not) {
    if (E.T->Kind == Base::Boolean) {
      if (E.K == Expr::Const) return BoolConst(!E.I);
      Expr t = Temp(BooleanType());
      t.Writer = Emit(Op::NotB, t.Slot, Materialize(E));
      return t;
    }
    if (E.T->Kind == Base::Integer) {
      // On integers `not` flips each bit: not 5 is -6.
      if (E.K == Expr::Const) return IntConst(~Wrap(E.I));
      Expr t = Temp(IntegerType());
      t.Writer = Emit(Op::NotI, t.Slot, Materialize(E));
      return t;
    }
    Fail("'not' needs a Boolean or an integer, not " + TypeName(E.T));
  }
  if (!IsNumeric(E.T)) Fail("A sign needs a number, not " + TypeName(E.T));
  if (Operator == Tok::Plus) return Value(E);
  if (E.K == Expr::Const) {
    // The literal 2147483648 arrives here unchecked and becomes -2147483648, so the smallest
    // integer can be written. Negating -2147483648 wraps back to itself.
    if (E.T->Kind == Base::Integer) return IntConst(E.I == -MinInteger ? MinInteger : Wrap(-E.I));
    // Copying the operand keeps its untyped mark, so -0.5 adapts to a Single as 0.5 does.
    Expr c = E;
    c.R = -E.R;
    return c;
  }
  Expr t = Temp(E.T);
  t.Writer = Emit(OpsFor(E.T).Neg, t.Slot, Materialize(E));
  return t;
}

Expr Parser::Binary(Tok Operator, const Expr& L0, const Expr& R0) {
  const Expr L = Value(L0), R = Value(R0);
  // From here on integer constants fit an int, on which the casts to instruction operands in the
  // methods below rely.
  for (const Expr* e : {&L, &R})
    if (e->K == Expr::Const && e->T->Kind == Base::Integer && (e->I < MinInteger || e->I > MaxInteger))
      Fail("This number is too large for an integer");
  if (IsComparison(Operator)) return Comparison(Operator, L, R);
  switch (Operator) {
    case Tok::Plus:
    case Tok::Minus:
    case Tok::Star:
    case Tok::Slash:
      return Arithmetic(Operator, L, R);
    case Tok::Div:
    case Tok::Mod:
    case Tok::Shl:
    case Tok::Shr:
      return IntegerOperator(Operator, L, R);
    case Tok::And:
    case Tok::Or:
    case Tok::Xor:
      return Logical(Operator, L, R);
    default:
      Fail("This operator has no meaning here");
  }
}

Expr Parser::EmitBinary(Op Code, const Type* ResultType, const Expr& A, const Expr& B) {
  // The operands are placed in slots from left to right before the result's slot is taken.
  const int a = Materialize(A), b = Materialize(B);
  Expr t = Temp(ResultType);
  t.Writer = Emit(Code, t.Slot, a, b);
  return t;
}

Expr Parser::Comparison(Tok Operator, const Expr& L, const Expr& R) {
  const bool consts = L.K == Expr::Const && R.K == Expr::Const;
  // The token's distance from Equal indexes both results and codes below, so Tok must list the six
  // comparisons in the order =, <>, <, <=, >, >=.
  const int which = static_cast<int>(Operator) - static_cast<int>(Tok::Equal);
  const Type* t = nullptr;
  if (IsNumeric(L.T) && IsNumeric(R.T)) {
    t = Arith(L, R);
  } else if (L.T->Kind == R.T->Kind && (L.T->Kind == Base::Boolean || L.T->Kind == Base::String)) {
    t = L.T;
  } else if (L.T->Kind == Base::Pointer && R.T->Kind == Base::Pointer) {
    if (Operator != Tok::Equal && Operator != Tok::NotEqual)
      Fail("Pointers can only be compared for equality");
    // The only pointer constant is nil, so two of them are equal.
    if (consts) return BoolConst(Operator == Tok::Equal);
    return EmitBinary(Operator == Tok::Equal ? Op::EqP : Op::NeP, BooleanType(), L, R);
  } else {
    Fail("Cannot compare " + TypeName(L.T) + " with " + TypeName(R.T));
  }
  if (consts) {
    // A three-way order is found first and the operator then picks its answer from it: for 2 < 3
    // the order is -1, and entry 2 of results is True.
    int order;
    if (t->Kind == Base::String)
      order = L.S.compare(R.S) < 0 ? -1 : L.S.compare(R.S) > 0 ? 1 : 0;
    else if (t->Kind == Base::Integer || t->Kind == Base::Boolean)
      order = L.I < R.I ? -1 : L.I > R.I ? 1 : 0;
    else {
      const long double a = AtWidth(RealOf(L), t), b = AtWidth(RealOf(R), t);
      // NaN has no order against anything, itself included, so only <> is True.
      if (std::isnan(a) || std::isnan(b)) return BoolConst(Operator == Tok::NotEqual);
      order = a < b ? -1 : a > b ? 1 : 0;
    }
    const bool results[] = {order == 0, order != 0, order<0, order <= 0, order> 0, order >= 0};
    return BoolConst(results[which]);
  }
  const TypedOps& ops = OpsFor(t);
  const Op codes[] = {ops.Eq, ops.Ne, ops.Lt, ops.Le, ops.Gt, ops.Ge};
  // The constant goes into the instruction itself and needs no slot. This form exists for = with
  // the constant on the right; other cases take the general path.
  if (t->Kind == Base::Integer && Operator == Tok::Equal && R.K == Expr::Const) {
    Expr r = Temp(BooleanType());
    r.Writer = Emit(Op::EqIK, r.Slot, Materialize(L), static_cast<int>(R.I));
    return r;
  }
  return EmitBinary(codes[which], BooleanType(), Convert(L, t, "as"), Convert(R, t, "as"));
}

// + - * / over numbers, and + over strings.
Expr Parser::Arithmetic(Tok Operator, const Expr& L, const Expr& R) {
  const bool consts = L.K == Expr::Const && R.K == Expr::Const;
  if (Operator == Tok::Plus && L.T->Kind == Base::String && R.T->Kind == Base::String) {
    if (consts) {
      // Folding doubles a constant at each step; the run-time limit holds here too.
      if (L.S.size() + R.S.size() > MaxConstantString) Fail("This constant string is too long");
      Expr c = L;
      c.S = L.S + R.S;
      return c;
    }
    return EmitBinary(Op::ConcatS, StringType(), L, R);
  }
  if (!IsNumeric(L.T) || !IsNumeric(R.T))
    Fail("Cannot apply '" + TokenName(Operator).substr(1, 1) + "' to " + TypeName(L.T) + " and " +
         TypeName(R.T));
  const Type* t = Arith(L, R);
  // `/` gives a real even for two integers, so 7 / 2 is 3.5; whole division is `div`.
  if (Operator == Tok::Slash && t->Kind == Base::Integer) t = DoubleType();
  if (consts) {
    if (t->Kind == Base::Integer) {
      const std::int64_t a = L.I, b = R.I;
      // The operands fit 32 bits, so the exact result fits 64 and is then wrapped: 2147483647 + 1
      // gives -2147483648.
      return IntConst(Wrap(Operator == Tok::Plus ? a + b : Operator == Tok::Minus ? a - b : a * b));
    }
    // Both operands are narrowed before the operation, so it works on values a slot of that type
    // could hold.
    const long double a = AtWidth(RealOf(L), t), b = AtWidth(RealOf(R), t);
    const long double v = Operator == Tok::Plus    ? a + b
                          : Operator == Tok::Minus ? a - b
                          : Operator == Tok::Star  ? a * b
                                                   : a / b;
    // The result stays untyped only when both sides are: 0.5 * 0.25 can still become a Single,
    // while 0.5 * 2 is a Double.
    return RealConst(v, t, L.UntypedReal && R.UntypedReal);
  }
  // Subtraction becomes addition of the negated constant: x - 5 adds -5. Negating -2147483648
  // wraps to itself, which gives the same sum modulo 32 bits.
  if (t->Kind == Base::Integer && R.K == Expr::Const && (Operator == Tok::Plus || Operator == Tok::Minus)) {
    Expr r = Temp(t);
    r.Writer =
        Emit(Op::AddIK, r.Slot, Materialize(L), Operator == Tok::Plus ? static_cast<int>(R.I) : Wrap(-R.I));
    return r;
  }
  const TypedOps& ops = OpsFor(t);
  const Op code = Operator == Tok::Plus    ? ops.Add
                  : Operator == Tok::Minus ? ops.Sub
                  : Operator == Tok::Star  ? ops.Mul
                                           : ops.Div;
  return EmitBinary(code, t, Convert(L, t, "as"), Convert(R, t, "as"));
}

// div, mod, shl and shr: integers only.
Expr Parser::IntegerOperator(Tok Operator, const Expr& L, const Expr& R) {
  if (L.T->Kind != Base::Integer || R.T->Kind != Base::Integer)
    Fail("'" + TokenName(Operator).substr(1, 3) + "' needs integers, not " + TypeName(L.T) + " and " +
         TypeName(R.T));
  // Only a constant divisor can be checked while compiling.
  if (R.K == Expr::Const && R.I == 0 && (Operator == Tok::Div || Operator == Tok::Mod))
    Fail("Division by zero");
  if (L.K == Expr::Const && R.K == Expr::Const) {
    const std::int64_t a = L.I, b = R.I;
    // Division truncates toward zero and the remainder follows the dividend: -7 div 2 is -3 and -7
    // mod 2 is -1. Working in 64 bits lets -2147483648 div -1 be formed and then wrapped.
    if (Operator == Tok::Div) return IntConst(Wrap(a / b));
    if (Operator == Tok::Mod) return IntConst(Wrap(a % b));
    const auto bits = static_cast<std::uint32_t>(a);
    // The shift count is taken modulo 32, so 1 shl 33 is 2. The bits are unsigned, so shr fills
    // with zeros: -1 shr 28 is 15.
    const unsigned n = static_cast<unsigned>(b) & 31;
    return IntConst(Wrap(Operator == Tok::Shl ? static_cast<std::int64_t>(bits << n) : bits >> n));
  }
  if (Operator == Tok::Mod && R.K == Expr::Const) {
    Expr r = Temp(IntegerType());
    r.Writer = Emit(Op::ModIK, r.Slot, Materialize(L), static_cast<int>(R.I));
    return r;
  }
  const Op code = Operator == Tok::Div   ? Op::DivI
                  : Operator == Tok::Mod ? Op::ModI
                  : Operator == Tok::Shl ? Op::ShlI
                                         : Op::ShrI;
  return EmitBinary(code, IntegerType(), L, R);
}

// and, or and xor: of two Booleans, or bit by bit of two integers.
Expr Parser::Logical(Tok Operator, const Expr& L, const Expr& R) {
  // Booleans are held as 0 and 1, so the bitwise instructions serve them too. Term and
  // SimpleExpression send `and` and `or` with a Boolean on the left to ShortCircuit, so of their
  // Boolean pairs only `xor` arrives here.
  const bool booleans = L.T->Kind == Base::Boolean && R.T->Kind == Base::Boolean;
  if (!booleans && (L.T->Kind != Base::Integer || R.T->Kind != Base::Integer))
    Fail("'" + TokenName(Operator).substr(1, Operator == Tok::Or ? 2 : 3) +
         "' needs two Booleans or two integers, not " + TypeName(L.T) + " and " + TypeName(R.T));
  if (L.K == Expr::Const && R.K == Expr::Const) {
    const std::int64_t v = Operator == Tok::And  ? (L.I & R.I)
                           : Operator == Tok::Or ? (L.I | R.I)
                                                 : (L.I ^ R.I);
    return booleans ? BoolConst(v != 0) : IntConst(Wrap(v));
  }
  const Op code = Operator == Tok::And ? Op::AndI : Operator == Tok::Or ? Op::OrI : Op::XorI;
  return EmitBinary(code, booleans ? BooleanType() : IntegerType(), L, R);
}

// --- rules ---------------------------------------------------------------------------------------

Expr Parser::Expression() {
  const DepthGuard depth(*this);
  Expr left = SimpleExpression();  // not const: it is moved out when it stands alone
  // One comparison at most is taken, and it binds weakest: in a = b and c the `and` belongs to the
  // right side, so comparisons joined by `and` need parentheses.
  if (!IsComparison(Tok_.Kind)) return left;
  const Tok op = Tok_.Kind;
  Advance();
  const Expr right = SimpleExpression();
  return Binary(op, left, right);
}

// `or` and `and` of Booleans: the right operand runs only when the left one does not decide (True
// decides `or`, False decides `and`); a constant left operand decides while compiling, and the right
// operand's code goes again.
Expr Parser::ShortCircuit(const Expr& Left, bool IsOr, Expr (Parser::*Operand)()) {
  const std::string name = IsOr ? "'or'" : "'and'";
  const Expr l = Value(Left);
  // Everything emitted after this point belongs to the right operand and can be cut off again.
  const int mark = Here();
  if (l.K == Expr::Const) {
    // The right operand is read even if it will be dropped, because its tokens must be consumed
    // and its type checked.
    Expr r = (this->*Operand)();
    if (r.T->Kind != Base::Boolean) Fail(name + " needs two Booleans or two integers");
    if ((l.I != 0) == IsOr) {
      // Both lists are cut to the same length, as Emit keeps them parallel. No jump from before
      // the mark leads into the dropped code.
      Out_->Instrs.resize(mark), Out_->Lines.resize(mark);
      return Left;
    }
    return r;
  }
  // The result needs a slot of its own. The right operand is written over the left one there,
  // which must not happen in a variable's slot.
  Expr t = Temp(BooleanType());
  StoreInto(t.Slot, false, l);
  // The jump goes out with target 0 and is patched once the right operand's length is known. `a
  // and b` becomes: copy a to t, jump past the rest if t is False, copy b to t.
  const int jump = Emit(IsOr ? Op::JmpT : Op::JmpF, t.Slot, 0);
  const Expr r = (this->*Operand)();
  if (r.T->Kind != Base::Boolean)
    Fail(name + " needs two Booleans or two integers, not Boolean and " + TypeName(r.T));
  StoreInto(t.Slot, false, r);
  PatchTo(jump, Here());
  // Two paths write t. If StoreInto redirected the last writer alone, the path that jumps would
  // leave the target unset.
  t.Writer = -1;
  return t;
}

Expr Parser::SimpleExpression() {
  Expr left;
  // A leading sign covers the whole first term: -a * b is -(a * b), while -2 + 3 is 1.
  if (Tok_.Kind == Tok::Minus || Tok_.Kind == Tok::Plus) {
    const Tok sign = Tok_.Kind;
    Advance();
    left = Unary(sign, Term());
  } else {
    left = Term();
  }
  while (Tok_.Kind == Tok::Plus || Tok_.Kind == Tok::Minus || Tok_.Kind == Tok::Or || Tok_.Kind == Tok::Xor) {
    const Tok op = Tok_.Kind;
    Advance();
    // With an integer on the left, `or` is bitwise and both operands are evaluated, so it takes
    // the path through Binary.
    if (op == Tok::Or && left.T->Kind == Base::Boolean) {
      left = ShortCircuit(left, true, &Parser::Term);
      continue;
    }
    left = Binary(op, left, Term());
  }
  return left;
}

Expr Parser::Term() {
  Expr left = Factor();
  // `and`, `shl` and `shr` bind as tightly as `*`; operators of this level group from the left.
  while (Tok_.Kind == Tok::Star || Tok_.Kind == Tok::Slash || Tok_.Kind == Tok::Div ||
         Tok_.Kind == Tok::Mod || Tok_.Kind == Tok::And || Tok_.Kind == Tok::Shl || Tok_.Kind == Tok::Shr) {
    const Tok op = Tok_.Kind;
    Advance();
    if (op == Tok::And && left.T->Kind == Base::Boolean) {
      left = ShortCircuit(left, false, &Parser::Factor);
      continue;
    }
    left = Binary(op, left, Factor());
  }
  return left;
}

Expr Parser::Factor() {
  // A chain such as `not not x` recurses here without passing through Expression, so Factor needs
  // its own guard.
  const DepthGuard depth(*this);
  Expr e;
  switch (Tok_.Kind) {
    case Tok::Integer:
      e = IntConst(Tok_.Int);
      Advance();
      return e;
    case Tok::Real:
      e = RealConst(Tok_.Real, DoubleType(), true);
      e.R = Tok_.Real;  // full precision until the width is known
      Advance();
      return e;
    case Tok::String:
      e.T = StringType();
      e.S = Tok_.Text;
      Advance();
      return e;
    case Tok::True:
    case Tok::False:
      e = BoolConst(Tok_.Kind == Tok::True);
      Advance();
      return e;
    case Tok::Nil:
      e.T = PointerType();
      Advance();
      return e;
    case Tok::LParen:
      Advance();
      e = Expression();
      Expect(Tok::RParen);
      return e;
    case Tok::Not:
    case Tok::Minus:
    case Tok::Plus: {
      const Tok op = Tok_.Kind;
      Advance();
      // A sign at this point covers one factor, which is what makes 2 * -3 possible.
      return Unary(op, Factor());
    }
    case Tok::Name: {
      // The name is looked up before Advance replaces the token; the symbol lives in its scope and
      // stays valid afterwards.
      const Symbol* s = Find(Tok_.Text);
      if (!s) Fail("Unknown name '" + Tok_.Spelling + "'");
      switch (s->Kind) {
        case SymKind::Const:
          Advance();
          return s->Value;
        case SymKind::Var:
        case SymKind::HostVar: {
          const Symbol& sym = *s;
          Advance();
          // A variable known by address is loaded at once. An array keeps its place, for Length.
          return Value(Designator(sym, false));
        }
        case SymKind::TypeName:
          Fail("The type '" + Tok_.Spelling + "' is not a value");
        // Routines and builtins are called with or without parentheses. A function's own name
        // inside its body is such a call too; the value set so far is read as Result.
        default: {
          const Symbol& sym = *s;
          Advance();
          Expr r = Call(sym);
          if (r.T == VoidType()) Fail("The procedure '" + sym.Spelling + "' gives no value");
          return r;
        }
      }
    }
    default:
      FailFound("a value");
  }
}

// Finds where a variable lives: InSlot when it is in the current frame, or Ref when Slot holds its
// address. Indices then narrow it to an element.
Expr Parser::Designator(const Symbol& Sym, bool ForWriting) {
  if (ForWriting) CheckWritable(Sym);
  Expr e;
  e.T = Sym.T;
  // This test comes before ByRef, which host variables also set: their reference sits in a global
  // slot, which a routine has to fetch into its own frame first.
  if (Sym.Kind == SymKind::HostVar) {
    Out_->Hosts[Sym.Index].Used = true;
    e.K = Expr::Ref;
    if (F_.Main) {
      e.Slot = Sym.Slot;
    } else {
      e.Slot = NewV();
      Emit(Op::GetG, e.Slot, Sym.Slot);
    }
  } else if (Sym.ByRef) {
    e.K = Expr::Ref;
    e.Slot = Sym.Slot;
  } else if (Sym.Global && !F_.Main) {
    // A routine has a separate frame, so a global is reached by address there, while the main
    // block uses its slot directly.
    e.K = Expr::Ref;
    e.Slot = NewV();
    Emit(Sym.T->InStrings() ? Op::AddrGS : Op::AddrG, e.Slot, Sym.Slot);
  } else {
    e.K = Expr::InSlot;
    e.Slot = Sym.Slot;
  }
  // The two loops make a[i][j] and a[i, j] the same: each index takes off one array level.
  while (Accept(Tok::LBracket)) {
    do {
      if (e.T->Kind != Base::Array) Fail("'" + Sym.Spelling + "' has no more indices here");
      const Type* t = e.T;
      const Expr index = Convert(Value(Expression()), IntegerType(), "as an index where it needs");
      if (index.K == Expr::Const) {
        if (index.I < t->Low || index.I >= static_cast<std::int64_t>(t->Low) + t->Count)
          Fail("The index " + std::to_string(index.I) + " lies outside " + std::to_string(t->Low) + ".." +
               std::to_string(static_cast<std::int64_t>(t->Low) + t->Count - 1));
        if (e.K == Expr::InSlot) {
          // A constant index into an array in the frame costs no instruction. With array[5..9] at
          // slot 10, index 7 gives slot 10 + 2 * the element's Size.
          e.Slot += static_cast<int>(index.I - t->Low) * t->Elem->Size;
          e.T = t->Elem;
          // In a do loop `continue` goes to the condition, so a following comma is still accepted.
          continue;
        }
      }
      // Other indexing is done on addresses: an array in the frame gets its address taken first,
      // and the result is a Ref to the element.
      const int base = e.K == Expr::InSlot ? Address(e).Slot : e.Slot;
      const int i = Materialize(index);
      // The record gives the instruction the lower bound, the count and the element size. Each
      // such indexing adds one; its index travels in the 16-bit operand X, hence the limit.
      Out_->Arrays.push_back({t->Low, t->Count, t->Elem->Size});
      if (Out_->Arrays.size() > 0xFFFF) Fail("The script indexes too many arrays");
      Expr r;
      r.K = Expr::Ref;
      r.T = t->Elem;
      r.Slot = NewV();
      Emit(t->InStrings() ? Op::AddrElemS : Op::AddrElemV, r.Slot, base, i,
           static_cast<std::uint16_t>(Out_->Arrays.size() - 1));
      e = r;
    } while (Accept(Tok::Comma));
    Expect(Tok::RBracket);
  }
  return e;
}

// Guards both assignment and passing as a `var` argument. Loop variables are matched by the
// symbol's address, so another variable of the same name is not affected.
void Parser::CheckWritable(const Symbol& Sym) {
  if (Sym.ReadOnly) Fail("The const parameter '" + Sym.Spelling + "' cannot be changed");
  for (const Symbol* v : LoopVars_)
    if (v == &Sym) Fail("The loop variable '" + Sym.Spelling + "' cannot be changed inside its loop");
}

// --- calls ---------------------------------------------------------------------------------------

void Parser::PassArguments(const RoutineInfo& Info, const std::string& Name) {
  // All argument slots are reserved in order before any argument is evaluated. They thus lie side
  // by side as the callee expects, and temporaries come after them. The row is chosen as in
  // RoutineFrame.
  std::vector<int> slots;
  for (const ParamInfo& p : Info.Params)
    slots.push_back(!p.ByRef && p.T->Kind == Base::String ? NewS() : NewV());
  std::size_t given = 0;
  if (Accept(Tok::LParen)) {
    if (Tok_.Kind != Tok::RParen) {
      do {
        if (given >= Info.Params.size())
          Fail("'" + Name + "' takes " + std::to_string(Info.Params.size()) + " arguments, more are given");
        const ParamInfo& p = Info.Params[given];
        if (p.ByRef) {
          const Symbol* s = Tok_.Kind == Tok::Name ? Find(Tok_.Text) : nullptr;
          if (!s || (s->Kind != SymKind::Var && s->Kind != SymKind::HostVar))
            Fail("Argument " + std::to_string(given + 1) + " of '" + Name + "' must be a variable");
          const Symbol& sym = *s;
          Advance();
          const Expr target = Designator(sym, true);
          // The callee writes through the address, so the kinds must be equal and nothing is
          // converted: an Integer variable does not fit a `var` Double.
          if (target.T != p.T && !(target.T->Kind == p.T->Kind && p.T->Kind != Base::Array))
            Fail("Argument " + std::to_string(given + 1) + " of '" + Name + "' must be a " + TypeName(p.T) +
                 " variable, not " + TypeName(target.T));
          const Expr address = Address(target);
          if (address.Slot != slots[given]) Emit(Op::MovV, slots[given], address.Slot);
        } else {
          const Expr v = Convert(Expression(), p.T, "as an argument where it needs");
          // StoreInto can often redirect the argument's last instruction into its slot, which
          // spares a move.
          StoreInto(slots[given], p.T->Kind == Base::String, v);
        }
        ++given;
      } while (Accept(Tok::Comma));
    }
    Expect(Tok::RParen);
  }
  for (; given < Info.Params.size(); ++given) {
    const ParamInfo& p = Info.Params[given];
    // An empty default means the argument has to be given.
    if (std::holds_alternative<std::monostate>(p.Default))
      Fail("'" + Name + "' needs " + std::to_string(Info.Params.size()) + " arguments");
    Expr d;
    d.T = p.T;
    // The constant takes its type from the kind of the default and is then converted: an int
    // default of 1 for a Double parameter is stored as 1.0.
    if (const auto* b = std::get_if<bool>(&p.Default)) d = BoolConst(*b);
    if (const auto* i = std::get_if<int>(&p.Default)) d = IntConst(*i);
    if (const auto* r = std::get_if<double>(&p.Default)) d = RealConst(*r, DoubleType(), false);
    if (const auto* s = std::get_if<std::string>(&p.Default)) d.T = StringType(), d.S = *s;
    StoreInto(slots[given], p.T->Kind == Base::String, Convert(d, p.T, "as the default where it needs"));
  }
}

Expr Parser::Call(const Symbol& Sym) {
  if (Sym.Kind == SymKind::Builtin) return Builtin(Sym.Index);
  const bool host = Sym.Kind == SymKind::HostRoutine;
  const RoutineInfo& info = host ? HostInfos_[Sym.Slot] : RoutineInfos_[Sym.Index];
  // The callee's frame starts at these two slots. With NextV 5 and NextS 2, a function F(1, 'x')
  // of type Double has its result in value slot 5, the number in 6 and the string in string slot
  // 2; afterwards NextV is 6 and NextS is 2.
  const int vBase = F_.NextV, sBase = F_.NextS;
  const Type* result = info.Result;
  // Reserved ahead of the arguments because RoutineFrame gives the result the first slot of its
  // row.
  if (result) (result->Kind == Base::String ? NewS() : NewV());
  PassArguments(info, Sym.Spelling);
  if (host) {
    Out_->Hosts[Sym.Index].Used = true;
    Emit(Op::CallHost, Sym.Index, vBase, sBase);
  } else {
    Emit(Op::Call, Sym.Index, vBase, sBase);
  }
  // Only the result stays; the arguments' slots are free again.
  F_.NextV = vBase + (result && result->Kind != Base::String ? 1 : 0);
  F_.NextS = sBase + (result && result->Kind == Base::String ? 1 : 0);
  Expr e;
  e.T = result ? result : VoidType();
  // No Writer is set: the call leaves its result at the start of the callee's frame, so it cannot
  // be aimed at another slot.
  e.K = Expr::InSlot;
  e.Slot = result && result->Kind == Base::String ? sBase : vBase;
  return e;
}

// A missing list counts as no arguments, so Pi and Random can stand without parentheses. Each
// argument is loaded, except that an array stays in place.
std::vector<Expr> Parser::Arguments(int Min, int Max) {
  std::vector<Expr> args;
  if (Accept(Tok::LParen)) {
    if (Tok_.Kind != Tok::RParen) {
      do args.push_back(Value(Expression()));
      while (Accept(Tok::Comma));
    }
    Expect(Tok::RParen);
  }
  if (static_cast<int>(args.size()) < Min || static_cast<int>(args.size()) > Max)
    Fail(Min == Max
             ? "This function takes " + std::to_string(Min) + " argument" + (Min == 1 ? "" : "s")
             : "This function takes " + std::to_string(Min) + " to " + std::to_string(Max) + " arguments");
  return args;
}

Expr Parser::Builtin(int Which) {
  if (Which == bPi) {
    Arguments(0, 0);
    // Pi is a Double without the untyped mark, so a Single variable times Pi is worked out in
    // Double.
    return RealConst(3.14159265358979323846264338327950288L, DoubleType(), false);
  }
  if (Which == bRandom) return RandomCall();
  const std::vector<Expr> args = Arguments(1, 1);
  const Expr& x = args[0];
  if (Which == bLength) return LengthCall(x);
  if (Which == bOdd) {
    if (x.T->Kind != Base::Integer) Fail("Odd needs an integer, not " + TypeName(x.T));
    if (x.K == Expr::Const) return BoolConst((x.I & 1) != 0);
    Expr t = Temp(BooleanType());
    t.Writer = Emit(Op::OddI, t.Slot, Materialize(x));
    return t;
  }
  if (!IsNumeric(x.T)) Fail("This function needs a number, not " + TypeName(x.T));
  if (Which == bAbs || Which == bSqr) return AbsOrSqrCall(Which == bAbs, x);
  // An integer is already its own Round and Trunc, and a constant stays one.
  if ((Which == bRound || Which == bTrunc) && x.T->Kind == Base::Integer) return x;
  return RealCall(Which, x);
}

Expr Parser::RandomCall() {
  const std::vector<Expr> args = Arguments(0, 1);
  // Without an argument Random gives a Double, with one an Integer; a real range is refused by
  // Convert.
  if (args.empty()) {
    Expr t = Temp(DoubleType());
    Emit(Op::RandomD, t.Slot);
    return t;
  }
  const Expr range = Convert(args[0], IntegerType(), "in Random where it needs");
  Expr t = Temp(IntegerType());
  Emit(Op::RandomI, t.Slot, Materialize(range));
  return t;
}

Expr Parser::LengthCall(const Expr& X) {
  // The length of an array is known while compiling and can serve in a constant. Only the outer
  // dimension counts: array[2..4, 1..10] has length 3.
  if (X.T->Kind == Base::Array) return IntConst(X.T->Count);
  if (X.T->Kind != Base::String) Fail("Length needs a string or an array, not " + TypeName(X.T));
  if (X.K == Expr::Const) return IntConst(static_cast<std::int64_t>(X.S.size()));
  Expr t = Temp(IntegerType());
  Emit(Op::LengthS, t.Slot, Materialize(X));
  return t;
}

// Abs and Sqr keep the type of their number.
Expr Parser::AbsOrSqrCall(bool IsAbs, const Expr& X) {
  if (X.K == Expr::Const) {
    // Results wrap like other integer arithmetic: Abs(-2147483648) stays -2147483648, and
    // Sqr(50000) gives -1794967296.
    if (X.T->Kind == Base::Integer) return IntConst(Wrap(IsAbs ? std::llabs(X.I) : X.I * X.I));
    return RealConst(IsAbs ? std::fabs(X.R) : X.R * X.R, X.T, X.UntypedReal);
  }
  Expr t = Temp(X.T);
  // The operand is placed once and its slot is used for both factors of Sqr, so a call inside it
  // runs a single time.
  const int a = Materialize(X);
  if (IsAbs)
    t.Writer = Emit(OpsFor(X.T).Abs, t.Slot, a);
  else
    t.Writer = Emit(X.T->Kind == Base::Integer ? Op::SqrI : OpsFor(X.T).Mul, t.Slot, a, a);
  return t;
}

// The rest work on reals: in extended precision for an Extended, else in double.
Expr Parser::RealCall(int Which, const Expr& X) {
  // The search leaves out the last entry, so a function not found before it ends up there, at
  // Trunc.
  const RealFunction& f =
      *std::find_if(std::begin(RealFunctions), std::end(RealFunctions) - 1,
                    [&](const RealFunction& Candidate) { return Candidate.Which == Which; });
  // A Single or Integer argument is widened to Double, and the result stays Double.
  const Type* t = X.T->Kind == Base::Extended ? ExtendedType() : DoubleType();
  const Expr v = Convert(X, t, "where it needs");
  if (v.K == Expr::Const) {
    const long double out = f.Fold(v.R);
    if (!f.MakesInteger) return RealConst(out, t, false);
    // Written as a negated test so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(out >= MinInteger && out <= MaxInteger)) Fail("The value lies outside the Integer range");
    return IntConst(static_cast<std::int64_t>(out));
  }
  Expr r = Temp(f.MakesInteger ? IntegerType() : t);
  r.Writer = Emit(t->Kind == Base::Extended ? f.Extended : f.Double, r.Slot, Materialize(v));
  return r;
}

}  // namespace orv::pax
