/*
 * Paints button frames, bevels, gradients, arrows and borders into small in-memory bitmaps and
 * checks the resulting pixels. Each test makes its own white bitmap, paints through its device
 * context or its canvas and reads colours back with At, clearing in between where an earlier
 * picture would disturb the next. Expected shades come from the same palette and colour helpers
 * that the painters are given, so the tests fix which shade goes where rather than the shade
 * arithmetic. Rectangles exclude their right and bottom edges: {0, 0, 12, 10} ends at pixel (11,
 * 9).
 */
#include "ui/base/frame_painters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "painter_bitmap.h"

namespace orv {
namespace {

// Colours are written 0x00BBGGRR, so 0x0000FF in these tests is red and 0xFF0000 is blue.
constexpr TColor White = 0xFFFFFF;
constexpr TColor Black = 0;

// The base colour and contrast are the same on each call, so shades from separate calls can be
// compared.
TColorShades Shades() {
  TColorShades shades;
  InitColorShades(shades, 0x9C8070, 60);
  return shades;
}

// Whether every pixel of R still has Color.
bool AllOf(const test::TPainterBitmap& Bitmap, const TRect& R, TColor Color) {
  // An empty rectangle counts as a match. The rectangle must lie inside the bitmap, since At does
  // not check its coordinates.
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      if (Bitmap.At(x, y) != Color) return false;
  return true;
}

TEST(FramePainters, BevelsTakeTheBottomRightColourAtTheOddCorners) {
  test::TPainterBitmap bitmap(16, 8);
  // Red is the top and left colour, blue the bottom and right one. The last column is 10 and the
  // last row 6, and the two corners where the colours meet must be blue.
  DrawBevelDC(bitmap.DC(), TRect{1, 1, 11, 7}, 0x0000FF, 0xFF0000);
  EXPECT_EQ(bitmap.At(1, 1), 0x0000FFu);
  EXPECT_EQ(bitmap.At(5, 1), 0x0000FFu);
  EXPECT_EQ(bitmap.At(1, 4), 0x0000FFu);
  EXPECT_EQ(bitmap.At(1, 6), 0xFF0000u);   // bottom left
  EXPECT_EQ(bitmap.At(10, 1), 0xFF0000u);  // top right
  EXPECT_EQ(bitmap.At(10, 6), 0xFF0000u);
  // A bevel is only an outline: neither the pixels within it nor those from column 11 on may
  // change.
  EXPECT_TRUE(AllOf(bitmap, TRect{2, 2, 10, 6}, White));
  EXPECT_TRUE(AllOf(bitmap, TRect{11, 0, 16, 8}, White));

  bitmap.Clear(White);
  FrameAndFillRect(bitmap.DC(), TRect{0, 0, 6, 5}, 0x00FF00, 0x123456);
  EXPECT_EQ(bitmap.At(0, 0), 0x00FF00u);
  EXPECT_EQ(bitmap.At(5, 4), 0x00FF00u);
  // The fill covers columns 1 to 4 and rows 1 to 3, inside the one-pixel frame.
  EXPECT_TRUE(AllOf(bitmap, TRect{1, 1, 5, 4}, 0x123456));
  EXPECT_EQ(bitmap.At(6, 0), White);
}

TEST(FramePainters, BitmapStylesLeaveTheCanvasAlone) {
  test::TPainterBitmap bitmap(20, 20);
  // All four calls paint on the same bitmap without clearing, so a stray pixel from any of them
  // would still be there at the check.
  for (const auto style : {FS_Bitmap, FS_Transparent})
    for (const int state : {0, 1}) DrawBtnFrame(style, bitmap.Canvas, TRect{0, 0, 20, 20}, Shades(), state);
  EXPECT_TRUE(AllOf(bitmap, TRect{0, 0, 20, 20}, White));
}

TEST(FramePainters, RaisedReleasedAndPressedDifferOnlyInTheBevel) {
  const TColorShades shades = Shades();
  test::TPainterBitmap released(12, 10);
  test::TPainterBitmap pressed(12, 10);
  DrawBtnFrame(FS_Raised, released.Canvas, TRect{0, 0, 12, 10}, shades, 0);
  DrawBtnFrame(FS_Raised, pressed.Canvas, TRect{0, 0, 12, 10}, shades, BtnStateDown);
  // Pressing swaps the light and dark ends of the bevel, which makes the button look sunk; the
  // face keeps its place and colour.
  EXPECT_EQ(released.At(0, 0), shades.Light);
  EXPECT_EQ(released.At(11, 9), shades.Dark);
  EXPECT_EQ(pressed.At(0, 0), shades.Dark);
  EXPECT_EQ(pressed.At(11, 9), shades.Light);
  EXPECT_TRUE(AllOf(released, TRect{1, 1, 11, 9}, shades.Color));
  EXPECT_TRUE(AllOf(pressed, TRect{1, 1, 11, 9}, shades.Color));
}

TEST(FramePainters, FlatBorderDropsTheInnerFrameWhenThereIsNoRoom) {
  const TColorShades shades = Shades();
  const TColor light = ColorShade(shades, 1.4f);
  test::TPainterBitmap bitmap(16, 16);
  // The black border leaves only 2 by 2 pixels here. They must all be light, with none in the face
  // colour.
  DrawButtonFace(bitmap.Canvas, TRect{0, 0, 4, 4}, shades, 0);
  EXPECT_EQ(bitmap.At(0, 0), Black);
  EXPECT_EQ(bitmap.At(3, 3), Black);
  EXPECT_TRUE(AllOf(bitmap, TRect{1, 1, 3, 3}, light));

  // With 8 by 8 pixels there is room for everything: border at 8 and 15, light ring at 9 and 14,
  // face from 10 to 13. It lies clear of the first button, so the bitmap need not be cleared.
  DrawBtnFrame(FS_FlatBorder, bitmap.Canvas, TRect{8, 8, 16, 16}, shades, 0);
  EXPECT_EQ(bitmap.At(8, 8), Black);
  EXPECT_EQ(bitmap.At(9, 9), light);
  EXPECT_EQ(bitmap.At(14, 14), light);
  EXPECT_TRUE(AllOf(bitmap, TRect{10, 10, 14, 14}, shades.Color));

  // Pressed: the face moves down and right, with a dark line above and left of it.
  bitmap.Clear(White);
  DrawButtonFace(bitmap.Canvas, TRect{0, 0, 10, 10}, shades, BtnStateDown);
  EXPECT_EQ(bitmap.At(0, 0), Black);
  // Row 1 and column 1 are dark up to pixel 8, so the face starts at 2 and reaches 8, right up to
  // the border at 9.
  EXPECT_EQ(bitmap.At(1, 1), shades.Dark);
  EXPECT_EQ(bitmap.At(8, 1), shades.Dark);
  EXPECT_EQ(bitmap.At(1, 8), shades.Dark);
  EXPECT_TRUE(AllOf(bitmap, TRect{2, 2, 9, 9}, shades.Color));
}

TEST(FramePainters, Vek3DHasABlackShadowAndAHighlightedCorner) {
  const TColorShades shades = Shades();
  test::TPainterBitmap bitmap(12, 10);
  DrawBtnFrame(FS_Vek3D, bitmap.Canvas, TRect{0, 0, 12, 10}, shades, 0);
  // The shadow takes the whole last row and last column, so the bevels must fit into the remaining
  // 11 by 9 pixels.
  EXPECT_TRUE(AllOf(bitmap, TRect{0, 9, 12, 10}, Black));
  EXPECT_TRUE(AllOf(bitmap, TRect{11, 0, 12, 9}, Black));
  // The corner pixel is painted in a shade of its own, different from the rest of the top line,
  // which is checked at (5, 0).
  EXPECT_EQ(bitmap.At(0, 0), ColorShade(shades, 1.75f));
  EXPECT_EQ(bitmap.At(5, 0), shades.Light);
  EXPECT_EQ(bitmap.At(10, 8), shades.Dark);
  EXPECT_EQ(bitmap.At(1, 1), ColorShade(shades, -0.3f));
  EXPECT_EQ(bitmap.At(9, 7), ColorShade(shades, 0.5f));  // the inner bevel's last corner
  // The outer bevel runs from (0, 0) to (10, 8) and the inner one from (1, 1) to (9, 7), which
  // leaves columns 2 to 8 and rows 2 to 6 for the face.
  EXPECT_TRUE(AllOf(bitmap, TRect{2, 2, 9, 7}, shades.Color));

  bitmap.Clear(White);
  DrawBtnFrame(FS_Vek3D, bitmap.Canvas, TRect{0, 0, 12, 10}, shades, BtnStateDown);
  EXPECT_EQ(bitmap.At(0, 0), Black);
  EXPECT_EQ(bitmap.At(11, 9), Black);
  EXPECT_EQ(bitmap.At(1, 1), shades.Dark);
  EXPECT_EQ(bitmap.At(1, 8), shades.Dark);
  EXPECT_EQ(bitmap.At(10, 1), shades.Dark);
  // Pressed, the inner bevel is gone and the face reaches column 10 and row 8, two further each
  // way than when released.
  EXPECT_TRUE(AllOf(bitmap, TRect{2, 2, 11, 9}, shades.Color));
}

TEST(FramePainters, GlassFallsFromTheTopColourToTheBottomColour) {
  const TColorShades shades = Shades();
  const TColor top = BrightenColor(shades.Color, -3);
  const TColor bottom = BrightenColor(shades.Dark, -7);
  // The 21 rows give a last row index of 20, so rows 0 and 20 hold the pure end colours and row 10
  // is the exact middle.
  test::TPainterBitmap bitmap(10, 21);
  DrawBtnFrame(FS_Glass, bitmap.Canvas, TRect{0, 0, 10, 21}, shades, 0);
  EXPECT_TRUE(AllOf(bitmap, TRect{0, 0, 10, 1}, top));
  EXPECT_TRUE(AllOf(bitmap, TRect{0, 20, 10, 21}, bottom));
  // n = 20: the inner top band runs to row 7, the bottom band from row 12.
  EXPECT_TRUE(AllOf(bitmap, TRect{1, 1, 9, 8}, BrightenColor(top, -30)));
  // Both bands start at column 1 and end at column 8, so the edge columns are left out of them.
  EXPECT_TRUE(AllOf(bitmap, TRect{1, 12, 9, 20}, BrightenColor(bottom, -30)));
  EXPECT_EQ(bitmap.At(0, 10), bitmap.At(9, 10));
  EXPECT_EQ(bitmap.At(0, 10), BlendColors(top, bottom, 59));  // 25.6 x (11^0.5 - 1) = 59.3
}

TEST(FramePainters, VerticalGradientRunsFromTopToBottom) {
  test::TPainterBitmap bitmap(8, 8);
  VerticalGradient(bitmap.Canvas, TRect{0, 0, 8, 1}, 0x0000FF, 0xFF0000);
  // A single row leaves no distance to blend over, and nothing is painted at all.
  EXPECT_TRUE(AllOf(bitmap, TRect{0, 0, 8, 8}, White));
  VerticalGradient(bitmap.Canvas, TRect{0, 0, 8, 2}, 0x0000FF, 0xFF0000);
  // The last argument is the colour of the top row and the one before it that of the bottom row.
  EXPECT_TRUE(AllOf(bitmap, TRect{0, 0, 8, 1}, 0xFF0000));
  EXPECT_TRUE(AllOf(bitmap, TRect{0, 1, 8, 2}, 0x0000FF));
  VerticalGradient(bitmap.Canvas, TRect{0, 3, 8, 6}, 0x0000FF, 0xFF0000);
  // Of the three rows 3 to 5, the middle one is an even blend, 128 being half of 256.
  EXPECT_EQ(bitmap.At(0, 4), BlendColors(0x0000FF, 0xFF0000, 128));
}

// Each bar of an arrow: its position along the direction and its length across it.
struct TArrowCase {
  int Size;
  int Direction;
  int Flags;
  std::vector<int> Bars;  // lengths, from the tip on
  int Tip;                // the tip's coordinate along the direction
};

TEST(FramePainters, ArrowsAreBarsThatWidenByTwo) {
  // An odd size starts with a tip of one pixel and an even size with two. The narrow base holds
  // the last bar at the length before it, 5 instead of 7.
  const std::vector<TArrowCase> cases{
      {7, ArrowLeft, 0, {1, 3, 5, 7}, 8},   {7, ArrowLeft, ArrowNarrowBase, {1, 3, 5, 5}, 8},
      {7, ArrowRight, 0, {1, 3, 5, 7}, 12}, {7, ArrowUp, 0, {1, 3, 5, 7}, 8},
      {7, ArrowDown, 0, {1, 3, 5, 7}, 12},  {8, ArrowLeft, 0, {2, 4, 6, 8}, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.Size) + " direction " + std::to_string(c.Direction));
    test::TPainterBitmap bitmap(24, 24);
    DrawArrow(bitmap.DC(), 10, 10, c.Size, c.Direction, 0x0000FF, c.Flags);
    const bool horizontal = c.Direction == ArrowLeft || c.Direction == ArrowRight;
    // Bars are walked from the tip towards the base. A left or up arrow has its tip at the lowest
    // coordinate, so size 7 covers 8 to 11; right and down run back from 12 to 9.
    const int step = (c.Direction == ArrowLeft || c.Direction == ArrowUp) ? 1 : -1;
    // The total over the whole bitmap is compared with the sum of the bars, 1 + 3 + 5 + 7 = 16 for
    // size 7, so that a pixel outside the bars is noticed.
    int painted = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) painted += bitmap.At(x, y) == 0x0000FFu;
    int expected = 0;
    for (std::size_t k = 0; k < c.Bars.size(); ++k) {
      const int along = c.Tip + step * static_cast<int>(k);
      int length = 0;
      for (int across = 0; across < 24; ++across) {
        const TColor pixel = horizontal ? bitmap.At(along, across) : bitmap.At(across, along);
        length += pixel == 0x0000FFu;
      }
      EXPECT_EQ(length, c.Bars[k]);
      expected += c.Bars[k];
    }
    EXPECT_EQ(painted, expected);
  }
  // A negative colour keeps the background colour the device context has.
  test::TPainterBitmap bitmap(24, 24);
  // Green is set beforehand so that the arrow can be told from both the white bitmap and a red
  // arrow.
  SetBkColor(bitmap.DC(), 0x00FF00);
  DrawArrow(bitmap.DC(), 10, 10, 5, ArrowUp, -1, 0);
  EXPECT_EQ(bitmap.At(10, 9), 0x00FF00u);
}

