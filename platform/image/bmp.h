// Device-independent bitmaps as stored: the packed form (header, masks, colour table, pixels) that
// form data and the clipboard hold, and the file form that adds a 14-byte file header. Reading trusts
// no size in the bytes. Keeps no state: any thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/image/pixel_image.h"

namespace orv {

// "BM".
inline constexpr std::uint16_t BmpFileType = 0x4D42;
inline constexpr std::uint32_t BmpFileHeaderSize = 14;

// Reads a packed bitmap into a new image: all depths, bit fields, RLE8 and RLE4 (decoded here; the
// pixels that the runs do not reach are zero). No bytes at all give an empty image. Raises
// `EInvalidGraphic` "DIB is invalid" for unreadable or truncated bytes and the errors of
// `CheckImageShape` for shapes that cannot be made; Image is assigned only on success.
void ReadPackedDIB(std::span<const std::uint8_t> Bytes, TPixelImage& Image);
// Reads a bitmap file. False, and Image untouched, when Bytes is empty; raises as `ReadPackedDIB`, and
// "DIB is invalid" for a short file header or another type.
bool ReadBmpFile(std::span<const std::uint8_t> Bytes, TPixelImage& Image);

// Decodes RLE data into an image of 8 (RLE8) or 4 (RLE4) bits, filling rows from the bottom upward.
// Runs and moves that leave the image are cut at its edges; decoding stops at the end of the data.
void DecodeRle(std::span<const std::uint8_t> Data, bool Rle4, const TPixelSurface& Image);

// The packed form of an image: its header block (`BitmapInfoBytes`) followed by its pixels.
std::vector<std::uint8_t> WritePackedDIB(std::span<const std::uint8_t> BitmapInfo,
                                         std::span<const std::uint8_t> Pixels);
// The file form: the file header, then the packed form.
std::vector<std::uint8_t> WriteBmpFile(std::span<const std::uint8_t> BitmapInfo,
                                       std::span<const std::uint8_t> Pixels);

}  // namespace orv
