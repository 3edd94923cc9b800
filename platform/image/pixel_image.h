// The device-independent pixel image beneath the bitmap class: its shape, colour table and one block
// of pixels, the top row first, each row `WidthBytes` long. `TPixelImage` owns its pixels (a
// memory-only image); `TPixelSurface` is the view that the loaders, effects and anti-aliased drawing
// write through, over those pixels or over a GDI section's. Values; a thread uses its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/image/pixel_format.h"
#include "platform/os/geometry.h"

namespace orv {

struct TRGBQuad {
  std::uint8_t Blue = 0;
  std::uint8_t Green = 0;
  std::uint8_t Red = 0;
  std::uint8_t Reserved = 0;
  friend bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};
using TColorTable = std::array<TRGBQuad, 256>;

// The header's compression values.
inline constexpr std::uint32_t DibCompressionRGB = 0;
inline constexpr std::uint32_t DibCompressionRLE8 = 1;
inline constexpr std::uint32_t DibCompressionRLE4 = 2;
inline constexpr std::uint32_t DibCompressionBitFields = 3;

inline constexpr std::uint32_t DibHeaderSize = 40;
inline constexpr std::uint32_t DibCoreHeaderSize = 12;
inline constexpr std::uint32_t DibMasksSize = 12;

// What `GetPixel` gives outside the image.
inline constexpr TColor PixelOutside = 0x1FFFFFFF;

// Rows are padded to whole 32-bit words. In 64 bits: callers check the result against their limits.
constexpr std::int64_t WidthBytesOf(std::int64_t Width, std::int64_t BitCount) {
  return ((Width * BitCount + 31) >> 5) * 4;
}

// The pixel block may hold no more bytes than a 32-bit size can count.
inline constexpr std::int64_t ImageMaxBytes = 0x7FFFFFFF;
// The largest image that outside bytes may make without supplying its pixels (a run-length image, a
// file type whose pixels are not read), in pixels: a 4096 x 4096 image.
inline constexpr std::int64_t ImageMaxPixels = std::int64_t{1} << 24;

class TPixelSurface {
 public:
  TPixelSurface() = default;
  TPixelSurface(std::uint8_t* PBits, int Width, int Height, int BitCount, const TRGBQuad* ColorTable,
                const TDIBPixelFormat& PixelFormat);

  std::uint8_t* PBits() const { return PBits_; }
  int Width() const { return Width_; }
  int Height() const { return Height_; }
  int BitCount() const { return BitCount_; }
  int WidthBytes() const { return WidthBytes_; }
  const TRGBQuad* ColorTable() const { return ColorTable_; }
  const TDIBPixelFormat& PixelFormat() const { return PixelFormat_; }

  // Rows counted from the top; unchecked: callers clip first.
  std::uint8_t* PixelAddr8(int X, int Y) const { return Row(Y) + X; }
  std::uint8_t* PixelAddr24(int X, int Y) const { return Row(Y) + std::ptrdiff_t{X} * 3; }
  std::uint8_t* PixelAddr32(int X, int Y) const { return Row(Y) + std::ptrdiff_t{X} * 4; }
  // Colour in pixel order: the low byte is blue.
  void SetPixel24(int X, int Y, std::uint32_t Color) const;
  std::uint32_t GetPixel24(int X, int Y) const;
  // Count >= 1 pixels downward from X, Y.
  void VertLine24(int X, int Y, std::uint32_t Color, int Count) const;

  // Rows counted from the bottom.
  std::uint8_t* ScanLine(int Y) const { return Row(Height_ - 1 - Y); }
  // The pixel at X, Y from the bottom as a `TColor`, or `PixelOutside`.
  TColor GetPixel(int X, int Y) const;

  // The clipping rectangle of `ClipToImage` and of the anti-aliased drawing.
  TRect ClipRect;
  // R := R and `ClipRect`; true when that is not empty.
  bool ClipToImage(TRect& R) const;

 private:
  std::uint8_t* Row(int Y) const { return PBits_ + std::ptrdiff_t{Y} * WidthBytes_; }

  std::uint8_t* PBits_ = nullptr;
  int Width_ = 0;
  int Height_ = 0;
  int BitCount_ = 0;
  int WidthBytes_ = 0;
  const TRGBQuad* ColorTable_ = nullptr;
  TDIBPixelFormat PixelFormat_;
};

// Checks a shape as new images need it: 1, 4, 8, 24 and 32 bits with 8-8-8 masks, 16 bits with 5-5-5
// or 5-6-5. Raises `EInvalidGraphicOperation` otherwise, and for sizes whose block exceeds
// `ImageMaxBytes`.
void CheckImageShape(int Width, int Height, int BitCount, const TDIBPixelFormat& PixelFormat);

// A memory-only image. Empty when it has no pixels.
class TPixelImage {
 public:
  TPixelImage() = default;
  // Zeroed pixels; raises as `CheckImageShape`, and std::bad_alloc.
  TPixelImage(int Width, int Height, int BitCount, const TDIBPixelFormat& PixelFormat,
              const TColorTable& Table);

  bool Empty() const { return Pixels.empty(); }
  int Width() const { return Width_; }
  int Height() const { return Height_; }
  int BitCount() const { return BitCount_; }
  int WidthBytes() const { return static_cast<int>(WidthBytesOf(Width_, BitCount_)); }
  // 2^`BitCount` up to 8 bits, else 0.
  int PaletteCount() const { return PaletteCountOf(BitCount_); }
  const TDIBPixelFormat& PixelFormat() const { return PixelFormat_; }
  static int PaletteCountOf(int BitCount) { return BitCount <= 8 ? 1 << BitCount : 0; }

  TColorTable ColorTable{};
  std::vector<std::uint8_t> Pixels;

  // A view with `ClipRect` the whole image.
  TPixelSurface Surface();

 private:
  int Width_ = 0;
  int Height_ = 0;
  int BitCount_ = 0;
  TDIBPixelFormat PixelFormat_ = PixelFormat888();
};

// The packed header of an image as GDI and stored files take it: the 40-byte header (top-down, the
// height negated), the three masks for 16 and 32 bits, then `PaletteCount` colour-table entries.
std::vector<std::uint8_t> BitmapInfoBytes(int Width, int Height, int BitCount,
                                          const TDIBPixelFormat& PixelFormat, const TColorTable& ColorTable);

}  // namespace orv
