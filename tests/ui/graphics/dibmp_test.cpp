/*
 * Checks TDIBmp, a bitmap cut into side-by-side frames, and TDIBmpList, which takes its default
 * sizes from such a strip. The tests cover how frames are counted and located, how numbers are
 * drawn from a digit strip, and how draw modes treat 8-bit and 32-bit images. MakeDigitStrip gives
 * each frame its own colour, so a pixel read back from the target tells which frame was drawn.
 */
#include "ui/graphics/dibmp.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// A strip of 12 frames of 2 x 1 pixels, frame i coloured i + 1 in its blue byte.
void MakeDigitStrip(TDIBmp& Strip) {
  Strip.CreateSize(24, 1, 24, true);
  Strip.SetILCount(12);
  for (int x = 0; x < 24; ++x) Strip.SetPixel24(x, 0, static_cast<std::uint32_t>(x / 2 + 1));
}

TEST(DIBmp, FramesByCountOrByWidth) {
  TDIBmp strip(100, 4, 24, true);
  strip.SetILCount(4);
  TDIBArea area;
  strip.GetFrameRect(3, area);
  EXPECT_EQ(area.Left, 75);
  EXPECT_EQ(area.Width, 25);
  // A negative frame is taken as a pixel column: -10 gives Left 10.
  strip.GetFrameRect(-10, area);
  EXPECT_EQ(area.Left, 10);
  EXPECT_EQ(strip.ClampFrame(9), 3);
  // A negative count is a frame width: 100 / 20 makes 5 frames. In this form ClampFrame lets 9
  // through.
  strip.SetILCount(-20);
  EXPECT_EQ(strip.FrameCount(), 5);
  EXPECT_EQ(strip.FrameWidth(), 20);
  EXPECT_EQ(strip.ClampFrame(9), 9);
  strip.CreateSize(30, 4, 24, true);  // a new image starts as one frame
  EXPECT_EQ(strip.FrameCount(), 1);
  EXPECT_EQ(strip.FrameWidth(), 30);
}

TEST(DIBmp, StripNumbersShowDigitsBlanksAndSigns) {
  TDIBmp strip;
  MakeDigitStrip(strip);
  struct TCase {
    int Value;
    std::vector<int> Frames;
  };
  // Digit d is frame d + 1, frame 0 the minus and frame 11 the blank. With three places, -123
  // loses its sign, 4567 keeps its last three digits, and zero is led by frame 0.
  const TCase cases[] = {
      {-5, {11, 0, 6}}, {-123, {2, 3, 4}}, {0, {0, 0, 1}}, {StripNoValue, {11, 11, 11}}, {4567, {6, 7, 8}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    TDIB target(6, 1, 24, false);
    strip.DrawStripNumber(target.GetDC(), 0, 0, c.Value, 3);
    GdiFlush();
    for (int position = 0; position < 3; ++position) {
      EXPECT_EQ(static_cast<int>(target.GetPixel24(position * 2, 0)), c.Frames[position] + 1) << position;
    }
  }
}

TEST(DIBmp, DrawModesPickTheirDepths) {
  TDIBmp strip(2, 1, 8, true);
  *strip.PixelAddr8(1, 0) = 5;
  TColorTable table{};
  table[5] = TRGBQuad{1, 2, 3, 0};
  strip.SetColorTable(table);
  TDIB dest(4, 1, 24, false);
  dest.SetPixel24(2, 0, 0x777777);
  strip.DrawMode = TDIBmpDrawMode::dmAlphaBlend;
  strip.Draw(dest, 2, 0, TDIBArea{0, 0, 2, 1});
  // Alpha blending draws nothing from an 8-bit strip; index 5 would have left 0x030201 here.
  EXPECT_EQ(dest.GetPixel24(3, 0), 0u);
  strip.DrawMode = TDIBmpDrawMode::dmTransparent;
  strip.Draw(dest, 2, 0, TDIBArea{0, 0, 2, 1});
  // In transparent mode index 0 is skipped, so the grey stays.
  EXPECT_EQ(dest.GetPixel24(2, 0), 0x777777u);
  EXPECT_EQ(dest.GetPixel24(3, 0), 0x030201u);

  TDIBmp alpha(1, 1, 32, true);
  std::uint8_t* p = alpha.PixelAddr32(0, 0);
  p[0] = 0x40;
  p[3] = 0x80;
  alpha.DrawMode = TDIBmpDrawMode::dmAlphaBlend;
  alpha.Draw(dest, 2, 0, TDIBArea{0, 0, 1, 1});
  // The source colour counts as already multiplied by alpha: 0x77 fades to 0x3B, and blue adds
  // 0x40 for 0x7B.
  EXPECT_EQ(dest.GetPixel24(2, 0), 0x3B3B7Bu);

  TDIBmp normal;
  MakeDigitStrip(normal);
  normal.Draw(dest, 0, 0, TDIBArea{4, 0, 2, 1});
  GdiFlush();
  EXPECT_EQ(dest.GetPixel24(1, 0), 3u);
}

TEST(DIBmpList, FollowsItsGlyphAndKeepsSizesWhenEmptied) {
  TDIBmpList list;
  TDIBmp strip(60, 7, 24, true);
  strip.SetILCount(3);
  list.SetGlyph(strip);
  EXPECT_EQ(list.DefaultWidth, 20);
  EXPECT_EQ(list.DefaultHeight, 7);
  EXPECT_EQ(list.Glyph().ILCount(), 3);
  // Emptying the glyph leaves the defaults from 60 / 3 = 20 by 7.
  list.Glyph().Clear();
  EXPECT_EQ(list.DefaultWidth, 20);
  EXPECT_EQ(list.DefaultHeight, 7);
}

}  // namespace
}  // namespace orv
