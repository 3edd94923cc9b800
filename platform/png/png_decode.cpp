// Reads the chunks of a PNG file in order, checks each against the header and what came before, and
// inflates the image data as it arrives.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <new>
#include <optional>

#include "platform/os/byte_reader.h"
#include "platform/png/png.h"
#include "platform/png/png_pixels.h"

namespace orv {
namespace {

using png::TColors;
using png::THeader;

constexpr std::array<std::uint8_t, 8> Signature = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
constexpr std::uint32_t MaxChunkLength = 0x7FFFFFFF;  // the format's own limit, also for width and height
constexpr std::size_t NameLength = 4;
constexpr std::size_t CheckLength = 4;
constexpr std::size_t ChunkFrame = 12;  // length, name and check value around the data
constexpr std::size_t HeaderLength = 13;
constexpr std::size_t PaletteEntryBytes = 3;
constexpr std::size_t MaxPaletteEntries = 256;
constexpr std::uint8_t Opaque = 255;
constexpr std::size_t GreyKeyLength = 2;  // one 16-bit sample
constexpr std::size_t RGBKeyLength = 6;   // three
// Inflated data is kept in a block that doubles from this size as the stream delivers, so a forged
// header costs no more than the stream really holds.
constexpr std::size_t FirstDataBlock = std::size_t{64} << 10;

// The bit depths that each colour type allows, one bit a depth.
struct TColorRule {
  int ColorType;
  unsigned Depths;
};
constexpr unsigned Depth(int bits) { return 1u << bits; }
constexpr TColorRule ColorRules[] = {
    {PngColorGrey, Depth(1) | Depth(2) | Depth(4) | Depth(8) | Depth(16)},
    {PngColorRGB, Depth(8) | Depth(16)},
    {PngColorPalette, Depth(1) | Depth(2) | Depth(4) | Depth(8)},
    {PngColorGreyAlpha, Depth(8) | Depth(16)},
    {PngColorRGBA, Depth(8) | Depth(16)},
};

bool LegalDepth(int colorType, int depth) {
  return std::any_of(std::begin(ColorRules), std::end(ColorRules), [&](const TColorRule& rule) {
    return rule.ColorType == colorType && depth <= 16 && (rule.Depths & Depth(depth)) != 0;
  });
}

// Inflates the image data into a block that grows only as far as the stream delivers, up to the
// size the header promises; anything past that is ignored.
class TInflater {
 public:
  explicit TInflater(std::size_t expected) : expected_(expected) {}
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;
  ~TInflater() {
    if (ready_) inflateEnd(&stream_);
  }

  PngError Start() {
    const int status = inflateInit(&stream_);
    if (status == Z_MEM_ERROR) return PngError::OutOfMemory;
    if (status != Z_OK) return PngError::BadCompression;
    ready_ = true;
    return PngError::None;
  }

  PngError Feed(std::span<const std::uint8_t> input) {
    stream_.next_in = input.data();
    stream_.avail_in = static_cast<uInt>(input.size());
    for (;;) {
      if (ended_ || Complete()) return PngError::None;
      if (produced_ == data_.size())
        data_.resize(std::min(expected_, std::max(FirstDataBlock, 2 * data_.size())));
      const std::size_t room = std::min<std::size_t>(data_.size() - produced_, UINT_MAX);
      stream_.next_out = data_.data() + produced_;
      stream_.avail_out = static_cast<uInt>(room);
      const int status = inflate(&stream_, Z_NO_FLUSH);
      produced_ += room - stream_.avail_out;
      if (status == Z_STREAM_END) {
        ended_ = true;
        return PngError::None;
      }
      if (status == Z_BUF_ERROR) return PngError::None;  // wants more input
      if (status == Z_MEM_ERROR) return PngError::OutOfMemory;
      if (status != Z_OK) return PngError::BadCompression;
      // Output space left over means the input is used up and nothing is pending.
      if (stream_.avail_in == 0 && stream_.avail_out > 0) return PngError::None;
    }
  }

  bool Complete() const { return produced_ == expected_; }
  std::span<std::uint8_t> Data() { return std::span(data_).first(produced_); }

