/*
 * Samples the equalizer's curve at evenly spaced frequencies, makes a filter impulse from those
 * gains and filters the range on a copy. The map must hold display positions for the scale in the
 * settings, not Hz, while this runs.
 */
#include "editor/tools/eq_tool.h"

#include "audio/base/int_math.h"
#include "audio/dsp/fft.h"
#include "audio/engines/fft_filter.h"
#include "editor/tools/eq_map.h"
#include "editor/tools/tool_edit.h"

namespace orv {
namespace {

constexpr int MinCurveOrder = 4;
constexpr int MaxCurveOrder = 20;

}  // namespace

// The clamp keeps the result between 2^4 = 16 and 2^20 = 1048576.
int SpectrumCurveBins(int Rate) { return 1 << Clamp(FFTOrder(2 * Rate), MinCurveOrder, MaxCurveOrder); }

void EQGainCurve(const TCustomMEnvelope& Map, double FreqScale, int Rate, TWAVSample& Curve) {
  const int n = SpectrumCurveBins(Rate);
  Curve.FreeData();
  Curve.SetFormat(1, sfFloat32);
  Curve.SetSampleRate(Rate, 0);
  // One value more than the bins, so that both ends are included: i = 0 is DC and i = n is half
  // the rate.
  if (!Curve.SetLength(n + 1, false)) throw EOutOfMemory();
  const std::span<float> gains = Curve.WritableValues<float>();
  for (int i = 0; i <= n; ++i)
    gains[i] =
        static_cast<float>(EQGain(Map.ValueAt(EQRelToPosition(static_cast<double>(i) / n, FreqScale))));
  Curve.Changed();
}

int ApplyEQ(TWAVSample& Sample, const TCustomMEnvelope& Map, int First, int Last,
            const TEQSettings& Settings) {
  // First - 1 denotes an empty changed range.
  if (Sample.Length() == 0) return First - 1;
  int changedLast = First - 1;
  EditOnCopy(Sample, [&](TWAVSample& s) {
    TFFTFilter filter;
    filter.SetTarget(&s);
    {
      TWAVSample curve;
      EQGainCurve(Map, EQFreqScale(Settings.Scale), s.SampleRate(), curve);
      filter.ImpulseFromCurve(curve, Settings.Smooth, true);
    }
    // The curve always has the length the filter wants: it gives up without an impulse or an output
    // only when memory runs out.
    if (filter.Impulse.Length() == 0) throw EOutOfMemory();
    filter.Wet = static_cast<float>(Settings.Mix) / EQMixScale;
    filter.Dry = 1 - filter.Wet;
    int first = First, last = Last;
    FilterAndMix(filter, first, last);
    // Read back after the call because the filtering may move the end of the range.
    changedLast = last;
    return true;
  });
  return changedLast;
}

}  // namespace orv
