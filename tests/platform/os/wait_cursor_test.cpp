/*
 * Checks that waits count up and down in step with their ends, even when an exception leaves the
 * scope, and that a message splits into caption and text at its first bar.
 */
#include "platform/os/wait_cursor.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/os/message_box.h"

namespace orv {
namespace {

TEST(WaitCursor, NestsAndEndsWithItsScope) {
  // The count lives outside the test, so a wait left open elsewhere would shift each number below.
  ASSERT_EQ(WaitCount(), 0);
  BeginWait();
  {
    const WaitCursor wait;
    EXPECT_EQ(WaitCount(), 2);
  }
  EXPECT_EQ(WaitCount(), 1);
  EndWait();
  EndWait();  // unmatched: stays at 0
  EXPECT_EQ(WaitCount(), 0);
  try {
    const WaitCursor wait;
    throw std::runtime_error("long operation failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(WaitCount(), 0);
}

TEST(MsgBox, CaptionAndTextFromTheBar) {
  const struct {
    const char* Msg;
    const char* Caption;
    const char* Text;
  } cases[] = {
      {"Save|The file could not be written.", "Save", "The file could not be written."},
      {"No bar at all", "No bar at all", "No bar at all"},
      {"A|b|c", "A", "b|c"},
      {"|text", "", "text"},
      {"", "", ""},
  };
  // Without a bar the whole message serves as both parts.
  for (const auto& c : cases) {
    const TMessageParts parts = SplitMessage(c.Msg);
    EXPECT_EQ(parts.Caption, c.Caption) << c.Msg;
    EXPECT_EQ(parts.Text, c.Text) << c.Msg;
  }
}

}  // namespace
}  // namespace orv
