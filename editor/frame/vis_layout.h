// What the last paint of the editor's view left on screen, for the mouse to find again: where each
// envelope point and tension handle was drawn, and the handles of each drawn region, marker and the
// loop. The paint rebuilds both; the hit tests only read them. User-interface thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/envelope/envelope.h"
#include "platform/os/geometry.h"

namespace orv {

// A segment whose handle is off screen or that has none (a hold curve).
inline constexpr std::int64_t NoVisHandle = -65536;
// A region with no visible end: every field of its end rectangle.
inline constexpr int NoVisEdge = 2147483647;

struct TMEnvVisPoint {
  std::int64_t X = 0;  // the point, in view pixels
  std::int64_t Y = 0;
  std::int64_t HandleX = NoVisHandle;  // the handle of the segment that ends at this point
  std::int64_t HandleY = NoVisHandle;
  const TMEnvPoint* Point = nullptr;

  bool HasHandle() const { return HandleX != NoVisHandle || HandleY != NoVisHandle; }
};
using TMEnvVisPoints = std::vector<TMEnvVisPoint>;

struct TWAVVisRegion {
  int Index = 0;  // the region, or -1 for the loop
  TRect Start;    // the start line, its flag and its label
  TRect End{NoVisEdge, NoVisEdge, NoVisEdge, NoVisEdge};

  bool HasEnd() const { return End.Left != NoVisEdge; }
};
using TWAVVisRegions = std::vector<TWAVVisRegion>;

}  // namespace orv
