// What the scope tests share: samples made from a function of the frame, and reading pictures back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "audio/sample/wav_sample.h"
#include "ui/graphics/dib.h"

namespace orv::test {

inline constexpr std::uint32_t Black = 0x000000;
inline constexpr std::uint32_t White = 0xFFFFFF;

// A float sample whose value of channel c at frame i is Value(i, c).
inline std::unique_ptr<TWAVSample> MakeSample(int Channels, int Frames,
                                              const std::function<float(int, int)>& Value) {
  auto sample = std::make_unique<TWAVSample>(static_cast<std::uint8_t>(Channels), sfFloat32, Frames, true);
  auto values = sample->WritableValues<float>();
  for (int i = 0; i < Frames; ++i) {
    const std::size_t first = static_cast<std::size_t>(i) * static_cast<std::size_t>(Channels);
    for (int c = 0; c < Channels; ++c) values[first + static_cast<std::size_t>(c)] = Value(i, c);
  }
  sample->Changed();
  return sample;
}

// A memory image filled with one colour, clipped to itself.
inline void MakeImage(TDIB& Image, int Width, int Height, std::uint32_t Color = Black) {
  Image.CreateSize(Width, Height, 24, true);
  Image.ClipRect = TRect{0, 0, Width, Height};
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) Image.SetPixel24(x, y, Color);
}

// Rows from the top of column X whose pixel differs from Background: first and last, or -1 for none.
struct TLitSpan {
  int First = -1;
  int Last = -1;
};
inline TLitSpan LitRows(const TDIB& Image, int X, std::uint32_t Background = Black) {
  TLitSpan span;
  for (int y = 0; y < Image.Height(); ++y) {
    if (Image.GetPixel24(X, y) == Background) continue;
    if (span.First < 0) span.First = y;
    span.Last = y;
  }
  return span;
}

// The brightest row of column X (by its blue byte), the top one among equals.
inline int BrightestRow(const TDIB& Image, int X) {
  int best = 0;
  for (int y = 1; y < Image.Height(); ++y)
    if ((Image.GetPixel24(X, y) & 0xFF) > (Image.GetPixel24(X, best) & 0xFF)) best = y;
  return best;
}

}  // namespace orv::test
