// Writes small bitmap and Targa files for the readers' tests: headers built field by field, so that a
// test can state exactly what a file claims and what it holds.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image/pixel_image.h"

namespace orv::test {

using Bytes = std::vector<std::uint8_t>;

inline void Put(Bytes& Out, std::uint64_t V, int Count) {
  for (int i = 0; i < Count; ++i) Out.push_back(i < 8 ? static_cast<std::uint8_t>(V >> (8 * i)) : 0);
}

struct TBmpSpec {
  std::int32_t Width = 0;
  std::int32_t Height = 0;  // negative: top-down rows
  int BitCount = 24;
  std::uint32_t Compression = DibCompressionRGB;
  bool Core = false;  // the 12-byte header with 3-byte colour entries
  std::uint32_t ColorsUsed = 0;
  std::vector<TRGBQuad> Palette;
  std::vector<std::uint32_t> Masks;
  Bytes Data;                    // the pixel bytes as stored
  std::int64_t SizeImage = -1;   // -1: the size of Data
  std::uint32_t HeaderSize = 0;  // 0: 12 or 40 by Core
};

// The packed form: header, masks, colour table, pixels.
inline Bytes PackedDib(const TBmpSpec& S) {
  Bytes out;
  if (S.Core) {
    Put(out, S.HeaderSize != 0 ? S.HeaderSize : 12, 4);
    Put(out, static_cast<std::uint16_t>(S.Width), 2);
    Put(out, static_cast<std::uint16_t>(S.Height), 2);
    Put(out, 1, 2);
    Put(out, S.BitCount, 2);
  } else {
    Put(out, S.HeaderSize != 0 ? S.HeaderSize : 40, 4);
    Put(out, static_cast<std::uint32_t>(S.Width), 4);
    Put(out, static_cast<std::uint32_t>(S.Height), 4);
    Put(out, 1, 2);
    Put(out, S.BitCount, 2);
    Put(out, S.Compression, 4);
    Put(out, S.SizeImage >= 0 ? static_cast<std::uint64_t>(S.SizeImage) : S.Data.size(), 4);
    Put(out, 0, 8);
    Put(out, S.ColorsUsed, 4);
    Put(out, 0, 4);
  }
  for (std::uint32_t m : S.Masks) Put(out, m, 4);
  for (const TRGBQuad& q : S.Palette) {
    out.insert(out.end(), {q.Blue, q.Green, q.Red});
    if (!S.Core) out.push_back(q.Reserved);
  }
  out.insert(out.end(), S.Data.begin(), S.Data.end());
  return out;
}

inline Bytes BmpFile(const TBmpSpec& S) {
  const Bytes packed = PackedDib(S);
  Bytes out;
  Put(out, 0x4D42, 2);
  Put(out, 14 + packed.size(), 4);
  Put(out, 0, 4);
  Put(out, 14 + 40, 4);
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

inline Bytes TgaFile(int Type, int Width, int Height, int Depth, const Bytes& Data) {
  Bytes out;
  Put(out, 0, 2);
  Put(out, static_cast<std::uint8_t>(Type), 1);
  Put(out, 0, 9);
  Put(out, static_cast<std::uint16_t>(Width), 2);
  Put(out, static_cast<std::uint16_t>(Height), 2);
  Put(out, static_cast<std::uint8_t>(Depth), 1);
  Put(out, 0, 1);
  out.insert(out.end(), Data.begin(), Data.end());
  return out;
}

// Bytes that differ from place to place, never all zero.
inline Bytes Pattern(std::size_t Count, std::uint32_t Seed = 1) {
  Bytes out(Count);
  for (std::size_t i = 0; i < Count; ++i)
    out[i] = static_cast<std::uint8_t>((i * 2654435761u + Seed * 97) >> 9 | 1);
  return out;
}

}  // namespace orv::test
