/*
 * Converts packed colours to hue, lightness and saturation and back. TintColor joins the two
 * directions: it splits both colours, then rebuilds one from parts of each. Hue runs in sixths of
 * a turn from red, and each channel reads the same curve a third of a turn apart.
 */
#include "audio/base/hls.h"

#include "audio/base/float_math.h"

namespace orv {
namespace {

constexpr double OneThird = 1.0 / 3.0;
constexpr double TwoThirds = 2.0 / 3.0;
constexpr float ChannelScale = 1.0f / 255;
// Hue sextants (0..6) to H: 42.6 steps of 255 a sextant.
constexpr double HueScale = 0.16705882352941176;

// One wrap is enough, as callers shift a hue by at most a third. Over a turn the curve climbs from
// M1 to M2, holds until one half, falls until two thirds, then stays at M1.
double HueToChannel(double M1, double M2, double H) {
  if (H < 0) {
    H += 1;
  } else if (H > 1) {
    H -= 1;
  }
  if (6 * H < 1) return M1 + (M2 - M1) * 6 * H;
  if (2 * H < 1) return M2;
  if (3 * H < 2) return M1 + (M2 - M1) * (TwoThirds - H) * 6;
  return M1;
}

// The low eight bits, as the channel is stored.
TColor ChannelByte(double Value) { return static_cast<TColor>(Round(Value * 255)) & 0xFF; }

}  // namespace

TColor HLSToColor(float H, float L, float S) {
  double r = L, g = L, b = L;
  if (S != 0) {
    const double m2 = L <= 0.5f ? L * (1.0 + S) : L + S - static_cast<double>(L) * S;
    const double m1 = 2.0 * L - m2;
    // For H 0, L 0.5, S 1, m2 is 1 and m1 is 0: red reads the curve at 1/3 and gets 1, green and
    // blue get 0.
    r = HueToChannel(m1, m2, H + OneThird);
    g = HueToChannel(m1, m2, H);
    b = HueToChannel(m1, m2, H - OneThird);
  }
  return ChannelByte(r) | ChannelByte(g) << 8 | ChannelByte(b) << 16;
}

void ColorToHLS(TColor Color, float& H, float& L, float& S) {
  const float r = static_cast<float>(Color & 0xFF) * ChannelScale;
  const float g = static_cast<float>((Color >> 8) & 0xFF) * ChannelScale;
  const float b = static_cast<float>((Color >> 16) & 0xFF) * ChannelScale;
  const double max = Max3F(r, g, b);
  const double min = Min3F(r, g, b);
  L = static_cast<float>((max + min) * 0.5);
  const double d = max - min;
  // Equal channel bytes give identical floats, so greys hit exact zero here and never reach the
  // divisions by d.
  if (d == 0) {
    H = 0;
    S = 0;
    return;
  }
  S = static_cast<float>(L < 0.5f ? d / (max + min) : d / (2 - max - min));
  double hue;
  if (r == max) {
    hue = (g - b) / d;
  } else if (g == max) {
    hue = (b - r) / d + 2;
  } else {
    hue = (r - g) / d + 4;
  }
  H = static_cast<float>(hue * HueScale);
}

TColor TintColor(TColor Base, TColor Tint) {
  float baseH, baseL, baseS, tintH, tintL, tintS;
  ColorToHLS(Base, baseH, baseL, baseS);
  ColorToHLS(Tint, tintH, tintL, tintS);
  return HLSToColor(tintH, baseL, tintS);
}

}  // namespace orv
