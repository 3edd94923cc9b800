#include "audio/base/float_math.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orv {
namespace {

constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr double BeyondIntMax = 2147483648.0;   // 2^31
constexpr double BeyondIntMin = -2147483649.0;  // -2^31 - 1

}  // namespace

int Round(double X) {
  if (std::isnan(X)) return 0;
  if (X >= IntMax + 0.5) return IntMax;  // IntMax + 0.5 itself rounds to the even 2^31
  if (X <= IntMin - 0.5) return IntMin;  // IntMin - 0.5 rounds to the even IntMin
  const double below = std::floor(X);
  const double fraction = X - below;  // exact in this range
  std::int64_t result = static_cast<std::int64_t>(below);
  if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0)) ++result;
  return static_cast<int>(result);
}

int TruncToInt(double X) {
  if (std::isnan(X)) return 0;
  if (X >= BeyondIntMax) return IntMax;
  if (X <= BeyondIntMin) return IntMin;
  return static_cast<int>(X);
}

float Min3F(float A, float B, float C) {
  const float ab = A < B ? A : B;
  return ab < C ? ab : C;
}

float Max3F(float A, float B, float C) {
  const float ab = A > B ? A : B;
  return ab > C ? ab : C;
}

int SignF(float X) {
  constexpr std::uint32_t SignBit = 0x80000000u;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(X);
  if ((bits & ~SignBit) == 0) return 0;
  return (bits & SignBit) != 0 ? -1 : 1;
}

void SinCosF(float Angle, float& Sin, float& Cos) {
  // In double, so that the float results stay accurate for large angles too.
  Sin = static_cast<float>(std::sin(static_cast<double>(Angle)));
  Cos = static_cast<float>(std::cos(static_cast<double>(Angle)));
}

}  // namespace orv
