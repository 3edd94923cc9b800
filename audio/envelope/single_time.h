// Point times that editing stores at single precision, as the editor has always kept them. Pure; any
// thread.
#pragma once

#include <limits>

namespace orv {

// Time rounded to single precision; a time beyond the single range keeps its double value rather
// than becoming infinite.
inline double RoundToSingleTime(double Time) {
  if (!(Time <= std::numeric_limits<float>::max() && Time >= -std::numeric_limits<float>::max())) return Time;
  return static_cast<float>(Time);
}

}  // namespace orv
