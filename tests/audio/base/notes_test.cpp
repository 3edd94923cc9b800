#include "audio/base/notes.h"

#include <gtest/gtest.h>

#include <limits>

namespace orv {
namespace {

TEST(Notes, NoteNameGivesThePitchClassAndOctave) {
  const struct {
    int n;
    const char* expected;
  } cases[] = {
      {60, "C5"},
      {0, "C0"},
      {-1, "B-1"},
      {127, "G10"},
      {69, "A5"},
      {-12, "C-1"},
      {-1200, "C-100"},
      {-1201, "B-101"},  // below -1200 the octave still counts down
      {std::numeric_limits<int>::min(), "E-178956971"},
      {std::numeric_limits<int>::max(), "G178956970"},
  };
  for (const auto& c : cases) EXPECT_EQ(NoteName(c.n), c.expected) << c.n;
}

}  // namespace
}  // namespace orv
