#include "editor/tools/stretch_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/engines/stretch_binding.h"
#include "tool_signals.h"

namespace orv {
namespace {

using test::Channel;
using test::Fill;
using test::Rate;
using test::Sine;

constexpr double Tone = 441.0;

TStretchSettings Resampling() {
  TStretchSettings settings;
  settings.Method = StretchResampleMethod;
  return settings;
}

// Resampling changes length and pitch together: the length by the time factor over the pitch factor,
// limited to 0.01..100, the tone by the pitch factor; at least one frame comes out.
TEST(StretchTool, ResamplingScalesLengthAndPitch) {
  struct Case {
    const char* name;
    int coarse, pitchMul, timeMul;
    double lengthMs;
    int frames;
    double wantRatio, wantPitch;
  };
  for (const Case c : {Case{"octave up", 12, 0, 0, 0, 20000, 0.5, 2.0},
                       {"quarter over eight", 12, 20000, -20000, 0, 20000, 0.03125, 0},
                       {"slower", 0, 0, 10000, 0, 20000, 2.0, 0.5},
                       {"limited below", 0, 0, 0, 0.001, 20000, 0.01, 0},
                       {"never empty", 0, 0, 0, 0.001, 20, 0.05, 0}}) {
    TWAVSample sample;
    Fill(sample, 2, Rate, Sine(c.frames, 2, Tone, 0.5));
    TStretchSettings settings = Resampling();
    settings.PitchCoarse = c.coarse;
    settings.PitchMul = c.pitchMul;
    settings.TimeMul = c.timeMul;
    settings.LengthMs = c.lengthMs;
    const TStretchResult result = StretchSample(sample, nullptr, 0, c.frames - 1, false, settings);
    ASSERT_EQ(result.Outcome, TStretchOutcome::Done) << c.name;
    const int want = std::max(static_cast<int>(std::lround(c.frames * c.wantRatio)), 1);
    EXPECT_NEAR(sample.Length(), want, 1) << c.name;
    EXPECT_EQ(result.Last - result.First + 1, sample.Length()) << c.name;
    if (c.wantPitch > 0) {
      EXPECT_NEAR(test::ToneFrequency(Channel(sample, 0, 0, sample.Length() - 1)), Tone * c.wantPitch, 0.5)
          << c.name;
    }
  }
}

// The absolute length counts milliseconds at the source's rate; stretching the whole sample divides its
// tempo by the factor, a part of it keeps the tempo; regions inside the range move with it.
TEST(StretchTool, AbsoluteLengthTempoAndRegions) {
  TWAVSample sample;
  Fill(sample, 1, Rate, Sine(22050, 1, Tone, 0.5));
  sample.Tempo = 120;
  sample.AddRegion("inside", 1000, 1999);
  TStretchSettings settings = Resampling();
  settings.LengthMs = StretchLengthFromText("1000");
  StretchSample(sample, nullptr, 0, 22049, true, settings);
  EXPECT_EQ(sample.Length(), 44100);
  EXPECT_DOUBLE_EQ(sample.Tempo, 60);
  ASSERT_EQ(sample.Regions.size(), 1u);
  EXPECT_EQ(sample.Regions[0].Start, 2000);
  EXPECT_EQ(sample.Regions[0].End, 3999);

  settings.LengthMs = 0;
  settings.TimeMul = 10000;
  const TStretchResult part = StretchSample(sample, nullptr, 10000, 10999, true, settings);
  EXPECT_EQ(sample.Length(), 45100);
  EXPECT_EQ(part.First, 10000);
  EXPECT_EQ(part.Last, 11999);
  EXPECT_DOUBLE_EQ(sample.Tempo, 60);
}

TEST(StretchTool, LengthTextIsAFiniteNumberOrNone) {
  for (const auto& [text, want] : {std::pair{"1000", 1000.0},
                                   {"12.5 ", 12.5},
                                   {"", 0.0},
                                   {"abc", 0.0},
                                   {"1e999", 0.0},
                                   {"nan", 0.0},
                                   {"5ms", 0.0}})
    EXPECT_EQ(StretchLengthFromText(text), want) << text;
}

// Paste stretch fits the clipboard to the selection and inserts it, or mixes it over the audio there.
TEST(StretchTool, PasteFitsTheSelectionInsertedOrMixed) {
  TWAVSample clipboard;
  Fill(clipboard, 2, Rate, Sine(5000, 2, Tone, 0.25));
  for (const bool insert : {true, false}) {
    TWAVSample sample;
    Fill(sample, 2, Rate, std::vector<float>(2 * 30000, 0.125f));
    TStretchSettings settings = Resampling();
    settings.Insert = insert;
    const TStretchResult result = StretchSample(sample, &clipboard, 5000, 14999, true, settings);
    ASSERT_EQ(result.Outcome, TStretchOutcome::Done);
    EXPECT_EQ(result.First, 5000);
    EXPECT_EQ(result.Last, 14999);
    EXPECT_EQ(sample.Length(), insert ? 40000 : 30000);
    const auto pasted = Channel(sample, 1, 5000, 14999);
    EXPECT_NEAR(test::ToneFrequency(pasted), Tone / 2, 0.5);  // twice as long by resampling
    double mean = 0;
    for (const double v : pasted) mean += v / static_cast<double>(pasted.size());
    EXPECT_NEAR(mean, insert ? 0.0 : 0.125, 0.01) << insert;
  }
}

// Audio on the clipboard at a higher rate comes to the sample's rate: the sample keeps its rate and,
// around the pasted range, every value; the pasted tone keeps its pitch.
TEST(StretchTool, PasteAtAHigherRateLeavesTheRestOfTheSample) {
  TWAVSample clipboard;
  Fill(clipboard, 2, 2 * Rate, Sine(10000, 2, Tone, 0.25, 2 * Rate));
  TWAVSample sample;
  Fill(sample, 2, Rate, Sine(30000, 2, 3 * Tone, 0.5));
  const std::vector<float> before = test::ValuesOf(sample);
  const TStretchResult result = StretchSample(sample, &clipboard, 5000, 5000, false, Resampling());
  ASSERT_EQ(result.Outcome, TStretchOutcome::Done);
  EXPECT_EQ(sample.SampleRate(), Rate);
  EXPECT_EQ(result.First, 5000);
  EXPECT_NEAR(result.Last, 9999, 1);
  ASSERT_EQ(sample.Length(), 30000 + result.Last - result.First + 1);
  const std::vector<float> after = test::ValuesOf(sample);
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 2 * 5000, after.begin()));
  EXPECT_TRUE(std::equal(before.begin() + 2 * 5000, before.end(), after.begin() + 2 * (result.Last + 1)));
  EXPECT_NEAR(test::ToneFrequency(Channel(sample, 0, result.First, result.Last)), Tone, 0.5);
}

