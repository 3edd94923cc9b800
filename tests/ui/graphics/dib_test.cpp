/*
 * Checks the bitmap class TDIB: size and depth changes, pixel addressing, image sharing, drawing,
 * streams, the clipboard and file formats. Images come in two kinds, memory-only and section (the
 * last constructor argument, true or false), and several tests run or mix both. Most tests set
 * known pixels, run one operation and read the result back, either through the top-counted
 * GetPixel24, which gives red in the high byte, or through the bottom-counted GetPixel, which
 * gives a colour with red in the low byte. Failure tests also check that the earlier image
 * survives. The palette manager and the scratch image are shared beyond one test, so their tests
 * compare against a starting count or release what they acquire.
 */
#include "ui/graphics/dib.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "../../platform/image/image_files.h"
#include "../../platform/png/png_writer.h"
#include "platform/image/image_errors.h"
#include "platform/image/pixel_format.h"
#include "platform/os/utf16.h"

namespace orv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit screen-compatible target whose pixels the test reads back.
class TTarget {
 public:
  // The last argument asks for a section image, which a device context can draw into while At
  // reads the same pixels.
  TTarget(int Width, int Height) : Dib_(Width, Height, 24, false) {}
  HDC DC() { return Dib_.GetDC(); }
  std::uint32_t At(int X, int Y) {
    // GDI may still hold drawing calls in its batch; without the flush the direct read could see
    // pixels from before the drawing.
    GdiFlush();
    return Dib_.GetPixel24(X, Y);
  }

 private:
  TDIB Dib_;
};

