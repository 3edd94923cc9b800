// The "Pro" methods' envelope work, measured on a synthetic vowel: shifted in pitch with the
// formant factor 1 its first two formants stay where a vowel sung at the new pitch has them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "audio/engines/stretch_binding.h"
#include "stretch_signal.h"

namespace orv::engine {
namespace {

using namespace test;

struct TFormant {
  double Hz, Bandwidth;
};
constexpr std::array<TFormant, 3> Vowel{{{700, 90}, {1220, 110}, {2600, 160}}};
constexpr double TopHz = 5000;

double Resonances(double hz) {
  double gain = 1;
  for (const TFormant& f : Vowel) gain *= f.Hz * f.Hz / std::hypot(f.Hz * f.Hz - hz * hz, f.Bandwidth * hz);
  return gain;
}

// A steady vowel on Pitch: harmonics shaped by the resonances, mono.
std::vector<float> Sung(double pitch, double seconds) {
  const int frames = static_cast<int>(seconds * Rate);
  std::vector<float> v(static_cast<std::size_t>(frames), 0.0f);
  for (int h = 1; h * pitch < TopHz; ++h) {
    const double a = 0.05 * Resonances(h * pitch) / std::sqrt(h);
    for (int i = 0; i < frames; ++i)
      v[i] += static_cast<float>(a * std::sin(2 * std::numbers::pi * h * pitch * i / Rate + h));
  }
  return v;
}

// The frequency of the harmonic envelope's peak between Low and High: the loudest harmonic there and
// the parabola through it and its neighbours, in decibels.
double FormantHz(const std::vector<double>& x, double pitch, double low, double high) {
  const auto level = [&](int h) { return 20 * std::log10(Magnitude(x, h * pitch) + 1e-12); };
  int best = static_cast<int>(std::ceil(low / pitch));
  for (int h = best; h * pitch <= high; ++h)
    if (level(h) > level(best)) best = h;
  const double a = level(best - 1), b = level(best), c = level(best + 1);
  const double bend = a - 2 * b + c;
  const double offset = bend < 0 ? std::clamp(0.5 * (a - c) / bend, -0.5, 0.5) : 0.0;
  return (best + offset) * pitch;
}

TEST(StretchFormants, ProModesKeepTheFormantsOfAShiftedVowel) {
  constexpr double Pitch = 150, Ratio = 1.3348398541700344;  // +5 semitones
  constexpr int Order = 128;
  const std::vector<float> input = Sung(Pitch, 1.0);
  const int frames = static_cast<int>(input.size());
  const std::vector<double> reference = Channel(Sung(Pitch * Ratio, 1.0), 1, 0, frames / 4, frames / 2);
  const std::array<double, 2> f1{FormantHz(reference, Pitch * Ratio, 450, 950),
                                 FormantHz(reference, Pitch * Ratio, 1000, 1600)};
  for (const int mode : {smProDefault, smProTransient}) {
    const std::vector<double> kept =
        Channel(Stretch(input, 1, mode, 1, Ratio, Order, 1), 1, 0, frames / 4, frames / 2);
    const std::vector<double> moved =
        Channel(Stretch(input, 1, mode, 1, Ratio), 1, 0, frames / 4, frames / 2);
    EXPECT_NEAR(FormantHz(kept, Pitch * Ratio, 450, 950) / f1[0], 1, 0.05) << mode;
    EXPECT_NEAR(FormantHz(kept, Pitch * Ratio, 1000, 1600) / f1[1], 1, 0.05) << mode;
    // Without the envelope work the vowel's resonances move with the pitch.
    EXPECT_GT(FormantHz(moved, Pitch * Ratio, 450, 1300) / f1[0], 1.15) << mode;
  }
}

}  // namespace
}  // namespace orv::engine
