// The amp's arithmetic, measured on the signal: unity at the defaults, the volume curve, polarity,
// panning laws and the mono sample that pan or separation turn into stereo.
#include "editor/tools/amp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orv {
namespace {

// A stereo float sample: left 0.5, right -0.25 on every frame.
void MakeConstant(TWAVSample& Sample, int Frames, std::uint8_t Chans = 2) {
  Sample.SetFormat(Chans, sfFloat32);
  // A failed ASSERT leaves only this helper; the calling test carries on with the sample as it is.
  ASSERT_TRUE(Sample.SetLength(Frames, true));
  Sample.SetSampleRate(44100, 0);
  auto v = Sample.WritableValues<float>();
  // Values are interleaved, so in stereo even indices are left and odd ones right: v[6] and v[7]
  // belong to frame 3. A mono sample gets 0.5 throughout.
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = Chans == 1 ? 0.5f : (i % 2 == 0 ? 0.5f : -0.25f);
}

// The curve is not linear: half the unity wheel, 128, gives about 0.366 rather than 0.5. Negative
// positions mirror the gain with its sign flipped.
TEST(AmpGain, FollowsTheVolumeCurve) {
  const struct {
    int Wheel;
    double Gain;
  } cases[] = {{256, 1.0}, {512, 4.0}, {128, (std::sqrt(3.0) - 1) / 2}, {0, 0.0}, {-256, -1.0}, {-512, -4.0}};
  for (const auto& c : cases) EXPECT_NEAR(VolumeWheelGain(c.Wheel), c.Gain, 1e-12) << c.Wheel;
  // Unity has to be exact, which the tolerance above would not show.
  EXPECT_EQ(VolumeWheelGain(256), 1.0);
}

// Separation 256 gives both sides the mean, (0.5 - 0.25) / 2 = 0.125. The quieter left comes to
// 0.5 * 0.366, about 0.183.
TEST(Amp, LevelsOfBothChannelsAfterEachSetting) {
  const double g128 = (std::sqrt(3.0) - 1) / 2;
  const struct {
    const char* What;
    TAmpSettings Settings;
    float Left, Right;
  } cases[] = {
      {"defaults", {}, 0.5f, -0.25f},
      {"silence", {.Volume = 0}, 0.0f, 0.0f},
      {"inverted", {.Volume = -256}, -0.5f, 0.25f},
      {"+12 dB", {.Volume = 512}, 2.0f, -1.0f},
      {"left quieter", {.LeftVolume = 128}, static_cast<float>(0.5 * g128), -0.25f},
      {"right muted", {.RightVolume = 0}, 0.5f, 0.0f},
      {"mono", {.Separation = 256}, 0.125f, 0.125f},
  };
  for (const auto& c : cases) {
    TWAVSample s;
    MakeConstant(s, 16);
    ApplyAmp(s, 0, 15, c.Settings);
    const auto v = s.Values<float>();
    // Indices 10 and 11 are the left and right values of frame 5, well inside the range.
    EXPECT_NEAR(v[10], c.Left, 1e-5) << c.What;
    EXPECT_NEAR(v[11], c.Right, 1e-5) << c.What;
  }
}

// Both ends of the range are inclusive: frames 20 and 39 are silenced, while their neighbours 19
// and 40 keep their values exactly.
TEST(Amp, WorksOnTheRangeAlone) {
  TWAVSample s;
  MakeConstant(s, 100);
  ApplyAmp(s, 20, 39, {.Volume = 0});
  const auto v = s.Values<float>();
  EXPECT_EQ(v[2 * 19], 0.5f);
  EXPECT_EQ(v[2 * 20], 0.0f);
  EXPECT_EQ(v[2 * 39 + 1], 0.0f);
  EXPECT_EQ(v[2 * 40 + 1], -0.25f);
}

TEST(Amp, PanTurnsMonoIntoStereoAndAPlainGainKeepsIt) {
  TWAVSample mono;
  MakeConstant(mono, 8, 1);
  ApplyAmp(mono, 0, 7, {.Volume = 128});
  EXPECT_EQ(mono.NumChans(), 1);

  ApplyAmp(mono, 0, 7, {.Pan = 256});
  // This must stop the test on failure, since in a mono sample v[1] would be the next frame and
  // not the right channel.
  ASSERT_EQ(mono.NumChans(), 2);
  const auto v = mono.Values<float>();
  // Full positive pan leans to the right. Comparing the sides with each other makes the earlier
  // gain of 128 irrelevant.
  EXPECT_LT(std::abs(v[0]), std::abs(v[1]));
}

TEST(Amp, TheLinearLawDiffersFromTheCircularOneHalfWay) {
  TWAVSample circular, linear;
  MakeConstant(circular, 4);
  MakeConstant(linear, 4);
  ApplyAmp(circular, 0, 3, {.Pan = 128, .CircularPan = true});
  ApplyAmp(linear, 0, 3, {.Pan = 128, .CircularPan = false});
  // Only a difference beyond rounding is required on the left channel; which law is louder is left
  // open.
  EXPECT_GT(std::abs(circular.Values<float>()[0] - linear.Values<float>()[0]), 1e-3);
}

}  // namespace
}  // namespace orv
