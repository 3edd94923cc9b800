#include "platform/png/png_pixels.h"

#include <algorithm>
#include <cstdlib>

namespace orv::png {
namespace {

// Where an interlace pass starts and how far apart its pixels lie.
struct TPass {
  std::uint32_t X0, Y0, DX, DY;
};
constexpr TPass Adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr TPass WholeImage[] = {{0, 0, 1, 1}};

std::span<const TPass> PassesOf(const THeader& header) {
  if (header.Interlaced) return Adam7;
  return WholeImage;
}

std::uint64_t Extent(std::uint32_t size, std::uint32_t start, std::uint32_t step) {
  return size > start ? (std::uint64_t{size} - start + step - 1) / step : 0;
}

std::uint64_t RowBytes(const THeader& header, std::uint64_t width) {
  return (width * ChannelsOf(header.ColorType) * header.BitDepth + 7) / 8;
}

enum Filter { FilterNone, FilterSub, FilterUp, FilterAverage, FilterPaeth };

std::uint8_t PaethPredictor(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up),
            toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<std::uint8_t>(left);
  return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes one row's filter in place. prior is the previous row of the same pass, already unfiltered
// (zeros for a pass's first row); step is the distance in bytes to the corresponding byte on the left.
bool Unfilter(int filter, std::span<std::uint8_t> row, std::span<const std::uint8_t> prior,
              std::size_t step) {
  const std::size_t n = row.size();
  switch (filter) {
    case FilterNone:
      return true;
    case FilterSub:
      for (std::size_t i = step; i < n; ++i) row[i] += row[i - step];
      return true;
    case FilterUp:
      for (std::size_t i = 0; i < n; ++i) row[i] += prior[i];
      return true;
    case FilterAverage:
      for (std::size_t i = 0; i < n; ++i) {
        const int left = i >= step ? row[i - step] : 0;
        row[i] += static_cast<std::uint8_t>((left + prior[i]) >> 1);
      }
      return true;
    case FilterPaeth:
      for (std::size_t i = 0; i < n; ++i) {
        const bool inside = i >= step;
        row[i] += PaethPredictor(inside ? row[i - step] : 0, prior[i], inside ? prior[i - step] : 0);
      }
      return true;
    default:
      return false;
  }
}

// Sample number index of a row, as stored: samples below 8 bits are packed from the high bits down.
std::uint16_t Sample(const std::uint8_t* row, std::size_t index, int depth) {
  if (depth == 16) return static_cast<std::uint16_t>(row[2 * index] << 8 | row[2 * index + 1]);
  if (depth == 8) return row[index];
  const std::size_t bit = index * depth;
  const int shift = 8 - depth - static_cast<int>(bit & 7);
  return static_cast<std::uint16_t>((row[bit >> 3] >> shift) & ((1 << depth) - 1));
}

constexpr std::uint32_t Max16 = 65535;

std::uint8_t To8(std::uint16_t value, int depth) {
  if (depth == 16) return static_cast<std::uint8_t>((value * 255u + Max16 / 2) / Max16);
  if (depth == 8) return static_cast<std::uint8_t>(value);
  return static_cast<std::uint8_t>(value * (255 / ((1 << depth) - 1)));
}

constexpr std::uint8_t Opaque = 255;

void Put(std::uint8_t* out, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
  out[0] = blue;
  out[1] = green;
  out[2] = red;
  out[3] = alpha;
}

// Writes count pixels of one unfiltered row, stride bytes apart in out. False when a palette index
// lies past the palette.
bool ConvertRow(const THeader& header, const TColors& colors, const std::uint8_t* row, std::size_t count,
                std::uint8_t* out, std::size_t stride) {
  const int depth = header.BitDepth;
  switch (header.ColorType) {
    case PngColorGrey:
      for (std::size_t i = 0; i < count; ++i, out += stride) {
        const std::uint16_t grey = Sample(row, i, depth);
        const std::uint8_t value = To8(grey, depth);
        Put(out, value, value, value, colors.HasKey && grey == colors.KeyGrey ? 0 : Opaque);
      }
      return true;
    case PngColorRGB:
      for (std::size_t i = 0; i < count; ++i, out += stride) {
        const std::uint16_t red = Sample(row, 3 * i, depth), green = Sample(row, 3 * i + 1, depth),
                            blue = Sample(row, 3 * i + 2, depth);
        const bool key =
            colors.HasKey && red == colors.KeyRed && green == colors.KeyGreen && blue == colors.KeyBlue;
        Put(out, To8(red, depth), To8(green, depth), To8(blue, depth), key ? 0 : Opaque);
      }
      return true;
    case PngColorPalette:
      for (std::size_t i = 0; i < count; ++i, out += stride) {
        const std::uint16_t index = Sample(row, i, depth);
        if (index >= colors.PaletteCount) return false;
        std::copy_n(colors.Palette[index].data(), PngBytesPerPixel, out);
      }
      return true;
    case PngColorGreyAlpha:
      for (std::size_t i = 0; i < count; ++i, out += stride) {
        const std::uint8_t value = To8(Sample(row, 2 * i, depth), depth);
        Put(out, value, value, value, To8(Sample(row, 2 * i + 1, depth), depth));
      }
      return true;
    case PngColorRGBA:
      for (std::size_t i = 0; i < count; ++i, out += stride) {
        Put(out, To8(Sample(row, 4 * i, depth), depth), To8(Sample(row, 4 * i + 1, depth), depth),
            To8(Sample(row, 4 * i + 2, depth), depth), To8(Sample(row, 4 * i + 3, depth), depth));
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

int ChannelsOf(int colorType) {
  switch (colorType) {
    case PngColorRGB:
      return 3;
    case PngColorGreyAlpha:
      return 2;
    case PngColorRGBA:
      return 4;
    default:
      return 1;
  }
}

std::uint64_t ImageDataSize(const THeader& header) {
  std::uint64_t size = 0;
  for (const TPass& pass : PassesOf(header)) {
    const std::uint64_t width = Extent(header.Width, pass.X0, pass.DX);
    const std::uint64_t height = Extent(header.Height, pass.Y0, pass.DY);
    if (width > 0) size += height * (1 + RowBytes(header, width));
  }
  return size;
}

PngError BuildPixels(const THeader& header, const TColors& colors, std::span<std::uint8_t> data,
                     std::vector<std::uint8_t>& pixels) {
  const std::size_t width = header.Width;
  pixels.assign(width * header.Height * PngBytesPerPixel, 0);
  const int bitsPerPixel = ChannelsOf(header.ColorType) * header.BitDepth;
  const std::size_t step = std::max(1, bitsPerPixel / 8);
  const std::vector<std::uint8_t> zeros(RowBytes(header, width), 0);
  std::size_t offset = 0;
  for (const TPass& pass : PassesOf(header)) {
    const std::size_t passWidth = Extent(header.Width, pass.X0, pass.DX);
    const std::size_t passHeight = Extent(header.Height, pass.Y0, pass.DY);
    if (passWidth == 0) continue;
    const std::size_t rowBytes = RowBytes(header, passWidth);
    std::span<const std::uint8_t> prior(zeros.data(), rowBytes);
    for (std::size_t j = 0; j < passHeight; ++j) {
      const int filter = data[offset];
      const std::span<std::uint8_t> row = data.subspan(offset + 1, rowBytes);
      if (!Unfilter(filter, row, prior, step)) return PngError::BadFilter;
      const std::size_t y = pass.Y0 + j * pass.DY;
      std::uint8_t* out = pixels.data() + (y * width + pass.X0) * PngBytesPerPixel;
      if (!ConvertRow(header, colors, row.data(), passWidth, out, pass.DX * PngBytesPerPixel)) {
        return PngError::BadPalette;
      }
      prior = row;
      offset += 1 + rowBytes;
    }
  }
  return PngError::None;
}

}  // namespace orv::png
