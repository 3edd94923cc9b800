// Wave format records built by the system, and the format chooser with its memory of the last choice.
#include <algorithm>
#include <cstring>

#include "audio/formats/acm.h"
#include "platform/os/byte_reader.h"
#include "platform/os/codecs.h"

namespace orv {
namespace {

// Two bytes of valid bits, four of channel mask and 16 of sub-format identifier: 2 + 4 + 16 = 22,
// in the order MakeWaveFormat writes them.
constexpr std::uint16_t ExtensibleExtraSize = 22;
constexpr std::uint16_t ExtensibleValidBits = 32;
constexpr std::uint32_t FrontLeftRight = 3;
// The IEEE-float sub-format identifier: the float tag in the standard base identifier.
constexpr std::uint8_t FloatSubFormat[16] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Copies bytes because a target inside a record need not be aligned for its type; the value keeps
// the machine's own byte order.
void PutU16(std::byte* p, std::uint16_t value) { std::memcpy(p, &value, 2); }
void PutU32(std::byte* p, std::uint32_t value) { std::memcpy(p, &value, 4); }

}  // namespace

TWaveFormatBlock LastCompressedFormat;

// A block made by size can hold at least the fixed record, so Format() may view its bytes as one
// even when fewer were asked for.
TWaveFormatBlock::TWaveFormatBlock(std::size_t size) : Bytes_(std::max(size, sizeof(TWaveFormatEx))) {}

// The record must be followed in memory by its ExtraSize bytes, because the copy runs on past the
// struct; a lone local record may be passed only with ExtraSize 0.
TWaveFormatBlock::TWaveFormatBlock(const TWaveFormatEx& format)
    : Bytes_(sizeof(TWaveFormatEx) + format.ExtraSize) {
  std::memcpy(Bytes_.data(), &format, Bytes_.size());
}

const TWaveFormatEx* TWaveFormatBlock::Format() const {
  return Bytes_.empty() ? nullptr : reinterpret_cast<const TWaveFormatEx*>(Bytes_.data());
}

TWaveFormatEx* TWaveFormatBlock::Format() {
  return Bytes_.empty() ? nullptr : reinterpret_cast<TWaveFormatEx*>(Bytes_.data());
}

TWaveFormatBlock WaveFormatFromChunk(std::span<const std::uint8_t> chunk) {
  constexpr std::size_t PlainRecordBytes = 16;  // the record without its extra size field
  ByteReader reader(chunk);
  TWaveFormatEx format{};
  format.FormatTag = reader.U16LE();
  format.Channels = reader.U16LE();
  format.SamplesPerSec = reader.U32LE();
  format.AvgBytesPerSec = reader.U32LE();
  format.BlockAlign = reader.U16LE();
  format.BitsPerSample = reader.U16LE();
  if (reader.Failed() || reader.Position() != PlainRecordBytes) return {};
  // A plain 16-byte chunk ends here and counts as having no extra bytes.
  const std::uint16_t claimed = reader.Remaining() >= 2 ? reader.U16LE() : 0;
  const auto extra = reader.Bytes(std::min<std::size_t>(claimed, reader.Remaining()));
  // The record states the bytes really present, not the number claimed: a 20-byte chunk that
  // claims 22 has 2 left after the size field, so ExtraSize becomes 2.
  format.ExtraSize = static_cast<std::uint16_t>(extra.size());
  TWaveFormatBlock block(sizeof(TWaveFormatEx) + extra.size());
  std::memcpy(block.Data(), &format, sizeof(format));
  if (!extra.empty()) std::memcpy(block.Data() + sizeof(TWaveFormatEx), extra.data(), extra.size());
  return block;
}

TWaveFormatEx MakePCMFormat(int rate, int bits, int channels) {
  TWaveFormatEx format{};
  format.FormatTag = WaveFormatPCM;
  format.Channels = static_cast<std::uint16_t>(channels);
  format.SamplesPerSec = static_cast<std::uint32_t>(rate);
  format.BlockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  // Needs BlockAlign first: 44100 Hz, 16 bits and 2 channels give 4 bytes a block and 176400 bytes
  // a second.
  format.AvgBytesPerSec = format.BlockAlign * format.SamplesPerSec;
  format.BitsPerSample = static_cast<std::uint16_t>(bits);
  format.ExtraSize = 0;
  return format;
}

TWaveFormatBlock MakeWaveFormat(std::uint16_t tag, int rate, int channels, int bits) {
  TWaveFormatEx format = MakePCMFormat(rate, bits, channels);
  format.FormatTag = tag;
  if (tag != WaveFormatExtensible) return TWaveFormatBlock(format);
  TWaveFormatBlock block(sizeof(TWaveFormatEx) + ExtensibleExtraSize);
  // Set before the record is copied into the block. The constructor that takes a record cannot
  // serve here, since it would read 22 bytes beyond this local one.
  format.ExtraSize = ExtensibleExtraSize;
  std::memcpy(block.Data(), &format, sizeof(format));
  std::byte* extra = block.Data() + sizeof(TWaveFormatEx);
  PutU16(extra, ExtensibleValidBits);
  PutU32(extra + 2, FrontLeftRight);
  std::memcpy(extra + 6, FloatSubFormat, sizeof(FloatSubFormat));
  return block;
}

int ChooseCompressedFormat(std::string_view title, TWaveFormatBlock& format,
                           const TWaveFormatEx* enumFormat) {
  const std::uint32_t size = CodecMaxFormatSize();
  format = TWaveFormatBlock(size);
  // The copy below takes as many bytes as the new block has, so a remembered choice of another
  // size is passed over.
  bool startAtFormat = !LastCompressedFormat.Empty() && LastCompressedFormat.Size() == format.Size();
  if (startAtFormat) {
    std::memcpy(format.Data(), LastCompressedFormat.Data(), format.Size());
  } else if (enumFormat) {
    // The first choice starts at a compressed format of the audio's own rate and channel count.
    startAtFormat = CodecFirstCompressedFormat(enumFormat, {format.Data(), format.Size()});
  }
  const int result = CodecChooseFormat(title, {format.Data(), format.Size()}, startAtFormat, enumFormat);
  // Only a result of 0 replaces the remembered choice. It is kept at the full maximum size, which
  // lets it pass the size check of the next call.
  if (result == 0) LastCompressedFormat = format;
  return result;
}

}  // namespace orv