// Gives each pixel of the small test images its own value, so a shifted or swapped copy shows up.
// Pixel (2, 2) becomes 0x010203 * 3 + 0x200000 = 0x230609.
void Fill(TDIB& Dib) {
  for (int y = 0; y < Dib.Height(); ++y) {
    for (int x = 0; x < Dib.Width(); ++x)
      Dib.SetPixel24(x, y, static_cast<std::uint32_t>(0x010203 * (x + 1) + 0x100000 * y));
  }
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be loaded right after the call.
void WriteFile(const std::string& Path, const Bytes& Data) {
  std::ofstream(Path, std::ios::binary)
      .write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
}

TEST(DIB, SetSizeKeepsTheSameShapeAndEmptiesBelowOne) {
  TDIB dib(4, 3, 24, true);
  dib.SetPixel24(1, 1, 0xABCDEF);
  const TDIBSharedImage* before = &dib.Image();
  // The same width, height and depth must keep both the image object and its pixels; the next call
  // changes only the width and gets a new, zeroed image.
  dib.SetSize(4, 3, 24);
  EXPECT_EQ(&dib.Image(), before);
  EXPECT_EQ(dib.GetPixel24(1, 1), 0xABCDEFu);
  dib.SetSize(5, 3, 24);
  EXPECT_NE(&dib.Image(), before);
  EXPECT_EQ(dib.GetPixel24(1, 1), 0u);
  EXPECT_EQ(dib.ClipRect, (TRect{0, 0, 5, 3}));
  dib.SetWidth(0);
  EXPECT_TRUE(dib.Empty());
  // Setting one side of an emptied bitmap makes an image again, with width 1 and 8 bits for what
  // was not given.
  dib.SetHeight(7);
  EXPECT_EQ(dib.BitCount(), 8);
  EXPECT_EQ(dib.Width(), 1);
}

TEST(DIB, BottomAndTopCountedAddressing) {
  TDIB dib(3, 2, 24, false);
  dib.SetPixel24(0, 0, 0x0000FF);            // top-left, blue in pixel order
  dib.SetPixel24(0, 1, 0xFF0000);            // bottom-left, red
  EXPECT_EQ(dib.GetPixel(0, 0), 0x0000FFu);  // bottom-left as a colour: red in the low byte
  EXPECT_EQ(dib.GetPixel(0, 1), 0xFF0000u);
  // Column 3 is one past the last of three, so the read yields the marker value and no pixel.
  EXPECT_EQ(dib.GetPixel(3, 0), PixelOutside);
  EXPECT_EQ(dib.ScanLine(0), dib.PixelAddr24(0, 1));
}

TEST(DIB, AssignSharesAndCanvasDrawingMakesACopy) {
  TDIB first(4, 4, 24, false);
  Fill(first);
  TDIB second;
  second.Assign(&first);
  // Assign shares the image object itself; the copy is put off until one of the two bitmaps is
  // drawn on.
  EXPECT_EQ(&second.Image(), &first.Image());
  TCanvas& canvas = second.GetCanvas();
  canvas.Brush().SetColor(0x00FF00);
  canvas.FillRect(TRect{0, 0, 4, 4});
  GdiFlush();
  EXPECT_NE(&second.Image(), &first.Image());
  EXPECT_EQ(second.GetPixel24(2, 2), 0x00FF00u);
  // The first bitmap still holds the value from Fill at (2, 2), so the green went only into the
  // second one's own image.
  EXPECT_EQ(first.GetPixel24(2, 2), 0x010203u * 3 + 0x200000u);
}

// A picture of another kind: a green square with a red top-left pixel.
class TSquare final : public TGraphic {
 public:
  int Width() const override { return 3; }
  int Height() const override { return 2; }
  bool Empty() const override { return false; }
  void Draw(TCanvas& Canvas, const TRect& Rect) override {
    Canvas.Brush().SetColor(0x00FF00);
    Canvas.FillRect(Rect);
    Canvas.SetPixel(Rect.Left, Rect.Top, 0x0000FF);
  }
};

TEST(DIB, OtherGraphicsAreDrawnIntoATwentyFourBitCopy) {
  TSquare square;
  // Starts with another size and depth, so the checks below show that Assign replaces both.
  TDIB dib(9, 9, 8, true);
  dib.Assign(&square);
  ASSERT_EQ(dib.BitCount(), 24);
  ASSERT_EQ(dib.Width(), 3);
  // With two rows, bottom-counted row 1 is the top row, where the square put its red pixel.
  EXPECT_EQ(dib.GetPixel(0, 1), 0x0000FFu);
  EXPECT_EQ(dib.GetPixel(2, 0), 0x00FF00u);
  dib.Assign(nullptr);
  EXPECT_TRUE(dib.Empty());
}

TEST(DIB, DrawsToDeviceContextsFromBothKindsOfImage) {
  for (const bool memory : {true, false}) {
    SCOPED_TRACE(memory ? "memory-only" : "section");
    TDIB dib(4, 3, 24, memory);
    Fill(dib);
    TTarget target(8, 8);
    // Copies 3 x 2 pixels from (1, 1) to (2, 1), so columns 2 to 4 and rows 1 to 2 are covered.
    // Source (3, 2) lands on (4, 2), while (1, 1) just left of the area and (2, 3) just below it
    // must stay 0.
    dib.DrawToDC(target.DC(), 2, 1, TDIBArea{1, 1, 3, 2});
    EXPECT_EQ(target.At(2, 1), dib.GetPixel24(1, 1));
    EXPECT_EQ(target.At(4, 2), dib.GetPixel24(3, 2));
    EXPECT_EQ(target.At(1, 1), 0u);
    EXPECT_EQ(target.At(2, 3), 0u);
    EXPECT_EQ(dib.Image().MemoryImage, memory);  // drawing does not convert

    TTarget stretched(8, 8);
    // Doubles both sides, so the target's (7, 5) comes from source (7 / 2, 5 / 2) = (3, 2).
    dib.StretchDrawToDC(stretched.DC(), TDIBArea{0, 0, 8, 6}, TDIBArea{0, 0, 4, 3});
    EXPECT_EQ(stretched.At(7, 5), dib.GetPixel24(3, 2));

    TTarget viaCanvas(8, 8);
    TCanvas canvas;
    canvas.SetHandle(viaCanvas.DC());
    canvas.Draw(1, 1, dib);
    // The device context belongs to viaCanvas; the canvas lets go of it before the pixels are
    // read.
    canvas.SetHandle(nullptr);
    EXPECT_EQ(viaCanvas.At(1, 1), dib.GetPixel24(0, 0));
  }
}

TEST(DIB, StreamsRoundTripAndBadDataLeavesTheImage) {
  TDIB dib(5, 3, 24, true);
  Fill(dib);
  TMemoryStream stream;
  dib.SaveToStream(stream);
  // Saving leaves the position at the end of the data, so it must go back to 0 before loading.
  stream.SetPosition(0);
  TDIB back;
  back.LoadFromStream(stream);
  ASSERT_EQ(back.Width(), 5);
  EXPECT_EQ(std::memcmp(back.GetPBits(), dib.GetPBits(), static_cast<std::size_t>(dib.Size())), 0);
  EXPECT_TRUE(back.Image().MemoryImage);

  TMemoryStream empty;
  // An empty stream is no error: the load returns and the 5-pixel-wide image stays.
  back.LoadFromStream(empty);
  EXPECT_EQ(back.Width(), 5);

  test::TBmpSpec bad{.Width = 1, .Height = 1, .Data = Bytes(4), .HeaderSize = 108};
  const Bytes file = test::BmpFile(bad);
  TMemoryStream badStream(std::as_bytes(std::span(file)));
  try {
    back.LoadFromStream(badStream);
    // Reached only if the load did not throw. The try block is used in place of EXPECT_THROW
    // because the message is checked too.
    ADD_FAILURE();
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "DIB is invalid");
  }
  EXPECT_EQ(back.Width(), 5);

  TMemoryStream data;
  // WriteData and ReadData are a second pair beside the stream calls and must round-trip on their
  // own.
  dib.WriteData(data);
  data.SetPosition(0);
  TDIB fromData;
  fromData.ReadData(data);
  EXPECT_EQ(fromData.GetPixel(4, 2), dib.GetPixel(4, 2));
}

