// The integer and rounding helpers that the pixel code needs below the layers that hold the general
// ones. Pure functions: any thread.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace orv::pixels {

// A x B div C truncated toward zero, in 64 bits; C = 0 gives 0.
constexpr std::int64_t MulDiv(std::int64_t A, std::int64_t B, std::int64_t C) {
  return C == 0 ? 0 : A * B / C;
}

// To the nearest integer, halves to the even neighbour, whatever the thread's rounding mode. X must be
// finite and within the 64-bit range.
inline std::int64_t RoundEven(double X) {
  const double below = std::floor(X);
  const double fraction = X - below;
  auto result = static_cast<std::int64_t>(below);
  if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0)) ++result;
  return result;
}

// Rounds to the nearest integer in -2^40..2^40: far enough outside any image to stand for beyond it.
inline std::int64_t RoundClamped(double X) {
  constexpr double Far = 1099511627776.0;  // 2^40
  return RoundEven(X < -Far ? -Far : (X > Far ? Far : X));
}

// Clamp(i, 0, 255) for i in -255..510.
class TByteClamp {
 public:
  static constexpr int First = -255;
  static constexpr int Last = 510;
  constexpr TByteClamp() {
    for (int i = First; i <= Last; ++i)
      Bytes_[i - First] = static_cast<std::uint8_t>(i < 0 ? 0 : (i > 255 ? 255 : i));
  }
  constexpr std::uint8_t operator[](int I) const { return Bytes_[I - First]; }

 private:
  std::array<std::uint8_t, Last - First + 1> Bytes_{};
};
inline constexpr TByteClamp ByteClamp;

}  // namespace orv::pixels
