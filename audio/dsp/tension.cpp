/*
 * Bends a 0..1 ramp exponentially, using values that SetTension derives once so that TensionCurve
 * needs no logarithm per call. The fade functions apply that curve to a two-segment shape.
 */
#include "audio/dsp/tension.h"

#include <cmath>
#include <numbers>

namespace orv {

void SetTension(TTension& t, float value) {
  t.Tension = value;
  if (value != 0) {
    t.InvAbs = 1 / std::fabs(value);
    t.LnA1 = std::log(std::fabs(value) + 1);
  }
}

long double TensionCurve(const TTension& t, double x) {
  // A zero of either sign is the straight line: -0.0 has no InvAbs or LnA1 of its own.
  if (t.Tension == 0) return x;
  constexpr long double log2e = std::numbers::log2e_v<long double>;
  // ((a + 1)^u - 1) / a, with a = |Tension|.
  const auto bend = [&](long double u) { return (std::exp2(u * t.LnA1 * log2e) - 1) * t.InvAbs; };
  if (t.Tension < 0) return bend(x);
  return 1 - bend(1 - static_cast<long double>(x));
}

float TensionFade(const TTension& t, std::uint32_t frame) {
  double v = 0;
  if (frame > t.EndFrame) return 1.0f;
  if (frame < t.Seg1End) {
    v = 1 - frame * static_cast<double>(t.Rate1);
  } else if (frame < t.Seg2Start) {
    return -1.0f;
  } else {
    v = (frame - t.Seg2Start) * static_cast<double>(t.Rate2) - 1;
  }
  // The curve is defined on 0..1, so the magnitude is bent and the sign put back afterwards.
  return std::copysign(static_cast<float>(TensionCurve(t, std::fabs(v))), static_cast<float>(v));
}

// For b > a the result tells whether the span reached Seg2Start. With a = 10, b = 90 and Seg2Start
// = 50, v1 is the fade at 50 and v2 at 90; with b = 40 both are the fade at 40.
bool TensionFadeSpan(const TTension& t, std::uint32_t a, std::uint32_t b, float& v1, float& v2) {
  if (b <= a) {
    v1 = TensionFade(t, 0);
    if (b >= t.Seg2Start) {
      v2 = TensionFade(t, t.Seg2Start);
      return true;
    }
  }
  if (b > a) v1 = TensionFade(t, b);
  v2 = v1;
  if (a >= t.Seg2Start || (b < t.Seg2Start && b >= a)) return false;
  v1 = TensionFade(t, t.Seg2Start);
  return true;
}

std::uint32_t TensionMidPoint(const TTension& t) { return t.Seg2Start + 1 + (t.EndFrame - t.Seg2Start) / 2; }

}  // namespace orv
