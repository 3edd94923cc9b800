// Feeds any bytes to the Targa reader, which must end in an image or an error: no crash, hang or
// outsized allocation, and an image whose pixel block is exactly as large as its shape says.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "platform/image/tga.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orv::TPixelImage image;
  try {
    orv::ReadTga(std::span(data, size), image);
  } catch (const std::runtime_error&) {
    if (!image.Empty()) __builtin_trap();
    return 0;
  }
  if (!image.Empty() &&
      image.Pixels.size() != static_cast<std::size_t>(image.WidthBytes()) * image.Height()) {
    __builtin_trap();
  }
  return 0;
}
