// Signals and measurements shared by the tool tests: samples filled from values, tones, noise, and the
// level and frequency of what comes out.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <random>
#include <span>
#include <vector>

#include "audio/sample/wav_sample.h"

namespace orv::test {

inline constexpr int Rate = 44100;

inline void Fill(TWAVSample& sample, int chans, int rate, const std::vector<float>& values) {
  sample.SetFormat(static_cast<std::uint8_t>(chans), sfFloat32);
  ASSERT_TRUE(sample.SetLength(static_cast<int>(values.size()) / chans, false));
  if (!values.empty()) std::memcpy(sample.WritableData(), values.data(), values.size() * sizeof(float));
  sample.SetSampleRate(rate, 0);
  sample.Changed();
}

inline std::vector<float> ValuesOf(const TWAVSample& sample) {
  const std::span<const float> values = sample.Values<float>();
  return {values.begin(), values.end()};
}

// Every channel the same tone.
inline std::vector<float> Sine(int frames, int chans, double frequency, double amplitude, int rate = Rate) {
  std::vector<float> values(static_cast<std::size_t>(frames) * chans);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < chans; ++c)
      values[static_cast<std::size_t>(i) * chans + c] =
          static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate));
  return values;
}

inline std::vector<float> Noise(std::size_t count, unsigned seed, float amplitude = 0.5f) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(-amplitude, amplitude);
  std::vector<float> values(count);
  for (float& v : values) v = value(random);
  return values;
}

// One channel of frames First..Last.
inline std::vector<double> Channel(const TWAVSample& sample, int channel, int first, int last) {
  const std::span<const float> values = sample.Values<float>();
  std::vector<double> out;
  for (int i = first; i <= last; ++i)
    out.push_back(values[static_cast<std::size_t>(i) * sample.NumChans() + channel]);
  return out;
}

inline double Rms(std::span<const double> values) {
  double sum = 0;
  for (const double v : values) sum += v * v;
  return values.empty() ? 0 : std::sqrt(sum / static_cast<double>(values.size()));
}

// The amplitude of the component at Frequency (Hz), by correlation with a Hann-windowed complex tone.
inline double ToneAmplitude(std::span<const double> values, double frequency, int rate = Rate) {
  std::complex<double> sum = 0;
  double window = 0;
  const double n = static_cast<double>(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
    sum += values[i] * w * std::polar(1.0, -2 * std::numbers::pi * frequency * static_cast<double>(i) / rate);
    window += w;
  }
  return 2 * std::abs(sum) / window;
}

// The level of a band, as the average of tone amplitudes across it.
inline double BandLevel(std::span<const double> values, double low, double high, int rate = Rate) {
  double sum = 0;
  int count = 0;
  for (double hz = low; hz <= high; hz += (high - low) / 16, ++count) sum += ToneAmplitude(values, hz, rate);
  return sum / count;
}

// The frequency of a tone from its zero crossings (upward, interpolated), over the middle of the values.
inline double ToneFrequency(std::span<const double> values, int rate = Rate) {
  double firstCrossing = -1, lastCrossing = -1;
  int crossings = 0;
  for (std::size_t i = values.size() / 8; i + 1 < values.size() * 7 / 8; ++i) {
    if (values[i] < 0 && values[i + 1] >= 0) {
      const double at = static_cast<double>(i) + values[i] / (values[i] - values[i + 1]);
      if (firstCrossing < 0) firstCrossing = at;
      lastCrossing = at;
      ++crossings;
    }
  }
  return crossings < 2 ? 0 : (crossings - 1) * rate / (lastCrossing - firstCrossing);
}

}  // namespace orv::test
