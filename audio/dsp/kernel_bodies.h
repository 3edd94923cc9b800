// The block kernels written once over a lane type, and the lanes that need no special instruction
// set. Each instruction set's file instantiates the entries with its own lanes; only those files and
// the single-form routines include this.
//
// A lane type L offers a vector V of L::Width floats (or, for the bit-pattern kernels, 32-bit
// patterns) and the operations the kernels use on it. L::Unroll vectors make one pass; what is left
// after the passes goes to L::MonoTail or L::StereoTail one value or frame at a time (void: nothing is
// left). An L::Scope lives around the passes for lanes that share state with another unit. A lane
// family offers AlignedLane and UnalignedLane instead, picked per call from the two buffers.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "audio/dsp/kernels.h"

namespace orv::kernels {

// Slots of a stereo matrix.
enum : int {
  LeftToLeft = 0,
  RightToRight = 1,
  LeftToLeftStep = 2,
  RightToRightStep = 3,
  RightIntoLeft = 4,
  LeftIntoRight = 5,
  RightIntoLeftStep = 6,
  LeftIntoRightStep = 7,
};

inline constexpr std::int32_t SignBit = INT32_MIN;
inline constexpr std::int32_t MagnitudeBits = INT32_MAX;
inline constexpr std::uintptr_t VectorAlignment = 16;

inline std::int32_t Bits(float x) { return std::bit_cast<std::int32_t>(x); }

struct NoScope {};

// One value a vector, in T: long double for the x87 unit, which rounds only on store; float for the
// values the SSE variants leave over.
template <class T>
struct ScalarLane {
  using V = T;
  static constexpr int Width = 1;
  static constexpr int Unroll = 1;
  using MonoTail = void;
  using Scope = NoScope;

  static V Load(const float* p) { return *p; }
  static void Store(float* p, V v) { *p = static_cast<float>(v); }
  static V Splat(float x) { return x; }
  static V Add(V a, V b) { return a + b; }
  static V Mul(V a, V b) { return a * b; }
  static V Ramp(float gain, float) { return gain; }
  static V RampStep(float step) { return step; }
  static float Lane0(V v) { return static_cast<float>(v); }
  static void LoadFrames(const float* p, V& left, V& right) {
    left = p[0];
    right = p[1];
  }
};

// One stereo frame a vector, in T, for the same two uses.
template <class T>
struct FrameLane {
  struct V {
    T l, r;
  };
  static constexpr int Width = 2;
  static constexpr int Unroll = 1;
  using StereoTail = void;
  using Scope = NoScope;

  static V Load(const float* p) { return {p[0], p[1]}; }
  static void Store(float* p, V v) {
    p[0] = static_cast<float>(v.l);
    p[1] = static_cast<float>(v.r);
  }
  static V Spread(const float* p) { return {p[0], p[0]}; }
  static V Swap(V v) { return {v.r, v.l}; }
  static V Add(V a, V b) { return {a.l + b.l, a.r + b.r}; }
  static V Mul(V a, V b) { return {a.l * b.l, a.r * b.r}; }
  static V FrameGains(float l, float r) { return {l, r}; }
  static V FrameRamp(float l, float r, float, float) { return {l, r}; }
  static V FrameStep(float stepL, float stepR) { return {stepL, stepR}; }
  static float Lane0(V v) { return static_cast<float>(v.l); }
  static float Lane1(V v) { return static_cast<float>(v.r); }
};

using X87Lane = ScalarLane<long double>;
using X87FrameLane = FrameLane<long double>;
using FloatLane = ScalarLane<float>;
using FloatFrameLane = FrameLane<float>;

// Bit patterns with integer instructions: one value, or one frame, a vector.
struct IntLane {
  using V = std::int32_t;
  static constexpr int Width = 1;
  using Scope = NoScope;

  static V Load(const float* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static void Store(float* p, V v) { std::memcpy(p, &v, sizeof v); }
  static V Zero() { return 0; }
  static V SplatBits(std::int32_t x) { return x; }
  static V Magnitude(V v) { return v & MagnitudeBits; }
  static V Max(V a, V b) { return a > b ? a : b; }
  static V Limit(V v, V limit) { return Magnitude(v) > limit ? (v & SignBit) | limit : v; }
  static std::int32_t Lane0(V v) { return v; }
};

struct IntFrameLane {
  struct V {
    std::int32_t l, r;
  };
  static constexpr int Width = 2;
  using Scope = NoScope;

