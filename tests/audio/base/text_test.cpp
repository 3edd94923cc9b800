/*
 * Compares three string helpers with literal results, above all at the edges: no digits asked for,
 * negative numbers, missing names and empty strings.
 */
#include "audio/base/text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace orv {
namespace {

// The rows follow one sum: 10^9 + 1234 is 1000001234, whose last three characters are 234. The
// smallest int gives -1147483648, just 11 characters, so a request for 12 returns it whole, sign
// included.
TEST(Text, IntToStrZeroKeepsTheLastDigits) {
  const struct {
    int value, digits;
    const char* expected;
  } cases[] = {
      {7, 3, "007"},
      {1234, 3, "234"},
      {0, 1, "0"},
      {7, 9, "000000007"},
      {123456789, 9, "123456789"},
      {5, 0, ""},
      {5, -1, ""},
      {-5, 3, "995"},          // the digits of 10^9 - 5
      {2147483647, 3, "647"},  // the sum does not fit 32 bits
      {std::numeric_limits<int>::min(), 3, "648"},
      {std::numeric_limits<int>::min(), 12, "-1147483648"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IntToStrZero(c.value, c.digits), c.expected) << c.value << " " << c.digits;
}

TEST(Text, IndexOfStrFindsTheFirstExactMatch) {
  const std::vector<std::string> names = {"Loop", "Cue", "Cue"};
  EXPECT_EQ(IndexOfStr("Cue", names), 1);
  // Case counts, so the lower-case spelling is not found.
  EXPECT_EQ(IndexOfStr("cue", names), -1);
  EXPECT_EQ(IndexOfStr("Cue", std::vector<std::string>{}), -1);
  EXPECT_EQ(IndexOfStr("b", {"a", "b"}), 1);
}

TEST(Text, EscapeAmpersandsDoublesEachOne) {
  EXPECT_EQ(EscapeAmpersands("Drum & Bass"), "Drum && Bass");
  EXPECT_EQ(EscapeAmpersands("&&x&"), "&&&&x&&");
  EXPECT_EQ(EscapeAmpersands("Plain"), "Plain");
  EXPECT_EQ(EscapeAmpersands(""), "");
}

}  // namespace
}  // namespace orv