TEST(DIB, ClipboardFormatHoldsThePackedBitmap) {
  TDIB dib(3, 2, 24, false);
  Fill(dib);
  UINT format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  dib.SaveToClipboardFormat(format, data, palette);
  EXPECT_EQ(format, static_cast<UINT>(CF_DIB));
  TDIB back;
  back.LoadFromClipboardFormat(format, data, palette);
  // The handle was never handed to the clipboard, so it still belongs to the test, which frees it
  // once the load has taken its copy.
  GlobalFree(data);
  EXPECT_EQ(back.GetPixel24(2, 1), dib.GetPixel24(2, 1));
}

TEST(DIB, FilesByExtensionWhateverItsCase) {
  const std::string dir = testing::TempDir();
  // The six data bytes are two pixels stored blue, green, red; the second, 4, 5, 6, reads back as
  // 0x060504.
  WriteFile(dir + "strip.Tga", test::TgaFile(2, 2, 1, 24, {1, 2, 3, 4, 5, 6}));
  TDIB dib;
  dib.LoadFromFile(dir + "strip.Tga");
  EXPECT_EQ(dib.GetPixel24(1, 0), 0x060504u);
  EXPECT_TRUE(dib.Image().MemoryImage);

  WriteFile(dir + "sixteen.tga", test::TgaFile(2, 1, 1, 16, {1, 2}));
  // A 16-bit TGA is refused, and the next line shows that the strip loaded before is still there.
  EXPECT_THROW(dib.LoadFromFile(dir + "sixteen.tga"), EInvalidGraphicOperation);
  EXPECT_EQ(dib.GetPixel24(1, 0), 0x060504u);

  // A PNG with alpha: premultiplied 32 bits; without: 24 bits.
  test::TPngSpec rgba{2, 1, 6, 8, false, {200, 100, 50, 128, 10, 20, 30, 255}};
  WriteFile(dir + "alpha.PNG", test::WritePng(rgba));
  dib.LoadFromFile(dir + "alpha.PNG");
  ASSERT_EQ(dib.BitCount(), 32);
  const std::uint8_t* p = dib.PixelAddr32(0, 0);
  // Stored blue, green, red, alpha, each colour times alpha and shifted right by 8. The first
  // pixel gives 25, 50, 100, 128. The shift divides by 256 and not 255, so even the opaque pixel
  // loses one step: 30 * 255 >> 8 is 29.
  EXPECT_EQ(Bytes(p, p + 8), (Bytes{50 * 128 >> 8, 100 * 128 >> 8, 200 * 128 >> 8, 128, 30 * 255 >> 8,
                                    20 * 255 >> 8, 10 * 255 >> 8, 255}));
  test::TPngSpec rgb{1, 1, 2, 8, false, {1, 2, 3}};
  WriteFile(dir + "plain.png", test::WritePng(rgb));
  dib.LoadFromFile(dir + "plain.png");
  EXPECT_EQ(dib.BitCount(), 24);
  EXPECT_EQ(dib.GetPixel24(0, 0), 0x010203u);

  // A missing file raises the I/O error, a different type from those for content that cannot be
  // used.
  EXPECT_THROW(dib.LoadFromFile(dir + "missing.bmp"), EInOutError);
  std::remove((dir + "strip.Tga").c_str());
  std::remove((dir + "sixteen.tga").c_str());
  std::remove((dir + "alpha.PNG").c_str());
  std::remove((dir + "plain.png").c_str());
}

