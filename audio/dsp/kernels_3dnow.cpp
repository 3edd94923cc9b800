// The 3DNow! variants: two floats a vector, one vector (2 mono values or 1 stereo frame) a pass,
// every product and running gain rounded to float. The MMX registers share their state with the x87
// unit, so every variant empties it on entry and on exit, and an odd last mono value goes through
// the x87 unit after that.
#include <mm3dnow.h>
#include <mmintrin.h>

#include "audio/dsp/kernel_bodies.h"
#include "audio/dsp/kernel_variants.h"

namespace orv::kernels {
namespace {

// Floats and frames may lie on any 4-byte boundary.
typedef __m64 UnalignedM64 __attribute__((aligned(4), may_alias));

struct MmxScope {
  MmxScope() { _m_femms(); }
  ~MmxScope() { _m_femms(); }
  MmxScope(const MmxScope&) = delete;
  MmxScope& operator=(const MmxScope&) = delete;
};

struct AmdLane {
  using V = __m64;
  static constexpr int Width = 2;
  static constexpr int Unroll = 1;
  using MonoTail = X87Lane;
  using StereoTail = void;
  using Scope = MmxScope;

  static V Load(const float* p) { return *reinterpret_cast<const UnalignedM64*>(p); }
  static void Store(float* p, V v) { *reinterpret_cast<UnalignedM64*>(p) = v; }
  // Floats enter as their patterns, so no x87 instruction runs inside the scope.
  static V Pair(float l, float r) { return _mm_set_pi32(Bits(r), Bits(l)); }
  static V Splat(float x) { return _mm_set1_pi32(Bits(x)); }
  static V Add(V a, V b) { return _m_pfadd(a, b); }
  static V Mul(V a, V b) { return _m_pfmul(a, b); }

  static V Spread(const float* p) { return _mm_set1_pi32(IntLane::Load(p)); }
  static V Swap(V v) { return _mm_unpacklo_pi32(_mm_unpackhi_pi32(v, v), v); }
  static V FrameGains(float l, float r) { return Pair(l, r); }
  static V FrameRamp(float l, float r, float, float) { return Pair(l, r); }
  static V FrameStep(float stepL, float stepR) { return Pair(stepL, stepR); }

  // Bit patterns with the MMX integer instructions; the compare is signed, as the patterns are read.
  static V Zero() { return _mm_setzero_si64(); }
  static V SplatBits(std::int32_t x) { return _mm_set1_pi32(x); }
  static V Magnitude(V v) { return _mm_and_si64(v, _mm_set1_pi32(MagnitudeBits)); }
  static V Select(V mask, V a, V b) { return _mm_or_si64(_mm_and_si64(mask, a), _mm_andnot_si64(mask, b)); }
  static V Max(V a, V b) { return Select(_mm_cmpgt_pi32(a, b), a, b); }
  static V Limit(V v, V limit) {
    const V limited = _mm_or_si64(_mm_and_si64(v, _mm_set1_pi32(SignBit)), limit);
    return Select(_mm_cmpgt_pi32(Magnitude(v), limit), limited, v);
  }
  static std::int32_t Lane0(V v) { return _mm_cvtsi64_si32(v); }
  static std::int32_t Lane1(V v) { return _mm_cvtsi64_si32(_mm_unpackhi_pi32(v, v)); }
};

}  // namespace

constinit const TBlockProcs ThreeDNowBlockProcs = {
    .MixAddStereo = MixAddStereo<AmdLane>,
    .MixAddStereoRamp = MixAddStereoRamp<AmdLane>,
    .MixAddMonoToStereo = MixAddMonoToStereo<AmdLane>,
    .MixAddMonoToStereoRamp = MixAddMonoToStereoRamp<AmdLane>,
    .MixAddMono = MixAddMono<AmdLane>,
    .ScaleCopy = ScaleCopy<AmdLane>,
    .StereoPeak = StereoPeak<AmdLane>,
    .MatrixStereo = MatrixStereo<AmdLane>,
    .MatrixMixStereo = MatrixMixStereo<AmdLane>,
    .ClampStereo = ClampStereo<AmdLane>,
};

}  // namespace orv::kernels
