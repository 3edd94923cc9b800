/*
 * Checks the eight-element gain matrix that maps two input channels to two outputs. Elements 0, 1,
 * 4 and 5 hold the gains that were set, and 2, 3, 6 and 7 the gains reached so far, which setting
 * leaves alone and ramping moves towards the first group. The ramp limit depends on the global mix
 * rate, so the ramp test sets that rate first and restores it at its end.
 */
#include "audio/dsp/stereo_matrix.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/dsp/mix_rate.h"

namespace orv {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::FloatEq;
using testing::FloatNear;

constexpr float Half = 0.70710678f;  // Sqrt2 x 0.5
constexpr float Unset = -9;          // marks the reached values that setting must leave alone

TStereoMatrix Set(bool linear, float pan, float vol, float sep) {
  TStereoMatrix m;
  m.fill(Unset);
  SetStereoMatrixSep(m, linear, pan, vol, sep);
  return m;
}

TEST(StereoMatrix, PanVolumeAndSeparationGiveTheFourGains) {
  struct Case {
    bool linear;
    float pan, vol, sep;
    // The first letter names the input and the second the output: rl is the right input heard on
    // the left.
    float ll, rr, rl, lr;  // [0], [1], [4], [5]
  };
  // Separation 1 splits each output's gain evenly between the inputs: linear pan -0.5 gives
  // outputs of 1 and 0.5, hence 0.5 from each input on the left and 0.25 from each on the right.
  for (const Case c : {
           Case{false, 0, 0.7f, 0, 0.7f, 0.7f, 0, 0},
           Case{true, 0, 0.7f, 0, 0.7f, 0.7f, 0, 0},
           Case{false, -1, 1, 0, Half, 0, Half, 0},  // both inputs reach the left output
           Case{false, 1, 1, 0, 0, Half, 0, Half},
           Case{true, 0.5f, 1, 0, 0.5f, 0.75f, 0, 0.25f},  // half of what the left side lost goes right
           Case{false, 0, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f},   // mono
           Case{false, 0, 1, -1, 1.5f, 1.5f, -0.5f, -0.5f},
           Case{false, 0, 1, 2, 0.5f, 0.5f, 0.5f, 0.5f},  // fractions stop at 1
           Case{true, -0.5f, 1, 1, 0.5f, 0.25f, 0.5f, 0.25f},
           Case{false, 0.3f, 0, 0.5f, 0, 0, 0, 0},
       }) {
    const TStereoMatrix m = Set(c.linear, c.pan, c.vol, c.sep);
    EXPECT_THAT(m, ElementsAre(FloatNear(c.ll, 1e-6f), FloatNear(c.rr, 1e-6f), Unset, Unset,
                               FloatNear(c.rl, 1e-6f), FloatNear(c.lr, 1e-6f), Unset, Unset))
        << c.linear << " pan " << c.pan << " vol " << c.vol << " sep " << c.sep;
  }
}

TEST(StereoMatrix, WithoutSeparationMatchesSeparationZero) {
  for (const bool linear : {false, true}) {
    for (const float pan : {-1.0f, -0.3f, 0.0f, 0.6f}) {
      TStereoMatrix m;
      m.fill(Unset);
      SetStereoMatrix(m, linear, pan, 0.8f);
      EXPECT_EQ(m, Set(linear, pan, 0.8f, 0)) << linear << " " << pan;
    }
  }
}

TEST(StereoMatrix, ScaleSyncPlainAndClear) {
  TStereoMatrix m{1, 2, 3, 4, 5, 6, 7, 8};
  // Each factor belongs to an output: 2 scales elements 0 and 4, and 10 scales 1 and 5.
  ScaleStereoMatrix(m, 2, 10);
  EXPECT_THAT(m, ElementsAre(2, 20, 3, 4, 10, 60, 7, 8));
  // The gains set are copied over the reached ones, so no distance is left to ramp.
  SyncStereoMatrix(m);
  EXPECT_THAT(m, ElementsAre(2, 20, 2, 20, 10, 60, 10, 60));
  EXPECT_FALSE(IsPlainStereoMatrix(m));
  EXPECT_TRUE(IsPlainStereoMatrix({0.5f, 0.5f, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(IsPlainStereoMatrix({0.5f, 0.5f, 0, 0, 0, 0, 0, 1e-30f}));
  EXPECT_FALSE(IsPlainStereoMatrix({0.5f, 0.4f, 0, 0, 0, 0, 0, 0}));
  ClearStereoMatrix(m);
  EXPECT_THAT(m, Each(0.0f));
}

TEST(StereoMatrix, RampMovesAtTheRateLimitAndGoesOnFromWhereItEnded) {
  SetMixRate(DefaultMixRate);
  TStereoMatrix target{};
  SetStereoMatrix(target, true, 0, 1);  // both direct gains 1, reached values still 0
  TStereoMatrix ramp;
  ramp.fill(Unset);
  // In the ramp, elements 0 and 1 are the start gains, and 2 and 3 the steps per frame: 44 x 0.001
  // = 0.044 is reached.
  RampStereoMatrix(target, ramp, 44);
  EXPECT_THAT(ramp, ElementsAre(0, 0, FloatEq(0.001f), FloatEq(0.001f), 0, 0, 0, 0));
  EXPECT_THAT(target, ElementsAre(1, 1, FloatEq(0.044f), FloatEq(0.044f), 0, 0, 0, 0));
  RampStereoMatrix(target, ramp, 44);
  EXPECT_THAT(ramp,
              ElementsAre(FloatEq(0.044f), FloatEq(0.044f), FloatEq(0.001f), FloatEq(0.001f), 0, 0, 0, 0));
  EXPECT_THAT(target, ElementsAre(1, 1, FloatEq(0.088f), FloatEq(0.088f), 0, 0, 0, 0));
  // At twice the rate the limit halves: the same time, twice the frames.
  SetMixRate(2 * DefaultMixRate);
  // 88 frames of 0.0005 add the same 0.044 as before, which makes 0.132.
  RampStereoMatrix(target, ramp, 88);
  EXPECT_THAT(target, ElementsAre(1, 1, FloatEq(0.132f), FloatEq(0.132f), 0, 0, 0, 0));
  SetMixRate(DefaultMixRate);
}

}  // namespace
}  // namespace orv
