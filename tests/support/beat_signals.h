// Drum patterns for the tempo tests: kick, snare and hat on a sixteenth grid, rendered into
// interleaved float frames, with a tone and silence beside them.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string_view>
#include <vector>

namespace orv::test {

// Each voice string is indexed from 0 to 15, so it must hold at least this many characters.
inline constexpr int StepsPerBar = 16;

// One bar per voice: 'x' a hit on that sixteenth.
struct TDrumBar {
  // These are views, not copies: the text behind them must outlive the bar, as string literals do.
  std::string_view Kick, Snare, Hat;
};

inline constexpr TDrumBar RockBar{"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x."};
// The hats here fall on steps 2, 6, 10 and 14, the very steps that swing delays.
inline constexpr TDrumBar FloorBar{"x...x...x...x...", "....x.......x...", "..x...x...x...x."};

// Bars of the pattern at Tempo, Channels interleaved; Swing delays the off-beat eighths by that
// share of an eighth.
inline std::vector<float> DrumFrames(const TDrumBar& bar, double tempo, int bars, int rate, int channels,
                                     double swing = 0.0) {
  // Seconds per sixteenth: 60 / 120 / 4 = 0.125 at tempo 120, so a bar lasts 2 s.
  const double step = 60.0 / tempo / 4;
  const auto frames = static_cast<std::size_t>(std::lround(bars * StepsPerBar * step * rate));
  std::vector<float> mono(frames, 0.0f);
  // The fixed seed gives the same noise on each call; snare and hat draw from this one generator,
  // so adding a hit changes the noise of the later ones.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  // Mixes a voice in by adding, so overlapping hits sum. The voice is called once per frame in
  // time order, which the stateful kick and hat rely on, and a tail past the last frame is cut.
  const auto add = [&](double at, double seconds, auto&& voice) {
    const auto first = static_cast<std::size_t>(std::lround(at * rate));
    for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * rate) && first + i < frames; ++i)
      mono[first + i] += static_cast<float>(voice(static_cast<double>(i) / rate));
  };
  for (int b = 0; b < bars; ++b) {
    for (int s = 0; s < StepsPerBar; ++s) {
      // An eighth is two steps, hence the factor 2: a swing of 0.25 moves step 2 to 2.5, while the
      // odd steps stay put.
      const double at = (b * StepsPerBar + s + (s % 4 == 2 ? 2 * swing : 0.0)) * step;
      if (bar.Kick[static_cast<std::size_t>(s)] == 'x') {
        // The pitch falls from 150 Hz towards 50 Hz, so the phase is summed frame by frame;
        // multiplying the current pitch by t would bend the sweep.
        double phase = 0.0;
        add(at, 0.3, [&](double t) {
          phase += 2 * std::numbers::pi * (50.0 + 100.0 * std::exp(-t / 0.03)) / rate;
          return 0.8 * std::sin(phase) * std::exp(-t / 0.15);
        });
      }
      if (bar.Snare[static_cast<std::size_t>(s)] == 'x')
        add(at, 0.2, [&](double t) { return 0.4 * noise(random) * std::exp(-t / 0.05); });
      if (bar.Hat[static_cast<std::size_t>(s)] == 'x') {
        // The difference of neighbouring noise samples weakens the low frequencies, which leaves a
        // hiss.
        float last = 0.0f;
        add(at, 0.08, [&](double t) {
          const float n = noise(random), high = n - last;
          last = n;
          return 0.15 * high * std::exp(-t / 0.02);
        });
      }
    }
  }
  std::vector<float> out(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = mono[i];
  return out;
}

inline std::vector<float> ToneFrames(double hz, double seconds, int rate) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  return out;
}

// Syllable-like bursts at random gaps, some four a second: onsets without a pulse.
inline std::vector<float> IrregularBursts(double seconds, int rate, unsigned seed) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate));
  std::mt19937 random(seed);
  std::exponential_distribution<double> gap(4.0);
  std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
  const double length = 0.15;
  // Stopping two burst lengths before the end keeps every burst inside the buffer, so the inner
  // loop needs no bounds check. At 0.4 s or less the result is silence.
  for (double t = 0.1; t < seconds - 2 * length; t += length / 2 + gap(random)) {
    const auto first = static_cast<std::size_t>(t * rate);
    const double hz = 150.0 + 100.0 * spread(random);
    for (std::size_t i = 0; i < static_cast<std::size_t>(length * rate); ++i) {
      const double at = static_cast<double>(i) / rate;
      // The half sine swells from zero to full at 75 ms and back; the noise lies outside that
      // envelope.
      out[first + i] += static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * hz * at) *
                                               std::sin(std::numbers::pi * at / length) +
                                           0.05 * spread(random));
    }
  }
  return out;
}

}  // namespace orv::test
