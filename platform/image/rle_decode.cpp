/*
 * Expands run-length bitmap data of 4 or 8 bits a pixel into an existing surface. DecodeRle reads
 * two-byte commands and hands pixels to TRleWriter, which keeps the position and fills rows from
 * the bottom up. The surface's depth must match Rle4. Data that ends early raises nothing: what
 * was drawn stays, and the rest of the surface is untouched.
 */
#include <algorithm>

#include "platform/image/bmp.h"
#include "platform/os/byte_reader.h"

namespace orv {
namespace {

constexpr std::uint8_t EscapeEndOfLine = 0, EscapeEndOfBitmap = 1, EscapeDelta = 2;

class TRleWriter {
 public:
  TRleWriter(const TPixelSurface& Image, bool Rle4) : Image_(Image), Rle4_(Rle4) {}

  bool Done() const { return Y_ >= Image_.Height(); }
  int Room() const { return Image_.Width() - X_; }
  void NextLine() {
    X_ = 0;
    ++Y_;
  }
  // X_ stops at the width, so Room is never negative; Y_ may pass the last row, which Done catches
  // before the next command draws.
  void Move(int DX, int DY) {
    X_ = std::min(X_ + DX, Image_.Width());
    Y_ += DY;
  }
  // Pixels past the row's end are dropped; the caller stops at `Room`.
  void Put(std::uint8_t Value) {
    std::uint8_t* row = Image_.ScanLine(Y_);
    if (Rle4_) {
      std::uint8_t& b = row[X_ >> 1];
      // Two pixels share a byte, the even one in the high half, so the neighbour's half is kept.
      b = (X_ & 1) != 0 ? static_cast<std::uint8_t>((b & 0xF0) | Value)
                        : static_cast<std::uint8_t>((b & 0x0F) | Value << 4);
    } else {
      row[X_] = Value;
    }
    ++X_;
  }
  void Skip(int Count) { X_ = std::min(X_ + Count, Image_.Width()); }

 private:
  const TPixelSurface& Image_;
  bool Rle4_;
  int X_ = 0;
  int Y_ = 0;
};

std::uint8_t Nibble(std::uint8_t Value, int Index) {
  return (Index & 1) != 0 ? Value & 0x0F : static_cast<std::uint8_t>(Value >> 4);
}

}  // namespace

void DecodeRle(std::span<const std::uint8_t> Data, bool Rle4, const TPixelSurface& Image) {
  ByteReader in(Data);
  TRleWriter out(Image, Rle4);
  while (!out.Done() && in.Remaining() >= 2) {
    const int count = in.U8();
    const std::uint8_t value = in.U8();
    if (count > 0) {
      const int drawn = std::min(count, out.Room());
      // A 4-bit run alternates the two halves of its byte: count 5 with value 0x12 draws 1, 2, 1,
      // 2, 1.
      for (int i = 0; i < drawn; ++i) out.Put(Rle4 ? Nibble(value, i) : value);
      out.Skip(count - drawn);
      continue;
    }
    switch (value) {
      case EscapeEndOfLine:
        out.NextLine();
        break;
      case EscapeEndOfBitmap:
        return;
      case EscapeDelta: {
        const int dx = in.U8(), dy = in.U8();
        if (in.Failed()) return;
        out.Move(dx, dy);
        break;
      }
      default: {
        // Here value is a pixel count, not a byte count: 5 pixels of 4 bits take 3 bytes, padded
        // to 4.
        const int bytes = Rle4 ? (value + 1) / 2 : value;
        // A literal run is padded to a whole word.
        const std::size_t padded = static_cast<std::size_t>(bytes) + (bytes & 1);
        const std::span<const std::uint8_t> literal = in.Bytes(padded);
        if (in.Failed()) return;
        const int drawn = std::min<int>(value, out.Room());
        for (int i = 0; i < drawn; ++i) out.Put(Rle4 ? Nibble(literal[i >> 1], i) : literal[i]);
        out.Skip(value - drawn);
        break;
      }
    }
  }
}

}  // namespace orv
