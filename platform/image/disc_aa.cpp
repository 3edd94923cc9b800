/*
 * Draws discs, rings and sector fills by working out a coverage for each pixel and turning it into
 * a blend weight. Each shape first gets a box cut to the clip rectangle and the image, and the
 * pixel loops stay inside it, so they address pixels without further tests. The two sector fills
 * share one loop over the mask and one coverage formula; they differ in whether the result blends
 * a colour or adds to a byte.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/image/antialias.h"
#include "platform/image/pixel_math.h"

namespace orv {
namespace {

// The area of the image that drawing may reach: Box (in 64 bits, so that far boxes do not wrap)
// within the clip rectangle and the image.
TRect ClipBox(const TPixelSurface& Image, std::int64_t Left, std::int64_t Top, std::int64_t Right,
              std::int64_t Bottom) {
  const TRect& c = Image.ClipRect;
  const std::int64_t lo[2] = {std::max<std::int64_t>({Left, c.Left, 0}),
                              std::max<std::int64_t>({Top, c.Top, 0})};
  const std::int64_t hi[2] = {std::min<std::int64_t>({Right, c.Right, Image.Width()}),
                              std::min<std::int64_t>({Bottom, c.Bottom, Image.Height()})};
  // An empty overlap becomes an empty rectangle, so the callers' loops do not run.
  if (lo[0] >= hi[0] || lo[1] >= hi[1]) return TRect{};
  return TRect{static_cast<int>(lo[0]), static_cast<int>(lo[1]), static_cast<int>(hi[0]),
               static_cast<int>(hi[1])};
}

bool AllFinite(std::initializer_list<float> Values) {
  return std::all_of(Values.begin(), Values.end(), [](float V) { return std::isfinite(V); });
}

// Stores the colour at full weight, blends below it, leaves the pixel at none.
void Cover(std::uint8_t* Address, std::uint32_t Color, std::int64_t V) {
  // An Opacity above 1 can push the weight past 4096; storing here keeps `FixedOne - W` in the
  // blend from going negative.
  if (V >= FixedOne) {
    Address[0] = static_cast<std::uint8_t>(Color);
    Address[1] = static_cast<std::uint8_t>(Color >> 8);
    Address[2] = static_cast<std::uint8_t>(Color >> 16);
  } else if (V > 0) {
    BlendPixel24(Address, Color, static_cast<int>(V));
  }
}

// The sector fills' coverage at X, Y: 1 and above well outside the sector, 0 and below inside it.
double SectorCover(int X, int Y, double CX, double CY, double Angle1, double Angle2) {
  constexpr double Pi = std::numbers::pi;
  const double d = std::hypot(X - CX, Y - CY);
  const double dx = X - (CX - 0.5), dy = Y - (CY - 0.5);
  double theta = 0;
  // Y grows downward, so a positive dy is the lower half, with angles from pi to 2 pi; the zero
  // case avoids dividing by dy.
  if (dy > 0) {
    theta = std::atan(dx / dy) + 3 * Pi / 2;
  } else if (dy == 0) {
    theta = dx >= 0 ? 0 : Pi;
  } else {
    theta = std::atan(dx / dy) + Pi / 2;
  }
  double delta = (Angle1 + Angle2) / 2 - theta;
  if (delta > Pi) delta -= 2 * Pi;
  // The angle past the sector's edge times the distance is an arc length in pixels, so the soft
  // edge is one pixel wide. At distance 10, a pixel on the edge gets 0.5 and one 0.05 radians
  // outside gets 1. Deep inside the value is far below 0, which callers must treat as nothing.
  return std::min(1.0, (std::fabs(delta) + (Angle1 - Angle2) / 2) * d + 0.5);
}

template <typename PixelFn>
void ForMaskArea(const TPixelSurface& Image, const TPixelSurface& Mask, PixelFn Pixel) {
  // Mask and image share coordinates, so limiting the box by the mask's size keeps both addresses
  // valid.
  const TRect area = ClipBox(Image, 0, 0, Mask.Width(), Mask.Height());
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      const std::uint8_t m = *Mask.PixelAddr8(x, y);
      if (m != 0) Pixel(x, y, m);
    }
  }
}

}  // namespace

void DiscAA(const TPixelSurface& Image, std::uint32_t Color, float CX, float CY, float InnerRadius,
            float Radius, float Opacity) {
  if (!AllFinite({CX, CY, InnerRadius, Radius, Opacity})) return;
  const double cx = CX, cy = CY, radius = Radius, inner = InnerRadius;
  const double outer = radius + 0.5;
  // The right and bottom ends are exclusive: centre 10 and radius 3.2 give columns 7 to 13.
  const TRect box = ClipBox(Image, pixels::RoundClamped(cx - outer) + 1, pixels::RoundClamped(cy - outer) + 1,
                            pixels::RoundClamped(cx + outer), pixels::RoundClamped(cy + outer));
  for (int y = box.Top; y < box.Bottom; ++y) {
    for (int x = box.Left; x < box.Right; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      // Both factors at least 0, so that a ring whose hole is wider than itself paints nothing.
      double c = std::clamp(radius - d, 0.0, 1.0);
      // The hole's edge is soft as well: with inner radius 2, distance 1 gives 0, 1.5 gives 0.5
      // and 2 gives 1.
      if (inner > 0) c *= std::clamp(d - (inner - 1), 0.0, 1.0);
      Cover(Image.PixelAddr24(x, y), Color, pixels::RoundClamped(c * FixedOne * Opacity));
    }
  }
}

void ArcMaskAA(const TPixelSurface& Image, const TPixelSurface& Mask, std::uint32_t Color, float CX, float CY,
               float Angle1, float Angle2, float Opacity) {
  if (!AllFinite({CX, CY, Angle1, Angle2, Opacity})) return;
  ForMaskArea(Image, Mask, [&](int X, int Y, std::uint8_t M) {
    const double c = SectorCover(X, Y, CX, CY, Angle1, Angle2);
    // Mask 128, coverage 0.5 and full opacity give 128 x 0.5 x 4096 / 255, a weight of 1028.
    Cover(Image.PixelAddr24(X, Y), Color, pixels::RoundClamped(M * c * Opacity * FixedOne / 255));
  });
}

void ArcMaskAdd8(const TPixelSurface& Image, const TPixelSurface& Mask, float CX, float CY, float Angle1,
                 float Angle2) {
  if (!AllFinite({CX, CY, Angle1, Angle2})) return;
  ForMaskArea(Image, Mask, [&](int X, int Y, std::uint8_t M) {
    const std::int64_t v = pixels::RoundClamped(M * SectorCover(X, Y, CX, CY, Angle1, Angle2));
    std::uint8_t* p = Image.PixelAddr8(X, Y);
    // The sum is formed in 64 bits before the cut: 200 + 100 is stored as 255 instead of wrapping
    // to 44.
    if (v > 0) *p = static_cast<std::uint8_t>(std::min<std::int64_t>(*p + v, 255));
  });
}

}  // namespace orv