TEST(DIB, EqualColorTablesShareOnePalette) {
  // The manager outlives this test and may already hold palettes, so the checks are relative to
  // this count.
  const std::size_t before = PaletteManager().Count();
  TColorTable table{};
  table[3] = TRGBQuad{10, 20, 30, 0};
  {
    // One memory-only and one section image: the palette depends on the colour table and not on
    // the kind of image.
    TDIB a(2, 2, 8, true), b(2, 2, 8, false);
    a.SetColorTable(table);
    b.SetColorTable(table);
    const HPALETTE pa = a.GetPalette();
    EXPECT_NE(pa, nullptr);
    EXPECT_EQ(b.GetPalette(), pa);
    EXPECT_EQ(PaletteManager().Count(), before + 1);
    // The table entry is ordered blue, green, red, so {10, 20, 30} is RGB(30, 20, 10), found at
    // its own index 3.
    EXPECT_EQ(GetNearestPaletteIndex(pa, RGB(30, 20, 10)), 3u);
  }
  // Both bitmaps have left their scope, and the shared palette must go with its last user.
  EXPECT_EQ(PaletteManager().Count(), before);
}

TEST(DIB, DepthConversionKeepsColors) {
  TDIB dib(3, 1, 8, true);
  TColorTable table{};
  table[1] = TRGBQuad{0x10, 0x20, 0x30, 0};
  dib.SetColorTable(table);
  *dib.PixelAddr8(2, 0) = 1;
  dib.SetBitCount(24);
  ASSERT_EQ(dib.BitCount(), 24);
  EXPECT_EQ(dib.GetPixel24(2, 0), 0x302010u);
  // The format has to be set before the depth changes, since the conversion to 16 bits packs with
  // it.
  dib.PixelFormat = MakeDIBPixelFormat(5, 6, 5);
  dib.SetBitCount(16);
  // PixelAddr8 counts bytes: pixel 2 at two bytes each starts at offset 4.
  const std::uint8_t* p = dib.PixelAddr8(4, 0);
  EXPECT_EQ(p[0] | p[1] << 8, static_cast<int>(PackDIBPixel(dib.NowPixelFormat(), 0x30, 0x20, 0x10)));
  // To 8 bits through GDI's colour matching on the fixed table: white stays white.
  TDIB white(2, 1, 24, true);
  white.SetPixel24(0, 0, 0xFFFFFF);
  white.SetBitCount(8);
  EXPECT_EQ(white.GetPixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(white.GetPixel(1, 0), 0u);
}

TEST(DIB, SixteenBitImagesAreMadeAndConvertedBothWays) {
  // A sized 16-bit image is 5-5-5; to and from 16 bits the format follows the depth.
  TDIB dib(2, 1, 16, true);
  ASSERT_EQ(dib.BitCount(), 16);
  EXPECT_TRUE(SameMasks(dib.NowPixelFormat(), PixelFormat555()));
  // In 5-5-5 the channels become 31, 16 and 1, which packs to 0x7E01.
  const std::uint32_t v = PackDIBPixel(PixelFormat555(), 0xF8, 0x80, 0x08);
  dib.PixelAddr8(2, 0)[0] = static_cast<std::uint8_t>(v);
  dib.PixelAddr8(2, 0)[1] = static_cast<std::uint8_t>(v >> 8);
  // Each depth is converted from the one before, so the last step returns to 16 bits by way of 24
  // and 32.
  for (const int depth : {24, 32, 16}) {
    SCOPED_TRACE(depth);
    dib.SetBitCount(depth);
    ASSERT_EQ(dib.BitCount(), depth);
    std::uint32_t r = 0, g = 0, b = 0;
    // The byte offset of pixel 1 at any of the depths: 3, 4 or 2.
    const std::uint8_t* p = dib.PixelAddr8(depth / 8, 0);
    UnpackDIBPixel(dib.NowPixelFormat(), depth == 16 ? p[0] | p[1] << 8u : p[0] | p[1] << 8u | p[2] << 16u, r,
                   g, b);
    // Five bits widen by repeating their top bits: 31 becomes 0xFF, 16 becomes 0x84 and 1 becomes
    // 0x08. The green 0x80 packed above therefore reads as 0x84, and stays so at all three depths.
    EXPECT_EQ((std::array{r, g, b}), (std::array{0xFFu, 0x84u, 0x08u}));
  }
  EXPECT_TRUE(SameMasks(dib.NowPixelFormat(), PixelFormat555()));
}

TEST(DIB, ScratchImageIsSharedOneAtATime) {
  TDIB* first = AcquireScratchDIB(10, 10);
  // The shared image is still in use, so this call must hand out a different one.
  TDIB* second = AcquireScratchDIB(5, 5);
  EXPECT_NE(first, second);
  ReleaseScratchDIB(second);
  ReleaseScratchDIB(first);
  // After the release the shared image comes back, now with the new height.
  TDIB* again = AcquireScratchDIB(8, 12);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->Height(), 12);
  EXPECT_NE(again->GetDC(), nullptr);
  ReleaseScratchDIB(again);
  // A side of 0 neither empties the shared image nor leaves it in use.
  TDIB* thin = AcquireScratchDIB(0, 50);
  EXPECT_EQ(thin, first);
  EXPECT_NE(thin->GetDC(), nullptr);
  ReleaseScratchDIB(thin);
  // Had the zero-width request left the shared image marked as in use, this call would return
  // another pointer.
  again = AcquireScratchDIB(10, 10);
  EXPECT_EQ(again, first);
  EXPECT_NE(again->GetDC(), nullptr);
  ReleaseScratchDIB(again);
}

