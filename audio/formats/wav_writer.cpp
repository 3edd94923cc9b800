// The chunks of the WAV writer, in the order the image holds them.
#include "audio/formats/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <vector>

#include "audio/base/float_math.h"
#include "audio/formats/wav_fourcc.h"
#include "platform/os/clipboard.h"
#include "platform/os/file_stream.h"

namespace orv {

// Builds a RIFF WAVE image of a frame range in a stream and delivers it to a file or to the
// clipboard. `WriteImage` sets the chunk order: small chunks are assembled in a `TBody` and
// written whole, while the RIFF and data chunks are opened with a zero size that is patched once
// their end is known. A `TNumbering` is filled after the audio data and shared by the metadata
// builders, so that every chunk refers to a region by the same cue number. Failures are gathered
// in the chunk writer or caught as exceptions, and reach the callers as false. `WriteWAV` also
// stores the numbering in the sample; `WriteWAVImage` leaves the sample alone.
std::string SoftwareName;

namespace {

// Regions are numbered from 1 upward, so the loop's number would meet a region's only at region
// 131072.
constexpr std::int32_t LoopCueID = 131072;
constexpr std::int32_t NoNumber = -1;
constexpr std::size_t FmtPlainSize = 16;
constexpr std::size_t FmtRecordSize = sizeof(TWaveFormatEx);
constexpr double NanosecondsPerSecond = 1000000000.0;
constexpr double CentsPerSemitone = 100.0;
constexpr double PitchFractionPerCent = 42949672.96;  // 2^32 per 100 cents
constexpr double SemitoneBias = 12000.0;              // rounds down negative semitones alike
constexpr int MidiMax = 127;
constexpr int InstFineTuneLimit = 50;
constexpr std::uint32_t AcidOneShot = 0x01;
constexpr std::uint32_t AcidStretch = 0x04;
constexpr std::uint16_t AcidRootNote = 60;
constexpr std::uint16_t AcidMarker = 0x80;
constexpr std::uint16_t AcidMeter = 4;
constexpr double SecondsPerMinute = 60.0;
// Beat counts are whole numbers, so a length within two frames of a whole number of beats still
// counts as exact.
constexpr int AcidStretchFrames = 2;
constexpr std::int32_t StrcHeaderSize = 28;
constexpr std::int32_t StrcSensitivity = 10;
constexpr std::int32_t StrcOnsetType = 2;
constexpr std::uint8_t TriggerChannelAny = 0xFF;
constexpr std::uint8_t NoteOnStatus = 0x90;

// A chunk body assembled in memory before it is written.
class TBody {
 public:
  // Wider values all pass through here low byte first, which makes the output little-endian on any
  // host: U16(0x1234) appends 34 then 12.
  void U8(std::uint8_t value) { Bytes_.push_back(static_cast<std::byte>(value)); }
  void U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
  }
  void U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
  }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void I64(std::int64_t value) {
    U32(static_cast<std::uint32_t>(value));
    U32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32));
  }
  void F32(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
  }
  void Id(std::uint32_t code) { U32(code); }
  // Appends a terminating zero, so a chunk size computed beforehand must count one byte more than
  // the text.
  void Text(const std::string& text) {
    for (const char c : text) U8(static_cast<std::uint8_t>(c));
    U8(0);
  }
  void Raw(std::span<const std::byte> bytes) { Bytes_.insert(Bytes_.end(), bytes.begin(), bytes.end()); }
  std::span<const std::byte> Bytes() const { return Bytes_; }
  std::size_t Size() const { return Bytes_.size(); }

 private:
  std::vector<std::byte> Bytes_;
};

// Writes to a stream and remembers whether anything fell short.
class TChunkWriter {
 public:
  explicit TChunkWriter(TStream& stream) : Stream_(stream) {}
  bool Ok() const { return Ok_; }

