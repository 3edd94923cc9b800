#include "editor/tools/blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/base/float_math.h"
#include "audio/engines/fft_filter.h"
#include "editor/tools/tool_edit.h"

namespace orv {
namespace {

constexpr double ShortestMs = 50;
constexpr double LengthSpanMs = 9950;
// The growth of the length over the wheel: 89.8^(Amount / 10000).
constexpr double LengthBase = 89.8;
constexpr std::int64_t PerMille = 1000;

}  // namespace

double BlurLengthMs(int Amount) {
  return ShortestMs + LengthSpanMs / (LengthBase - 1) *
                          (std::pow(LengthBase, static_cast<double>(Amount) / BlurAmountMax) - 1);
}

void ApplyBlur(TWAVSample& Sample, int First, int Last, const TBlurSettings& Settings,
               const TCustomMEnvelope* Curve) {
  if (Sample.Length() <= 0) return;
  TWAVSample work;
  work.Assign(Sample, saCopyData | saRate);

  TFFTFilter filter;
  filter.SetTarget(&work);
  const int frames = std::max(Round(work.MsToFrames(BlurLengthMs(Settings.Amount))), 1);
  filter.NoiseImpulse(frames);
  // The filter gives up without an impulse; here that can only mean that memory ran out.
  if (filter.Impulse.Length() == 0) throw EOutOfMemory();
  filter.Latency += static_cast<int>(static_cast<std::int64_t>(frames) * Settings.Delay / PerMille);
  filter.Wet = static_cast<float>(Settings.Mix) / BlurMixFull;
  filter.Dry = 1.0f - filter.Wet;
  filter.ZeroBefore = filter.ZeroAfter = !Settings.UseOutside;

  if (Curve) {
    std::vector<float> gains(static_cast<std::size_t>(filter.Impulse.Length()));
    Curve->Render(gains, 0);
    filter.Impulse.ApplyEnvelope(0, filter.Impulse.Length() - 1, gains);
  }
  FilterAndMix(filter, First, Last);
  // Nothing below allocates: the filtered copy's data takes the place of the sample's.
  Sample.Assign(work, saMoveData);
}

}  // namespace orv
