#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "audio/dsp/tension.h"
#include "audio/envelope/envelope.h"
#include "audio/envelope/map.h"

namespace orv {
namespace {

// A two-point map from 0 to 1 whose segment has the given curve type and tension.
struct Ramp : TMMap {
  Ramp(std::uint8_t curve, float tension) {
    Points[0].Value = 0;
    Points[1].Value = 1;
    Points[1].Curve = curve;
    Points[1].Tension = tension;
    Changed();
  }
};

// The bent ramp of a tension number, straight from the curve's definition: the effective tension is
// sign x (1000001^|t| - 1), and the curve is ((a + 1)^x - 1) / a for a negative one, mirrored for a
// positive one.
double Bent(float t, double x) {
  const double a = std::pow(1000001.0, std::fabs(t)) - 1;
  if (a == 0) return x;
  const auto rise = [a](double u) { return (std::pow(a + 1, u) - 1) / a; };
  return t < 0 ? rise(x) : 1 - rise(1 - x);
}

TEST(Evaluation, SingleCurvesFollowTheTensionCurve) {
  for (const float t : {0.0f, 0.2f, -0.2f, 0.5f, -0.5f, 1.0f, -1.0f}) {
    const Ramp ramp(pcSingleCurve, t);
    for (const double x : {0.0, 0.1, 0.25, 0.5, 0.9, 0.999})
      EXPECT_NEAR(ramp.ValueAt(x), Bent(t, x), 1e-5) << t << " at " << x;
  }
  EXPECT_DOUBLE_EQ(Ramp(pcSingleCurve, 0).ValueAt(0.5), 0.5);
}

TEST(Evaluation, DoubleCurvesAreTwoMirroredHalves) {
  for (const float t : {0.5f, -0.5f}) {
    const Ramp ramp(pcDoubleCurve, t);
    for (const double x : {0.1, 0.25, 0.4}) {
      EXPECT_NEAR(ramp.ValueAt(x), Bent(t, 2 * x) / 2, 1e-5) << t << " at " << x;
      EXPECT_NEAR(ramp.ValueAt(1 - x), 1 - Bent(t, 2 * x) / 2, 1e-5) << t << " at " << 1 - x;
    }
  }
}

TEST(Evaluation, HoldAndStairsStepAtTheirPoints) {
  const Ramp hold(pcHold, 0);
  EXPECT_EQ(hold.ValueAt(0), 0);
  EXPECT_EQ(hold.ValueAt(0.999), 0);
  EXPECT_EQ(hold.ValueAt(1), 1);
  EXPECT_EQ(hold.ValueAt(5), 1);

  const Ramp two(pcStairs, 1);  // two steps: 0 up to the middle, 1 above it
  EXPECT_EQ(two.ValueAt(0.25), 0);
  EXPECT_EQ(two.ValueAt(0.5), 0);
  EXPECT_EQ(two.ValueAt(0.5001), 1);
  EXPECT_EQ(two.ValueAt(0.99), 1);

  const Ramp fine(pcStairs, 0);  // 1002 steps: the value moves in steps of 1 / 1001
  EXPECT_EQ(fine.Points[1].CurveRec.Steps, 1002);
  for (const double x : {0.1, 0.3337, 0.77})
    EXPECT_NEAR(fine.ValueAt(x) * 1001, std::round(fine.ValueAt(x) * 1001), 1e-4) << x;
  EXPECT_NEAR(fine.ValueAt(0.5), 0.5, 1.0 / 1001);
}

TEST(Evaluation, PastTheLastPointTheValueRestsThere) {
  TMMap map;
  map.Points[1].Value = 0.25f;
  map.Changed();
  EXPECT_EQ(map.ValueAt(1), 0.25);
  EXPECT_EQ(map.ValueAt(1e9), 0.25);

  TMMap bipolar;
  bipolar.SetBipolar(true);
  bipolar.Clear();
  bipolar.Changed();
  EXPECT_EQ(bipolar.ValueAt(0.3), 0);
  EXPECT_EQ(bipolar.ValueAt(7), 0);
}

// Point 1 and point 2 both at 0.5: a reader passes the segment of no length and the value jumps.
TEST(Evaluation, ASegmentOfNoLengthIsPassedInTheSameStep) {
  TMMap map;
  map.Points[0].Value = map.Points[1].Value = 0;
  map.InsertPoint(0.5, 0.2f);
  map.InsertPoint(0.5, 0.8f);
  ASSERT_EQ(map.Points[2].Delta, 0);
  TMEnvState state;
  map.StartRead(state);
  map.ReadStep(state, 0.5);
  EXPECT_NEAR(state.Value, 0.8, 1e-6);
  EXPECT_EQ(state.Index, 3);
  EXPECT_NEAR(map.ValueAt(0.4999), 0.2 * 0.4999 / 0.5, 1e-6);
}

// Reading in many small steps reaches the same values as reading each time in one step, across every
// curve type and a point of zero length.
TEST(Evaluation, SmallStepsAndOneStepAgree) {
  TCustomMEnvelope e;
  e.ClearPoints();
  e.AddPoint(0, 0.1f, 0);
  e.AddPoint(0.3, 0.9f, 0.6f);
  e.AddPoint(0.2, 0.4f, -0.4f);
  e.AddPoint(0, 1.0f, 0);
  e.AddPoint(0.25, 0.0f, 0.7f);
  e.AddPoint(0.25, 0.6f, 0);
  e.Points[2].Curve = pcDoubleCurve;
  e.Points[4].Curve = pcStairs;
  e.Points[5].Curve = pcHold;
  e.Changed();
  TMEnvState state;
  e.StartRead(state);
  constexpr double Step = 1.0 / 1024;
  for (int i = 1; i <= 1400; ++i) {
    e.ReadStep(state, Step);
    // On the edge of a stair the two ways may round to either side of it.
    const double t = i * Step;
    const bool agrees = std::fabs(state.Value - e.ValueAt(t)) < 1e-9 ||
                        std::fabs(state.Value - e.ValueAt(t - 1e-9)) < 1e-6 ||
                        std::fabs(state.Value - e.ValueAt(t + 1e-9)) < 1e-6;
    EXPECT_TRUE(agrees) << t << ": " << state.Value << " against " << e.ValueAt(t);
  }
  EXPECT_EQ(state.Stage, StageFinished);
  EXPECT_EQ(state.Value, 0.6f);
}

TEST(Evaluation, RenderReadsAtEvenSteps) {
  TMMap map;
  map.Points[0].Value = 0;
  map.InsertPoint(0.5, 1.0f);
  map.Points[2].Value = 0;
  map.Changed();
  std::vector<float> values(5);
  map.Render(values, 0);  // over 0..MaxTime
  EXPECT_EQ(values, (std::vector<float>{0, 0.5f, 1, 0.5f, 0}));
  map.Render(values, 0.125);
  EXPECT_EQ(values, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  std::vector<float> one(1);
  map.Render(one, 0);
  EXPECT_EQ(one[0], 0);
}

// Before a first point that lies later than 0 the curve holds that point's value.
TEST(Evaluation, BeforeALatePointZeroTheValueHolds) {
  TCustomMEnvelope e;
  e.ClearPoints();
  e.AddPoint(0.5, 0.75f, 0);
  e.AddPoint(0.5, 0.25f, 0);
  e.Changed();
  EXPECT_EQ(e.ValueAt(0), 0.75);
  EXPECT_EQ(e.ValueAt(0.25), 0.75);
  EXPECT_NEAR(e.ValueAt(0.75), 0.5, 1e-12);
}

// Stored states may hold tensions beyond -1..1 and times too short for a speed; the curve stays finite
// and a tension beyond the range bends as the range's end does.
TEST(Evaluation, OutOfRangeTensionsAndTinyTimesStayFinite) {
  for (const std::uint8_t curve : {pcSingleCurve, pcDoubleCurve, pcStairs}) {
    const Ramp wild(curve, 60), edge(curve, 1);
    for (const double x : {0.0, 0.3, 0.7, 1.0})
      EXPECT_EQ(wild.ValueAt(x), edge.ValueAt(x)) << int{curve} << x;
  }
  TCustomMEnvelope e;
  e.ClearPoints();
  e.AddPoint(5e-324, 0.5f, 0);
  e.AddPoint(5e-324, 1.0f, 0);
  e.AddPoint(1, 0.0f, 0);
  e.Changed();
  for (const double t : {0.0, 1e-300, 0.5, 2.0}) EXPECT_TRUE(std::isfinite(e.ValueAt(t))) << t;
  EXPECT_NEAR(e.ValueAt(0.5), 0.5, 1e-12);
}

TEST(Evaluation, PointValueAddsAWeightedOffsetAndCentresBipolarCurves) {
  TMMap map;
  map.Points[1].Value = 0.75f;
  EXPECT_EQ(map.PointValue(1, 0), 0.75f);
  EXPECT_EQ(map.PointValue(1, 0.5f), 1.0f);  // clamped
  map.Clamp = false;
  EXPECT_EQ(map.PointValue(1, 0.5f), 1.25f);
  map.SetBipolar(true);
  EXPECT_EQ(map.PointValue(1, 0), 0.25f);
}

}  // namespace
}  // namespace orv
