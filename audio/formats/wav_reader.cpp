// The chunk walk and the handlers of the WAV reader. Every outside byte is read through a bounded
// cursor; counts are cut to the bytes present, so no input allocates more than it can justify.
#include "audio/formats/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/base/float_math.h"
#include "audio/dsp/mix_rate.h"
#include "audio/formats/acm.h"
#include "audio/formats/wav_fourcc.h"
#include "audio/sample/sample_block.h"
#include "platform/os/byte_reader.h"
#include "platform/os/clipboard.h"
#include "platform/os/file_stream.h"

namespace orv {
namespace {

constexpr std::size_t RiffHeaderSize = 12;
constexpr std::size_t ChunkHeaderSize = 8;
// Lists inside lists are rare; deeper nesting than this is not walked.
constexpr int MaxListDepth = 8;

constexpr std::size_t FmtMinSize = 16;
constexpr std::size_t FmtExtensibleSize = 40;
constexpr std::size_t FmtSubFormatOffset = 24;

constexpr std::size_t SmplHeaderSize = 36;
constexpr std::size_t InstSize = 7;
constexpr std::size_t AcidSize = 24;
constexpr std::size_t StrcHeaderSize = 28;
constexpr std::size_t StrcEntrySize = 24;
constexpr std::size_t CuePointSize = 24;
constexpr std::size_t TlstEntrySize = 24;

constexpr std::uint32_t AcidOneShot = 0x01;
constexpr std::uint32_t AcidStretch = 0x04;
constexpr std::uint32_t AcidFlag10 = 0x10;
constexpr std::int32_t SmplPingPong = 1;

constexpr int MidiMax = 127;
constexpr int MaxTriggerNote = 124;
constexpr std::uint8_t NoteOnStatus = 0x90;
constexpr double PitchFractionScale = 100.0 / 4294967296.0;  // cents per unit of the smpl fraction

constexpr double SliceSpacingSeconds = 0.01;
constexpr double DefaultSliceTempo = 120.0;
constexpr double SecondsPerMinute = 60.0;
constexpr double BeatsPerBar = 4.0;
// strc type-2 entries count when their strength beats the threshold of the header's sensitivity.
constexpr double SliceThresholds[] = {100000.0, 100.0, 50.0, 25.0, 12.0, 6.0, 3.0, 2.5};
constexpr double SliceThresholdBase = 2.1;
constexpr double SliceThresholdStep = 0.01;

constexpr float Int24ToFloatGain = 1.0f / 8388608.0f;
constexpr float Int32ToFloatGain = 1.0f / 2147483648.0f;

std::span<const std::uint8_t> AsBytes(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::int32_t I32(ByteReader& reader) { return static_cast<std::int32_t>(reader.U32LE()); }

// The text from the start of Bytes to its first zero byte or its end.
std::string_view TextOf(std::span<const std::uint8_t> bytes) {
  const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return {reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(zero - bytes.begin())};
}

int ClampMidi(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, MidiMax)); }

double SliceThreshold(std::int32_t sensitivity) {
  if (sensitivity >= 0 && sensitivity < static_cast<std::int32_t>(std::size(SliceThresholds))) {
    return SliceThresholds[sensitivity];
  }
  return SliceThresholdBase - sensitivity * SliceThresholdStep;
}

// The fmt fields the data handler decides by.
struct TFmt {
  std::uint16_t Tag = 0;
  std::uint16_t Channels = 0;
  std::uint32_t Rate = 0;
  std::uint16_t BlockAlign = 0;
  std::uint16_t Bits = 0;
  bool Valid = false;
};

TFmt ReadFmt(std::span<const std::uint8_t> body) {
  TFmt fmt;
  ByteReader reader(body);
  fmt.Tag = reader.U16LE();
  fmt.Channels = reader.U16LE();
  fmt.Rate = reader.U32LE();
  reader.Skip(4);  // average bytes per second: derived, never trusted
  fmt.BlockAlign = reader.U16LE();
  fmt.Bits = reader.U16LE();
  if (reader.Failed() || body.size() < FmtMinSize) return fmt;
  // Extensible records name the plain format in the first two bytes of their sub-format.
  if (fmt.Tag == WaveFormatExtensible && body.size() >= FmtExtensibleSize) {
    ByteReader sub(body.subspan(FmtSubFormatOffset));
    fmt.Tag = sub.U16LE();
  }
  fmt.Valid = fmt.Channels > 0 && fmt.BlockAlign > 0 && IsSoundRate(fmt.Rate);
  return fmt;
}

// PCM and float layouts read here without the codecs.
enum class TLayout { Pcm16, Pcm24, Pcm32, Float32, Other };

TLayout LayoutOf(const TFmt& fmt) {
  const auto is = [&](std::uint16_t tag, int bits) {
    return fmt.Tag == tag && fmt.Bits == bits && fmt.BlockAlign == fmt.Channels * (bits / 8);
  };
  if (fmt.Channels > 2) return TLayout::Other;
  if (is(WaveFormatPCM, 16)) return TLayout::Pcm16;
  if (is(WaveFormatPCM, 24)) return TLayout::Pcm24;
  if (is(WaveFormatPCM, 32)) return TLayout::Pcm32;
  if (is(WaveFormatIEEEFloat, 32)) return TLayout::Float32;
  return TLayout::Other;
}

void DecodePcm24(const std::uint8_t* src, float* dst, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, src += 3) {
    const std::uint32_t bits =
        std::uint32_t{src[0]} << 8 | std::uint32_t{src[1]} << 16 | std::uint32_t{src[2]} << 24;
    dst[i] = static_cast<float>(static_cast<std::int32_t>(bits) >> 8) * Int24ToFloatGain;
  }
}

