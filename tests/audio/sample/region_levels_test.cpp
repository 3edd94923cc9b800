#include "audio/sample/region_levels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "sample_fixtures.h"

namespace orv {
namespace {

// Mono float: a square wave of Level over each [start, end) span.
std::unique_ptr<TWAVSample> Squares(int frames, int rate, const std::vector<std::array<double, 3>>& spans) {
  std::vector<float> values(static_cast<std::size_t>(frames), 0.0f);
  for (const auto& [start, end, level] : spans) {
    for (int f = static_cast<int>(start); f < static_cast<int>(end); ++f)
      values[static_cast<std::size_t>(f)] = static_cast<float>(f % 2 ? level : -level);
  }
  auto sample = MakeSample<float>(1, values);
  sample->SetSampleRate(rate, 0);
  return sample;
}

TEST(RegionLevels, QuietRegionsAreRaisedToTheLoudestAndJoinWithoutAJump) {
  // Three adjoining regions at 0.5, 0.125 and silence; a 10-frame tail at 1000 Hz.
  auto sample = Squares(3000, 1000, {{0, 1000, 0.5}, {1000, 2000, 0.125}});
  sample->AddRegion("loud", 0, 999);
  sample->AddRegion("quiet", 1000, 1999);
  sample->AddRegion("silent", 2000, 2999);
  constexpr int tail = 10;
  const std::vector<float> gains = RegionLevelGains(*sample, tail);
  ASSERT_EQ(gains.size(), 3u);
  EXPECT_FLOAT_EQ(gains[0], 1.0f);
  EXPECT_FLOAT_EQ(gains[1], 4.0f);
  EXPECT_FLOAT_EQ(gains[2], 0.0f);

  ApplyRegionGains(*sample, gains, tail);
  ASSERT_EQ(sample->Format(), sfFloat32);
  EXPECT_FLOAT_EQ(sample->GetPeak(0, 989), 0.5f);
  EXPECT_FLOAT_EQ(sample->GetPeak(1000, 1989), 0.5f);
  // The loud region's last frame takes the quiet one's gain: 0.5 x 4 there would be 2, so its gain
  // runs from 1 up to 4 over the tail and the level meets the next region's.
  const std::span<const float> v = sample->Values<float>();
  EXPECT_NEAR(std::fabs(v[999]), 2.0f, 1e-5f);
  for (int f = 990; f < 999; ++f) EXPECT_LE(std::fabs(v[f]), std::fabs(v[f + 1]) + 1e-6f) << f;
  // The quiet region ramps down into the silent one.
  EXPECT_NEAR(v[1999], 0.0f, 1e-6f);
  EXPECT_EQ(sample->GetPeak(2000, 2999), 0.0f);
}

TEST(RegionLevels, EqualRegionsKeepTheirLevelsAndBecomeFloat) {
  auto sample = Squares(2000, 1000, {{0, 2000, 0.25}});
  sample->ConvertFormat(1, sfInt16, false, false);
  sample->AddRegion({}, 0, 999);
  sample->AddRegion({}, 1000, 1999);
  std::vector<float> before(2000);
  sample->ReadConverted(before.data(), 0, 1999, 1, sfFloat32);
  const std::vector<float> gains = RegionLevelGains(*sample, 10);
  ApplyRegionGains(*sample, gains, 10);
  ASSERT_EQ(sample->Format(), sfFloat32);
  EXPECT_EQ(ValuesOf<float>(*sample), before);
}

TEST(RegionLevels, NoTailFramesAndOneFrameRegionsStayFinite) {
  // At 40 Hz ten milliseconds round to no frames; a marker and a one-frame region sit beside them.
  auto sample = Squares(40, 40, {{0, 20, 0.5}, {20, 40, 0.1}});
  sample->AddRegion({}, 0, 19);
  sample->AddRegion({}, 20, 20);
  sample->AddRegion({}, 21, MarkerEnd);
  const std::vector<float> gains = RegionLevelGains(*sample, 0);
  ApplyRegionGains(*sample, gains, 0);
  for (const float x : sample->Values<float>()) EXPECT_TRUE(std::isfinite(x));
  EXPECT_FLOAT_EQ(sample->GetPeak(0, 19), 0.5f);
  EXPECT_FLOAT_EQ(sample->GetPeak(21, 39), 0.5f);
}

TEST(RegionLevels, NothingWithoutFrames) {
  TWAVSample sample;
  EXPECT_TRUE(RegionLevelGains(sample, 10).empty());
  ApplyRegionGains(sample, {}, 10);
  EXPECT_EQ(sample.Length(), 0);
}

}  // namespace
}  // namespace orv
