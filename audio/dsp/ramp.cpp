/*
 * Turns a jump between two gains into a straight line over one block, limits its slope and carries
 * the shortfall to the next block through lastTarget.
 */
#include "audio/dsp/ramp.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "audio/dsp/constants.h"

namespace orv {

namespace {
constexpr std::uint32_t MagnitudeMask = 0x7fffffff;
}

void RampStep(float& step, float& lastTarget, float& start, float newValue, float maxStep, int frames) {
  start = lastTarget;
  step = newValue - start;
  // Only an exact +0.0 means "no change"; an empty block would divide by zero.
  if (std::bit_cast<std::uint32_t>(step) == 0) return;
  if (frames < 1) {
    step = 0;
    return;
  }
  lastTarget = newValue;
  step /= static_cast<float>(frames);
  if (std::fabs(step) > maxStep) {
    step = std::copysign(maxStep, step);
    // A limited ramp records where it ends, not the goal: 0 to 1 in 100 frames at maxStep 0.001
    // stops at 0.1.
    lastTarget = static_cast<float>(start + static_cast<double>(frames) * step);
    if ((std::bit_cast<std::uint32_t>(lastTarget) & MagnitudeMask) < TinyValueBits) {
      lastTarget = 0;
      step = -start / static_cast<float>(frames);
    }
  }
}

}  // namespace orv
