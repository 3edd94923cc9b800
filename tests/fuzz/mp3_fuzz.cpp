// Feeds any bytes to the MP3 stream analysis, which must end in a result: no crash, hang or outsized
// allocation, and a frame it reports lies inside the stream with usable values.
#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/formats/id3.h"
#include "audio/formats/mp3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const std::uint64_t skip = std::min<std::uint64_t>(orv::ID3v2TagSize(file), size);
  const auto stream = file.subspan(static_cast<std::size_t>(skip));
  orv::TMPEGData mpeg;
  std::size_t position = 0;
  if (orv::AnalyzeMPEG(stream, mpeg, &position)) {
    const orv::TWaveFormatBlock format = orv::MakeMP3Format(mpeg);
    if (!orv::IsValidMPEGData(mpeg) || mpeg.FrameLength <= 0 || position >= stream.size() ||
        format.Size() != 30 || format.Format()->SamplesPerSec == 0)
      __builtin_trap();
  }
  return 0;
}
