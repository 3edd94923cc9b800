#include <algorithm>

#include "platform/image/image_errors.h"
#include "platform/image/tga.h"
#include "platform/os/byte_reader.h"

namespace orv {
namespace {

constexpr std::size_t TypeOffset = 2, WidthOffset = 12;

// Bytes a stored pixel takes: whole bytes for the true-colour depths, one for anything else.
int StoredPixelBytes(int Depth) {
  switch (Depth) {
    case 15:
    case 16:
      return 2;
    case 24:
      return 3;
    case 32:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

void ReadTga(std::span<const std::uint8_t> Bytes, TPixelImage& Image) {
  ByteReader in(Bytes);
  if (in.Remaining() < TgaHeaderSize) throw EInOutError(SReadBeyondEnd);
  in.Seek(TypeOffset);
  const std::uint8_t type = in.U8();
  in.Seek(WidthOffset);
  const int width = in.U16LE();
  const int height = in.U16LE();
  const int depth = in.U8();
  in.U8();  // descriptor: the origin bit is not followed
  if (width < 1 || height < 1) {
    Image = TPixelImage();
    return;
  }
  CheckImageShape(width, height, depth, PixelFormat888());
  const std::int64_t storedRow = std::int64_t{width} * StoredPixelBytes(depth);
  if (type == TgaTypeTrueColor) {
    if (storedRow * height > static_cast<std::int64_t>(in.Remaining())) throw EInOutError(SReadBeyondEnd);
  } else if (std::int64_t{width} * height > ImageMaxPixels) {
    throw EInvalidGraphic(SInvalidDIB);
  }
  TPixelImage image(width, height, depth, PixelFormat888(), TColorTable{});
  if (type == TgaTypeTrueColor) {
    const TPixelSurface surface = image.Surface();
    // Depths below eight bits store a byte a pixel: only as much as the row holds is kept.
    const std::size_t kept = static_cast<std::size_t>(std::min<std::int64_t>(storedRow, image.WidthBytes()));
    for (int row = 0; row < height; ++row) {
      const std::span<const std::uint8_t> stored = in.Bytes(static_cast<std::size_t>(storedRow));
      std::copy_n(stored.begin(), kept, surface.ScanLine(row));
    }
  }
  Image = std::move(image);
}

}  // namespace orv
