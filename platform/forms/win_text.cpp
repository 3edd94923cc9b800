/*
 * Asks the window for its text length, reads that much, and returns UTF-8.
 */
#include "platform/forms/win_text.h"

namespace orv {

std::string WindowText(HWND Window) {
  const int length = static_cast<int>(SendMessageW(Window, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got =
      static_cast<int>(SendMessageW(Window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
  // Keeps only what was copied, dropping the terminator's place.
  text.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
  return Narrow(text);
}

}  // namespace orv
