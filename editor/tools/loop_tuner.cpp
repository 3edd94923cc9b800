#include "editor/tools/loop_tuner.h"

#include <cmath>
#include <vector>

#include "audio/base/float_math.h"
#include "audio/base/int_math.h"
#include "audio/dsp/kernels.h"
#include "audio/dsp/tension.h"

namespace orv {
namespace {

// Length cut to whole periods, unless that leaves less than one period: such a length is kept, so
// that a short loop is not snapped away to nothing.
double SnapToPeriods(double Length, double Period) {
  const double periods = std::trunc(Length / Period);
  return periods >= 1 ? periods * Period : Length;
}

// Frame To - i takes a x (its value) + (1 - a) x (frame From - i) of Source, a = i / X, for
// i = 1 .. X - 1: the frames before To fade from Source's frames into their own.
void Crossfade(float* Data, int To, const float* Source, int From, int X, int Channels) {
  for (int i = 1; i < X; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(X);
    float* dst = Data + static_cast<std::ptrdiff_t>(To - i) * Channels;
    const float* src = Source + static_cast<std::ptrdiff_t>(From - i) * Channels;
    for (int ch = 0; ch < Channels; ++ch) dst[ch] = a * dst[ch] + (1 - a) * src[ch];
  }
}

// The weights of the N shifted copies: the tension curve at 1 - k / N, summing to 1.
std::vector<float> SmearWeights(int N, int Scale) {
  const double magnitude = std::pow(1001.0, std::abs(Scale) / 1000.0) - 1;
  TTension tension;
  SetTension(tension, static_cast<float>(Scale < 0 ? -magnitude : magnitude));
  std::vector<float> weights(N);
  double sum = 0;
  for (int k = 0; k < N; ++k) {
    weights[k] = static_cast<float>(TensionCurve(tension, 1 - static_cast<double>(k) / N));
    sum += weights[k];
  }
  if (sum > 0)
    for (float& w : weights) w = static_cast<float>(w / sum);
  return weights;
}

}  // namespace

double LoopSnapPeriod(double RootPeriod, int Snap) {
  const int periods = LoopTunerSnapPeriods[Clamp(Snap, 1, LoopTunerSnapCount) - 1];
  return periods == 0 || !(RootPeriod > 0) ? 1.0 : RootPeriod * periods;
}

int TuneLoop(TWAVSample& Sample, int Start, int End, double RootPeriod, const TLoopTunerSettings& Settings) {
  const int c = Sample.NumChans();
  if (Start < 0 || End < Start || End >= Sample.Length()) return Start;
  const double period = LoopSnapPeriod(RootPeriod, Settings.Snap);

  const int l0 = End - Start + 1;
  const double shortened = l0 - static_cast<double>(Settings.Crossfade) * l0 / 10000;
  const int n = Round(SnapToPeriods(shortened, period));
  const int b = Clamp(End - n + 1, 0, End);
  const int x = Min(b - Start, End - b);

  // Everything that can fail comes before the first write.
  const int order = Settings.SmearOrder;
  const int l = End - b + 1;
  const int lead = Max(x, 0);
  std::vector<float> w, weights;
  if (order > 1) {
    w.assign(static_cast<std::size_t>(lead + l) * c, 0.0f);
    weights = SmearWeights(order, Settings.SmearScale);
  }
  Sample.ConvertFormat(Sample.NumChans(), sfFloat32, false, false);
  Sample.SetLoop(b, End);
  float* data = Sample.WritableValues<float>().data();

  Crossfade(data, End + 1, data, b, x, c);

  if (order > 1) {
    // Whole periods only, so that the copies add up in phase; a step shorter than one period is no
    // step, and the copies then lie on the loop itself.
    const double step = std::trunc(static_cast<double>(l) / order / period) * period;
    const float* loop = data + static_cast<std::ptrdiff_t>(b) * c;
    const int total = lead + l;
    for (int k = 0; k < order; ++k) {
      // The loop as a ring of L frames, added from the position that lands its shifted start on B.
      int pos = (-Round(k * step) - lead) % l;
      if (pos < 0) pos += l;
      for (int done = 0; done < total;) {
        const int run = Min(l - pos, total - done);
        BlockProcs.MixAddMono(loop + static_cast<std::ptrdiff_t>(pos) * c,
                              w.data() + static_cast<std::ptrdiff_t>(done) * c, run * c, weights[k]);
        done += run;
        pos = 0;
      }
    }
    float loopPeak = 0, smearPeak = 0;
    MaxAbs(loop, l * c, loopPeak);
    MaxAbs(w.data(), total * c, smearPeak);
    const float gain = smearPeak > 0 ? Settings.SmearGain / 128.0f * (loopPeak / smearPeak) : 0.0f;
    BlockProcs.ScaleCopy(w.data(), w.data(), total * c, gain);
    std::copy(w.begin() + static_cast<std::ptrdiff_t>(lead) * c, w.end(),
              data + static_cast<std::ptrdiff_t>(b) * c);
    Crossfade(data, b, w.data(), lead, x, c);
  }
  Sample.Changed();
  return b;
}

}  // namespace orv
