// The three kinds of impulse (a loaded response, Gaussian noise, a gain curve) and the smoothing of
// gain curves, which filters the curve with an impulse of its own.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/base/clock_seed.h"
#include "audio/base/float_math.h"
#include "audio/base/progress.h"
#include "audio/dsp/windows.h"
#include "audio/engines/fft_filter.h"
#include "platform/os/message_box.h"
#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

constexpr int ResampleQuality = 6;
constexpr TWAVAssignParts AllButMove = 1023;  // saNames .. saCopyData: the frames are copied
constexpr float NoiseMean = 0.0f;
constexpr float NoiseStdDev = 1.0f;
constexpr double CurveSmoothing = 0.0078125;  // the equalizer's: 1/128 of the curve's range
// Smoothing builds a curve of 2^k + 1 points with k from 512 / Width; narrower widths than this would
// ask for more memory than a curve is worth and smooth nothing more.
constexpr double SmoothPoints = 512.0;
constexpr double MinSmoothWidth = 1.0 / 32768.0;
constexpr int MaxCurvePoints = 2147483647 / 3;  // padded to three times its length
constexpr float GaussianSpread = 0.25f;         // standard deviation: a quarter of the half width
// The longest curve that makes an impulse: 2^24 + 1 points, a transform of 2^25.
constexpr int MaxCurveOrder = 24;
constexpr const char* ComputingCaption = "Computing impulse...";

// Relabels, or resamples when the sample has a rate to resample from.
void MoveToRate(TWAVSample& sample, int rate) {
  if (rate == sample.SampleRate()) return;
  ProgressCaption = "Resampling to " + std::to_string(rate) + "Hz";
  sample.SetSampleRate(rate, sample.SampleRate() > 0 ? ResampleQuality : 0);
}

}  // namespace

void TFFTFilter::PrepareImpulse() {
  Impulse.ConvertFormat(Impulse.NumChans(), sfFloat32, false, false);
  const int targetRate = Target ? Target->SampleRate() : 0;
  const int rate = std::max(Impulse.SampleRate(), targetRate);
  const double rateGain = Impulse.SampleRate() > 0 ? static_cast<double>(Impulse.SampleRate()) / rate : 1.0;
  MoveToRate(Impulse, rate);
  ProgressMsg(this, ComputingCaption, 0, 0);

  // The exact silence in front is cut from the data and kept as ImpulseStart, so that it delays the
  // result once (through Latency) and not a second time through the data.
  int first = 0;
  int last = Impulse.Length() - 1;
  Impulse.TrimSilence(first, last);
  ImpulseStart = Impulse.Length() > 0 ? first : 0;

  const int chans = Impulse.NumChans();
  std::array<double, 2> energies{};
  const std::span<const float> values = Impulse.Values<float>();
  for (std::size_t i = 0; i < values.size(); ++i)
    energies[i % chans] += static_cast<double>(values[i]) * values[i];
  const double energy = std::max(energies[0], energies[1]);
  ImpulseGain = energy > 0.0 ? static_cast<float>(std::sqrt(rateGain) / std::sqrt(energy)) : 1.0f;
}

void TFFTFilter::LoadImpulse(TWAVSample& Sample) {
  Reset();
  Impulse.Assign(Sample, AllButMove);
  PrepareImpulse();
  // After the energy was measured: an impulse of equal values keeps the gain of its values.
  Impulse.Center(0, Impulse.Length() - 1);
  Latency = Impulse.Length() > 0 ? ImpulseStart + Impulse.Length() - 1 : 0;
}

void TFFTFilter::NoiseImpulse(int Frames) {
  Reset();
  ProgressMsg(this, ComputingCaption, 0, 0);
  Impulse.SetFormat(Target ? Target->NumChans() : 1, sfFloat32);
  Impulse.SetSampleRate(Target ? Target->SampleRate() : 0, 0);
  if (Frames <= 0 || static_cast<std::int64_t>(Frames) * Impulse.NumChans() > 2147483647 ||
      !Impulse.SetLength(Frames, false)) {
    Impulse.FreeData();
    return;
  }
  unsigned seed = ClockSeed();
  const std::span<float> values = Impulse.WritableValues<float>();
  SigPrimsProcs.ippsRandGauss_Direct_32f(values.data(), static_cast<int>(values.size()), NoiseMean,
                                         NoiseStdDev, &seed);
  Impulse.Changed();
  PrepareImpulse();
  Latency = (Impulse.Length() - 1) / 2 + ImpulseStart;
  AddTail = false;
  MatchLevel = true;
}

