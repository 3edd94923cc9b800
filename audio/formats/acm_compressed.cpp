// The sample that carries an encoded copy of its data for saving compressed WAV files.
#include <climits>

#include "audio/formats/acm.h"

namespace orv {
namespace {

constexpr std::string_view ChooserTitle = "Select compressed format";

}  // namespace

TCompressedWAVSample::~TCompressedWAVSample() = default;

bool TCompressedWAVSample::ChooseFormat(bool restrict) {
  const TWaveFormatEx pcm = MakePCMFormat(SampleRate(), 16, NumChans());
  return ChooseCompressedFormat(ChooserTitle, CompressedFormat, restrict ? &pcm : nullptr) == 0;
}

bool TCompressedWAVSample::Encode() const {
  CompressedData = TSampleBlock();
  CompressedSize = 0;
  if (CompressedFormat.Empty() || DataSize() > static_cast<std::uint64_t>(INT_MAX)) return false;
  const TWaveFormatEx pcm = MakePCMFormat(SampleRate(), 16, NumChans());
  try {
    TSampleBlock converted;
    const void* frames = Data();
    if (Format() != sfInt16 && Length() > 0) {
      converted = ReadConverted(0, Length() - 1, NumChans(), sfInt16);
      frames = converted.Data();
    }
    const auto bytes = static_cast<int>(FrameBytes(Length(), SampleFormatShift[sfInt16] + NumChans() - 1));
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
    ConvertFormat(NumChans(), sfInt16, false, false);
  } catch (const std::exception&) {
    return false;
  }
  if (!Encode()) return false;
  const auto chosenRate = static_cast<int>(CompressedFormat.Format()->SamplesPerSec);
  if (chosenRate != SampleRate() && SampleRate() > 0)
    ScalePositions(static_cast<double>(chosenRate) / SampleRate());
  return true;
}

const TWaveFormatEx* TCompressedWAVSample::GetFormat() const {
  if (CompressedSize > 0 && !CompressedFormat.Empty()) return CompressedFormat.Format();
  return TWAVSample::GetFormat();
}

void TCompressedWAVSample::WriteData(const TByteSink& sink, int, int) const {
  if (CompressedSize == 0 && !Encode()) return;
  if (CompressedSize > 0) sink({CompressedData.Data(), static_cast<std::size_t>(CompressedSize)});
}

}  // namespace orv
