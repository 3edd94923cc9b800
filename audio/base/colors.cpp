#include "audio/base/colors.h"

#include <cstdint>

#include "audio/base/clamp_table.h"
#include "audio/base/float_math.h"
#include "audio/base/int_math.h"

namespace orv {
namespace {

constexpr int RedWeight = 19595;
constexpr int GreenWeight = 38470;
constexpr int BlueWeight = 7471;
constexpr double LuminanceScale = 1.0 / (1 << 24);  // luminance x factor to a channel delta
constexpr int FullWeight = 256;                     // of BlendColors
constexpr int OffsetZero = 128;                     // of AddColorOffset
constexpr TColor TopByte = 0xFF000000u;

constexpr int Channel(TColor Color, int Shift) { return static_cast<int>((Color >> Shift) & 0xFF); }

constexpr TColor FromChannels(int R, int G, int B) {
  return static_cast<TColor>(R) | static_cast<TColor>(G) << 8 | static_cast<TColor>(B) << 16;
}

}  // namespace

int ColorLuminance(TColor Color) {
  return Channel(Color, 0) * RedWeight + Channel(Color, 8) * GreenWeight + Channel(Color, 16) * BlueWeight;
}

TColor SwapRB(TColor Color) { return FromChannels(Channel(Color, 16), Channel(Color, 8), Channel(Color, 0)); }

TColor BrightenColor(TColor Color, int Delta) {
  // Beyond +-255 every channel ends at its limit anyway; clamping keeps the table read in bounds.
  const int d = Clamp(Delta, -255, 255);
  return (Color & TopByte) |
         FromChannels(ClampTable[Channel(Color, 0) + d], ClampTable[Channel(Color, 8) + d],
                      ClampTable[Channel(Color, 16) + d]);
}

TColor BrightenColorByLum(TColor Color, int Amount) {
  return BrightenColor(Color, IntMulDiv(ColorLuminance(Color), Amount, 1 << 24));
}

TColor AddColorOffset(TColor Color, TColor Offset) {
  int c[3];
  for (int i = 0; i < 3; ++i)
    c[i] = Clamp(Channel(Color, 8 * i) + Channel(Offset, 8 * i) - OffsetZero, 0, 255);
  return FromChannels(c[0], c[1], c[2]);
}

TColor BlendColors(TColor C1, TColor C2, int W) {
  // Outside 0..256 a channel would spill into its neighbours.
  const int w = Clamp(W, 0, FullWeight);
  int c[3];
  for (int i = 0; i < 3; ++i) c[i] = (Channel(C1, 8 * i) * w + Channel(C2, 8 * i) * (FullWeight - w)) >> 8;
  return FromChannels(c[0], c[1], c[2]);
}

float GetColorShades(TColor Color, TColor& Dark, TColor& Light, int Factor) {
  // The product in 64 bits: in 32 it overflows for bright colours once Factor exceeds 128.
  const std::int64_t product = static_cast<std::int64_t>(ColorLuminance(Color)) * Factor;
  const float amount = static_cast<float>(product) * static_cast<float>(LuminanceScale);
  Dark = BrightenColor(Color, Round(-static_cast<double>(amount)));
  Light = BrightenColor(Color, Round(amount));
  return amount;
}

void GetColorShadesEx(TColor Color, TColor& Dark, TColor& Light, int DarkFactor, int LightFactor) {
  const double l = ColorLuminance(Color) * LuminanceScale;
  Dark = BrightenColor(Color, Round(-(DarkFactor * l)));
  Light = BrightenColor(Color, Round(LightFactor * l));
}

void InitColorShades(TColorShades& Shades, TColor Color, int Factor) {
  Shades.Color = Color;
  Shades.Amount = GetColorShades(Color, Shades.Dark, Shades.Light, Factor);
}

TColor ColorShade(const TColorShades& Shades, float T) {
  // The product of two floats is exact in double, so ties round as they should.
  return BrightenColor(Shades.Color, Round(static_cast<double>(Shades.Amount) * T));
}

}  // namespace orv