// An empty clipboard pastes nothing; a missing engine leaves the sample as it was, format included.
TEST(StretchTool, NothingToPasteOrNoEngineLeavesTheSample) {
  TWAVSample sample;
  sample.SetFormat(2, sfInt16);
  ASSERT_TRUE(sample.SetLength(1000, true));
  sample.SetSampleRate(Rate, 0);
  TWAVSample empty;
  empty.SetFormat(2, sfFloat32);
  empty.SetSampleRate(Rate, 0);
  EXPECT_EQ(StretchSample(sample, &empty, 0, 999, true, Resampling()).Outcome, TStretchOutcome::Nothing);
  EXPECT_EQ(sample.Length(), 1000);

  const std::string saved = StretchLibraryPath;
  StretchLibraryPath = "no such engine library";
  TStretchSettings settings;
  settings.TimeMul = 10000;
  EXPECT_FALSE(StretchEngineReady(sample, nullptr, settings));
  EXPECT_TRUE(StretchEngineReady(sample, nullptr, Resampling()));
  EXPECT_EQ(StretchSample(sample, nullptr, 0, 999, false, settings).Outcome, TStretchOutcome::NoEngine);
  StretchLibraryPath = saved;
  EXPECT_EQ(sample.Length(), 1000);
  EXPECT_EQ(sample.Format(), sfInt16);
}

// Memory that runs out half-way (here: the clipboard's audio brought to the sample's rate would not
// fit, after the sample was already made float on the way) leaves the sample as it was.
TEST(StretchTool, OutOfMemoryHalfWayLeavesTheSample) {
  constexpr int HugeRate = 2147483647;
  TWAVSample sample;
  sample.SetFormat(1, sfInt16);
  ASSERT_TRUE(sample.SetLength(3, false));
  const std::span<std::int16_t> values = sample.WritableValues<std::int16_t>();
  values[0] = 1, values[1] = 2, values[2] = 3;
  sample.SetSampleRate(HugeRate, 0);
  TWAVSample clipboard;
  test::Fill(clipboard, 1, 1, {0.5f, 0.25f});
  EXPECT_THROW(StretchSample(sample, &clipboard, 0, 2, false, TStretchSettings{}), EOutOfMemory);
  EXPECT_EQ(sample.Format(), sfInt16);
  EXPECT_EQ(sample.SampleRate(), HugeRate);
  ASSERT_EQ(sample.Length(), 3);
  EXPECT_EQ(sample.Values<std::int16_t>()[2], 3);
}

}  // namespace
}  // namespace orv
