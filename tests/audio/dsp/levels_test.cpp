/*
 * Checks the conversions between linear gain, decibels and note numbers, and the two pan laws,
 * against fixed values. The functions under test take plain floats and either return one or fill
 * two references, so the tests share no state.
 */
#include "audio/dsp/levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/dsp/constants.h"

namespace orv {
namespace {

TEST(Levels, ConvertBetweenGainAndDecibels) {
  EXPECT_EQ(GainToDB(0), -std::numeric_limits<float>::infinity());
  EXPECT_NEAR(GainToDB(0.5f), -6.0206f, 1e-4f);
  EXPECT_FLOAT_EQ(GainToDB(10), 20);
  EXPECT_FLOAT_EQ(DBToGain(-20), 0.1f);
  EXPECT_EQ(DBToGain(-std::numeric_limits<float>::infinity()), 0);
  for (const float gain : {1e-6f, 0.25f, 1.0f, 3.5f}) EXPECT_FLOAT_EQ(DBToGain(GainToDB(gain)), gain);
}

TEST(Levels, NoteToHzCentresOnA440) {
  EXPECT_FLOAT_EQ(NoteToHz(57), 440);
  // Three semitones above 57: 440 x 2^(3/12) = 523.2511, while 12 notes up or down double or halve
  // the frequency.
  EXPECT_NEAR(NoteToHz(60), 523.2511f, 1e-3f);
  EXPECT_FLOAT_EQ(NoteToHz(69), 880);
  EXPECT_FLOAT_EQ(NoteToHz(45), 220);
}

TEST(Levels, PanLaws) {
  struct Case {
    bool linear;
    float pan, left, right;
  };
  constexpr float vol = 0.8f;
  // The linear law keeps the side panned to at full volume and scales the other by 1 - |pan|: pan
  // -0.5 gives 0.8 on the left and 0.4 on the right.
  for (const Case c : {
           Case{false, -1, vol, 0},
           Case{false, 0, vol * 0.70710678f, vol * 0.70710678f},
           Case{true, -0.5f, vol, 0.5f * vol},
           Case{true, 0.5f, 0.5f * vol, vol},
           Case{true, -0.0f, vol, vol},
           Case{true, 1, 0, vol},
       }) {
    float left = -9;
    float right = -9;
    (c.linear ? PanLinear : PanEqualPower)(left, right, c.pan, vol);
    EXPECT_FLOAT_EQ(left, c.left) << c.linear << " " << c.pan;
    EXPECT_FLOAT_EQ(right, c.right) << c.linear << " " << c.pan;
  }
  // Fully right, the equal-power left side keeps the cosine of the double nearest to pi/2.
  float left = 0;
  float right = 0;
  PanEqualPower(left, right, 1, vol);
  EXPECT_EQ(right, vol);
  EXPECT_GT(left, 0);
  EXPECT_NEAR(left / vol, 6.123e-17f, 1e-19f);
  // Scaled by Sqrt2 the equal-power centre keeps unity.
  PanEqualPower(left, right, 0, Sqrt2);
  EXPECT_FLOAT_EQ(left, 1);
  EXPECT_FLOAT_EQ(right, 1);
}

}  // namespace
}  // namespace orv
