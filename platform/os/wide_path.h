// Text and file names for the system's wide calls. The program holds them as UTF-8. Pure: any thread.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// The path in UTF-16; empty when it is empty or not valid UTF-8, so that a malformed name opens nothing
// rather than some other file.
std::wstring WidePath(std::string_view path);

// Any text in UTF-16 and back; malformed input becomes U+FFFD.
std::wstring Wide(std::string_view Text);
std::string Narrow(std::wstring_view Text);

}  // namespace orv
