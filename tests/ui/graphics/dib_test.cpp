#include "ui/graphics/dib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "../../platform/image/image_files.h"
#include "../../platform/png/png_writer.h"
#include "platform/image/image_errors.h"

namespace orv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit screen-compatible target whose pixels the test reads back.
class TTarget {
 public:
  TTarget(int Width, int Height) : Dib_(Width, Height, 24, false) {}
  HDC DC() { return Dib_.GetDC(); }
  std::uint32_t At(int X, int Y) {
    GdiFlush();
    return Dib_.GetPixel24(X, Y);
  }

 private:
  TDIB Dib_;
};

void Fill(TDIB& Dib) {
  for (int y = 0; y < Dib.Height(); ++y) {
    for (int x = 0; x < Dib.Width(); ++x)
      Dib.SetPixel24(x, y, static_cast<std::uint32_t>(0x010203 * (x + 1) + 0x100000 * y));
  }
}

void WriteFile(const std::string& Path, const Bytes& Data) {
  std::ofstream(Path, std::ios::binary)
      .write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
}

TEST(DIB, SetSizeKeepsTheSameShapeAndEmptiesBelowOne) {
  TDIB dib(4, 3, 24, true);
  dib.SetPixel24(1, 1, 0xABCDEF);
  const TDIBSharedImage* before = &dib.Image();
  dib.SetSize(4, 3, 24);
  EXPECT_EQ(&dib.Image(), before);
  EXPECT_EQ(dib.GetPixel24(1, 1), 0xABCDEFu);
  dib.SetSize(5, 3, 24);
  EXPECT_NE(&dib.Image(), before);
  EXPECT_EQ(dib.GetPixel24(1, 1), 0u);
  EXPECT_EQ(dib.ClipRect, (TRect{0, 0, 5, 3}));
  dib.SetWidth(0);
  EXPECT_TRUE(dib.Empty());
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
  EXPECT_EQ(dib.GetPixel(3, 0), PixelOutside);
  EXPECT_EQ(dib.ScanLine(0), dib.PixelAddr24(0, 1));
}

TEST(DIB, AssignSharesAndCanvasDrawingMakesACopy) {
  TDIB first(4, 4, 24, false);
  Fill(first);
  TDIB second;
  second.Assign(&first);
  EXPECT_EQ(&second.Image(), &first.Image());
  TCanvas& canvas = second.GetCanvas();
  canvas.Brush().SetColor(0x00FF00);
  canvas.FillRect(TRect{0, 0, 4, 4});
  GdiFlush();
  EXPECT_NE(&second.Image(), &first.Image());
  EXPECT_EQ(second.GetPixel24(2, 2), 0x00FF00u);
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
  TDIB dib(9, 9, 8, true);
  dib.Assign(&square);
  ASSERT_EQ(dib.BitCount(), 24);
  ASSERT_EQ(dib.Width(), 3);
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
    dib.DrawToDC(target.DC(), 2, 1, TDIBArea{1, 1, 3, 2});
    EXPECT_EQ(target.At(2, 1), dib.GetPixel24(1, 1));
    EXPECT_EQ(target.At(4, 2), dib.GetPixel24(3, 2));
    EXPECT_EQ(target.At(1, 1), 0u);
    EXPECT_EQ(target.At(2, 3), 0u);
    EXPECT_EQ(dib.Image().MemoryImage, memory);  // drawing does not convert

    TTarget stretched(8, 8);
    dib.StretchDrawToDC(stretched.DC(), TDIBArea{0, 0, 8, 6}, TDIBArea{0, 0, 4, 3});
    EXPECT_EQ(stretched.At(7, 5), dib.GetPixel24(3, 2));

    TTarget viaCanvas(8, 8);
    TCanvas canvas;
    canvas.SetHandle(viaCanvas.DC());
    canvas.Draw(1, 1, dib);
    canvas.SetHandle(nullptr);
    EXPECT_EQ(viaCanvas.At(1, 1), dib.GetPixel24(0, 0));
  }
}

TEST(DIB, StreamsRoundTripAndBadDataLeavesTheImage) {
  TDIB dib(5, 3, 24, true);
  Fill(dib);
  TMemoryStream stream;
  dib.SaveToStream(stream);
  stream.SetPosition(0);
  TDIB back;
  back.LoadFromStream(stream);
  ASSERT_EQ(back.Width(), 5);
  EXPECT_EQ(std::memcmp(back.GetPBits(), dib.GetPBits(), static_cast<std::size_t>(dib.Size())), 0);
  EXPECT_TRUE(back.Image().MemoryImage);

  TMemoryStream empty;
  back.LoadFromStream(empty);
  EXPECT_EQ(back.Width(), 5);

  test::TBmpSpec bad{.Width = 1, .Height = 1, .Data = Bytes(4), .HeaderSize = 108};
  const Bytes file = test::BmpFile(bad);
  TMemoryStream badStream(std::as_bytes(std::span(file)));
  try {
    back.LoadFromStream(badStream);
    ADD_FAILURE();
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "DIB is invalid");
  }
  EXPECT_EQ(back.Width(), 5);

  TMemoryStream data;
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
  GlobalFree(data);
  EXPECT_EQ(back.GetPixel24(2, 1), dib.GetPixel24(2, 1));
}

