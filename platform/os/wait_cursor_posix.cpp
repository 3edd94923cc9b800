/*
 * Answers null for both cursor queries and ignores the cursor to set.
 */
#include "platform/os/wait_cursor.h"

namespace orv::detail {

TCursorHandle CurrentCursor() { return nullptr; }
void SetCurrentCursor(TCursorHandle) {}
TCursorHandle HourglassCursor() { return nullptr; }

}  // namespace orv::detail
