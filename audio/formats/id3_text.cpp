#include "audio/formats/id3_text.h"

#include "platform/os/utf16.h"

namespace orv {
namespace {

constexpr std::uint8_t LastControl = 0x20;  // space and everything below it are trimmed

void AppendLatin1(std::string& text, std::uint8_t c) {
  if (c < 0x80) {
    text.push_back(static_cast<char>(c));
  } else {
    text.push_back(static_cast<char>(0xC0 | (c >> 6)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string DecodeUTF16(ByteReader& bytes, bool bigEndian) {
  std::u16string units;
  bool first = true;
  while (bytes.Remaining() >= 2) {
    const std::uint16_t unit = bigEndian ? bytes.U16BE() : bytes.U16LE();
    if (unit == 0) break;
    // A byte-order mark at the start sets the order of the rest.
    if (first && (unit == 0xFEFF || unit == 0xFFFE)) {
      if (unit == 0xFFFE) bigEndian = !bigEndian;
      first = false;
      continue;
    }
    first = false;
    units.push_back(static_cast<char16_t>(unit));
  }
  return Utf16ToUtf8(units);
}

}  // namespace

std::string DecodeID3Text(ByteReader& bytes, std::uint8_t encoding) {
  if (encoding == id3UTF16 || encoding == id3UTF16BE) return DecodeUTF16(bytes, encoding == id3UTF16BE);
  std::string text;
  while (bytes.Remaining() > 0) {
    const std::uint8_t c = bytes.U8();
    if (c == 0) break;
    if (encoding == id3UTF8)
      text.push_back(static_cast<char>(c));
    else
      AppendLatin1(text, c);
  }
  // Invalid UTF-8 in a tag is replaced, so that the texts are always valid.
  if (encoding == id3UTF8) text = Utf16ToUtf8(Utf8ToUtf16(text));
  return text;
}

std::string TrimTagText(std::string text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<std::uint8_t>(text[first]) <= LastControl) ++first;
  while (last > first && static_cast<std::uint8_t>(text[last - 1]) <= LastControl) --last;
  return text.substr(first, last - first);
}

}  // namespace orv
