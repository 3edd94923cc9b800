/*
 * Draws through a TCanvas onto a small in-memory bitmap and checks the result by reading single
 * pixels back, so no window is needed. Each test makes the bitmap before the canvas and lends it
 * the device context through SetHandle or a TCanvasScope; locals die in reverse order, so the
 * scope ends while both still exist. Colours are in COLORREF order, 0x00BBGGRR: 0x0000FF is red
 * and 0xFF0000 is blue.
 */
#include "platform/forms/canvas.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/forms/graphic.h"

namespace orv {
namespace {

// A 64 x 32 bitmap in a memory device context, read back pixel by pixel.
class Bitmap {
 public:
  Bitmap() {
    HDC screen = GetDC(nullptr);
    DC = CreateCompatibleDC(screen);
    // Made from the screen's context, not from DC: a new memory context holds a monochrome bitmap,
    // and one compatible with it would have no colours.
    Handle = CreateCompatibleBitmap(screen, 64, 32);
    ReleaseDC(nullptr, screen);
    Old = SelectObject(DC, Handle);
    RECT all{0, 0, 64, 32};
    FillRect(DC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Bitmap() {
    // A bitmap cannot be deleted while a context has it selected, so the old one goes back first.
    SelectObject(DC, Old);
    DeleteObject(Handle);
    DeleteDC(DC);
  }
  COLORREF At(int X, int Y) const { return GetPixel(DC, X, Y); }
  HDC DC;
  HBITMAP Handle;
  HGDIOBJ Old;
};

TEST(Canvas, DrawsWithItsPenBrushAndFont) {
  Bitmap bitmap;
  TCanvas canvas;
  canvas.SetHandle(bitmap.DC);
  canvas.Brush().SetColor(0x0000FF);
  canvas.FillRect(TRect{0, 0, 10, 10});
  canvas.Pen().SetColor(0x00FF00);
  canvas.MoveTo(20, 5);
  canvas.LineTo(30, 5);  // the end point is not drawn
  // Without this the red brush could fill the background behind the letter, which the count of
  // reddish pixels below would catch.
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  canvas.Font().SetColor(0xFF0000);
  canvas.Font().SetHeight(-20);
  canvas.TextOut(36, 4, "W");
  canvas.SetHandle(nullptr);
  EXPECT_EQ(bitmap.At(5, 5), 0x0000FFu);
  EXPECT_EQ(bitmap.At(10, 5), 0xFFFFFFu);
  EXPECT_EQ(bitmap.At(20, 5), 0x00FF00u);
  EXPECT_EQ(bitmap.At(29, 5), 0x00FF00u);
  EXPECT_EQ(bitmap.At(30, 5), 0xFFFFFFu);
  int blue = 0, other = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 34; x < 64; ++x) {
      const COLORREF c = bitmap.At(x, y);
      if (c == 0xFF0000u) ++blue;
      // Smoothed edges between blue and white keep a high blue value, so they don't count here;
      // leftover red (red 255, blue 0) does.
      if (c != 0xFF0000u && c != 0xFFFFFFu && GetRValue(c) > 200 && GetBValue(c) < 100) ++other;
    }
  }
  EXPECT_GT(blue, 10);  // the glyph is there, in the font's colour, on a clear background
  EXPECT_EQ(other, 0);
}

// A tool changed while the canvas holds a device context is selected at once, and the canvas gives
// the context back with its original objects selected.
TEST(Canvas, ToolsFollowChangesAndTheContextIsGivenBackClean) {
  Bitmap bitmap;
  const HGDIOBJ originalPen = GetCurrentObject(bitmap.DC, OBJ_PEN);
  const HGDIOBJ originalFont = GetCurrentObject(bitmap.DC, OBJ_FONT);
  {
    TCanvas canvas;
    const TCanvasScope scope(canvas, bitmap.DC);
    canvas.Pen().SetColor(0x0000FF);
    canvas.Rectangle(TRect{2, 2, 12, 12});
    canvas.Pen().SetColor(0x00FF00);
    canvas.Brush().SetColor(0x000000);
    canvas.Rectangle(TRect{20, 2, 30, 12});
    EXPECT_EQ(bitmap.At(2, 2), 0x0000FFu);
    EXPECT_EQ(bitmap.At(20, 2), 0x00FF00u);
    EXPECT_EQ(bitmap.At(25, 7), 0x000000u);
    TPoint extent = canvas.TextExtent("Wg");
    EXPECT_GT(extent.X, 0);
    EXPECT_GT(extent.Y, 0);
  }
  EXPECT_EQ(GetCurrentObject(bitmap.DC, OBJ_PEN), originalPen);
  EXPECT_EQ(GetCurrentObject(bitmap.DC, OBJ_FONT), originalFont);
}

TEST(Canvas, DrawTextMeasuresAndClipReportsTheDrawableArea) {
  Bitmap bitmap;
  TCanvas canvas;
  const TCanvasScope scope(canvas, bitmap.DC);
  TRect r{0, 0, 1000, 0};
  // DT_CALCRECT draws nothing and fits r to the text; as r.Top is 0, the returned height equals
  // r.Bottom.
  const int height = canvas.DrawText("Caption", r, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(height, r.Bottom);
  EXPECT_EQ(r.Right, canvas.TextWidth("Caption"));
  IntersectClipRect(bitmap.DC, 5, 6, 20, 30);
  EXPECT_EQ(canvas.ClipRect(), (TRect{5, 6, 20, 30}));
}

// A face that may be missing, asked for with a fixed pitch, still sets every character in one width.
TEST(Canvas, AFixedPitchFontIsMonospaceWhereverItsFaceIsMissing) {
  Bitmap bitmap;
  TCanvas canvas;
  const TCanvasScope scope(canvas, bitmap.DC);
  for (const char* face : {"Courier New", "No Such Face"}) {
    canvas.Font().SetName(face);
    canvas.Font().SetHeight(-13);
    canvas.Font().SetPitch(TFontPitch::fpFixed);
    // In a proportional face four i's are narrower than four W's, so equal widths show a single
    // pitch.
    EXPECT_EQ(canvas.TextWidth("iiii"), canvas.TextWidth("WWWW")) << face;
  }
}

class TSquare : public TGraphic {
 public:
  int Width() const override { return 4; }
  int Height() const override { return 4; }
  bool Empty() const override { return false; }
  void Draw(TCanvas& Canvas, const TRect& Rect) override {
    Canvas.Brush().SetColor(0x123456);
    Canvas.FillRect(Rect);
  }
};

TEST(Canvas, GraphicsDrawThemselvesIntoTheirRectangle) {
  Bitmap bitmap;
  TCanvas canvas;
  const TCanvasScope scope(canvas, bitmap.DC);
  TSquare square;
  int changes = 0;
  canvas.OnChange = [&](TObject&) { ++changes; };
  canvas.Draw(10, 10, square);
  canvas.StretchDraw(TRect{20, 0, 40, 20}, square);
  // The 4 x 4 square drawn at 10 covers pixels 10 to 13, so 14 stays white; the stretched one ends
  // at 39,19.
  EXPECT_EQ(bitmap.At(13, 13), 0x123456u);
  EXPECT_EQ(bitmap.At(14, 14), 0xFFFFFFu);
  EXPECT_EQ(bitmap.At(39, 19), 0x123456u);
  EXPECT_GE(changes, 2);
}

}  // namespace
}  // namespace orv
