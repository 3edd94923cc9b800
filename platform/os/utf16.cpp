/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Utf8ToUtf16 lets DecodeUtf8
 * advance through the input and splits code points above the first plane into surrogate pairs;
 * Utf16ToUtf8 joins such pairs and encodes through AppendUtf8. Neither fails on malformed input:
 * the replacement character takes its place and the conversion goes on.
 */
#include "platform/os/utf16.h"

#include <cstdint>

namespace orv {
namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr char32_t MaxCodePoint = 0x10FFFF;
constexpr char32_t SurrogateFirst = 0xD800;
constexpr char32_t SurrogateLast = 0xDFFF;
constexpr char32_t LowSurrogateFirst = 0xDC00;
constexpr char32_t PlaneSize = 0x10000;

// Decodes one code point at Text[Pos] and advances Pos; overlong forms, surrogates and values above
// U+10FFFF are malformed and cost one byte each.
char32_t DecodeUtf8(std::string_view Text, std::size_t& Pos) {
  const auto lead = static_cast<std::uint8_t>(Text[Pos]);
  struct Form {
    std::uint8_t Mask, Value;
    int Trail;
    char32_t Min;
  };
  // Each row holds the lead byte's mask and expected bits, the number of trail bytes and the
  // smallest code point allowed in that length.
  static constexpr Form forms[] = {
      {0x80, 0x00, 0, 0x0}, {0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};
  for (const Form& form : forms) {
    if ((lead & form.Mask) != form.Value) continue;
    // The sequence is cut off by the end of the text. Testing this first keeps the trail loop
    // inside Text.
    if (Pos + form.Trail >= Text.size()) {
      ++Pos;
      return Replacement;
    }
    char32_t code = lead & static_cast<std::uint8_t>(~form.Mask);
    for (int i = 1; i <= form.Trail; ++i) {
      const auto trail = static_cast<std::uint8_t>(Text[Pos + i]);
      if ((trail & 0xC0) != 0x80) {
        // Only the lead byte is given up, so the byte that broke the sequence is decoded afresh:
        // E2 41 42 gives U+FFFD, "A", "B".
        ++Pos;
        return Replacement;
      }
      // Each trail byte adds six bits: E2 82 AC starts at 0x2, becomes 0x82 and then 0x20AC.
      code = (code << 6) | (trail & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    if (code < form.Min || code > MaxCodePoint || (code >= SurrogateFirst && code <= SurrogateLast)) {
      ++Pos;
      return Replacement;
    }
    Pos += 1 + form.Trail;
    return code;
  }
  // Reached by bytes that cannot start a sequence: 0x80 to 0xBF and 0xF8 to 0xFF.
  ++Pos;
  return Replacement;
}

// Does not check for surrogates; Utf16ToUtf8 has joined or replaced them before it calls.
void AppendUtf8(std::string& Out, char32_t Code) {
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else if (Code < 0x800) {
    Out += static_cast<char>(0xC0 | (Code >> 6));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else if (Code < PlaneSize) {
    Out += static_cast<char>(0xE0 | (Code >> 12));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Code >> 18));
    Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view Text) {
  std::u16string out;
  // Enough for any input: no byte yields more than one unit, and four bytes yield at most two.
  out.reserve(Text.size());
  for (std::size_t pos = 0; pos < Text.size();) {
    const char32_t code = DecodeUtf8(Text, pos);
    if (code < PlaneSize) {
      out += static_cast<char16_t>(code);
    } else {
      // The 20 bits left are halved over the pair: U+1F600 leaves 0xF600, giving 0xD83D and
      // 0xDE00.
      const char32_t rest = code - PlaneSize;
      out += static_cast<char16_t>(SurrogateFirst + (rest >> 10));
      out += static_cast<char16_t>(LowSurrogateFirst + (rest & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char32_t unit = Text[i];
    if (unit < SurrogateFirst || unit > SurrogateLast) {
      AppendUtf8(out, unit);
    } else if (unit < LowSurrogateFirst && i + 1 < Text.size() && Text[i + 1] >= LowSurrogateFirst &&
               Text[i + 1] <= SurrogateLast) {
      AppendUtf8(out, PlaneSize + ((unit - SurrogateFirst) << 10) + (Text[i + 1] - LowSurrogateFirst));
      // The low half is already used; without this step it would come out again as a replacement.
      ++i;
    } else {
      // A low half without a high one before it, or a high one without a low one after it.
      AppendUtf8(out, Replacement);
    }
  }
  return out;
}

}  // namespace orv
