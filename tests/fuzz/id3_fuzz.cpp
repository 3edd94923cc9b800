// Feeds any bytes to the ID3v2 and ID3v1 readers, which must end without a crash, hang or outsized
// allocation, with texts that are valid UTF-8 of bounded length.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "audio/formats/id3.h"

namespace {

bool ValidUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<std::uint8_t>(text[i + k]) >> 6) != 2) return false;
    i += length;
  }
  return true;
}

// A frame's text comes from at most 250 bytes, each of which gives at most three bytes of UTF-8.
constexpr std::size_t MaxText = 250 * 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  orv::TID3v2 tag;
  tag.Read(file);
  for (const std::string* text : {&tag.Title, &tag.Artist, &tag.Album, &tag.Track, &tag.Year, &tag.Genre,
                                  &tag.Comment, &tag.Link, &tag.Encoder, &tag.BPM})
    if (text->size() > MaxText || !ValidUtf8(*text)) __builtin_trap();
  if (tag.TagSize < 0 || static_cast<std::size_t>(tag.TagSize) > size) __builtin_trap();
  orv::TID3Tag old;
  old.Read(file);
  for (const std::string* text : {&old.Title, &old.Artist, &old.Album, &old.Year, &old.Comment})
    if (text->size() > 60 || !ValidUtf8(*text)) __builtin_trap();
  return 0;
}