  // A short write makes the failure permanent: later calls write nothing, so callers can emit a
  // whole image and ask `Ok` once at the end.
  void Put(std::span<const std::byte> bytes) {
    if (Ok_ && Stream_.Write(bytes) != bytes.size()) Ok_ = false;
  }
  void Put32(std::uint32_t value) {
    TBody body;
    body.U32(value);
    Put(body.Bytes());
  }
  // Id, size and body, then the pad byte.
  void Chunk(std::uint32_t id, const TBody& body) {
    Put32(id);
    Put32(static_cast<std::uint32_t>(body.Size()));
    Put(body.Bytes());
    Finish();
  }
  // Id and a size to be patched by End.
  std::int64_t Begin(std::uint32_t id) {
    Put32(id);
    const std::int64_t at = Stream_.Position();
    Put32(0);
    if (at < 0) Ok_ = false;
    return at;
  }
  // The size runs from just after the size field to the end of the stream, so nothing else may
  // follow the image there. With the RIFF size field at offset 4 and the stream ending at 1000, it
  // is 1000 - 8 = 992.
  void End(std::int64_t sizeAt) {
    const std::int64_t end = Stream_.Seek(0, TSeekOrigin::soEnd);
    const std::int64_t size = end - (sizeAt + 4);
    // Sizes are 32-bit in the file, so a larger body fails here instead of being stored truncated.
    if (end < 0 || size < 0 || size > std::numeric_limits<std::uint32_t>::max() ||
        Stream_.Seek(sizeAt, TSeekOrigin::soBeginning) != sizeAt) {
      Ok_ = false;
      return;
    }
    Put32(static_cast<std::uint32_t>(size));
    if (Stream_.Seek(0, TSeekOrigin::soEnd) != end) Ok_ = false;
    // Padding comes after the size is patched, so a 5-byte body records 5 and its pad byte counts
    // only towards the enclosing chunk.
    Finish();
  }
  // At the stream's end, a zero byte after a body of odd size.
  void Finish() {
    const std::int64_t end = Stream_.Seek(0, TSeekOrigin::soEnd);
    if (end < 0) {
      // Parity is taken from the stream position, not the body size; the two agree as long as the
      // image and each chunk start at an even offset.
      Ok_ = false;
    } else if (end & 1) {
      const std::byte zero{0};
      Put({&zero, 1});
    }
  }

 private:
  TStream& Stream_;
  bool Ok_ = true;
};

// The cue identifiers the file gives loop and regions: what `WriteWAV` leaves in the sample.
struct TNumbering {
  std::int32_t Loop = NoNumber;
  // Parallel to the sample's `Regions`; a negative entry makes the chunk builders skip that
  // region.
  std::vector<std::int32_t> Regions;
};

std::int64_t RoundToInt64(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

TBody SmplBody(const TWAVSample& sample, int first, bool withLoop) {
  TBody body;
  // Truncating after the bias acts as a floor, so the remaining fraction is not negative. A fine
  // tune of -30 cents gives 11999.7, hence -1 semitone and +70 cents: root note 60 is stored as 59
  // with a fraction of 70 * 42949672.96, about 3006477107.
  const int semitones =
      TruncToInt(sample.FineTune / CentsPerSemitone + SemitoneBias) - static_cast<int>(SemitoneBias);
  const std::int64_t fraction =
      RoundToInt64((sample.FineTune - CentsPerSemitone * semitones) * PitchFractionPerCent);
  body.U32(0);  // manufacturer
  body.U32(0);  // product
  // The sample period in nanoseconds: 44100 Hz gives 22676. A rate of zero is written as 0 to
  // avoid the division.
  body.U32(sample.SampleRate() > 0
               ? static_cast<std::uint32_t>(Round(NanosecondsPerSecond / sample.SampleRate()))
               : 0);
  body.U32(static_cast<std::uint32_t>(std::clamp(sample.RootNote + semitones, 0, MidiMax)));
  body.U32(static_cast<std::uint32_t>(
      std::clamp<std::int64_t>(fraction, 0, std::numeric_limits<std::uint32_t>::max())));
  body.U32(0);  // SMPTE format
  body.U32(0);  // SMPTE offset
  body.U32(withLoop ? 1 : 0);
  body.U32(0);  // sampler data
  if (withLoop) {
    body.I32(LoopCueID);
    body.U32(sample.PingPong ? 1 : 0);
    // Positions in the file count from the first written frame, and the end is inclusive: a loop
    // 1000..4999 saved from frame 500 becomes 500..4499.
    body.I32(sample.Loop.Start - first);
    body.I32(sample.Loop.End - first);
    body.U32(0);  // fraction
    body.U32(0);  // play count
  }
  return body;
}

TBody InstBody(const TWAVSample& sample) {
  TBody body;
  // Rounds to the nearest semitone, unlike the smpl chunk, because the fine tune here is a signed
  // byte limited to 50 cents either way. 70 cents becomes +1 semitone and -30 cents.
  const int semitones =
      Round(sample.FineTune / CentsPerSemitone + SemitoneBias) - static_cast<int>(SemitoneBias);
  const int fineTune = std::clamp(Round(sample.FineTune - CentsPerSemitone * semitones), -InstFineTuneLimit,
                                  InstFineTuneLimit);
  body.U8(static_cast<std::uint8_t>(std::clamp(sample.RootNote + semitones, 0, MidiMax)));
  body.U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(fineTune)));
  body.U8(0);  // gain
  for (const int value : {sample.LowNote, sample.HighNote, sample.LowVelocity, sample.HighVelocity}) {
    body.U8(static_cast<std::uint8_t>(std::clamp(value, 0, MidiMax)));
  }
  return body;
}

