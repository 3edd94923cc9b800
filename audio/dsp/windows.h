// The window shapes of the spectral routines. Fills caller-owned buffers; any thread.
#pragma once

#include <span>

namespace orv {

enum : int {
  WindowBlackmanHarris = 0,  // four terms
  WindowHann = 1,
  WindowHamming = 2,
  WindowTriangle = 3,
  WindowGaussian = 4,  // standard deviation a quarter of the half length
};

// Fills buf with the symmetric window of the kind (both ends included) and returns the sum of its
// values, accumulated in single precision. Any other kind leaves buf as it is and returns its sum.
// A one-point window is its peak, 1.
float MakeWindow(std::span<float> buf, int kind);

}  // namespace orv
