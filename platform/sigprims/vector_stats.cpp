// The sum of a float block.
#include <emmintrin.h>

#include "platform/sigprims/sigprims.h"
#include "platform/sigprims/vector_lanes.h"

namespace orv::sigprims {

// Every hint sums in double precision, which is at least as accurate as any hint asks; the float
// result is then within one rounding of the exact sum for all but very long, cancelling blocks.
SigStatus SIGPRIMS_CALL ippsSum_32f(const float* src, int len, float* sum, int /*hint*/) {
  if (const SigStatus status = CheckArgs(len, src, sum); status != SigNoErr) return status;
  __m128d low = _mm_setzero_pd();
  __m128d high = _mm_setzero_pd();
  int i = 0;
  for (; i + F32x4::Width <= len; i += F32x4::Width) {
    const __m128 x = _mm_loadu_ps(src + i);
    low = _mm_add_pd(low, _mm_cvtps_pd(x));
    high = _mm_add_pd(high, _mm_cvtps_pd(_mm_movehl_ps(x, x)));
  }
  const __m128d both = _mm_add_pd(low, high);
  double total = _mm_cvtsd_f64(both) + _mm_cvtsd_f64(_mm_unpackhi_pd(both, both));
  for (; i < len; ++i) total += src[i];
  *sum = static_cast<float>(total);
  return SigNoErr;
}

}  // namespace orv::sigprims