void DecodePcm32(const std::uint8_t* src, float* dst, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, src += 4) {
    std::int32_t value;
    std::memcpy(&value, src, sizeof value);
    dst[i] = static_cast<float>(value) * Int32ToFloatGain;
  }
}

// Data in formats other than the PCM and float layouts above goes through the system's codecs, in
// one call, into the sample's own format. The codec is given the file's format record with no more
// extra bytes than the chunk holds.
bool ConvertWithCodec(std::span<const std::uint8_t> data, std::span<const std::uint8_t> fmt,
                      TWAVSample& sample) {
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  const TWaveFormatBlock source = WaveFormatFromChunk(fmt);
  if (source.Empty()) return false;
  const TWaveFormatEx target = *sample.GetFormat();
  return ConvertAudioToSample(data.data(), static_cast<int>(data.size()), sample, false, &target,
                              source.Format()) == ConvertDone;
}

class TParseWAV {
 public:
  TParseWAV(TWAVSample& target, std::span<const std::uint8_t> image, TFileMapping* mapping, TStream* file)
      : Bytes_(image), Target_(target), Mapping_(mapping), File_(file) {}

  int Parse();

 private:
  void Walk(std::size_t position, std::size_t end, int depth);
  int OnChunk(std::uint32_t id, std::span<const std::uint8_t> body);
  int DataChunk(std::span<const std::uint8_t> body);
  bool ReadFrames(const TFmt& fmt, TLayout layout, std::span<const std::uint8_t> body);
  void CopyFrames(const std::uint8_t* from, std::byte* to, std::size_t bytes);
  void SmplChunk(std::span<const std::uint8_t> body);
  void InstChunk(std::span<const std::uint8_t> body);
  void AcidChunk(std::span<const std::uint8_t> body);
  void StrcChunk(std::span<const std::uint8_t> body);
  void CueChunk(std::span<const std::uint8_t> body);
  void LabelChunk(std::uint32_t id, std::span<const std::uint8_t> body);
  void LengthChunk(std::span<const std::uint8_t> body);
  void TlstChunk(std::span<const std::uint8_t> body);
  void TextChunk(std::uint32_t id, std::span<const std::uint8_t> body);
  void Finish();

