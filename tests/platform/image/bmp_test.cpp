/*
 * Builds bitmaps byte by byte, reads them and compares the pixels, colour tables and masks with
 * values worked out by hand. Whatever the stored row order, a read image keeps its rows from the
 * top, and several tests rest on that. GetPixel and ScanLine count rows from the bottom,
 * GetPixel24 from the top. Further tests cover the run-length formats, rejected input, which must
 * leave the target image as it was, and files written and read again.
 */
#include "platform/image/bmp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "image_files.h"
#include "platform/image/image_errors.h"

namespace orv {
namespace {

using test::Bytes;
using test::TBmpSpec;

// Entry i holds blue 3i, green 255 - i and red 7i, cut to a byte, so a wrong index or swapped
// channels show up. Entry 5 is 15, 250, 35.
std::vector<TRGBQuad> Palette(int Count) {
  std::vector<TRGBQuad> p;
  p.reserve(static_cast<std::size_t>(Count));
  for (int i = 0; i < Count; ++i) {
    p.push_back(TRGBQuad{static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>(i * 7), 0});
  }
  return p;
}

// The image's rows from the top, each WidthBytes long.
Bytes TopDownRows(const Bytes& Stored, int RowBytes, int Height, bool StoredTopDown) {
  Bytes out;
  for (int r = 0; r < Height; ++r) {
    // For three rows stored bottom-up, image row 0 is stored row 2.
    const int s = StoredTopDown ? r : Height - 1 - r;
    out.insert(out.end(), Stored.begin() + s * RowBytes, Stored.begin() + (s + 1) * RowBytes);
  }
  return out;
}

// One stored layout and the red mask expected after reading it; 16 bits without masks mean five
// bits a channel.
struct TDepthCase {
  int BitCount;
  bool TopDown;
  std::vector<std::uint32_t> Masks;  // bit fields when not empty
  std::uint32_t ExpectedRMask;
};

TEST(BmpRead, EveryDepthInBothRowOrders) {
  const TDepthCase cases[] = {
      {1, false, {}, Mask888R},
      {1, true, {}, Mask888R},
      {4, false, {}, Mask888R},
      {8, false, {}, Mask888R},
      {8, true, {}, Mask888R},
      {16, false, {}, Mask555R},
      {24, false, {}, Mask888R},
      {24, true, {}, Mask888R},
      {32, false, {}, Mask888R},
      {16, true, {Mask565R, Mask565G, Mask565B}, Mask565R},
      {32, false, {Mask888R, Mask888G, Mask888B}, Mask888R},
  };
  for (const TDepthCase& c : cases) {
    SCOPED_TRACE("bits " + std::to_string(c.BitCount) + (c.TopDown ? " top-down" : " bottom-up"));
    constexpr int Width = 7, Height = 3;
    // Rows are padded to four bytes: 7 pixels take 4 bytes at 1 bit and 24, not 21, at 24 bits.
    const int rowBytes = static_cast<int>(WidthBytesOf(Width, c.BitCount));
    // A negative height marks rows stored from the top.
    TBmpSpec spec{.Width = Width, .Height = c.TopDown ? -Height : Height, .BitCount = c.BitCount};
    if (!c.Masks.empty()) {
      spec.Compression = DibCompressionBitFields;
      spec.Masks = c.Masks;
    }
    // Depths up to 8 bits index a table of 2 to the power of the depth, so 4 bits need 16 entries.
    if (c.BitCount <= 8) spec.Palette = Palette(1 << c.BitCount);
    spec.Data = test::Pattern(static_cast<std::size_t>(rowBytes) * Height, c.BitCount);
    TPixelImage image;
    ReadPackedDIB(test::PackedDib(spec), image);
    ASSERT_EQ(image.Width(), Width);
    ASSERT_EQ(image.Height(), Height);
    EXPECT_EQ(image.BitCount(), c.BitCount);
    EXPECT_EQ(image.PixelFormat().RBitMask, c.ExpectedRMask);
    // Compares whole rows, padding bytes included.
    EXPECT_EQ(image.Pixels, TopDownRows(spec.Data, rowBytes, Height, c.TopDown));
    if (c.BitCount <= 8) {
      EXPECT_EQ(image.ColorTable[1], spec.Palette[1]);
    }
  }
}

TEST(BmpRead, PixelsAreAddressedFromTheTopAndFromTheBottom) {
  // 2 x 2, 24 bits, bottom-up: the first stored row is the bottom one.
  TBmpSpec spec{.Width = 2, .Height = 2, .BitCount = 24};
  // Each row is 6 bytes of pixels and 2 of padding. The bytes run blue, green, red, so the first
  // pixel is blue 1, green 2, red 3.
  spec.Data = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  TPixelImage image;
  ReadPackedDIB(test::PackedDib(spec), image);
  const TPixelSurface s = image.Surface();
  EXPECT_EQ(s.GetPixel(0, 0), 0x010203u);    // bottom-left, red in the low byte
  EXPECT_EQ(s.GetPixel24(0, 0), 0x090807u);  // top-left, in pixel order
  // Columns run from 0 to 1, so 2 is just outside.
  EXPECT_EQ(s.GetPixel(2, 0), PixelOutside);
  EXPECT_EQ(s.GetPixel(0, -1), PixelOutside);
}

TEST(BmpRead, IndexedAndSixteenBitPixelsAsColors) {
  TBmpSpec spec{.Width = 2, .Height = 1, .BitCount = 8, .Palette = Palette(256)};
  spec.Data = {5, 200, 0, 0};
  TPixelImage image;
  ReadPackedDIB(test::PackedDib(spec), image);
  // Pixel 1 holds index 200: red 1400 % 256 = 120, green 55 and blue 600 % 256 = 88, with red in
  // the low byte.
  EXPECT_EQ(image.Surface().GetPixel(1, 0),
            TColor{200 * 7 % 256} | TColor{55} << 8 | TColor{600 % 256} << 16);

  TBmpSpec sixteen{.Width = 1, .Height = 1, .BitCount = 16, .Data = {0x34, 0x12, 0, 0}};
  ReadPackedDIB(test::PackedDib(sixteen), image);
  // The two bytes make 0x1234. It is not widened into channels; taken as 0x001234, its first and
  // third bytes change places.
  EXPECT_EQ(image.Surface().GetPixel(0, 0), 0x341200u);  // the raw value, bytes exchanged
}

TEST(BmpRead, CoreHeaderReadsThreeByteColorEntries) {
  TBmpSpec spec{.Width = 3, .Height = 1, .BitCount = 4, .Core = true, .Palette = Palette(16)};
  // The high nibble comes first, so the three pixels are 1, 15 and 2.
  spec.Data = {0x1F, 0x20, 0, 0};
  TPixelImage image;
  ReadPackedDIB(test::PackedDib(spec), image);
  // Entries of three bytes have no reserved byte, and it reads as 0. Taking them for four bytes
  // would shift every entry after the first.
  EXPECT_EQ(image.ColorTable[15], (TRGBQuad{45, 240, 105, 0}));
  EXPECT_EQ(image.Surface().GetPixel(1, 0), TColor{105} | TColor{240} << 8 | TColor{45} << 16);
  EXPECT_EQ(image.Surface().GetPixel(2, 0), TColor{14} | TColor{253} << 8 | TColor{6} << 16);
}

TEST(BmpRead, Rle8RunsLiteralsDeltasAndUnreadPixels) {
  TBmpSpec spec{
      .Width = 4, .Height = 3, .BitCount = 8, .Compression = DibCompressionRLE8, .Palette = Palette(256)};
  // In order: two pixels of 5; a move 1 right and 1 up, from column 2 to column 3 of the next row;
  // one 9; end of line; three literals and a pad byte to keep an even length; end of bitmap. The
  // two bytes after the end must be ignored.
  spec.Data = {2, 5, 0, 2, 1, 1, 1, 9, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1, 0xEE, 0xEE};
  TPixelImage image;
  ReadPackedDIB(test::PackedDib(spec), image);
  // Pixels that the move or the line end skipped read as 0.
  const Bytes bottomUp[] = {{5, 5, 0, 0}, {0, 0, 0, 9}, {1, 2, 3, 0}};
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(Bytes(image.Surface().ScanLine(y), image.Surface().ScanLine(y) + 4), bottomUp[y]) << y;
  }
}

TEST(BmpRead, Rle4AlternatesNibbles) {
  TBmpSpec spec{
      .Width = 5, .Height = 2, .BitCount = 4, .Compression = DibCompressionRLE4, .Palette = Palette(16)};
  // A run of five alternates the nibbles 1 and 2, giving 1, 2, 1, 2, 1. After the line end come
  // three literal nibbles, 3, 4 and 5, in two bytes, so no pad byte is needed.
  spec.Data = {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1};
  TPixelImage image;
  ReadPackedDIB(test::PackedDib(spec), image);
  const TPixelSurface s = image.Surface();
  EXPECT_EQ(Bytes(s.ScanLine(0), s.ScanLine(0) + 4), (Bytes{0x12, 0x12, 0x10, 0}));
  EXPECT_EQ(Bytes(s.ScanLine(1), s.ScanLine(1) + 4), (Bytes{0x34, 0x50, 0x00, 0}));
}

TEST(BmpRead, RunsAndMovesStopAtTheImageEdges) {
  TBmpSpec spec{
      .Width = 4, .Height = 2, .BitCount = 8, .Compression = DibCompressionRLE8, .Palette = Palette(256)};
  // A run longer than the row, a literal longer than the row, then a move far beyond the image.
  spec.Data = {200, 6, 0, 0, 0, 6, 1, 2, 3, 4, 5, 6, 0, 2, 255, 255, 9, 9};
  TPixelImage image;
  ReadPackedDIB(test::PackedDib(spec), image);
  // The run of 200 fills the four pixels of the bottom row and stops. Of the six literals four are
  // kept, and all six are consumed so that the next code is read from the right place. The run
  // after the far move writes nothing. The top row comes first in Pixels.
  EXPECT_EQ(image.Pixels, (Bytes{1, 2, 3, 4, 6, 6, 6, 6}));
}

// One bad header or data block, and the exact message that reading it must raise.
struct TBadCase {
  const char* Name;
  TBmpSpec Spec;
  std::string Message;
};

TEST(BmpRead, BadBitmapsRaiseAndLeaveTheImage) {
  const std::string invalid = SInvalidDIB;
  // Among the edges: two 8-byte rows need 16 bytes and get 15; the lowest 32-bit height has no
  // positive counterpart; and two bytes of run data can claim 900 million pixels, so the size must
  // be refused from the header and not from the amount of data.
  const TBadCase cases[] = {
      {"header of 108", {.Width = 1, .Height = 1, .Data = Bytes(4), .HeaderSize = 108}, invalid},
      {"pixels one byte short", {.Width = 2, .Height = 2, .Data = Bytes(15)}, invalid},
      {"no width", {.Width = 0, .Height = 1}, invalid},
      {"negative width", {.Width = -3, .Height = 1, .Data = Bytes(12)}, invalid},
      {"lowest height", {.Width = 1, .Height = INT32_MIN, .Data = Bytes(4)}, invalid},
      {"huge claimed size", {.Width = 0x7FFFFFF0, .Height = 0x7FFFFFF0, .Data = Bytes(64)}, invalid},
      {"unknown compression", {.Width = 1, .Height = 1, .Compression = 4, .Data = Bytes(4)}, invalid},
      {"run format of another depth",
       {.Width = 1, .Height = 1, .BitCount = 24, .Compression = DibCompressionRLE8, .Data = {0, 1}},
       invalid},
      {"runs longer than the bytes",
       {.Width = 1,
        .Height = 1,
        .BitCount = 8,
        .Compression = DibCompressionRLE8,
        .Data = {0, 1},
        .SizeImage = 3},
       invalid},
      {"run image beyond the pixel limit",
       {.Width = 30000, .Height = 30000, .BitCount = 8, .Compression = DibCompressionRLE8, .Data = {0, 1}},
       invalid},
      {"bit count 15",
       {.Width = 1, .Height = 1, .BitCount = 15, .Data = Bytes(4)},
       "Bitcount in invalid (15)"},
      {"ten-bit channels",
       {.Width = 1,
        .Height = 1,
        .BitCount = 32,
        .Compression = DibCompressionBitFields,
        .Masks = {0x3FF00000, 0xFFC00, 0x3FF},
        .Data = Bytes(4)},
       SInvalidPixelFormat},
  };
  // The same image serves every case; its size and the 42 show whether a failed read touched it.
  TPixelImage image(1, 1, 24, PixelFormat888(), TColorTable{});
  image.Pixels[0] = 42;
  for (const TBadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      ReadPackedDIB(test::PackedDib(c.Spec), image);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.Message);
    }
    EXPECT_EQ(image.Width(), 1);
    EXPECT_EQ(image.Pixels[0], 42);
  }
  // Two bytes cannot even hold the four-byte header size.
  EXPECT_THROW(ReadPackedDIB(Bytes{40, 0}, image), EInvalidGraphic);
}

