// inc, dec, IntToStr and FloatToStr for every script.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "editor/script/script_manager.h"

namespace orv {
namespace {

// One digit before the separator and 14 after it.
constexpr int GeneralDigits = 15;
// Fixed notation covers decimal exponents from this ...
constexpr int LowestFixedExponent = -4;
// ... up to below this one.
constexpr int FixedExponentLimit = 15;

// Integer steps wrap at 32 bits, as the script's own arithmetic does.
int Wrapped(int X, int D, bool Up) {
  // Unsigned arithmetic wraps by definition where signed overflow would be undefined: 2147483647
  // stepped up by 1 becomes -2147483648.
  const auto x = static_cast<std::uint32_t>(X), d = static_cast<std::uint32_t>(D);
  return static_cast<int>(Up ? x + d : x - d);
}

// The first parameter is passed by reference, matching the int& of the bound routine, and the step
// defaults to 1. The handle goes into the name table, where BindBuiltinFunctions looks it up.
void RegisterStep(TScriptManager& M, const char* Name) {
  TPaxCompiler& c = M.Compiler();
  const int h = c.RegisterRoutine(0, Name, PaxTypeVoid, PaxCallRegister);
  c.RegisterParameter(h, PaxTypeInteger, {}, true);
  c.RegisterParameter(h, PaxTypeInteger, 1, false);
  M.AddName(Name, h);
}

void RegisterConversion(TScriptManager& M, const char* Name, int ArgType) {
  TPaxCompiler& c = M.Compiler();
  const int h = c.RegisterRoutine(0, Name, PaxTypeString, PaxCallRegister);
  c.RegisterParameter(h, ArgType, {}, false);
  M.AddName(Name, h);
}

}  // namespace

std::string FloatToStrGeneral(long double Value) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  // Catches negative zero too, which would otherwise print with a sign.
  if (Value == 0) return "0";
  // d.dddddddddddddde±x: the 15 significant digits and the decimal exponent.
  char text[64];
  std::snprintf(text, sizeof text, "%.*Le", GeneralDigits - 1, Value);
  const std::string s = text;
  const bool negative = s[0] == '-';
  const std::size_t ePos = s.find('e');
  std::string digits;
  // Digits only: the C run time writes the separator of whatever locale the host set.
  for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
    if (s[i] >= '0' && s[i] <= '9') digits.push_back(s[i]);
  const int exponent = std::stoi(s.substr(ePos + 1));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : "";
  // The exponent is read after rounding to 15 digits, so 999999999999999.9 counts as exponent 15
  // and comes out as "1E15".
  if (exponent >= LowestFixedExponent && exponent < FixedExponentLimit) {
    if (exponent < 0) {
      // Digits "15" with exponent -4 get three zeros after the point: "0.00015".
      out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    } else {
      const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      // Zeros trimmed earlier are put back up to the units place: "12" with exponent 3 becomes
      // "1200", while "12345" with exponent 2 takes the branch below and becomes "123.45".
      if (digits.size() <= whole) {
        out.append(digits).append(whole - digits.size(), '0');
      } else {
        out.append(digits, 0, whole).append(1, '.').append(digits, whole);
      }
    }
    return out;
  }
  out.append(digits, 0, 1);
  if (digits.size() > 1) out.append(1, '.').append(digits, 1);
  // The conversion through an integer drops the plus sign and leading zeros that the C format
  // writes.
  return out.append(1, 'E').append(std::to_string(exponent));
}

// Call after BeginCompile, which empties the name table these handles are entered in.
void RegisterBuiltinFunctions(TScriptManager& M) {
  RegisterStep(M, "inc");
  RegisterStep(M, "dec");
  RegisterConversion(M, "IntToStr", PaxTypeInteger);
  RegisterConversion(M, "FloatToStr", PaxTypeExtended);
}

// The names must match the registered ones, since OffsetOf answers 0 for an unknown name instead
// of failing.
void BindBuiltinFunctions(TScriptManager& M) {
  TPaxProgram& p = M.Program();
  p.SetAddress(M.OffsetOf("inc"), TPaxHostRoutine([](int& X, int D) { X = Wrapped(X, D, true); }));
  p.SetAddress(M.OffsetOf("dec"), TPaxHostRoutine([](int& X, int D) { X = Wrapped(X, D, false); }));
  p.SetAddress(M.OffsetOf("IntToStr"), TPaxHostRoutine([](int V) { return std::to_string(V); }));
  p.SetAddress(M.OffsetOf("FloatToStr"), TPaxHostRoutine([](long double V) { return FloatToStrGeneral(V); }));
}

}  // namespace orv
