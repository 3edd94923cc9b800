#include "audio/dsp/declick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orv {
namespace {

constexpr int Rate = 44100;

TEST(Declick, StartFadeBeginsAtTheFirstValueThatIsNotZero) {
  std::vector<float> buf(1000, 0.5f);
  std::fill(buf.begin(), buf.begin() + 100, 0.0f);
  DeclickEdge(buf.data(), Rate, 1000, false, true, 1);
  const int fade = 44;                                          // 1 ms
  for (int i = 0; i <= 100; ++i) ASSERT_EQ(buf[i], 0.0f) << i;  // the fade's first value is 0
  // The smoother's coefficient grows from 0: the output eases from 0 onto the input.
  EXPECT_NEAR(buf[101], 0.5f / fade, 1e-6);
  for (int i = 102; i < 100 + fade; ++i) {
    EXPECT_GE(buf[i], buf[i - 1]) << i;
    EXPECT_LE(buf[i], 0.5f) << i;
  }
  for (int i = 100 + fade; i < 1000; ++i) ASSERT_EQ(buf[i], 0.5f) << i;  // no DC fade at the start
}

TEST(Declick, EndFadesAreCutToTheRange) {
  // 220 frames of 1.0 at the end of a longer buffer: the 441- and 2205-frame fades cover exactly them.
  std::vector<float> buf(300, 1.0f);
  float* last = &buf[299];
  DeclickEdge(last, Rate, 220, true, true, 1);
  for (int i = 0; i < 80; ++i) ASSERT_EQ(buf[i], 1.0f) << i;
  EXPECT_EQ(buf[299], 0.0f);
  EXPECT_NE(buf[80], 1.0f);
  EXPECT_LT(std::fabs(buf[299]), std::fabs(buf[200]));
  // Without the DC fade only the smoothed fade runs: 1 ms... 10 ms at the end, still cut to 220.
  std::vector<float> plain(300, 1.0f);
  DeclickEdge(&plain[299], Rate, 220, true, false, 1);
  EXPECT_NE(plain[80], buf[80]);
  EXPECT_EQ(plain[79], 1.0f);
}

TEST(Declick, StereoChannelsAreTreatedApart) {
  // Left ends in 10 exact zeros, right does not: the left fade starts 10 frames earlier.
  const int frames = 2000;
  std::vector<float> buf(2 * frames, 0.25f);
  for (int k = frames - 10; k < frames; ++k) buf[2 * k] = 0.0f;
  DeclickEdge(&buf[2 * (frames - 1)], Rate, frames, true, false, 2);
  const int fade = 441;
  for (int k = frames - 10; k < frames; ++k) EXPECT_EQ(buf[2 * k], 0.0f);
  EXPECT_EQ(buf[2 * (frames - 11)], 0.0f);  // the left fade's first value
  EXPECT_EQ(buf[2 * (frames - 1) + 1], 0.0f);
  EXPECT_FLOAT_EQ(buf[2 * (frames - 12)], 0.25f / fade);
  EXPECT_FLOAT_EQ(buf[2 * (frames - 2) + 1], 0.25f / fade);
  EXPECT_EQ(buf[2 * (frames - 11 - fade)], 0.25f);
  EXPECT_EQ(buf[2 * (frames - 1 - fade) + 1], 0.25f);
}

TEST(Declick, DCFadeTakesAnOffsetDownToZeroAtTheEdge) {
  // A constant offset: the 50 ms fade subtracts its low-passed copy, fully at the edge.
  const int frames = 4000;
  std::vector<float> buf(frames, 0.3f);
  DeclickEdge(&buf[frames - 1], Rate, frames, true, true, 1);
  // Past the smoothed fade the offset falls linearly to the edge over the 2205 frames.
  for (int k : {500, 1000, 1500, 2000}) EXPECT_NEAR(buf[frames - 1 - k], 0.3 * k / 2205, 0.002) << k;
  for (int k = frames - 441; k < frames; ++k) EXPECT_LE(std::fabs(buf[k]), 0.07f) << k;
  EXPECT_EQ(buf[frames - 1 - 2205], 0.3f);
}

TEST(Declick, AllSilentOrEmptyRangesStaySilent) {
  std::vector<float> buf(100, 0.0f);
  DeclickEdge(buf.data(), Rate, 100, false, true, 1);
  DeclickEdge(&buf[99], Rate, 100, true, true, 1);
  DeclickEdge(&buf[99], 0, 100, true, true, 1);  // no rate: no fades
  for (float v : buf) EXPECT_EQ(v, 0.0f);
  DeclickEdge(nullptr, Rate, 100, false, true, 1);
  DeclickEdge(buf.data(), Rate, 0, false, true, 1);
}

}  // namespace
}  // namespace orv
