/*
 * Applies per-channel effects to rectangles, row by row, through raw pixel addresses. Several
 * effects reduce their arithmetic to a table built or passed in beforehand, so the inner loops
 * only look values up; scaling, for one, builds its table and hands it to the mapping function.
 * Copying, mapping, brightening and tinting share one row walker, and the in-place ones pass the
 * same image as source and destination. Rectangles must already lie inside their images.
 */
#include "platform/image/pixel_effects.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/image/pixel_math.h"

namespace orv {
namespace {

constexpr int Bytes24 = 3;
constexpr int Bytes32 = 4;
constexpr int FullAmount = 256;
constexpr int AlphaByte = 3;

int RectWidth(const TRect& R) { return R.Right - R.Left; }
int RectHeight(const TRect& R) { return R.Bottom - R.Top; }

// Runs Row(source row, destination row, byte count) for each row of Rect in Src and of the same area
// at Point in Dest, both 24-bit.
template <typename RowFn>
void ForRows(const TPixelSurface& Src, const TRect& Rect, const TPixelSurface& Dest, int X, int Y,
             RowFn Row) {
  const int width = RectWidth(Rect);
  // A negative width would otherwise reach `memmove` as a huge byte count.
  if (width <= 0) return;
  for (int r = 0; r < RectHeight(Rect); ++r) {
    Row(Src.PixelAddr24(Rect.Left, Rect.Top + r), Dest.PixelAddr24(X, Y + r), width * Bytes24);
  }
}

}  // namespace

void BlendDIBs(const TPixelSurface& A, const TRect& Rect, const TPixelSurface& B, const TPoint& BPoint,
               const TPixelSurface& Dest, const TPoint& DestPoint, int Amount) {
  // T[d] for d in -255..255: the difference scaled, symmetric about 0 so that 128 truncates toward B.
  std::array<int, 511> table{};
  for (int d = 1; d <= 255; ++d) {
    // With Amount 128, A = 100 and B = 103, the difference -3 gives -(384 >> 8) = -1 and so 102;
    // shifting -384 directly would give -2 and 101.
    table[255 + d] = (Amount * d) >> 8;
    table[255 - d] = -table[255 + d];
  }
  const int width = RectWidth(Rect) * Bytes24;
  for (int r = 0; r < RectHeight(Rect) && width > 0; ++r) {
    const std::uint8_t* a = A.PixelAddr24(Rect.Left, Rect.Top + r);
    const std::uint8_t* b = B.PixelAddr24(BPoint.X, BPoint.Y + r);
    std::uint8_t* d = Dest.PixelAddr24(DestPoint.X, DestPoint.Y + r);
    // The index stays within 0..510. Each byte is read before it is written, so Dest may be A or B
    // at the same position.
    for (int i = 0; i < width; ++i) d[i] = static_cast<std::uint8_t>(b[i] + table[255 + a[i] - b[i]]);
  }
}

void CopyDIBRect(const TPixelSurface& Src, const TRect& Rect, const TPixelSurface& Dest, int X, int Y) {
  // `memmove` allows overlap within a row. Rows go from the top, so an overlapping copy inside one
  // image keeps its source only when it moves up or sideways.
  ForRows(Src, Rect, Dest, X, Y,
          [](const std::uint8_t* s, std::uint8_t* d, int n) { std::memmove(d, s, n); });
}

void CopyDIBRectRotated(const TPixelSurface& Src, const TRect& Rect, const TPixelSurface& Dest, int X,
                        int Y) {
  const int height = RectHeight(Rect);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < RectWidth(Rect); ++c) {
      // The target area is as wide as Rect is high and as high as Rect is wide. With height 3,
      // source row 0 lands in column X + 2 and row 2 in column X.
      std::memcpy(Dest.PixelAddr24(X + height - 1 - r, Y + c), Src.PixelAddr24(Rect.Left + c, Rect.Top + r),
                  Bytes24);
    }
  }
}

void ScaleDIBRect(const TPixelSurface& Src, const TRect& Rect, const TPixelSurface& Dest, int X, int Y,
                  float Factor) {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    // Factor 1.5 maps 100 to 150, and 200 to 300, cut to 255. With an infinite positive factor
    // entry 0 is not a number and becomes 0, while the others become 255.
    const float scaled = static_cast<float>(i) * Factor;
    // A negative or non-finite factor gives 0 rather than a wrapped byte.
    const std::int64_t v = std::isfinite(scaled) ? pixels::RoundClamped(scaled) : (scaled > 0 ? 255 : 0);
    table[i] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
  }
  MapDIBRect(Src, Rect, Dest, X, Y, table);
}

void MapDIBRect(const TPixelSurface& Src, const TRect& Rect, const TPixelSurface& Dest, int X, int Y,
                std::span<const std::uint8_t, 256> Table) {
  ForRows(Src, Rect, Dest, X, Y, [&](const std::uint8_t* s, std::uint8_t* d, int n) {
    for (int i = 0; i < n; ++i) d[i] = Table[s[i]];
  });
}

