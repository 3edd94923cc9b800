// Cases that show the debug box, which only the native build leaves unshown.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "audio/engines/fft_filter.h"

namespace orv {
namespace {

void Fill(TWAVSample& sample, const std::vector<float>& values) {
  sample.SetFormat(1, sfFloat32);
  ASSERT_TRUE(sample.SetLength(static_cast<int>(values.size()), false));
  if (!values.empty()) std::memcpy(sample.WritableData(), values.data(), values.size() * sizeof(float));
  sample.SetSampleRate(44100, 0);
}

// A curve of the wrong length gives no impulse, and no earlier result is mixed in its place.
TEST(FFTFilter, ACurveOfTheWrongLengthLeavesTheAudioAsItIs) {
  std::mt19937 random(9);
  std::uniform_real_distribution<float> value(-0.5f, 0.5f);
  std::vector<float> x(5000);
  for (float& v : x) v = value(random);
  TWAVSample target;
  Fill(target, x);
  TFFTFilter filter;
  filter.SetTarget(&target);
  TWAVSample good;
  Fill(good, std::vector<float>(257, 0.5f));
  filter.ImpulseFromCurve(good, false, true);
  int first = 0, last = 999;
  filter.Filter(first, last);  // leaves a result behind, then the tool changes its mind
  for (const int points : {0, 1, 2, 256, 1000}) {
    TWAVSample curve;
    Fill(curve, std::vector<float>(static_cast<std::size_t>(points), 0.5f));
    filter.ImpulseFromCurve(curve, true, true);
    EXPECT_EQ(filter.Impulse.Length(), 0) << points;
    first = 0, last = 4999;
    filter.Filter(first, last);
    filter.Mix(first, last);
    EXPECT_EQ(last, 4999);
    ASSERT_EQ(target.Length(), 5000);
    EXPECT_EQ(std::memcmp(target.Data(), x.data(), x.size() * sizeof(float)), 0) << points;
  }
}

}  // namespace
}  // namespace orv