TBody AcidBody(const TWAVSample& sample, int first, int last) {
  const double frames = static_cast<double>(last) - first + 1;
  const bool hasTempo = std::isfinite(sample.Tempo) && sample.Tempo > 0.0 && sample.SampleRate() > 0;
  std::int32_t beats = 0;
  bool stretch = !sample.TempoByLength;
  if (hasTempo) {
    const double perFrame = sample.Tempo / (sample.SampleRate() * SecondsPerMinute);
    // The length is rounded to whole beats, then turned back into frames to see whether the tempo
    // fits. At 120 BPM and 44100 Hz, 88200 frames are 4 beats and convert back exactly, so no
    // stretch flag; 88210 frames also give 4 beats but miss by 10, so the flag is set unless the
    // tempo follows the length.
    beats = Round(frames * perFrame);
    const double back = beats > 0 ? Round(beats / perFrame) : 0.0;
    stretch = std::abs(back - frames) > AcidStretchFrames && !sample.TempoByLength;
  }
  std::uint32_t flags = stretch ? AcidStretch : 0;
  if (!sample.TempoSync) flags |= AcidOneShot;
  TBody body;
  body.U32(flags);
  body.U16(AcidRootNote);
  body.U16(AcidMarker);
  body.U32(0);
  body.I32(beats);
  body.U16(AcidMeter);  // denominator
  body.U16(AcidMeter);  // numerator
  // A zero tempo leaves the beat count and the length as the only tempo information in this chunk.
  body.F32(sample.TempoByLength || !hasTempo ? 0.0f : static_cast<float>(sample.Tempo));
  return body;
}

TBody StrcBody(const TWAVSample& sample, const TNumbering& numbers, int first, int inRange) {
  TBody body;
  // The header's seven 4-byte fields, this one included, make up the 28 bytes.
  body.I32(StrcHeaderSize);
  // One more than the regions, for the entry at position 0 that precedes them.
  body.I32(inRange + 1);
  body.U32(0);
  body.U32(0);
  body.U32(1);
  body.I32(StrcSensitivity);
  body.I32(0);  // grid shift
  const auto entry = [&](std::int32_t type, std::int64_t position) {
    body.I32(type);
    body.I64(position);
    body.U32(0);
    body.U32(0);
    body.F32(0.0f);
  };
  entry(StrcOnsetType, 0);
  for (std::size_t i = 0; i < sample.Regions.size(); ++i) {
    if (numbers.Regions[i] >= 0) entry(0, std::int64_t{sample.Regions[i].Start} - first);
  }
  return body;
}

TBody CueBody(const TWAVSample& sample, const TNumbering& numbers, int first, int inRange) {
  TBody body;
  // Must equal the number of entries the loop below does not skip, so `inRange` has to be counted
  // from the same numbering.
  body.I32(inRange);
  for (std::size_t i = 0; i < sample.Regions.size(); ++i) {
    if (numbers.Regions[i] < 0) continue;
    const std::int32_t position = sample.Regions[i].Start - first;
    body.I32(numbers.Regions[i]);
    body.I32(position);
    body.Id(FourCC("data"));
    body.U32(0);  // chunk start
    body.U32(0);  // block start
    body.I32(position);
  }
  return body;
}

void TextChunk(TBody& list, std::uint32_t id, std::int32_t cueId, const std::string& text) {
  list.Id(id);
  // The 5 covers the 4-byte cue number and the terminating zero. "Kick" gives a size of 9; the pad
  // byte added below is not part of it, but does count in the surrounding LIST.
  list.U32(static_cast<std::uint32_t>(text.size() + 5));
  list.I32(cueId);
  list.Text(text);
  if (list.Size() & 1) list.U8(0);
}

