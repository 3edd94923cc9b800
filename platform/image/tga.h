// Targa files as the skins use them: uncompressed true-colour images. Keeps no state: any thread.
#pragma once

#include <cstdint>
#include <span>

#include "platform/image/pixel_image.h"

namespace orv {

inline constexpr std::size_t TgaHeaderSize = 18;
inline constexpr std::uint8_t TgaTypeTrueColor = 2;

// Reads the shape from the header and, for image type 2, the pixels that follow it, the first stored
// row going to the bottom row. Other types give an image of zero pixels; a width or height of 0 an
// empty image. Raises `EInOutError` when the bytes end early and the errors of `CheckImageShape` for
// depths that cannot be made (15 and 16 bits); Image is assigned only on success.
void ReadTga(std::span<const std::uint8_t> Bytes, TPixelImage& Image);

}  // namespace orv
