#include "editor/tools/eq_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editor/tools/eq_map.h"
#include "tool_signals.h"

namespace orv {
namespace {

using test::Channel;
using test::Fill;
using test::Sine;

double Db(double gain) { return 20 * std::log10(gain); }

// Points given in Hz, as the map holds them between dialogs.
void SetHzPoints(TMEQMap& map, const std::vector<std::pair<double, float>>& points) {
  map.ClearPoints();
  double previous = 0;
  for (const auto& [hz, value] : points) {
    map.AddPoint(hz - previous, value, 0);
    previous = hz;
  }
  map.Changed();
}

// +12 dB up to 4 kHz, unity from 6 to 8 kHz, silence from 10 kHz: three tones come out at those gains.
void ExpectShelves(int rate, int scaleWheel, const TEQSettings& settings, double wantLowDb, double wantMidDb,
                   double wantHighDb) {
  TMEQMap map;
  SetHzPoints(map, {{0, 1.0f}, {4000, 1.0f}, {6000, 0.5f}, {8000, 0.5f}, {10000, 0.0f}, {rate / 2.0, 0.0f}});
  const TEQAxis axis{EQFreqScale(scaleWheel), rate};
  map.Owner = &axis;
  map.FromHz();
  for (const auto& [hz, wantDb] :
       {std::pair{1000.0, wantLowDb}, {7000.0, wantMidDb}, {15000.0, wantHighDb}}) {
    TWAVSample sample;
    Fill(sample, 2, rate, Sine(rate, 2, hz, 0.25, rate));
    ApplyEQ(sample, map, 0, sample.Length() - 1, settings);
    ASSERT_EQ(sample.Length(), rate) << "the equalizer keeps the length";
    const auto middle = Channel(sample, 1, rate / 4, rate * 3 / 4);
    const double gotDb = Db(test::ToneAmplitude(middle, hz, rate) / 0.25);
    if (wantDb < -100)
      EXPECT_LT(gotDb, -40) << hz << " Hz at " << rate << " Hz, warp " << scaleWheel;
    else
      EXPECT_NEAR(gotDb, wantDb, 0.1) << hz << " Hz at " << rate << " Hz, warp " << scaleWheel;
  }
}

// The same curve in Hz gives the same gains on a linear and a warped axis and at another rate.
TEST(Equalizer, GainAtAFrequencyFollowsTheCurve) {
  for (const int rate : {44100, 48000})
    for (const int scale : {0, 128, 256}) ExpectShelves(rate, scale, {scale, 256, true}, 12.04, 0.0, -200);
}

// The mix wheel blends: half wet gives (1 + 4) / 2 where the curve boosts and half where it silences;
// smoothing off holds too.
TEST(Equalizer, MixBlendsWithTheDrySignal) {
  ExpectShelves(44100, 0, {0, 128, false}, Db(2.5), 0.0, Db(0.5));
}

// A flat curve at unity leaves the audio as it was, to the filter's accuracy.
TEST(Equalizer, FlatCurveLeavesTheAudio) {
  TMEQMap map;
  TWAVSample sample;
  const std::vector<float> x = test::Noise(2 * 20000, 5);
  Fill(sample, 2, 44100, x);
  ApplyEQ(sample, map, 0, sample.Length() - 1, TEQSettings{});
  const std::vector<float> y = test::ValuesOf(sample);
  ASSERT_EQ(y.size(), x.size());
  double error = 0, level = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    error += (y[i] - x[i]) * (y[i] - x[i]);
    level += x[i] * x[i];
  }
  EXPECT_LT(10 * std::log10(error / level), -80);
}

// The axis: linear at 0, a warp of 1000 at 256, and the two mappings inverse to each other; the gain
// axis has unity at the middle and +12 dB at the top; bins for the rates.
TEST(Equalizer, AxesAndCurveLength) {
  EXPECT_DOUBLE_EQ(EQFreqScale(0), 0);
  EXPECT_NEAR(EQFreqScale(256), 1000, 1e-9);
  for (const double k : {0.0, 1.0, 1000.0})
    for (const double x : {0.0, 0.25, 0.5, 1.0})
      EXPECT_NEAR(EQRelToPosition(EQPositionToRel(x, k), k), x, 1e-12);
  EXPECT_NEAR(EQPositionToRel(0.5, 1000), (std::sqrt(1001.0) - 1) / 1000, 1e-12);
  EXPECT_DOUBLE_EQ(EQGain(0.5), 1);
  EXPECT_DOUBLE_EQ(EQGain(1), 4);
  EXPECT_DOUBLE_EQ(EQGain(0), 0);
  EXPECT_EQ(SpectrumCurveBins(44100), 131072);
  EXPECT_EQ(SpectrumCurveBins(48000), 131072);
  EXPECT_EQ(SpectrumCurveBins(22050), 65536);
  EXPECT_EQ(SpectrumCurveBins(0), 16);
}

// Moving the warp keeps every point at its frequency: Hz to positions of one warp, back to Hz, to
// positions of another, back to Hz.
TEST(Equalizer, WarpKeepsThePointsFrequencies) {
  TMEQMap map;
  SetHzPoints(map, {{0, 0.5f}, {100, 0.7f}, {2500, 0.2f}, {22050, 0.5f}});
  TEQAxis axis{EQFreqScale(0), 44100};
  map.Owner = &axis;
  map.FromHz();
  EXPECT_DOUBLE_EQ(map.MaxTime, 1.0);
  EXPECT_NEAR(map.PointTime(1), 100 / 22050.0, 1e-12);
  map.ToHz();
  axis.FreqScale = EQFreqScale(200);
  map.FromHz();
  EXPECT_NEAR(map.PointTime(1), EQRelToPosition(100 / 22050.0, axis.FreqScale), 1e-12);
  map.ToHz();
  map.Owner = nullptr;
  ASSERT_EQ(map.Points.size(), 4u);
  for (const auto& [index, hz] : {std::pair{1, 100.0}, {2, 2500.0}, {3, 22050.0}})
    EXPECT_NEAR(map.PointTime(index), hz, 1e-6) << index;
}

}  // namespace
}  // namespace orv
