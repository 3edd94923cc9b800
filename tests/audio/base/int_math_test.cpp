#include "audio/base/int_math.h"

#include <gtest/gtest.h>

#include <limits>

namespace orv {
namespace {

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

TEST(IntMath, RangesAndSigns) {
  EXPECT_TRUE(Between(5, 10, 0));
  EXPECT_TRUE(Between(10, 10, 0));
  EXPECT_TRUE(Between(0, 0, 10));
  EXPECT_FALSE(Between(11, 0, 10));
  EXPECT_FALSE(Between(-1, 10, 0));
  EXPECT_TRUE(InRange(3, 3, 3));
  EXPECT_FALSE(InRange(5, 10, 0));
  EXPECT_EQ(Sign(0), 0);
  EXPECT_EQ(Sign(IntMin), -1);
  EXPECT_EQ(Sign(IntMax), 1);
  EXPECT_EQ(SignNonZero(0), 1);
  EXPECT_EQ(SignNonZero(-7), -1);
  EXPECT_EQ(Clamp(5, 10, 0), 0);  // Hi wins
  EXPECT_EQ(Clamp(IntMin, -255, 510), -255);
  EXPECT_EQ(Clamp(IntMax, -255, 510), 510);
}

TEST(IntMath, IntMulDivUsesA64BitProductAndTruncates) {
  const struct {
    int a, b, c, expected;
  } cases[] = {
      {3, 7, 2, 10},
      {-3, 7, 2, -10},  // toward zero, not down
      {3, 7, -2, -10},
      {IntMax, IntMax, IntMax, IntMax},
      {IntMin, IntMin, IntMin, IntMin},
      {1 << 24, 255, 1 << 24, 255},
      {IntMax, 2, 1, IntMax},  // beyond 32 bits: saturates
      {IntMin, -1, 1, IntMax},
      {IntMin, 2, 1, IntMin},
      {5, 5, 0, 0},  // no divisor: 0
  };
  for (const auto& c : cases)
    EXPECT_EQ(IntMulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(IntMath, FixedMulKeepsBits16To47RoundedDown) {
  constexpr int One = 1 << 16;
  const struct {
    int a, b, expected;
  } cases[] = {
      {One, One, One},
      {3 * One / 2, 2 * One, 3 * One},
      {-One, One, -One},
      {-1, 1, -1},  // -1/65536 rounds down to -1
      {1, 1, 0},
      {IntMax, One, IntMax},
      {1 << 30, 1 << 18, 0},  // 2^32: the bits above 47 are dropped
      {IntMin, IntMin, 0},    // 2^62
      {IntMin, One, IntMin},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedMul(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(IntMath, DivModUAndSar) {
  unsigned remainder = 99;
  EXPECT_EQ(DivModU(7, 2, remainder), 3u);
  EXPECT_EQ(remainder, 1u);
  EXPECT_EQ(DivModU(0xFFFFFFFFu, 0x10000u, remainder), 0xFFFFu);
  EXPECT_EQ(remainder, 0xFFFFu);
  EXPECT_EQ(DivModU(5, 0, remainder), 0u);  // no divisor: quotient 0, all of it remains
  EXPECT_EQ(remainder, 5u);

  const struct {
    int v, count, expected;
  } shifts[] = {
      {-8, 1, -4}, {-1, 31, -1}, {IntMin, 31, -1}, {-8, 33, -4}, {8, -1, 0}, {8, 32, 8},
  };
  for (const auto& c : shifts) EXPECT_EQ(Sar(c.v, c.count), c.expected) << c.v << " " << c.count;
}

}  // namespace
}  // namespace orv
