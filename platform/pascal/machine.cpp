/*
 * Runs a compiled script by stepping through its instructions until it reaches End. Execute lays
 * out one row of values and one of strings, lets BindHosts check and attach the host names, then
 * loops over a switch whose plain cases come from the ORV_PAX_STEPS table. Each routine works in a
 * window of both rows; a call slides the windows up and a return puts them back. Raw pointers into
 * the rows are kept during the run, so the rows must not be resized. A step budget bounds loops,
 * calls and string copying.
 */
#include "platform/pascal/machine.h"

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/pascal/pax.h"

namespace orv::pax {
namespace {

constexpr int MinInteger = std::numeric_limits<int>::min();
// Must not be zero, since the shifts and xors of the generator would keep a zero state at zero for
// ever.
constexpr std::uint64_t RandomSeed = 0x2545F4914F6CDD1Dull;
constexpr int StringBytesPerStep = 12;  // a step per 4 KiB copied

// What Ret needs to resume the caller: the instruction after the call and the caller's window in
// both rows.
struct Return {
  int Pc;
  TPaxValue* V;
  std::string* S;
};

// Integer arithmetic wraps at 32 bits, as the language defines it.
int Wrap(std::uint32_t V) { return static_cast<int>(V); }
// Sums are done unsigned, where overflow is defined: 2147483647 + 1 becomes 0x80000000, which Wrap
// turns into -2147483648. The same sum on int would be undefined behaviour.
std::uint32_t U(int V) { return static_cast<std::uint32_t>(V); }

// A small generator of its own, so that a script's noise is the same on every build.
class Random {
 public:
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53, so the
  // result is at least 0 and always below 1.
  double Next() { return static_cast<double>(Bits() >> 11) * 0x1.0p-53; }
  // Takes the high 32 bits modulo N, giving 0 to N - 1. An N of zero or less gives 0 without
  // drawing, so the sequence does not advance.
  int Below(int N) { return N <= 0 ? 0 : static_cast<int>((Bits() >> 32) % static_cast<std::uint64_t>(N)); }

