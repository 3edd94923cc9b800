// Creation, the data block and its mapping, the format record and copying between samples.
#include "audio/sample/wav_sample.h"

#include <cstring>
#include <utility>

#include "audio/base/file_names.h"
#include "audio/dsp/mix_rate.h"

namespace orv {

TWAVLoadOptions WAVLoadOptions;
TWAVClipboard WAVClipboard;

namespace {

// Runs before SetFormat stores anything, so a refused format leaves the old one in place. The size
// tables' sf8Byte is refused too.
void CheckFormat(std::uint8_t numChans, TSampleFormat format) {
  if (numChans < 1 || numChans > 2) throw EWAVError("a sample has one or two channels");
  if (format != sfInt16 && format != sfFloat32) throw EWAVError("a sample holds 16-bit or float values");
}

}  // namespace

TWAVSample::TWAVSample() { Clear(true); }

TWAVSample::TWAVSample(std::uint8_t numChans, TSampleFormat format, int frames, bool zero) {
  Clear(true);
  // The format has to be set before the length, because SetLength computes its byte count from
  // FrameShift_.
  SetFormat(numChans, format);
  SetLength(frames, zero);
}

TWAVSample::~TWAVSample() = default;

void TWAVSample::Clear(bool all) {
  FreeData();
  SetFormat(DefaultNumChans, sfInt16);
  InitRegion(Loop);
  PingPong = false;
  LoopOn = true;
  Regions.clear();
  FineTune = 0.0;
  RootNote = DefaultRootNote;
  LowNote = 0;
  HighNote = 127;
  LowVelocity = 0;
  HighVelocity = 127;
  FileName.clear();
  if (all) {
    MapBigFile = false;
    ReadRegions = true;
    ReadSlices = false;
  }
  // Quality 0 only relabels the rate; the frames are already gone by now.
  SetSampleRate(MixRate, 0);
  Title.clear();
  Comment.clear();
  Tempo = 0.0;
  TempoByLength = false;
  TempoSync = false;
  Changed();
}

void TWAVSample::SetFormat(std::uint8_t numChans, TSampleFormat format) {
  CheckFormat(numChans, format);
  NumChans_ = numChans;
  Format_ = format;
  // Adding numChans - 1 doubles the frame size for stereo, which works only because channels are
  // limited to 1 or 2. Stereo float gives 2 + 2 - 1 = 3, so 8 bytes per frame; mono 16-bit gives
  // 1, so 2 bytes.
  FrameShift_ = SampleFormatShift[format] + numChans - 1;
}

bool TWAVSample::SetLength(int frames, bool zero) {
  // The old data goes before the new block is requested, so the two never occupy memory together,
  // and a failure leaves the sample empty rather than unchanged.
  FreeData();
  if (frames <= 0) return frames == 0;
  const std::uint64_t bytes = FrameBytes(frames, FrameShift_);
  TSampleBlock block = TSampleBlock::Allocate(bytes, zero);
  // The byte count is above zero here, so an empty block can only mean that the allocation failed.
  if (block.Empty()) return false;
  ReplaceData(std::move(block), frames);
  return true;
}

void TWAVSample::SetData(TSampleBlock block, int frames) {
  // The size is measured in the sample's current format, so SetFormat must come first. On a throw
  // the sample keeps its old data, but a block moved into the parameter is lost to the caller.
  if (frames < 0 || block.Size() < FrameBytes(frames, FrameShift_)) throw EWAVError("block too small");
  ReplaceData(std::move(block), frames);
}

void TWAVSample::SetMappedData(TFileMapping mapping, const std::byte* data, int frames) {
  const std::span<const std::byte> view = mapping.View();
  const std::uint64_t bytes = FrameBytes(frames, FrameShift_);
  // The position tests come first so that the remaining distance is not negative when it is cast
  // to unsigned. Comparing sizes, instead of forming data + bytes, avoids a pointer beyond the
  // view.
  const bool inside = frames >= 0 && data >= view.data() && data <= view.data() + view.size() &&
                      bytes <= static_cast<std::uint64_t>(view.data() + view.size() - data);
  if (!inside) throw EWAVError("frames outside the mapped file");
  DropData();
  Mapping_ = std::move(mapping);
  // The pointer was taken before the mapping moved into Mapping_, so this relies on the view
  // keeping its address across the move.
  Data_ = frames > 0 ? data : nullptr;
  Length_ = frames;
  Changed();
}

void TWAVSample::FreeData() {
  DropData();
  Changed();
}

// Gives no change notice; the caller must end with Changed, as FreeData and SetMappedData do.
void TWAVSample::DropData() noexcept {
  Mapping_.Close();
  Block_.Free();
  Data_ = nullptr;
  Length_ = 0;
}

void TWAVSample::ReplaceData(TSampleBlock block, int frames) {
  Mapping_.Close();
  Block_ = std::move(block);
  // Data_ is null for zero frames even when the adopted block has bytes, which keeps the rule that
  // Data() is null without frames.
  Data_ = frames > 0 ? Block_.Data() : nullptr;
  Length_ = frames;
  Changed();
}

void TWAVSample::MakeWritable() {
  if (!IsMapped()) return;
  // The copy is complete before the mapping closes, because Data_ still points into the mapped
  // view.
  TSampleBlock copy = TSampleBlock::Allocate(DataSize(), false);
  // Allocate also returns an empty block for size 0, so emptiness counts as failure only when
  // there are frames.
  if (Length_ > 0 && copy.Empty()) throw EOutOfMemory();
  if (Length_ > 0) std::memcpy(copy.Data(), Data_, copy.Size());
  // The frames stay the same, so the peak cache does too.
  Mapping_.Close();
  Block_ = std::move(copy);
  Data_ = Length_ > 0 ? Block_.Data() : nullptr;
}

std::byte* TWAVSample::WritableData() {
  MakeWritable();
  return Block_.Data();
}

void TWAVSample::Changed() { FreeMipMaps(); }

// Refills one mutable record on each call, so a pointer from an earlier call shows the new values.
// Stereo 16-bit at 44100 Hz gives a BlockAlign of 4 and 176400 bytes per second.
const TWaveFormatEx* TWAVSample::GetFormat() const {
  const int bits = 8 * BytesPerSample();
  FormatRecord_.FormatTag = Format_ == sfInt16 ? WaveFormatPCM : WaveFormatIEEEFloat;
  FormatRecord_.Channels = NumChans_;
  FormatRecord_.SamplesPerSec = static_cast<std::uint32_t>(SampleRate_);
  FormatRecord_.BlockAlign = static_cast<std::uint16_t>(NumChans_ * bits / 8);
  FormatRecord_.AvgBytesPerSec = FormatRecord_.BlockAlign * static_cast<std::uint32_t>(SampleRate_);
  FormatRecord_.BitsPerSample = static_cast<std::uint16_t>(bits);
  FormatRecord_.ExtraSize = 0;
  return &FormatRecord_;
}

std::string TWAVSample::GetDisplayName() const { return Title.empty() ? FileNameNoExt(FileName) : Title; }

void TWAVSample::Assign(TWAVSample& source, TWAVAssignParts parts) {
  if (&source == this) return;
  // What may fail is had first, so that a failure leaves this sample as it was.
  TWAVRegions regions;
  // Copied into a local before the data is touched, since copying the vector can throw; the move
  // further down then puts it in place.
  if (parts & saRegions) regions = source.Regions;
  if (parts & saCopyData) {
    TSampleBlock copy = TSampleBlock::Allocate(source.DataSize(), false);
    if (source.Length_ > 0 && copy.Empty()) throw EOutOfMemory();
    if (source.Length_ > 0) std::memcpy(copy.Data(), source.Data_, copy.Size());
    // Freed before SetFormat, so that old frames are never described by the new format.
    FreeData();
    SetFormat(source.NumChans_, source.Format_);
    ReplaceData(std::move(copy), source.Length_);
  }
  // Takes over the source's storage without copying frames, which is why source is not const. If
  // saCopyData is set as well, this step replaces the copy just made.
  if (parts & saMoveData) {
    FreeData();
    SetFormat(source.NumChans_, source.Format_);
    Block_ = std::move(source.Block_);
    Mapping_ = std::move(source.Mapping_);
    // The address stays usable because the block or mapping behind it has changed owner, not
    // place.
    Data_ = source.Data_;
    Length_ = source.Length_;
    // The source must forget the frames it no longer owns. It keeps its format, rate and
    // descriptive data, and its peak cache is dropped.
    source.Data_ = nullptr;
    source.Length_ = 0;
    source.Changed();
  }
  if (parts & saNames) FileName = source.FileName;
  if (parts & saTitles) {
    Title = source.Title;
    Comment = source.Comment;
  }
  // Written directly rather than through SetSampleRate, so the frames are never resampled here.
  // Copying data without saRate leaves them playing at this sample's own rate.
  if (parts & saRate) SampleRate_ = source.SampleRate_;
  if (parts & saLoop) {
    Loop = source.Loop;
    PingPong = source.PingPong;
    LoopOn = source.LoopOn;
  }
  if (parts & saRegions) Regions = std::move(regions);
  if (parts & saTempo) {
    Tempo = source.Tempo;
    TempoByLength = source.TempoByLength;
    TempoSync = source.TempoSync;
  }
  if (parts & saKeyInfo) {
    FineTune = source.FineTune;
    RootNote = source.RootNote;
    LowNote = source.LowNote;
    HighNote = source.HighNote;
    LowVelocity = source.LowVelocity;
    HighVelocity = source.HighVelocity;
  }
  if (parts & saLoadOptions) {
    MapBigFile = source.MapBigFile;
    ReadRegions = source.ReadRegions;
    ReadSlices = source.ReadSlices;
  }
  // The loop's mode without its positions, for keeping this sample's own Loop.
  if (parts & saLoopMode) {
    PingPong = source.PingPong;
    LoopOn = source.LoopOn;
  }
  // Runs whatever parts were named, so even a copy of the titles alone drops the peak cache and
  // ends the life of levels from GetMipMap.
  Changed();
}

}  // namespace orv
