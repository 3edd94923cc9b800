#include "editor/tools/reverb_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tool_signals.h"

namespace orv {
namespace {

using test::Fill;
using test::Noise;
using test::Rate;
using test::ValuesOf;

// A decaying stereo impulse without DC or silence at its ends, so that the filter takes it as it is;
// the filter scales it to unit energy in its louder channel.
std::vector<float> RoomImpulse(int frames, std::vector<double>& scaled) {
  std::vector<float> h = Noise(static_cast<std::size_t>(frames) * 2, 7);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < 2; ++c) h[2 * i + c] *= static_cast<float>(std::exp(-4.0 * i / frames));
  for (int c = 0; c < 2; ++c) {
    double mean = 0;
    for (int i = 0; i < frames; ++i) mean += h[2 * i + c] / frames;
    for (int i = 0; i < frames; ++i) h[2 * i + c] -= static_cast<float>(mean);
  }
  std::array<double, 2> energy{};
  for (std::size_t i = 0; i < h.size(); ++i) energy[i % 2] += static_cast<double>(h[i]) * h[i];
  const double gain = 1 / std::sqrt(std::max(energy[0], energy[1]));
  scaled.assign(h.begin(), h.end());
  for (double& v : scaled) v *= gain;
  return h;
}

struct ReverbCase {
  const char* name;
  TReverbSettings settings;
  int first, last;
};

// The result against the direct sum: dry x the input plus wet x the input (silenced outside the range
// unless it is used) convolved with the scaled impulse, delayed by the delay's frames, over the range
// and its tail; the sample grows where the tail passes its end.
TEST(ReverbTool, MatchesDirectConvolution) {
  constexpr int Frames = 30000, Taps = 2000;
  std::vector<double> h;
  TWAVSample impulse;
  Fill(impulse, 2, Rate, RoomImpulse(Taps, h));
  const std::vector<float> x = Noise(2 * Frames, 3);
  for (const ReverbCase& c : {ReverbCase{"defaults", {}, 0, Frames - 1},
                              {"inner range, outside used", {0, 200, 128, true, true}, 10000, 19999},
                              {"no tail", {0, 256, 64, false, false}, 10000, 19999},
                              {"delayed", {100, 0, 256, false, true}, 10000, 19999},
                              {"early", {-20, 256, 256, false, true}, 10000, 19999}}) {
    SCOPED_TRACE(c.name);
    TWAVSample sample;
    Fill(sample, 2, Rate, x);
    const int delay = static_cast<int>(std::lround(c.settings.Delay * Rate / 1000.0));
    const int tail = c.settings.AddTail ? Taps - 1 + delay : 0;
    EXPECT_EQ(ApplyReverb(sample, impulse, c.first, c.last, c.settings), c.last + tail);
    const double dry = c.settings.Dry / 256.0, wet = c.settings.Wet / 256.0;
    const int end = std::max(Frames - 1, c.last + tail);
    ASSERT_EQ(sample.Length(), end + 1);
    const std::vector<float> y = ValuesOf(sample);
    double error = 0, level = 0;
    for (int n = 0; n <= end; ++n) {
      for (int ch = 0; ch < 2; ++ch) {
        const double original = n < Frames ? x[2 * n + ch] : 0.0;
        double want = original;
        if (n >= c.first && n <= c.last + tail) {
          double sum = 0;
          for (int k = 0; k < Taps; ++k) {
            const int m = n - k - delay;
            if (m < 0 || m >= Frames || (!c.settings.UseOutside && (m < c.first || m > c.last))) continue;
            sum += h[2 * k + ch] * x[2 * m + ch];
          }
          want = (n > c.last ? original : dry * original) + wet * sum;
        }
        error += (y[2 * n + ch] - want) * (y[2 * n + ch] - want);
        level += want * want;
      }
    }
    EXPECT_LT(10 * std::log10(error / level), -100.0);
  }
}

// An impulse recorded at twice the sample's rate takes the sample up to its rate; the delay still
// counts milliseconds there, so a click 50 ms in comes back at 150 ms and not at 100.
TEST(ReverbTool, DelayHoldsAtTheImpulsesHigherRate) {
  TWAVSample impulse, sample;
  Fill(impulse, 1, 2 * Rate, {1.0f, -1.0f});
  std::vector<float> x(Rate / 2, 0.0f);
  x[Rate / 20] = 1.0f;
  Fill(sample, 1, Rate, x);
  ApplyReverb(sample, impulse, 0, Rate / 2 - 1, {.Delay = 100, .Dry = 0, .Wet = 256});
  ASSERT_EQ(sample.SampleRate(), 2 * Rate);
  const std::vector<float> y = ValuesOf(sample);
  const auto peak =
      std::max_element(y.begin(), y.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
  EXPECT_NEAR(static_cast<double>(peak - y.begin()), 2 * Rate * 0.15, 4.0);
}

// The next dialog opens the impulse loaded last; with no recent file it keeps the one it had.
TEST(ReverbTool, ImpulseFileFollowsTheRecentFiles) {
  ImpulseFileName() = DefaultImpulseFile("C:\\Orvane\\Data\\");
  EXPECT_EQ(ImpulseFileName(), "C:\\Orvane\\Data\\Reverb\\Default.wav");
  RememberImpulseFile({});
  EXPECT_EQ(ImpulseFileName(), "C:\\Orvane\\Data\\Reverb\\Default.wav");
  const std::vector<std::string> recent = {"D:\\Rooms\\Hall.wav", "D:\\Rooms\\Plate.wav"};
  RememberImpulseFile(recent);
  EXPECT_EQ(ImpulseFileName(), "D:\\Rooms\\Hall.wav");
}

}  // namespace
}  // namespace orv
