// The PNG reader's second half: turns the inflated image data into pixels. Rows are unfiltered in
// place, interlace passes are spread over the image, samples are scaled to 8 bits. Internal to the
// reader; keeps no state.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/png/png.h"

namespace orv::png {

struct THeader {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  int BitDepth = 0;
  int ColorType = 0;
  bool Interlaced = false;
};

// Colours that pixels refer to: the palette (blue, green, red, alpha; alpha from the transparency
// chunk) and the one transparent colour of grey and RGB images, as stored samples.
struct TColors {
  std::array<std::array<std::uint8_t, PngBytesPerPixel>, 256> Palette{};
  int PaletteCount = 0;
  bool HasKey = false;
  std::uint16_t KeyGrey = 0, KeyRed = 0, KeyGreen = 0, KeyBlue = 0;
};

int ChannelsOf(int colorType);

// The bytes that the inflated stream must deliver for this image: every row of every pass with its
// filter byte. Computed in 64 bits; the caller has bounded width times height already.
std::uint64_t ImageDataSize(const THeader& header);

// Unfilters data (ImageDataSize bytes) in place and writes Width x Height pixels into pixels.
PngError BuildPixels(const THeader& header, const TColors& colors, std::span<std::uint8_t> data,
                     std::vector<std::uint8_t>& pixels);

}  // namespace orv::png