TEST(DIB, PrimitivesDrawThroughTheBitmapsClipRect) {
  TDIB dib(10, 10, 24, true);
  dib.ClipRect = TRect{0, 0, 5, 10};
  // Coordinates are fixed point with 4096 to the pixel: the line runs along row 2 from column 0 to
  // 10. The clip rectangle's right edge of 5 is exclusive, so column 4 is drawn and column 5 is
  // not.
  dib.LineAA(0, 2 * 4096, 10 * 4096, 2 * 4096, 0xFFFFFF);
  EXPECT_EQ(dib.GetPixel24(4, 2), 0xFFFFFFu);
  EXPECT_EQ(dib.GetPixel24(5, 2), 0u);
}

// A section of the given depth; 16 bits use the 5-6-5 bit fields.
HBITMAP MakeSection(int Width, int Height, int BitCount, void** Bits) {
  // BITMAPINFO declares a single table entry; this layout leaves room behind the header for 256
  // colours or the three channel masks.
  struct {
    BITMAPINFOHEADER Header;
    std::uint32_t Extra[256];
  } info{};
  // The negative height makes the rows run from the top down, so the first bytes at Bits are the
  // top row.
  info.Header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                                 Width,
                                 -Height,
                                 1,
                                 static_cast<WORD>(BitCount),
                                 static_cast<DWORD>(BitCount == 16 ? BI_BITFIELDS : BI_RGB)};
  if (BitCount == 16) {
    info.Extra[0] = 0xF800;
    info.Extra[1] = 0x07E0;
    info.Extra[2] = 0x001F;
  } else if (BitCount == 8) {
    info.Header.biClrUsed = 256;
    // A grey ramp, except that entry 7 is set to blue 0x99, green 0x66, red 0x33, a colour the
    // test can tell apart.
    for (std::uint32_t i = 0; i < 256; ++i) info.Extra[i] = i * 0x010101;
    info.Extra[7] = 0x00336699;
  }
  // The caller owns the bitmap, and the pointer put in Bits is valid only until that bitmap is
  // deleted.
  return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, Bits, nullptr, 0);
}