void TFFTFilter::ImpulseFromCurve(TWAVSample& Curve, bool Smooth, bool Fold) {
  Reset();
  Impulse.FreeData();
  if (Smooth) SmoothCurve(Curve, CurveSmoothing);
  const int k = FFTOrder(Curve.Length() - 1);
  if (k > MaxCurveOrder || (1 << k) + 1 != Curve.Length()) {
    // A curve of another length has no bins to match: no impulse, so the audio stays as it is.
    DebugMsg("Wrong EQ length.");
    return;
  }
  const TSampleBlock curveBlock = Curve.ReadConverted(0, Curve.Length() - 1, 1, sfFloat32);
  const float* curve = reinterpret_cast<const float*>(curveBlock.Data());

  TFFT fft;
  fft.Init(k + 1, FFTSingle, SigHintAccurate, FFTDivInvByN);
  fft.AllocWorkBuffer();
  if (!fft.HasSpec()) return;
  const int n = 1 << (k + 1);
  std::vector<float> b(static_cast<std::size_t>(n));
  std::vector<float> w(static_cast<std::size_t>(n) + 1);

  // Real and imaginary part v(i) on every bin: with Fold the imaginary parts cancel and the real ones
  // add up twice, which the half scale undoes.
  const float scale = Fold ? 0.5f : 1.0f;
  b[0] = curve[0] * scale;
  for (int i = 1; i < n / 2; ++i) b[2 * i - 1] = b[2 * i] = curve[i] * scale;
  b[n - 1] = curve[n / 2] * scale;
  fft.Inverse(b.data(), b.data());

  // The response rotated by half its length, so that its centre lies in the middle.
  for (int j = 0; j < n; ++j) w[j] = b[(n / 2 + j) % n];
  int length = 0;
  if (Fold) {
    length = n - 1;
    for (int j = 0; j < length; ++j) b[j] = w[j + 1] + w[n - 1 - j];
  } else {
    length = n - 2;
    for (int j = 0; j < length; ++j) b[j] = w[j + 1];
  }
  // A Hann window without its two zero end points.
  MakeWindow(std::span<float>(w).first(static_cast<std::size_t>(length) + 2), WindowHann);
  for (int j = 0; j < length; ++j) b[j] *= w[j + 1];

  Impulse.SetFormat(1, sfFloat32);
  Impulse.SetSampleRate(Target ? Target->SampleRate() : 0, 0);
  if (!Impulse.SetLength(length, false)) return;
  std::copy_n(b.begin(), length, Impulse.WritableValues<float>().begin());
  Impulse.Changed();
  Latency = (length - 1) / 2;
  // The curve filter works on the range alone and keeps its length.
  AddTail = false;
  ZeroBefore = false;
  ZeroAfter = false;
}

void TFFTFilter::SmoothCurve(TWAVSample& Curve, double Width) {
  const int points = Curve.Length();
  if (points == 0 || points > MaxCurvePoints || !(Width > 0.0)) return;
  Width = std::clamp(Width, MinSmoothWidth, 1.0);
  const int k = FFTOrder(Round(SmoothPoints / Width));
  const int m = (1 << k) + 1;
  const int h = Round(m * Width);

  TFFTFilter smoother;
  smoother.SetTarget(&Curve);
  // The falling half of a Gaussian over the first H points: a low-pass gain curve.
  TWAVSample lowPass(1, sfFloat32, m, true);
  if (lowPass.Length() != m) return;
  {
    const std::span<float> g = lowPass.WritableValues<float>();
    const float centre = static_cast<float>(2 * h - 1) / 2.0f;
    const float step = 1.0f / (GaussianSpread * centre);
    for (int i = h; i < 2 * h; ++i) {
      const float x = (static_cast<float>(i) - centre) * step;
      g[i - h] = std::exp(-x * x * 0.5f);
    }
  }
  smoother.ImpulseFromCurve(lowPass, false, true);

  // Held ends: the curve's first and last values, as long as the curve, on both sides.
  Curve.ConvertFormat(1, sfFloat32, false, false);
  const float head = Curve.Values<float>().front();
  const float tail = Curve.Values<float>().back();
  Curve.InsertFrames(0, points, false);
  Curve.InsertFrames(2 * points, points, false);
  {
    const std::span<float> values = Curve.WritableValues<float>();
    std::fill_n(values.begin(), points, head);
    std::fill_n(values.begin() + 2 * points, points, tail);
  }
  Curve.Changed();

  int first = 0;
  int last = 3 * points - 1;
  smoother.Filter(first, last);
  smoother.Mix(first, last);
  Curve.DeleteRange(0, points - 1, false);
  Curve.DeleteRange(points, 2 * points - 1, false);
}

}  // namespace orv
