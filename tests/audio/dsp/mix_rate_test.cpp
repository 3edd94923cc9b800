/*
 * Checks how a change of the global mix rate carries over to the ramp limit and to the millisecond
 * conversion, and that the shared DSP constants are correctly rounded. SetMixRate updates MixRate
 * and RampStepLimit together, and the fixture puts the default rate back after each of its tests.
 */
#include "audio/dsp/mix_rate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/dsp/constants.h"

namespace orv {
namespace {

class MixRateTest : public testing::Test {
 protected:
  ~MixRateTest() override { SetMixRate(DefaultMixRate); }
};

TEST_F(MixRateTest, DerivesTheRampLimitFromTheRate) {
  struct Case {
    int rate;
    float limit;
  };
  // The limit is 0.001 x 44100 / rate, so a ramp takes the same time at each rate: 48000 gives
  // 0.00091875.
  for (const Case c : {Case{48000, 0.00091875f}, Case{22050, 0.002f}, Case{96000, 0.000459375f},
                       Case{44100, DefaultRampStepLimit}}) {
    SetMixRate(c.rate);
    EXPECT_EQ(MixRate, c.rate);
    EXPECT_FLOAT_EQ(RampStepLimit, c.limit) << c.rate;
  }
  EXPECT_EQ(RampStepLimit, DefaultRampStepLimit);  // back at 44100 exactly
}

TEST_F(MixRateTest, IgnoresARateBelowOne) {
  // Starting from a rate other than the default shows that a bad one is ignored, not replaced by
  // the default.
  SetMixRate(48000);
  for (const int rate : {0, -1, std::numeric_limits<int>::min()}) {
    SetMixRate(rate);
    EXPECT_EQ(MixRate, 48000);
    EXPECT_FLOAT_EQ(RampStepLimit, 0.00091875f);
  }
}

TEST_F(MixRateTest, MsToSamplesTruncatesAndNeeds64BitProducts) {
  EXPECT_EQ(MsToSamples(200), 8820u);
  EXPECT_EQ(MsToSamples(1), 44u);
  EXPECT_EQ(MsToSamples(0), 0u);
  EXPECT_EQ(MsToSamples(1'000'000), 44'100'000u);  // 4.41e10 before the division
  SetMixRate(48000);
  // 89'478'485 x 48 = 4'294'967'280, just 15 below the largest 32-bit count.
  EXPECT_EQ(MsToSamples(89'478'485), 4'294'967'280u);
  // A quotient beyond 32 bits gives the largest count instead of wrapping to a short one.
  EXPECT_EQ(MsToSamples(4'000'000'000u), std::numeric_limits<unsigned>::max());
}

TEST(DspConstants, AreTheExtendedValuesRoundedOnce) {
  EXPECT_EQ(CentToLn, static_cast<float>(std::log(2.0L) / 1200));
  EXPECT_EQ(SemitoneToLn, static_cast<float>(std::log(2.0L) / 12));
  EXPECT_EQ(LnToSemitones, static_cast<float>(12 / std::log(2.0L)));
  EXPECT_EQ(Ln3, static_cast<float>(std::log(3.0L)));
  EXPECT_EQ(Sqrt2, static_cast<float>(1 / std::sin(std::atan(1.0L))));
  EXPECT_EQ(TinyValue, 5.9604645e-8f);
  EXPECT_EQ(TinyValueBits, 0x33800000u);
}

}  // namespace
}  // namespace orv