  static V Load(const float* p) { return {IntLane::Load(p), IntLane::Load(p + 1)}; }
  static V Zero() { return {0, 0}; }
  static V Magnitude(V v) { return {IntLane::Magnitude(v.l), IntLane::Magnitude(v.r)}; }
  static V Max(V a, V b) { return {IntLane::Max(a.l, b.l), IntLane::Max(a.r, b.r)}; }
  static std::int32_t Lane0(V v) { return v.l; }
  static std::int32_t Lane1(V v) { return v.r; }
};

template <class L>
inline constexpr bool HasMonoTail = !std::is_void_v<typename L::MonoTail>;
template <class L>
inline constexpr bool HasStereoTail = !std::is_void_v<typename L::StereoTail>;

// The bodies from here on are forced inline: each entry of the table is one loop that calls nothing.

// Calls body(i) for the first unit of each vector of every whole pass over n units (values or
// frames) and returns the units done.
template <int UnitsPerVector, int Unroll, class Body>
[[gnu::always_inline]] inline int Passes(int n, Body&& body) {
  constexpr int perPass = UnitsPerVector * Unroll;
  int done = 0;
  for (; n - done >= perPass; done += perPass) {
// Every lane makes at most four vectors a pass; unrolled, they are the group the lane works in.
#pragma GCC unroll 4
    for (int v = 0; v < Unroll; ++v) body(done + v * UnitsPerVector);
  }
  return done;
}

// Runs body.operator()<Lane>() with the lane of family F for these two buffers.
template <class F, class Body>
[[gnu::always_inline]] inline decltype(auto) ForBuffers(const float* src, const float* dst, Body&& body) {
  if constexpr (requires { typename F::AlignedLane; }) {
    const auto addresses = reinterpret_cast<std::uintptr_t>(src) | reinterpret_cast<std::uintptr_t>(dst);
    if (addresses % VectorAlignment == 0) return body.template operator()<typename F::AlignedLane>();
    return body.template operator()<typename F::UnalignedLane>();
  } else {
    return body.template operator()<F>();
  }
}

enum class From { Mono, Stereo, StereoSum };  // what a source vector holds for one output vector
enum class Into { Copy, Mix };                // Dst := result, or Dst += result

// Mono outputs: Dst[i] (+)= x[i] x (gain + i x step), x read from a mono source or summed from the
// two channels of a stereo one.
template <class L, From Source, Into Mode, bool Ramps>
[[gnu::always_inline]] inline void MonoGains(const float* src, float* dst, int count, float gain,
                                             float step) {
  using V = typename L::V;
  constexpr int sourceValues = Source == From::Mono ? 1 : 2;
  int done;
  {
    [[maybe_unused]] const typename L::Scope scope;
    V gains = L::Splat(gain);
    V stepOfVector{};
    if constexpr (Ramps) {
      gains = L::Ramp(gain, step);
      stepOfVector = L::RampStep(step);
    }
    done = Passes<L::Width, L::Unroll>(count, [&](int i) {
      V x;
      if constexpr (Source == From::Mono) {
        x = L::Load(src + i);
      } else {
        V left, right;
        L::LoadFrames(src + 2 * i, left, right);
        x = L::Add(left, right);
      }
      V y = L::Mul(x, gains);
      if constexpr (Mode == Into::Mix) y = L::Add(L::Load(dst + i), y);
      L::Store(dst + i, y);
      if constexpr (Ramps) gains = L::Add(gains, stepOfVector);
    });
    if constexpr (Ramps && HasMonoTail<L>) gain = L::Lane0(gains);
  }
  if constexpr (HasMonoTail<L>) {
    MonoGains<typename L::MonoTail, Source, Mode, Ramps>(src + sourceValues * done, dst + done, count - done,
                                                         gain, step);
  }
}

// Stereo outputs: Dst.L (+)= x.L x (gainL + k x stepL), Dst.R likewise, x a stereo source frame or
// a mono value spread to both channels.
template <class L, From Source, Into Mode, bool Ramps>
[[gnu::always_inline]] inline void StereoGains(const float* src, float* dst, int frames, float gainL,
                                               float gainR, float stepL, float stepR) {
  using V = typename L::V;
  constexpr int framesPerVector = L::Width / 2;
  constexpr int sourceValues = Source == From::Mono ? 1 : 2;
  int done;
  {
    [[maybe_unused]] const typename L::Scope scope;
    V gains = L::FrameGains(gainL, gainR);
    V stepOfVector{};
    if constexpr (Ramps) {
      gains = L::FrameRamp(gainL, gainR, stepL, stepR);
      stepOfVector = L::FrameStep(stepL, stepR);
    }
    done = Passes<framesPerVector, L::Unroll>(frames, [&](int k) {
      V x;
      if constexpr (Source == From::Mono) {
        x = L::Spread(src + k);
      } else {
        x = L::Load(src + 2 * k);
      }
      V y = L::Mul(x, gains);
      if constexpr (Mode == Into::Mix) y = L::Add(L::Load(dst + 2 * k), y);
      L::Store(dst + 2 * k, y);
      if constexpr (Ramps) gains = L::Add(gains, stepOfVector);
    });
    if constexpr (Ramps && HasStereoTail<L>) {
      gainL = L::Lane0(gains);
      gainR = L::Lane1(gains);
    }
  }
  if constexpr (HasStereoTail<L>) {
    StereoGains<typename L::StereoTail, Source, Mode, Ramps>(src + sourceValues * done, dst + 2 * done,
                                                             frames - done, gainL, gainR, stepL, stepR);
  }
}

// (L, R) := (L x direct.L + R x cross.L, R x direct.R + L x cross.R), the gains stepping per frame
// when Ramps; without Cross the cross terms are left out.
template <class L, Into Mode, bool Ramps, bool Cross>
[[gnu::always_inline]] inline void MatrixFrames(const float* src, float* dst, int frames,
                                                const TStereoMatrix& m) {
  using V = typename L::V;
  static_assert(!HasStereoTail<L>, "the matrix lanes work one frame a vector");
  [[maybe_unused]] const typename L::Scope scope;
  V direct = L::FrameGains(m[LeftToLeft], m[RightToRight]);
  V cross = L::FrameGains(m[RightIntoLeft], m[LeftIntoRight]);
  V directStep{}, crossStep{};
  if constexpr (Ramps) {
    direct = L::FrameRamp(m[LeftToLeft], m[RightToRight], m[LeftToLeftStep], m[RightToRightStep]);
    cross = L::FrameRamp(m[RightIntoLeft], m[LeftIntoRight], m[RightIntoLeftStep], m[LeftIntoRightStep]);
    directStep = L::FrameStep(m[LeftToLeftStep], m[RightToRightStep]);
    crossStep = L::FrameStep(m[RightIntoLeftStep], m[LeftIntoRightStep]);
  }
  Passes<L::Width / 2, L::Unroll>(frames, [&](int k) {
    const V x = L::Load(src + 2 * k);
    V y = L::Mul(x, direct);
    if constexpr (Cross) y = L::Add(y, L::Mul(L::Swap(x), cross));
    if constexpr (Mode == Into::Mix) y = L::Add(L::Load(dst + 2 * k), y);
    L::Store(dst + 2 * k, y);
    if constexpr (Ramps) {
      direct = L::Add(direct, directStep);
      cross = L::Add(cross, crossStep);
    }
  });
}

template <class L, Into Mode>
[[gnu::always_inline]] inline bool Matrix(const float* src, float* dst, int frames, const TStereoMatrix& m) {
  const bool ramps = (Bits(m[LeftToLeftStep]) | Bits(m[RightToRightStep]) | Bits(m[RightIntoLeftStep]) |
                      Bits(m[LeftIntoRightStep])) != 0;
  if (ramps) {
    MatrixFrames<L, Mode, true, true>(src, dst, frames, m);
  } else if ((Bits(m[RightIntoLeft]) | Bits(m[LeftIntoRight])) != 0) {
    MatrixFrames<L, Mode, false, true>(src, dst, frames, m);
  } else if (Mode == Into::Mix || src != dst || m[LeftToLeft] != 1.0f || m[RightToRight] != 1.0f) {
    MatrixFrames<L, Mode, false, false>(src, dst, frames, m);
  }
  return ramps;
}

// The largest magnitude pattern of each lane over n vectors.
template <class L>
[[gnu::always_inline]] inline typename L::V PeakPatterns(const float* src, int vectors) {
  typename L::V peak = L::Zero();
  for (int v = 0; v < vectors; ++v) peak = L::Max(peak, L::Magnitude(L::Load(src + v * L::Width)));
  return peak;
}

// Limits the magnitude of count values, a whole number of vectors.
template <class L>
[[gnu::always_inline]] inline void ClampValues(float* buf, int count, float limit) {
  [[maybe_unused]] const typename L::Scope scope;
  const auto limitPattern = L::SplatBits(Bits(limit) & MagnitudeBits);
  for (int i = 0; i + L::Width <= count; i += L::Width) {
    L::Store(buf + i, L::Limit(L::Load(buf + i), limitPattern));
  }
}

// The table's entries, with their signatures, over a lane or lane family.

template <class F>
void MixAddStereo(const float* src, float* dst, int frames, float volL, float volR) {
  ForBuffers<F>(src, dst, [&]<class L> {
    StereoGains<L, From::Stereo, Into::Mix, false>(src, dst, frames, volL, volR, 0, 0);
  });
}

template <class F>
void MixAddStereoRamp(const float* src, float* dst, int frames, float volL, float volR, float stepL,
                      float stepR) {
  ForBuffers<F>(src, dst, [&]<class L> {
    StereoGains<L, From::Stereo, Into::Mix, true>(src, dst, frames, volL, volR, stepL, stepR);
  });
}

template <class F>
void MixAddMonoToStereo(const float* src, float* dst, int frames, float volL, float volR) {
  ForBuffers<F>(src, dst, [&]<class L> {
    StereoGains<L, From::Mono, Into::Mix, false>(src, dst, frames, volL, volR, 0, 0);
  });
}

template <class F>
void MixAddMonoToStereoRamp(const float* src, float* dst, int frames, float volL, float volR, float stepL,
                            float stepR) {
  ForBuffers<F>(src, dst, [&]<class L> {
    StereoGains<L, From::Mono, Into::Mix, true>(src, dst, frames, volL, volR, stepL, stepR);
  });
}

template <class F>
void MixAddMono(const float* src, float* dst, int count, float gain) {
  ForBuffers<F>(src, dst,
                [&]<class L> { MonoGains<L, From::Mono, Into::Mix, false>(src, dst, count, gain, 0); });
}

template <class F>
void ScaleCopy(const float* src, float* dst, int count, float gain) {
  ForBuffers<F>(src, dst,
                [&]<class L> { MonoGains<L, From::Mono, Into::Copy, false>(src, dst, count, gain, 0); });
}

template <class F>
void ScaleCopyRamp(const float* src, float* dst, int count, float gain, float step) {
  ForBuffers<F>(src, dst,
                [&]<class L> { MonoGains<L, From::Mono, Into::Copy, true>(src, dst, count, gain, step); });
}

template <class F>
void ScaleCopyStereo(const float* src, float* dst, int frames, float gain) {
  ForBuffers<F>(src, dst, [&]<class L> {
    StereoGains<L, From::Stereo, Into::Copy, false>(src, dst, frames, gain, gain, 0, 0);
  });
}

template <class F>
void ScaleCopyStereoRamp(const float* src, float* dst, int frames, float gain, float step) {
  ForBuffers<F>(src, dst, [&]<class L> {
    StereoGains<L, From::Stereo, Into::Copy, true>(src, dst, frames, gain, gain, step, step);
  });
}

template <class F>
void StereoToMonoScaled(const float* src, float* dst, int frames, float gain) {
  ForBuffers<F>(src, dst, [&]<class L> {
    MonoGains<L, From::StereoSum, Into::Copy, false>(src, dst, frames, gain, 0);
  });
}

// L works one frame a vector.
template <class L>
void StereoPeak(const float* src, int frames, float& peakL, float& peakR) {
  static_assert(L::Width == 2);
  std::int32_t left = 0, right = 0;
  if (frames > 0) {
    [[maybe_unused]] const typename L::Scope scope;
    const typename L::V peak = PeakPatterns<L>(src, frames);
    left = L::Lane0(peak);
    right = L::Lane1(peak);
  }
  peakL = std::bit_cast<float>(left);
  peakR = std::bit_cast<float>(right);
}

template <class L>
bool MatrixStereo(const float* src, float* dst, int frames, const TStereoMatrix& m) {
  return Matrix<L, Into::Copy>(src, dst, frames, m);
}

template <class L>
bool MatrixMixStereo(const float* src, float* dst, int frames, const TStereoMatrix& m) {
  return Matrix<L, Into::Mix>(src, dst, frames, m);
}

// L works one value or one frame a vector.
template <class L>
void ClampStereo(float* buf, int frames, float limit) {
  static_assert(L::Width <= 2);
  if (frames > 0) ClampValues<L>(buf, 2 * frames, limit);
}

}  // namespace orv::kernels
