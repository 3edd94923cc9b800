#include "editor/tools/spectrum_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tool_signals.h"

namespace orv {
namespace {

using test::Channel;
using test::Fill;
using test::Noise;
using test::Rate;

constexpr int Frames = 2 * Rate;

// White noise through a one-pole low-pass: a dull spectrum to match to.
std::vector<float> DullNoise(unsigned seed) {
  std::vector<float> x = Noise(Frames, seed);
  float state = 0;
  for (float& v : x) v = state += 0.1f * (v - state);
  return x;
}

double Tilt(const std::vector<double>& values) {
  return test::BandLevel(values, 300, 600) / test::BandLevel(values, 8000, 12000);
}

// Bright noise takes the dull noise's spectrum: its balance of low to high moves to the source's, and
// level matching keeps its loudness.
TEST(SpectrumMatch, TargetTakesTheSourceSpectrum) {
  TWAVSample dull, bright;
  Fill(dull, 1, Rate, DullNoise(1));
  Fill(bright, 1, Rate, Noise(Frames, 2));
  TWAVSample source, target;
  AcquireProfile(dull, 0, Frames - 1, source);
  AcquireProfile(bright, 0, Frames - 1, target);
  EXPECT_EQ(source.Length(), 131073);
  EXPECT_EQ(source.SampleRate(), Rate);

  TMatchCurves curves;
  ComputeMatchCurve(source, target, {0, 0, 256}, curves);
  ASSERT_EQ(curves.Correction.Length(), 131073);
  const auto before = Channel(bright, 0, 0, Frames - 1);
  int last = Frames - 1;
  ASSERT_TRUE(ApplySpectrumMatch(bright, curves.Correction, 0, last, {0, 0, 256}));
  const auto after = Channel(bright, 0, Rate / 4, Frames - Rate / 4);
  const double want = Tilt(Channel(dull, 0, Rate / 4, Frames - Rate / 4));
  EXPECT_NEAR(std::log2(Tilt(after) / want), 0, 0.5) << Tilt(after) << " " << want << " " << Tilt(before);
  EXPECT_NEAR(test::Rms(after) / test::Rms(before), 1, 0.05);
}

// Profiles of the same selection give a flat correction at its peak, so the audio comes back as it was.
TEST(SpectrumMatch, SameProfilesGiveAFlatCorrection) {
  TWAVSample sample;
  Fill(sample, 1, Rate, DullNoise(3));
  TWAVSample profile;
  AcquireProfile(sample, 0, Frames - 1, profile);
  TMatchCurves curves;
  ComputeMatchCurve(profile, profile, TSpecMatchSettings{}, curves);
  for (const float v : curves.Correction.Values<float>()) ASSERT_NEAR(v, CorrectionPeak, 1e-3);
  const auto before = Channel(sample, 0, 0, Frames - 1);
  int last = Frames - 1;
  ASSERT_TRUE(ApplySpectrumMatch(sample, curves.Correction, 0, last, TSpecMatchSettings{}));
  const auto after = Channel(sample, 0, 0, Frames - 1);
  double error = 0;
  for (int i = 0; i < Frames; ++i) error += (after[i] - before[i]) * (after[i] - before[i]);
  EXPECT_LT(10 * std::log10(error / Frames) - 20 * std::log10(test::Rms(before)), -60);
}

// With the threshold at 0 an empty target bin (a silent target) is not divided by: the correction
// stays finite, and so does the audio.
TEST(SpectrumMatch, EmptyTargetBinsAtZeroThresholdStayFinite) {
  TWAVSample tone, silence;
  Fill(tone, 1, Rate, test::Sine(Frames, 1, 1000, 0.5));
  Fill(silence, 1, Rate, std::vector<float>(Frames, 0.0f));
  TWAVSample source, target;
  AcquireProfile(tone, 0, Frames - 1, source);
  AcquireProfile(silence, 0, Frames - 1, target);
  TMatchCurves curves;
  ComputeMatchCurve(source, target, {0, 0, 256}, curves);
  for (const float v : curves.Correction.Values<float>()) ASSERT_TRUE(std::isfinite(v));
  int last = Frames - 1;
  ASSERT_TRUE(ApplySpectrumMatch(tone, curves.Correction, 0, last, {0, 0, 256}));
  for (const float v : tone.Values<float>()) ASSERT_TRUE(std::isfinite(v));
  EXPECT_NEAR(test::Rms(Channel(tone, 0, 0, Frames - 1)), 0.5 / std::sqrt(2.0), 0.01);
}

// Without two profiles of one length there is no correction, and applying changes nothing.
TEST(SpectrumMatch, NoCorrectionChangesNothing) {
  TWAVSample at22k, at44k, at48k;
  Fill(at22k, 1, 22050, Noise(22050, 5));
  Fill(at44k, 1, 44100, Noise(44100, 6));
  Fill(at48k, 1, 48000, Noise(48000, 7));
  TWAVSample p22, p44, p48, none;
  AcquireProfile(at22k, 0, 22049, p22);
  AcquireProfile(at44k, 0, 44099, p44);
  AcquireProfile(at48k, 0, 47999, p48);
  TMatchCurves curves;
  ComputeMatchCurve(p44, p48, TSpecMatchSettings{}, curves);
  EXPECT_EQ(curves.Correction.Length(), 131073);
  for (const auto& [source, target] : {std::pair{&p22, &p44}, {&none, &p44}, {&p44, &none}}) {
    ComputeMatchCurve(*source, *target, TSpecMatchSettings{}, curves);
    EXPECT_EQ(curves.Correction.Length(), 0);
    const std::vector<float> before = test::ValuesOf(at44k);
    int last = 44099;
    EXPECT_FALSE(ApplySpectrumMatch(at44k, curves.Correction, 0, last, TSpecMatchSettings{}));
    EXPECT_EQ(test::ValuesOf(at44k), before);
  }
}

TEST(SpectrumMatch, SmoothingWidths) {
  EXPECT_DOUBLE_EQ(ProfileSmoothingWidth(0), 1.0 / 1024);
  EXPECT_DOUBLE_EQ(ProfileSmoothingWidth(256), 0.0166015625);
}

}  // namespace
}  // namespace orv
