#include "audio/dsp/mix_rate.h"

#include <limits>

namespace orv {

constinit TRelaxed<int> MixRate{DefaultMixRate};
constinit TRelaxed<float> RampStepLimit{DefaultRampStepLimit};

namespace {
constexpr double RampStepLimitAtDefault = 0.001;
constexpr std::uint64_t MsPerSecond = 1000;
}  // namespace

void SetMixRate(int rate) {
  // A host that reports no rate (or a nonsense one) would make the ramp limit infinite.
  if (rate < 1) return;
  const float ratio = static_cast<float>(static_cast<double>(DefaultMixRate) / rate);
  MixRate.Store(rate);
  RampStepLimit.Store(static_cast<float>(RampStepLimitAtDefault * ratio));
}

unsigned MsToSamples(unsigned ms) {
  const std::uint64_t frames = std::uint64_t{ms} * static_cast<std::uint64_t>(MixRate.Load()) / MsPerSecond;
  constexpr std::uint64_t largest = std::numeric_limits<unsigned>::max();
  return static_cast<unsigned>(frames < largest ? frames : largest);
}

}  // namespace orv
