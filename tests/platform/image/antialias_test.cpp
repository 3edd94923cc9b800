#include "platform/image/antialias.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

#include "../../ui/graphics/sheet_png.h"

namespace orv {
namespace {

constexpr int One = FixedOne;
constexpr std::uint32_t White = 0xFFFFFF;

TPixelImage Blank(int Width, int Height, int BitCount = 24) {
  return TPixelImage(Width, Height, BitCount, PixelFormat888(), TColorTable{});
}

// The blue byte of each pixel of row Y: the weight that a white line left there, in 0..255.
std::vector<int> Row(const TPixelSurface& S, int Y) {
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(S.Width()));
  for (int x = 0; x < S.Width(); ++x) out.push_back(S.PixelAddr24(x, Y)[0]);
  return out;
}

std::vector<int> Column(const TPixelSurface& S, int X) {
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(S.Height()));
  for (int y = 0; y < S.Height(); ++y) out.push_back(S.PixelAddr24(X, y)[0]);
  return out;
}

int Sum(const TPixelImage& Image) {
  int sum = 0;
  for (std::uint8_t b : Image.Pixels) sum += b;
  return sum;
}

TEST(LineAA, HorizontalLineCoversWholePixelsFromItsFirstPoint) {
  TPixelImage image = Blank(12, 8);
  const TPixelSurface s = image.Surface();
  LineAA(s, 0, 5 * One, 10 * One, 5 * One, White);
  EXPECT_EQ(Row(s, 5), (std::vector<int>{255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0}));
  EXPECT_EQ(Row(s, 6), std::vector<int>(12, 0));

  TPixelImage back = Blank(12, 8);
  LineAA(back.Surface(), 10 * One, 5 * One, 0, 5 * One, White);
  EXPECT_EQ(Row(back.Surface(), 5),
            (std::vector<int>{0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0}));

  TPixelImage none = Blank(4, 4);
  LineAA(none.Surface(), One, One, One, One, White);
  EXPECT_EQ(Sum(none), 0);
}

TEST(LineAA, SplitsWeightBetweenTheTwoMinorPixels) {
  // A quarter pixel below the row's top: three quarters in row 2, one quarter in row 3.
  TPixelImage image = Blank(6, 6);
  const TPixelSurface s = image.Surface();
  LineAA(s, 0, 2 * One + One / 4, 6 * One, 2 * One + One / 4, White);
  EXPECT_EQ(Row(s, 2)[3], (255 * 3072) >> 12);
  EXPECT_EQ(Row(s, 3)[3], (255 * 1024) >> 12);
  // A steep line splits between columns instead.
  TPixelImage steep = Blank(6, 6);
  LineAA(steep.Surface(), 3 * One + One / 2, 0, 3 * One + One / 2, 6 * One, White);
  EXPECT_EQ(Column(steep.Surface(), 3)[2], 127);
  EXPECT_EQ(Column(steep.Surface(), 4)[2], 127);
}

TEST(LineAA, ClipsToTheClipRectangle) {
  TPixelImage image = Blank(10, 10);
  TPixelSurface s = image.Surface();
  s.ClipRect = TRect{2, 2, 8, 8};
  // Entirely above, and left of, the clip rectangle.
  LineAA(s, 0, One, 10 * One, One, White);
  LineAA(s, One, 0, One, 10 * One, White);
  EXPECT_EQ(Sum(image), 0);
  // Crossing the left edge: starts exactly at it, ends at the right edge.
  LineAA(s, 0, 4 * One, 10 * One, 4 * One, White);
  EXPECT_EQ(Row(s, 4), (std::vector<int>{0, 0, 255, 255, 255, 255, 255, 255, 0, 0}));
  // Straddling the bottom edge: the pair's lower pixel lies outside and stays.
  LineAA(s, 0, 7 * One + One / 2, 10 * One, 7 * One + One / 2, White);
  EXPECT_EQ(Row(s, 7)[4], 127);
  EXPECT_EQ(Row(s, 8), std::vector<int>(10, 0));
}

TEST(LineAA, DiagonalClippedAtTheEdgeKeepsItsMinorPosition) {
  // A 45-degree line from far left: where it enters the clip it has advanced as far down as across.
  TPixelImage image = Blank(10, 10);
  TPixelSurface s = image.Surface();
  s.ClipRect = TRect{4, 0, 10, 10};
  LineAA(s, 0, 0, 10 * One, 9 * One, White);
  TPixelImage whole = Blank(10, 10);
  LineAA(whole.Surface(), 0, 0, 10 * One, 9 * One, White);
  for (int x = 4; x < 10; ++x) EXPECT_EQ(Column(s, x), Column(whole.Surface(), x)) << x;
  EXPECT_EQ(Column(s, 3), std::vector<int>(10, 0));
}

TEST(LineAAWide, SpreadsAnAxisLineOverThreePixels) {
  TPixelImage image = Blank(8, 9);
  const TPixelSurface s = image.Surface();
  LineAAWide(s, 0, 5 * One, 8 * One, 5 * One, White);
  // g = 2731, weights 1366, 4096, 1365 over rows 4, 5, 6.
  EXPECT_EQ(Column(s, 3), (std::vector<int>{0, 0, 0, 0, (255 * 1366) >> 12, 255, (255 * 1365) >> 12, 0, 0}));
}

TEST(LineAAWide, WritesOnlyThePixelsInsideTheClip) {
  TPixelImage image = Blank(10, 10);
  TPixelSurface s = image.Surface();
  s.ClipRect = TRect{0, 2, 10, 8};
  LineAAWide(s, 0, 2 * One, 10 * One, 2 * One, White);  // rows 1, 2, 3
  LineAAWide(s, 0, 7 * One, 10 * One, 7 * One, White);  // rows 6, 7, 8
  EXPECT_EQ(Column(s, 5),
            (std::vector<int>{0, 0, 255, (255 * 1365) >> 12, 0, 0, (255 * 1366) >> 12, 255, 0, 0}));
}