 private:
  z_stream stream_{};
  bool ready_ = false;
  bool ended_ = false;
  std::size_t expected_;
  std::size_t produced_ = 0;
  std::vector<std::uint8_t> data_;
};

enum class DataState { Before, Inside, After };

struct TDecoder {
  bool HaveHeader = false;
  bool HavePalette = false;
  bool HaveTransparency = false;
  DataState Data = DataState::Before;
  THeader Header;
  TColors Colors;
  std::optional<TInflater> Inflater;
};

PngError ReadHeader(TDecoder& d, std::span<const std::uint8_t> body) {
  if (d.HaveHeader) return PngError::BadChunkOrder;
  if (body.size() != HeaderLength) return PngError::BadHeader;
  ByteReader in(body);
  THeader h;
  h.Width = in.U32BE();
  h.Height = in.U32BE();
  h.BitDepth = in.U8();
  h.ColorType = in.U8();
  const int compression = in.U8(), filtering = in.U8(), interlace = in.U8();
  if (h.Width == 0 || h.Height == 0 || h.Width > MaxChunkLength || h.Height > MaxChunkLength) {
    return PngError::BadHeader;
  }
  if (!LegalDepth(h.ColorType, h.BitDepth) || compression != 0 || filtering != 0 || interlace > 1) {
    return PngError::BadHeader;
  }
  if (std::uint64_t{h.Width} * h.Height > static_cast<std::uint64_t>(PngMaxPixels)) return PngError::TooLarge;
  h.Interlaced = interlace == 1;
  d.Header = h;
  d.HaveHeader = true;
  return PngError::None;
}

PngError ReadPalette(TDecoder& d, std::span<const std::uint8_t> body) {
  if (d.HavePalette || d.HaveTransparency || d.Data != DataState::Before) return PngError::BadChunkOrder;
  const int type = d.Header.ColorType;
  if (type == PngColorGrey || type == PngColorGreyAlpha) return PngError::BadPalette;
  if (body.empty() || body.size() % PaletteEntryBytes != 0 ||
      body.size() > MaxPaletteEntries * PaletteEntryBytes) {
    return PngError::BadPalette;
  }
  ByteReader in(body);
  d.Colors.PaletteCount = static_cast<int>(body.size() / PaletteEntryBytes);
  for (int i = 0; i < d.Colors.PaletteCount; ++i) {
    const std::uint8_t red = in.U8(), green = in.U8(), blue = in.U8();
    d.Colors.Palette[i] = {blue, green, red, Opaque};
  }
  d.HavePalette = true;
  return PngError::None;
}

PngError ReadTransparency(TDecoder& d, std::span<const std::uint8_t> body) {
  if (d.HaveTransparency || d.Data != DataState::Before) return PngError::BadChunkOrder;
  ByteReader in(body);
  switch (d.Header.ColorType) {
    case PngColorPalette:
      if (!d.HavePalette) return PngError::BadChunkOrder;
      if (body.size() > static_cast<std::size_t>(d.Colors.PaletteCount)) return PngError::BadTransparency;
      for (std::size_t i = 0; i < body.size(); ++i) d.Colors.Palette[i][3] = in.U8();
      break;
    case PngColorGrey:
      if (body.size() != GreyKeyLength) return PngError::BadTransparency;
      d.Colors.KeyGrey = in.U16BE();
      d.Colors.HasKey = true;
      break;
    case PngColorRGB:
      if (body.size() != RGBKeyLength) return PngError::BadTransparency;
      d.Colors.KeyRed = in.U16BE();
      d.Colors.KeyGreen = in.U16BE();
      d.Colors.KeyBlue = in.U16BE();
      d.Colors.HasKey = true;
      break;
    default:  // the alpha channel already says it all
      return PngError::BadTransparency;
  }
  d.HaveTransparency = true;
  return PngError::None;
}

PngError ReadImageData(TDecoder& d, std::span<const std::uint8_t> body) {
  if (d.Data == DataState::After) return PngError::BadChunkOrder;
  if (d.Header.ColorType == PngColorPalette && !d.HavePalette) return PngError::BadPalette;
  if (d.Data == DataState::Before) {
    d.Data = DataState::Inside;
    d.Inflater.emplace(png::ImageDataSize(d.Header));
    if (const PngError error = d.Inflater->Start(); error != PngError::None) return error;
  }
  return d.Inflater->Feed(body);
}

using ChunkReader = PngError (*)(TDecoder&, std::span<const std::uint8_t>);
struct TChunkKind {
  char Name[5];
  ChunkReader Read;
};
constexpr TChunkKind ChunkKinds[] = {
    {"IHDR", ReadHeader},
    {"PLTE", ReadPalette},
    {"tRNS", ReadTransparency},
    {"IDAT", ReadImageData},
};
constexpr char EndChunk[] = "IEND";
constexpr std::uint8_t AncillaryBit = 0x20;  // a lower-case first letter: safe to skip when unknown

bool IsName(std::span<const std::uint8_t> name) {
  return std::all_of(name.begin(), name.end(),
                     [](std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool NameIs(std::span<const std::uint8_t> name, const char* text) {
  return std::memcmp(name.data(), text, NameLength) == 0;
}

PngError Finish(TDecoder& d, TPngImage& image) {
  if (d.Data == DataState::Before) return PngError::NoImageData;
  if (!d.Inflater->Complete()) return PngError::ShortImageData;
  TPngImage result;
  if (const PngError error = png::BuildPixels(d.Header, d.Colors, d.Inflater->Data(), result.Pixels);
      error != PngError::None) {
    return error;
  }
  result.Width = static_cast<int>(d.Header.Width);
  result.Height = static_cast<int>(d.Header.Height);
  result.ColorType = d.Header.ColorType;
  result.BitDepth = d.Header.BitDepth;
  result.HasAlpha =
      d.HaveTransparency || d.Header.ColorType == PngColorGreyAlpha || d.Header.ColorType == PngColorRGBA;
  image = std::move(result);
  return PngError::None;
}

PngError Decode(std::span<const std::uint8_t> bytes, TPngImage& image) {
  ByteReader in(bytes);
  const std::span<const std::uint8_t> signature = in.Bytes(Signature.size());
  if (in.Failed() || !std::equal(signature.begin(), signature.end(), Signature.begin()))
    return PngError::NotPng;
  TDecoder d;
  for (;;) {
    if (in.Remaining() < ChunkFrame) return PngError::Truncated;
    const std::uint32_t length = in.U32BE();
    const std::span<const std::uint8_t> name = in.Bytes(NameLength);
    if (length > MaxChunkLength || !IsName(name)) return PngError::BadChunk;
    if (length > in.Remaining() - CheckLength) return PngError::Truncated;
    const std::span<const std::uint8_t> body = in.Bytes(length);
    const std::uint32_t check = in.U32BE();
    // zlib takes a null block as a request for the initial value, so an empty body adds nothing.
    uLong crc = crc32(0, name.data(), static_cast<uInt>(name.size()));
    if (!body.empty()) crc = crc32(crc, body.data(), static_cast<uInt>(body.size()));
    if (crc != check) return PngError::BadCrc;

    if (!d.HaveHeader && !NameIs(name, "IHDR")) return PngError::BadChunkOrder;
    if (d.Data == DataState::Inside && !NameIs(name, "IDAT")) d.Data = DataState::After;
    if (NameIs(name, EndChunk)) return Finish(d, image);
    const auto* kind = std::find_if(std::begin(ChunkKinds), std::end(ChunkKinds),
                                    [&](const TChunkKind& k) { return NameIs(name, k.Name); });
    if (kind != std::end(ChunkKinds)) {
      if (const PngError error = kind->Read(d, body); error != PngError::None) return error;
    } else if ((name[0] & AncillaryBit) == 0) {
      return PngError::BadChunk;
    }
  }
}

}  // namespace

PngError DecodePng(std::span<const std::uint8_t> bytes, TPngImage& image) {
  try {
    return Decode(bytes, image);
  } catch (const std::bad_alloc&) {
    return PngError::OutOfMemory;
  }
}

}  // namespace orv
