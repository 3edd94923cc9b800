// ./bench resample: a minute of float stereo at 44100 Hz converted to 48000 Hz, at quality 3 against
// libsamplerate's medium sinc and at quality 6 against its best one, timed by turns. The left channel
// carries a 1 kHz tone and the right a 10 kHz tone; each channel's THD+N is the power of what is left
// after the best-fitting sine of the exact frequency is taken out, over the whole output but its first
// and last 100 ms, relative to that sine. The yardstick column shows libsamplerate's own THD+N.
#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "audio/sample/resampler.h"
#include "audio/sample/wav_sample.h"
#include "bench.h"

namespace orv {
namespace {

constexpr int InRate = 44100;
constexpr int OutRate = 48000;
constexpr int InFrames = 60 * InRate;
constexpr double Ratio = static_cast<double>(OutRate) / InRate;
constexpr int OutFrames = 60 * OutRate;
constexpr int Block = 1024;               // frames a render, as the rate change renders them
constexpr int EdgeFrames = OutRate / 10;  // left out of the THD+N at both ends
constexpr double ToneLevel = 0.5;         // -6 dBFS
constexpr double Tones[2] = {1000.0, 10000.0};
constexpr int Rounds = 5;

struct TCase {
  int Quality;
  int Converter;
  const char* Yardstick;
  double TimeTarget;
  double ThdTarget;  // dB
};

constexpr TCase Cases[] = {
    {3, SRC_SINC_MEDIUM_QUALITY, "medium sinc", 0.4, -118.0},
    {6, SRC_SINC_BEST_QUALITY, "best sinc", 0.5, -130.0},
};

// THD+N of one channel of interleaved stereo output, in dB.
double ThdN(const float* out, int frames, int channel, double tone) {
  const int first = EdgeFrames, last = frames - EdgeFrames;
  const double w = 2 * std::numbers::pi * tone / OutRate;
  double ss = 0, cc = 0, sc = 0, sy = 0, cy = 0;
  for (int n = first; n < last; ++n) {
    const double s = std::sin(w * n), c = std::cos(w * n), y = out[2 * n + channel];
    ss += s * s, cc += c * c, sc += s * c, sy += s * y, cy += c * y;
  }
  const double det = ss * cc - sc * sc;
  const double a = (sy * cc - cy * sc) / det, b = (cy * ss - sy * sc) / det;
  double rest = 0, fit = 0;
  for (int n = first; n < last; ++n) {
    const double f = a * std::sin(w * n) + b * std::cos(w * n), e = out[2 * n + channel] - f;
    rest += e * e, fit += f * f;
  }
  return 10 * std::log10(rest / fit);
}

int RenderOurs(TResampler& resampler, const TWAVSample& sample, int quality, float* out) {
  resampler.SetQuality(quality);
  resampler.SetSource(sample, false, 0, -1, 0, 0);
  resampler.SetRatio(Ratio);
  resampler.SetBlockSize(Block);
  int done = 0;
  while (done < OutFrames) {
    const int wanted = std::min(Block, OutFrames - done);
    const int got = resampler.Render(out + 2 * static_cast<std::size_t>(done), wanted, false);
    done += got;
    if (got < wanted) break;
  }
  return done;
}

long RenderTheirs(SRC_STATE* state, const float* in, float* out, long outCapacity) {
  src_reset(state);
  SRC_DATA data{};
  data.data_in = in;
  data.input_frames = InFrames;
  data.data_out = out;
  data.output_frames = outCapacity;
  data.src_ratio = Ratio;
  data.end_of_input = 1;
  long done = 0;
  while (data.input_frames > 0 && data.output_frames > 0) {
    if (src_process(state, &data) != 0) return -1;
    if (data.output_frames_gen == 0 && data.input_frames_used == 0) break;
    done += data.output_frames_gen;
    data.data_in += 2 * data.input_frames_used;
    data.input_frames -= data.input_frames_used;
    data.data_out += 2 * data.output_frames_gen;
    data.output_frames -= data.output_frames_gen;
  }
  return done;
}

bool ThdRow(const std::string& name, double ours, double theirs, double target) {
  const bool ok = ours <= target;
  std::printf("%-24s %11.1f dB %11.1f dB %7s %8s %s\n", name.c_str(), ours, theirs, "",
              ("<= " + std::to_string(static_cast<int>(target))).c_str(), ok ? "ok" : "SHORT");
  std::fflush(stdout);
  return ok;
}

int Run() {
  TWAVSample sample(2, sfFloat32, InFrames, false);
  const std::span<float> values = sample.WritableValues<float>();
  for (int n = 0; n < InFrames; ++n) {
    for (int c = 0; c < 2; ++c)
      values[2 * n + c] =
          static_cast<float>(ToneLevel * std::sin(2 * std::numbers::pi * Tones[c] * n / InRate));
  }
  const long capacity = OutFrames + 1024;
  bench::Buffer<float> ours(2 * static_cast<std::size_t>(capacity)),
      theirs(2 * static_cast<std::size_t>(capacity));
  bench::Table table;
  bool ok = true;
  for (const TCase& test : Cases) {
    TResampler resampler;
    int error = 0;
    SRC_STATE* state = src_new(test.Converter, 2, &error);
    if (state == nullptr) {
      std::printf("libsamplerate: %s\n", src_strerror(error));
      return EXIT_FAILURE;
    }
    int ourFrames = 0;
    long theirFrames = 0;
    std::vector<double> mine, yard;
    for (int round = 0; round <= Rounds; ++round) {
      const double a =
          bench::Seconds([&] { ourFrames = RenderOurs(resampler, sample, test.Quality, ours.Data()); });
      const double b =
          bench::Seconds([&] { theirFrames = RenderTheirs(state, values.data(), theirs.Data(), capacity); });
      if (round > 0) mine.push_back(a), yard.push_back(b);  // the first round warms up
    }
    src_delete(state);
    const std::string q = "q" + std::to_string(test.Quality);
    table.Row(q + " time vs " + test.Yardstick, bench::Median(mine), bench::Median(yard), test.TimeTarget,
              ourFrames == OutFrames && theirFrames >= OutFrames);
    for (int c = 0; c < 2; ++c) {
      ok = ThdRow(q + " THD+N " + std::to_string(static_cast<int>(Tones[c] / 1000)) + " kHz",
                  ThdN(ours.Data(), ourFrames, c, Tones[c]),
                  ThdN(theirs.Data(), static_cast<int>(theirFrames), c, Tones[c]), test.ThdTarget) &&
           ok;
    }
  }
  return table.ExitCode() == EXIT_SUCCESS && ok ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace
}  // namespace orv

int main() { return orv::Run(); }
