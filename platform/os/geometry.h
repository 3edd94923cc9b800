// Points, rectangles and colours in the form every layer shares: the window layer converts them to and
// from the system's types at its boundary. Plain values: any thread may use them.
#pragma once

#include <cstdint>

namespace orv {

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom are excluded.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// 0x00BBGGRR: red in the lowest byte. Device-independent bitmap pixels hold 0x00RRGGBB.
using TColor = std::uint32_t;

}  // namespace orv
