#include "audio/base/float_math.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <limits>
#include <numbers>

#include "audio/base/fpu.h"

namespace orv {
namespace {

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();
constexpr unsigned MXCSRRoundDown = 0x2000;

// Round must not depend on the thread's rounding modes, so the table runs under the standard ones
// and again with both units rounding down.
TEST(FloatMath, RoundGoesToTheNearestAndTiesToEvenUnderAnyMode) {
  const struct {
    double x;
    int expected;
  } cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {2.4999999999999996, 2},
      {-2.7, -3},
      {2147483647.4, IntMax},
      {2147483647.5, IntMax},
      {1e10, IntMax},
      {-2147483648.5, IntMin},
      {-2147483647.5, IntMin},
      {-1e10, IntMin},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  const unsigned csr = _mm_getcsr();
  for (const bool down : {false, true}) {
    const FPURoundingScope scope(down ? FPUWordRoundDown : FPUWordStandard);
    _mm_setcsr(down ? csr | MXCSRRoundDown : csr);
    for (const auto& c : cases) EXPECT_EQ(Round(c.x), c.expected) << c.x << (down ? " down" : "");
    _mm_setcsr(csr);
  }
}

TEST(FloatMath, SignFReadsTheSignBit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const struct {
    float x;
    int expected;
  } cases[] = {{0.0f, 0}, {-0.0f, 0}, {tiny, 1}, {-tiny, -1}, {inf, 1}, {-inf, -1}, {-3.5f, -1}};
  for (const auto& c : cases) EXPECT_EQ(SignF(c.x), c.expected) << c.x;
}

TEST(FloatMath, MinAndMaxOfThreeFindTheExtremeInAnyPlace) {
  const float orders[][3] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
  for (const auto& o : orders) {
    EXPECT_EQ(Min3F(o[0], o[1], o[2]), 1);
    EXPECT_EQ(Max3F(o[0], o[1], o[2]), 3);
  }
}

TEST(FloatMath, SinCosF) {
  float s = 0, c = 0;
  SinCosF(static_cast<float>(std::numbers::pi / 6), s, c);
  EXPECT_FLOAT_EQ(s, 0.5f);
  EXPECT_FLOAT_EQ(c, static_cast<float>(std::numbers::sqrt3 / 2));
}

}  // namespace
}  // namespace orv
