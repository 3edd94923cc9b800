// Lane types of the real FFT's kernels: one SSE2 register of floats or doubles, or a single scalar
// for the lengths too short to fill a register. The kernels are written once over these; any thread.
#pragma once

#include <emmintrin.h>

namespace orv::sigprims {

struct F32x4 {
  using Scalar = float;
  static constexpr int Width = 4;
  __m128 v;

  static F32x4 Load(const float* p) { return {_mm_load_ps(p)}; }
  static F32x4 LoadU(const float* p) { return {_mm_loadu_ps(p)}; }
  static F32x4 Splat(float x) { return {_mm_set1_ps(x)}; }
  void Store(float* p) const { _mm_store_ps(p, v); }
  void StoreU(float* p) const { _mm_storeu_ps(p, v); }

  friend F32x4 operator+(F32x4 a, F32x4 b) { return {_mm_add_ps(a.v, b.v)}; }
  friend F32x4 operator-(F32x4 a, F32x4 b) { return {_mm_sub_ps(a.v, b.v)}; }
  friend F32x4 operator*(F32x4 a, F32x4 b) { return {_mm_mul_ps(a.v, b.v)}; }
  friend F32x4 operator-(F32x4 a) { return {_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))}; }
  friend F32x4 Reverse(F32x4 a) { return {_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(0, 1, 2, 3))}; }

  // p holds Width (re, im) pairs.
  static void LoadPairs(const float* p, F32x4& re, F32x4& im) {
    const __m128 lo = _mm_loadu_ps(p), hi = _mm_loadu_ps(p + 4);
    re.v = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
    im.v = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
  }
  static void StorePairs(float* p, F32x4 re, F32x4 im) {
    _mm_storeu_ps(p, _mm_unpacklo_ps(re.v, im.v));
    _mm_storeu_ps(p + 4, _mm_unpackhi_ps(re.v, im.v));
  }
  // As StorePairs, leaving the first or the last pair's place alone.
  static void StorePairsButFirst(float* p, F32x4 re, F32x4 im) {
    _mm_storeh_pi(reinterpret_cast<__m64*>(p + 2), _mm_unpacklo_ps(re.v, im.v));
    _mm_storeu_ps(p + 4, _mm_unpackhi_ps(re.v, im.v));
  }
  static void StorePairsButLast(float* p, F32x4 re, F32x4 im) {
    _mm_storeu_ps(p, _mm_unpacklo_ps(re.v, im.v));
    _mm_storel_pi(reinterpret_cast<__m64*>(p + 4), _mm_unpackhi_ps(re.v, im.v));
  }
  // The four rows as columns: value (row, lane) goes to 4 lane + row of a run whose groups of
  // Width values lie 2 Width apart (each group is followed by its imaginary parts); p is aligned.
  static void StoreColumns(float* p, F32x4 r0, F32x4 r1, F32x4 r2, F32x4 r3) {
    const __m128 t0 = _mm_unpacklo_ps(r0.v, r1.v), t1 = _mm_unpacklo_ps(r2.v, r3.v);
    const __m128 t2 = _mm_unpackhi_ps(r0.v, r1.v), t3 = _mm_unpackhi_ps(r2.v, r3.v);
    _mm_store_ps(p, _mm_movelh_ps(t0, t1));
    _mm_store_ps(p + 8, _mm_movehl_ps(t1, t0));
    _mm_store_ps(p + 16, _mm_movelh_ps(t2, t3));
    _mm_store_ps(p + 24, _mm_movehl_ps(t3, t2));
  }
  // Values i, i-1, i-2, i-3 from the groups below (i-4 .. i-1) and at i (i .. i+3).
  static F32x4 MirrorOf(F32x4 below, F32x4 at) {
    const __m128 t = _mm_move_ss(below.v, at.v);
    return {_mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 2, 3, 0))};
  }
};

struct F64x2 {
  using Scalar = double;
  static constexpr int Width = 2;
  __m128d v;

  static F64x2 Load(const double* p) { return {_mm_load_pd(p)}; }
  static F64x2 LoadU(const double* p) { return {_mm_loadu_pd(p)}; }
  static F64x2 Splat(double x) { return {_mm_set1_pd(x)}; }
  void Store(double* p) const { _mm_store_pd(p, v); }
  void StoreU(double* p) const { _mm_storeu_pd(p, v); }

