#include "editor/tools/loop_tuner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tool_signals.h"

namespace orv {
namespace {

using test::Channel;
using test::Fill;
using test::Rate;
using test::Sine;

constexpr double Tone = 441.37;  // a period of 99.91 frames: no loop of whole frames closes on it
constexpr double TonePeriod = Rate / Tone;

// The largest step between neighbouring frames of a full-scale tone, and the step across the seam.
double NaturalStep() { return 2 * std::sin(std::numbers::pi * Tone / Rate) * 0.8; }
double SeamStep(const TWAVSample& sample) {
  const auto values = Channel(sample, 0, 0, sample.Length() - 1);
  return std::abs(values[sample.Loop.Start] - values[sample.Loop.End]);
}

class LoopTuner : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill(sample, 2, Rate, Sine(40000, 2, Tone, 0.8));
    sample.SetLoop(LoopStart, LoopEnd);
  }
  static constexpr int LoopStart = 10000;
  static constexpr int LoopEnd = 30049;  // 20050 frames: the tone jumps where the loop wraps
  TWAVSample sample;
};

// The crossfade closes the seam: the loop's last frame leads into its first as the tone's own frames
// do, whatever the snapping.
TEST_F(LoopTuner, CrossfadeClosesTheSeam) {
  ASSERT_GT(SeamStep(sample), 5 * NaturalStep());
  for (const int snap : {1, 5}) {
    SetUp();
    TLoopTunerSettings settings;
    settings.Snap = snap;
    settings.SmearOrder = 1;
    const int start = TuneLoop(sample, LoopStart, LoopEnd, TonePeriod, settings);
    EXPECT_EQ(sample.Loop.Start, start);
    EXPECT_EQ(sample.Loop.End, LoopEnd);
    EXPECT_LT(SeamStep(sample), 1.1 * NaturalStep()) << snap;
  }
}

// The new length: a quarter cut off by default, whole snap periods when snapping, the exact length
// without; a loop shorter than the snap period keeps its length instead of collapsing to one frame.
TEST_F(LoopTuner, LengthSnapsToWholePeriods) {
  struct Case {
    int crossfade, snap, end;
    double wantLength;
  };
  const double eight = 8 * TonePeriod;
  for (const Case c : {Case{0, 1, LoopEnd, 20050.0},
                       {2500, 1, LoopEnd, 15037.0},  // Trunc(20050 x 0.75)
                       {5000, 1, LoopEnd, 10025.0},
                       {2500, 5, LoopEnd, std::round(std::trunc(15037.5 / eight) * eight)},
                       {0, 7, LoopEnd, std::round(std::trunc(20050 / (32 * TonePeriod)) * 32 * TonePeriod)},
                       {2500, 5, LoopStart + 499, 375.0}}) {  // 500 frames, less than 8 periods
    SetUp();
    TLoopTunerSettings settings{c.crossfade, c.snap, 1, 0, 128};
    const int start = TuneLoop(sample, LoopStart, c.end, TonePeriod, settings);
    EXPECT_EQ(c.end - start + 1, c.wantLength) << c.crossfade << " " << c.snap;
  }
}

// Without a crossfade nothing outside the smearing changes the audio; the data become float.
TEST_F(LoopTuner, NoCrossfadeNoSmearKeepsTheAudio) {
  const auto before = Channel(sample, 1, 0, sample.Length() - 1);
  TuneLoop(sample, LoopStart, LoopEnd, TonePeriod, TLoopTunerSettings{0, 1, 1, 0, 128});
  EXPECT_EQ(Channel(sample, 1, 0, sample.Length() - 1), before);
}

// Smearing sums shifted copies of the loop at the level the gain wheel asks for, and the smeared
// loop still closes on itself and on the audio before it.
TEST_F(LoopTuner, SmearMatchesTheLevelAndKeepsTheSeam) {
  for (const int gain : {64, 128, 192}) {
    for (const int scale : {-1000, 0, 1000}) {
      SetUp();
      const int start =
          TuneLoop(sample, LoopStart, LoopEnd, TonePeriod, TLoopTunerSettings{2500, 5, 5, scale, gain});
      const auto loop = Channel(sample, 0, start, LoopEnd);
      double peak = 0;
      for (const double v : loop) peak = std::max(peak, std::abs(v));
      EXPECT_NEAR(peak, 0.8 * gain / 128, 0.02) << gain << " " << scale;
      // Copies shifted by whole periods of the tone add up in phase, so the tone stays.
      EXPECT_NEAR(test::ToneFrequency(loop), Tone, 0.05) << scale;
      EXPECT_LT(SeamStep(sample), 1.1 * NaturalStep() * std::max(1.0, gain / 128.0)) << gain << " " << scale;
      const auto lead = Channel(sample, 0, start - 2, start);
      EXPECT_LT(std::abs(lead[2] - lead[1]), 1.1 * NaturalStep() * std::max(1.0, gain / 128.0));
    }
  }
}

// A smearing step shorter than the snap period is no step: every copy lies on the loop itself, so the
// loop keeps its audio at the matched level.
TEST_F(LoopTuner, AStepShorterThanTheSnapPeriodSmearsNothing) {
  constexpr int end = LoopStart + 499;  // 375 frames after the crossfade: a step of 75, under 8 periods
  const int start = TuneLoop(sample, LoopStart, end, TonePeriod, TLoopTunerSettings{2500, 5, 1, 0, 128});
  const auto plain = Channel(sample, 1, start, end);
  SetUp();
  ASSERT_EQ(TuneLoop(sample, LoopStart, end, TonePeriod, TLoopTunerSettings{2500, 5, 5, 0, 128}), start);
  const auto smeared = Channel(sample, 1, start, end);
  ASSERT_EQ(smeared.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_NEAR(smeared[i], plain[i], 1e-5) << i;
}

}  // namespace
}  // namespace orv
