// Integer helpers: ranges, signs, clamping, and the 64-bit products of the fixed-point code. Pure
// functions: any thread may call them.
#pragma once

#include <cstdint>
#include <limits>

namespace orv {

// V lies in the closed range between A and B, in either order.
constexpr bool Between(int V, int A, int B) { return A <= B ? A <= V && V <= B : B <= V && V <= A; }
constexpr bool InRange(int V, int Lo, int Hi) { return Lo <= V && V <= Hi; }
constexpr int Sign(int V) { return (V > 0) - (V < 0); }
// -1 for a negative V, else 1 (also for 0).
constexpr int SignNonZero(int V) { return V < 0 ? -1 : 1; }
constexpr int Min(int A, int B) { return A < B ? A : B; }
constexpr int Max(int A, int B) { return A > B ? A : B; }
// Hi wins when Lo > Hi.
constexpr int Clamp(int V, int Lo, int Hi) { return Min(Max(V, Lo), Hi); }

constexpr void SwapInt(std::int32_t& A, std::int32_t& B) {
  const std::int32_t t = A;
  A = B;
  B = t;
}

constexpr void SwapDouble(double& A, double& B) {
  const double t = A;
  A = B;
  B = t;
}

// A x B div C with a 64-bit product, truncated toward zero. A quotient beyond the 32-bit range
// saturates to it; C = 0 gives 0.
constexpr int IntMulDiv(int A, int B, int C) {
  if (C == 0) return 0;
  const std::int64_t q = static_cast<std::int64_t>(A) * B / C;  // |A x B| <= 2^62: no overflow
  if (q > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (q < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(q);
}

// The 16.16 fixed-point product: bits 16..47 of the 64-bit product, rounded toward minus infinity.
// A product beyond the 32-bit range keeps those bits (wraps).
constexpr int FixedMul(int A, int B) {
  return static_cast<int>(static_cast<std::uint32_t>((static_cast<std::int64_t>(A) * B) >> 16));
}

// Unsigned quotient, with the remainder through Remainder. A Divisor of 0 gives the quotient 0 and
// the whole Dividend as remainder.
constexpr unsigned DivModU(unsigned Dividend, unsigned Divisor, unsigned& Remainder) {
  if (Divisor == 0) {
    Remainder = Dividend;
    return 0;
  }
  Remainder = Dividend % Divisor;
  return Dividend / Divisor;
}

// Arithmetic shift right by the low five bits of Count, as the processor counts.
constexpr int Sar(int V, int Count) { return V >> (Count & 31); }

}  // namespace orv
