/*
 * Checks the one-pole and three-stage smoothers, mostly by their response to a step from 0 to 1.
 * InitSmoother prepares the coefficients from mode, time and ratio, ResetSmoother sets the state
 * to a starting value, and each SmoothValue call then advances that state by one step.
 */
#include "audio/dsp/smoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orv {
namespace {

// Element k is the output after k + 1 calls, so back() is the value after exactly steps calls;
// steps must be at least 1 for that.
std::vector<double> StepResponse(const TSmoother& c, int steps) {
  TSmootherState s;
  ResetSmoother(s, 0);
  std::vector<double> out;
  out.reserve(static_cast<std::size_t>(steps));
  for (int k = 0; k < steps; ++k) out.push_back(SmoothValue(c, s, 1));
  return out;
}

TEST(Smoother, NoTimeOrAnUnknownModePassesThrough) {
  for (const auto& [mode, time] : {std::pair<int, double>{SmoothOnePole, 0.0},
                                   {SmoothThreeStage, -5.0},
                                   {SmoothOnePole, NAN},
                                   {7, 100.0}}) {
    TSmoother c;
    InitSmoother(c, mode, time, 0.999);
    TSmootherState s;
    // Starting at 3 tells a pass-through of 0.25 from a state that merely stays put.
    ResetSmoother(s, 3);
    EXPECT_EQ(SmoothValue(c, s, 0.25), 0.25) << mode << " " << time;
  }
}

TEST(Smoother, OnePoleLeavesOnePercentAfterTime) {
  TSmoother c;
  InitSmoother(c, SmoothOnePole, 500, 0);
  // A factor of 0.01^(1/500), about 0.99083, per call leaves 0.01 of the distance after 500 calls.
  EXPECT_NEAR(StepResponse(c, 500).back(), 0.99, 1e-12);
  // A time below one step settles within one step.
  InitSmoother(c, SmoothOnePole, 0.5, 0);
  EXPECT_NEAR(StepResponse(c, 1).back(), 0.99, 1e-12);
}

TEST(Smoother, ThreeStageRisesSmoothlyToTheStep) {
  TSmoother c;
  InitSmoother(c, SmoothThreeStage, 200, 0.999);
  const std::vector<double> y = StepResponse(c, 4000);
  EXPECT_LT(y[0], 1e-6);  // zero slope at the start
  EXPECT_LT(y[1] - y[0], y[50] - y[49]);
  EXPECT_NEAR(y.back(), 1, 0.01);
  TSmootherState s;
  ResetSmoother(s, 2);
  EXPECT_EQ(SmoothValue(c, s, 2), 2);  // no distance, no movement
  EXPECT_EQ(s.Output, 2);
}

TEST(Smoother, ARatioThatCannotSpreadThePolesStillSmooths) {
  for (const double ratio : {1.0, 0.0, -0.5, 1.5}) {
    TSmoother c;
    InitSmoother(c, SmoothThreeStage, 200, ratio);
    const std::vector<double> y = StepResponse(c, 2000);
    EXPECT_TRUE(std::isfinite(y.back())) << ratio;
    EXPECT_GT(y[0], 0) << ratio;
    EXPECT_NEAR(y.back(), 1, 1e-3) << ratio;
  }
}

}  // namespace
}  // namespace orv