TEST(DIB, GdiBitmapsKeepTheirDepthMasksAndColors) {
  void* bits = nullptr;
  const HBITMAP sixteen = MakeSection(3, 2, 16, &bits);
  static_cast<std::uint16_t*>(bits)[5] = 0xF81F;  // magenta at (1, 1) in 5-6-5, rows of 8 bytes
  TDIB dib;
  dib.AssignBitmap(sixteen);
  // Deleted before any pixel is read, so the bitmap must hold its own copy.
  DeleteObject(sixteen);
  ASSERT_EQ(dib.BitCount(), 16);
  // The six-bit green mask shows that the source's 5-6-5 masks were taken over in place of the
  // 5-5-5 of a newly sized 16-bit image.
  EXPECT_EQ(dib.NowPixelFormat().GBitMask, 0x07E0u);
  std::uint32_t r = 0, g = 0, b = 0;
  std::uint16_t stored = 0;
  std::memcpy(&stored, dib.PixelAddr8(2, 1), sizeof stored);  // bytes 2 and 3 of the top-counted row 1
  UnpackDIBPixel(dib.NowPixelFormat(), stored, r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array{255u, 0u, 255u}));

  const HBITMAP eight = MakeSection(2, 2, 8, &bits);
  static_cast<std::uint8_t*>(bits)[1] = 7;
  dib.AssignBitmap(eight);
  DeleteObject(eight);
  ASSERT_EQ(dib.BitCount(), 8);
  EXPECT_EQ(dib.ColorTable()[7], (TRGBQuad{0x99, 0x66, 0x33, 0}));
  EXPECT_EQ(*dib.PixelAddr8(1, 0), 7);
  EXPECT_EQ(dib.GetPixel(1, 1), 0x996633u);  // counted from the bottom row, a colour through the table

  // A plain bitmap of the screen's depth: 32 bits under an X server of 24-bit colour.
  const HDC screen = GetDC(nullptr);
  const HBITMAP plain = CreateCompatibleBitmap(screen, 4, 4);
  const HDC memory = CreateCompatibleDC(screen);
  const HGDIOBJ old = SelectObject(memory, plain);
  const RECT all{0, 0, 4, 4};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetPixel(memory, 2, 3, RGB(0x10, 0x80, 0xF0));
  // GDI requires a bitmap to be out of any device context before its bits are fetched, so it is
  // deselected before AssignBitmap sees it.
  SelectObject(memory, old);
  DeleteDC(memory);
  const int depth = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  dib.AssignBitmap(plain);
  DeleteObject(plain);
  EXPECT_EQ(dib.BitCount(), depth);
  if (depth >= 24) {
    // Row 3 from the top is row 0 from the bottom in a bitmap four rows high.
    EXPECT_EQ(dib.GetPixel(2, 0), 0xF08010u);  // RGB(0x10, 0x80, 0xF0)
    EXPECT_EQ(dib.GetPixel(0, 3), 0xFFFFFFu);
  }
  // A null handle is refused, and the image assigned before keeps its width of 4.
  EXPECT_THROW(dib.AssignBitmap(nullptr), EInvalidGraphic);
  EXPECT_EQ(dib.Width(), 4);
}

// A 4 x 4 icon of 32-bit colour: one colour, opaque.
Bytes IconFile(std::uint32_t Color) {
  Bytes file{0, 0, 1, 0, 1, 0, 4, 4, 0, 0, 1, 0, 32, 0};
  // The header, 16 colour pixels of 4 bytes, and 4 mask rows of one bit per pixel, each padded to
  // 4 bytes: 40 + 64 + 16 = 120.
  const std::uint32_t imageBytes = 40 + 4 * 4 * 4 + 4 * 4;
  // The size and offset of the image, low byte first. The offset 22 is the 6-byte directory header
  // plus one 16-byte entry.
  for (const std::uint32_t v : {imageBytes, 22u}) {
    for (int k = 0; k < 4; ++k) file.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  }
  // An icon's header counts the colour rows and the mask rows together, so a height of 4 is stored
  // as 8.
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 4, 8, 1, 32, BI_RGB};
  const auto* h = reinterpret_cast<const std::uint8_t*>(&header);
  file.insert(file.end(), h, h + sizeof header);
  for (int i = 0; i < 16; ++i) {
    for (int k = 0; k < 3; ++k) file.push_back(static_cast<std::uint8_t>(Color >> (8 * k)));
    file.push_back(0xFF);
  }
  file.insert(file.end(), 16, 0);  // an AND mask that hides nothing
  return file;
}

