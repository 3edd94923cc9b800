#include <gtest/gtest.h>

#include <array>

#include "image_files.h"
#include "platform/image/pixel_effects.h"

namespace orv {
namespace {

TPixelImage Filled(int Width, int Height, int BitCount, std::uint8_t Seed) {
  TPixelImage image(Width, Height, BitCount, PixelFormat888(), TColorTable{});
  image.Pixels = test::Pattern(image.Pixels.size(), Seed);
  return image;
}

TEST(Effects, BlendEndsCopyAndMiddleTruncatesTowardB) {
  TPixelImage a = Filled(4, 3, 24, 1), b = Filled(4, 3, 24, 2),
              dest(4, 3, 24, PixelFormat888(), TColorTable{});
  const TRect all{0, 0, 4, 3};
  BlendDIBs(a.Surface(), all, b.Surface(), {}, dest.Surface(), {}, 256);
  EXPECT_EQ(dest.Pixels, a.Pixels);
  BlendDIBs(a.Surface(), all, b.Surface(), {}, dest.Surface(), {}, 0);
  EXPECT_EQ(dest.Pixels, b.Pixels);
  BlendDIBs(a.Surface(), all, b.Surface(), {}, dest.Surface(), {}, 128);
  for (std::size_t i = 0; i < 36; ++i) {
    const int d = a.Pixels[i] - b.Pixels[i];
    EXPECT_EQ(dest.Pixels[i], b.Pixels[i] + (d < 0 ? -(-d / 2) : d / 2)) << i;
  }
}

TEST(Effects, AlphaBlendKeepsTheBackgroundByAlpha) {
  TPixelImage src(2, 1, 32, PixelFormat888(), TColorTable{});
  src.Pixels = {10, 20, 30, 0, 200, 100, 50, 255};
  TPixelImage dest(2, 1, 24, PixelFormat888(), TColorTable{});
  dest.Pixels = {100, 100, 100, 255, 128, 0, 0, 0};
  AlphaBlendDIBRect(src.Surface(), TRect{0, 0, 2, 1}, dest.Surface(), {});
  EXPECT_EQ(dest.Pixels, (test::Bytes{110, 120, 130, 200, 100, 50, 0, 0}));
}

TEST(Effects, TransparentSkipsIndexZero) {
  TPixelImage src(3, 1, 8, PixelFormat888(), TColorTable{});
  src.ColorTable[7] = TRGBQuad{1, 2, 3, 0};
  src.Pixels = {0, 7, 0, 0};
  TPixelImage dest = Filled(4, 2, 24, 3);
  const test::Bytes before = dest.Pixels;
  TransparentDIBRect(src.Surface(), TRect{0, 0, 3, 1}, dest.Surface(), TPoint{1, 1});
  test::Bytes expected = before;
  const int at = dest.WidthBytes() + 2 * 3;
  expected[at] = 1;
  expected[at + 1] = 2;
  expected[at + 2] = 3;
  EXPECT_EQ(dest.Pixels, expected);
}

TEST(Effects, RotationCopyScaleAndMapPlacePixels) {
  TPixelImage src = Filled(3, 2, 24, 4), dest(4, 4, 24, PixelFormat888(), TColorTable{});
  const TPixelSurface s = src.Surface(), d = dest.Surface();
  CopyDIBRectRotated(s, TRect{0, 0, 3, 2}, d, 1, 0);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(d.GetPixel24(1 + 2 - 1 - r, c), s.GetPixel24(c, r)) << r << c;
  }
  CopyDIBRect(s, TRect{1, 1, 3, 2}, d, 0, 3);
  EXPECT_EQ(d.GetPixel24(1, 3), s.GetPixel24(2, 1));
  ScaleDIBRect(s, TRect{0, 0, 1, 1}, d, 0, 0, 2.0f);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(d.PixelAddr24(0, 0)[k], std::min(255, 2 * s.PixelAddr24(0, 0)[k]));
  std::array<std::uint8_t, 256> invert{};
  for (int i = 0; i < 256; ++i) invert[i] = static_cast<std::uint8_t>(255 - i);
  MapDIBRect(s, TRect{0, 0, 1, 1}, d, 3, 3, invert);
  EXPECT_EQ(d.GetPixel24(3, 3), 0xFFFFFFu - s.GetPixel24(0, 0));
}

TEST(Effects, InPlaceChangesClampEachChannel) {
  TPixelImage image(2, 1, 24, PixelFormat888(), TColorTable{});
  image.Pixels = {250, 5, 128, 0, 255, 10, 0, 0};
  const TPixelSurface s = image.Surface();
  BrightenDIBRect(s, TRect{0, 0, 1, 1}, 10);
  EXPECT_EQ(s.GetPixel24(0, 0), 0x8A0FFFu);
  TintDIBRect(s, TRect{1, 0, 2, 1}, 0x000010u, 0x203000u);  // blue +16, green -48, red -32
  EXPECT_EQ(s.GetPixel24(1, 0), 0x00CF10u);

  TPixelImage map(2, 1, 8, PixelFormat888(), TColorTable{});
  map.Pixels = {128, 200, 0, 0};
  std::array<std::uint8_t, 511> shifted{};
  for (int i = 0; i < 511; ++i) shifted[i] = static_cast<std::uint8_t>(std::clamp(i - 128, 0, 255));
  const test::Bytes before = image.Pixels;
  AddDIBMap(s, TRect{0, 0, 2, 1}, map.Surface(), {}, shifted);
  EXPECT_EQ(test::Bytes(image.Pixels.begin(), image.Pixels.begin() + 3),
            test::Bytes(before.begin(), before.begin() + 3));
  EXPECT_EQ(s.GetPixel24(1, 0), 0x48FF58u);
}

TEST(Effects, ClipRectWithOriginMovesThePointWithTheEdges) {
  TRect r{-5, 2, 30, 40};
  TPoint p{0, 0};
  EXPECT_TRUE(ClipRectWithOrigin(r, p, TRect{0, 4, 20, 20}));
  EXPECT_EQ(r, (TRect{0, 4, 20, 20}));
  EXPECT_EQ(p, (TPoint{5, 2}));
  TRect outside{30, 0, 40, 5};
  EXPECT_FALSE(ClipRectWithOrigin(outside, p, TRect{0, 0, 20, 20}));
}

}  // namespace
}  // namespace orv
