/*
 * Checks against the real Windows cursor that nested waits keep the hourglass until the outermost
 * one ends, and that the cursor shown before the first wait then comes back.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/os/wait_cursor.h"

namespace orv {
namespace {

TEST(WaitCursor, ShowsTheHourglassUntilTheLastEnd) {
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  const HCURSOR hourglass = LoadCursorW(nullptr, IDC_WAIT);
  ASSERT_NE(arrow, hourglass);
  SetCursor(arrow);
  EXPECT_EQ(BeginWait(), arrow);
  EXPECT_EQ(GetCursor(), hourglass);
  EXPECT_EQ(BeginWait(), hourglass);  // the inner wait sees the hourglass
  EndWait();
  EXPECT_EQ(GetCursor(), hourglass);
  EndWait();
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(WaitCount(), 0);
}

}  // namespace
}  // namespace orv
