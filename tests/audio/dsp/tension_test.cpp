/*
 * Checks a curve bent by a signed tension, and a fade in two segments that uses the same struct.
 * SetTension stores the value along with derived ones for TensionCurve; the fade also needs
 * segment frames and rates, which its test fills in directly.
 */
#include "audio/dsp/tension.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

TTension Tension(float value) {
  TTension t;
  SetTension(t, value);
  return t;
}

TEST(TensionCurve, FixesBothEndsAndBendsByTheSign) {
  for (const float value : {-5.0f, -0.5f, 0.0f, 0.01f, 3.0f, 100.0f}) {
    const TTension t = Tension(value);
    // Within the single precision of the stored logarithm and inverse.
    EXPECT_NEAR(TensionCurve(t, 0), 0, 2e-6) << value;
    EXPECT_NEAR(TensionCurve(t, 1), 1, 2e-6) << value;
  }
  EXPECT_EQ(TensionCurve(Tension(0), 0.3), 0.3);
  // At 0.5 a tension of -5 gives (6^0.5 - 1) / 5 = 0.2899, and +5 mirrors that to 0.7101.
  EXPECT_NEAR(TensionCurve(Tension(-5), 0.5), (std::sqrt(6.0) - 1) / 5, 1e-7);
  EXPECT_NEAR(TensionCurve(Tension(5), 0.5), 1 - (std::sqrt(6.0) - 1) / 5, 1e-7);
  EXPECT_LT(TensionCurve(Tension(-20), 0.5), TensionCurve(Tension(-5), 0.5));
}

TEST(TensionCurve, NegativeZeroIsTheStraightLine) {
  TTension t = Tension(-5);
  SetTension(t, -0.0f);  // keeps -5's derived values
  EXPECT_EQ(t.InvAbs, 0.2f);
  EXPECT_EQ(TensionCurve(t, 0.3), 0.3);
}

TEST(TensionFade, SegmentsAndMidPoint) {
  TTension t = Tension(0);
  t.Seg1End = 100;
  t.Seg2Start = 200;
  t.EndFrame = 300;
  t.Rate1 = 0.01f;
  t.Rate2 = 0.01f;
  struct Case {
    unsigned frame;
    float value;
  };
  // Frame 50 gives 1 - 50 x 0.01 = 0.5 and frame 250 gives -1 + 50 x 0.01 = -0.5; past EndFrame
  // the value is 1.
  for (const Case c :
       {Case{0, 1}, {50, 0.5f}, {100, -1}, {150, -1}, {200, -1}, {250, -0.5f}, {300, 0}, {301, 1}}) {
    EXPECT_NEAR(TensionFade(t, c.frame), c.value, 1e-6f) << c.frame;
  }
  EXPECT_EQ(TensionMidPoint(t), 251u);
  float v1 = 9;
  float v2 = 9;
  EXPECT_FALSE(TensionFadeSpan(t, 10, 50, v1, v2));
  EXPECT_NEAR(v1, 0.5f, 1e-6f);
  EXPECT_EQ(v2, v1);
  EXPECT_TRUE(TensionFadeSpan(t, 150, 250, v1, v2));
  EXPECT_EQ(v1, -1);
  EXPECT_NEAR(v2, -0.5f, 1e-6f);
}

}  // namespace
}  // namespace orv
