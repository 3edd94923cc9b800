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

std::uint32_t SynchSafe(ByteReader& reader) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 7 | (reader.U8() & 0x7Fu);
  return value;
}

// The text of a frame body by its kind: an encoding byte, then for comments a language and a short
// description, for links a description, and the text (a link's is always Latin-1).
std::string FrameText(ByteReader body, TFrameKind kind) {
  const std::uint8_t encoding = body.U8();
  if (body.Failed()) return {};
  switch (kind) {
    case TFrameKind::Text:
      return DecodeID3Text(body, encoding);
    case TFrameKind::Comment:
      body.Skip(LanguageBytes);
      if (body.Failed()) return {};
      DecodeID3Text(body, encoding);
      return DecodeID3Text(body, encoding);
    case TFrameKind::Link:
      DecodeID3Text(body, encoding);
      return DecodeID3Text(body, id3Latin1);
  }
  return {};
}

// The tag header: "ID3", version, revision, flags and the synch-safe size of what follows.
struct TTagHeader {
  std::uint8_t Version = 0;
  std::uint8_t Flags = 0;
  std::uint64_t Size = 0;  // header (and footer) included
};

bool ReadTagHeader(std::span<const std::uint8_t> file, TTagHeader& header) {
  ByteReader reader(file);
  const auto id = reader.Bytes(3);
  header.Version = reader.U8();
  reader.U8();
  header.Flags = reader.U8();
  header.Size = SynchSafe(reader) + std::uint64_t{ID3v2HeaderBytes};
  return !reader.Failed() && id[0] == 'I' && id[1] == 'D' && id[2] == '3';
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
  TTagHeader header;
  if (!ReadTagHeader(bytes, header)) return 0;
  if (header.Version >= FooterVersion && (header.Flags & FlagFooter)) header.Size += ID3v2HeaderBytes;
  return header.Size;
}

void TID3v2::Read(std::span<const std::uint8_t> file) {
  *this = TID3v2{};
  TTagHeader header;
  if (!ReadTagHeader(file, header)) return;
  Exists = true;
  Version = header.Version;
  TagSize = header.Size > file.size() ? 0 : static_cast<int>(header.Size);
  if (Version != ReadVersion || TagSize <= static_cast<int>(ID3v2HeaderBytes)) return;

  ByteReader tag(file);
  tag.Skip(ID3v2HeaderBytes);
  const auto body = tag.Bytes(static_cast<std::size_t>(TagSize) - ID3v2HeaderBytes);
  std::vector<std::uint8_t> resynchronised;
  const bool unsynchronised = header.Flags & FlagUnsynchronised;
  if (unsynchronised) resynchronised = Resynchronise(body);
  ByteReader frames(unsynchronised ? std::span<const std::uint8_t>(resynchronised) : body);
  if (header.Flags & FlagExtendedHeader) frames.Skip(frames.U32BE());

  while (!frames.Failed() && frames.Remaining() >= FrameHeaderBytes) {
    const auto id = frames.Bytes(4);
    if (id[0] < 'A' || id[0] > 'Z') break;
    const std::uint32_t frameSize = frames.U32BE();
    frames.U8();
    const std::uint8_t format = frames.U8();
    // A size beyond the tag is cut to what is left of it.
    ByteReader frame = frames.Sub(std::min<std::size_t>(frameSize, frames.Remaining()));
    if (format & (FrameCompressed | FrameEncrypted)) continue;
    const std::string_view name(reinterpret_cast<const char*>(id.data()), id.size());
    const auto field = std::find_if(FrameFields.begin(), FrameFields.end(),
                                    [&](const TFrameField& f) { return f.Id == name; });
    if (field == FrameFields.end()) continue;
    this->*(field->Field) =
        TrimTagText(FrameText(frame.Sub(std::min(frame.Remaining(), MaxFrameTextBytes)), field->Kind));
  }
  Track = Track.empty() ? Track : TrackNumber(Track);
  Genre = GenreName(Genre);
}

}  // namespace orv
