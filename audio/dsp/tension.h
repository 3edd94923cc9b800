// The tension curve that bends a straight 0..1 ramp by one number (envelope segments, the loop
// tuner), with the helpers of a two-segment fade shape. Caller-owned values; any thread.
#pragma once

#include <cstdint>

namespace orv {

struct TTension {
  float Tension = 0;
  float InvAbs = 0;  // 1 / |Tension|
  float LnA1 = 0;    // ln(|Tension| + 1)
  // The fade shape: frame numbers and 1 / the length of each segment.
  std::uint32_t Seg2Start = 0;
  std::uint32_t Seg1End = 0;
  std::uint32_t EndFrame = 0;
  float Rate1 = 0;
  float Rate2 = 0;
};

// With a value of 0 the derived InvAbs and LnA1 keep what they held.
void SetTension(TTension& t, float value);

// x from 0 to 1 to the bent value from 0 to 1: identity for tension 0, a slow start for negative
// tensions, a fast start for positive ones, harder for larger magnitudes.
long double TensionCurve(const TTension& t, double x);

// The fade shape at a frame: from 1 down the first segment, -1 between the segments, from -1 up the
// second, 1 past the end; bent by the tension with the sign kept.
float TensionFade(const TTension& t, std::uint32_t frame);
bool TensionFadeSpan(const TTension& t, std::uint32_t a, std::uint32_t b, float& v1, float& v2);
std::uint32_t TensionMidPoint(const TTension& t);

}  // namespace orv