// The records of an old-style metafile with a placeable header in front, bounds in pixels at 96 per inch.
Bytes PlaceableMetafile(int Width, int Height, COLORREF Color) {
  const HDC recorder = CreateMetaFileW(nullptr);
  const HBRUSH brush = CreateSolidBrush(Color);
  const RECT all{0, 0, Width, Height};
  // Recorded into the metafile, so that playback can scale the drawing to the size of its target.
  SetWindowExtEx(recorder, Width, Height, nullptr);
  FillRect(recorder, &all, brush);
  DeleteObject(brush);
  const HMETAFILE metafile = CloseMetaFile(recorder);
  // Called without a buffer it returns the byte count; the second call fills the records.
  Bytes records(GetMetaFileBitsEx(metafile, 0, nullptr));
  GetMetaFileBitsEx(metafile, static_cast<UINT>(records.size()), records.data());
  DeleteMetaFile(metafile);
  std::array<std::uint16_t, 11> header{
      0xCDD7, 0x9AC6, 0, 0, 0, static_cast<std::uint16_t>(Width), static_cast<std::uint16_t>(Height),
      96,     0,      0, 0};
  // The last word is the checksum: the exclusive or of the ten words before it.
  for (std::size_t i = 0; i < 10; ++i) header[10] ^= header[i];
  Bytes file;
  for (const std::uint16_t word : header) {
    file.push_back(static_cast<std::uint8_t>(word));
    file.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  file.insert(file.end(), records.begin(), records.end());
  return file;
}

TEST(DIB, IconsAndMetafilesBecomeTwentyFourBitCopies) {
  const std::string dir = testing::TempDir();
  const std::string icon = dir + "mark.ico", enhanced = dir + "mark.emf", placeable = dir + "mark.wmf";
  WriteFile(icon, IconFile(0x2040C0));
  WriteFile(placeable, PlaceableMetafile(20, 10, RGB(0xC0, 0x40, 0x20)));
  {
    const HDC screen = GetDC(nullptr);
    const int perInch = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // The frame is in hundredths of a millimetre, 2540 to the inch. At 96 pixels per inch, 30
    // pixels are 793.75, rounded to 794; this rounding is why the sizes below may be off by one.
    const RECT frame{0, 0, MulDiv(30, 2540, perInch), MulDiv(12, 2540, perInch)};
    const std::u16string path = Utf8ToUtf16(enhanced);
    const HDC recorder =
        CreateEnhMetaFileW(nullptr, reinterpret_cast<const wchar_t*>(path.c_str()), &frame, nullptr);
    const HBRUSH brush = CreateSolidBrush(RGB(0x20, 0xC0, 0x40));
    const RECT all{0, 0, 30, 12};
    FillRect(recorder, &all, brush);
    DeleteObject(brush);
    // Closing completes the file on disk; deleting the handle frees the metafile object and leaves
    // the file for the load.
    DeleteEnhMetaFile(CloseEnhMetaFile(recorder));
  }
  struct TCase {
    const std::string& File;
    int Width, Height;
    std::uint32_t Middle;
  };
  for (const TCase& c :
       {TCase{icon, 4, 4, 0x2040C0}, TCase{enhanced, 30, 12, 0x20C040}, TCase{placeable, 20, 10, 0xC04020}}) {
    SCOPED_TRACE(c.File);
    TDIB dib;
    dib.LoadFromFile(c.File);
    ASSERT_EQ(dib.BitCount(), 24);
    EXPECT_NEAR(dib.Width(), c.Width, 1);
    EXPECT_NEAR(dib.Height(), c.Height, 1);
    // The middle lies well inside the filled area even when a side comes out one pixel different.
    EXPECT_EQ(dib.GetPixel24(dib.Width() / 2, dib.Height() / 2), c.Middle);
    EXPECT_TRUE(dib.Image().MemoryImage);
  }

  TDIB kept(2, 2, 24, true);
  WriteFile(dir + "broken.emf", Bytes(64, 0x55));
  WriteFile(dir + "broken.ico", Bytes(6, 0));
  EXPECT_THROW(kept.LoadFromFile(dir + "broken.emf"), EInvalidGraphic);
  EXPECT_THROW(kept.LoadFromFile(dir + "broken.ico"), EInvalidGraphic);
  // This file does not exist, yet the error is not the one for a missing .bmp: the unknown
  // extension is refused first.
  EXPECT_THROW(kept.LoadFromFile(dir + "mark.xyz"), EInvalidGraphic);
  EXPECT_EQ(kept.Width(), 2);
  for (const std::string& f : {icon, enhanced, placeable, dir + "broken.emf", dir + "broken.ico"})
    std::remove(f.c_str());
}

}  // namespace
}  // namespace orv
