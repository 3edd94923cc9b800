// The SSE and SSE2 variants: four floats a vector, four vectors (16 mono values or 8 stereo frames) a
// pass, every product and running gain rounded to float; what is left after the passes goes one
// value or frame at a time through the scalar unit. Aligned loads and stores when both buffers are.
#include <emmintrin.h>
#include <xmmintrin.h>

#include "audio/dsp/kernel_bodies.h"
#include "audio/dsp/kernel_variants.h"

namespace orv::kernels {
namespace {

// Sse2 forms the stereo gain patterns with the integer shuffle, from one register.
template <bool Aligned, bool Sse2>
struct SseLane {
  using V = __m128;
  static constexpr int Width = 4;
  static constexpr int Unroll = 4;
  using MonoTail = FloatLane;
  using StereoTail = FloatFrameLane;
  using Scope = NoScope;

  static V Load(const float* p) {
    if constexpr (Aligned) return _mm_load_ps(p);
    return _mm_loadu_ps(p);
  }
  static void Store(float* p, V v) {
    if constexpr (Aligned) {
      _mm_store_ps(p, v);
    } else {
      _mm_storeu_ps(p, v);
    }
  }
  static V Splat(float x) { return _mm_set1_ps(x); }
  static V Add(V a, V b) { return _mm_add_ps(a, b); }
  static V Mul(V a, V b) { return _mm_mul_ps(a, b); }

  // Mono: lane i holds the gain of value i of the vector.
  static V Ramp(float gain, float step) {
    return _mm_add_ps(_mm_set1_ps(gain), _mm_mul_ps(_mm_set1_ps(step), _mm_setr_ps(0, 1, 2, 3)));
  }
  static V RampStep(float step) { return _mm_set1_ps(Width * step); }
  static float Lane0(V v) { return _mm_cvtss_f32(v); }
  static float Lane1(V v) { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1))); }

  // Four frames from two vectors: their left values and their right values.
  static void LoadFrames(const float* p, V& left, V& right) {
    const V a = Load(p), b = Load(p + Width);
    left = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    right = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
  }

  // Stereo: a vector holds two frames.
  static V FrameGains(float l, float r) {
    const V pair = _mm_unpacklo_ps(_mm_set_ss(l), _mm_set_ss(r));
    if constexpr (Sse2) {
      return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(pair), _MM_SHUFFLE(1, 0, 1, 0)));
    } else {
      return _mm_movelh_ps(pair, pair);
    }
  }
  static V FrameRamp(float l, float r, float stepL, float stepR) {
    return _mm_add_ps(FrameGains(l, r), _mm_setr_ps(0, 0, stepL, stepR));
  }
  static V FrameStep(float stepL, float stepR) {
    constexpr int framesPerVector = Width / 2;  // a frame holds two channels
    return FrameGains(framesPerVector * stepL, framesPerVector * stepR);
  }
};

template <bool Sse2>
struct SseFamily {
  using AlignedLane = SseLane<true, Sse2>;
  using UnalignedLane = SseLane<false, Sse2>;
};

using Sse = SseFamily<false>;
using Sse2 = SseFamily<true>;

}  // namespace

constinit const TBlockProcs SseBlockProcs = {
    .MixAddMono = MixAddMono<Sse>,
    .ScaleCopy = ScaleCopy<Sse>,
    .ScaleCopyRamp = ScaleCopyRamp<Sse>,
    .StereoToMonoScaled = StereoToMonoScaled<Sse>,
};

constinit const TBlockProcs Sse2BlockProcs = {
    .MixAddStereo = MixAddStereo<Sse2>,
    .MixAddStereoRamp = MixAddStereoRamp<Sse2>,
    .ScaleCopyStereo = ScaleCopyStereo<Sse2>,
    .ScaleCopyStereoRamp = ScaleCopyStereoRamp<Sse2>,
};

}  // namespace orv::kernels
