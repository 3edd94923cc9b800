// The sample that carries an encoded copy of its data for saving compressed WAV files.
#include <climits>
#include <cmath>
#include <cstring>

#include "audio/formats/acm.h"

namespace orv {
namespace {

constexpr std::string_view ChooserTitle = "Select compressed format";

// Formats whose first extra word is the number of frames in a block.
constexpr std::uint16_t WaveFormatMSADPCM = 0x0002;
constexpr std::uint16_t WaveFormatIMAADPCM = 0x0011;
constexpr std::uint16_t WaveFormatGSM610 = 0x0031;

// Target must lie in memory with its extra bytes directly behind it, since the count is read past
// the record. A plain copy of the record will not do.
int FramesPerBlock(const TWaveFormatEx& target) {
  const bool countGiven = target.FormatTag == WaveFormatMSADPCM || target.FormatTag == WaveFormatIMAADPCM ||
                          target.FormatTag == WaveFormatGSM610;
  if (countGiven && target.ExtraSize >= 2) {
    std::uint16_t count = 0;
    std::memcpy(&count, reinterpret_cast<const std::byte*>(&target) + sizeof(TWaveFormatEx), sizeof(count));
    return count;
  }
  // Any other codec: the frames that its bytes per second give a block.
  if (target.AvgBytesPerSec == 0) return 1;
  // Rounded up, as a block may work out to a fraction of a frame: 417 bytes at 44100 Hz and 16000
  // bytes per second give 1149.4, so 1150.
  return static_cast<int>(
      std::ceil(static_cast<double>(target.BlockAlign) * target.SamplesPerSec / target.AvgBytesPerSec));
}

}  // namespace

int EncoderFrames(int frames, int rate, const TWaveFormatEx& target) {
  const int perBlock = FramesPerBlock(target);
  if (frames <= 0 || rate <= 0 || target.SamplesPerSec == 0 || perBlock <= 1) return frames;
  const double ratio = static_cast<double>(target.SamplesPerSec) / rate;
  // Counts whole blocks at the target rate, then goes back to source frames. 1000 frames from
  // 44100 to 22050 Hz are 500 encoded ones; with 505 per block that is one block, or 1010 source
  // frames.
  const double blocks = std::ceil(std::ceil(frames * ratio) / perBlock);
  const double padded = std::ceil(blocks * perBlock / ratio);
  // The maximum keeps rounding from ever cutting audio off; a padded count beyond int falls back
  // to the unpadded one.
  return padded > INT_MAX ? frames : std::max(frames, static_cast<int>(padded));
}

TCompressedWAVSample::~TCompressedWAVSample() = default;

bool TCompressedWAVSample::ChooseFormat(bool restrict) {
  const TWaveFormatEx pcm = MakePCMFormat(SampleRate(), 16, NumChans());
  return ChooseCompressedFormat(ChooserTitle, CompressedFormat, restrict ? &pcm : nullptr) == 0;
}

// Const, with mutable results, so that WriteData can encode on demand. The old result is dropped
// first, so a failure never leaves stale bytes behind.
bool TCompressedWAVSample::Encode() const {
  CompressedData = TSampleBlock();
  CompressedSize = 0;
  if (CompressedFormat.Empty() || DataSize() > static_cast<std::uint64_t>(INT_MAX)) return false;
  const TWaveFormatEx pcm = MakePCMFormat(SampleRate(), 16, NumChans());
  try {
    // The source as 16 bits, with silence up to the end of the last block the codec writes.
    const int frameShift = SampleFormatShift[sfInt16] + NumChans() - 1;
    const int padded = EncoderFrames(Length(), SampleRate(), *CompressedFormat.Format());
    // ConvertAudio takes its size as an int, and padding may have pushed the bytes past what the
    // DataSize check allowed.
    if (FrameBytes(padded, frameShift) > static_cast<std::uint64_t>(INT_MAX)) return false;
    TSampleBlock converted;
    const void* frames = Data();
    // 16-bit data that already fills its blocks is passed on without a copy.
    if (Length() > 0 && (Format() != sfInt16 || padded > Length())) {
      converted = TSampleBlock::Allocate(FrameBytes(padded, frameShift), true);
      // A block of another size than requested means that the allocation failed.
      if (converted.Size() != FrameBytes(padded, frameShift)) return false;
      // Writes only the first Length() frames; the silence behind them has to come from the
      // allocation.
      ReadConverted(converted.Data(), 0, Length() - 1, NumChans(), sfInt16);
      frames = converted.Data();
    }
    const auto bytes = static_cast<int>(FrameBytes(padded, frameShift));
    return ConvertAudio(frames, CompressedData, bytes, CompressedSize, &pcm, CompressedFormat.Format(),
                        false) == ConvertDone;
  } catch (const std::exception&) {
    return false;
  }
}

bool TCompressedWAVSample::Compress() {
  if (CompressedFormat.Empty()) return false;
  CompressedData = TSampleBlock();
  CompressedSize = 0;
  try {
    // This changes the sample itself, so it stays at 16 bits even if encoding fails afterwards.
    ConvertFormat(NumChans(), sfInt16, false, false);
  } catch (const std::exception&) {
    return false;
  }
  if (!Encode()) return false;
  const auto chosenRate = static_cast<int>(CompressedFormat.Format()->SamplesPerSec);
  // Done only after a successful Encode, so a failure leaves the positions alone. From 44100 to
  // 22050 Hz, position 1000 becomes 500.
  if (chosenRate != SampleRate() && SampleRate() > 0)
    ScalePositions(static_cast<double>(chosenRate) / SampleRate());
  return true;
}

const TWaveFormatEx* TCompressedWAVSample::GetFormat() const {
  // The answer depends on whether encoded bytes exist: before the first successful encoding it is
  // the base class's format, afterwards the compressed one.
  if (CompressedSize > 0 && !CompressedFormat.Empty()) return CompressedFormat.Format();
  return TWAVSample::GetFormat();
}

void TCompressedWAVSample::WriteData(const TByteSink& sink, int, int) const {
  // If encoding fails, the sink is not called at all.
  if (CompressedSize == 0 && !Encode()) return;
  if (CompressedSize > 0) sink({CompressedData.Data(), static_cast<std::size_t>(CompressedSize)});
}

int TCompressedWAVSample::DataFrames(int first, int last) const {
  if (CompressedSize == 0 || CompressedFormat.Empty() || SampleRate() <= 0)
    return TWAVSample::DataFrames(first, last);
  // The range is ignored as in `WriteData`: the encoded bytes hold all frames.
  const double ratio = static_cast<double>(CompressedFormat.Format()->SamplesPerSec) / SampleRate();
  // Starts from Length(), not from the padded count, which keeps the added silence out: 44100
  // frames at 44100 Hz count as 22050 at 22050 Hz.
  const double frames = std::round(Length() * ratio);
  return frames > INT_MAX ? INT_MAX : static_cast<int>(frames);
}

}  // namespace orv
