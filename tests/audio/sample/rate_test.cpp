#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "audio/base/progress.h"
#include "audio/sample/wav_sample.h"
#include "sample_fixtures.h"

namespace orv {
namespace {

TEST(Rate, ResampleHalvesLengthAndPositions) {
  auto s = MakeSample(2, std::vector<std::int16_t>(2002, 1000));
  s->SetSampleRate(44100, 0);
  s->AddRegion("r", 100, 299);
  s->AddRegion("m", 501, MarkerEnd);
  s->SetLoop(10, 999);
  s->SetSampleRate(22050, 1);
  EXPECT_EQ(s->SampleRate(), 22050);
  EXPECT_EQ(s->Length(), 500);  // 500.5 to even
  EXPECT_EQ(s->Format(), sfFloat32);
  EXPECT_EQ(s->Regions[0].Start, 50);
  EXPECT_EQ(s->Regions[0].End, 149);    // Round(300 x 0.5) - 1
  EXPECT_EQ(s->Regions[1].Start, 250);  // 250.5 to even
  EXPECT_EQ(s->Regions[1].End, MarkerEnd);
  EXPECT_EQ(s->Loop.Start, 5);
  EXPECT_EQ(s->Loop.End, 499);
  for (const float v : s->Values<float>()) ASSERT_NEAR(v, 1000.0f / 32768, 1e-6f);
}

TEST(Rate, RelabellingKeepsTheFrames) {
  auto s = MakeSample<std::int16_t>(1, {1, 2, 3});
  const std::byte* data = s->Data();
  s->SetSampleRate(8000, 0);
  EXPECT_EQ(s->SampleRate(), 8000);
  EXPECT_EQ(s->Data(), data);
  EXPECT_EQ(s->Format(), sfInt16);
}

TEST(Rate, FramesTheResamplerDoesNotDeliverAreSilent) {
  // A one-frame sample gives the resampler nothing to read from.
  auto s = MakeSample<float>(2, {0.5f, 0.5f});
  s->Resample(3, 4.0);
  ASSERT_EQ(s->Length(), 4);
  for (const float v : s->Values<float>()) EXPECT_EQ(v, 0.0f);
}

TEST(Rate, ProgressIsReported) {
  auto s = MakeSample(1, std::vector<std::int16_t>(3000, 1));
  int calls = 0, last = 0, total = 0;
  ProgressHook = [&](const void* sender, int position, int all) {
    EXPECT_EQ(sender, s.get());
    ++calls;
    last = position;
    total = all;
  };
  s->Resample(1, 2.0);
  ProgressHook = nullptr;
  EXPECT_EQ(calls, 6);  // 6000 frames in blocks of 1024
  EXPECT_EQ(last, 6000);
  EXPECT_EQ(total, 6000);
}

TEST(Rate, LoopingSampleIsReadAcrossItsLoop) {
  // The loop ends at the last frame, so the resampler wraps to its start instead of stopping.
  auto s = MakeSample<float>(1, {0.0f, 1.0f, 0.0f, -1.0f});
  s->SetLoop(0, 3);
  s->Resample(1, 2.0);
  ASSERT_EQ(s->Length(), 8);
  EXPECT_FLOAT_EQ(s->Values<float>()[7], -0.5f);  // halfway between the last frame and the first
}

TEST(Rate, SampleWithoutALoopStartIsNotReadAsLooping) {
  // Loud first half, silent second half: nothing of the loud start may wrap into the end.
  std::vector<float> values(100, 0.0f);
  std::fill(values.begin(), values.begin() + 50, 1.0f);
  auto cut = MakeSample<float>(1, values);
  cut->SetLoop(10, 99);
  cut->DeleteRange(5, 20, false);  // the frames holding the loop's start
  auto endOnly = MakeSample<float>(1, values);
  endOnly->SetLoop(-1, 99);
  for (TWAVSample* s : {cut.get(), endOnly.get()}) {
    const int length = s->Length();
    s->Resample(6, 2.0);
    ASSERT_EQ(s->Length(), 2 * length);
    EXPECT_NEAR(s->Values<float>()[2 * length - 1], 0.0f, 0.01f) << length;
  }
}

TEST(Rate, RefusedResamplingLeavesTheSampleAsItWas) {
  auto s = MakeSample<std::int16_t>(2, {1, 2, 3, 4, 5, 6});
  s->SetSampleRate(1, 0);
  s->AddRegion("r", 0, 1);
  const std::byte* data = s->Data();
  // 3 frames at 1 Hz become more than 2^31 at the highest rate; a rate of 0 or no number is no ratio.
  EXPECT_THROW(s->SetSampleRate(2147483647, 6), EOutOfMemory);
  EXPECT_THROW(s->Resample(6, 1e9), EOutOfMemory);
  EXPECT_THROW(s->SetSampleRate(0, 6), EWAVError);
  EXPECT_THROW(s->Resample(6, std::numeric_limits<double>::quiet_NaN()), EWAVError);
  EXPECT_THROW(s->Resample(6, std::numeric_limits<double>::infinity()), EWAVError);
  EXPECT_EQ(s->SampleRate(), 1);
  EXPECT_EQ(s->Data(), data);
  EXPECT_EQ(s->Format(), sfInt16);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(s->Regions[0].End, 1);
}

TEST(Rate, EmptySampleOnlyMovesPositions) {
  TWAVSample s;
  s.SetLoop(10, 19);
  s.Resample(3, 2.0);
  EXPECT_EQ(s.Length(), 0);
  EXPECT_EQ(s.Loop.Start, -1);  // validated against no frames: cut to -1
}

TEST(Rate, ScalePositions) {
  TWAVSample s(1, sfInt16, 1000, true);
  s.AddRegion("a", 3, 6);
  s.SetLoop(1, 2);
  s.ScalePositions(1.5);
  EXPECT_EQ(s.Regions[0].Start, 4);  // 4.5 to even
  EXPECT_EQ(s.Regions[0].End, 9);    // Round(7 x 1.5) - 1 = 10 - 1
  EXPECT_EQ(s.Loop.Start, 2);        // 1.5 to even
  EXPECT_EQ(s.Loop.End, 3);          // Round(4.5) - 1
}

}  // namespace
}  // namespace orv
