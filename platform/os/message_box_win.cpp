#include <windows.h>

#include "platform/os/message_box.h"
#include "platform/os/utf16.h"

namespace orv::detail {
namespace {

std::wstring Wide(std::string_view text) {
  const std::u16string u = Utf8ToUtf16(text);
  return {u.begin(), u.end()};
}

}  // namespace

int ShowMessageBox(void* owner, const std::string& text, const std::string& caption, int flags) {
  // Owned by the window the user works in, the box stays above it and that window waits for it.
  HWND window = GetActiveWindow();
  if (!window) window = static_cast<HWND>(owner);
  return MessageBoxW(window, Wide(text).c_str(), Wide(caption).c_str(), static_cast<UINT>(flags));
}

int InformationFlags() { return MB_ICONINFORMATION; }

}  // namespace orv::detail
