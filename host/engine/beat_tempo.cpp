// The tempo of an onset envelope. The envelope's autocorrelation is read at every multiple of a
// candidate beat period up to a few seconds: a pulse that the music keeps shows at all of them. The
// best such period has relatives an octave or two away that fit nearly as well, since the music
// also repeats at its bars and moves at its eighths; among these a preference for tempos near
// 120 BPM decides, as a listener tapping along would.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "host/engine/beat_tracker.h"

namespace orv {
namespace {

constexpr double BaselineSeconds = 0.5;     // half the width of the baseline's moving mean
constexpr double SmoothingSeconds = 0.008;  // spread of the smoothing
constexpr double LongestLagSeconds = 6.0;
constexpr int MostMultiples = 8;
constexpr double TempoGridStep = 0.002;  // relative step of the tempo grid
constexpr double PriorCentre = 120.0;    // BPM
constexpr double FamilyOctaves = 1.5;    // spread of the weak preference that picks the pulse
constexpr double OctaveOctaves = 0.75;   // spread of the preference that picks its octave
constexpr double RelativeSearch = 0.03;  // where an octave relative's own peak is looked for
constexpr double LeastConfidence = 0.15;
constexpr double SecondsPerMinute = 60.0;

// Unbiased autocorrelation of the envelope less its mean, lags 0 .. Last.
std::vector<double> Autocorrelation(std::span<const float> x, int last) {
  const auto n = static_cast<int>(x.size());
  const double mean = std::accumulate(x.begin(), x.end(), 0.0) / n;
  std::vector<float> z(x.size());
  std::transform(x.begin(), x.end(), z.begin(), [mean](float v) { return static_cast<float>(v - mean); });
  std::vector<double> r(static_cast<std::size_t>(last) + 1, 0.0);
  constexpr int Lanes = 8;  // independent sums, so that the products need not wait for each other
  for (int lag = 0; lag <= last; ++lag) {
    float sums[Lanes] = {};
    const float* a = z.data();
    const float* b = z.data() + lag;
    const int count = n - lag;
    int i = 0;
    for (; i + Lanes <= count; i += Lanes)
      for (int k = 0; k < Lanes; ++k) sums[k] += a[i + k] * b[i + k];
    float sum = 0.0f;
    for (; i < count; ++i) sum += a[i] * b[i];
    for (const float part : sums) sum += part;
    r[static_cast<std::size_t>(lag)] = sum / count;
  }
  return r;
}

double ValueAt(const std::vector<double>& r, double lag) {
  const auto i = static_cast<std::size_t>(lag);
  if (i + 1 >= r.size()) return r.back();
  const double f = lag - static_cast<double>(i);
  return r[i] + f * (r[i + 1] - r[i]);
}

// How well the envelope repeats at every multiple of Period, relative to its variance.
double CombFit(const std::vector<double>& r, double period) {
  const double last = static_cast<double>(r.size() - 1);
  double sum = 0.0;
  int count = 0;
  for (int k = 1; k <= MostMultiples && k * period <= last; ++k, ++count) sum += ValueAt(r, k * period);
  return count == 0 || r[0] <= 0.0 ? 0.0 : sum / count / r[0];
}

// A preference for tempos near the centre, falling off over Spread octaves.
double Prior(double tempo, double spread) {
  const double octaves = std::log2(tempo / PriorCentre) / spread;
  return std::exp(-0.5 * octaves * octaves);
}

double PeriodOf(double tempo, double rate) { return SecondsPerMinute * rate / tempo; }

// The best tempo of the grid within Lowest .. Highest by the comb fit times Weight, refined between
// grid points.
template <typename Weight>
double BestTempo(const std::vector<double>& r, double rate, double lowest, double highest, Weight weight) {
  const double step = std::log1p(TempoGridStep);
  const int points = std::max(1, static_cast<int>(std::log(highest / lowest) / step) + 1);
  std::vector<double> score(static_cast<std::size_t>(points));
  for (int i = 0; i < points; ++i) {
    const double tempo = lowest * std::exp(i * step);
    score[static_cast<std::size_t>(i)] = CombFit(r, PeriodOf(tempo, rate)) * weight(tempo);
  }
  const auto best = static_cast<int>(std::max_element(score.begin(), score.end()) - score.begin());
  double offset = 0.0;
  if (best > 0 && best + 1 < points) {
    const auto at = static_cast<std::size_t>(best);
    const double a = score[at - 1], b = score[at], c = score[at + 1];
    const double curve = a - 2 * b + c;
    if (curve < 0.0) offset = std::clamp(0.5 * (a - c) / curve, -0.5, 0.5);
  }
  return lowest * std::exp((best + offset) * step);
}

}  // namespace

std::vector<float> PulseEnvelope(const TOnsetTrack& track) {
  const std::span<const float> e = track.Envelope;
  const auto n = static_cast<int>(e.size());
  std::vector<float> out(e.size(), 0.0f);
  if (n == 0) return out;
  // The baseline: a moving mean over a second, from running sums.
  const int half = std::max(1, static_cast<int>(std::lround(BaselineSeconds * track.Rate)));
  std::vector<double> sums(e.size() + 1, 0.0);
  for (int i = 0; i < n; ++i)
    sums[static_cast<std::size_t>(i) + 1] =
        sums[static_cast<std::size_t>(i)] + e[static_cast<std::size_t>(i)];
  std::vector<float> rise(e.size());
  for (int i = 0; i < n; ++i) {
    const int first = std::max(0, i - half), last = std::min(n, i + half + 1);
    const double mean =
        (sums[static_cast<std::size_t>(last)] - sums[static_cast<std::size_t>(first)]) / (last - first);
    rise[static_cast<std::size_t>(i)] =
        std::max(0.0f, static_cast<float>(e[static_cast<std::size_t>(i)] - mean));
  }
  // A short Gaussian.
  const double sigma = std::max(0.5, SmoothingSeconds * track.Rate);
  const int reach = static_cast<int>(std::ceil(3 * sigma));
  std::vector<float> kernel(2 * static_cast<std::size_t>(reach) + 1);
  for (std::size_t tap = 0; tap < kernel.size(); ++tap) {
    const double k = static_cast<double>(tap) - reach;
    kernel[tap] = static_cast<float>(std::exp(-0.5 * k * k / (sigma * sigma)));
  }
  const float total = std::accumulate(kernel.begin(), kernel.end(), 0.0f);
  for (float& k : kernel) k /= total;
  for (int i = 0; i < n; ++i) {
    float sum = 0.0f;
    for (int tap = 0; tap <= 2 * reach; ++tap) {
      const int j = i + tap - reach;
      if (j >= 0 && j < n) sum += kernel[static_cast<std::size_t>(tap)] * rise[static_cast<std::size_t>(j)];
    }
    out[static_cast<std::size_t>(i)] = sum;
  }
  return out;
}

double EstimateTempo(const TOnsetTrack& track, TTempoRange range) {
  const std::vector<float> x = PulseEnvelope(track);
  const double rate = track.Rate;
  const int longest = std::min(static_cast<int>(x.size()) / 2, static_cast<int>(LongestLagSeconds * rate));
  if (rate <= 0.0 || range.Lowest <= 0.0 || range.Highest <= range.Lowest ||
      longest < PeriodOf(range.Highest, rate) * 2)
    return 0.0;
  const std::vector<double> r = Autocorrelation(x, longest);
  if (r[0] <= 0.0) return 0.0;

  const double best = BestTempo(r, rate, range.Lowest, range.Highest,
                                [](double tempo) { return Prior(tempo, FamilyOctaves); });
  // The best tempo's octave relatives, each at its own peak.
  struct TCandidate {
    double Tempo, Fit;
  };
  std::vector<TCandidate> relatives;
  double strongest = 0.0;
  for (int octave = -3; octave <= 3; ++octave) {
    const double guess = best * std::exp2(octave);
    const double lowest = std::max(range.Lowest, guess * (1.0 - RelativeSearch));
    const double highest = std::min(range.Highest, guess * (1.0 + RelativeSearch));
    if (lowest >= highest) continue;
    const double tempo = BestTempo(r, rate, lowest, highest, [](double) { return 1.0; });
    const double fit = CombFit(r, PeriodOf(tempo, rate));
    // A pulse that the envelope does not repeat at one beat is only a share of a longer period
    // (a click where a loop joins, every bar or two).
    if (ValueAt(r, PeriodOf(tempo, rate)) < LeastConfidence * r[0]) continue;
    relatives.push_back({tempo, fit});
    strongest = std::max(strongest, fit);
  }
  if (relatives.empty() || strongest < LeastConfidence) return 0.0;
  // Relatives fit alike, the slower ones often a little better as they also fit the bars: the
  // preference for middle tempos decides.
  const auto chosen =
      std::max_element(relatives.begin(), relatives.end(), [](const TCandidate& a, const TCandidate& b) {
        return a.Fit * Prior(a.Tempo, OctaveOctaves) < b.Fit * Prior(b.Tempo, OctaveOctaves);
      });
  return chosen->Tempo;
}

}  // namespace orv
