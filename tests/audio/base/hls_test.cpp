#include "audio/base/hls.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv {
namespace {

TEST(Hls, GreysHaveNoHueAndNoSaturation) {
  for (const TColor grey : {0x000000u, 0x010101u, 0x808080u, 0xFFFFFFu}) {
    float h = 9, l = 9, s = 9;
    ColorToHLS(grey, h, l, s);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_FLOAT_EQ(l, static_cast<float>(grey & 0xFF) / 255) << grey;
  }
  EXPECT_EQ(HLSToColor(0.7f, 0.5f, 0), 0x808080u);  // 127.5 goes to the even 128
  EXPECT_EQ(HLSToColor(0.7f, 1, 0), 0xFFFFFFu);
  EXPECT_EQ(HLSToColor(0.7f, 0, 0), 0u);
}

TEST(Hls, PureColoursSplitIntoTheirSextants) {
  const struct {
    TColor color;
    float h, l, s;
  } cases[] = {
      {0x0000FF, 0, 0.5f, 1},
      {0x00FF00, 2 * 0.16705882f, 0.5f, 1},
      {0xFF0000, 4 * 0.16705882f, 0.5f, 1},
      {0xFF00FF, -0.16705882f, 0.5f, 1},  // magenta to red: unwrapped, negative
      {0x000080, 0, 128.0f / 255 / 2, 1},
  };
  for (const auto& c : cases) {
    float h = 9, l = 9, s = 9;
    ColorToHLS(c.color, h, l, s);
    EXPECT_FLOAT_EQ(h, c.h) << std::hex << c.color;
    EXPECT_FLOAT_EQ(l, c.l) << std::hex << c.color;
    EXPECT_FLOAT_EQ(s, c.s) << std::hex << c.color;
  }
}

// The hue scale is a little above 1/6 a sextant, so a round trip may move a channel by a few steps;
// a wrong sextant or wrap would move it by far more.
TEST(Hls, RoundTripsComeBackWithinAFewSteps) {
  constexpr int Tolerance = 3;
  for (const TColor color : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x00FFFFu, 0xFF00FFu, 0xFFFF00u, 0x336699u,
                             0x996633u, 0x10E040u, 0x7F7F80u, 0xC0C0FFu, 0x200010u}) {
    float h, l, s;
    ColorToHLS(color, h, l, s);
    const TColor back = HLSToColor(h, l, s);
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = static_cast<int>((color >> shift) & 0xFF), b = static_cast<int>((back >> shift) & 0xFF);
      EXPECT_LE(std::abs(a - b), Tolerance) << std::hex << color << " came back as " << back;
    }
  }
}

TEST(Hls, TintTakesHueAndSaturationAndKeepsTheLightness) {
  EXPECT_EQ(TintColor(0x404040, 0x0000FF), 0x000080u);
  EXPECT_EQ(TintColor(0x808080, 0x404040), 0x808080u);  // a grey tint leaves a grey
  EXPECT_EQ(TintColor(0xFFFFFF, 0x0000FF), 0xFFFFFFu);
  EXPECT_EQ(TintColor(0x000000, 0x0000FF), 0x000000u);
}

}  // namespace
}  // namespace orv
