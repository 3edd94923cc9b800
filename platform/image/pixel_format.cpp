/*
 * Derives masks, widths and shifts of a pixel layout from its three channel widths, and packs and
 * unpacks 8-bit channels with them. Every layout is built by MakeDIBPixelFormat, so the shifts
 * agree with the masks that PackDIBPixel and UnpackDIBPixel apply. Formats are compared by masks
 * alone, which settles what a bit depth accepts.
 */
#include "platform/image/pixel_format.h"

namespace orv {
namespace {

constexpr int ChannelBits = 8;

// Shifts by 32 or more give 0, as the masks of a full channel need.
constexpr std::uint32_t Ones(int Count) { return Count >= 32 ? ~0u : (1u << Count) - 1; }
// C++ leaves a 32-bit shift by 32 or more undefined; a shift that wrapped below zero also arrives
// as such a count.
constexpr std::uint32_t ShiftLeft(std::uint32_t V, std::uint32_t Count) {
  return Count >= 32 ? 0 : V << Count;
}
constexpr std::uint32_t ShiftRight(std::uint32_t V, std::uint32_t Count) {
  return Count >= 32 ? 0 : V >> Count;
}

}  // namespace

// Each shift lines up the top bit of an 8-bit channel with the top bit of its field. For 5-5-5,
// RShift is 5 + 5 - 3 = 7: red 0xFF becomes 0x7F80, and the mask 0x7C00 drops the low three bits.
// BShift goes right instead, by 3, as blue ends at bit 0.
TDIBPixelFormat MakeDIBPixelFormat(int RBitCount, int GBitCount, int BBitCount) {
  const int r = RBitCount, g = GBitCount, b = BBitCount;
  TDIBPixelFormat pf;
  pf.RBitMask = ShiftLeft(Ones(r), static_cast<std::uint32_t>(g + b));
  pf.GBitMask = ShiftLeft(Ones(g), static_cast<std::uint32_t>(b));
  pf.BBitMask = Ones(b);
  pf.RBitCount = static_cast<std::uint32_t>(r);
  pf.GBitCount = static_cast<std::uint32_t>(g);
  pf.BBitCount = static_cast<std::uint32_t>(b);
  // Wrapping as 32-bit values, as stored, for channels wider than eight bits.
  pf.RShift = static_cast<std::uint32_t>(g + b - (ChannelBits - r));
  pf.GShift = static_cast<std::uint32_t>(b - (ChannelBits - g));
  pf.BShift = static_cast<std::uint32_t>(ChannelBits - b);
  pf.RBitCount2 = static_cast<std::uint32_t>(ChannelBits - r);
  pf.GBitCount2 = static_cast<std::uint32_t>(ChannelBits - g);
  pf.BBitCount2 = static_cast<std::uint32_t>(ChannelBits - b);
  return pf;
}

int CountMaskBits(std::uint32_t Mask) {
  // Without a one bit the loop below would never end. Mask 0x7E0 shifts down to 0x3F and gives 6.
  if (Mask == 0) return 0;
  while ((Mask & 1) == 0) Mask >>= 1;
  int count = 0;
  while ((Mask & 1) != 0) {
    ++count;
    Mask >>= 1;
  }
  return count;
}

TDIBPixelFormat MakeDIBPixelFormatMask(std::uint32_t RBitMask, std::uint32_t GBitMask,
                                       std::uint32_t BBitMask) {
  // Only the widths survive: the masks are rebuilt side by side from bit 0, whatever positions the
  // given ones had.
  return MakeDIBPixelFormat(CountMaskBits(RBitMask), CountMaskBits(GBitMask), CountMaskBits(BBitMask));
}

std::uint32_t PackDIBPixel(const TDIBPixelFormat& PF, std::uint32_t R, std::uint32_t G, std::uint32_t B) {
  return (ShiftLeft(R, PF.RShift) & PF.RBitMask) | (ShiftLeft(G, PF.GShift) & PF.GBitMask) |
         (ShiftRight(B, PF.BShift) & PF.BBitMask);
}

void UnpackDIBPixel(const TDIBPixelFormat& PF, std::uint32_t V, std::uint32_t& R, std::uint32_t& G,
                    std::uint32_t& B) {
  // The channel's top bits repeat into the low bits it lacks, so that 5-bit 10000 becomes 10000100:
  // shifting by the missing count instead would overlap the channel's own bits and brighten it.
  R = ShiftRight(V & PF.RBitMask, PF.RShift);
  R |= ShiftRight(R, PF.RBitCount);
  G = ShiftRight(V & PF.GBitMask, PF.GShift);
  G |= ShiftRight(G, PF.GBitCount);
  B = ShiftLeft(V & PF.BBitMask, PF.BShift);
  B |= ShiftRight(B, PF.BBitCount);
}

bool SameMasks(const TDIBPixelFormat& A, const TDIBPixelFormat& B) {
  return A.RBitMask == B.RBitMask && A.GBitMask == B.GBitMask && A.BBitMask == B.BBitMask;
}

TDIBPixelFormat PixelFormat888() { return MakeDIBPixelFormat(8, 8, 8); }
TDIBPixelFormat PixelFormat555() { return MakeDIBPixelFormat(5, 5, 5); }

bool PixelFormatFits(int BitCount, const TDIBPixelFormat& Format) {
  // Depths of 1, 4 and 8 must carry the 8-8-8 masks too, though their pixels are colour-table
  // indices.
  if (BitCount != 16) return SameMasks(Format, PixelFormat888());
  const auto is = [&](std::uint32_t R, std::uint32_t G, std::uint32_t B) {
    return Format.RBitMask == R && Format.GBitMask == G && Format.BBitMask == B;
  };
  return is(Mask555R, Mask555G, Mask555B) || is(Mask565R, Mask565G, Mask565B);
}

TDIBPixelFormat DefaultPixelFormat(int BitCount) {
  return BitCount == 16 ? PixelFormat555() : PixelFormat888();
}

}  // namespace orv