TEST(DIB, FilesByExtensionWhateverItsCase) {
  const std::string dir = testing::TempDir();
  WriteFile(dir + "strip.Tga", test::TgaFile(2, 2, 1, 24, {1, 2, 3, 4, 5, 6}));
  TDIB dib;
  dib.LoadFromFile(dir + "strip.Tga");
  EXPECT_EQ(dib.GetPixel24(1, 0), 0x060504u);
  EXPECT_TRUE(dib.Image().MemoryImage);

  WriteFile(dir + "sixteen.tga", test::TgaFile(2, 1, 1, 16, {1, 2}));
  EXPECT_THROW(dib.LoadFromFile(dir + "sixteen.tga"), EInvalidGraphicOperation);
  EXPECT_EQ(dib.GetPixel24(1, 0), 0x060504u);

  // A PNG with alpha: premultiplied 32 bits; without: 24 bits.
  test::TPngSpec rgba{2, 1, 6, 8, false, {200, 100, 50, 128, 10, 20, 30, 255}};
  WriteFile(dir + "alpha.PNG", test::WritePng(rgba));
  dib.LoadFromFile(dir + "alpha.PNG");
  ASSERT_EQ(dib.BitCount(), 32);
  const std::uint8_t* p = dib.PixelAddr32(0, 0);
  EXPECT_EQ(Bytes(p, p + 8), (Bytes{50 * 128 >> 8, 100 * 128 >> 8, 200 * 128 >> 8, 128, 30 * 255 >> 8,
                                    20 * 255 >> 8, 10 * 255 >> 8, 255}));
  test::TPngSpec rgb{1, 1, 2, 8, false, {1, 2, 3}};
  WriteFile(dir + "plain.png", test::WritePng(rgb));
  dib.LoadFromFile(dir + "plain.png");
  EXPECT_EQ(dib.BitCount(), 24);
  EXPECT_EQ(dib.GetPixel24(0, 0), 0x010203u);

  EXPECT_THROW(dib.LoadFromFile(dir + "missing.bmp"), EInOutError);
  std::remove((dir + "strip.Tga").c_str());
  std::remove((dir + "sixteen.tga").c_str());
  std::remove((dir + "alpha.PNG").c_str());
  std::remove((dir + "plain.png").c_str());
}

TEST(DIB, EqualColorTablesShareOnePalette) {
  const std::size_t before = PaletteManager().Count();
  TColorTable table{};
  table[3] = TRGBQuad{10, 20, 30, 0};
  {
    TDIB a(2, 2, 8, true), b(2, 2, 8, false);
    a.SetColorTable(table);
    b.SetColorTable(table);
    const HPALETTE pa = a.GetPalette();
    EXPECT_NE(pa, nullptr);
    EXPECT_EQ(b.GetPalette(), pa);
    EXPECT_EQ(PaletteManager().Count(), before + 1);
    EXPECT_EQ(GetNearestPaletteIndex(pa, RGB(30, 20, 10)), 3u);
  }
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
  dib.PixelFormat = MakeDIBPixelFormat(5, 6, 5);
  dib.SetBitCount(16);
  const std::uint8_t* p = dib.PixelAddr8(4, 0);
  EXPECT_EQ(p[0] | p[1] << 8, static_cast<int>(PackDIBPixel(dib.NowPixelFormat(), 0x30, 0x20, 0x10)));
  // To 8 bits through GDI's colour matching on the fixed table: white stays white.
  TDIB white(2, 1, 24, true);
  white.SetPixel24(0, 0, 0xFFFFFF);
  white.SetBitCount(8);
  EXPECT_EQ(white.GetPixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(white.GetPixel(1, 0), 0u);
}

TEST(DIB, ScratchImageIsSharedOneAtATime) {
  TDIB* first = AcquireScratchDIB(10, 10);
  TDIB* second = AcquireScratchDIB(5, 5);
  EXPECT_NE(first, second);
  ReleaseScratchDIB(second);
  ReleaseScratchDIB(first);
  TDIB* again = AcquireScratchDIB(8, 12);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->Height(), 12);
  EXPECT_NE(again->GetDC(), nullptr);
  ReleaseScratchDIB(again);
}

TEST(DIB, PrimitivesDrawThroughTheBitmapsClipRect) {
  TDIB dib(10, 10, 24, true);
  dib.ClipRect = TRect{0, 0, 5, 10};
  dib.LineAA(0, 2 * 4096, 10 * 4096, 2 * 4096, 0xFFFFFF);
  EXPECT_EQ(dib.GetPixel24(4, 2), 0xFFFFFFu);
  EXPECT_EQ(dib.GetPixel24(5, 2), 0u);
}

}  // namespace
}  // namespace orv
