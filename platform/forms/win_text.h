// Text at the boundary to the system's wide interfaces: the program's UTF-8 strings become UTF-16 for
// a call and UTF-16 answers become UTF-8 again. The conversions are pure; `WindowText` asks a window
// and runs on the thread that owns it.
#pragma once

#include <windows.h>

#include <string>

#include "platform/os/wide_path.h"

namespace orv {

// A window's text (WM_GETTEXT), of any length.
std::string WindowText(HWND Window);

}  // namespace orv
