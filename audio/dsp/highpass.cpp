// The two-pole high-pass.
#include "audio/dsp/highpass.h"

#include <algorithm>
#include <array>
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

namespace {

// Two stages share one sweep: the x87 stack holds both states and the temporaries, where four would
// spill their extended states to memory and lose what the overlap gains.
constexpr int ChainGroup = 2;

template <int N>
void RunChainGroup(THighPass2* filters, const float* src, float* dst, int count) {
  // The coefficients stay Singles, which the x87 multiplies straight from memory.
  std::array<float, N> coef, damp;
  std::array<long double, N> low, band;
  for (int s = 0; s < N; ++s) {
    coef[s] = filters[s].Coef;
    damp[s] = filters[s].Damp;
    low[s] = filters[s].Low;
    band[s] = filters[s].Band;
  }
  for (int i = 0; i < count; ++i) {
    float y = src[i];
    for (int s = 0; s < N; ++s) {
      // Each stage's output is rounded to a float, as a pass of its own would store it.
      const long double x = y;
      band[s] += coef[s] * (x - low[s]);
      low[s] += band[s];
      y = static_cast<float>(x - low[s]);
      band[s] *= damp[s];
    }
    dst[i] = y;
  }
  for (int s = 0; s < N; ++s) {
    filters[s].Low = static_cast<double>(FlushTiny(low[s]));
    filters[s].Band = static_cast<double>(FlushTiny(band[s]));
  }
}

}  // namespace

void RunHighPassChain(std::span<THighPass2> filters, const float* src, float* dst, int count) {
  if (filters.empty()) {
    if (src != dst) std::copy_n(src, std::max(count, 0), dst);
    return;
  }
  for (std::size_t first = 0; first < filters.size(); first += ChainGroup) {
    THighPass2* group = filters.data() + first;
    if (filters.size() - first == 1) {
      RunChainGroup<1>(group, src, dst, count);
    } else {
      RunChainGroup<ChainGroup>(group, src, dst, count);
    }
    src = dst;
  }
}

}  // namespace orv
