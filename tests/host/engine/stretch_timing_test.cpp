// Where things land in the stretched output: events at their stretched times from the very start
// to the very end, and attacks that stay as short as they came in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "audio/engines/stretch_binding.h"
#include "stretch_signal.h"

namespace orv::engine {
namespace {

using namespace test;

constexpr double Ms = Rate / 1000;

// Tone bursts with 2 ms edges, the first at the start and the last ending with the input.
std::vector<float> Bursts(const std::vector<int>& starts, int frames, int length) {
  std::vector<float> v(static_cast<std::size_t>(frames) * 2, 0.0f);
  const int edge = static_cast<int>(2 * Ms);
  for (const int start : starts)
    for (int i = 0; i < length && start + i < frames; ++i) {
      const double ramp = std::min({1.0, (i + 1.0) / edge, (length - i) / static_cast<double>(edge)});
      const float x = static_cast<float>(0.5 * ramp * std::sin(2 * std::numbers::pi * 1000 * i / Rate));
      v[2 * (start + i)] = v[2 * (start + i) + 1] = x;
    }
  return v;
}

struct TFactors {
  double Stretch, Pitch;
};

// Where a burst's 1 ms level first reaches half its top within frames First .. Last - 1.
int Onset(const std::vector<float>& v, int first, int last) {
  const int width = static_cast<int>(Ms);
  first = std::max(first, 0);
  last = std::min<int>(last, static_cast<int>(v.size()) / 2);
  std::vector<double> level(static_cast<std::size_t>(std::max(last - first, 0)), 0.0);
  double sum = 0;
  for (int i = first; i < last; ++i) {
    sum += static_cast<double>(v[2 * i]) * v[2 * i];
    if (i - width >= first) sum -= static_cast<double>(v[2 * (i - width)]) * v[2 * (i - width)];
    level[i - first] = sum;
  }
  const double top = *std::max_element(level.begin(), level.end());
  // The level is a sum of squares over a trailing millisecond: half the amplitude is a quarter.
  for (std::size_t i = 0; i < level.size(); ++i)
    if (level[i] >= 0.25 * top) return first + static_cast<int>(i) - width / 2;
  return -1;
}

// Bursts at the start, in the middle and ending with the input start at their stretched times, and
// the first and last keep the level of the middle one: no latency, no lost end. The long window of
// "Tonal" and the grains of the time-domain methods blur an edge more, so they get 10 ms.
TEST(StretchTiming, EventsLandAtTheirStretchedTimesFromStartToEnd) {
  const int frames = static_cast<int>(1.2 * Rate), length = static_cast<int>(40 * Ms);
  const std::vector<int> starts{0, static_cast<int>(0.5 * Rate), frames - length};
  const std::vector<float> input = Bursts(starts, frames, length);
  constexpr std::array<double, StretchModeCount> Tolerance{5, 5, 5, 10, 10, 10};
  for (int mode = 0; mode < StretchModeCount; ++mode) {
    for (const TFactors f : {TFactors{1.6, 1}, {0.6, 1}, {1, 1.3}, {2.5, 0.7}}) {
      const std::vector<float> out = Stretch(input, 2, mode, f.Stretch, f.Pitch);
      std::vector<double> energy;
      for (const int start : starts) {
        const int from = static_cast<int>((start - 60 * Ms) * f.Stretch);
        const int to = static_cast<int>((start + length + 60 * Ms) * f.Stretch);
        EXPECT_NEAR(Onset(out, from, to), start * f.Stretch, Tolerance[mode] * Ms)
            << "mode " << mode << " burst " << start << " stretch " << f.Stretch << " pitch " << f.Pitch;
        energy.push_back(Energy(out, 2, from, to));
      }
      for (const double e : {energy.front(), energy.back()})
        EXPECT_NEAR(10 * std::log10(e / energy[1]), 0, 1.5) << "mode " << mode << " stretch " << f.Stretch;
    }
  }
}

// Single-frame clicks stretched to twice their spacing in the two attack methods: 90% of each
// click's energy within 8 ms, at its stretched time.
TEST(StretchTiming, AttackModesKeepClicksSharpAndInPlace) {
  constexpr double Factor = 2;
  const int frames = static_cast<int>(2 * Rate), spacing = static_cast<int>(0.27 * Rate);
  std::vector<float> input(static_cast<std::size_t>(frames) * 2, 0.0f);
  std::vector<int> clicks;
  for (int t = static_cast<int>(0.1 * Rate); t < frames - spacing / 2; t += spacing) {
    clicks.push_back(t);
    input[2 * t] = input[2 * t + 1] = 0.9f;
  }
  for (const int mode : {smProTransient, smTransient}) {
    const std::vector<float> out = Stretch(input, 2, mode, Factor, 1);
    for (const int t : clicks) {
      const int centre = static_cast<int>(t * Factor), half = spacing / 2;
      EXPECT_LE(NarrowestSpan(out, 2, centre - half, centre + half, 0.9), 8 * Ms)
          << "mode " << mode << " click " << t;
      EXPECT_NEAR(Centroid(out, 2, centre - half, centre + half), centre, 5 * Ms)
          << "mode " << mode << " click " << t;
    }
  }
}

}  // namespace
}  // namespace orv::engine

namespace orv::engine {
namespace {

using namespace test;

// Clicks over a steady tone: the clicks stay as sharp (measured on the second difference, which
// all but removes the tone), and the tone runs through each attack and its span without a dip.
TEST(StretchTiming, AttacksOverAToneKeepTheToneWhole) {
  constexpr double Factor = 2, Hz = 220;
  const int frames = static_cast<int>(2 * Rate), spacing = static_cast<int>(0.27 * Rate);
  std::vector<float> input = Sine(Hz, 2, 0.2, 2);
  std::vector<int> clicks;
  for (int t = static_cast<int>(0.1 * Rate); t < frames - spacing / 2; t += spacing) {
    clicks.push_back(t);
    input[2 * t] += 0.9f, input[2 * t + 1] += 0.9f;
  }
  const int window = static_cast<int>(40 * Ms);
  const auto tone = [&](const std::vector<float>& v, int centre) {
    return Magnitude(Channel(v, 2, 0, centre - window / 2, window), Hz);
  };
  for (const int mode : {smProTransient, smTransient}) {
    const std::vector<float> out = Stretch(input, 2, mode, Factor, 1);
    std::vector<float> edges(out.size(), 0.0f);
    for (std::size_t i = 4; i < out.size(); i += 2) edges[i] = out[i] - 2 * out[i - 2] + out[i - 4];
    for (const int t : clicks) {
      const int centre = static_cast<int>(t * Factor), half = spacing / 2;
      EXPECT_LE(NarrowestSpan(edges, 2, centre - half, centre + half, 0.9), 8 * Ms)
          << "mode " << mode << " click " << t;
      if (centre + half + window > static_cast<int>(out.size()) / 2) continue;
      const double steady = tone(out, centre + half);
      for (int at = centre - half / 2; at <= centre + half / 2; at += window / 4)
        EXPECT_NEAR(20 * std::log10(tone(out, at) / steady), 0, 1.5)
            << "mode " << mode << " click " << t << " at " << at;
    }
  }
}

}  // namespace
}  // namespace orv::engine
