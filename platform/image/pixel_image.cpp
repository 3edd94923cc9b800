/*
 * Checks and allocates pixel blocks, reads and writes single pixels through a view, and serialises
 * the header that describes a block. CheckImageShape runs before TPixelImage allocates, so later
 * size arithmetic stays within its limits. TPixelSurface owns nothing: it borrows the pixels and
 * the colour table by pointer. The 24-bit accessors count rows from the top, while GetPixel counts
 * them from the bottom.
 */
#include "platform/image/pixel_image.h"

#include <algorithm>

#include "platform/image/image_errors.h"

namespace orv {
namespace {

// Low byte first whatever the machine's byte order, so Put32 of 0x12345678 appends 78 56 34 12.
void Put16(std::vector<std::uint8_t>& Out, std::uint32_t V) {
  Out.push_back(static_cast<std::uint8_t>(V));
  Out.push_back(static_cast<std::uint8_t>(V >> 8));
}
void Put32(std::vector<std::uint8_t>& Out, std::uint32_t V) {
  Put16(Out, V & 0xFFFF);
  Put16(Out, V >> 16);
}

bool HasBitFields(int BitCount) { return BitCount == 16 || BitCount == 32; }

// Red in the low byte, from a pixel's blue, green and red bytes.
TColor ColorOf(std::uint32_t Blue, std::uint32_t Green, std::uint32_t Red) {
  return Red | Green << 8 | Blue << 16;
}

}  // namespace

// The row length is derived, not passed, so the block at PBits must have rows padded to 32-bit
// words: 3 pixels of 24 bits take 12 bytes, not 9.
TPixelSurface::TPixelSurface(std::uint8_t* PBits, int Width, int Height, int BitCount,
                             const TRGBQuad* ColorTable, const TDIBPixelFormat& PixelFormat)
    : ClipRect{0, 0, Width, Height},
      PBits_(PBits),
      Width_(Width),
      Height_(Height),
      BitCount_(BitCount),
      WidthBytes_(static_cast<int>(WidthBytesOf(Width, BitCount))),
      ColorTable_(ColorTable),
      PixelFormat_(PixelFormat) {}

// Neither the bounds nor the depth is checked, and the top byte of Color is ignored. The method is
// const because it changes the pixels pointed to, not the view.
void TPixelSurface::SetPixel24(int X, int Y, std::uint32_t Color) const {
  std::uint8_t* p = PixelAddr24(X, Y);
  p[0] = static_cast<std::uint8_t>(Color);
  p[1] = static_cast<std::uint8_t>(Color >> 8);
  p[2] = static_cast<std::uint8_t>(Color >> 16);
}

std::uint32_t TPixelSurface::GetPixel24(int X, int Y) const {
  const std::uint8_t* p = PixelAddr24(X, Y);
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
}

void TPixelSurface::VertLine24(int X, int Y, std::uint32_t Color, int Count) const {
  for (int i = 0; i < Count; ++i) SetPixel24(X, Y + i, Color);
}

TColor TPixelSurface::GetPixel(int X, int Y) const {
  // This has to come before ScanLine, which computes an address from any Y without checking it.
  if (X < 0 || X >= Width_ || Y < 0 || Y >= Height_ || PBits_ == nullptr) return PixelOutside;
  const std::uint8_t* row = ScanLine(Y);
  auto indexed = [&](unsigned Index) {
    const TRGBQuad& q = ColorTable_[Index];
    return ColorOf(q.Blue, q.Green, q.Red);
  };
  switch (BitCount_) {
    case 1:
      // The leftmost pixel is the highest bit: X = 10 reads byte 1, shifted right by 7 - 2 = 5.
      return indexed((row[X >> 3] >> (7 - (X & 7))) & 1);
    case 4:
      return indexed((row[X >> 1] >> ((X & 1) != 0 ? 0 : 4)) & 0xF);
    case 8:
      return indexed(row[X]);
    case 16: {
      const std::uint8_t* p = row + std::ptrdiff_t{X} * 2;
      return ColorOf(p[0], p[1], 0);
    }
    case 24: {
      const std::uint8_t* p = row + std::ptrdiff_t{X} * 3;
      return ColorOf(p[0], p[1], p[2]);
    }
    case 32: {
      const std::uint8_t* p = row + std::ptrdiff_t{X} * 4;
      return ColorOf(p[0], p[1], p[2]);
    }
    default:
      return PixelOutside;
  }
}

// R is changed even when the result is false, and may then have its edges crossed, so callers must
// not use it.
bool TPixelSurface::ClipToImage(TRect& R) const {
  R.Left = std::max(R.Left, ClipRect.Left);
  R.Top = std::max(R.Top, ClipRect.Top);
  R.Right = std::min(R.Right, ClipRect.Right);
  R.Bottom = std::min(R.Bottom, ClipRect.Bottom);
  return R.Left < R.Right && R.Top < R.Bottom;
}

// The depth is judged before the size, so a bad depth decides the error. The row length is
// compared with a quotient because the product of extreme sizes could overflow even 64 bits;
// Height is known to be at least 1 by then. At 24 bits, 30000 x 30000 has rows of 90000 bytes
// against a limit of 71582 and is refused.
void CheckImageShape(int Width, int Height, int BitCount, const TDIBPixelFormat& PixelFormat) {
  switch (BitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      if (!PixelFormatFits(BitCount, PixelFormat)) throw EInvalidGraphicOperation(SInvalidPixelFormat);
      break;
    default:
      throw EInvalidGraphicOperation(InvalidBitCountText(BitCount));
  }
  // Shapes that no 32-bit size holds cannot be made; the message is the one for a bad image.
  if (Width < 1 || Height < 1 || WidthBytesOf(Width, BitCount) > ImageMaxBytes / Height) {
    throw EInvalidGraphicOperation(SInvalidDIB);
  }
}

TPixelImage::TPixelImage(int Width, int Height, int BitCount, const TDIBPixelFormat& PixelFormat,
                         const TColorTable& Table)
    : ColorTable(Table), Width_(Width), Height_(Height), BitCount_(BitCount), PixelFormat_(PixelFormat) {
  CheckImageShape(Width, Height, BitCount, PixelFormat);
  Pixels.assign(static_cast<std::size_t>(WidthBytesOf(Width, BitCount) * Height), 0);
}

// The view points into this object's own Pixels and ColorTable, so it must not be used after the
// image is destroyed or Pixels is reallocated.
TPixelSurface TPixelImage::Surface() {
  return TPixelSurface(Pixels.data(), Width_, Height_, BitCount_, ColorTable.data(), PixelFormat_);
}

std::vector<std::uint8_t> BitmapInfoBytes(int Width, int Height, int BitCount,
                                          const TDIBPixelFormat& PixelFormat, const TColorTable& ColorTable) {
  const bool bitFields = HasBitFields(BitCount);
  const int paletteCount = TPixelImage::PaletteCountOf(BitCount);
  std::vector<std::uint8_t> out;
  // An upper bound, since masks and palette never occur together: 8 bits fill 40 + 1024 bytes, 16
  // bits 40 + 12, and 24 bits just 40.
  out.reserve(DibHeaderSize + DibMasksSize + 4 * paletteCount);
  constexpr std::uint32_t Planes = 1;
  Put32(out, DibHeaderSize);
  Put32(out, static_cast<std::uint32_t>(Width));
  Put32(out, static_cast<std::uint32_t>(-Height));  // top-down
  Put16(out, Planes);
  Put16(out, static_cast<std::uint32_t>(BitCount));
  Put32(out, bitFields ? DibCompressionBitFields : DibCompressionRGB);
  Put32(out, static_cast<std::uint32_t>(WidthBytesOf(Width, BitCount) * Height));
  // These 16 bytes complete the 40 announced in the first field. A colour count of 0 means the
  // full table for the depth.
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution and colour counts
  if (bitFields) {
    Put32(out, PixelFormat.RBitMask);
    Put32(out, PixelFormat.GBitMask);
    Put32(out, PixelFormat.BBitMask);
  }
  for (int i = 0; i < paletteCount; ++i) {
    const TRGBQuad& q = ColorTable[static_cast<std::size_t>(i)];
    out.insert(out.end(), {q.Blue, q.Green, q.Red, q.Reserved});
  }
  return out;
}

}  // namespace orv
