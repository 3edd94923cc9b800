// Feeds any bytes to the PNG reader, which must end in a result: no crash, hang or outsized
// allocation, and an image exactly as large as it says, or none.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/png/png.h"

namespace {

std::uint32_t U32BE(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Mutations would nearly always break a chunk's check value and stop at it; mending the values lets
// them reach the rest of the reader. The unit tests cover the check itself.
void MendCheckValues(std::vector<std::uint8_t>& file) {
  constexpr std::size_t SignatureSize = 8, Frame = 12;
  std::size_t at = SignatureSize;
  while (file.size() >= at + Frame) {
    const std::uint32_t length = U32BE(&file[at]);
    if (length > file.size() - at - Frame) break;
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &file[at + 4], length + 4));
    for (int i = 0; i < 4; ++i) file[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at += Frame + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file(data, data + size);
  MendCheckValues(file);
  orv::TPngImage image;
  const orv::PngError error = orv::DecodePng(file, image);
  const std::size_t pixels = static_cast<std::size_t>(image.Width) * image.Height;
  if (error == orv::PngError::None ? image.Pixels.size() != pixels * orv::PngBytesPerPixel || pixels == 0
                                   : !image.Pixels.empty() || pixels != 0) {
    __builtin_trap();
  }
  return 0;
}