TBody AdtlBody(const TWAVSample& sample, const TNumbering& numbers, int last) {
  TBody list;
  list.Id(FourCC("adtl"));
  const auto labels = [&](const TWAVRegion& region, std::int32_t cueId) {
    if (!region.Name.empty()) TextChunk(list, FourCC("labl"), cueId, region.Name);
    if (!region.Info.empty()) TextChunk(list, FourCC("note"), cueId, region.Info);
  };
  if (numbers.Loop >= 0) labels(sample.Loop, numbers.Loop);
  for (std::size_t i = 0; i < sample.Regions.size(); ++i) {
    const std::int32_t cueId = numbers.Regions[i];
    if (cueId < 0) continue;
    const TWAVRegion& region = sample.Regions[i];
    labels(region, cueId);
    if (!region.IsMarker()) {
      list.Id(FourCC("ltxt"));
      // Cue number, length and purpose code take 4 bytes each and the four zero words 8, together
      // 20.
      list.U32(20);
      list.I32(cueId);
      // A region running past the range is cut at its last frame: 100..500 with `last` 300 gives
      // 300 - 100 + 1 = 201 frames. Both ends are sample positions, so `first` plays no part.
      list.I32(static_cast<std::int32_t>(std::int64_t{std::min(region.End, last)} - region.Start + 1));
      list.Id(FourCC("beat"));
      for (int k = 0; k < 4; ++k) list.U16(0);
    }
  }
  return list;
}

// Clears the numbers of regions without a trigger note, so it must run after the strc, cue and
// adtl chunks are built from the same numbering. `any` tells the caller whether an entry remains
// and the chunk is worth writing.
TBody TlstBody(const TWAVSample& sample, TNumbering& numbers, bool& any) {
  TBody body;
  std::int32_t count = 0;
  for (std::size_t i = 0; i < sample.Regions.size(); ++i) {
    if (sample.Regions[i].TriggerNote < 0) numbers.Regions[i] = NoNumber;
    if (numbers.Regions[i] >= 0) ++count;
  }
  any = count > 0;
  body.I32(count);
  for (std::size_t i = 0; i < sample.Regions.size(); ++i) {
    if (numbers.Regions[i] < 0) continue;
    body.Id(FourCC("cue "));
    // The cue number less one, which is the region's index in the sample.
    body.I32(numbers.Regions[i] - 1);
    body.I32(1);
    body.U8(TriggerChannelAny);
    body.U8(static_cast<std::uint8_t>(std::clamp(sample.Regions[i].TriggerNote, 0, MidiMax)));
    body.U8(NoteOnStatus);
    body.U8(0);
    body.I32(0);
    body.I32(0);
  }
  return body;
}

TBody InfoBody(const TWAVSample& sample) {
  TBody list;
  list.Id(FourCC("INFO"));
  const auto text = [&](std::uint32_t id, const std::string& value) {
    // An empty text gets no entry at all, so an unset `SoftwareName` leaves out ISFT.
    if (value.empty()) return;
    list.Id(id);
    list.U32(static_cast<std::uint32_t>(value.size() + 1));
    list.Text(value);
    if (list.Size() & 1) list.U8(0);
  };
  text(FourCC("INAM"), sample.Title);
  text(FourCC("ICMT"), sample.Comment);
  text(FourCC("ISFT"), SoftwareName);
  return list;
}

