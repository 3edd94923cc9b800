// The spectrum scan: the average power spectrum of a range over half-overlapping Hann windows.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/base/progress.h"
#include "audio/dsp/windows.h"
#include "audio/engines/fft_filter.h"
#include "audio/engines/fft_filter_blocks.h"
#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

// A full-scale sine on one bin reads this much.
constexpr float ProfileScale = 200.0f;

}  // namespace

// Each windowed block of each channel is transformed in place, its power is added bin by bin into
// Profile, and the root of the mean is taken at the end. Profile's length on entry sets the
// resolution: 1025 points give order 11, so blocks of 2048 frames and 1025 bins.
void TFFTFilter::ScanSpectrum(int First, int Last, TWAVSample& Profile) {
  if (!InitFFT(FFTOrder(Profile.Length() - 1) + 1, FFTNoDivByAny)) {
    Profile.Silence(0, Profile.Length() - 1);
    return;
  }
  const int n = FFT.Size();
  const int bins = FFT.SpectrumSize();
  const int hop = n / 2;

  // The profile is the accumulator: a mono float curve of one value per bin.
  if (Profile.NumChans() != 1 || Profile.Format() != sfFloat32 || Profile.Length() != bins) {
    Profile.SetFormat(1, sfFloat32);
    if (!Profile.SetLength(bins, true)) return;
  } else {
    Profile.Silence(0, bins - 1);
  }
  if (!Target) return;
  TWAVSample& target = *Target;
  target.MakeWritable();
  target.ConvertFormat(target.NumChans(), sfFloat32, false, false);
  ProgressCaption = "Scanning...";
  if (target.Length() == 0) return;
  target.ClampRange(First, Last);

  const int chans = target.NumChans();
  TFilterBlocks blocks(n, 1, chans);
  if (!blocks) return;
  float* window = blocks.Spectrum(0);
  const double sum = MakeWindow(std::span<float>(window, static_cast<std::size_t>(n)), WindowHann);
  // A Hann window sums to about n / 2, which makes this about 16 / (n * n). A full-scale sine
  // centred on a bin has a raw power near (n / 4) squared, so it scales to 1 and reads 200.
  const double scale = (n / (sum * sum)) * (n / (sum * sum));
  std::vector<float> power(static_cast<std::size_t>(bins));
  const std::span<float> profile = Profile.WritableValues<float>();

  int count = 0;
  // Starting half a block early puts the first frames under two windows like the rest: with n = 8
  // and a range of 0 to 9, p takes -4, 0, 4 and 8.
  for (std::int64_t p = static_cast<std::int64_t>(First) - hop; p <= Last; p += hop) {
    ReadChannels(target, p, blocks.Inputs(), n);
    if (p < First) blocks.ZeroInputs(0, static_cast<int>(std::min<std::int64_t>(First - p, n)));
    if (p + n - 1 > Last) {
      const int from = static_cast<int>(Last - p + 1);
      blocks.ZeroInputs(from, n - from);
    }
    for (int c = 0; c < chans; ++c) {
      float* x = blocks.Input(c);
      SigPrimsProcs.ippsMul_32f_I(window, x, n);
      FFT.Forward(x, x);
      // The packed spectrum keeps the real first and last bins in x[0] and x[n - 1], with complex
      // pairs between, so the two ends are squared separately.
      SigPrimsProcs.ippsPowerSpectr_32fc(reinterpret_cast<const SigComplex32*>(x + 1), power.data() + 1,
                                         bins - 2);
      power[0] = x[0] * x[0];
      power[bins - 1] = x[n - 1] * x[n - 1];
      for (int i = 0; i < bins; ++i) profile[i] += static_cast<float>(power[i] * scale);
      ++count;
    }
    DoProgress(this, static_cast<int>(p - First), Last - First);
  }
  // The count rises per channel, so stereo over 4 blocks divides by 8.
  const float mean = 1.0f / static_cast<float>(count);
  for (float& v : profile) v = std::sqrt(v * mean) * ProfileScale;
  Profile.Changed();
}

}  // namespace orv
