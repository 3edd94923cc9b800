// Signals and measurements shared by the stretch engine's tests: the engine driven block by block
// through its operation table as the stretcher drives it, test tones and the figures taken of them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/engine/stretch_instance.h"

namespace orv::engine::test {

inline constexpr double Rate = 44100;

// Interleaved frames through a new engine of the mode, in blocks of BlockSize, giving exactly
// Round(frames x stretch) frames, as the stretcher's loop does.
inline std::vector<float> Stretch(const std::vector<float>& input, int channels, int mode, double stretch,
                                  double pitch, int formantOrder = 0, float formantFactor = 1,
                                  int blockSize = 256) {
  IStretchEngine* engine = CreateStretchInstance(blockSize, channels, static_cast<float>(Rate), mode);
  const TStretchEngineTable& t = *engine->Table;
  if (formantOrder > 0) {
    t.SetFormantFactor(engine, formantFactor);
    t.SetFormantOrder(engine, formantOrder);
  }
  const int inFrames = static_cast<int>(input.size()) / channels;
  const int outFrames = static_cast<int>(std::lround(inFrames * stretch));
  float p = static_cast<float>(pitch);
  t.SetStretchPitch(engine, static_cast<float>(stretch), &p);
  std::vector<float> out(static_cast<std::size_t>(outFrames) * channels, 0.0f);
  std::array<std::vector<float>, 2> planes;
  int fed = 0, written = 0;
  bool more = true, running = true;
  while (running && written < outFrames) {
    int got = blockSize;
    const int wanted = more ? t.InputWanted(engine) : 0;
    for (auto& plane : planes) plane.assign(std::max(wanted, 3 * blockSize), 0.0f);
    std::array<float*, 2> io{planes[0].data(), planes[1].data()};
    if (more) {
      const int n = std::min(wanted, inFrames - fed);
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) planes[c][i] = input[(fed + i) * channels + c];
      fed += n;
      more = fed < inFrames;
      t.Process(engine, io.data(), wanted, io.data());
    } else if (t.Process(engine, nullptr, 0, io.data()) == -1) {
      running = false;
      got = t.Flush(engine, io.data());
    }
    got = std::min(got, outFrames - written);
    for (int i = 0; i < got; ++i)
      for (int c = 0; c < channels; ++c) out[(written + i) * channels + c] = planes[c][i];
    written += got;
  }
  t.Release(engine);
  return out;
}

inline std::vector<float> Sine(double hz, double seconds, double amplitude, int channels) {
  const int frames = static_cast<int>(seconds * Rate);
  std::vector<float> out(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out[i * channels + c] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / Rate));
  return out;
}

// One channel of interleaved frames First .. First + Count - 1.
inline std::vector<double> Channel(const std::vector<float>& v, int channels, int channel, int first,
                                   int count) {
  std::vector<double> out(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out[i] = v[(first + i) * channels + channel];
  return out;
}

// The magnitude of the Hann-windowed spectrum of X at Hz.
inline double Magnitude(const std::vector<double>& x, double hz) {
  double re = 0, im = 0;
  const double n = static_cast<double>(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n);
    const double a = 2 * std::numbers::pi * hz * i / Rate;
    re += x[i] * w * std::cos(a), im -= x[i] * w * std::sin(a);
  }
  return std::hypot(re, im);
}

// The frequency of the strongest component within a semitone of Near, to a hundredth of a cent.
inline double PeakHz(const std::vector<double>& x, double near) {
  double lo = near * std::pow(2.0, -1.0 / 12), hi = near * std::pow(2.0, 1.0 / 12);
  double best = near;
  for (int pass = 0; pass < 4; ++pass) {
    double bestMag = -1;
    constexpr int Steps = 24;
    for (int s = 0; s <= Steps; ++s) {
      const double hz = lo + (hi - lo) * s / Steps;
      const double m = Magnitude(x, hz);
      if (m > bestMag) bestMag = m, best = hz;
    }
    const double span = (hi - lo) / Steps;
    lo = best - span, hi = best + span;
  }
  return best;
}

inline double Cents(double hz, double reference) { return 1200 * std::log2(hz / reference); }

inline double Rms(const std::vector<double>& x) {
  double sum = 0;
  for (const double v : x) sum += v * v;
  return std::sqrt(sum / static_cast<double>(x.size()));
}

}  // namespace orv::engine::test

namespace orv::engine::test {

// Energy of frames First .. Last - 1 of one channel.
inline double Energy(const std::vector<float>& v, int channels, int first, int last) {
  double sum = 0;
  for (int i = std::max(first, 0); i < last && i * channels < static_cast<int>(v.size()); ++i)
    sum += static_cast<double>(v[i * channels]) * v[i * channels];
  return sum;
}

// The energy centroid of frames First .. Last - 1 of the first channel.
inline double Centroid(const std::vector<float>& v, int channels, int first, int last) {
  double sum = 0, moment = 0;
  for (int i = std::max(first, 0); i < last && i * channels < static_cast<int>(v.size()); ++i) {
    const double e = static_cast<double>(v[i * channels]) * v[i * channels];
    sum += e, moment += e * i;
  }
  return sum > 0 ? moment / sum : -1;
}

// The narrowest span of frames within First .. Last - 1 that holds Share of their energy.
inline int NarrowestSpan(const std::vector<float>& v, int channels, int first, int last, double share) {
  const double total = Energy(v, channels, first, last);
  int best = last - first;
  double inside = 0;
  int lo = first;
  for (int hi = first; hi < last; ++hi) {
    inside += static_cast<double>(v[hi * channels]) * v[hi * channels];
    while (lo < hi && inside - static_cast<double>(v[lo * channels]) * v[lo * channels] >= share * total) {
      inside -= static_cast<double>(v[lo * channels]) * v[lo * channels];
      ++lo;
    }
    if (inside >= share * total) best = std::min(best, hi - lo + 1);
  }
  return best;
}

}  // namespace orv::engine::test
