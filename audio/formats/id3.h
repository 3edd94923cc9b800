// The tags of MP3 files: the ID3v2 tag at the start (its version 3 text frames) and the ID3v1 tag in
// the last 128 bytes. Texts come out as UTF-8, trimmed. Any bytes are read safely: sizes in a tag are
// bounded by the bytes present. Plain values; any thread may read its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orv {

inline constexpr std::size_t ID3v2HeaderBytes = 10;
inline constexpr std::size_t ID3v1TagBytes = 128;

// The size of the ID3v2 tag that the bytes start with, header (and footer) included; 0 when they
// start with none. The size may reach beyond the bytes.
std::uint64_t ID3v2TagSize(std::span<const std::uint8_t> bytes);

struct TID3v2 {
  bool Exists = false;
  int Version = 0;      // the major version byte: 3 for ID3v2.3
  int TagSize = 0;      // header included; 0 when the tag claims more than the file holds
  std::string Title;    // TIT2
  std::string Artist;   // TPE1
  std::string Album;    // TALB
  std::string Track;    // TRCK: the number before "/"
  std::string Year;     // TYER
  std::string Genre;    // TCON: without the "(n)" references before the name
  std::string Comment;  // COMM
  std::string Link;     // WXXX
  std::string Encoder;  // TENC
  std::string BPM;      // TBPM

  // Reads the tag at the start of a file's bytes; the texts only of version 3 tags. Resets first.
  void Read(std::span<const std::uint8_t> file);
};

struct TID3Tag {
  std::string Title;
  std::string Artist;
  std::string Album;
  std::string Year;
  std::string Comment;
  std::string Genre;              // the name of the genre byte, "Unknown" beyond the list
  std::int64_t TagPosition = -1;  // the tag's offset in the file; -1 without a tag
  std::string FileName;

  // Reads the tag from the last 128 bytes of a file's bytes. Resets first; true when there is one.
  bool Read(std::span<const std::uint8_t> file);
};

// The standard name of an ID3v1 genre number, "Unknown" for one beyond the list.
std::string_view ID3v1GenreName(int genre);

}  // namespace orv
