// The two-pole high-pass.
#include "audio/dsp/highpass.h"

#include <cmath>

#include "audio/dsp/constants.h"

namespace orv {

void ResetHighPass(THighPass2& f) {
  f.Low = 0;
  f.Band = 0;
}

long double FlushTiny(long double x) {
  if (std::isnan(x) || std::fabs(x) <= static_cast<long double>(TinyValue)) return 0;
  return x;
}

void RunHighPass(THighPass2& f, const float* src, float* dst, int count) {
  const long double coef = f.Coef;
  const long double damp = f.Damp;
  long double low = f.Low;
  long double band = f.Band;
  for (int i = 0; i < count; ++i) {
    const long double x = src[i];
    band += coef * (x - low);
    low += band;
    dst[i] = static_cast<float>(x - low);
    band *= damp;
  }
  // A decayed state would otherwise linger as denormals in every later block.
  f.Low = static_cast<double>(FlushTiny(low));
  f.Band = static_cast<double>(FlushTiny(band));
}

}  // namespace orv
