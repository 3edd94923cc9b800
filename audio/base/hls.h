// Hue, lightness and saturation of `TColor` values, and tinting one colour with the hue of another.
// Pure functions: any thread may call them.
#pragma once

#include "audio/base/colors.h"

namespace orv {

// H, L and S in 0..1 (H also down to about -1/6, as `ColorToHLS` gives it).
TColor HLSToColor(float H, float L, float S);
// H comes out unwrapped: hues between magenta and red are negative.
void ColorToHLS(TColor Color, float& H, float& L, float& S);
// The hue and saturation of Tint at the lightness of Base.
TColor TintColor(TColor Base, TColor Tint);

}  // namespace orv