TEST(BmpFile, EmptyFileChangesNothingShortOrForeignFilesRaise) {
  TPixelImage image(1, 1, 8, PixelFormat888(), TColorTable{});
  // An empty file is no error: the result is false and the image stays.
  EXPECT_FALSE(ReadBmpFile({}, image));
  EXPECT_EQ(image.Width(), 1);
  // Ten bytes are fewer than the 14 of the file header.
  EXPECT_THROW(ReadBmpFile(Bytes(10, 'B'), image), EInvalidGraphic);
  Bytes foreign = test::BmpFile(TBmpSpec{.Width = 1, .Height = 1, .Data = Bytes(4)});
  // A bitmap file starts with the letters BM; the rest of this one is left as built.
  foreign[1] = 'X';
  EXPECT_THROW(ReadBmpFile(foreign, image), EInvalidGraphic);
  EXPECT_EQ(image.BitCount(), 8);
}

TEST(BmpFile, BottomUpFileAndItsTopDownRewriteLoadAlike) {
  // Five pixels of three bytes take 15 bytes, padded to 16, for three rows.
  TBmpSpec spec{.Width = 5, .Height = 3, .BitCount = 24, .Data = test::Pattern(16 * 3)};
  TPixelImage first;
  ASSERT_TRUE(ReadBmpFile(test::BmpFile(spec), first));
  const Bytes rewritten = WriteBmpFile(
      BitmapInfoBytes(first.Width(), first.Height(), first.BitCount(), first.PixelFormat(), first.ColorTable),
      first.Pixels);
  std::int32_t storedHeight = 0;
  // The height lies 8 bytes into the info header, which follows the 14-byte file header. It is
  // copied out because its address need not be aligned.
  std::memcpy(&storedHeight, &rewritten[14 + 8], 4);
  // Pixels hold the top row first, so the file is written with a negative height and the rows need
  // no reordering.
  EXPECT_EQ(storedHeight, -3);
  TPixelImage second;
  ASSERT_TRUE(ReadBmpFile(rewritten, second));
  EXPECT_EQ(second.Pixels, first.Pixels);
  EXPECT_EQ(second.Surface().GetPixel(4, 0), first.Surface().GetPixel(4, 0));
}

