/*
 * Checks the planning of a linear ramp over one block of frames. RampStep reads the value reached
 * so far from its second argument, writes the step and the start, and puts the value this block
 * will reach back into that argument, so consecutive calls chain into one continuous ramp.
 */
#include "audio/dsp/ramp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

struct Planned {
  float step, lastTarget, start;
};

Planned Plan(float lastTarget, float newValue, float maxStep, int frames) {
  Planned p{-9, lastTarget, -9};
  RampStep(p.step, p.lastTarget, p.start, newValue, maxStep, frames);
  return p;
}

TEST(RampStep, FollowsTheTargetAtTheMostMaxStepAFrame) {
  struct Case {
    float from, to;
    int frames;
    Planned expected;
  };
  // 256 frames of at most 0.001 cover 0.256, so 0 to 1 stops at 0.256, while 0.1 to 0 needs only
  // 0.1 / 256 a frame.
  for (const Case c : {
           Case{0, 1, 256, {0.001f, 0.256f, 0}},
           Case{0.5f, 0, 256, {-0.001f, 0.244f, 0.5f}},
           Case{0.1f, 0, 256, {-0.1f / 256, 0, 0.1f}},  // within reach: lands on the target
           Case{0.2f, 0.2f, 256, {0, 0.2f, 0.2f}},      // no change
           Case{0.3f, 0.7f, 1000, {0.0004f, 0.7f, 0.3f}},
       }) {
    const Planned p = Plan(c.from, c.to, 0.001f, c.frames);
    EXPECT_FLOAT_EQ(p.step, c.expected.step) << c.from << " to " << c.to;
    EXPECT_FLOAT_EQ(p.lastTarget, c.expected.lastTarget) << c.from << " to " << c.to;
    EXPECT_EQ(p.start, c.expected.start) << c.from << " to " << c.to;
  }
}

TEST(RampStep, AReachedValueWithinTinyValueOfZeroLandsExactlyOnZero) {
  // 100 steps of 0.001 from 0.1 reach about 1e-9 short of 0.
  const Planned p = Plan(0.1f, -1, 0.001f, 100);
  EXPECT_EQ(p.lastTarget, 0);
  EXPECT_EQ(p.step, -0.1f / 100);
}

TEST(RampStep, ATargetOutOfReachIsPursuedInTheNextBlock) {
  float step = 0;
  float reached = 0;
  float start = 0;
  float gain = 0;
  // The blocks reach 0.256, 0.512, 0.768 and then 1, as the last 0.232 is within reach.
  for (int block = 0; block < 4; ++block) {
    RampStep(step, reached, start, 1, 0.001f, 256);
    EXPECT_EQ(start, gain);
    gain += 256 * step;
  }
  EXPECT_NEAR(reached, 1, 1e-6f);
  EXPECT_NEAR(gain, 1, 1e-5f);
  RampStep(step, reached, start, 1, 0.001f, 256);
  EXPECT_LT(std::fabs(step), 1e-8f);
}

TEST(RampStep, AnEmptyBlockPlansNoChange) {
  const Planned p = Plan(0.5f, 1, 0.001f, 0);
  EXPECT_EQ(p.step, 0);
  EXPECT_EQ(p.start, 0.5f);
  EXPECT_EQ(p.lastTarget, 0.5f);
}

}  // namespace
}  // namespace orv
