// MPEG audio frame headers and the analysis of a stream: where its first usable frame is, what it
// holds, and for a Xing VBR stream its average bitrate.
#include <array>
#include <cstring>

#include "audio/formats/mp3.h"
#include "platform/os/byte_reader.h"

namespace orv {
namespace {

constexpr std::uint32_t SyncMask = 0xFFE00000;
constexpr std::size_t MinStreamBytes = 6;
constexpr std::size_t XingScanBytes = 256;
constexpr std::uint8_t XingAllFlags = 15;
constexpr std::size_t HeaderBytes = 4;

// By the version bits 19-20: MPEG-2.5, invalid, MPEG-2, MPEG-1.
constexpr std::array<int, 4> VersionOfBits = {MPEGVersion25, 0, MPEGVersion2, MPEGVersion1};

// Rates by version (1..3) and index.
constexpr std::array<std::array<int, 3>, 4> Rates = {{
    {0, 0, 0},
    {44100, 48000, 32000},
    {22050, 24000, 16000},
    {11025, 12000, 8000},
}};

// kbit/s by table and index; index 0 (free format) and 15 are unusable.
constexpr std::array<std::array<int, 16>, 5> BitrateTables = {{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // MPEG-1 layer 1
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // MPEG-1 layer 2
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // MPEG-1 layer 3
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // MPEG-2 layer 1
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // MPEG-2 layers 2, 3
}};

int BitrateTable(int version, int layer) {
  if (version == MPEGVersion1) return layer - 1;
  return layer == 1 ? 3 : 4;
}

// Bytes per frame = coefficient x bitrate (kbit/s) / rate (+ padding slots). Layer 3 of MPEG-2 and
// 2.5 carries half the samples per frame of MPEG-1; layer 1 counts in 4-byte slots.
constexpr int Layer1Coefficient = 12000;
constexpr int Layer1SlotBytes = 4;
int Coefficient(const TMPEGData& data) {
  if (data.Layer == 1) return Layer1Coefficient;
  if (data.Layer == 3 && data.Version != MPEGVersion1) return 72000;
  return 144000;
}

// Where a Xing header starts after the frame header: behind the layer-3 side information.
std::size_t XingOffset(const TMPEGData& data) {
  const bool mono = data.ChannelMode == MPEGSingleChannel;
  if (data.Version == MPEGVersion1) return HeaderBytes + (mono ? 17 : 32);
  return HeaderBytes + (mono ? 9 : 17);
}

void ReadXing(std::span<const std::uint8_t> stream, std::size_t position, TMPEGData& data) {
  ByteReader reader(stream);
  reader.Seek(position + XingOffset(data));
  if (reader.Failed()) return;
  ByteReader xing = reader.Sub(std::min(XingScanBytes, reader.Remaining()));
  const auto id = xing.Bytes(4);
  if (xing.Failed() || std::memcmp(id.data(), "Xing", 4) != 0) return;
  xing.Skip(3);
  const std::uint8_t flags = xing.U8();
  const std::uint32_t frames = xing.U32BE();
  // Without a frame count there is no average; the first frame's values stand.
  if (xing.Failed() || flags != XingAllFlags || frames == 0) return;
  const std::int64_t frameLength = data.StreamSize / frames;
  const std::int64_t bitrate = frameLength * data.SampleRate / Coefficient(data) - (data.Padding ? 1 : 0);
  if (frameLength <= 0 || bitrate <= 0) return;
  data.FrameLength = static_cast<int>(std::min<std::int64_t>(frameLength, INT32_MAX));
  data.Bitrate = static_cast<int>(std::min<std::int64_t>(bitrate, INT32_MAX));
}

}  // namespace

TMPEGData ParseMPEGHeader(std::uint32_t h) {
  TMPEGData data;
  if ((h & SyncMask) != SyncMask) return data;
  data.Version = VersionOfBits[(h >> 19) & 3];
  const int layerBits = static_cast<int>((h >> 17) & 3);
  data.Layer = layerBits == 0 ? 0 : 4 - layerBits;
  const int rateIndex = static_cast<int>((h >> 10) & 3);
  if (data.Version != 0 && rateIndex < 3) data.SampleRate = Rates[data.Version][rateIndex];
  if (data.Version != 0 && data.Layer != 0)
    data.Bitrate = BitrateTables[BitrateTable(data.Version, data.Layer)][(h >> 12) & 15];
  data.ChannelMode = static_cast<int>((h >> 6) & 3);
  data.Padding = (h >> 9) & 1;
  data.Protection = (h >> 16) & 1;
  data.FrameLength = MPEGFrameLength(data);
  return data;
}

int MPEGFrameLength(const TMPEGData& data) {
  if (data.SampleRate < 1 || data.Layer == 0) return 0;
  const int padding = data.Padding ? 1 : 0;
  const int slots = Coefficient(data) * data.Bitrate / data.SampleRate + padding;
  return data.Layer == 1 ? slots * Layer1SlotBytes : slots;
}

bool IsValidMPEGData(const TMPEGData& data) {
  return data.Version != 0 && data.Layer != 0 && data.SampleRate != 0 && data.Bitrate != 0;
}

bool AnalyzeMPEG(std::span<const std::uint8_t> stream, TMPEGData& data, std::size_t* position) {
  data = TMPEGData{};
  if (stream.size() < MinStreamBytes) return false;
  const auto size = static_cast<std::int64_t>(stream.size());
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < HeaderBytes; ++i) word = word << 8 | stream[i];
  for (std::size_t next = HeaderBytes;; ++next) {
    const TMPEGData candidate = ParseMPEGHeader(word);
    const std::size_t p = next - HeaderBytes;
    if (IsValidMPEGData(candidate)) {
      const std::int64_t room =
          size - static_cast<std::int64_t>(p) - candidate.FrameLength + 2 * (candidate.Protection ? 1 : 0);
      if (room > 0) {
        // The four bytes after the frame must be there.
        if (p + candidate.FrameLength + HeaderBytes > stream.size()) return false;
        data = candidate;
        data.StreamSize = size;
        ReadXing(stream, p, data);
        data.Duration = data.Bitrate > 0
                            ? static_cast<int>(data.StreamSize * 8 / (std::int64_t{data.Bitrate} * 1000))
                            : 0;
        if (position) *position = p;
        return true;
      }
    }
    if (next >= stream.size()) return false;
    word = word << 8 | stream[next];
  }
}

