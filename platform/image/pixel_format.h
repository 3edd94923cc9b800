// How the colour channels of 16- and 32-bit pixels sit in their bits, and the packing of 8-bit channels
// into them and back. Plain values and pure functions: any thread may use them.
#pragma once

#include <cstdint>

namespace orv {

struct TDIBPixelFormat {
  std::uint32_t RBitMask = 0, GBitMask = 0, BBitMask = 0;
  std::uint32_t RBitCount = 0, GBitCount = 0, BBitCount = 0;
  std::uint32_t RShift = 0, GShift = 0, BShift = 0;
  std::uint32_t RBitCount2 = 0, GBitCount2 = 0, BBitCount2 = 0;
};

// Red takes the top R bits above green above blue.
TDIBPixelFormat MakeDIBPixelFormat(int RBitCount, int GBitCount, int BBitCount);
// The contiguous one bits of Mask counted from its lowest one bit.
int CountMaskBits(std::uint32_t Mask);
TDIBPixelFormat MakeDIBPixelFormatMask(std::uint32_t RBitMask, std::uint32_t GBitMask,
                                       std::uint32_t BBitMask);
std::uint32_t PackDIBPixel(const TDIBPixelFormat& PF, std::uint32_t R, std::uint32_t G, std::uint32_t B);
void UnpackDIBPixel(const TDIBPixelFormat& PF, std::uint32_t V, std::uint32_t& R, std::uint32_t& G,
                    std::uint32_t& B);
// The three masks are equal.
bool SameMasks(const TDIBPixelFormat& A, const TDIBPixelFormat& B);

// The formats in use: 8-8-8 for every depth but 16, which has 5-5-5 or 5-6-5.
inline constexpr std::uint32_t Mask888R = 0xFF0000, Mask888G = 0xFF00, Mask888B = 0xFF;
inline constexpr std::uint32_t Mask555R = 0x7C00, Mask555G = 0x3E0, Mask555B = 0x1F;
inline constexpr std::uint32_t Mask565R = 0xF800, Mask565G = 0x7E0, Mask565B = 0x1F;
TDIBPixelFormat PixelFormat888();
TDIBPixelFormat PixelFormat555();
// Format is one that an image of BitCount bits may have (16 bits: 5-5-5 or 5-6-5; else 8-8-8).
bool PixelFormatFits(int BitCount, const TDIBPixelFormat& Format);
// The format a new image of BitCount bits takes when it has none of its own: 5-5-5 or 8-8-8.
TDIBPixelFormat DefaultPixelFormat(int BitCount);

}  // namespace orv
