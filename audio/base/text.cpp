#include "audio/base/text.h"

#include <cstdint>

namespace orv {
namespace {

constexpr std::int64_t ZeroPadBase = 1000000000;

template <class Range>
int IndexIn(std::string_view S, const Range& Strings) {
  int index = 0;
  for (const auto& s : Strings) {
    if (s == S) return index;
    ++index;
  }
  return -1;
}

}  // namespace

std::string IntToStrZero(int Value, int Digits) {
  if (Digits <= 0) return {};
  // In 64 bits: the sum overflows 32 for values above 1147483647.
  const std::string text = std::to_string(Value + ZeroPadBase);
  const std::size_t count = static_cast<std::size_t>(Digits);
  return count >= text.size() ? text : text.substr(text.size() - count);
}

int IndexOfStr(std::string_view S, std::span<const std::string> Strings) { return IndexIn(S, Strings); }

int IndexOfStr(std::string_view S, std::initializer_list<std::string_view> Strings) {
  return IndexIn(S, Strings);
}

std::string EscapeAmpersands(std::string_view S) {
  std::string result;
  result.reserve(S.size());
  for (const char c : S) {
    result += c;
    if (c == '&') result += '&';
  }
  return result;
}

}  // namespace orv
