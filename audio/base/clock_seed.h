// A state for the noise generators, new at each call: the clock's ticks folded into 32 bits. Any
// thread.
#pragma once

#include <chrono>
#include <cstdint>

namespace orv {

inline unsigned ClockSeed() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return static_cast<unsigned>(ticks) ^ static_cast<unsigned>(static_cast<std::uint64_t>(ticks) >> 32);
}

}  // namespace orv
