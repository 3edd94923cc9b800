/*
 * Checks that MakeWindow fills a buffer with the chosen window shape, end points included, and
 * returns the sum of its values. An unknown kind leaves the buffer as it is and still returns the
 * sum.
 */
#include "audio/dsp/windows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace orv {
namespace {

using testing::ElementsAre;
using testing::FloatNear;

TEST(MakeWindow, FiveHannAndTrianglePoints) {
  for (const int kind : {WindowHann, WindowTriangle}) {
    // Starting at -1 shows that each point is written; the sum is 0 + 0.5 + 1 + 0.5 + 0 = 2.
    std::vector<float> w(5, -1);
    EXPECT_FLOAT_EQ(MakeWindow(w, kind), 2) << kind;
    EXPECT_THAT(w, ElementsAre(FloatNear(0, 1e-7f), 0.5f, 1, 0.5f, FloatNear(0, 1e-7f))) << kind;
  }
}

TEST(MakeWindow, ShapesAreSymmetricWithTheirEndValuesAndPeakOne) {
  struct Case {
    int kind;
    float end;
  };
  for (const Case c :
       {Case{WindowBlackmanHarris, 0.00006f}, Case{WindowHann, 0}, Case{WindowHamming, 0.07672f},
        Case{WindowTriangle, 0}, Case{WindowGaussian, std::exp(-8.0f)}}) {
    // An odd length puts a point exactly in the middle, at index 64, where the peak of 1 lies.
    std::vector<float> w(129);
    const float sum = MakeWindow(w, c.kind);
    EXPECT_NEAR(w.front(), c.end, 1e-6f) << c.kind;
    EXPECT_FLOAT_EQ(w[64], 1) << c.kind;
    for (std::size_t i = 0; i < w.size(); ++i)
      EXPECT_NEAR(w[i], w[w.size() - 1 - i], 1e-6f) << c.kind << " " << i;
    EXPECT_FLOAT_EQ(sum, std::accumulate(w.begin(), w.end(), 0.0f)) << c.kind;
  }
}

TEST(MakeWindow, AnUnknownKindOnlySums) {
  std::vector<float> w{1, 2, 3.5f};
  EXPECT_FLOAT_EQ(MakeWindow(w, 5), 6.5f);
  EXPECT_FLOAT_EQ(MakeWindow(w, -1), 6.5f);
  EXPECT_THAT(w, ElementsAre(1, 2, 3.5f));
}

TEST(MakeWindow, OnePointIsThePeak) {
  for (int kind = WindowBlackmanHarris; kind <= WindowGaussian; ++kind) {
    // A single point has no distance from first to last to scale by, so each kind has to give its
    // peak.
    std::vector<float> w(1, -1);
    EXPECT_EQ(MakeWindow(w, kind), 1) << kind;
    EXPECT_EQ(w[0], 1) << kind;
  }
  EXPECT_EQ(MakeWindow({}, WindowHann), 0);
}

}  // namespace
}  // namespace orv
