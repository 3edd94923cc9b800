#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/envelope/envelope.h"
#include "audio/envelope/map.h"
#include "audio/sample/wav_sample.h"

namespace orv {
namespace {

std::vector<double> Times(const TCustomMEnvelope& e) {
  std::vector<double> times;
  for (int i = 0; i <= e.Last(); ++i) times.push_back(e.PointTime(i));
  return times;
}

std::vector<float> Values(const TCustomMEnvelope& e) {
  std::vector<float> values;
  for (const TMEnvPoint& p : e.Points) values.push_back(p.Value);
  return values;
}

// Points at 0, 1, 2 and 3 with values 0, 0.25, 0.5 and 0.75.
void Ladder(TCustomMEnvelope& e) {
  e.ClearPoints();
  for (int i = 0; i < 4; ++i) e.AddPoint(i == 0 ? 0 : 1, 0.25f * static_cast<float>(i), 0);
  e.Changed();
}

TEST(Points, ANewEnvelopeHasOnePointAndNoMarkers) {
  TCustomMEnvelope e;
  ASSERT_EQ(e.Points.size(), 1u);
  EXPECT_EQ(e.Points[0].Delta, 0);
  EXPECT_EQ(e.Options, eoAll);
  EXPECT_EQ(e.MaxTime, UnboundedMaxTime);
  EXPECT_EQ(e.Enabled, EnvEnabled);
  EXPECT_EQ(e.SustainLoopStart, NoMarker);
  EXPECT_EQ(e.Kind(), EnvKindBase);
}

TEST(Points, InsertingKeepsTheTimesOfLaterPointsAndShiftsMarkers) {
  TCustomMEnvelope e;
  Ladder(e);
  e.DecayPoint = 2;
  e.SetSustainLoop(1, 3);
  EXPECT_EQ(e.InsertPoint(1.5, 0.9f), 2);
  EXPECT_EQ(Times(e), (std::vector<double>{0, 1, 1.5, 2, 3}));
  EXPECT_EQ(e.DecayPoint, 3);
  EXPECT_EQ(e.SustainLoopStart, 1);
  EXPECT_EQ(e.SustainLoopEnd, 4);
  // At the time of an existing point: after it, with Delta 0.
  EXPECT_EQ(e.InsertPoint(2, 0.1f), 4);
  EXPECT_EQ(e.Points[4].Delta, 0);
  EXPECT_EQ(e.PointTime(5), 3);
  // Limited to 0..MaxTime, and never before point 0.
  e.MaxTime = 10;
  const int end = e.InsertPoint(50, 0);
  EXPECT_EQ(end, e.Last());
  EXPECT_EQ(e.PointTime(e.Last()), 10);
  EXPECT_EQ(e.InsertPoint(-4, 0), 1);
  EXPECT_EQ(e.Points[1].Delta, 0);
}

TEST(Points, InsertPointAtTakesTheCurveValueOnlyWhereNoPointLies) {
  TMMap map;
  map.Points[0].Value = 0;
  map.Changed();
  EXPECT_EQ(map.InsertPointAt(1.0), -1);
  const int i = map.InsertPointAt(0.25);
  ASSERT_EQ(i, 1);
  EXPECT_FLOAT_EQ(map.Points[1].Value, 0.25f);
  TMMap bipolar;
  bipolar.SetBipolar(true);
  bipolar.Points[0].Value = 0.5f;
  bipolar.Points[1].Value = 1;
  bipolar.Changed();
  bipolar.InsertPointAt(0.5);
  EXPECT_FLOAT_EQ(bipolar.Points[1].Value, 0.75f);  // back in 0..1 after the read-out's -0.5
}

TEST(Points, DeletingKeepsLaterTimesAndTheLoopStaysWhole) {
  TCustomMEnvelope e;
  Ladder(e);
  EXPECT_FALSE(e.DeletePoint(0));
  EXPECT_FALSE(e.DeletePoint(4));
  e.SetSustainLoop(1, 2);
  e.DecayPoint = 3;
  ASSERT_TRUE(e.DeletePoint(2));  // the loop end
  EXPECT_EQ(Times(e), (std::vector<double>{0, 1, 3}));
  EXPECT_EQ(e.SustainLoopStart, NoMarker);
  EXPECT_EQ(e.SustainLoopEnd, NoMarker);
  EXPECT_EQ(e.DecayPoint, 2);
}

TEST(Points, MovingStopsAtTheNextPointOrSlidesTheRest) {
  TCustomMEnvelope e;
  Ladder(e);
  e.MovePoint(1, false, 5, 0.6f);  // past point 2: stops at its time
  EXPECT_EQ(Times(e), (std::vector<double>{0, 2, 2, 3}));
  EXPECT_EQ(e.Points[1].Value, 0.6f);
  Ladder(e);
  e.MovePoint(1, true, 1.5, 0.25f);  // later points move along
  EXPECT_EQ(Times(e), (std::vector<double>{0, 1.5, 2.5, 3.5}));
  e.MovePoint(0, false, 3, 0.9f);  // point 0 keeps its time, takes the value
  EXPECT_EQ(e.PointTime(0), 0);
  EXPECT_EQ(e.Points[0].Value, 0.9f);
  e.MovePoint(9, false, 1, 1);  // off the points: nothing

  TMMap map;  // in a map the last point stays; sliding stops at it
  map.InsertPoint(0.25, 0.5f);
  map.InsertPoint(0.5, 0.5f);
  map.MovePoint(1, true, 0.5, 0.5f);
  EXPECT_EQ(Times(map), (std::vector<double>{0, 0.5, 0.75, 1}));
  map.MovePoint(1, true, 9, 0.5f);
  EXPECT_EQ(Times(map), (std::vector<double>{0, 0.75, 1, 1}));
  map.MovePoint(map.Last(), false, 0.5, 0.3f);
  EXPECT_EQ(map.PointTime(map.Last()), 1);
  EXPECT_EQ(map.Points.back().Value, 0.3f);
}

TEST(Points, TheLoopEndsShareTheirValue) {
  TCustomMEnvelope e;
  Ladder(e);
  e.SetSustainLoop(1, 3);
  EXPECT_EQ(e.Points[1].Value, 0.75f);  // the start takes the end's value
  e.MovePoint(1, false, 1, 0.125f);
  EXPECT_EQ(e.Points[3].Value, 0.125f);
  e.SetSustainLoop(3, 2);  // a start not before the end is none
  EXPECT_EQ(e.SustainLoopStart, NoMarker);
  EXPECT_EQ(e.SustainLoopEnd, 2);
  e.SetSustainLoop(0, 17);  // an end off the points is none, and so is the start
  EXPECT_EQ(e.SustainLoopStart, NoMarker);
  EXPECT_EQ(e.SustainLoopEnd, NoMarker);
}

TEST(Points, SimplifyDropsPointsOnAStraightLineOnly) {
  TCustomMEnvelope e;
  Ladder(e);  // one straight line
  e.Simplify(0.01f);
  EXPECT_EQ(Times(e), (std::vector<double>{0, 3}));
  Ladder(e);
  e.Points[2].Value = 0;  // a corner at point 2
  e.Simplify(0.01f);
  EXPECT_EQ(Times(e), (std::vector<double>{0, 1, 2, 3}));
}

TEST(Points, RemoveRedundantPointsKeepsMarkedAndShapedPoints) {
  TCustomMEnvelope e;
  e.ClearPoints();
  for (const float v : {0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 0.2f}) e.AddPoint(1, v, 0);
  e.Points[5].Curve = e.Points[6].Curve = pcHold;  // a held step from 1 to 0.2 at point 6
  e.Changed();
  e.RemoveRedundantPoints();
  EXPECT_EQ(Times(e), (std::vector<double>{1, 4, 5, 7}));

  e.ClearPoints();
  for (int i = 0; i < 5; ++i) e.AddPoint(1, 0.5f, 0);
  e.DecayPoint = 3;
  e.Changed();
  e.RemoveRedundantPoints();  // points next to the decay point stay
  EXPECT_EQ(Times(e), (std::vector<double>{1, 3, 4, 5}));
}

// Trimming cuts at MaxTime, adding a point there when none lies there; markers on the points that
// went are cleared, so none is left pointing past the list.
TEST(Points, TrimmingCutsAtMaxTimeAndDropsMarkersBeyond) {
  TCustomMEnvelope e;
  Ladder(e);
  e.SetSustainLoop(1, 3);
  e.DecayPoint = 2;
  e.MaxTime = 1.5;
  e.TrimToMaxTime();
  EXPECT_EQ(Times(e), (std::vector<double>{0, 1, 1.5}));
  EXPECT_FLOAT_EQ(e.Points[2].Value, 0.625f);  // on the curve from 0.75 to 0.5
  EXPECT_EQ(e.SustainLoopStart, NoMarker);
  EXPECT_EQ(e.SustainLoopEnd, NoMarker);
  EXPECT_EQ(e.DecayPoint, NoMarker);

  Ladder(e);
  for (TMEnvPoint& p : e.Points) p.Value = 0.5f;
  e.MaxTime = 2;
  e.TrimToMaxTime();
  EXPECT_EQ(Times(e), (std::vector<double>{0, 2}));  // flat: point 1 goes too
}

// Steps shorter than 0.04 are spread by moving the point before them earlier.
TEST(Points, SmoothUpSpreadsAbruptSteps) {
  TCustomMEnvelope e;
  e.ClearPoints();
  e.AddPoint(0, 0, 0);
  e.AddPoint(1, 0, 0);
  e.AddPoint(0.01, 1, 0);
  e.AddPoint(1, 1, 0);
  e.AddPoint(0.01, 0, 0);
  e.Points[4].Curve = pcHold;  // not a curve: kept abrupt
  e.Changed();
  e.SmoothUp();
  EXPECT_NEAR(e.PointTime(1), 0.97, 1e-12);
  EXPECT_NEAR(e.PointTime(2), 1.01, 1e-12);
  EXPECT_NEAR(e.PointTime(3), 2.01, 1e-12);
}

TEST(Points, PackingKeepsTheTimesOfTheKeptPoints) {
  TCustomMEnvelope e;
  Ladder(e);
  e.DecayPoint = 1;
  e.Points[1].Curve = e.Points[2].Curve = pcDeleted;
  e.PackPoints();
  EXPECT_EQ(Times(e), (std::vector<double>{0, 3}));
  EXPECT_EQ(e.DecayPoint, NoMarker);
}

TEST(Points, FlipTimesAndLookUps) {
  TCustomMEnvelope e;
  Ladder(e);
  e.Flip();
  EXPECT_EQ(Values(e), (std::vector<float>{1, 0.75f, 0.5f, 0.25f}));
  EXPECT_EQ(e.IndexAtTime(2 + 1e-9), 2);
  EXPECT_EQ(e.IndexAtTime(2.5), -1);
  EXPECT_EQ(e.PointTime(-1), 0);
  e.ToAbsoluteTimes();
  EXPECT_EQ(e.Points[3].Delta, 3);
  e.ToDeltaTimes();
  EXPECT_EQ(e.Points[3].Delta, 1);
}

// A sample loud for its first half and silent after: the envelope is high, then falls, and is
// normalised to its loudest part.
TEST(Points, AnalyzeSampleFollowsTheLoudness) {
  constexpr int Rate = 48000;
  TWAVSample stereo(2, sfInt16, Rate, true);  // one second
  stereo.SetSampleRate(Rate, 0);
  const std::span<std::int16_t> values = stereo.WritableValues<std::int16_t>();
  for (int i = 0; i < Rate / 2; ++i)
    values[2 * i] = values[2 * i + 1] = static_cast<std::int16_t>(16384 * std::sin(i * 0.05));
  TCustomMEnvelope e;
  e.AnalyzeSample(stereo);
  ASSERT_GE(e.Points.size(), 3u);
  EXPECT_NEAR(e.PointTime(e.Last()), 2.0, 1e-3);  // view time: twice the seconds
  EXPECT_NEAR(e.Points[0].Value, 1, 0.05);
  EXPECT_NEAR(e.ValueAt(0.5), 1, 0.05);
  EXPECT_EQ(e.ValueAt(1.5), 0);
  EXPECT_EQ(e.Points.back().Value, 0);
  EXPECT_EQ(e.Sync, 0);
  EXPECT_EQ(e.SustainLoopStart, NoMarker);
  EXPECT_EQ(e.SustainLoopEnd, e.Last());

  // With a tempo, time is in beats and the loop spans the whole envelope.
  TWAVSample mono(1, sfFloat32, Rate, true);
  mono.SetSampleRate(Rate, 0);
  mono.Tempo = 120;
  for (float& v : mono.WritableValues<float>()) v = 0.5f;
  e.AnalyzeSample(mono);
  EXPECT_NEAR(e.PointTime(e.Last()), 2.0, 1e-3);
  EXPECT_EQ(e.Sync, SyncTempoBased | SyncGlobal);
  EXPECT_EQ(Values(e), (std::vector<float>{1, 1}));
  EXPECT_EQ(e.SustainLoopStart, 0);

  e.AnalyzeSample(TWAVSample());  // no frames: cleared
  EXPECT_EQ(e.Points.size(), 1u);
}

TEST(Maps, HaveFixedEndsAndKnowTheirDefault) {
  TMMap map;
  EXPECT_EQ(map.Kind(), EnvKindMap);
  EXPECT_EQ(map.Options, 0);
  EXPECT_EQ(Times(map), (std::vector<double>{0, 1}));
  EXPECT_EQ(Values(map), (std::vector<float>{1, 1}));
  EXPECT_TRUE(map.IsDefault());
  EXPECT_FALSE(map.CanMove(0));
  EXPECT_FALSE(map.CanMove(1));
  EXPECT_FALSE(map.CanDelete(1));
  EXPECT_FALSE(map.DeletePoint(map.Last()));
  map.InsertPoint(0.5, 1);
  EXPECT_TRUE(map.CanDelete(1));
  EXPECT_TRUE(map.IsDefault());  // flat at the default, with an extra point

  map.SetBipolar(true);
  EXPECT_FALSE(map.IsDefault());
  map.Clear();
  map.Changed();
  EXPECT_TRUE(map.IsDefault());
  EXPECT_EQ(Values(map), (std::vector<float>{0.5f, 0.5f}));
  map.MovePoint(1, false, 1, 0.4f);
  EXPECT_FALSE(map.IsDefault());
  float flat = 0;
  EXPECT_FALSE(map.IsFlat(flat));
  map.ClearPoints();
  EXPECT_FALSE(map.IsFlat(flat));
}

}  // namespace
}  // namespace orv