TEST(FramePainters, QuickBordersBevelAndFrame) {
  const TColorShades shades = Shades();
  test::TPainterBitmap bitmap(10, 10);
  const TRect r{0, 0, 10, 10};
  DrawQuickBorder(bsBlack, bitmap.Canvas, r, shades);
  EXPECT_EQ(bitmap.At(0, 0), Black);
  EXPECT_EQ(bitmap.At(9, 9), Black);
  // Borders do not fill: the white inside must survive each of these styles.
  EXPECT_TRUE(AllOf(bitmap, TRect{1, 1, 9, 9}, White));

  bitmap.Clear(White);
  DrawQuickBorder(bsFlatDouble, bitmap.Canvas, r, shades);
  EXPECT_EQ(bitmap.At(0, 0), shades.Light);
  // The double border is two closed rings, light outside and black inside, so opposite corners
  // match.
  EXPECT_EQ(bitmap.At(9, 9), shades.Light);
  EXPECT_EQ(bitmap.At(1, 1), Black);
  EXPECT_EQ(bitmap.At(8, 8), Black);
  EXPECT_TRUE(AllOf(bitmap, TRect{2, 2, 8, 8}, White));

  bitmap.Clear(White);
  DrawQuickBorder(bsSingle, bitmap.Canvas, r, shades);
  EXPECT_EQ(bitmap.At(0, 0), shades.Dark);
  EXPECT_EQ(bitmap.At(9, 0), shades.Light);
  // The bottom right corner is a shade of its own, not the light colour found at the top right.
  EXPECT_EQ(bitmap.At(9, 9), ColorShade(shades, 1.75f));
  EXPECT_TRUE(AllOf(bitmap, TRect{1, 1, 9, 9}, White));

  bitmap.Clear(White);
  DrawQuickBorder(bsNone, bitmap.Canvas, r, shades);
  EXPECT_TRUE(AllOf(bitmap, r, White));
}