TWaveFormatBlock MakeMP3Format(const TMPEGData& data) {
  constexpr std::uint16_t ExtraBytes = 12;
  constexpr std::uint16_t IdMPEG = 1;
  constexpr std::uint32_t PaddingOff = 2;
  constexpr std::uint16_t FramesPerBlock = 1;
  constexpr std::uint16_t CodecDelay = 1393;
  TWaveFormatBlock block(sizeof(TWaveFormatEx) + ExtraBytes);
  TWaveFormatEx& format = *block.Format();
  format.FormatTag = WaveFormatMPEGLayer3;
  format.Channels = data.ChannelMode == MPEGSingleChannel ? 1 : 2;
  format.SamplesPerSec = static_cast<std::uint32_t>(data.SampleRate);
  format.AvgBytesPerSec = static_cast<std::uint32_t>(data.Bitrate) * 1000 / 8;
  format.BlockAlign = 1;
  format.BitsPerSample = 0;
  format.ExtraSize = ExtraBytes;
  std::byte* extra = block.Data() + sizeof(TWaveFormatEx);
  const auto blockSize = static_cast<std::uint16_t>(std::min(data.FrameLength, 65535));
  std::memcpy(extra, &IdMPEG, 2);
  std::memcpy(extra + 2, &PaddingOff, 4);
  std::memcpy(extra + 6, &blockSize, 2);
  std::memcpy(extra + 8, &FramesPerBlock, 2);
  std::memcpy(extra + 10, &CodecDelay, 2);
  return block;
}

}  // namespace orv
