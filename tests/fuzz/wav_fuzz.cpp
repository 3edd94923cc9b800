// Feeds any bytes to the WAV reader, which must end in one of its results without a crash, a hang or
// an outsized allocation, leave a sample whose loop and regions lie in its data, and whose image the
// writer makes reads back with the same frames.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "audio/formats/wav_reader.h"
#include "audio/formats/wav_writer.h"

namespace {

bool Consistent(const orv::TWAVSample& sample) {
  const int length = sample.Length();
  if (sample.Loop.Start != -1 &&
      !(sample.Loop.Start >= 0 && sample.Loop.Start <= sample.Loop.End && sample.Loop.End < length)) {
    return false;
  }
  for (const orv::TWAVRegion& region : sample.Regions) {
    if (region.Start < 0 || region.Start >= length || region.End < region.Start) return false;
    if (!region.IsMarker() && region.End >= length) return false;
  }
  return sample.RootNote >= 0 && sample.RootNote <= 127 && sample.LowNote >= 0 && sample.HighNote <= 127 &&
         sample.LowVelocity >= 0 && sample.HighVelocity <= 127 && (sample.Tempo >= 0.0 || length == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orv::TWAVSample sample;
  sample.ReadSlices = size % 2 == 0;
  const int result = orv::LoadWAVMemory(sample, data, static_cast<int>(size));
  if (result != orv::WAVLoaded && result != orv::WAVNotWave && result != orv::WAVCannotConvert &&
      result != orv::WAVEmptyMemory) {
    __builtin_trap();
  }
  if (result != orv::WAVLoaded) return 0;
  if (!Consistent(sample)) __builtin_trap();

  orv::TMemoryStream stream;
  if (!orv::WriteWAV(sample, stream, 0, sample.Length() - 1, false)) __builtin_trap();
  orv::TWAVSample back;
  const auto image = stream.Bytes();
  if (orv::LoadWAVMemory(back, image.data(), static_cast<int>(image.size())) != orv::WAVLoaded)
    __builtin_trap();
  if (back.Length() != sample.Length() || back.Format() != sample.Format() ||
      back.NumChans() != sample.NumChans() ||
      (sample.Length() > 0 && std::memcmp(back.Data(), sample.Data(), sample.DataSize()) != 0)) {
    __builtin_trap();
  }
  return 0;
}