// Every style in both states, side by side; each paints its whole rectangle and nothing outside it.
// With ORV_PAINTER_GALLERY set to a file name the picture is saved there as a BMP file.
TEST(FramePainters, EveryStylePaintsItsRectangleOnly) {
  // A 28-pixel button in a 36-pixel cell leaves a margin of 4 on each side, where paint that
  // spills over shows up before it reaches a neighbour.
  constexpr int Cell = 36;
  constexpr int Size = 28;
  // The style number is the column, so the width counts from style 0 even though painting starts
  // at FS_Vek3D.
  test::TPainterBitmap bitmap(Cell * (FS_Glass2 + 1), Cell * 2);
  // Magenta marks pixels nobody has painted; the test depends on no style using exactly this
  // colour.
  bitmap.Clear(0xFF00FF);
  const TColorShades shades = Shades();
  for (int style = FS_Vek3D; style <= FS_Glass2; ++style) {
    for (int state = 0; state < 2; ++state) {
      // For style 3, pressed, this gives 3 x 36 + 4 = 112 on the left and 40 at the top, ending at
      // 140 and 68.
      const TRect r{style * Cell + 4, state * Cell + 4, style * Cell + 4 + Size, state * Cell + 4 + Size};
      SCOPED_TRACE("style " + std::to_string(style) + " state " + std::to_string(state));
      DrawBtnFrame(static_cast<TBtnFrameStyle>(style), bitmap.Canvas, r, shades, state);
      int untouched = 0;
      for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) untouched += bitmap.At(x, y) == 0xFF00FFu;
      EXPECT_EQ(untouched, 0);
    }
  }
  int outside = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const int cx = x % Cell;
      const int cy = y % Cell;
      // The remainders give the position within a cell, where 4 to 31 is the button. Columns
      // before FS_Vek3D hold no button, so everything in them counts as outside.
      const bool inside = cx >= 4 && cx < 4 + Size && cy >= 4 && cy < 4 + Size && x >= FS_Vek3D * Cell;
      if (!inside && bitmap.At(x, y) != 0xFF00FFu) ++outside;
    }
  }
  EXPECT_EQ(outside, 0);
  if (const char* path = std::getenv("ORV_PAINTER_GALLERY")) {
    EXPECT_TRUE(bitmap.SaveBmp(path));
  }
}

}  // namespace
}  // namespace orv
