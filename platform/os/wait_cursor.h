// The hourglass around long operations, with nesting: the first BeginWait shows it, the matching last
// EndWait brings back the cursor of before. User-interface thread; the wait state is process-wide.
// Outside Windows the cursor calls do nothing, but the nesting is kept.
#pragma once

namespace orv {

// A cursor handle of the system.
using TCursorHandle = void*;

// Remembers the current cursor when no wait is running, shows the hourglass and counts up; returns
// the cursor that was current.
TCursorHandle BeginWait();
// Counts down; at 0 the remembered cursor comes back.
void EndWait();
// How many waits are open.
int WaitCount();

// A wait as a scope: no early return or exception leaves the hourglass behind.
class WaitCursor {
 public:
  WaitCursor() { BeginWait(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  ~WaitCursor() { EndWait(); }
};

namespace detail {
// The system side: the current cursor, setting one, and the hourglass.
TCursorHandle CurrentCursor();
void SetCurrentCursor(TCursorHandle cursor);
TCursorHandle HourglassCursor();
}  // namespace detail

}  // namespace orv
