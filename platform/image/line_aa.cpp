/*
 * Draws anti-aliased lines by stepping one pixel at a time along the longer axis and spreading the
 * weight over two or three pixels across it. Integer and float entry points both reach one
 * template, which works in 64-bit fixed point. It orders the ends, computes the slope, plots the
 * partly covered last pixel, then the first, then the full ones between. Clipping along the line
 * shortens the loop; clipping across it happens for each step in the plotter.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/image/antialias.h"
#include "platform/image/pixel_math.h"

namespace orv {
namespace {

using pixels::MulDiv;
constexpr std::int64_t One = FixedOne;
constexpr std::int64_t FracMask = FixedOne - 1;
constexpr std::int64_t Half = FixedOne / 2;
// 4096 x 2/3: the wide line's weight unit for a line along an axis.
constexpr double WideUnit = 4096.0 * 2.0 / 3.0;

// The clip rectangle narrowed to the image, so that a caller's rectangle cannot reach beyond it.
TRect DrawableClip(const TPixelSurface& Image) {
  const TRect& c = Image.ClipRect;
  return TRect{std::max(c.Left, 0), std::max(c.Top, 0), std::min(c.Right, Image.Width()),
               std::min(c.Bottom, Image.Height())};
}

// Pixels written along one line: Major is the stepping axis, Minor the other; positions in fixed point.
class TLinePlotter {
 public:
  TLinePlotter(const TPixelSurface& Image, bool Steep, std::uint32_t Color, std::int64_t MinLo,
               std::int64_t MinHi, int Across)
      : Image_(Image),
        Steep_(Steep),
        Color_(Color),
        MinLo_(MinLo),
        MinHi_(MinHi),
        FastHi_(MinHi - Across * One) {}

  // Weights[k] goes to the k-th pixel across from the one at Minor.
  template <std::size_t N>
  void Plot(std::int64_t Major, std::int64_t Minor, const std::array<std::int64_t, N>& Weights) const {
    // When the whole group across the line fits, the test for each pixel is skipped; near an edge
    // each one is tested alone.
    const bool inside = MinLo_ <= Minor && Minor < FastHi_;
    for (std::size_t k = 0; k < N; ++k) {
      const std::int64_t at = Minor + static_cast<std::int64_t>(k) * One;
      if (!inside && (at < MinLo_ || at >= MinHi_)) continue;
      const int m = static_cast<int>(at >> FixedShift);
      const int major = static_cast<int>(Major);
      BlendPixel24(Steep_ ? Image_.PixelAddr24(m, major) : Image_.PixelAddr24(major, m), Color_,
                   static_cast<int>(Weights[k]));
    }
  }

 private:
  const TPixelSurface& Image_;
  bool Steep_;
  std::uint32_t Color_;
  std::int64_t MinLo_, MinHi_, FastHi_;
};

template <bool Wide>
void DrawLine(const TPixelSurface& Image, std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2,
              std::uint32_t Color) {
  const std::int64_t dX = X2 - X1, dY = Y2 - Y1;
  // Past this point the longer delta is not 0, so the slope's division is defined.
  if (dX == 0 && dY == 0) return;
  // An exact diagonal counts as steep.
  const bool steep = !(std::llabs(dX) > std::llabs(dY));
  std::int64_t a1 = steep ? Y1 : X1, a2 = steep ? Y2 : X2;  // major
  std::int64_t b1 = steep ? X1 : Y1, b2 = steep ? X2 : Y2;  // minor
  const TRect clip = DrawableClip(Image);
  const std::int64_t majLo = steep ? clip.Top : clip.Left, majHi = steep ? clip.Bottom : clip.Right;
  const std::int64_t minLo = (steep ? clip.Left : clip.Top) * One,
                     minHi = (steep ? clip.Right : clip.Bottom) * One;
  if (majLo >= majHi || minLo >= minHi) return;
  if constexpr (Wide) {
    // Half a pixel back centres the three-pixel group on the line.
    b1 -= Half;
    b2 -= Half;
  }
  // Less than one pixel a step: the major delta is the larger.
  const std::int64_t slope = MulDiv(b2 - b1, One, a2 - a1);
  // The loop runs upward only. Moving both ends one pixel on keeps the first point's pixel and
  // drops the last one's: from 10 to 5 becomes 6 to 11, which plots 6 to 10. The minor positions
  // move by one slope to stay on the line.
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
    a1 += One;
    a2 += One;
    b1 += slope;
    b2 += slope;
  }
  if (a1 >= majHi * One || a2 < majLo * One) return;

  // The wide line's three weights at a fraction of a pixel, at full coverage.
  std::int64_t g = 0, g2 = 0;
  if constexpr (Wide) {
    const double length = std::sqrt(static_cast<double>(dX) * dX + static_cast<double>(dY) * dY);
    // The length ratio narrows the weights for slanted lines, whose section across the minor axis
    // is longer than their width.
    g = pixels::RoundEven(WideUnit * static_cast<double>(a2 - a1) / length);
    g2 = g >> 1;
  }
  auto weights = [&](std::int64_t Minor, std::int64_t Cover) {
    if constexpr (Wide) {
      // For an axis-parallel line g is 2731 and g2 1365. At fraction 0 the weights are 2731, 2731,
      // 0; at one half they are 1366, 4096, 1365.
      const std::int64_t f = ((Minor & FracMask) * g) >> FixedShift;
      return std::array<std::int64_t, 3>{((One - g2 - f) * Cover) >> FixedShift,
                                         ((One - std::llabs(g2 - f)) * Cover) >> FixedShift,
                                         ((One - ((3 * g) >> 1) + f) * Cover) >> FixedShift};
    } else {
      // The second weight is the fraction's share and the first the rest, so they add up to Cover:
      // fraction 1024 at full coverage gives 3072 and 1024.
      const std::int64_t w = MulDiv(Minor & FracMask, Cover, One);
      return std::array<std::int64_t, 2>{Cover - w, w};
    }
  };
  const TLinePlotter plot(Image, steep, Color, minLo, minHi, Wide ? 3 : 2);

  std::int64_t e = a2 >> FixedShift;
  if (e < majHi) {
    // When both ends lie in one pixel, its coverage is their distance; otherwise it is the part of
    // the last pixel before a2.
    const std::int64_t frac = (a1 >> FixedShift) == e ? (a2 - a1) & FracMask : a2 & FracMask;
    if (frac != 0) plot.Plot(e, b2 - slope, weights(b2 - slope, frac));
  } else {
    // The line runs past the clip, so the full-pixel loop ends at the clip's edge.
    e = majHi;
  }
  std::int64_t s = 0, minor = b1;
  if (a1 < majLo * One) {
    // Jumps to the clip's edge in one step, so a far start costs no iterations.
    minor += MulDiv(slope, majLo * One - a1, One);
    s = majLo;
  } else {
    s = a1 >> FixedShift;
    // If first and last pixel are the same, it was already plotted above and must not be blended
    // twice.
    if (s != e) {
      // A start at 5.25 pixels covers 3072 of 4096 in pixel 5; the minor position then advances by
      // only that share of the slope.
      const std::int64_t cover = One - (a1 & FracMask);
      plot.Plot(s, minor, weights(minor, cover));
      ++s;
      minor += MulDiv(cover, slope, One);
    }
  }
  for (; s < e; ++s, minor += slope) plot.Plot(s, minor, weights(minor, One));
}

}  // namespace

void BlendPixel24(std::uint8_t* Address, std::uint32_t Color, int W) {
  for (int k = 0; k < 3; ++k) {
    const int c = static_cast<int>((Color >> (8 * k)) & 0xFF);
    // Weight 4096 gives exactly the colour and 0 leaves the byte; 255 at 2048 over 0 truncates to
    // 127.
    Address[k] = static_cast<std::uint8_t>((c * W + Address[k] * (FixedOne - W)) >> FixedShift);
  }
}

void LineAA(const TPixelSurface& Image, int X1, int Y1, int X2, int Y2, std::uint32_t Color) {
  DrawLine<false>(Image, X1, Y1, X2, Y2, Color);
}

void LineAAWide(const TPixelSurface& Image, int X1, int Y1, int X2, int Y2, std::uint32_t Color) {
  DrawLine<true>(Image, X1, Y1, X2, Y2, Color);
}

void LineAAFloat(const TPixelSurface& Image, int Mode, std::uint32_t Color, float X1, float Y1, float X2,
                 float Y2) {
  constexpr int WideMode = 2;
  if (!std::isfinite(X1) || !std::isfinite(Y1) || !std::isfinite(X2) || !std::isfinite(Y2)) return;
  // Far points keep their direction in 64-bit fixed point instead of wrapping in 32 bits.
  auto fixed = [](float V) { return pixels::RoundClamped(static_cast<double>(V) * FixedOne); };
  if (Mode == WideMode) {
    DrawLine<true>(Image, fixed(X1), fixed(Y1), fixed(X2), fixed(Y2), Color);
  } else {
    DrawLine<false>(Image, fixed(X1), fixed(Y1), fixed(X2), fixed(Y2), Color);
  }
}

}  // namespace orv
