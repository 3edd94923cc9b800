#include "platform/os/wait_cursor.h"

namespace orv {
namespace {

int Count = 0;
TCursorHandle Saved = nullptr;

}  // namespace

TCursorHandle BeginWait() {
  const TCursorHandle current = detail::CurrentCursor();
  if (Count == 0) Saved = current;
  detail::SetCurrentCursor(detail::HourglassCursor());
  ++Count;
  return current;
}

void EndWait() {
  if (Count == 0) return;  // an unmatched end must not bring back a stale cursor
  if (--Count == 0) detail::SetCurrentCursor(Saved);
}

int WaitCount() { return Count; }

}  // namespace orv
