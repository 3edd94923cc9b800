/*
 * Turns the raw bytes of a tag text into UTF-8 and strips its ends. UTF-16 is gathered into 16-bit
 * units and converted as a whole, while the other encodings go byte by byte. The consumed count
 * lets a caller step over one text to the next in the same frame body, so it must include
 * byte-order mark and terminator.
 */
#include "audio/formats/id3_text.h"

#include "platform/os/utf16.h"

namespace orv {
namespace {

constexpr std::uint8_t LastControl = 0x20;  // space and everything below it are trimmed

// A Latin-1 byte is its own code point, so two UTF-8 bytes are enough: 0xE9 becomes 0xC3 0xA9.
void AppendLatin1(std::string& text, std::uint8_t c) {
  if (c < 0x80) {
    text.push_back(static_cast<char>(c));
  } else {
    text.push_back(static_cast<char>(0xC0 | (c >> 6)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string DecodeUTF16(std::span<const std::uint8_t> bytes, bool bigEndian, std::size_t& used) {
  std::size_t i = 0;
  if (bytes.size() >= 2) {
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
      bigEndian = false;
      i = 2;
    } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
      bigEndian = true;
      i = 2;
    }
  }
  std::u16string units;
  // Stops before an odd last byte, which is neither decoded nor counted as used.
  for (; i + 1 < bytes.size(); i += 2) {
    const auto unit =
        static_cast<char16_t>(bigEndian ? (bytes[i] << 8) | bytes[i + 1] : bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) {
      i += 2;
      break;
    }
    units.push_back(unit);
  }
  used = std::min(i, bytes.size());
  return Utf16ToUtf8(units);
}

}  // namespace

std::string DecodeID3Text(std::span<const std::uint8_t> bytes, std::uint8_t encoding, std::size_t* used) {
  std::size_t consumed = 0;
  std::string text;
  if (encoding == id3UTF16 || encoding == id3UTF16BE) {
    text = DecodeUTF16(bytes, encoding == id3UTF16BE, consumed);
  } else {
    for (; consumed < bytes.size(); ++consumed) {
      const std::uint8_t c = bytes[consumed];
      if (c == 0) {
        ++consumed;
        break;
      }
      if (encoding == id3UTF8)
        text.push_back(static_cast<char>(c));
      else
        AppendLatin1(text, c);
    }
    // Invalid UTF-8 in a tag is replaced, so that the texts are always valid.
    if (encoding == id3UTF8) text = Utf16ToUtf8(Utf8ToUtf16(text));
  }
  if (used) *used = consumed;
  return text;
}

// Bytes are compared as unsigned, because UTF-8 bytes from 0x80 up could be negative as char and
// would be trimmed as control characters.
std::string TrimTagText(std::string text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<std::uint8_t>(text[first]) <= LastControl) ++first;
  while (last > first && static_cast<std::uint8_t>(text[last - 1]) <= LastControl) --last;
  return text.substr(first, last - first);
}

}  // namespace orv
