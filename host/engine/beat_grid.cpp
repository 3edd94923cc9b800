// Beats that follow a pulse: of all chains of envelope positions, the one that collects the most
// onset strength while each step stays close to one beat period, found by dynamic programming.
// Each beat is then placed between envelope values by the peak it sits on, and its tempo is the
// slope of a grid through the beats around it, counted in whole periods so that a beat the music
// leaves out does not halve the tempo.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "host/engine/beat_tracker.h"

namespace orv {
namespace {

constexpr double Tightness = 100.0;  // cost of a step off the period, per squared log ratio
constexpr double EdgeShare = 0.5;    // beats at either end weaker than this share of the rms go
constexpr int LeastBeats = 4;
constexpr int SlopeReach = 16;  // periods on each side of a beat that give its tempo
constexpr int FitPasses = 2;
// Beats farther off the grid than this share of a period, or than this time, are strays.
constexpr double StrayShare = 0.125;
constexpr double StraySeconds = 0.035;
constexpr double SecondsPerMinute = 60.0;

double StrengthNear(std::span<const float> x, std::size_t at) {
  const std::size_t first = at > 0 ? at - 1 : 0, last = std::min(x.size() - 1, at + 1);
  return *std::max_element(x.begin() + static_cast<std::ptrdiff_t>(first),
                           x.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

// The beat's place refined to the top of the parabola through the peak it sits on.
double Refined(std::span<const float> x, std::size_t at) {
  if (at == 0 || at + 1 >= x.size()) return static_cast<double>(at);
  const double a = x[at - 1], b = x[at], c = x[at + 1];
  const double curve = a - 2 * b + c;
  if (b < a || b < c || curve >= 0.0) return static_cast<double>(at);
  return static_cast<double>(at) + std::clamp(0.5 * (a - c) / curve, -0.5, 0.5);
}

// The slope of the grid through the beats within reach of beat I. The grid is anchored at the beat
// that brings the most others onto it; beats off that grid (a stretch where the chain followed the
// off-beats, or an onset beside the beat) are left out, and the slope is fitted to the rest.
double LocalPeriod(const std::vector<double>& position, std::size_t i, double period, double rate) {
  const double reach = SlopeReach * period;
  std::size_t from = i, to = i;
  while (from > 0 && position[i] - position[from - 1] <= reach) --from;
  while (to + 1 < position.size() && position[to + 1] - position[i] <= reach) ++to;
  double slope = period;
  const double stray = std::min(StrayShare, StraySeconds * rate / period);
  for (int pass = 0; pass < FitPasses; ++pass) {
    std::size_t anchor = i, most = 0;
    for (std::size_t a = from; a <= to; ++a) {
      std::size_t on = 0;
      for (std::size_t k = from; k <= to; ++k) {
        const double u = (position[k] - position[a]) / slope;
        on += std::fabs(u - std::round(u)) <= stray;
      }
      if (on > most || (on == most && (a > i ? a - i : i - a) < (anchor > i ? anchor - i : i - anchor)))
        most = on, anchor = a;
    }
    double count = 0, sn = 0, sp = 0, snn = 0, snp = 0;
    for (std::size_t k = from; k <= to; ++k) {
      const double u = (position[k] - position[anchor]) / slope, n = std::round(u);
      if (std::fabs(u - n) > stray) continue;
      const double p = position[k] - position[anchor];
      count += 1, sn += n, sp += p, snn += n * n, snp += n * p;
    }
    const double denominator = count * snn - sn * sn;
    if (count < 2 || !(denominator > 0.0)) break;
    const double fitted = (count * snp - sn * sp) / denominator;
    if (!(fitted > 0.0)) break;
    slope = fitted;
  }
  return slope;
}

}  // namespace

std::vector<TTrackedBeat> TrackBeats(const TOnsetTrack& track, double tempo) {
  std::vector<float> x = PulseEnvelope(track);
  const auto n = static_cast<int>(x.size());
  if (n == 0 || tempo <= 0.0 || track.Rate <= 0.0) return {};
  const double period = SecondsPerMinute * track.Rate / tempo;
  // Onsets count in units of their spread, as the step costs do.
  const double mean = std::accumulate(x.begin(), x.end(), 0.0) / n;
  double spread = 0.0;
  for (float v : x) spread += (v - mean) * (v - mean);
  spread = std::sqrt(spread / n);
  if (!(spread > 0.0)) return {};
  for (float& v : x) v = static_cast<float>(v / spread);

  // The best chain ending at each position, and the position before it.
  const int nearest = std::max(1, static_cast<int>(std::lround(period / 2))),
            farthest = std::max(nearest, static_cast<int>(std::lround(period * 2)));
  std::vector<double> cost(static_cast<std::size_t>(farthest - nearest) + 1);
  for (int step = nearest; step <= farthest; ++step) {
    const double ratio = std::log(step / period);
    cost[static_cast<std::size_t>(step - nearest)] = Tightness * ratio * ratio;
  }
  std::vector<double> score(x.size());
  std::vector<int> before(x.size(), -1);
  for (int t = 0; t < n; ++t) {
    double best = 0.0;
    int from = -1;
    for (int step = nearest; step <= farthest && t - step >= 0; ++step) {
      const double s =
          score[static_cast<std::size_t>(t - step)] - cost[static_cast<std::size_t>(step - nearest)];
      if (s > best) best = s, from = t - step;
    }
    score[static_cast<std::size_t>(t)] = x[static_cast<std::size_t>(t)] + best;
    before[static_cast<std::size_t>(t)] = from;
  }
  // The chain's end lies within the last period.
  const int tail = std::max(0, n - static_cast<int>(std::ceil(period)));
  int at = static_cast<int>(std::max_element(score.begin() + tail, score.end()) - score.begin());
  std::vector<std::size_t> chain;
  for (; at >= 0; at = before[static_cast<std::size_t>(at)]) chain.push_back(static_cast<std::size_t>(at));
  std::reverse(chain.begin(), chain.end());

  // Weak beats at the ends are the chain running on through silence.
  std::vector<double> strength(chain.size());
  std::transform(chain.begin(), chain.end(), strength.begin(),
                 [&](std::size_t i) { return StrengthNear(x, i); });
  double power = 0.0;
  for (double s : strength) power += s * s;
  const double edge = EdgeShare * std::sqrt(power / std::max<std::size_t>(1, strength.size()));
  std::size_t first = 0, last = chain.size();
  while (first < last && strength[first] < edge) ++first;
  while (last > first && strength[last - 1] < edge) --last;
  if (static_cast<int>(last - first) < LeastBeats) return {};

  std::vector<double> position;
  for (std::size_t i = first; i < last; ++i) position.push_back(Refined(x, chain[i]));
  std::vector<TTrackedBeat> beats(position.size());
  for (std::size_t i = 0; i < position.size(); ++i)
    beats[i] = {position[i], SecondsPerMinute * track.Rate / LocalPeriod(position, i, period, track.Rate)};
  return beats;
}

}  // namespace orv
