// ./bench slice: transient slicing of a minute of a stereo drum take at 44100 Hz (kick, snare and hats
// on sixteenths at 120 BPM, some hits quiet, with a room tail), the whole of Analyse, FindSlices and
// AddMarkers, against the detector's own transforms alone: the window and the 128-point FFT of every
// analysis frame, run bare over a mono buffer of the same length; and against its band analysis bare,
// those transforms with the band levels of each frame. Slicing must take at most four times as long as
// either. The sides run by turns and the median of each is taken.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "audio/dsp/fft.h"
#include "audio/dsp/kernels.h"
#include "audio/engines/beat_detector.h"
#include "bench.h"
#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

constexpr int Rate = 44100;
constexpr int Frames = 60 * Rate;
constexpr int Chans = 2;
constexpr double Tempo = 120.0;
constexpr double TimeTarget = 4.0;
constexpr int Rounds = 9;

const char* const Kick = "X.......X.X.....";
const char* const Snare = "....X..x....X..x";
const char* const Hat = "X.x.X.x.X.x.X.x.";

std::vector<float> DrumTake() {
  std::vector<double> mono(Frames, 0.0);
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  const auto add = [&](int first, double seconds, auto&& voice) {
    for (int i = 0; i < static_cast<int>(seconds * Rate) && first + i < Frames; ++i)
      mono[static_cast<std::size_t>(first + i)] += voice(static_cast<double>(i) / Rate);
  };
  const double step = 60.0 / Tempo / 4;
  for (int s = 0; s * step < 60.0; ++s) {
    const int first = static_cast<int>(std::lround(s * step * Rate));
    const auto gain = [&](const char* voice) {
      const char c = voice[s % 16];
      return c == 'X' ? 1.0 : c == 'x' ? 0.25 : 0.0;
    };
    if (const double g = gain(Kick); g > 0) {
      double phase = 0.0;
      add(first, 0.35, [&](double t) {
        phase += 2 * std::numbers::pi * (50.0 + 120.0 * std::exp(-t / 0.025)) / Rate;
        return g * 0.8 * std::sin(phase) * std::exp(-t / 0.15);
      });
    }
    if (const double g = gain(Snare); g > 0)
      add(first, 0.25, [&](double t) { return g * 0.45 * noise(random) * std::exp(-t / 0.06); });
    if (const double g = gain(Hat); g > 0) {
      double last = 0.0;
      add(first, 0.06, [&](double t) {
        const double n = noise(random), high = n - last;
        last = n;
        return g * 0.2 * high * std::exp(-t / 0.015);
      });
    }
    if (gain(Kick) + gain(Snare) > 0) {
      double smooth = 0.0;
      add(first, 1.0, [&](double t) {
        smooth += 0.3 * (noise(random) - smooth);
        return 0.1 * smooth * std::exp(-t / 0.3);
      });
    }
  }
  std::vector<float> values(static_cast<std::size_t>(Frames) * Chans);
  for (std::size_t i = 0; i < mono.size(); ++i)
    for (int c = 0; c < Chans; ++c)
      values[i * Chans + static_cast<std::size_t>(c)] = static_cast<float>(0.9 * mono[i]);
  return values;
}

// The window and the transform of every analysis frame, bare, and with Bands also the two band
// levels from the bins' magnitudes.
class BareTransforms {
 public:
  explicit BareTransforms(int workFrames)
      : frames_((workFrames + BeatWindowSize + AnalysisHop - 1) / AnalysisHop),
        input_(static_cast<std::size_t>(frames_ - 1) * AnalysisHop + BeatWindowSize),
        frame_(BeatWindowSize) {
    fft_.Init(7, FFTSingle, SigHintFast, FFTNoDivByAny);
    fft_.AllocWorkBuffer();
  }
  float* Input() const { return input_.Data(); }
  int Frames() const { return frames_; }

  void Run(bool bands) {
    const TSigPrimsProcs& sig = SigPrimsProcs;
    constexpr int Bins = BeatWindowSize / 2 - 1, LowBins = 5;
    float* x = frame_.Data();
    float power[Bins];
    for (int j = 0; j < frames_; ++j) {
      sig.ippsMul_32f(input_.Data() + static_cast<std::ptrdiff_t>(j) * AnalysisHop, BeatWindow.data(), x,
                      BeatWindowSize);
      fft_.Forward(x, x);
      if (!bands) continue;
      sig.ippsMagnitude_32fc(reinterpret_cast<const SigComplex32*>(x + 1), power, Bins);
      sig.ippsMulC_32f_I(BeatWindowNorm, power, Bins);
      sig.ippsSqr_32f(power, power, Bins);
      float low = 0.0f, high = 0.0f;
      sig.ippsSum_32f(power, LowBins, &low, SigHintAccurate);
      sig.ippsSum_32f(power + LowBins, Bins - LowBins, &high, SigHintAccurate);
      levels_ += std::sqrt(low / LowBins) + std::sqrt(high / (Bins - LowBins));
    }
  }

 private:
  int frames_;
  bench::Buffer<float> input_, frame_;
  float levels_ = 0.0f;  // keeps the band levels computed
  TFFT fft_;
};

int Run() {
  InitBlockProcs();  // as the plug-in does when it loads
  const std::vector<float> take = DrumTake();
  TWAVSample sample(Chans, sfFloat32, Frames, false);
  sample.SetSampleRate(Rate, 0);
  std::copy(take.begin(), take.end(), sample.WritableValues<float>().begin());

  BareTransforms bare(Frames);
  for (int i = 0; i < Frames; ++i)
    bare.Input()[i] =
        0.5f * (take[2 * static_cast<std::size_t>(i)] + take[2 * static_cast<std::size_t>(i) + 1]);

  TBeatDetector detector;
  const auto ours = [&] {
    detector.Analyse(sample);
    detector.FindSlices();
    detector.AddMarkers(sample);
  };
  std::vector<double> mine, transforms, bands;
  for (int round = 0; round <= Rounds; ++round) {
    const double a = bench::Seconds(ours);
    const double b = bench::Seconds([&] { bare.Run(false); });
    const double c = bench::Seconds([&] { bare.Run(true); });
    if (round > 0) mine.push_back(a), transforms.push_back(b), bands.push_back(c);
  }
  const bool agrees = detector.FrameCount == bare.Frames() && !detector.Slices.empty();
  std::printf("%d analysis frames, %zu slices\n", detector.FrameCount, detector.Slices.size());
  bench::Table table;
  table.Row("slice vs its transforms", bench::Median(mine), bench::Median(transforms), TimeTarget, agrees);
  table.Row("slice vs its band levels", bench::Median(mine), bench::Median(bands), TimeTarget, agrees);
  return table.ExitCode();
}

}  // namespace
}  // namespace orv

int main() { return orv::Run(); }
