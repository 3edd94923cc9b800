// Uniform and normal random floats from a 32-bit seed that each call advances, so that a series of
// calls continues one sequence. The generator is a permuted congruential one: a full-period 32-bit
// congruential step whose state goes through an invertible scramble, so every 32-bit output comes once
// per period and the low bits are as good as the high ones. Value i of a call depends only on the
// seed and i, however the calls are split.
#include <cmath>
#include <numbers>

#include "platform/sigprims/sigprims.h"
#include "platform/sigprims/vector_lanes.h"

namespace orv::sigprims {
namespace {

constexpr unsigned StepMultiplier = 747796405u;
constexpr unsigned StepIncrement = 2891336453u;
constexpr unsigned ScrambleMultiplier = 277803737u;
constexpr double TwoToMinus32 = 1.0 / 4294967296.0;
constexpr double TwoToMinus24 = 1.0 / 16777216.0;

unsigned NextWord(unsigned& state) {
  const unsigned old = state;
  state = old * StepMultiplier + StepIncrement;
  const unsigned word = ((old >> ((old >> 28u) + 4u)) ^ old) * ScrambleMultiplier;
  return (word >> 22u) ^ word;
}

}  // namespace

// Values from low to high: 24 random bits, as many as a float holds.
SigStatus SIGPRIMS_CALL ippsRandUniform_Direct_32f(float* dst, int len, float low, float high,
                                                   unsigned* seed) {
  if (const SigStatus status = CheckArgs(len, dst, seed); status != SigNoErr) return status;
  unsigned state = *seed;
  const double span = static_cast<double>(high) - low;
  for (int i = 0; i < len; ++i) {
    const double unit = (NextWord(state) >> 8) * TwoToMinus24;
    dst[i] = static_cast<float>(low + span * unit);
  }
  *seed = state;
  return SigNoErr;
}

// Box-Muller from two outputs per value; only the cosine branch is kept, so that each value owns
// its two outputs and the sequence does not depend on how it is split into calls.
SigStatus SIGPRIMS_CALL ippsRandGauss_Direct_32f(float* dst, int len, float mean, float stdDev,
                                                 unsigned* seed) {
  if (const SigStatus status = CheckArgs(len, dst, seed); status != SigNoErr) return status;
  unsigned state = *seed;
  for (int i = 0; i < len; ++i) {
    const double radius = (NextWord(state) + 1.0) * TwoToMinus32;  // (0, 1]: the logarithm is finite
    const double angle = NextWord(state) * TwoToMinus32;
    const double normal = std::sqrt(-2.0 * std::log(radius)) * std::cos(2.0 * std::numbers::pi * angle);
    dst[i] = static_cast<float>(mean + stdDev * normal);
  }
  *seed = state;
  return SigNoErr;
}

}  // namespace orv::sigprims
