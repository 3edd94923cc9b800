#include <windows.h>

#include "platform/os/message_box.h"
#include "platform/os/wide_path.h"

namespace orv::detail {

int ShowMessageBox(void* owner, const std::string& text, const std::string& caption, int flags) {
  // Owned by the window the user works in, the box stays above it and that window waits for it.
  HWND window = GetActiveWindow();
  if (!window) window = static_cast<HWND>(owner);
  return MessageBoxW(window, Wide(text).c_str(), Wide(caption).c_str(), static_cast<UINT>(flags));
}

int InformationFlags() { return MB_ICONINFORMATION; }

}  // namespace orv::detail
