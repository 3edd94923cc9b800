// ./bench convolve: the convolution reverb's job, a 3 s stereo impulse over 60 s of stereo with dry
// and wet gains and the tail, through TFFTFilter's Filter and Mix, against a plain overlap-save over
// FFTW (single precision, FFTW_ESTIMATE plans made beforehand, the transform length the next power of
// two of twice the impulse) that computes the impulse spectra, convolves and mixes the same way. Both
// start every run from the same input. Ours must take at most 1.3 times as long, and its result must
// lie within -110 dB of the direct convolution, measured on frames spread over the whole result.
#include <fftw3.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "audio/dsp/kernels.h"
#include "audio/engines/fft_filter.h"
#include "bench.h"

namespace orv {
namespace {

constexpr int Rate = 44100;
constexpr int Frames = 60 * Rate;
constexpr int ImpulseFrames = 3 * Rate;
constexpr int Chans = 2;
constexpr float Dry = 0.6f;
constexpr float Wet = 0.4f;
constexpr double SpeedTarget = 1.3;
constexpr double ErrorTargetDb = -110.0;
constexpr int CheckedFrames = 600;

// Noise under a slowly moving level: something like music, never silent.
std::vector<float> Program(std::mt19937& random) {
  std::normal_distribution<float> noise(0.0f, 0.2f);
  std::vector<float> values(static_cast<std::size_t>(Frames) * Chans);
  for (int i = 0; i < Frames; ++i) {
    const float level = 0.6f + 0.4f * std::sin(static_cast<float>(i) * 3e-5f);
    for (int c = 0; c < Chans; ++c) values[static_cast<std::size_t>(i) * Chans + c] = level * noise(random);
  }
  return values;
}

// A room's response: exponentially decaying noise, different in each channel.
std::vector<float> Room(std::mt19937& random) {
  std::normal_distribution<float> noise(0.0f, 1.0f);
  std::vector<float> values(static_cast<std::size_t>(ImpulseFrames) * Chans);
  for (int i = 0; i < ImpulseFrames; ++i) {
    const float decay = std::exp(-6.9f * static_cast<float>(i) / ImpulseFrames);
    for (int c = 0; c < Chans; ++c) values[static_cast<std::size_t>(i) * Chans + c] = decay * noise(random);
  }
  return values;
}

void Fill(TWAVSample& sample, const std::vector<float>& values) {
  sample.SetFormat(Chans, sfFloat32);
  sample.SetLength(static_cast<int>(values.size() / Chans), false);
  std::memcpy(sample.WritableData(), values.data(), values.size() * sizeof(float));
  sample.SetSampleRate(Rate, 0);
  sample.Changed();
}

// Overlap-save over FFTW, one channel at a time, mixing straight into the interleaved result.
class PlainOverlapSave {
 public:
  PlainOverlapSave(const float* impulse, int taps, float dry, float wet)
      : impulse_(impulse), taps_(taps), dry_(dry), wet_(wet) {
    n_ = 1;
    while (n_ < 2 * taps) n_ *= 2;
    hop_ = n_ - taps + 1;
    block_ = fftwf_alloc_real(static_cast<std::size_t>(n_));
    spectrum_ = fftwf_alloc_complex(static_cast<std::size_t>(n_ / 2 + 1));
    for (auto& h : responses_) h = fftwf_alloc_complex(static_cast<std::size_t>(n_ / 2 + 1));
    forward_ = fftwf_plan_dft_r2c_1d(n_, block_, spectrum_, FFTW_ESTIMATE);
    inverse_ = fftwf_plan_dft_c2r_1d(n_, spectrum_, block_, FFTW_ESTIMATE);
  }
  ~PlainOverlapSave() {
    fftwf_destroy_plan(forward_);
    fftwf_destroy_plan(inverse_);
    for (auto* h : responses_) fftwf_free(h);
    fftwf_free(spectrum_);
    fftwf_free(block_);
  }

  // Input of Frames frames into Result, which has room for the tail.
  void Run(const float* input, float* result) {
    for (int c = 0; c < Chans; ++c) {
      std::memset(block_, 0, sizeof(float) * static_cast<std::size_t>(n_));
      for (int i = 0; i < taps_; ++i) block_[i] = impulse_[static_cast<std::size_t>(i) * Chans + c];
      fftwf_execute_dft_r2c(forward_, block_, responses_[c]);
    }
    const int total = Frames + taps_ - 1;
    const float scale = wet_ / static_cast<float>(n_);
    for (int c = 0; c < Chans; ++c) {
      for (int out = 0; out < total; out += hop_) {
        // Block input frames out - (taps - 1) .. out - (taps - 1) + n - 1.
        const int start = out - (taps_ - 1);
        for (int j = 0; j < n_; ++j) {
          const int frame = start + j;
          block_[j] =
              frame >= 0 && frame < Frames ? input[static_cast<std::size_t>(frame) * Chans + c] : 0.0f;
        }
        fftwf_execute_dft_r2c(forward_, block_, spectrum_);
        for (int k = 0; k <= n_ / 2; ++k) {
          const float re = spectrum_[k][0] * responses_[c][k][0] - spectrum_[k][1] * responses_[c][k][1];
          const float im = spectrum_[k][0] * responses_[c][k][1] + spectrum_[k][1] * responses_[c][k][0];
          spectrum_[k][0] = re;
          spectrum_[k][1] = im;
        }
        fftwf_execute_dft_c2r(inverse_, spectrum_, block_);
        const int count = std::min(hop_, total - out);
        for (int j = 0; j < count; ++j) {
          const int frame = out + j;
          const std::size_t at = static_cast<std::size_t>(frame) * Chans + c;
          const float dry = frame < Frames ? dry_ * input[at] : 0.0f;
          result[at] = dry + scale * block_[taps_ - 1 + j];
        }
      }
    }
  }

