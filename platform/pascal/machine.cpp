#include "platform/pascal/machine.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/pascal/pax.h"

namespace orv::pax {
namespace {

constexpr int MinInteger = std::numeric_limits<int>::min();
constexpr std::uint64_t RandomSeed = 0x2545F4914F6CDD1Dull;
constexpr int StringBytesPerStep = 12;  // a step per 4 KiB copied

struct Return {
  int Pc;
  TPaxValue* V;
  std::string* S;
};

// Integer arithmetic wraps at 32 bits, as the language defines it.
int Wrap(std::uint32_t V) { return static_cast<int>(V); }
std::uint32_t U(int V) { return static_cast<std::uint32_t>(V); }

// A small generator of its own, so that a script's noise is the same on every build.
class Random {
 public:
  double Next() { return static_cast<double>(Bits() >> 11) * 0x1.0p-53; }
  int Below(int N) { return N <= 0 ? 0 : static_cast<int>((Bits() >> 32) % static_cast<std::uint64_t>(N)); }

 private:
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

template <class T>
int ToInteger(const Code& Program, int Pc, T X, const char* What) {
  if (!(X >= static_cast<T>(MinInteger) && X <= static_cast<T>(std::numeric_limits<int>::max())))
    Fail(Program, Pc, std::string(What) + " gives a value outside the Integer range");
  return static_cast<int>(X);
}

}  // namespace

void Execute(const Code& Program, std::span<const TPaxHostRoutine> Routines,
             std::span<const TPaxHostVariable> Variables, std::int64_t StepLimit) {
  std::vector<TPaxValue> values(static_cast<std::size_t>(Program.GlobalValues) + StackValues);
  std::vector<std::string> strings(static_cast<std::size_t>(Program.GlobalStrings) + StackStrings);
  for (std::size_t h = 0; h < Program.Hosts.size(); ++h) {
    const HostName& host = Program.Hosts[h];
    const bool bound = host.IsRoutine ? static_cast<bool>(Routines[h]) : Variables[h].Address() != nullptr;
    if (host.Used && !bound)
      throw EPaxRunError("The host " + std::string(host.IsRoutine ? "routine" : "variable") + " '" +
                         host.Name + "' is not bound");
    if (!host.IsRoutine) values[host.RefSlot].R = Variables[h].Address();
  }
  std::vector<Return> returns;
  returns.reserve(MaxCallDepth);
  TPaxValue* const G = values.data();
  std::string* const GS = strings.data();
  const TPaxValue* const VEnd = G + values.size();
  const std::string* const SEnd = GS + strings.size();
  TPaxValue* V = G;
  std::string* S = GS;
  const Instr* const code = Program.Instrs.data();
  std::int64_t budget = StepLimit > 0 ? StepLimit : std::numeric_limits<std::int64_t>::max();
  Random random;
  int pc = Program.MainEntry;
  const auto step = [&] {
    if (--budget <= 0) Fail(Program, pc - 1, "The script ran longer than allowed");
  };
  // Long strings cost steps by their length, so that a limit also bounds the copying they cause.
  const auto charge = [&](const std::string& Text) {
    budget -= static_cast<std::int64_t>(Text.size() >> StringBytesPerStep);
    if (budget <= 0) Fail(Program, pc - 1, "The script ran longer than allowed");
  };

  for (;;) {
    const Instr& in = code[pc++];
    const int a = in.A, b = in.B, c = in.C;
    switch (in.Code) {
      case Op::MovV:
        V[a] = V[b];
        break;
      case Op::MovS:
        S[a] = S[b];
        charge(S[a]);
        break;
      case Op::LoadI:
        V[a].I = b;
        break;
      case Op::LoadF: {
        float f;
        std::memcpy(&f, &b, sizeof f);
        V[a].F = f;
        break;
      }
      case Op::LoadD:
        V[a].D = static_cast<double>(Program.Reals[b]);
        break;
      case Op::LoadX:
        V[a].X = Program.Reals[b];
        break;
      case Op::LoadS:
        S[a] = Program.Strings[b];
        break;
      case Op::LoadNil:
        V[a].P = TPaxPointer();
        break;
      case Op::GetG:
        V[a] = G[b];
        break;
      case Op::AddrL:
        V[a].R = &V[b];
        break;
      case Op::AddrLS:
        V[a].R = &S[b];
        break;
      case Op::AddrG:
        V[a].R = &G[b];
        break;
      case Op::AddrGS:
        V[a].R = &GS[b];
        break;
      case Op::AddrElemV:
      case Op::AddrElemS: {
        const ArrayShape& shape = Program.Arrays[in.X];
        const std::int64_t i = static_cast<std::int64_t>(V[c].I) - shape.Low;
        if (i < 0 || i >= shape.Count)
          Fail(Program, pc - 1,
               "The index " + std::to_string(V[c].I) + " lies outside " + std::to_string(shape.Low) + ".." +
                   std::to_string(static_cast<std::int64_t>(shape.Low) + shape.Count - 1));
        const std::size_t offset = static_cast<std::size_t>(i) * static_cast<std::size_t>(shape.Size);
        if (in.Code == Op::AddrElemV)
          V[a].R = static_cast<TPaxValue*>(V[b].R) + offset;
        else
          V[a].R = static_cast<std::string*>(V[b].R) + offset;
        break;
      }
      case Op::LoadRefI:
        V[a].I = *static_cast<const int*>(V[b].R);
        break;
      case Op::LoadRefF:
        V[a].F = *static_cast<const float*>(V[b].R);
        break;
      case Op::LoadRefD:
        V[a].D = *static_cast<const double*>(V[b].R);
        break;
      case Op::LoadRefX:
        V[a].X = *static_cast<const long double*>(V[b].R);
        break;
      case Op::LoadRefP:
        V[a].P = *static_cast<const TPaxPointer*>(V[b].R);
        break;
      case Op::LoadRefS:
        S[a] = *static_cast<const std::string*>(V[b].R);
        charge(S[a]);
        break;
      case Op::StoreRefI:
        *static_cast<int*>(V[a].R) = V[b].I;
        break;
      case Op::StoreRefF:
        *static_cast<float*>(V[a].R) = V[b].F;
        break;
      case Op::StoreRefD:
        *static_cast<double*>(V[a].R) = V[b].D;
        break;
      case Op::StoreRefX:
        *static_cast<long double*>(V[a].R) = V[b].X;
        break;
      case Op::StoreRefP:
        *static_cast<TPaxPointer*>(V[a].R) = V[b].P;
        break;
      case Op::StoreRefS:
        *static_cast<std::string*>(V[a].R) = S[b];
        charge(S[b]);
        break;

      case Op::AddI:
        V[a].I = Wrap(U(V[b].I) + U(V[c].I));
        break;
      case Op::SubI:
        V[a].I = Wrap(U(V[b].I) - U(V[c].I));
        break;
      case Op::MulI:
        V[a].I = Wrap(U(V[b].I) * U(V[c].I));
        break;
      case Op::DivI:
      case Op::ModI: {
        const int x = V[b].I, y = V[c].I;
        if (y == 0) Fail(Program, pc - 1, "Division by zero");
        // MinInt div -1 wraps to MinInt instead of trapping.
        if (y == -1)
          V[a].I = in.Code == Op::DivI ? Wrap(0u - U(x)) : 0;
        else
          V[a].I = in.Code == Op::DivI ? x / y : x % y;
        break;
      }
      case Op::AndI:
        V[a].I = V[b].I & V[c].I;
        break;
      case Op::OrI:
        V[a].I = V[b].I | V[c].I;
        break;
      case Op::XorI:
        V[a].I = V[b].I ^ V[c].I;
        break;
      case Op::ShlI:
        V[a].I = Wrap(U(V[b].I) << (U(V[c].I) & 31));
        break;
      case Op::ShrI:
        V[a].I = Wrap(U(V[b].I) >> (U(V[c].I) & 31));
        break;
      case Op::AddIK:
        V[a].I = Wrap(U(V[b].I) + U(c));
        break;
      case Op::ModIK:
        V[a].I = c == -1 ? 0 : V[b].I % c;
        break;
      case Op::NegI:
        V[a].I = Wrap(0u - U(V[b].I));
        break;
      case Op::NotI:
        V[a].I = ~V[b].I;
        break;
      case Op::NotB:
        V[a].I = V[b].I ? 0 : 1;
        break;
      case Op::AbsI:
        V[a].I = V[b].I < 0 ? Wrap(0u - U(V[b].I)) : V[b].I;
        break;
      case Op::SqrI:
        V[a].I = Wrap(U(V[b].I) * U(V[b].I));
        break;
      case Op::OddI:
        V[a].I = V[b].I & 1;
        break;

      case Op::AddF:
        V[a].F = V[b].F + V[c].F;
        break;
      case Op::SubF:
        V[a].F = V[b].F - V[c].F;
        break;
      case Op::MulF:
        V[a].F = V[b].F * V[c].F;
        break;
      case Op::DivF:
        V[a].F = V[b].F / V[c].F;
        break;
      case Op::AddD:
        V[a].D = V[b].D + V[c].D;
        break;
      case Op::SubD:
        V[a].D = V[b].D - V[c].D;
        break;
      case Op::MulD:
        V[a].D = V[b].D * V[c].D;
        break;
      case Op::DivD:
        V[a].D = V[b].D / V[c].D;
        break;
      case Op::AddX:
        V[a].X = V[b].X + V[c].X;
        break;
      case Op::SubX:
        V[a].X = V[b].X - V[c].X;
        break;
      case Op::MulX:
        V[a].X = V[b].X * V[c].X;
        break;
      case Op::DivX:
        V[a].X = V[b].X / V[c].X;
        break;
      case Op::NegF:
        V[a].F = -V[b].F;
        break;
      case Op::NegD:
        V[a].D = -V[b].D;
        break;
      case Op::NegX:
        V[a].X = -V[b].X;
        break;
      case Op::AbsF:
        V[a].F = std::fabs(V[b].F);
        break;
      case Op::AbsD:
        V[a].D = std::fabs(V[b].D);
        break;
      case Op::AbsX:
        V[a].X = std::fabs(V[b].X);
        break;

      case Op::I2F:
        V[a].F = static_cast<float>(V[b].I);
        break;
      case Op::I2D:
        V[a].D = V[b].I;
        break;
      case Op::I2X:
        V[a].X = V[b].I;
        break;
      case Op::F2D:
        V[a].D = V[b].F;
        break;
      case Op::F2X:
        V[a].X = V[b].F;
        break;
      case Op::D2F:
        V[a].F = static_cast<float>(V[b].D);
        break;
      case Op::D2X:
        V[a].X = V[b].D;
        break;
      case Op::X2F:
        V[a].F = static_cast<float>(V[b].X);
        break;
      case Op::X2D:
        V[a].D = static_cast<double>(V[b].X);
        break;

      case Op::EqI:
        V[a].I = V[b].I == V[c].I;
        break;
      case Op::NeI:
        V[a].I = V[b].I != V[c].I;
        break;
      case Op::LtI:
        V[a].I = V[b].I < V[c].I;
        break;
      case Op::LeI:
        V[a].I = V[b].I <= V[c].I;
        break;
      case Op::GtI:
        V[a].I = V[b].I > V[c].I;
        break;
      case Op::GeI:
        V[a].I = V[b].I >= V[c].I;
        break;
      case Op::EqIK:
        V[a].I = V[b].I == c;
        break;
      case Op::EqF:
        V[a].I = V[b].F == V[c].F;
        break;
      case Op::NeF:
        V[a].I = V[b].F != V[c].F;
        break;
      case Op::LtF:
        V[a].I = V[b].F < V[c].F;
        break;
      case Op::LeF:
        V[a].I = V[b].F <= V[c].F;
        break;
      case Op::GtF:
        V[a].I = V[b].F > V[c].F;
        break;
      case Op::GeF:
        V[a].I = V[b].F >= V[c].F;
        break;
      case Op::EqD:
        V[a].I = V[b].D == V[c].D;
        break;
      case Op::NeD:
        V[a].I = V[b].D != V[c].D;
        break;
      case Op::LtD:
        V[a].I = V[b].D < V[c].D;
        break;
      case Op::LeD:
        V[a].I = V[b].D <= V[c].D;
        break;
      case Op::GtD:
        V[a].I = V[b].D > V[c].D;
        break;
      case Op::GeD:
        V[a].I = V[b].D >= V[c].D;
        break;
      case Op::EqX:
        V[a].I = V[b].X == V[c].X;
        break;
      case Op::NeX:
        V[a].I = V[b].X != V[c].X;
        break;
      case Op::LtX:
        V[a].I = V[b].X < V[c].X;
        break;
      case Op::LeX:
        V[a].I = V[b].X <= V[c].X;
        break;
      case Op::GtX:
        V[a].I = V[b].X > V[c].X;
        break;
      case Op::GeX:
        V[a].I = V[b].X >= V[c].X;
        break;
      case Op::EqS:
        V[a].I = S[b] == S[c];
        break;
      case Op::NeS:
        V[a].I = S[b] != S[c];
        break;
      case Op::LtS:
        V[a].I = S[b] < S[c];
        break;
      case Op::LeS:
        V[a].I = S[b] <= S[c];
        break;
      case Op::GtS:
        V[a].I = S[b] > S[c];
        break;
      case Op::GeS:
        V[a].I = S[b] >= S[c];
        break;
      case Op::EqP:
        V[a].I = V[b].P == V[c].P;
        break;
      case Op::NeP:
        V[a].I = !(V[b].P == V[c].P);
        break;

      case Op::SqrtX:
        V[a].X = std::sqrt(V[b].X);
        break;
      case Op::SinX:
        V[a].X = std::sin(V[b].X);
        break;
      case Op::CosX:
        V[a].X = std::cos(V[b].X);
        break;
      case Op::ArcTanX:
        V[a].X = std::atan(V[b].X);
        break;
      case Op::ExpX:
        V[a].X = std::exp(V[b].X);
        break;
      case Op::LnX:
        V[a].X = std::log(V[b].X);
        break;
      case Op::FracX:
        V[a].X = V[b].X - std::trunc(V[b].X);
        break;
      case Op::IntX:
        V[a].X = std::trunc(V[b].X);
        break;
      case Op::SqrtD:
        V[a].D = std::sqrt(V[b].D);
        break;
      case Op::SinD:
        V[a].D = std::sin(V[b].D);
        break;
      case Op::CosD:
        V[a].D = std::cos(V[b].D);
        break;
      case Op::ArcTanD:
        V[a].D = std::atan(V[b].D);
        break;
      case Op::ExpD:
        V[a].D = std::exp(V[b].D);
        break;
      case Op::LnD:
        V[a].D = std::log(V[b].D);
        break;
      case Op::FracD:
        V[a].D = V[b].D - std::trunc(V[b].D);
        break;
      case Op::IntD:
        V[a].D = std::trunc(V[b].D);
        break;
      case Op::RoundX:
        V[a].I = ToInteger(Program, pc - 1, std::nearbyint(V[b].X), "Round");
        break;
      case Op::TruncX:
        V[a].I = ToInteger(Program, pc - 1, std::trunc(V[b].X), "Trunc");
        break;
      case Op::RoundD:
        V[a].I = ToInteger(Program, pc - 1, std::nearbyint(V[b].D), "Round");
        break;
      case Op::TruncD:
        V[a].I = ToInteger(Program, pc - 1, std::trunc(V[b].D), "Trunc");
        break;
      case Op::RandomI:
        V[a].I = random.Below(V[b].I);
        break;
      case Op::RandomD:
        V[a].D = random.Next();
        break;
      case Op::LengthS:
        V[a].I = static_cast<int>(S[b].size());
        break;
      case Op::ConcatS:
        if (S[b].size() + S[c].size() > MaxStringLength)
          Fail(Program, pc - 1,
               "A string grew longer than " + std::to_string(MaxStringLength) + " characters");
        if (a == b)
          S[a] += S[c];
        else
          S[a] = S[b] + S[c];
        charge(S[a]);
        break;

      case Op::Jmp:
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
          ++V[a].I;
          step();
          pc = c;
        }
        break;
      case Op::ForDown:
        if (V[a].I > V[b].I) {
          --V[a].I;
          step();
          pc = c;
        }
        break;
      case Op::Call: {
        const Routine& r = Program.Routines[a];
        TPaxValue* const v = V + b;
        std::string* const s = S + c;
        if (returns.size() >= MaxCallDepth || v + r.Values > VEnd || s + r.Strings > SEnd)
          Fail(Program, pc - 1, "Recursion too deep in '" + r.Name + "'");
        step();
        if (r.ValueResult) v[0] = TPaxValue();
        if (r.StringResult) s[0].clear();
        for (int k = r.FirstLocal; k < r.Values; ++k) v[k] = TPaxValue();
        for (int k = r.FirstLocalString; k < r.Strings; ++k) s[k].clear();
        returns.push_back({pc, V, S});
        V = v, S = s;
        pc = r.Entry;
        break;
      }
      case Op::CallHost:
        Routines[a].Invoke()(V + b, S + c);
        break;
      case Op::Ret: {
        const Return r = returns.back();
        returns.pop_back();
        pc = r.Pc, V = r.V, S = r.S;
        break;
      }
      case Op::End:
        return;
    }
  }
}

}  // namespace orv::pax