 private:
  // Each call moves State_ on once; the product is only returned, not stored back, so the
  // multiplication does not affect later draws.
  std::uint64_t Bits() {
    State_ ^= State_ >> 12, State_ ^= State_ << 25, State_ ^= State_ >> 27;
    return State_ * 0x2545F4914F6CDD1Dull;
  }
  std::uint64_t State_ = RandomSeed;
};

[[noreturn]] void Fail(const Code& Program, int Pc, const std::string& Message) {
  const int line = Pc >= 0 && Pc < static_cast<int>(Program.Lines.size()) ? Program.Lines[Pc] : 0;
  throw EPaxRunError(Message + " at line " + std::to_string(line + 1));
}

// The range test is a negated conjunction so that NaN, for which both comparisons are false, is
// refused too; casting it to int would be undefined. X comes in already whole: 2147483647.4 is
// first cut to 2147483647 and passes, while 2147483648 fails.
template <class T>
int ToInteger(const Code& Program, int Pc, T X, const char* What) {
  if (!(X >= static_cast<T>(MinInteger) && X <= static_cast<T>(std::numeric_limits<int>::max())))
    Fail(Program, Pc, std::string(What) + " gives a value outside the Integer range");
  return static_cast<int>(X);
}

template <class T>
T Frac(T X) {
  // The sign is kept: -2.75 gives -2.75 - (-2) = -0.75.
  return X - std::trunc(X);
}

// Div and mod; MinInt div -1 wraps to MinInt instead of trapping.
int Divide(const Code& Program, int Pc, int X, int Y) {
  // The quotient is cut toward zero: -7 div 2 is -3, and Remainder gives the matching -1, since -3
  // * 2 - 1 = -7.
  if (Y == 0) Fail(Program, Pc, "Division by zero");
  return Y == -1 ? Wrap(0u - U(X)) : X / Y;
}
int Remainder(const Code& Program, int Pc, int X, int Y) {
  if (Y == 0) Fail(Program, Pc, "Division by zero");
  // The lowest integer % -1 is undefined in C++, and every integer leaves 0 when divided by -1, so
  // the operation is skipped.
  return Y == -1 ? 0 : X % Y;
}

// The address of element V[c].I of the array of T at ref V[b], checked against its bounds.
template <class T>
void* Element(const Code& Program, int Pc, const Instr& In, const TPaxValue* V) {
  const ArrayShape& shape = Program.Arrays[In.X];
  const int index = V[In.C].I;
  // Subtracted in 64 bits, because an index near the Integer limit with a negative Low would
  // overflow an int before the bounds test.
  const std::int64_t i = static_cast<std::int64_t>(index) - shape.Low;
  if (i < 0 || i >= shape.Count)
    Fail(Program, Pc,
         "The index " + std::to_string(index) + " lies outside " + std::to_string(shape.Low) + ".." +
             std::to_string(static_cast<std::int64_t>(shape.Low) + shape.Count - 1));
  // Size is the stride in slots: with Low 1 and Size 3, index 4 gives i = 3 and an offset of 9.
  // The offset counts in units of T, so the ref in V[b] must point into the row that T belongs to.
  const std::size_t offset = static_cast<std::size_t>(i) * static_cast<std::size_t>(shape.Size);
  return static_cast<T*>(V[In.B].R) + offset;
}

std::string& Concat(const Code& Program, int Pc, std::string& To, const std::string& Left,
                    const std::string& Right) {
  // The length is tested before anything is written, so a refused concatenation leaves To as it
  // was.
  if (Left.size() + Right.size() > MaxStringLength)
    Fail(Program, Pc, "A string grew longer than " + std::to_string(MaxStringLength) + " characters");
  // Appending in place avoids building a new string when a script extends one in a loop. When To
  // is Right instead, the sum is built apart first, so Right is read before it is overwritten.
  if (&To == &Left)
    To += Right;
  else
    To = Left + Right;
  return To;
}

// Every host name the program uses must be bound; a host variable's global slot takes its address.
void BindHosts(const Code& Program, std::span<const TPaxHostRoutine> Routines,
               std::span<const TPaxHostVariable> Variables, std::vector<TPaxValue>& Values) {
  // Entry h of Routines or of Variables belongs to host h of the program, so the spans must follow
  // the order of Program.Hosts.
  for (std::size_t h = 0; h < Program.Hosts.size(); ++h) {
    const HostName& host = Program.Hosts[h];
    const bool bound = host.IsRoutine ? static_cast<bool>(Routines[h]) : Variables[h].Address() != nullptr;
    if (host.Used && !bound)
      throw EPaxRunError("The host " + std::string(host.IsRoutine ? "routine" : "variable") + " '" +
                         host.Name + "' is not bound");
    // An unbound variable gets this far only when the program does not use it, and its slot then
    // holds null.
    if (!host.IsRoutine) Values[host.RefSlot].R = Variables[h].Address();
  }
}

// A called routine's frame starts with its result and locals cleared; the parameters are set.
void ClearFrame(const Routine& Callee, TPaxValue* V, std::string* S) {
  // Later calls reuse the same slots, so without clearing, a local would start with what an
  // earlier call left there. Slots between the result and FirstLocal are left alone, because the
  // caller has already put the arguments in them.
  if (Callee.ValueResult) V[0] = TPaxValue();
  if (Callee.StringResult) S[0].clear();
  for (int k = Callee.FirstLocal; k < Callee.Values; ++k) V[k] = TPaxValue();
  for (int k = Callee.FirstLocalString; k < Callee.Strings; ++k) S[k].clear();
}

}  // namespace

// What each instruction that neither jumps nor calls a routine of the script does, one a row. The
// operands a, b and c are those of the instruction `in`, which lies at `at`; V and S are the current
// frame's rows, G and GS the main block's; charge() counts the steps that a string costs.
#define ORV_PAX_STEPS(Row)                                                                                   \
  /* Moves and constants. */                                                                                 \
  Row(MovV, V[a] = V[b]) Row(MovS, charge(S[a] = S[b])) Row(LoadI, V[a].I = b)                               \
      Row(LoadF, V[a].F = std::bit_cast<float>(b))                                                           \
          Row(LoadD, V[a].D = static_cast<double>(Program.Reals[b])) Row(LoadX, V[a].X = Program.Reals[b])   \
              Row(LoadS, S[a] = Program.Strings[b]) Row(LoadNil, V[a].P = TPaxPointer())                     \
                  Row(GetG, V[a] = G[b]) /* References. */                                                   \
      Row(AddrL, V[a].R = &V[b]) Row(AddrLS, V[a].R = &S[b]) Row(AddrG, V[a].R = &G[b])                      \
          Row(AddrGS, V[a].R = &GS[b]) Row(AddrElemV, V[a].R = Element<TPaxValue>(Program, at, in, V))       \
              Row(AddrElemS, V[a].R = Element<std::string>(Program, at, in, V))                              \
                  Row(LoadRefI, V[a].I = *static_cast<const int*>(V[b].R)) Row(                              \
                      LoadRefF, V[a].F = *static_cast<const float*>(V[b].R))                                 \
                      Row(LoadRefD, V[a].D = *static_cast<const double*>(V[b].R)) Row(                       \
                          LoadRefX, V[a].X = *static_cast<const long double*>(V[b].R))                       \
                          Row(LoadRefP, V[a].P = *static_cast<const TPaxPointer*>(V[b].R)) Row(              \
                              LoadRefS, charge(S[a] = *static_cast<const std::string*>(V[b].R)))             \
                              Row(StoreRefI, *static_cast<int*>(V[a].R) = V[b].I) Row(                       \
                                  StoreRefF, *static_cast<float*>(V[a].R) = V[b].F)                          \
                                  Row(StoreRefD, *static_cast<double*>(V[a].R) = V[b].D) Row(                \
                                      StoreRefX, *static_cast<long double*>(V[a].R) = V[b].X)                \
                                      Row(StoreRefP, *static_cast<TPaxPointer*>(V[a].R) = V[b].P) Row(       \
                                          StoreRefS,                                                         \
                                          charge(*static_cast<std::string*>(V[a].R) =                        \
                                                     S[b])) /* Integer arithmetic, wrapping at 32 bits. */   \
      Row(AddI, V[a].I = Wrap(U(V[b].I) + U(V[c].I))) Row(SubI, V[a].I = Wrap(U(V[b].I) - U(V[c].I))) Row(   \
          MulI, V[a].I = Wrap(U(V[b].I) * U(V[c].I)))                                                        \
          Row(DivI, V[a].I = Divide(Program, at, V[b].I, V[c].I)) Row(                                       \
              ModI, V[a].I = Remainder(Program, at, V[b].I, V[c].I)) Row(AndI, V[a].I = V[b].I & V[c].I)     \
              Row(OrI, V[a].I = V[b].I | V[c].I) Row(XorI, V[a].I = V[b].I ^ V[c].I) Row(                    \
                  ShlI, V[a].I = Wrap(U(V[b].I) << (U(V[c].I) & 31)))                                        \
                  Row(ShrI, V[a].I = Wrap(U(V[b].I) >> (U(V[c].I) & 31))) Row(                               \
                      AddIK, V[a].I = Wrap(U(V[b].I) + U(c))) Row(ModIK, V[a].I = c == -1 ? 0 : V[b].I % c)  \
                      Row(NegI, V[a].I = Wrap(0u - U(V[b].I))) Row(NotI, V[a].I = ~V[b].I)                   \
                          Row(NotB, V[a].I = V[b].I ? 0 : 1)                                                 \
                              Row(AbsI, V[a].I = V[b].I < 0 ? Wrap(0u - U(V[b].I)) : V[b].I)                 \
                                  Row(SqrI, V[a].I = Wrap(U(V[b].I) * U(V[b].I)))                            \
                                      Row(OddI, V[a].I = V[b].I &                                            \
                                                         1) /* Floating-point arithmetic in each width. */   \
      Row(AddF, V[a].F = V[b].F + V[c].F) Row(SubF, V[a].F = V[b].F - V[c].F)                                \
          Row(MulF, V[a].F = V[b].F * V[c].F) Row(DivF, V[a].F = V[b].F / V[c].F)                            \
              Row(AddD, V[a].D = V[b].D + V[c].D) Row(SubD, V[a].D = V[b].D - V[c].D)                        \
                  Row(MulD, V[a].D = V[b].D * V[c].D) Row(DivD, V[a].D = V[b].D / V[c].D)                    \
                      Row(AddX, V[a].X = V[b].X + V[c].X) Row(SubX, V[a].X = V[b].X - V[c].X)                \
                          Row(MulX, V[a].X = V[b].X * V[c].X) Row(DivX, V[a].X = V[b].X / V[c].X)            \
                              Row(NegF, V[a].F = -V[b].F) Row(NegD, V[a].D = -V[b].D)                        \
                                  Row(NegX, V[a].X = -V[b].X) Row(AbsF, V[a].F = std::fabs(V[b].F))          \
                                      Row(AbsD, V[a].D = std::fabs(V[b].D))                                  \
                                          Row(AbsX, V[a].X = std::fabs(V[b].X)) /* Conversions. */           \
      Row(I2F, V[a].F = static_cast<float>(V[b].I)) Row(I2D, V[a].D = V[b].I) Row(I2X, V[a].X = V[b].I)      \
          Row(F2D, V[a].D = V[b].F) Row(F2X, V[a].X = V[b].F) Row(D2F, V[a].F = static_cast<float>(V[b].D))  \
              Row(D2X, V[a].X = V[b].D) Row(X2F, V[a].F = static_cast<float>(V[b].X))                        \
                  Row(X2D, V[a].D = static_cast<double>(V[b].X)) /* Comparisons. */                          \
      Row(EqI, V[a].I = V[b].I == V[c].I) Row(NeI, V[a].I = V[b].I != V[c].I)                                \
          Row(LtI, V[a].I = V[b].I < V[c].I) Row(LeI, V[a].I = V[b].I <= V[c].I)                             \
              Row(GtI, V[a].I = V[b].I > V[c].I) Row(GeI, V[a].I = V[b].I >= V[c].I)                         \
                  Row(EqIK, V[a].I = V[b].I == c) Row(EqF, V[a].I = V[b].F == V[c].F)                        \
                      Row(NeF, V[a].I = V[b].F != V[c].F) Row(LtF, V[a].I = V[b].F < V[c].F) Row(            \
                          LeF, V[a].I = V[b].F <= V[c].F) Row(GtF, V[a].I = V[b].F > V[c].F)                 \
                          Row(GeF, V[a].I = V[b].F >= V[c].F) Row(EqD, V[a].I = V[b].D == V[c].D) Row(       \
                              NeD, V[a].I = V[b].D != V[c].D) Row(LtD, V[a].I = V[b].D < V[c].D)             \
                              Row(LeD, V[a].I = V[b].D <= V[c].D) Row(GtD, V[a].I = V[b].D > V[c].D) Row(    \
                                  GeD, V[a].I = V[b].D >= V[c].D) Row(EqX, V[a].I = V[b].X == V[c].X)        \
                                  Row(NeX, V[a].I = V[b].X != V[c].X) Row(LtX, V[a].I = V[b].X < V[c].X)     \
                                      Row(LeX, V[a].I = V[b].X <= V[c].X) Row(GtX, V[a].I = V[b].X > V[c].X) \
                                          Row(GeX, V[a].I = V[b].X >= V[c].X) Row(                           \
                                              EqS, V[a].I = S[b] == S[c]) Row(NeS, V[a].I = S[b] != S[c])    \
                                              Row(LtS, V[a].I = S[b] < S[c]) Row(LeS, V[a].I = S[b] <= S[c]) \
                                                  Row(GtS, V[a].I = S[b] > S[c]) Row(GeS,                    \
                                                                                     V[a].I = S[b] >= S[c])  \
                                                      Row(EqP, V[a].I = V[b].P == V[c].P) Row(               \
                                                          NeP, V[a].I = !(V[b].P ==                          \
                                                                          V[c].P)) /* Standard functions. */ \
      Row(SqrtX, V[a].X = std::sqrt(V[b].X)) Row(SinX, V[a].X = std::sin(V[b].X)) Row(                       \
          CosX, V[a].X = std::cos(V[b].X)) Row(ArcTanX, V[a].X = std::atan(V[b].X))                          \
          Row(ExpX, V[a].X = std::exp(V[b].X)) Row(LnX, V[a].X = std::log(V[b].X)) Row(                      \
              FracX, V[a].X = Frac(V[b].X)) Row(IntX, V[a].X = std::trunc(V[b].X))                           \
              Row(SqrtD, V[a].D = std::sqrt(V[b].D)) Row(SinD, V[a].D = std::sin(V[b].D)) Row(               \
                  CosD, V[a].D = std::cos(V[b].D)) Row(ArcTanD, V[a].D = std::atan(V[b].D))                  \
                  Row(ExpD, V[a].D = std::exp(V[b].D)) Row(LnD, V[a].D = std::log(V[b].D)) Row(              \
                      FracD, V[a].D = Frac(V[b].D)) Row(IntD, V[a].D = std::trunc(V[b].D))                   \
                      Row(RoundX, V[a].I = ToInteger(Program, at, std::nearbyint(V[b].X), "Round"))          \
                          Row(TruncX, V[a].I = ToInteger(Program, at, std::trunc(V[b].X), "Trunc"))          \
                              Row(RoundD, V[a].I = ToInteger(Program, at, std::nearbyint(V[b].D), "Round"))  \
                                  Row(TruncD, V[a].I = ToInteger(Program, at, std::trunc(V[b].D), "Trunc"))  \
                                      Row(RandomI, V[a].I = random.Below(V[b].I))                            \
                                          Row(RandomD, V[a].D = random.Next())                               \
                                              Row(LengthS, V[a].I = static_cast<int>(S[b].size())) Row(      \
                                                  ConcatS, charge(Concat(Program, at, S[a], S[b], S[c])))    \
                                                  Row(CallHost, Routines[a].Invoke()(V + b, S + c))

void Execute(const Code& Program, std::span<const TPaxHostRoutine> Routines,
             std::span<const TPaxHostVariable> Variables, std::int64_t StepLimit) {
  // The main block's slots come first, with the stack for calls behind them. Both rows get their
  // full size now, since AddrL and the other address instructions store raw addresses of slots,
  // which a reallocation would leave dangling.
  std::vector<TPaxValue> values(static_cast<std::size_t>(Program.GlobalValues) + StackValues);
  std::vector<std::string> strings(static_cast<std::size_t>(Program.GlobalStrings) + StackStrings);
  // Done before the first instruction, so an unbound name stops the run before the script has
  // called any host routine.
  BindHosts(Program, Routines, Variables, values);
  std::vector<Return> returns;
  // Call checks the depth against the same bound, so push_back does not have to allocate during
  // the run.
  returns.reserve(MaxCallDepth);
  TPaxValue* const G = values.data();
  std::string* const GS = strings.data();
  const TPaxValue* const VEnd = G + values.size();
  const std::string* const SEnd = GS + strings.size();
  TPaxValue* V = G;
  std::string* S = GS;
  const Instr* const code = Program.Instrs.data();
  // A limit of zero or less becomes the largest 64-bit count, so the budget checks need no special
  // case.
  std::int64_t budget = StepLimit > 0 ? StepLimit : std::numeric_limits<std::int64_t>::max();
  // Made anew for each run, so a script that makes the same draws gets the same numbers every
  // time.
  Random random;
  int pc = Program.MainEntry;
  const auto step = [&] {
    // pc has already moved past the current instruction, so pc - 1 is the one to report. Callers
    // must therefore step before they change pc.
    if (--budget <= 0) Fail(Program, pc - 1, "The script ran longer than allowed");
  };
  // Long strings cost steps by their length, so that a limit also bounds the copying they cause.
  const auto charge = [&](const std::string& Text) {
    // The size is divided by 4096 and rounded down: 4095 bytes cost nothing and 10000 cost 2. The
    // argument is evaluated first, so a copy is made before it is charged.
    budget -= static_cast<std::int64_t>(Text.size() >> StringBytesPerStep);
    if (budget <= 0) Fail(Program, pc - 1, "The script ran longer than allowed");
  };

  for (;;) {
    const Instr& in = code[pc++];
    // at stays on this instruction, while pc already names the next one and may be changed by a
    // jump. The operands are slots, constants, table indexes or targets, depending on the Op.
    const int at = pc - 1, a = in.A, b = in.B, c = in.C;
    switch (in.Code) {
// Turns each table row into a case of its own. There is no default, so an Op with neither a row
// nor a case below would be passed over in silence.
#define ORV_PAX_STEP(Name, ...) \
  case Op::Name:                \
    __VA_ARGS__;                \
    break;
      // AddIK, ModIK and EqIK use c itself as the number, not as a slot; ModIK has no test for
      // zero, so its c must not be 0. Shift counts keep their low five bits, so a shift by 33
      // moves by 1, and ShrI fills with zeros even for negative values. Comparisons leave 0 or 1
      // in I, ready for JmpT and JmpF. CallHost hands the host routine pointers into both rows,
      // starting at V[b] and S[c].
      ORV_PAX_STEPS(ORV_PAX_STEP)
#undef ORV_PAX_STEP

      // A jump back costs a step, so that a limit ends every loop.
      case Op::Jmp:
        // pc is one past the jump, so a target at or before the jump itself counts as backward:
        // for a jump at 10, target 10 costs a step and target 11 does not.
        if (a < pc) step();
        pc = a;
        break;
      case Op::JmpT:
        if (V[a].I) {
          if (b < pc) step();
          pc = b;
        }
        break;
      case Op::JmpF:
        if (!V[a].I) {
          if (b < pc) step();
          pc = b;
        }
        break;
      case Op::ForUp:
        // Below rather than unequal: a counter that a routine moved past the end stops the loop.
        if (V[a].I < V[b].I) {
          // V[b] is the last value and c the instruction to go back to. Counting only while below
          // the last value keeps the counter from overflowing even at 2147483647. With 3 as the
          // last value the counter runs 1, 2, 3 and stays at 3 when the loop ends.
          ++V[a].I;
          step();
          pc = c;
        }
        break;
      case Op::ForDown:
        // The mirror of ForUp: counting down only while above the last value means the counter
        // cannot pass below the lowest integer.
        if (V[a].I > V[b].I) {
          --V[a].I;
          step();
          pc = c;
        }
        break;
      case Op::Call: {
        const Routine& callee = Program.Routines[a];
        // A frame must fit in both rows as well as within the depth limit, so large frames fail
        // sooner: with windows 1000 values apart, the 262144 stack values are used up after about
        // 262 nested calls.
        if (returns.size() >= MaxCallDepth || V + b + callee.Values > VEnd || S + c + callee.Strings > SEnd)
          Fail(Program, at, "Recursion too deep in '" + callee.Name + "'");
        // Charged while pc still follows the call, so a run that ends here is reported at the line
        // of the call.
        step();
        returns.push_back({pc, V, S});
        // The windows overlap: what the caller wrote from V[b] and S[c] on is what the callee sees
        // from V[0] and S[0] on, so arguments pass without a further copy. A result left in V[0]
        // or S[0] is likewise found by the caller at V[b] or S[c].
        V += b, S += c;
        // Must come after the windows have moved; before that it would clear the caller's own
        // slots.
        ClearFrame(callee, V, S);
        pc = callee.Entry;
        break;
      }
      case Op::Ret:
        // Relies on an entry pushed by Call, so the main block has to finish with End, not Ret.
        // The callee's slots are not cleared here, which is what leaves its result readable for
        // the caller.
        pc = returns.back().Pc, V = returns.back().V, S = returns.back().S;
        returns.pop_back();
        break;
      case Op::End:
        return;
    }
  }
}

#undef ORV_PAX_STEPS

}  // namespace orv::pax
