// The blur's arithmetic, measured on the signal: the impulse's length over the wheel, dry and wet
// mixes, the smear of a click and where the delay and the curve put it, and the audio around a
// selection that feeds the convolution or counts as silence.
#include "editor/tools/blur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "audio/envelope/map.h"

namespace orv {
namespace {

constexpr int Rate = 44100;

// A mono float sample of silence with one click of 1.0 at Click.
void MakeClick(TWAVSample& Sample, int Frames, int Click) {
  Sample.SetFormat(1, sfFloat32);
  ASSERT_TRUE(Sample.SetLength(Frames, true));
  Sample.SetSampleRate(Rate, 0);
  Sample.WritableValues<float>()[static_cast<std::size_t>(Click)] = 1.0f;
}

// Uniform noise of a fixed sequence, so that a blurred stretch of it keeps its level on average.
void MakeNoise(TWAVSample& Sample, int Frames) {
  Sample.SetFormat(1, sfFloat32);
  ASSERT_TRUE(Sample.SetLength(Frames, true));
  Sample.SetSampleRate(Rate, 0);
  std::uint32_t state = 12345;
  for (float& x : Sample.WritableValues<float>()) {
    state = state * 1664525u + 1013904223u;
    x = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
  }
}

void MakeTone(TWAVSample& Sample, int Frames) {
  Sample.SetFormat(1, sfFloat32);
  ASSERT_TRUE(Sample.SetLength(Frames, true));
  Sample.SetSampleRate(Rate, 0);
  auto v = Sample.WritableValues<float>();
  for (int i = 0; i < Frames; ++i)
    v[static_cast<std::size_t>(i)] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 441 * i / Rate);
}

// The frame at which the energy of frames First..Last is centred.
double EnergyCentre(const TWAVSample& Sample, int First, int Last) {
  const auto v = Sample.Values<float>();
  double sum = 0, moment = 0;
  for (int i = First; i <= Last; ++i) {
    const double e = static_cast<double>(v[static_cast<std::size_t>(i)]) * v[static_cast<std::size_t>(i)];
    sum += e;
    moment += e * i;
  }
  return sum > 0 ? moment / sum : -1;
}

double Energy(const TWAVSample& Sample, int First, int Last) {
  const auto v = Sample.Values<float>();
  double sum = 0;
  for (int i = First; i <= Last; ++i)
    sum += static_cast<double>(v[static_cast<std::size_t>(i)]) * v[static_cast<std::size_t>(i)];
  return sum;
}

TEST(BlurLength, RunsFrom50MsTo10SecondsOverTheWheel) {
  EXPECT_DOUBLE_EQ(BlurLengthMs(0), 50.0);
  EXPECT_NEAR(BlurLengthMs(5000), 1000.0, 1.0);
  EXPECT_NEAR(BlurLengthMs(BlurAmountMax), 10000.0, 1e-6);
}

// Amount 0 gives 2205 frames of smear, centred on the click, at the level of the original. The
// impulse is fresh noise each time, so its energy centre wanders by about 20 frames.
TEST(Blur, SmearsAClickOverTheImpulseCentredOnIt) {
  TWAVSample s;
  MakeClick(s, 20000, 10000);
  ApplyBlur(s, 0, 19999, {.Amount = 0}, nullptr);
  const int half = 2205 / 2;
  EXPECT_NEAR(EnergyCentre(s, 0, 19999), 10000, 150);
  // What the transform leaves there is round-off.
  EXPECT_LT(Energy(s, 0, 10000 - half - 4), 1e-9);
  EXPECT_LT(Energy(s, 10000 + half + 4, 19999), 1e-9);
  // Level matching: the range keeps its energy.
  EXPECT_NEAR(Energy(s, 0, 19999), 1.0, 0.05);
  EXPECT_EQ(s.Format(), sfFloat32);
}

TEST(Blur, MixZeroKeepsTheDrySignal) {
  TWAVSample s, dry;
  MakeTone(s, 8000);
  MakeTone(dry, 8000);
  ApplyBlur(s, 0, 7999, {.Amount = 0, .Mix = 0}, nullptr);
  const auto a = s.Values<float>(), b = dry.Values<float>();
  for (std::size_t i = 0; i < a.size(); i += 97) ASSERT_NEAR(a[i], b[i], 1e-6) << i;
}

// A delay of one impulse length moves the smear by as many frames, later; a negative one earlier.
TEST(Blur, TheDelayMovesTheSmear) {
  for (const int delay : {1000, -1000}) {
    TWAVSample s;
    MakeClick(s, 20000, 10000);
    ApplyBlur(s, 0, 19999, {.Amount = 0, .Delay = delay}, nullptr);
    EXPECT_NEAR(EnergyCentre(s, 0, 19999), 10000 + 2205 * delay / 1000.0, 80) << delay;
  }
}

// The curve weights the impulse over its length: silent in its first half, the smear lies wholly on
// one side of the click.
TEST(Blur, TheCurveShapesTheSmear) {
  TMMap curve;
  curve.ClearPoints();
  curve.AddPoint(0, 0, 0);
  curve.AddPoint(0.5, 0, 0);
  curve.AddPoint(0, 1, 0);
  curve.AddPoint(0.5, 1, 0);
  curve.Changed();
  TWAVSample s;
  MakeClick(s, 20000, 10000);
  ApplyBlur(s, 0, 19999, {.Amount = 0}, &curve);
  const double before = Energy(s, 0, 9990), after = Energy(s, 10010, 19999);
  EXPECT_GT(std::max(before, after), 100 * std::min(before, after));
}

// Inside noise, the edges of a blurred selection fade when the audio around counts as silence (to
// about 0.61 of the level over the first 500 frames) and keep the level when it feeds the
// convolution. Each blur has a fresh noise impulse: five of them are averaged.
TEST(Blur, AudioOutsideTheSelectionFeedsItOnlyWhenAsked) {
  const auto edgeToMiddle = [](bool outside) {
    constexpr int Runs = 5, Edge = 500, Middle = 4000;
    double ratio = 0;
    for (int run = 0; run < Runs; ++run) {
      TWAVSample s;
      MakeNoise(s, 30000);
      ApplyBlur(s, 10000, 19999, {.Amount = 0, .UseOutside = outside}, nullptr);
      ratio += Energy(s, 10000, 10000 + Edge - 1) / Energy(s, 13000, 13000 + Middle - 1) * Middle / Edge;
    }
    return ratio / Runs;
  };
  EXPECT_LT(edgeToMiddle(false), 0.75);
  EXPECT_GT(edgeToMiddle(true), 0.8);
}

TEST(Blur, FramesOutsideTheSelectionStay) {
  TWAVSample s, dry;
  MakeTone(s, 30000);
  MakeTone(dry, 30000);
  ApplyBlur(s, 10000, 19999, {.Amount = 0}, nullptr);
  EXPECT_EQ(s.Values<float>()[9999], dry.Values<float>()[9999]);
  EXPECT_EQ(s.Values<float>()[20000], dry.Values<float>()[20000]);
}

// Ten seconds at 200 MHz in stereo is more values than a sample holds: the blur is refused as out
// of memory before anything is allocated, not reported as done, and the sample stays.
TEST(Blur, AnImpulseThatCannotBeHadLeavesTheSample) {
  TWAVSample s;
  s.SetFormat(2, sfFloat32);
  ASSERT_TRUE(s.SetLength(1000, true));
  s.SetSampleRate(200000000, 0);
  s.WritableValues<float>()[500] = 1.0f;
  EXPECT_THROW(ApplyBlur(s, 0, 999, {.Amount = BlurAmountMax}, nullptr), EOutOfMemory);
  EXPECT_EQ(s.Values<float>()[500], 1.0f);
  EXPECT_EQ(s.Length(), 1000);
}

}  // namespace
}  // namespace orv
