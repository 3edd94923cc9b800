// File names for the system's wide calls. The program holds them as UTF-8. Pure: any thread.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// The path in UTF-16; empty when it is empty or not valid UTF-8, so that a malformed name opens nothing
// rather than some other file.
std::wstring WidePath(std::string_view path);

}  // namespace orv
