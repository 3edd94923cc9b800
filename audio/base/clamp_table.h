// `ClampTable`: Clamp(i, 0, 255) for i in -255..510, so that pixel loops clamp a channel plus or
// minus a delta by one read. A constant: any thread may read it.
#pragma once

#include <array>
#include <cstdint>

#include "audio/base/int_math.h"

namespace orv {

class TClampTable {
 public:
  static constexpr int First = -255;
  static constexpr int Last = 510;

  constexpr TClampTable() {
    for (int i = First; i <= Last; ++i) Bytes[i - First] = static_cast<std::uint8_t>(Clamp(i, 0, 255));
  }
  // I in First..Last.
  constexpr std::uint8_t operator[](int I) const { return Bytes[I - First]; }

 private:
  std::array<std::uint8_t, Last - First + 1> Bytes{};
};

inline constexpr TClampTable ClampTable;

}  // namespace orv
