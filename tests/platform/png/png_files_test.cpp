// Files from an outside encoder (data/make_fixtures.py), so that the reader is not only checked
// against the tests' own writer: its own choice of filters, interlace and palette layout.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png/png.h"

namespace orv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFixture(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "data" / name;
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

// The sample values that make_fixtures.py wrote, computed the same way.
std::uint32_t Sample(std::uint32_t x, std::uint32_t y, std::uint32_t c, std::uint32_t limit) {
  const std::uint32_t hash = (x * 2654435761u) ^ (y * 40503u + 17) ^ (c * 0x9E3779B9u);
  return (hash >> 7) % limit;
}

constexpr std::array<std::array<std::uint8_t, 4>, 5> Palette = {
    {{255, 0, 0, 255}, {0, 128, 255, 0}, {10, 200, 30, 128}, {255, 255, 255, 255}, {0, 0, 0, 64}}};

struct TFixture {
  const char* Name;
  int Width, Height, ColorType, BitDepth, Channels;
  std::uint32_t Limit;  // samples lie below it; 0 for the palette image
};

constexpr TFixture Fixtures[] = {
    {"rgb8_interlaced.png", 13, 11, PngColorRGB, 8, 3, 256},
    {"rgba16_interlaced.png", 9, 7, PngColorRGBA, 16, 4, 65536},
    {"grey16.png", 11, 5, PngColorGrey, 16, 1, 65536},
    {"greyalpha8_interlaced.png", 7, 6, PngColorGreyAlpha, 8, 2, 256},
    {"grey2_interlaced.png", 10, 9, PngColorGrey, 2, 1, 4},
    {"palette_alpha.png", 10, 6, PngColorPalette, 4, 4, 0},
};

std::uint8_t To8(std::uint32_t value, std::uint32_t limit) {
  return static_cast<std::uint8_t>(std::lround(value * 255.0 / (limit - 1)));
}

// Red, green, blue, alpha of pixel x, y as the file's source held it, in 8 bits.
std::array<std::uint8_t, 4> SourcePixel(const TFixture& f, int x, int y) {
  if (f.Limit == 0) return Palette[(x + 3 * y) % 5];
  std::array<std::uint8_t, 4> v{0, 0, 0, 255};
  const auto channel = [&](int c) { return To8(Sample(x, y, c, f.Limit), f.Limit); };
  switch (f.Channels) {
    case 1:
      v = {channel(0), channel(0), channel(0), 255};
      break;
    case 2:
      v = {channel(0), channel(0), channel(0), channel(1)};
      break;
    case 3:
      v = {channel(0), channel(1), channel(2), 255};
      break;
    case 4:
      v = {channel(0), channel(1), channel(2), channel(3)};
      break;
  }
  return v;
}

TEST(PngFiles, OutsideEncodersFilesReadAsTheirSource) {
  for (const TFixture& f : Fixtures) {
    SCOPED_TRACE(f.Name);
    const Bytes file = ReadFixture(f.Name);
    ASSERT_FALSE(file.empty());
    TPngImage image;
    ASSERT_EQ(DecodePng(file, image), PngError::None);
    ASSERT_EQ(image.Width, f.Width);
    ASSERT_EQ(image.Height, f.Height);
    EXPECT_EQ(image.ColorType, f.ColorType);
    EXPECT_EQ(image.BitDepth, f.BitDepth);
    EXPECT_EQ(image.HasAlpha, f.Channels == 2 || f.Channels == 4);
    int wrong = 0;
    for (int y = 0; y < f.Height; ++y) {
      for (int x = 0; x < f.Width; ++x) {
        const auto source = SourcePixel(f, x, y);
        const auto pixel = image.Row(y).subspan(x * PngBytesPerPixel, PngBytesPerPixel);
        const std::array<std::uint8_t, 4> read = {pixel[2], pixel[1], pixel[0], pixel[3]};
        if (read != source && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << ", " << y;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace orv
