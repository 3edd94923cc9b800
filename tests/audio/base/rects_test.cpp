#include "audio/base/rects.h"

#include <gtest/gtest.h>

#include <limits>

namespace orv {
namespace {

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

TEST(Rects, DistanceInTheNineRegions) {
  const TRect r{10, 20, 30, 40};
  const struct {
    int x, y;
    float expected;
  } cases[] = {
      {15, 25, 0}, {30, 40, 0}, {10, 20, 0},               // inside and on the edges
      {4, 25, 6},  {33, 25, 3},                            // beside
      {15, 12, 8}, {15, 45, 5},                            // above, below
      {7, 16, 5},  {33, 44, 5}, {6, 43, 5},  {34, 17, 5},  // corners: 3-4-5 triangles
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(RectDistance(c.x, c.y, r), c.expected) << c.x << "," << c.y;
  // A gap wider than 32 bits can hold.
  EXPECT_FLOAT_EQ(RectDistance(IntMin, 0, {IntMax, 0, IntMax, 0}), 4294967295.0f);
}

TEST(Rects, OverlapAndEmptiness) {
  const TRect a{0, 0, 10, 10};
  EXPECT_FALSE(RectsOverlap(a, {10, 0, 20, 10}));  // sharing an edge only
  EXPECT_FALSE(RectsOverlap(a, {0, 10, 10, 20}));
  EXPECT_TRUE(RectsOverlap(a, {9, 9, 20, 20}));
  EXPECT_TRUE(RectsOverlap(a, {2, 2, 3, 3}));
  EXPECT_TRUE(RectIsEmpty({5, 0, 5, 10}));
  EXPECT_TRUE(RectIsEmpty({0, 5, 10, 5}));
  EXPECT_TRUE(RectIsEmpty({6, 0, 5, 10}));
  EXPECT_FALSE(RectIsEmpty(a));
}

TEST(Rects, ChangeAreaIsTheStripThatChanged) {
  const struct {
    TRect r1, r2, expected;
    bool narrowed;
  } cases[] = {
      {{0, 0, 100, 10}, {0, 0, 150, 10}, {100, 0, 150, 10}, true},  // grows to the right
      {{0, 0, 150, 10}, {0, 0, 100, 10}, {100, 0, 150, 10}, true},  // shrinks from the right
      {{50, 0, 150, 10}, {0, 0, 150, 10}, {0, 0, 50, 10}, true},    // grows to the left
      {{0, 0, 10, 100}, {0, 0, 10, 150}, {0, 100, 10, 150}, true},  // grows downward
      {{0, 50, 10, 150}, {0, 0, 10, 150}, {0, 0, 10, 50}, true},    // grows upward
      {{0, 0, 10, 10}, {5, 0, 15, 10}, {0, 0, 15, 10}, false},      // moved: the union
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 30, 30}, false},
      {{0, 0, 0, 0}, {5, 5, 10, 10}, {5, 5, 10, 10}, false},  // an empty one adds nothing
  };
  for (const auto& c : cases) {
    TRect dest{-1, -1, -1, -1};
    EXPECT_EQ(RectChangeArea(dest, c.r1, c.r2), c.narrowed);
    EXPECT_EQ(dest, c.expected) << dest.Left << "," << dest.Top << "," << dest.Right << "," << dest.Bottom;
  }
}

TEST(Rects, OffsetAndInflate) {
  TRect r{1, 2, 3, 4};
  RectOffset(r, 10, -10);
  EXPECT_EQ(r, (TRect{11, -8, 13, -6}));
  RectInflate(r, 2, 3);
  EXPECT_EQ(r, (TRect{9, -11, 15, -3}));
  RectInflate(r, -2, -3);
  EXPECT_EQ(r, (TRect{11, -8, 13, -6}));
  TRect edge{0, 0, IntMax, IntMax};
  RectOffset(edge, 1, 0);  // the coordinates wrap
  EXPECT_EQ(edge, (TRect{1, 0, IntMin, IntMax}));
  RectInflate(edge, IntMin, 0);
  EXPECT_EQ(edge, (TRect{IntMin + 1, 0, 0, IntMax}));
}

}  // namespace
}  // namespace orv
