// Changing a bitmap's depth with its colours.
#include <array>

#include "ui/graphics/dib.h"

namespace orv {
namespace {

// Palette indexes as fields of red, green and blue bits, red in the top bits.
TColorTable FixedTable(int BitCount) {
  TColorTable t{};
  if (BitCount == 1) {
    t[1] = TRGBQuad{255, 255, 255, 0};
    return t;
  }
  // 4 bits split as 1-2-1 and 8 bits as 3-3-2. At 4 bits, index 13 (1101) has blue 1, green 2 and
  // red 1, which scale to 255, 170 and 255.
  const int r = BitCount == 4 ? 1 : 3, g = BitCount == 4 ? 2 : 3, b = BitCount == 4 ? 1 : 2;
  auto scaled = [](int V, int Bits) { return static_cast<std::uint8_t>(V * 255 / ((1 << Bits) - 1)); };
  for (int i = 0; i < (1 << BitCount); ++i) {
    t[static_cast<std::size_t>(i)] = TRGBQuad{
        scaled(i & ((1 << b) - 1), b), scaled((i >> b) & ((1 << g) - 1), g), scaled(i >> (b + g), r), 0};
  }
  return t;
}

unsigned IndexAt(const TPixelSurface& S, int X, int Y) {
  const std::uint8_t* row = S.PixelAddr8(0, Y);
  switch (S.BitCount()) {
    case 1:
      // The leftmost pixel sits in the highest bit: X = 10 is byte 1, shift 5. At 4 bits the even
      // pixel has the high half.
      return (row[X >> 3] >> (7 - (X & 7))) & 1;
    case 4:
      return (row[X >> 1] >> ((X & 1) != 0 ? 0 : 4)) & 0xF;
    default:
      return row[X];
  }
}

void PutIndex(const TPixelSurface& S, int X, int Y, unsigned Index) {
  std::uint8_t* row = S.PixelAddr8(0, Y);
  switch (S.BitCount()) {
    case 1: {
      const int bit = 7 - (X & 7);
      // Only this pixel's bit is replaced; its neighbours in the byte stay, and the mask keeps a
      // larger index from spilling over them.
      row[X >> 3] = static_cast<std::uint8_t>((row[X >> 3] & ~(1 << bit)) | (Index & 1) << bit);
      break;
    }
    case 4: {
      const int shift = (X & 1) != 0 ? 0 : 4;
      row[X >> 1] = static_cast<std::uint8_t>((row[X >> 1] & ~(0xF << shift)) | (Index & 0xF) << shift);
      break;
    }
    default:
      row[X] = static_cast<std::uint8_t>(Index);
  }
}

// Red, green and blue bytes of a pixel of any depth.
std::array<std::uint32_t, 3> ColorAt(const TPixelSurface& S, int X, int Y) {
  std::uint32_t r = 0, g = 0, b = 0;
  if (S.BitCount() <= 8) {
    const TRGBQuad& q = S.ColorTable()[IndexAt(S, X, Y)];
    return {q.Red, q.Green, q.Blue};
  }
  if (S.BitCount() == 24) {
    const std::uint8_t* p = S.PixelAddr24(X, Y);
    return {p[2], p[1], p[0]};
  }
  const std::uint8_t* row = S.PixelAddr8(0, Y);
  // 16 and 32 bits are joined lowest byte first and split by the image's masks; 24 bits, handled
  // above, are read as blue, green, red without them.
  const std::uint32_t v = S.BitCount() == 16
                              ? std::uint32_t{row[2 * X]} | std::uint32_t{row[2 * X + 1]} << 8
                              : std::uint32_t{row[4 * X]} | std::uint32_t{row[4 * X + 1]} << 8 |
                                    std::uint32_t{row[4 * X + 2]} << 16 | std::uint32_t{row[4 * X + 3]} << 24;
  UnpackDIBPixel(S.PixelFormat(), v, r, g, b);
  return {r & 0xFF, g & 0xFF, b & 0xFF};
}

void PutColor(const TPixelSurface& S, int X, int Y, const std::array<std::uint32_t, 3>& C) {
  std::uint8_t* row = S.PixelAddr8(0, Y);
  if (S.BitCount() == 24) {
    std::uint8_t* p = row + 3 * X;
    p[0] = static_cast<std::uint8_t>(C[2]);
    p[1] = static_cast<std::uint8_t>(C[1]);
    p[2] = static_cast<std::uint8_t>(C[0]);
    return;
  }
  // Reached for 16 and 32 bits; palette depths do not come here. Pure red in 5-5-5 is 0x7C00,
  // stored as 00, then 7C.
  const std::uint32_t v = PackDIBPixel(S.PixelFormat(), C[0], C[1], C[2]);
  const int bytes = S.BitCount() / 8;
  for (int k = 0; k < bytes; ++k) row[bytes * X + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

}  // namespace

void TDIB::ConvertBitCount(int NewBitCount) {
  if (Empty()) return;
  TDIB old;
  // Shares the old image rather than copying it, which keeps its pixels alive once SetSize has put
  // a blank one here.
  old.Assign(this);
  const int o = old.BitCount();
  // The old image's format does not suit a change to or from 16 bits; a format the caller set for the
  // new depth is kept.
  const TDIBPixelFormat asked = PixelFormat;
  if (!PixelFormatFits(NewBitCount, PixelFormat)) PixelFormat = DefaultPixelFormat(NewBitCount);
  try {
    SetSize(old.Width(), old.Height(), NewBitCount);
  } catch (...) {
    PixelFormat = asked;
    throw;
  }
  // Still the same image means that depth and format already matched, so there is nothing to
  // convert.
  if (&Image() == &old.Image()) return;
  const int n = NewBitCount;
  const TPixelSurface from = old.Surface(), to = Surface();
  // SetSize carried the colour table over, so when the depth does not shrink the indexes stay
  // valid: 9 at 4 bits is still 9 at 8.
  if (o <= 8 && n <= 8 && n >= o) {
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) PutIndex(to, x, y, IndexAt(from, x, y));
    }
  } else if (n <= 8) {
    // The table must be in place before the drawing. Setting it may swap the image, so the view in
    // "to" must not be used in this branch.
    SetColorTable(FixedTable(n));
    // GDI maps the colours to the nearest entries of the table.
    GetCanvas().Draw(0, 0, old);
  } else {
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) PutColor(to, x, y, ColorAt(from, x, y));
    }
  }
  Changed();
}

}  // namespace orv