TEST(LineAA, FarAndNonFiniteCoordinatesStayInsideAndCostLittle) {
  TPixelImage image = Blank(64, 48);
  TPixelSurface s = image.Surface();
  s.ClipRect = TRect{8, 8, 56, 40};
  const auto start = std::chrono::steady_clock::now();
  constexpr int Big = std::numeric_limits<int>::max(), Small = std::numeric_limits<int>::min();
  for (int i = 0; i < 200; ++i) {
    LineAA(s, Small, Small + i, Big, Big - i, White);
    LineAAWide(s, Small, 20 * One, Big, 21 * One, White);
    LineAAWide(s, Big, Small, Small + i, Big, White);
    LineAAFloat(s, 2, White, -1e30f, 3.0f, 1e30f, 30.0f);
    LineAAFloat(s, 1, White, NAN, 3.0f, 10.0f, INFINITY);
    DiscAA(s, White, 1e30f, -1e30f, 0, 1e30f, 1);
    DiscAA(s, White, NAN, 10, 0, 5, 1);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.0);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const TRect& c = s.ClipRect;
      if (x < c.Left || x >= c.Right || y < c.Top || y >= c.Bottom) {
        ASSERT_EQ(s.GetPixel24(x, y), 0u) << x << "," << y;
      }
    }
  }
  EXPECT_GT(Sum(image), 0);
}

TEST(DiscAA, StoresFullCoverageExactlyAndRingsLeaveTheirHole) {
  TPixelImage image = Blank(21, 21);
  const TPixelSurface s = image.Surface();
  DiscAA(s, 0x123456, 10, 10, 0, 6, 1);
  EXPECT_EQ(s.GetPixel24(10, 10), 0x123456u);
  EXPECT_EQ(s.GetPixel24(10, 5), 0x123456u);           // distance 5: coverage 1
  EXPECT_EQ(s.GetPixel24(10, 3), 0u);                  // distance 7: outside
  const std::uint8_t edge = s.PixelAddr24(14, 14)[2];  // distance 5.66: partly covered
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 0x12);

  TPixelImage ring = Blank(21, 21);
  DiscAA(ring.Surface(), White, 10, 10, 4, 8, 1);
  EXPECT_EQ(ring.Surface().GetPixel24(10, 10), 0u);
  EXPECT_EQ(ring.Surface().GetPixel24(10, 4), White);
  TPixelImage inverted = Blank(21, 21);
  DiscAA(inverted.Surface(), White, 10, 10, 9, 3, 1);
  EXPECT_EQ(Sum(inverted), 0);
}

TEST(ArcMask, ColoursOutsideTheSectorAndAddsWithoutPassing255) {
  TPixelImage mask = Blank(21, 21, 8);
  std::fill(mask.Pixels.begin(), mask.Pixels.end(), 255);
  TPixelImage image = Blank(21, 21);
  // The sector from 0 to pi/2 (right to up) stays clear; the rest is coloured.
  ArcMaskAA(image.Surface(), mask.Surface(), White, 10.5f, 10.5f, 0, std::numbers::pi_v<float> / 2, 1);
  const TPixelSurface s = image.Surface();
  EXPECT_EQ(s.GetPixel24(17, 3), 0u);     // up and right
  EXPECT_EQ(s.GetPixel24(3, 17), White);  // down and left
  EXPECT_EQ(s.GetPixel24(3, 3), White);   // up and left

  TPixelImage bytes = Blank(21, 21, 8);
  std::fill(bytes.Pixels.begin(), bytes.Pixels.end(), 200);
  ArcMaskAdd8(bytes.Surface(), mask.Surface(), 10.5f, 10.5f, 0, 1);
  EXPECT_EQ(*bytes.Surface().PixelAddr8(3, 17), 255);
  EXPECT_EQ(*bytes.Surface().PixelAddr8(20, 9), 200);  // inside the sector, nothing added
}

// A sheet of every primitive, written where ORV_SHEET_DIR names for a look at it.
TEST(Primitives, Sheet) {
  TPixelImage image = Blank(160, 120);
  const TPixelSurface s = image.Surface();
  for (int i = 0; i < 12; ++i) {
    const double a = i * std::numbers::pi / 12;
    LineAA(s, 40 * One, 40 * One, static_cast<int>((40 + 35 * std::cos(a)) * One),
           static_cast<int>((40 - 35 * std::sin(a)) * One), 0x00FFFF);
    LineAAWide(s, 120 * One, 40 * One, static_cast<int>((120 + 35 * std::cos(a)) * One),
               static_cast<int>((40 + 35 * std::sin(a)) * One), 0xFF8000);
  }
  DiscAA(s, 0x40FF40, 30, 90, 0, 15, 1);
  DiscAA(s, 0xFFFFFF, 75, 90, 8, 15, 0.8f);
  TPixelImage mask = Blank(160, 120, 8);
  DiscAA(s, 0x202020, 125, 90, 0, 20, 1);
  for (int y = 70; y < 111; ++y) {
    for (int x = 105; x < 146; ++x) *mask.Surface().PixelAddr8(x, y) = 255;
  }
  ArcMaskAA(s, mask.Surface(), 0x0000FF, 125, 90, 0.5f, 2.5f, 1);
  test::WriteSheetPng(s, "primitives.png");
  EXPECT_EQ(s.GetPixel24(40, 40), 0x00FFFFu);
}

}  // namespace
}  // namespace orv
