#include "audio/base/colors.h"

#include <gtest/gtest.h>

#include "audio/base/clamp_table.h"

namespace orv {
namespace {

constexpr TColor White = 0xFFFFFF;
constexpr TColor Grey = 0x808080;  // luminance 2^23

TEST(Colors, ClampTableHoldsTheClampedIndex) {
  const struct {
    int i, expected;
  } cases[] = {{-255, 0}, {-1, 0}, {0, 0}, {128, 128}, {255, 255}, {256, 255}, {510, 255}};
  for (const auto& c : cases) EXPECT_EQ(ClampTable[c.i], c.expected) << c.i;
  static_assert(ClampTable[-3] == 0 && ClampTable[300] == 255, "filled at compile time");
}

TEST(Colors, ChannelArithmetic) {
  EXPECT_EQ(ColorLuminance(White), 255 * 65536);
  EXPECT_EQ(SwapRB(0xAA112233), 0x00332211u);

  const struct {
    TColor color;
    int delta;
    TColor expected;
  } brighten[] = {
      {0x80102030, 16, 0x80203040},  // the top byte is kept
      {0x00F0F010, 32, 0x00FFFF30},    {0x00102030, -32, 0x00000010},
      {0x12345678, 1000, 0x12FFFFFF},  // beyond the table's reach: still clamped
      {0x12345678, -1000, 0x12000000},
  };
  for (const auto& c : brighten) EXPECT_EQ(BrightenColor(c.color, c.delta), c.expected) << c.delta;

  EXPECT_EQ(BrightenColorByLum(Grey, 32), 0x909090u);  // 2^23 x 32 / 2^24 = 16
  EXPECT_EQ(BrightenColorByLum(Grey, -32), 0x707070u);
  EXPECT_EQ(BrightenColorByLum(0x010101, -3), 0x010101u);  // -0.01 truncates to 0
  EXPECT_EQ(BrightenColorByLum(0, 1000), 0u);

  EXPECT_EQ(AddColorOffset(0xAA112233, 0x808080), 0x00112233u);
  EXPECT_EQ(AddColorOffset(0x00F01008, 0xFF8000), 0x00FF1000u);  // clamped at both ends
}

TEST(Colors, BlendColorsWeighsTheFirstColour) {
  const TColor c1 = 0xAA102030, c2 = 0xBBF0E0D0;
  EXPECT_EQ(BlendColors(c1, c2, 256), 0x00102030u);
  EXPECT_EQ(BlendColors(c1, c2, 0), 0x00F0E0D0u);
  EXPECT_EQ(BlendColors(0, White, 128), 0x7F7F7Fu);
  // A weight outside 0..256 counts as its nearest end instead of spilling into other channels.
  EXPECT_EQ(BlendColors(c1, c2, 300), 0x00102030u);
  EXPECT_EQ(BlendColors(c1, c2, -5), 0x00F0E0D0u);
}

TEST(Colors, ShadesMoveByTheRoundedAmount) {
  const struct {
    TColor color;
    int factor;
    float amount;
    TColor dark, light;
  } cases[] = {
      {White, 40, 39.84375f, 0xD7D7D7, White},
      {Grey, 1, 0.5f, Grey, Grey},  // ties go to even
      {Grey, 3, 1.5f, 0x7E7E7E, 0x828282},
      {Grey, 5, 2.5f, 0x7E7E7E, 0x828282},
      {White, 200, 199.21875f, 0x383838, White},  // a product beyond 32 bits
      {0, 200, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TColor dark = 1, light = 1;
    EXPECT_EQ(GetColorShades(c.color, dark, light, c.factor), c.amount) << c.factor;
    EXPECT_EQ(dark, c.dark) << c.factor;
    EXPECT_EQ(light, c.light) << c.factor;
  }

  TColor dark = 1, light = 1;
  GetColorShadesEx(Grey, dark, light, 86, 60);  // l = 0.5: 43 down, 30 up
  EXPECT_EQ(dark, 0x555555u);
  EXPECT_EQ(light, 0x9E9E9Eu);
}

TEST(Colors, ColorShadeScalesBetweenDarkAndLight) {
  TColorShades shades;
  InitColorShades(shades, Grey, 40);  // amount 20
  EXPECT_EQ(shades.Color, Grey);
  EXPECT_EQ(shades.Amount, 20.0f);
  EXPECT_EQ(ColorShade(shades, 1), shades.Light);
  EXPECT_EQ(ColorShade(shades, -1), shades.Dark);
  EXPECT_EQ(shades.Light, 0x949494u);
  EXPECT_EQ(ColorShade(shades, 0), Grey);
  EXPECT_EQ(ColorShade(shades, 0.5f), 0x8A8A8Au);
  EXPECT_EQ(ColorShade(shades, 100), White);
  EXPECT_EQ(ColorShade(shades, 1e30f), White);  // a product beyond the integers still brightens
}

}  // namespace
}  // namespace orv
