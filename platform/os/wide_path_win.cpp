/*
 * Converts text for the wide calls in two ways: WidePath refuses malformed UTF-8, while Wide and
 * Narrow let the UTF-16 converters replace it.
 */
#include <windows.h>

#include "platform/os/utf16.h"
#include "platform/os/wide_path.h"

namespace orv {

std::wstring WidePath(std::string_view path) {
  if (path.empty()) return {};
  const int size = static_cast<int>(path.size());
  // Without a buffer the call only measures. The length is given explicitly, so path needs no
  // terminator and none is counted in the result.
  const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
  if (wide <= 0) return {};
  std::wstring result(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, result.data(), wide);
  return result;
}

// wchar_t is a UTF-16 unit on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring Wide(std::string_view Text) {
  const std::u16string wide = Utf8ToUtf16(Text);
  return std::wstring(wide.begin(), wide.end());
}

std::string Narrow(std::wstring_view Text) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(Text.data()), Text.size()));
}

}  // namespace orv
