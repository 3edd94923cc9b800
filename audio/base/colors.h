// Colour arithmetic on `TColor` values: channel swaps, brightening, offsets, blends, and the dark and
// light shades that the skinned controls draw their faces with. Pure functions: any thread may call
// them.
#pragma once

#include <cstdint>

#include "platform/os/geometry.h"  // TColor

namespace orv {

// A face colour with its shades: Dark and Light are Color darkened and brightened by Round(Amount).
struct TColorShades {
  TColor Color = 0;
  TColor Dark = 0;
  TColor Light = 0;
  float Amount = 0;
};

// R x 19595 + G x 38470 + B x 7471: the weights add up to 65536, so white gives 255 x 65536.
int ColorLuminance(TColor Color);

// Exchanges the lowest and third bytes and clears the top one: between `TColor` and pixel order.
TColor SwapRB(TColor Color);
// Each of R, G, B moved by Delta and clamped to 0..255; the top byte is kept.
TColor BrightenColor(TColor Color, int Delta);
// Brightens by luminance x Amount / 2^24: the change grows with the colour's brightness.
TColor BrightenColorByLum(TColor Color, int Amount);
// Each channel Clamp(Color channel + Offset channel - 128, 0, 255); top byte 0, so that an Offset of
// 0x808080 leaves Color as it is.
TColor AddColorOffset(TColor Color, TColor Offset);
// Each channel (C1 x W + C2 x (256 - W)) shr 8, W in 0..256 the weight of C1; top byte 0.
TColor BlendColors(TColor C1, TColor C2, int W);

// Amount = luminance x Factor x 2^-24; Dark and Light are Color moved by -Round and +Round of it.
// Returns Amount.
float GetColorShades(TColor Color, TColor& Dark, TColor& Light, int Factor);
// The same with a factor each for Dark and Light; the button faces pass 86 and 60.
void GetColorShadesEx(TColor Color, TColor& Dark, TColor& Light, int DarkFactor, int LightFactor);
void InitColorShades(TColorShades& Shades, TColor Color, int Factor);
// Shades.Color moved by Round(Shades.Amount x T): T = 1 gives Light, -1 gives Dark.
TColor ColorShade(const TColorShades& Shades, float T);

}  // namespace orv
