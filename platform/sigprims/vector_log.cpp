// Base-10 logarithm of a float block. Asked for 11 correct bits, it gives about 22: the series below
// costs little more than a cruder one and keeps dB readings steady in their last digit.
#include <emmintrin.h>

#include <algorithm>
#include <limits>

#include "platform/sigprims/sigprims.h"
#include "platform/sigprims/vector_lanes.h"

namespace orv::sigprims {
namespace {

constexpr float SubnormalScale = 8388608.0f;  // 2^23 lifts every subnormal into the normal range
constexpr int SubnormalExponent = 23;
constexpr int ExponentBias = 127;
constexpr int MantissaBits = 23;
constexpr int MantissaMask = 0x007FFFFF;
constexpr int OneBits = 0x3F800000;  // the bits of 1.0f
constexpr float Sqrt2 = 1.41421356f;
// log10(2) split so that exponent * Log10Of2High is exact for every float exponent.
constexpr float Log10Of2High = 0.30102539f;
constexpr float Log10Of2Low = 4.6050390e-06f;
constexpr float Log10OfE = 0.43429448f;

__m128 Select(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// x = m * 2^e with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh(t) with t = (m - 1) / (m + 1), |t| < 0.172,
// whose odd series to t^9 is within 2^-28 of it.
__m128 Log10x4(__m128 x) {
  const __m128 tiny = _mm_cmplt_ps(x, _mm_set1_ps(std::numeric_limits<float>::min()));
  const __m128 scaled = Select(tiny, _mm_mul_ps(x, _mm_set1_ps(SubnormalScale)), x);
  const __m128i bits = _mm_castps_si128(scaled);
  __m128i e = _mm_sub_epi32(_mm_srli_epi32(bits, MantissaBits), _mm_set1_epi32(ExponentBias));
  e = _mm_sub_epi32(e, _mm_and_si128(_mm_castps_si128(tiny), _mm_set1_epi32(SubnormalExponent)));
  __m128 m = _mm_castsi128_ps(
      _mm_or_si128(_mm_and_si128(bits, _mm_set1_epi32(MantissaMask)), _mm_set1_epi32(OneBits)));
  const __m128 big = _mm_cmpgt_ps(m, _mm_set1_ps(Sqrt2));
  m = Select(big, _mm_mul_ps(m, _mm_set1_ps(0.5f)), m);
  e = _mm_sub_epi32(e, _mm_castps_si128(big));  // a true mask is -1

  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 t = _mm_div_ps(_mm_sub_ps(m, one), _mm_add_ps(m, one));
  const __m128 t2 = _mm_mul_ps(t, t);
  __m128 series = _mm_set1_ps(1.0f / 9.0f);
  series = _mm_add_ps(_mm_mul_ps(series, t2), _mm_set1_ps(1.0f / 7.0f));
  series = _mm_add_ps(_mm_mul_ps(series, t2), _mm_set1_ps(1.0f / 5.0f));
  series = _mm_add_ps(_mm_mul_ps(series, t2), _mm_set1_ps(1.0f / 3.0f));
  series = _mm_add_ps(_mm_mul_ps(series, t2), one);
  const __m128 lnM = _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(2.0f), t), series);

  const __m128 ef = _mm_cvtepi32_ps(e);
  __m128 result =
      _mm_add_ps(_mm_mul_ps(ef, _mm_set1_ps(Log10Of2Low)), _mm_mul_ps(lnM, _mm_set1_ps(Log10OfE)));
  result = _mm_add_ps(_mm_mul_ps(ef, _mm_set1_ps(Log10Of2High)), result);

  constexpr float Inf = std::numeric_limits<float>::infinity();
  const __m128 zero = _mm_setzero_ps();
  result = Select(_mm_cmpeq_ps(x, _mm_set1_ps(Inf)), _mm_set1_ps(Inf), result);
  result = Select(_mm_cmpeq_ps(x, zero), _mm_set1_ps(-Inf), result);
  const __m128 undefined = _mm_or_ps(_mm_cmplt_ps(x, zero), _mm_cmpunord_ps(x, x));
  return Select(undefined, _mm_set1_ps(std::numeric_limits<float>::quiet_NaN()), result);
}

}  // namespace

// log10(0) is -inf, a negative value or NaN gives NaN.
SigStatus SIGPRIMS_CALL ippsLog10_32f_A11(const float* src, float* dst, int len) {
  if (const SigStatus status = CheckArgs(len, src, dst); status != SigNoErr) return status;
  constexpr int Block = F32x4::Width;
  int i = 0;
  for (; i + Block <= len; i += Block) _mm_storeu_ps(dst + i, Log10x4(_mm_loadu_ps(src + i)));
  if (i < len) {
    // The tail goes through the same block, padded with ones, so that it is computed alike.
    float tail[Block] = {1.0f, 1.0f, 1.0f, 1.0f};
    const int rest = len - i;
    std::copy_n(src + i, rest, tail);
    _mm_storeu_ps(tail, Log10x4(_mm_loadu_ps(tail)));
    std::copy_n(tail, rest, dst + i);
  }
  return SigNoErr;
}

}  // namespace orv::sigprims