 private:
  const float* impulse_;
  int taps_, n_ = 0, hop_ = 0;
  float dry_, wet_;
  float* block_;
  fftwf_complex* spectrum_;
  fftwf_complex* responses_[Chans];
  fftwf_plan forward_, inverse_;
};

// The error of a result against the direct sum, in dB of the direct result's level, over frames
// spread evenly over the range and its tail.
double ErrorDb(const float* result, const std::vector<float>& input, const float* impulse, float dry,
               float wet) {
  const int total = Frames + ImpulseFrames - 1;
  double error = 0, level = 0;
  for (int k = 0; k < CheckedFrames; ++k) {
    const int n = static_cast<int>(static_cast<std::int64_t>(total - 1) * k / (CheckedFrames - 1));
    for (int c = 0; c < Chans; ++c) {
      double sum = 0;
      for (int t = 0; t < ImpulseFrames; ++t) {
        const int m = n - t;
        if (m < 0) break;
        if (m < Frames)
          sum += static_cast<double>(impulse[static_cast<std::size_t>(t) * Chans + c]) *
                 input[static_cast<std::size_t>(m) * Chans + c];
      }
      const std::size_t at = static_cast<std::size_t>(n) * Chans + c;
      const double expected = (n < Frames ? dry * static_cast<double>(input[at]) : 0.0) + wet * sum;
      error += (result[at] - expected) * (result[at] - expected);
      level += expected * expected;
    }
  }
  return 10 * std::log10(error / level);
}

int Run() {
  InitBlockProcs();  // as the plug-in does when it loads
  std::mt19937 random(2026);
  const std::vector<float> program = Program(random);
  const std::vector<float> room = Room(random);

  TWAVSample impulseSample;
  Fill(impulseSample, room);
  TWAVSample target;
  Fill(target, program);
  TFFTFilter filter;
  filter.SetTarget(&target);
  filter.LoadImpulse(impulseSample);
  filter.Dry = Dry;
  filter.Wet = Wet;
  if (filter.ImpulseStart != 0 || filter.Impulse.Length() != ImpulseFrames) {
    std::fprintf(stderr, "convolve: the impulse lost frames\n");
    return EXIT_FAILURE;
  }
  // Both sides convolve with the impulse as the filter prepared it (without DC), at its gain.
  const std::span<const float> impulse = filter.Impulse.Values<float>();
  const float wetGain = Wet * filter.ImpulseGain;

  const auto ours = [&] {
    if (target.Length() > Frames) target.DeleteRange(Frames, target.Length() - 1, false);
    std::memcpy(target.WritableData(), program.data(), program.size() * sizeof(float));
    int first = 0, last = Frames - 1;
    filter.Filter(first, last);
    filter.Mix(first, last);
  };
  const std::size_t resultValues = static_cast<std::size_t>(Frames + ImpulseFrames - 1) * Chans;
  bench::Buffer<float> input(program.size()), result(resultValues);
  PlainOverlapSave plain(impulse.data(), ImpulseFrames, Dry, wetGain);
  const auto yardstick = [&] {
    std::memcpy(input.Data(), program.data(), program.size() * sizeof(float));
    plain.Run(input.Data(), result.Data());
  };

  const bench::Timing timing = bench::Interleaved(ours, yardstick);
  ours();
  yardstick();
  if (static_cast<std::size_t>(target.Length()) * Chans != resultValues) {
    std::fprintf(stderr, "convolve: the result has %d frames, not %zu\n", target.Length(),
                 resultValues / Chans);
    return EXIT_FAILURE;
  }
  const double error = ErrorDb(target.Values<float>().data(), program, impulse.data(), Dry, wetGain);
  const double theirs = ErrorDb(result.Data(), program, impulse.data(), Dry, wetGain);

  bench::Table table;
  table.Row("convolve Filter+Mix", timing.Ours, timing.Yardstick, SpeedTarget, error <= ErrorTargetDb);
  const bool ok = error <= ErrorTargetDb;
  std::printf("%-24s %11.1f dB %11.1f dB %7s %8s %s\n", "convolve error", error, theirs, "",
              ("<= " + std::to_string(static_cast<int>(ErrorTargetDb))).c_str(), ok ? "ok" : "SHORT");
  return ok ? table.ExitCode() : EXIT_FAILURE;
}

}  // namespace
}  // namespace orv

int main() { return orv::Run(); }
