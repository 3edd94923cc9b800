#include "platform/forms/win_text.h"

#include "platform/os/utf16.h"

namespace orv {

// wchar_t is a UTF-16 unit on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring Wide(std::string_view Text) {
  const std::u16string wide = Utf8ToUtf16(Text);
  return std::wstring(wide.begin(), wide.end());
}

std::string Narrow(std::wstring_view Text) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(Text.data()), Text.size()));
}

std::string WindowText(HWND Window) {
  const int length = static_cast<int>(SendMessageW(Window, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got =
      static_cast<int>(SendMessageW(Window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
  text.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
  return Narrow(text);
}

}  // namespace orv
