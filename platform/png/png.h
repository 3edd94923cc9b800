// Reads PNG images held in memory into 8-bit pixels that a 24- or 32-bit bitmap takes row by row.
// Every standard colour type, bit depth and interlace; no size in the file is trusted. Keeps no state:
// any thread may decode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orv {

enum class PngError {
  None,
  NotPng,           // the eight-byte signature is missing
  Truncated,        // the bytes end inside a chunk or before the end chunk
  BadCrc,           // a chunk's check value does not match its bytes
  BadChunk,         // a chunk's name or length is malformed, or a critical chunk is unknown
  BadHeader,        // the header's fields are no legal combination
  BadChunkOrder,    // a chunk is missing before another, repeated, or out of place
  BadPalette,       // the palette is malformed, missing, or a pixel indexes past it
  BadTransparency,  // the transparency chunk does not fit the colour type
  NoImageData,      // no image data chunk before the end
  TooLarge,         // more pixels than PngMaxPixels
  BadCompression,   // the image data is no valid zlib stream
  ShortImageData,   // the image data ends before the last row
  BadFilter,        // a row names a filter type other than 0 to 4
  OutOfMemory,
};

// An English sentence for an error, for the message of the exception the caller raises.
const char* PngErrorText(PngError error);

// The largest image accepted, in pixels (a 4096 x 4096 image). Skins are far smaller; the limit
// keeps a forged header from costing more memory than a real image would.
inline constexpr std::int64_t PngMaxPixels = std::int64_t{1} << 24;

inline constexpr int PngColorGrey = 0;
inline constexpr int PngColorRGB = 2;
inline constexpr int PngColorPalette = 3;
inline constexpr int PngColorGreyAlpha = 4;
inline constexpr int PngColorRGBA = 6;

inline constexpr int PngBytesPerPixel = 4;

struct TPngImage {
  int Width = 0;
  int Height = 0;
  int ColorType = 0;      // as stored: one of the PngColor values
  int BitDepth = 0;       // as stored: bits a sample (a palette index for PngColorPalette)
  bool HasAlpha = false;  // an alpha channel or a transparency chunk: alpha may be below 255
  // Four bytes a pixel, blue, green, red, alpha (straight, not premultiplied), the top row first,
  // rows packed without padding. 16-bit samples are rounded to 8 bits, smaller ones scaled up to 0..255.
  std::vector<std::uint8_t> Pixels;

  std::span<const std::uint8_t> Row(int y) const {
    return std::span(Pixels).subspan(static_cast<std::size_t>(y) * Width * PngBytesPerPixel,
                                     static_cast<std::size_t>(Width) * PngBytesPerPixel);
  }
};

// Decodes a whole PNG file. On success fills image; on any error leaves it as it was.
PngError DecodePng(std::span<const std::uint8_t> bytes, TPngImage& image);

}  // namespace orv
