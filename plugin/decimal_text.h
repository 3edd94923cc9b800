// Numbers in the texts that the plug-in sends to the host's hint bar: fixed notation with one decimal
// and a "." whatever locale the host has set. Any thread.
#pragma once

#include <array>
#include <charconv>
#include <string>

namespace orv {

// "2.0", "-6.0", "-inf".
inline std::string OneDecimalText(double Value) {
  std::array<char, 400> text{};  // room for the largest double in full
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), Value, std::chars_format::fixed, 1);
  return error == std::errc{} ? std::string(text.data(), end) : std::string();
}

}  // namespace orv