  // Calls Apply for every region with that cue identifier. Labels mostly come in the order of their
  // cue points, so the region or index entry last found and the one after it are tried before a
  // search. Cue points whose identifiers rise are searched in place; others through an index of the
  // identifiers, so that thousands of labels cost no more than sorting them once.
  template <class Apply>
  void ForCue(std::int64_t cueId, Apply&& apply);
  template <class Apply>
  void ForRisingCue(int id, Apply&& apply);
  void RegionsReplaced(bool risingCues) {
    CueIndex_.clear(), CueIndexValid_ = false, CueFound_ = 0, RisingCues_ = risingCues;
  }

  std::span<const std::uint8_t> Bytes_;
  TWAVSample& Target_;
  TFileMapping* Mapping_;
  TStream* File_;  // the mapped file opened for reading too, where it could be
  std::span<const std::uint8_t> Fmt_;
  int State_ = 0;  // 0 nothing seen, 1 a fmt chunk seen, 2 the data chunk handled
  std::uint32_t ListType_ = 0;
  int LastResult_ = 0;
  std::vector<std::pair<int, int>> CueIndex_;  // (CueID, region index), sorted
  bool CueIndexValid_ = false;
  std::size_t CueFound_ = 0;  // the region last found, or where its identifier starts in CueIndex_
  bool RisingCues_ = false;   // every region's CueID is greater than the one before
};

int TParseWAV::Parse() {
  ByteReader header(Bytes_);
  const std::uint32_t riff = header.U32LE();
  const std::uint32_t riffSize = header.U32LE();
  const std::uint32_t wave = header.U32LE();
  if (header.Failed() || riff != FourCC("RIFF") || wave != FourCC("WAVE")) return WAVNotWave;
  const std::size_t end = static_cast<std::size_t>(
      std::min<std::uint64_t>(std::uint64_t{riffSize} + ChunkHeaderSize, Bytes_.size()));
  Walk(RiffHeaderSize, end, 0);
  Finish();
  return State_ == 2 ? LastResult_ : WAVNotWave;
}

void TParseWAV::Walk(std::size_t position, std::size_t end, int depth) {
  // A header that ends the image still counts: an empty data chunk may be the last one.
  while (position + ChunkHeaderSize <= end) {
    ByteReader header(Bytes_.subspan(position, ChunkHeaderSize));
    const std::uint32_t id = header.U32LE();
    const std::int32_t size = I32(header);
    position += ChunkHeaderSize;
    if (size < 0) return;
    const std::size_t length = std::min<std::size_t>(static_cast<std::uint32_t>(size), end - position);
    const std::span<const std::uint8_t> body = Bytes_.subspan(position, length);
    if (id == FourCC("fmt ") && State_ == 0) {
      State_ = 1;
      Fmt_ = body;
    }
    const int result = OnChunk(id, body);
    LastResult_ = result;
    if (result != 0) return;
    if ((id == FourCC("LIST") || id == FourCC("INFO")) && length >= 4 && depth < MaxListDepth) {
      const std::uint32_t outer = ListType_;
      ByteReader type(body);
      ListType_ = type.U32LE();
      Walk(position + 4, position + length, depth + 1);
      ListType_ = outer;
    }
    position += length;
    if (position & 1) ++position;
  }
}

int TParseWAV::OnChunk(std::uint32_t id, std::span<const std::uint8_t> body) {
  int result = 0;
  if (ListType_ == 0) {
    switch (id) {
      case FourCC("data"):
        result = DataChunk(body);
        break;
      case FourCC("smpl"):
        SmplChunk(body);
        break;
      case FourCC("inst"):
        InstChunk(body);
        break;
      case FourCC("cue "):
        CueChunk(body);
        break;
      case FourCC("tlst"):
        TlstChunk(body);
        break;
      case FourCC("acid"):
        AcidChunk(body);
        break;
      case FourCC("strc"):
        StrcChunk(body);
        break;
      default:
        break;
    }
  } else {
    if (id == FourCC("labl") || id == FourCC("note")) LabelChunk(id, body);
    if (id == FourCC("ltxt")) LengthChunk(body);
    TextChunk(id, body);
  }
  // Regions are checked once the load ends: before the data is read, every position would lie
  // outside it. Members of lists touch neither tempo nor length, so the tempo waits for the next
  // chunk outside them.
  if (ListType_ == 0) Target_.ResolveTempo();
  return result;
}