  friend F64x2 operator+(F64x2 a, F64x2 b) { return {_mm_add_pd(a.v, b.v)}; }
  friend F64x2 operator-(F64x2 a, F64x2 b) { return {_mm_sub_pd(a.v, b.v)}; }
  friend F64x2 operator*(F64x2 a, F64x2 b) { return {_mm_mul_pd(a.v, b.v)}; }
  friend F64x2 operator-(F64x2 a) { return {_mm_xor_pd(a.v, _mm_set1_pd(-0.0))}; }
  friend F64x2 Reverse(F64x2 a) { return {_mm_shuffle_pd(a.v, a.v, 1)}; }

  static void LoadPairs(const double* p, F64x2& re, F64x2& im) {
    const __m128d lo = _mm_loadu_pd(p), hi = _mm_loadu_pd(p + 2);
    re.v = _mm_unpacklo_pd(lo, hi);
    im.v = _mm_unpackhi_pd(lo, hi);
  }
  static void StorePairs(double* p, F64x2 re, F64x2 im) {
    _mm_storeu_pd(p, _mm_unpacklo_pd(re.v, im.v));
    _mm_storeu_pd(p + 2, _mm_unpackhi_pd(re.v, im.v));
  }
  static void StorePairsButFirst(double* p, F64x2 re, F64x2 im) {
    _mm_storeu_pd(p + 2, _mm_unpackhi_pd(re.v, im.v));
  }
  static void StorePairsButLast(double* p, F64x2 re, F64x2 im) {
    _mm_storeu_pd(p, _mm_unpacklo_pd(re.v, im.v));
  }
  static void StoreColumns(double* p, F64x2 r0, F64x2 r1, F64x2 r2, F64x2 r3) {
    _mm_store_pd(p, _mm_unpacklo_pd(r0.v, r1.v));
    _mm_store_pd(p + 4, _mm_unpacklo_pd(r2.v, r3.v));
    _mm_store_pd(p + 8, _mm_unpackhi_pd(r0.v, r1.v));
    _mm_store_pd(p + 12, _mm_unpackhi_pd(r2.v, r3.v));
  }
  static F64x2 MirrorOf(F64x2 below, F64x2 at) { return {_mm_move_sd(below.v, at.v)}; }
};

template <typename T>
struct ScalarLane {
  using Scalar = T;
  static constexpr int Width = 1;
  T v;

  static ScalarLane Load(const T* p) { return {*p}; }
  static ScalarLane LoadU(const T* p) { return {*p}; }
  static ScalarLane Splat(T x) { return {x}; }
  void Store(T* p) const { *p = v; }
  void StoreU(T* p) const { *p = v; }

  friend ScalarLane operator+(ScalarLane a, ScalarLane b) { return {a.v + b.v}; }
  friend ScalarLane operator-(ScalarLane a, ScalarLane b) { return {a.v - b.v}; }
  friend ScalarLane operator*(ScalarLane a, ScalarLane b) { return {a.v * b.v}; }
  friend ScalarLane operator-(ScalarLane a) { return {-a.v}; }
  friend ScalarLane Reverse(ScalarLane a) { return a; }

  static void LoadPairs(const T* p, ScalarLane& re, ScalarLane& im) { re.v = p[0], im.v = p[1]; }
  static void StorePairs(T* p, ScalarLane re, ScalarLane im) { p[0] = re.v, p[1] = im.v; }
  static void StorePairsButFirst(T*, ScalarLane, ScalarLane) {}
  static void StorePairsButLast(T*, ScalarLane, ScalarLane) {}
  static void StoreColumns(T* p, ScalarLane r0, ScalarLane r1, ScalarLane r2, ScalarLane r3) {
    p[0] = r0.v, p[2] = r1.v, p[4] = r2.v, p[6] = r3.v;
  }
  static ScalarLane MirrorOf(ScalarLane, ScalarLane at) { return at; }
};

// The widest lane of each precision.
template <typename T>
struct WideLane;
template <>
struct WideLane<float> {
  using Type = F32x4;
};
template <>
struct WideLane<double> {
  using Type = F64x2;
};

}  // namespace orv::sigprims
