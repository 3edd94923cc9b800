// The ID3v2 tag: header, the frames of version 3 and their texts. Every size is bounded by the bytes
// that are there, so a damaged tag yields fewer texts, never a read outside the file.
#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "audio/formats/id3.h"
#include "audio/formats/id3_text.h"
#include "platform/os/byte_reader.h"

namespace orv {
namespace {

constexpr std::uint8_t ReadVersion = 3;
constexpr std::uint8_t FooterVersion = 4;
constexpr std::uint8_t FlagUnsynchronised = 0x80;
constexpr std::uint8_t FlagExtendedHeader = 0x40;
constexpr std::uint8_t FlagFooter = 0x10;
// Frame flags of the second byte: a compressed or encrypted body is no text.
constexpr std::uint8_t FrameCompressed = 0x80;
constexpr std::uint8_t FrameEncrypted = 0x40;
constexpr std::size_t FrameHeaderBytes = 10;
// Only the start of a frame body is kept as its text.
constexpr std::size_t MaxFrameTextBytes = 250;
constexpr std::size_t LanguageBytes = 3;

enum class TFrameKind { Text, Comment, Link };

struct TFrameField {
  std::string_view Id;
  std::string TID3v2::*Field;
  TFrameKind Kind;
};

constexpr std::array<TFrameField, 10> FrameFields = {{
    {"TIT2", &TID3v2::Title, TFrameKind::Text},
    {"TPE1", &TID3v2::Artist, TFrameKind::Text},
    {"TALB", &TID3v2::Album, TFrameKind::Text},
    {"TRCK", &TID3v2::Track, TFrameKind::Text},
    {"TYER", &TID3v2::Year, TFrameKind::Text},
    {"TCON", &TID3v2::Genre, TFrameKind::Text},
    {"COMM", &TID3v2::Comment, TFrameKind::Comment},
    {"WXXX", &TID3v2::Link, TFrameKind::Link},
    {"TENC", &TID3v2::Encoder, TFrameKind::Text},
    {"TBPM", &TID3v2::BPM, TFrameKind::Text},
}};

std::uint32_t SynchSafe(std::span<const std::uint8_t> b) {
  return (b[0] & 0x7Fu) << 21 | (b[1] & 0x7Fu) << 14 | (b[2] & 0x7Fu) << 7 | (b[3] & 0x7Fu);
}

// The text of a frame body by its kind: an encoding byte, then for comments a language and a short
// description, for links a description, and the text (a link's is always Latin-1).
std::string FrameText(std::span<const std::uint8_t> body, TFrameKind kind) {
  if (body.empty()) return {};
  const std::uint8_t encoding = body[0];
  body = body.subspan(1);
  std::size_t used = 0;
  switch (kind) {
    case TFrameKind::Text:
      return DecodeID3Text(body, encoding);
    case TFrameKind::Comment:
      if (body.size() < LanguageBytes) return {};
      body = body.subspan(LanguageBytes);
      DecodeID3Text(body, encoding, &used);
      return DecodeID3Text(body.subspan(used), encoding);
    case TFrameKind::Link:
      DecodeID3Text(body, encoding, &used);
      return DecodeID3Text(body.subspan(used), id3Latin1);
  }
  return {};
}

// "3/12" gives "3"; no number gives "0".
std::string TrackNumber(const std::string& text) {
  int number = 0;
  const char* end = text.data() + std::min(text.find('/'), text.size());
  const auto [ptr, ec] = std::from_chars(text.data(), end, number);
  if (ec != std::errc() || ptr != end) number = 0;
  return std::to_string(number);
}

std::string GenreName(const std::string& text) {
  const std::size_t close = text.rfind(')');
  return close == std::string::npos ? text : TrimTagText(text.substr(close + 1));
}

// The tag's bytes after its header with the unsynchronisation undone: a zero after 0xFF was inserted.
std::vector<std::uint8_t> Resynchronise(std::span<const std::uint8_t> body) {
  std::vector<std::uint8_t> out;
  out.reserve(body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    out.push_back(body[i]);
    if (body[i] == 0xFF && i + 1 < body.size() && body[i + 1] == 0) ++i;
  }
  return out;
}

}  // namespace

std::uint64_t ID3v2TagSize(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < ID3v2HeaderBytes || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') return 0;
  std::uint64_t size = SynchSafe(bytes.subspan(6, 4)) + std::uint64_t{ID3v2HeaderBytes};
  if (bytes[3] >= FooterVersion && (bytes[5] & FlagFooter)) size += ID3v2HeaderBytes;
  return size;
}

void TID3v2::Read(std::span<const std::uint8_t> file) {
  *this = TID3v2{};
  if (file.size() < ID3v2HeaderBytes || file[0] != 'I' || file[1] != 'D' || file[2] != '3') return;
  Exists = true;
  Version = file[3];
  const std::uint8_t flags = file[5];
  const std::uint64_t size = SynchSafe(file.subspan(6, 4)) + std::uint64_t{ID3v2HeaderBytes};
  TagSize = size > file.size() ? 0 : static_cast<int>(size);
  if (Version != ReadVersion || TagSize <= static_cast<int>(ID3v2HeaderBytes)) return;

  const auto body = file.subspan(ID3v2HeaderBytes, TagSize - ID3v2HeaderBytes);
  std::vector<std::uint8_t> resynchronised;
  if (flags & FlagUnsynchronised) resynchronised = Resynchronise(body);
  ByteReader frames(flags & FlagUnsynchronised ? std::span<const std::uint8_t>(resynchronised) : body);
  if (flags & FlagExtendedHeader) frames.Skip(frames.U32BE());

  while (!frames.Failed() && frames.Remaining() >= FrameHeaderBytes) {
    const auto id = frames.Bytes(4);
    if (id[0] < 'A' || id[0] > 'Z') break;
    const std::uint32_t frameSize = frames.U32BE();
    frames.U8();
    const std::uint8_t format = frames.U8();
    // A size beyond the tag is cut to what is left of it.
    const auto body32 = frames.Bytes(std::min<std::size_t>(frameSize, frames.Remaining()));
    if (format & (FrameCompressed | FrameEncrypted)) continue;
    const std::string_view name(reinterpret_cast<const char*>(id.data()), id.size());
    const auto field = std::find_if(FrameFields.begin(), FrameFields.end(),
                                    [&](const TFrameField& f) { return f.Id == name; });
    if (field == FrameFields.end()) continue;
    const auto text = body32.first(std::min(body32.size(), MaxFrameTextBytes));
    this->*(field->Field) = TrimTagText(FrameText(text, field->Kind));
  }
  Track = Track.empty() ? Track : TrackNumber(Track);
  Genre = GenreName(Genre);
}

}  // namespace orv