int TParseWAV::DataChunk(std::span<const std::uint8_t> body) {
  if (State_ != 1) return 0;
  State_ = 2;
  Target_.FreeData();
  const TFmt fmt = ReadFmt(Fmt_);
  if (!fmt.Valid) return WAVCannotConvert;

  const TWAVLoadOptions& options = WAVLoadOptions;
  const TLayout layout = LayoutOf(fmt);
  const bool floatAccepted = options.AcceptedFormats & FormatBit(sfFloat32);
  const bool floatFits =
      floatAccepted && (layout == TLayout::Float32 || layout == TLayout::Pcm24 || layout == TLayout::Pcm32);
  const TSampleFormat format = floatFits                                        ? sfFloat32
                               : (options.AcceptedFormats & FormatBit(sfInt16)) ? sfInt16
                                                                                : sfFloat32;
  const bool channelsAccepted = fmt.Channels <= 2 && (options.AcceptedChannels & ChannelBit(fmt.Channels));
  const std::uint8_t channels = channelsAccepted ? static_cast<std::uint8_t>(fmt.Channels)
                                : (options.AcceptedChannels & ChannelBit(2)) ? 2
                                                                             : 1;
  Target_.SetFormat(channels, format);
  Target_.SetSampleRate(static_cast<int>(fmt.Rate), 0);

  const std::size_t frames = body.size() / fmt.BlockAlign;
  const bool raw = channelsAccepted && ((layout == TLayout::Pcm16 && format == sfInt16) ||
                                        (layout == TLayout::Float32 && format == sfFloat32));
  if (raw) {
    if (options.MapBigFiles && frames >= static_cast<std::size_t>(MapBigFileFrames))
      Target_.MapBigFile = true;
    // A mapped view is read in place only where its values are aligned.
    const bool aligned = reinterpret_cast<std::uintptr_t>(body.data()) % Target_.BytesPerSample() == 0;
    if (Target_.MapBigFile && Mapping_ && Mapping_->IsMapped() && aligned) {
      Target_.SetMappedData(std::move(*Mapping_), reinterpret_cast<const std::byte*>(body.data()),
                            static_cast<int>(frames));
      Target_.SetSampleRate(static_cast<int>(fmt.Rate), 0);
      return WAVLoaded;
    }
  }
  if (layout != TLayout::Other) return ReadFrames(fmt, layout, body) ? WAVLoaded : WAVCannotConvert;
  return ConvertWithCodec(body, Fmt_, Target_) ? WAVLoaded : WAVCannotConvert;
}

// Frames taken as they are: a read from the file copies them without first touching every page of
// the mapping, which costs more than the copy; the mapping serves when the read falls short.
void TParseWAV::CopyFrames(const std::uint8_t* from, std::byte* to, std::size_t bytes) {
  if (File_) {
    const auto offset = static_cast<std::int64_t>(from - Bytes_.data());
    if (File_->Seek(offset, TSeekOrigin::soBeginning) == offset && File_->Read({to, bytes}) == bytes) return;
  }
  CopyToBlock(to, from, bytes);
}

