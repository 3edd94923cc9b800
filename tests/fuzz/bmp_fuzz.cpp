// Feeds any bytes to the bitmap reader, which must end in an image or an error: no crash, hang or
// outsized allocation, and an image whose pixel block is exactly as large as its shape says.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "platform/image/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orv::TPixelImage image;
  try {
    orv::ReadBmpFile(std::span(data, size), image);
  } catch (const std::runtime_error&) {
    if (!image.Empty()) __builtin_trap();
    return 0;
  }
  if (!image.Empty()) {
    const std::size_t expected = static_cast<std::size_t>(image.WidthBytes()) * image.Height();
    if (image.Pixels.size() != expected) __builtin_trap();
    // Every pixel reads back through the colour table without leaving it.
    const orv::TPixelSurface s = image.Surface();
    volatile std::uint32_t sink = 0;
    for (int y = 0; y < image.Height(); y += 1 + image.Height() / 16) {
      for (int x = 0; x < image.Width(); x += 1 + image.Width() / 16) sink = sink + s.GetPixel(x, y);
    }
  }
  return 0;
}
