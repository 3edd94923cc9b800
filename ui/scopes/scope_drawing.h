// What the scopes' drawing loops share: the clip within the image, and rounding to the nearest, ties
// to even, as the system rounds everywhere, but inline and without branches, whose mispredictions on
// random fractions cost more than the pixel they place. Both roundings follow the SSE rounding mode,
// which the system keeps at nearest. User-interface thread, as the images drawn.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

#include "ui/graphics/dib.h"

namespace orv::scope {

// The image's clip rectangle within the image; empty when nothing can be drawn.
inline TRect DrawableClip(const TDIB& DIB) {
  const TRect& r = DIB.ClipRect;
  return TRect{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, DIB.Width()),
               std::min(r.Bottom, DIB.Height())};
}

// |X| below 2^51; callers clamp first. Adding and taking away 1.5 x 2^52 leaves X rounded to an
// integer in the unit's last place (no build folds the pair: they keep IEEE arithmetic).
inline std::int64_t RoundToEven(double X) {
  constexpr double Shifter = 6755399441055744.0;
  return static_cast<std::int64_t>((X + Shifter) - Shifter);
}

// Round(X) within 0..Levels; not-a-number reads as 0.
inline int LevelIndex(float X, int Levels) {
  const float held = std::min(std::max(0.0f, X), static_cast<float>(Levels));
  return _mm_cvtss_si32(_mm_set_ss(held));
}

}  // namespace orv::scope
