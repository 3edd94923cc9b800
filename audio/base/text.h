// String helpers for captions and numbered names. Strings are UTF-8. Pure functions: any thread may
// call them.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace orv {

// The last Digits characters of the decimal text of Value + 1000000000: Value with leading zeros
// for 0 <= Value < 10^Digits and Digits <= 9. Empty for Digits <= 0.
std::string IntToStrZero(int Value, int Digits);
// The index of the first element equal to S (case-sensitive); -1 when there is none.
int IndexOfStr(std::string_view S, std::span<const std::string> Strings);
int IndexOfStr(std::string_view S, std::initializer_list<std::string_view> Strings);
// Every "&" doubled, so that a menu caption shows it literally.
std::string EscapeAmpersands(std::string_view S);

}  // namespace orv
