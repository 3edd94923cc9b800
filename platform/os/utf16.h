// Conversion between UTF-8, the text of the whole program, and UTF-16, the text of the system's wide
// interfaces. Malformed input becomes U+FFFD, one for each byte or unit that cannot be decoded. Pure
// functions: any thread may call them.
#pragma once

#include <string>
#include <string_view>

namespace orv {

std::u16string Utf8ToUtf16(std::string_view Text);
std::string Utf16ToUtf8(std::u16string_view Text);

}  // namespace orv
