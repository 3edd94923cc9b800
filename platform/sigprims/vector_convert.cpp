// 16-bit integers to floats, unscaled.
#include <emmintrin.h>

#include "platform/sigprims/sigprims.h"
#include "platform/sigprims/vector_lanes.h"

namespace orv::sigprims {

SigStatus SIGPRIMS_CALL ippsConvert_16s32f(const std::int16_t* src, float* dst, int len) {
  if (const SigStatus status = CheckArgs(len, src, dst); status != SigNoErr) return status;
  constexpr int Block = 8;
  int i = 0;
  for (; i + Block <= len; i += Block) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Each value in the upper half of a 32-bit lane, then shifted down with its sign.
    const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16);
    const __m128i hi = _mm_srai_epi32(_mm_unpackhi_epi16(x, x), 16);
    _mm_storeu_ps(dst + i, _mm_cvtepi32_ps(lo));
    _mm_storeu_ps(dst + i + 4, _mm_cvtepi32_ps(hi));
  }
  for (; i < len; ++i) dst[i] = static_cast<float>(src[i]);
  return SigNoErr;
}

}  // namespace orv::sigprims