bool WriteImage(const TWAVSample& sample, TStream& stream, int first, int last, bool dataOnly,
                TNumbering& numbers) {
  // An empty sample gives a `top` of 0, which keeps the clamp bounds in order.
  const int top = std::max(sample.Length() - 1, 0);
  first = std::clamp(first, 0, top);
  last = std::clamp(last, 0, top);
  TChunkWriter out(stream);
  const std::int64_t riffAt = out.Begin(FourCC("RIFF"));
  out.Put32(FourCC("WAVE"));

  const TWaveFormatEx* format = sample.GetFormat();
  TBody fmt;
  // Without extra data the record's trailing size field is dropped. Otherwise the extra bytes are
  // read from directly behind the record, so they must lie contiguous with it in memory.
  const std::size_t fmtSize = format->ExtraSize == 0 ? FmtPlainSize : FmtRecordSize + format->ExtraSize;
  fmt.Raw({reinterpret_cast<const std::byte*>(format), fmtSize});
  out.Chunk(FourCC("fmt "), fmt);
  if (format->FormatTag != WaveFormatPCM && format->FormatTag != WaveFormatIEEEFloat) {
    TBody fact;
    fact.U32(static_cast<std::uint32_t>(sample.DataFrames(first, last)));
    out.Chunk(FourCC("fact"), fact);
  }

  const std::int64_t dataAt = out.Begin(FourCC("data"));
  sample.WriteData([&](std::span<const std::byte> bytes) { out.Put(bytes); }, first, last);
  out.End(dataAt);

  // Sized even for a data-only image, and only after the audio is written; `WriteWAV` uses the
  // size to tell whether this point was reached.
  numbers.Regions.assign(sample.Regions.size(), NoNumber);
  if (!dataOnly) {
    const TWAVRegion& loop = sample.Loop;
    // The loop is kept only when both ends lie in the range; a loop 100..900 is left out of a save
    // of 200..999.
    const bool withLoop =
        loop.Start >= 0 && loop.Start >= first && loop.Start <= last && loop.End >= first && loop.End <= last;
    numbers.Loop = withLoop ? LoopCueID : NoNumber;
    out.Chunk(FourCC("smpl"), SmplBody(sample, first, withLoop));
    out.Chunk(FourCC("inst"), InstBody(sample));
    out.Chunk(FourCC("acid"), AcidBody(sample, first, last));

    int inRange = 0;
    for (std::size_t i = 0; i < sample.Regions.size(); ++i) {
      const int start = sample.Regions[i].Start;
      if (start >= first && start <= last) {
        // Numbers follow the index in the sample, not the count written: if only the third region
        // is in range, it is number 3.
        numbers.Regions[i] = static_cast<std::int32_t>(i + 1);
        ++inRange;
      }
    }
    const bool hasRegions = !sample.Regions.empty();
    if (hasRegions && inRange > 0) out.Chunk(FourCC("strc"), StrcBody(sample, numbers, first, inRange));
    // Written with a count of zero when the sample has regions but none starts in the range.
    if (hasRegions) out.Chunk(FourCC("cue "), CueBody(sample, numbers, first, inRange));
    out.Chunk(FourCC("LIST"), AdtlBody(sample, numbers, last));
    if (hasRegions) {
      bool any = false;
      const TBody tlst = TlstBody(sample, numbers, any);
      if (any) out.Chunk(FourCC("tlst"), tlst);
    }
    out.Chunk(FourCC("LIST"), InfoBody(sample));
  }
  // Must come last, since it takes the RIFF size from the end of the stream.
  out.End(riffAt);
  return out.Ok();
}

// Turns exceptions into a false result. The stream may then hold a partial image, which the
// callers here do not commit or copy.
bool WriteGuarded(const TWAVSample& sample, TStream& stream, int first, int last, bool dataOnly,
                  TNumbering& numbers) {
  try {
    return WriteImage(sample, stream, first, last, dataOnly, numbers);
  } catch (const std::exception&) {
    return false;  // the data could not be had (memory, or a codec that failed)
  }
}

}  // namespace

bool WriteWAV(TWAVSample& sample, TStream& stream, int first, int last, bool dataOnly) {
  TNumbering numbers;
  const bool ok = WriteGuarded(sample, stream, first, last, dataOnly, numbers);
  // An exception before the numbering was sized leaves the list empty, so a sample with regions
  // keeps its earlier cue numbers. A stream that merely fell short does not prevent the update.
  if (!dataOnly && numbers.Regions.size() == sample.Regions.size()) {
    sample.Loop.CueID = numbers.Loop;
    for (std::size_t i = 0; i < sample.Regions.size(); ++i) sample.Regions[i].CueID = numbers.Regions[i];
  }
  return ok;
}

bool WriteWAVImage(const TWAVSample& sample, TStream& stream, int first, int last, bool dataOnly) {
  TNumbering numbers;
  return WriteGuarded(sample, stream, first, last, dataOnly, numbers);
}

bool SaveWAVRange(TWAVSample& sample, std::string_view fileName, int first, int last, bool dataOnly) {
  TReplacingFileStream file(fileName);
  if (!file.IsOpen()) return false;
  // `Commit` is reached only after a complete write.
  return WriteWAV(sample, file, first, last, dataOnly) && file.Commit();
}

bool SaveWAVFile(TWAVSample& sample, std::string_view fileName) {
  // For an empty sample the last frame is -1, which `WriteImage` clamps to 0.
  return SaveWAVRange(sample, fileName, 0, sample.Length() - 1, false);
}

bool CopyWAVToClipboard(const TWAVSample& sample, int first, int last, bool dataOnly) {
  TMemoryStream stream;
  if (!WriteWAVImage(sample, stream, first, last, dataOnly)) return false;
  return CopyStreamToClipboard(ClipboardFormatWave, stream);
}

bool CopyStreamToClipboard(unsigned format, TStream& stream) {
  const std::int64_t size = stream.Size();
  if (size < 0 || static_cast<std::uint64_t>(size) > std::numeric_limits<std::size_t>::max()) return false;
  try {
    std::vector<std::byte> bytes(static_cast<std::size_t>(size));
    // Writing leaves the position at the end, so it is rewound to read the whole stream.
    stream.SetPosition(0);
    if (stream.Read(bytes) != bytes.size()) return false;
    return PutClipboardData(format, bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace orv
