/*
 * Turns stored bitmap bytes into an image in one forward pass: header, channel masks if any,
 * colour table, then pixels. A single reader carries the position through these steps, so their
 * order must match the stored layout. Each check that fails raises the same error, and the picture
 * is built in a local image that is moved to the caller's at the end. The file form checks its own
 * header and hands the rest to the packed form.
 */
#include <cstdlib>

#include "platform/image/bmp.h"
#include "platform/image/image_errors.h"
#include "platform/os/byte_reader.h"

namespace orv {
namespace {

constexpr int MaxPaletteBits = 8;
constexpr std::uint32_t MaxColors = 256;

// The short core header fills only the size, dimensions and depth; the defaults then mean
// uncompressed pixels and a full colour table.
struct THeader {
  std::uint32_t Size = 0;
  std::int64_t Width = 0;
  // In 64 bits, so that even -2147483648 has an absolute value.
  std::int64_t Height = 0;  // as stored: negative for top-down rows
  int BitCount = 0;
  std::uint32_t Compression = DibCompressionRGB;
  std::uint32_t SizeImage = 0;
  std::uint32_t ColorsUsed = 0;
};

[[noreturn]] void Invalid() { throw EInvalidGraphic(SInvalidDIB); }

THeader ReadHeader(ByteReader& In, std::uint32_t Size) {
  THeader h;
  h.Size = Size;
  if (Size == DibCoreHeaderSize) {
    h.Width = In.U16LE();
    h.Height = In.U16LE();
    In.U16LE();  // planes
    h.BitCount = In.U16LE();
  } else if (Size == DibHeaderSize) {
    h.Width = static_cast<std::int32_t>(In.U32LE());
    h.Height = static_cast<std::int32_t>(In.U32LE());
    In.U16LE();  // planes
    h.BitCount = In.U16LE();
    h.Compression = In.U32LE();
    h.SizeImage = In.U32LE();
    In.U32LE();  // resolution
    In.U32LE();
    h.ColorsUsed = In.U32LE();
    In.U32LE();  // important colours
  } else {
    Invalid();
  }
  // The reads above are tested once here, which relies on the reader remembering a failure.
  if (In.Failed()) Invalid();
  return h;
}

void ReadColorTable(ByteReader& In, const THeader& H, TColorTable& Table) {
  // A stored count of 0 means a full table for the depth: 4 bits give 1 << 4 = 16 entries, while
  // 24 bits give none.
  std::uint32_t count = H.ColorsUsed;
  if (count == 0 && H.BitCount <= MaxPaletteBits) count = 1u << H.BitCount;
  if (count > MaxColors) count = MaxColors;
  // Core tables hold three bytes an entry, the others four; a wrong step would also shift the
  // pixels that follow.
  const bool core = H.Size == DibCoreHeaderSize;
  for (std::uint32_t i = 0; i < count; ++i) {
    TRGBQuad& q = Table[i];
    q.Blue = In.U8();
    q.Green = In.U8();
    q.Red = In.U8();
    if (!core) q.Reserved = In.U8();
  }
  if (In.Failed()) Invalid();
}

void ReadRows(ByteReader& In, bool TopDown, TPixelImage& Image) {
  const std::size_t rowBytes = static_cast<std::size_t>(Image.WidthBytes());
  if (In.Remaining() / rowBytes < static_cast<std::size_t>(Image.Height())) Invalid();
  TPixelSurface surface = Image.Surface();
  for (int row = 0; row < Image.Height(); ++row) {
    const std::span<const std::uint8_t> stored = In.Bytes(rowBytes);
    std::uint8_t* dest = TopDown ? surface.PixelAddr8(0, row) : surface.ScanLine(row);
    std::copy(stored.begin(), stored.end(), dest);
  }
}

}  // namespace

void ReadPackedDIB(std::span<const std::uint8_t> Bytes, TPixelImage& Image) {
  if (Bytes.empty()) {
    Image = TPixelImage();
    return;
  }
  ByteReader in(Bytes);
  const std::uint32_t size = in.U32LE();
  if (in.Failed()) Invalid();
  const THeader h = ReadHeader(in, size);

  // Without masks, 16-bit pixels are 5-5-5. Stored masks lie between header and colour table, so
  // they must be read before the table.
  TDIBPixelFormat format = h.BitCount == 16 ? PixelFormat555() : PixelFormat888();
  if (h.Compression == DibCompressionBitFields) {
    const std::uint32_t r = in.U32LE(), g = in.U32LE(), b = in.U32LE();
    if (in.Failed()) Invalid();
    format = MakeDIBPixelFormatMask(r, g, b);
  }
  TColorTable table{};
  ReadColorTable(in, h, table);

  const std::int64_t height = std::llabs(h.Height);
  if (h.Width < 1 || height < 1 || h.Width > ImageMaxBytes || height > ImageMaxBytes) Invalid();
  // Raises for depths and formats that cannot be made, before anything is allocated.
  CheckImageShape(static_cast<int>(h.Width), static_cast<int>(height), h.BitCount, format);

  const bool rle8 = h.Compression == DibCompressionRLE8, rle4 = h.Compression == DibCompressionRLE4;
  if (h.Compression != DibCompressionRGB && h.Compression != DibCompressionBitFields && !rle8 && !rle4)
    Invalid();
  // A run format belongs to one depth; any other pairing is no bitmap.
  if ((rle8 && h.BitCount != 8) || (rle4 && h.BitCount != 4)) Invalid();
  if (rle8 || rle4) {
    // The claimed size is checked before the span is taken from the reader.
    if (h.SizeImage > in.Remaining()) Invalid();
    const std::span<const std::uint8_t> data = in.Bytes(h.SizeImage);
    // An RLE image may claim a large area with few bytes; it is limited like every outside image.
    if (h.Width * height > ImageMaxPixels) Invalid();
    TPixelImage image(static_cast<int>(h.Width), static_cast<int>(height), h.BitCount, format, table);
    DecodeRle(data, rle4, image.Surface());
    Image = std::move(image);
    return;
  }
  // Division avoids a large product: with 100 rows of 32 bytes, 3199 bytes left give 31 and are
  // refused, before the image is allocated.
  if (WidthBytesOf(h.Width, h.BitCount) > static_cast<std::int64_t>(in.Remaining()) / height) Invalid();
  TPixelImage image(static_cast<int>(h.Width), static_cast<int>(height), h.BitCount, format, table);
  ReadRows(in, h.Height < 0, image);
  Image = std::move(image);
}

bool ReadBmpFile(std::span<const std::uint8_t> Bytes, TPixelImage& Image) {
  if (Bytes.empty()) return false;
  ByteReader in(Bytes);
  const std::uint16_t type = in.U16LE();
  in.Skip(BmpFileHeaderSize - 2);  // size, reserved words and pixel offset: the pixels follow the table
  // Covers a short header too, so the `subspan` below starts within Bytes.
  if (in.Failed() || type != BmpFileType) Invalid();
  ReadPackedDIB(Bytes.subspan(BmpFileHeaderSize), Image);
  return true;
}

}  // namespace orv