// 16-bit, 24-bit, 32-bit integer and float frames of one or two channels into the sample's format.
bool TParseWAV::ReadFrames(const TFmt& fmt, TLayout layout, std::span<const std::uint8_t> body) {
  const std::size_t frames = body.size() / fmt.BlockAlign;
  const std::size_t values = frames * fmt.Channels;
  const auto fileChans = static_cast<std::uint8_t>(fmt.Channels);
  const TSampleFormat fileFormat = layout == TLayout::Pcm16 ? sfInt16 : sfFloat32;
  const std::uint64_t fileBytes =
      FrameBytes(static_cast<std::int64_t>(frames), SampleFormatShift[fileFormat] + fileChans - 1);
  if (frames > static_cast<std::size_t>(std::numeric_limits<int>::max()) || !BlockFits(fileBytes))
    return false;
  TSampleBlock block = TSampleBlock::Allocate(fileBytes, false);
  if (frames > 0 && block.Empty()) return false;
  switch (layout) {
    case TLayout::Pcm24:
      DecodePcm24(body.data(), reinterpret_cast<float*>(block.Data()), values);
      break;
    case TLayout::Pcm32:
      DecodePcm32(body.data(), reinterpret_cast<float*>(block.Data()), values);
      break;
    default:
      if (fileBytes > 0) CopyFrames(body.data(), block.Data(), static_cast<std::size_t>(fileBytes));
      break;
  }
  const int count = static_cast<int>(frames);
  try {
    if (fileChans != Target_.NumChans() || fileFormat != Target_.Format()) {
      block = ConvertSampleData(block.Data(), count, fileChans, Target_.NumChans(), fileFormat,
                                Target_.Format(), false);
      if (count > 0 && block.Empty()) return false;
    }
    Target_.SetData(std::move(block), count);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void TParseWAV::SmplChunk(std::span<const std::uint8_t> body) {
  if (body.size() < SmplHeaderSize) return;
  ByteReader reader(body);
  reader.Skip(12);
  const std::uint32_t unityNote = reader.U32LE();
  const std::uint32_t fraction = reader.U32LE();
  reader.Seek(28);
  const std::int32_t loops = I32(reader);
  reader.Seek(SmplHeaderSize);
  const std::int32_t cueId = I32(reader);
  const std::int32_t type = I32(reader);
  const std::int32_t start = I32(reader);
  const std::int32_t end = I32(reader);
  const bool readKeys = WAVLoadOptions.ReadSmplKeyData;
  if (loops > 0 && !reader.Failed() && start <= end) {
    Target_.Loop.Start = start;
    Target_.Loop.End = end;
    Target_.Loop.CueID = cueId;
    if (readKeys) Target_.PingPong = type == SmplPingPong;
  }
  if (readKeys) {
    Target_.RootNote = ClampMidi(unityNote);
    Target_.FineTune = fraction * PitchFractionScale;
  }
}

void TParseWAV::InstChunk(std::span<const std::uint8_t> body) {
  if (body.size() < InstSize) return;
  ByteReader reader(body);
  const std::uint8_t note = reader.U8();
  const auto fineTune = static_cast<std::int8_t>(reader.U8());
  reader.Skip(1);  // gain
  if (Target_.FineTune == 0.0) {
    Target_.FineTune = fineTune;
    Target_.RootNote = ClampMidi(note);
  }
  Target_.LowNote = ClampMidi(reader.U8());
  Target_.HighNote = ClampMidi(reader.U8());
  Target_.LowVelocity = ClampMidi(reader.U8());
  Target_.HighVelocity = ClampMidi(reader.U8());
}

void TParseWAV::AcidChunk(std::span<const std::uint8_t> body) {
  if (body.size() < AcidSize || Target_.Tempo != 0.0) return;
  ByteReader reader(body);
  const std::uint32_t flags = reader.U32LE();
  reader.Seek(12);
  const std::int32_t beats = I32(reader);
  reader.Seek(20);
  const std::uint32_t tempoBits = reader.U32LE();
  float tempo;
  std::memcpy(&tempo, &tempoBits, sizeof tempo);
  // A tempo that is no number is none; a stored tempo of 0 with a beat count (a loop whose tempo
  // follows its length) gets its tempo from the beats.
  const bool stored = std::isfinite(tempo) && tempo > 0.0f;
  if ((flags & (AcidStretch | AcidOneShot | AcidFlag10)) && stored) {
    Target_.Tempo = tempo;
  } else if (beats > 0) {
    Target_.SetTempoFromBeats(beats);
  }
  Target_.TempoSync = WAVLoadOptions.ReadAcidLoop && !(flags & AcidOneShot);
}

void TParseWAV::StrcChunk(std::span<const std::uint8_t> body) {
  if (!Target_.ReadSlices || body.size() < StrcHeaderSize) return;
  ByteReader header(body);
  const std::int32_t headerSize = I32(header);
  const std::int32_t count = I32(header);
  header.Seek(20);
  const std::int32_t sensitivity = I32(header);
  const std::int32_t gridShift = I32(header);

  std::size_t entries = 0;
  if (headerSize >= 0 && static_cast<std::size_t>(headerSize) <= body.size() && count > 0) {
    entries =
        std::min<std::size_t>(static_cast<std::uint32_t>(count), (body.size() - headerSize) / StrcEntrySize);
  }
  const int spacing = std::max(0, Round(Target_.SampleRate() * SliceSpacingSeconds));
  std::vector<int> positions;
  std::set<int> taken;
  const auto add = [&](std::int64_t position) {
    if (position < std::numeric_limits<int>::min() || position > std::numeric_limits<int>::max()) return;
    const auto near = taken.lower_bound(
        static_cast<int>(std::max<std::int64_t>(position - spacing + 1, std::numeric_limits<int>::min())));
    if (spacing > 0 && near != taken.end() && *near < position + spacing) return;
    taken.insert(static_cast<int>(position));
    positions.push_back(static_cast<int>(position));
  };
  const auto entry = [&](std::size_t index) {
    return ByteReader(body.subspan(headerSize + index * StrcEntrySize, StrcEntrySize));
  };
  for (std::size_t i = 0; i < entries; ++i) {
    ByteReader reader = entry(i);
    const std::int32_t type = I32(reader);
    const std::int32_t position = I32(reader);
    if (type == 0) add(position);
  }
  const double threshold = SliceThreshold(sensitivity);
  for (std::size_t i = 0; i < entries; ++i) {
    ByteReader reader = entry(i);
    const std::int32_t type = I32(reader);
    const std::int32_t position = I32(reader);
    reader.Seek(20);
    const std::uint32_t bits = reader.U32LE();
    float strength;
    std::memcpy(&strength, &bits, sizeof strength);
    if (type == 2 && strength > threshold) add(position);
  }

  // The grid needs the frames; read before them, the tempo stays pending for the data.
  const int length = Target_.Length();
  if (length > 0) {
    if (Target_.Tempo <= 0.0) Target_.ResolveTempo();
    if (Target_.Tempo <= 0.0) Target_.Tempo = DefaultSliceTempo;
    const double exact = Target_.SampleRate() * SecondsPerMinute / Target_.Tempo * BeatsPerBar /
                         std::ldexp(1.0, std::clamp(gridShift, -64, 64));
    // A step finer than the slice spacing could only add points that the spacing refuses; it is
    // raised to it, so that every grid ends.
    const float step = static_cast<float>(std::max({exact, static_cast<double>(spacing), 1.0}));
    if (std::isfinite(step)) {
      for (float position = 0.0f; Round(position) < length;) {
        add(Target_.NearestZeroCrossing(Round(position)));
        const float next = position + step;
        if (!(next > position)) break;
        position = next;
      }
    }
  }

  TWAVRegions markers(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) markers[i].Start = positions[i];
  Target_.Regions = std::move(markers);
  RegionsReplaced(false);
}

void TParseWAV::CueChunk(std::span<const std::uint8_t> body) {
  if (!Target_.ReadRegions || body.size() < 4) return;
  ByteReader reader(body);
  const std::int32_t count = I32(reader);
  const std::size_t points =
      count > 0 ? std::min<std::size_t>(static_cast<std::uint32_t>(count), (body.size() - 4) / CuePointSize)
                : 0;
  TWAVRegions regions;
  regions.reserve(points);
  bool rising = true;
  for (std::size_t i = 0; i < points; ++i) {
    ByteReader point = reader.Sub(CuePointSize);
    const std::int32_t cueId = I32(point);
    rising = rising && (i == 0 || cueId > regions.back().CueID);
    regions.push_back({.Start = I32(point), .CueID = cueId});
  }
  Target_.Regions = std::move(regions);
  RegionsReplaced(rising);
}

template <class Apply>
void TParseWAV::ForRisingCue(int id, Apply&& apply) {
  TWAVRegions& regions = Target_.Regions;
  std::size_t at = CueFound_;
  if (at < regions.size() && regions[at].CueID != id) ++at;
  if (!(at < regions.size() && regions[at].CueID == id)) {
    at = static_cast<std::size_t>(
        std::lower_bound(regions.begin(), regions.end(), id,
                         [](const TWAVRegion& region, int wanted) { return region.CueID < wanted; }) -
        regions.begin());
    if (!(at < regions.size() && regions[at].CueID == id)) return;
  }
  CueFound_ = at;
  apply(regions[at]);
}

template <class Apply>
void TParseWAV::ForCue(std::int64_t cueId, Apply&& apply) {
  if (cueId < std::numeric_limits<int>::min() || cueId > std::numeric_limits<int>::max()) return;
  if (RisingCues_) return ForRisingCue(static_cast<int>(cueId), apply);
  if (!CueIndexValid_) {
    CueIndex_.clear();
    CueIndex_.reserve(Target_.Regions.size());
    for (std::size_t i = 0; i < Target_.Regions.size(); ++i) {
      CueIndex_.emplace_back(Target_.Regions[i].CueID, static_cast<int>(i));
    }
    // Cue points mostly come in the order of their identifiers.
    if (!std::is_sorted(CueIndex_.begin(), CueIndex_.end())) std::sort(CueIndex_.begin(), CueIndex_.end());
    CueIndexValid_ = true;
  }
  const int id = static_cast<int>(cueId);
  const auto startsAt = [&](std::size_t i) {
    return i < CueIndex_.size() && CueIndex_[i].first == id && (i == 0 || CueIndex_[i - 1].first != id);
  };
  std::size_t at = CueFound_;
  if (!startsAt(at)) {
    // The start of the next identifier's run.
    while (++at < CueIndex_.size() && CueIndex_[at].first == CueIndex_[at - 1].first) {
    }
    if (!startsAt(at)) {
      at = static_cast<std::size_t>(
          std::lower_bound(CueIndex_.begin(), CueIndex_.end(),
                           std::pair<int, int>(id, std::numeric_limits<int>::min())) -
          CueIndex_.begin());
    }
  }
  CueFound_ = at;
  for (; at < CueIndex_.size() && CueIndex_[at].first == id; ++at)
    apply(Target_.Regions[CueIndex_[at].second]);
}

void TParseWAV::LabelChunk(std::uint32_t id, std::span<const std::uint8_t> body) {
  if (body.size() < 4) return;
  ByteReader reader(body);
  const std::int32_t cueId = I32(reader);
  const std::string_view text = TextOf(body.subspan(4));
  const auto set = [&](TWAVRegion& region) { (id == FourCC("labl") ? region.Name : region.Info) = text; };
  if (Target_.Loop.CueID == cueId) set(Target_.Loop);
  if (Target_.ReadRegions) ForCue(cueId, set);
}

void TParseWAV::LengthChunk(std::span<const std::uint8_t> body) {
  if (!Target_.ReadRegions || body.size() < 8) return;
  ByteReader reader(body);
  const std::int32_t cueId = I32(reader);
  const std::int32_t length = I32(reader);
  if (length <= 0) return;
  ForCue(cueId, [&](TWAVRegion& region) {
    // Kept short of MarkerEnd, so that a length never turns a region into a marker.
    region.End =
        static_cast<int>(std::min<std::int64_t>(std::int64_t{region.Start} + length - 1, MarkerEnd - 1));
  });
}

void TParseWAV::TlstChunk(std::span<const std::uint8_t> body) {
  if (!Target_.ReadRegions || body.size() < 4) return;
  ByteReader reader(body);
  const std::int32_t count = I32(reader);
  for (std::int32_t i = 0; i < count && reader.Remaining() >= TlstEntrySize; ++i) {
    ByteReader entry = reader.Sub(TlstEntrySize);
    const std::uint32_t kind = entry.U32LE();
    const std::int32_t cueId = I32(entry);
    const std::int32_t byNote = I32(entry);
    entry.Skip(1);
    const std::uint8_t note = entry.U8();
    const std::uint8_t status = entry.U8();
    entry.Skip(1);
    const std::int32_t zero = I32(entry);
    const std::int32_t tail = I32(entry);
    if (kind == FourCC("cue ") && byNote == 1 && status == NoteOnStatus && zero == 0) {
      ForCue(std::int64_t{cueId} + 1,
             [&](TWAVRegion& region) { region.TriggerNote = std::min<int>(note, MaxTriggerNote); });
    }
    if (tail < 0 || static_cast<std::size_t>(tail) > reader.Remaining()) break;
    reader.Skip(static_cast<std::size_t>(tail));
  }
}

void TParseWAV::TextChunk(std::uint32_t id, std::span<const std::uint8_t> body) {
  if (id == FourCC("INAM")) Target_.Title = TextOf(body);
  if (id == FourCC("ICMT")) Target_.Comment = TextOf(body);
}

// What the file says about loop and regions is checked against the data once it is all read.
void TParseWAV::Finish() {
  TWAVRegion& loop = Target_.Loop;
  if (loop.Start >= 0) {
    if (loop.Start >= Target_.Length() || loop.End < loop.Start) {
      TWAVSample::InitRegion(loop);
      Target_.PingPong = false;
    } else {
      loop.End = std::min(loop.End, Target_.Length() - 1);
    }
  } else if (loop.Start != -1) {
    TWAVSample::InitRegion(loop);
  }
  Target_.ValidateRegions(false, true, rkRegions);
  Target_.ResolveTempo();
}

int ParseImage(TWAVSample& sample, std::span<const std::byte> image, TFileMapping* mapping,
               TStream* file = nullptr) {
  sample.Clear(false);
  try {
    TParseWAV parser(sample, AsBytes(image), mapping, file);
    return parser.Parse();
  } catch (const std::exception&) {
    // Memory for regions or texts ran out: the frames may be in, the load is not.
    return WAVCannotConvert;
  }
}

}  // namespace

int LoadWAVImage(TWAVSample& sample, std::span<const std::byte> image, TFileMapping* mapping) {
  return ParseImage(sample, image, mapping);
}

int LoadWAVFile(TWAVSample& sample, std::string_view fileName) {
  TFileMapping mapping;
  switch (mapping.Open(fileName)) {
    case TFileMapping::TOpenResult::CannotOpen:
      sample.Clear(false);
      return WAVCannotOpen;
    case TFileMapping::TOpenResult::CannotMap:
      sample.Clear(false);
      return WAVCannotMap;
    case TFileMapping::TOpenResult::Mapped:
      break;
  }
  const std::span<const std::byte> view = mapping.View();
  TFileReadStream file(fileName);
  const int result = ParseImage(sample, view, &mapping, file.IsOpen() ? &file : nullptr);
  if (result == WAVLoaded) sample.FileName = std::string(fileName);
  return result;
}

int LoadWAVMemory(TWAVSample& sample, const void* data, int size) {
  if (size < 1 || !data) {
    sample.Clear(false);
    return WAVEmptyMemory;
  }
  return ParseImage(sample, {static_cast<const std::byte*>(data), static_cast<std::size_t>(size)}, nullptr);
}

int LoadWAVClipboard(TWAVSample& sample) {
  const int result = UseClipboardData(
      ClipboardFormatWave,
      [&](std::span<const std::byte> image) { return ParseImage(sample, image, nullptr); },
      WAVNoClipboardData);
  if (result == WAVNoClipboardData) sample.Clear(false);
  return result;
}

bool ClipboardHasWAV() { return ClipboardHasFormat(ClipboardFormatWave); }

}  // namespace orv
