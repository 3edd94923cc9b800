/*
 * Reads and sets the cursor through the Win32 calls, passing handles as plain pointers.
 */
#include <windows.h>

#include "platform/os/wait_cursor.h"

namespace orv::detail {

TCursorHandle CurrentCursor() { return GetCursor(); }
void SetCurrentCursor(TCursorHandle cursor) { SetCursor(static_cast<HCURSOR>(cursor)); }
// The null instance selects a predefined system cursor, which is shared and must not be destroyed.
TCursorHandle HourglassCursor() { return LoadCursorW(nullptr, IDC_WAIT); }

}  // namespace orv::detail
