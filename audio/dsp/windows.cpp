/*
 * Evaluates the chosen shape's formula point by point and sums the values as stored, after
 * rounding to float, so the returned sum matches the buffer's contents.
 */
#include "audio/dsp/windows.h"

#include <array>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
constexpr std::array BlackmanHarris{0.35875, 0.48829, 0.14128, 0.01168};
constexpr double HannHalf = 0.5;
constexpr std::array Hamming{0.53836, 0.46164};
constexpr double GaussianSigmasPerHalf = 4;

// Value at point i of a window of m + 1 points.
double WindowValue(int kind, double i, double m) {
  // Over i = 0..m the angle w x i makes one full turn, which gives the cosine shapes equal ends.
  const double w = TwoPi / m;
  const double c = m / 2;
  switch (kind) {
    case WindowBlackmanHarris:
      return BlackmanHarris[0] - BlackmanHarris[1] * std::cos(w * i) +
             BlackmanHarris[2] * std::cos(2 * w * i) - BlackmanHarris[3] * std::cos(3 * w * i);
    case WindowHann:
      return HannHalf - HannHalf * std::cos(w * i);
    case WindowHamming:
      return Hamming[0] - Hamming[1] * std::cos(w * i);
    case WindowTriangle:
      // Five points (m = 4, c = 2) give 0, 0.5, 1, 0.5, 0.
      return (c - std::fabs(i - c)) * 2 / m;
    // MakeWindow lets only known kinds through, so this branch is the Gaussian. Here t runs from
    // -4 to 4 and the ends are exp(-8), about 0.0003, not 0.
    default: {
      const double t = (i - c) / (c / GaussianSigmasPerHalf);
      return std::exp(-t * t / 2);
    }
  }
}

}  // namespace

float MakeWindow(std::span<float> buf, int kind) {
  float sum = 0;
  if (kind < WindowBlackmanHarris || kind > WindowGaussian) {
    for (const float v : buf) sum += v;
    return sum;
  }
  // Every shape divides by the point count less one.
  if (buf.size() == 1) {
    buf[0] = 1;
    return 1;
  }
  // For an empty buffer m is -1, but the loop does not run and the sum is 0.
  const double m = static_cast<double>(buf.size()) - 1;
  for (std::size_t i = 0; i < buf.size(); ++i) {
    buf[i] = static_cast<float>(WindowValue(kind, static_cast<double>(i), m));
    sum += buf[i];
  }
  return sum;
}

}  // namespace orv
