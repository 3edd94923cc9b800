// Lane types for our own primitives: four floats in an SSE2 register and a single float, with the
// same operations, so that each kernel is written once and runs on blocks of four and on the tail.
// Loads and stores never assume alignment: hosts hand us buffers aligned to 8 bytes or less. Pure
// functions; any thread.
#pragma once

#include <emmintrin.h>

#include <cmath>

#include "platform/sigprims/sigprims.h"

namespace orv::sigprims {

struct F32x4 {
  static constexpr int Width = 4;
  __m128 V;

  static F32x4 Load(const float* p) { return {_mm_loadu_ps(p)}; }
  static F32x4 Splat(float x) { return {_mm_set1_ps(x)}; }
  void Store(float* p) const { _mm_storeu_ps(p, V); }

  // Four complex values from eight interleaved floats, as their real and imaginary parts.
  static void LoadComplex(const float* p, F32x4& re, F32x4& im) {
    const __m128 lo = _mm_loadu_ps(p);
    const __m128 hi = _mm_loadu_ps(p + 4);
    re.V = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
    im.V = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
  }
  static void StoreComplex(float* p, F32x4 re, F32x4 im) {
    _mm_storeu_ps(p, _mm_unpacklo_ps(re.V, im.V));
    _mm_storeu_ps(p + 4, _mm_unpackhi_ps(re.V, im.V));
  }

  friend F32x4 operator+(F32x4 a, F32x4 b) { return {_mm_add_ps(a.V, b.V)}; }
  friend F32x4 operator-(F32x4 a, F32x4 b) { return {_mm_sub_ps(a.V, b.V)}; }
  friend F32x4 operator*(F32x4 a, F32x4 b) { return {_mm_mul_ps(a.V, b.V)}; }
  // a when a > b, else b; so Max(level, x) keeps a NaN x, as the comparison x < level does.
  friend F32x4 Max(F32x4 a, F32x4 b) { return {_mm_max_ps(a.V, b.V)}; }
  friend F32x4 Sqrt(F32x4 a) { return {_mm_sqrt_ps(a.V)}; }
};

struct F32x1 {
  static constexpr int Width = 1;
  float V;

  static F32x1 Load(const float* p) { return {*p}; }
  static F32x1 Splat(float x) { return {x}; }
  void Store(float* p) const { *p = V; }

  static void LoadComplex(const float* p, F32x1& re, F32x1& im) {
    re.V = p[0];
    im.V = p[1];
  }
  static void StoreComplex(float* p, F32x1 re, F32x1 im) {
    p[0] = re.V;
    p[1] = im.V;
  }

  friend F32x1 operator+(F32x1 a, F32x1 b) { return {a.V + b.V}; }
  friend F32x1 operator-(F32x1 a, F32x1 b) { return {a.V - b.V}; }
  friend F32x1 operator*(F32x1 a, F32x1 b) { return {a.V * b.V}; }
  friend F32x1 Max(F32x1 a, F32x1 b) { return {a.V > b.V ? a.V : b.V}; }
  friend F32x1 Sqrt(F32x1 a) { return {std::sqrt(a.V)}; }
};

// Runs kernel.operator()<Lane>(i) over 0 .. len - 1: blocks of four, then one at a time.
template <class Kernel>
inline void ForEachLane(int len, Kernel&& kernel) {
  int i = 0;
  for (; i + F32x4::Width <= len; i += F32x4::Width) kernel.template operator()<F32x4>(i);
  for (; i < len; ++i) kernel.template operator()<F32x1>(i);
}

// The argument checks every primitive starts with: null pointers first, then the length.
template <class... Pointers>
constexpr SigStatus CheckArgs(int len, const Pointers*... pointers) {
  if ((!pointers || ...)) return SigNullPtrErr;
  return len < 1 ? SigSizeErr : SigNoErr;
}

}  // namespace orv::sigprims