TEST(BmpFile, SixteenAndEightBitImagesKeepMasksAndTablesThroughTheirRewrite) {
  TPixelImage image(3, 2, 16, MakeDIBPixelFormat(5, 6, 5), TColorTable{});
  // Fills the padding too: rows of 6 bytes take 8, and the comparison below covers all of them.
  image.Pixels = test::Pattern(image.Pixels.size());
  TPixelImage back;
  ReadPackedDIB(
      WritePackedDIB(BitmapInfoBytes(3, 2, 16, image.PixelFormat(), image.ColorTable), image.Pixels), back);
  EXPECT_EQ(back.PixelFormat().GBitMask, Mask565G);
  EXPECT_EQ(back.Pixels, image.Pixels);

  TPixelImage indexed(3, 2, 8, PixelFormat888(), TColorTable{});
  // The last entry, so a table cut short would be noticed.
  indexed.ColorTable[255] = TRGBQuad{1, 2, 3, 0};
  ReadPackedDIB(
      WritePackedDIB(BitmapInfoBytes(3, 2, 8, PixelFormat888(), indexed.ColorTable), indexed.Pixels), back);
  EXPECT_EQ(back.ColorTable[255], indexed.ColorTable[255]);
}

TEST(PixelFormat, PacksAndUnpacksChannels) {
  const TDIBPixelFormat f565 = MakeDIBPixelFormatMask(Mask565R, Mask565G, Mask565B);
  EXPECT_EQ(f565.GBitCount, 6u);
  EXPECT_EQ(f565.RBitMask, Mask565R);
  // Each channel keeps its top bits: red 0xFF becomes 31 at bit 11, green 0x80 becomes 32 at bit 5
  // and blue 0x08 becomes 1.
  EXPECT_EQ(PackDIBPixel(f565, 0xFF, 0x80, 0x08), 0xF800u | 0x400u | 0x1u);
  std::uint32_t r = 0, g = 0, b = 0;
  UnpackDIBPixel(PixelFormat555(), 0x7FFF, r, g, b);
  EXPECT_EQ(r, 255u);
  EXPECT_EQ(g, 255u);
  EXPECT_EQ(b, 255u);
  UnpackDIBPixel(PixelFormat555(), 0x4210, r, g, b);  // 10000 in each channel
  // Unpacking fills the low bits with the channel's own top bits, so full stays 255. Here 16 gives
  // 16 * 8 + 16 / 4 = 132, or 0x84.
  EXPECT_EQ((std::array{r, g, b}), (std::array{0x84u, 0x84u, 0x84u}));
  UnpackDIBPixel(f565, 0x0400, r, g, b);  // green 100000 of six bits
  // With six bits, 32 gives 32 * 4 + 32 / 16 = 130, or 0x82.
  EXPECT_EQ(g, 0x82u);
  UnpackDIBPixel(PixelFormat888(), 0x123456, r, g, b);
  EXPECT_EQ(r, 0x12u);
  EXPECT_EQ(b, 0x56u);
  EXPECT_EQ(CountMaskBits(0x0FF0), 8);
}

}  // namespace
}  // namespace orv
