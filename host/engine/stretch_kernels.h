// Sums over short float runs written with independent partial sums, so that the compiler can keep
// them in vector registers: the stretch engine's searches spend most of their time here. Any thread.
#pragma once

namespace orv::engine {

inline constexpr int KernelLanes = 8;

// The sum of a[i] x b[i].
inline float Dot(const float* a, const float* b, int n) {
  float lanes[KernelLanes] = {};
  int i = 0;
  for (; i + KernelLanes <= n; i += KernelLanes)
    for (int j = 0; j < KernelLanes; ++j) lanes[j] += a[i + j] * b[i + j];
  float sum = 0;
  for (; i < n; ++i) sum += a[i] * b[i];
  for (const float lane : lanes) sum += lane;
  return sum;
}

// The sum of (a[i] - b[i])^2.
inline float SquaredDistance(const float* a, const float* b, int n) {
  float lanes[KernelLanes] = {};
  int i = 0;
  for (; i + KernelLanes <= n; i += KernelLanes)
    for (int j = 0; j < KernelLanes; ++j) {
      const float d = a[i + j] - b[i + j];
      lanes[j] += d * d;
    }
  float sum = 0;
  for (; i < n; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  for (const float lane : lanes) sum += lane;
  return sum;
}

}  // namespace orv::engine
