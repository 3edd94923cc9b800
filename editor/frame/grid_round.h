// Rounding of view times and values to whole grid steps, halves to even as everywhere in the frame.
// Pure functions: any thread.
#pragma once

#include <cmath>

namespace orv {

// The nearest whole number, ties to even, without the 32-bit limit of `Round`.
inline double RoundHalfEven(double X) {
  const double r = std::floor(X + 0.5);
  if (r - X == 0.5 && std::fmod(r, 2.0) != 0) return r - 1;
  return r;
}

// Value on the nearest multiple of Step; Value itself for a step that is not positive.
inline double RoundToStep(double Value, double Step) {
  if (!(Step > 0)) return Value;
  return RoundHalfEven(Value / Step) * Step;
}

}  // namespace orv
