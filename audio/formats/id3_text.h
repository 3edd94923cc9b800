// Text in tags: the ID3 encodings decoded to UTF-8, and the trimming that every tag text gets.
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orv {

enum TID3Encoding : std::uint8_t {
  id3Latin1 = 0,
  id3UTF16 = 1,  // with a byte-order mark; little-endian without one
  id3UTF16BE = 2,
  id3UTF8 = 3,
};

// Bytes of one encoding up to the first terminator (or their end) as UTF-8; an unknown encoding is
// taken as Latin-1. Returns the bytes consumed, terminator included, in Used when given.
std::string DecodeID3Text(std::span<const std::uint8_t> bytes, std::uint8_t encoding,
                          std::size_t* used = nullptr);

// Without spaces and control characters at both ends.
std::string TrimTagText(std::string text);

}  // namespace orv