void BrightenDIBRect(const TPixelSurface& Image, const TRect& Rect, int Amount) {
  // The limit keeps the index into `ByteClamp` within -255..510 for every channel value.
  const int amount = std::clamp(Amount, -255, 255);
  ForRows(Image, Rect, Image, Rect.Left, Rect.Top, [&](const std::uint8_t*, std::uint8_t* d, int n) {
    for (int i = 0; i < n; ++i) d[i] = pixels::ByteClamp[d[i] + amount];
  });
}

void TintDIBRect(const TPixelSurface& Image, const TRect& Rect, std::uint32_t NewColor,
                 std::uint32_t OldColor) {
  std::array<int, Bytes24> delta{};
  for (int k = 0; k < Bytes24; ++k) {
    delta[k] =
        static_cast<int>((NewColor >> (8 * k)) & 0xFF) - static_cast<int>((OldColor >> (8 * k)) & 0xFF);
  }
  ForRows(Image, Rect, Image, Rect.Left, Rect.Top, [&](const std::uint8_t*, std::uint8_t* d, int n) {
    // A row starts on a whole pixel, so the remainder of i by 3 picks the channel: 0 is blue, 1
    // green, 2 red.
    for (int i = 0; i < n; ++i) d[i] = pixels::ByteClamp[d[i] + delta[i % Bytes24]];
  });
}

void AddDIBMap(const TPixelSurface& Image, const TRect& Rect, const TPixelSurface& Map,
               const TPoint& MapPoint, std::span<const std::uint8_t, 511> Table) {
  for (int r = 0; r < RectHeight(Rect); ++r) {
    std::uint8_t* d = Image.PixelAddr24(Rect.Left, Rect.Top + r);
    const std::uint8_t* m = Map.PixelAddr8(MapPoint.X, MapPoint.Y + r);
    for (int c = 0; c < RectWidth(Rect); ++c, d += Bytes24) {
      // One map byte serves all three channels. The largest sum is 255 + 255 = 510, the table's
      // last index.
      for (int k = 0; k < Bytes24; ++k) d[k] = Table[d[k] + m[c]];
    }
  }
}

void AlphaBlendDIBRect(const TPixelSurface& Src, const TRect& Rect, const TPixelSurface& Dest,
                       const TPoint& Point) {
  for (int r = 0; r < RectHeight(Rect); ++r) {
    const std::uint8_t* s = Src.PixelAddr32(Rect.Left, Rect.Top + r);
    std::uint8_t* d = Dest.PixelAddr24(Point.X, Point.Y + r);
    for (int c = 0; c < RectWidth(Rect); ++c, s += Bytes32, d += Bytes24) {
      // Counting from 256 makes alpha 0 keep the destination exactly, while alpha 255 leaves (d x
      // 1) >> 8 = 0 of it. Alpha 128 over 200 with source 100 gives 100 + 100 = 200.
      const int keep = FullAmount - s[AlphaByte];
      // At most 255 also for colours above their alpha, which premultiplied pixels never have.
      for (int k = 0; k < Bytes24; ++k)
        d[k] = static_cast<std::uint8_t>(std::min(255, ((d[k] * keep) >> 8) + s[k]));
    }
  }
}

void TransparentDIBRect(const TPixelSurface& Src, const TRect& Rect, const TPixelSurface& Dest,
                        const TPoint& Point) {
  const TRGBQuad* table = Src.ColorTable();
  for (int r = 0; r < RectHeight(Rect); ++r) {
    const std::uint8_t* s = Src.PixelAddr8(Rect.Left, Rect.Top + r);
    std::uint8_t* d = Dest.PixelAddr24(Point.X, Point.Y + r);
    for (int c = 0; c < RectWidth(Rect); ++c, d += Bytes24) {
      // The destination keeps its pixel here, whatever colour entry 0 holds.
      if (s[c] == 0) continue;
      const TRGBQuad& q = table[s[c]];
      d[0] = q.Blue;
      d[1] = q.Green;
      d[2] = q.Red;
    }
  }
}

bool ClipRectWithOrigin(TRect& R, TPoint& P, const TRect& Clip) {
  if (R.Left < Clip.Left) {
    // P follows the edge so that both still name the same pixel: Left -5 cut to 0 moves P.X from
    // 20 to 25.
    P.X += Clip.Left - R.Left;
    R.Left = Clip.Left;
  }
  if (R.Top < Clip.Top) {
    P.Y += Clip.Top - R.Top;
    R.Top = Clip.Top;
  }
  // Cutting the right and bottom leaves the origin alone, so P stays. R and P are changed even
  // when the result is false.
  R.Right = std::min(R.Right, Clip.Right);
  R.Bottom = std::min(R.Bottom, Clip.Bottom);
  return R.Left < R.Right && R.Top < R.Bottom;
}

}  // namespace orv
