#include "host/engine/stretch_time_domain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/engine/stretch_kernels.h"

namespace orv::engine {
namespace {

constexpr double AnalysisRate = 5512.5;  // the pitch and the first search step work at about this rate
constexpr int CoarseAbove = 24;          // search radii beyond this are first scanned in the block means
constexpr int MaxSpread = 8;             // frames between the points of the search's parabola, at most
constexpr int FractionTaps = 8;          // of the fractional delay that reads a grain
constexpr int FractionReach = FractionTaps / 2;  // its taps on each side of the point read

}  // namespace

void TPitchSyncStretcher::Configure(int channels, double sampleRate, const TTimeDomainSettings& settings) {
  channels_ = channels;
  sampleRate_ = sampleRate;
  settings_ = settings;
  decimation_ = std::max(1, static_cast<int>(std::lround(sampleRate / AnalysisRate)));
  const double rate = sampleRate / decimation_;
  minLag_ = std::max(2, static_cast<int>(rate / settings.HighestHz));
  maxLag_ = std::max(minLag_ + 2, static_cast<int>(std::ceil(rate / settings.LowestHz)));
  yinWindow_ = maxLag_;
  yinReach_ = (yinWindow_ + maxLag_) * decimation_ / 2 + 2 * decimation_;
  minHop_ = std::max(8, static_cast<int>(settings.MinHopSeconds * sampleRate));
  unvoicedHop_ = std::max(8, static_cast<int>(settings.UnvoicedHopSeconds * sampleRate));
  const int longestPeriod = maxLag_ * decimation_;
  maxHop_ = std::max(minHop_ + longestPeriod, unvoicedHop_) + 2;
  maxRadius_ = std::max(longestPeriod / 2 + 2, unvoicedHop_ / 2 + 2);
  difference_.assign(static_cast<std::size_t>(maxLag_) + 2, 0.0f);
  SetRatio(ratio_);
}

void TPitchSyncStretcher::SetRatio(double ratio) {
  ratio_ = ratio;
  Reset();
}

void TPitchSyncStretcher::Reset() {
  in_.Reset(channels_);
  mono_.Reset(1);
  decimated_.Reset(1);
  acc_.Reset(channels_);
  weight_.Reset(1);
  mark_ = 0;
  previousStart_ = previousMark_ = 0;
  hop_ = 0;
  first_ = true;
  decimatedSum_ = 0;
  decimatedCount_ = 0;
}

std::int64_t TPitchSyncStretcher::InputFor(std::int64_t outputEnd) const {
  if (outputEnd <= 0) return 0;
  return static_cast<std::int64_t>(std::ceil((outputEnd + 2.0 * maxHop_) / ratio_)) + Reach();
}

void TPitchSyncStretcher::Push(const float* const* src, int frames, TPlanarFifo& out) {
  if (frames > 0) {
    const std::int64_t old = in_.End();
    in_.Append(src, frames);
    mono_.Append(nullptr, frames);
    float* mono = mono_.Data(0) + (old - mono_.Start());
    for (int c = 0; c < channels_; ++c)
      for (int i = 0; i < frames; ++i) mono[i] += in_.Data(c)[old - in_.Start() + i];
    // The pitch is looked for in block means: a rough low-pass that is enough for a period.
    for (int i = 0; i < frames; ++i) {
      decimatedSum_ += mono[i];
      if (++decimatedCount_ == decimation_) {
        const float mean = static_cast<float>(decimatedSum_ / decimation_);
        const float* one = &mean;
        decimated_.Append(&one, 1);
        decimatedSum_ = 0;
        decimatedCount_ = 0;
      }
    }
  }
  while (NextGrain(out)) {
  }
}

// The period in frames around input position Centre, 0 where there is none.
double TPitchSyncStretcher::Period(std::int64_t centre) {
  const std::int64_t q0 = centre / decimation_ - (yinWindow_ + maxLag_) / 2;
  const float* y = decimated_.Data(0);
  const std::int64_t start = decimated_.Start(), end = decimated_.End();
  if (q0 < start || q0 + yinWindow_ + maxLag_ >= end) return 0;
  const float* w = y + (q0 - start);
  double sum = 0;
  int found = 0;
  std::vector<float>& d = difference_;
  d[0] = 1;
  for (int tau = 1; tau <= maxLag_; ++tau) {
    const double diff = SquaredDistance(w, w + tau, yinWindow_);
    sum += diff;
    d[tau] = sum > 1e-12 ? static_cast<float>(diff * tau / sum) : 1.0f;
  }
  for (int tau = minLag_; tau < maxLag_; ++tau) {
    if (d[tau] < settings_.Voicing) {
      while (tau + 1 < maxLag_ && d[tau + 1] < d[tau]) ++tau;
      found = tau;
      break;
    }
  }
  if (found == 0) return 0;
  const double a = d[found - 1], b = d[found], c = d[found + 1];
  const double bend = a - 2 * b + c;
  const double offset = bend > 0 ? std::clamp(0.5 * (a - c) / bend, -0.5, 0.5) : 0.0;
  return (found + offset) * decimation_;
}

// The input centre near Wanted whose grain's first half best continues the last grain, which
// would go on at Natural.
double TPitchSyncStretcher::BestStart(double naturalAt, std::int64_t wanted, int radius, int length) {
  const auto natural = static_cast<std::int64_t>(std::llround(naturalAt));
  // Copies of what the search reads, silent before the stream's start.
  const auto read = [](const TPlanarFifo& from, std::int64_t first, int count, std::vector<float>& into) {
    into.resize(static_cast<std::size_t>(std::max(count, 0)));
    const std::int64_t start = from.Start(), end = from.End();
    if (first >= start && first + count <= end) {
      std::copy_n(from.Data(0) + (first - start), count, into.begin());
    } else {
      for (int n = 0; n < count; ++n) into[n] = from.At(0, first + n);
    }
  };
  // The score of centre P against the continuation: their correlation over the grain's first half,
  // over the candidate's own level.
  const auto best = [](const std::vector<float>& x, const std::vector<float>& target, int offset, int count,
                       int step, int len) {
    int at = 0;
    double top = -1e300;
    for (int i = 0; i < count; i += step) {
      const float* c = x.data() + offset + i;
      const double energy = Dot(c, c, len) + 1e-9;
      const double score = Dot(c, target.data(), len) / std::sqrt(energy);
      if (score > top) top = score, at = i;
    }
    return at;
  };
  std::int64_t around = wanted;
  int reach = radius;
  if (radius > CoarseAbove) {
    // First in the block means, then at full rate around the best of them.
    const int d = decimation_, len = std::max(length / d, 1), r = radius / d + 1;
    const std::int64_t q = wanted / d;
    read(decimated_, natural / d - len, len, target_);
    read(decimated_, q - r - len, 2 * r + 1 + len, candidate_);
    around = (q - r + best(candidate_, target_, 0, 2 * r + 1, 1, len)) * d;
    reach = d;
  }
  read(mono_, natural - length, length, target_);
  // The parabola's points are spread with the period, so that a broad peak still bends enough.
  const int spread = std::clamp(radius / 8, 1, MaxSpread);
  const std::int64_t lowest = around - reach - length - spread;
  read(mono_, lowest, 2 * (reach + spread) + 1 + length, candidate_);
  const int i = best(candidate_, target_, spread, 2 * reach + 1, 1, length) + spread;
  // Between frames: the top of the parabola through the best score and its neighbours, and the
  // continuation's own fraction, so that whole-frame steps do not add up to a pitch error.
  const auto score = [&](int k) {
    const float* c = candidate_.data() + k;
    return Dot(c, target_.data(), length) / std::sqrt(Dot(c, c, length) + 1e-9);
  };
  const double before = score(i - spread), here = score(i), after = score(i + spread);
  const double bend = before - 2 * here + after;
  const double offset = bend < 0 ? spread * std::clamp(0.5 * (before - after) / bend, -0.5, 0.5) : 0.0;
  const std::int64_t centre = lowest + i + length;
  return static_cast<double>(centre) + offset + (naturalAt - static_cast<double>(natural));
}

bool TPitchSyncStretcher::NextGrain(TPlanarFifo& out) {
  const std::int64_t o = mark_;
  const auto wanted = static_cast<std::int64_t>(std::llround(static_cast<double>(o) / ratio_));
  if (wanted + Reach() > in_.End()) return false;
  const double period = Period(wanted);
  int hop = unvoicedHop_, radius = unvoicedHop_ / 2;
  if (period > 0) {
    const int periods = std::max(1, static_cast<int>(std::ceil(minHop_ / period)));
    hop = static_cast<int>(std::lround(periods * period));
    radius = static_cast<int>(std::ceil(period / 2)) + 1;
  }
  hop = std::clamp(hop, 8, maxHop_ - 1);
  double p = static_cast<double>(wanted);
  const double natural = previousStart_ + static_cast<double>(o - previousMark_);
  if (!first_) p = BestStart(natural, wanted, radius, std::min(hop, hop_));
  // The grain is read between frames through a short windowed-sinc fractional delay.
  const auto whole = static_cast<std::int64_t>(std::floor(p));
  const double fraction = p - static_cast<double>(whole);
  std::array<float, FractionTaps> taps{};
  double tapSum = 0;
  for (int t = 0; t < FractionTaps; ++t) {
    const double x = t - (FractionReach - 1) - fraction;
    const double sinc = std::abs(x) < 1e-9 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
    const double r = x / FractionReach;
    const double w = std::abs(r) < 1 ? std::cos(0.5 * std::numbers::pi * r) : 0.0;
    taps[t] = static_cast<float>(sinc * w * w);
    tapSum += taps[t];
  }
  for (float& t : taps) t = static_cast<float>(t / tapSum);

  // A Hann grain of twice the hop, centred on the mark; the weights undo unequal overlaps.
  const std::int64_t first = o - hop + maxHop_;
  acc_.ExtendTo(first + 2 * hop);
  weight_.ExtendTo(first + 2 * hop);
  // The window by a turning phasor: one rotation a frame instead of a cosine a frame.
  window_.resize(2 * static_cast<std::size_t>(hop));
  const double step = std::numbers::pi / hop, cs = std::cos(step), sn = std::sin(step);
  double re = 1, im = 0;
  for (int n = 0; n < 2 * hop; ++n) {
    window_[n] = static_cast<float>(0.5 - 0.5 * re);
    const double r = re * cs - im * sn;
    im = re * sn + im * cs, re = r;
  }
  float* wsum = weight_.Data(0) + (first - weight_.Start());
  for (int n = 0; n < 2 * hop; ++n) wsum[n] += window_[n];
  const std::int64_t from = whole - hop - (FractionTaps / 2 - 1);
  const int span = 2 * hop + FractionTaps;
  for (int c = 0; c < channels_; ++c) {
    float* dst = acc_.Data(c) + (first - acc_.Start());
    const float* src;
    if (from >= in_.Start() && from + span <= in_.End()) {
      src = in_.Data(c) + (from - in_.Start());
    } else {
      grain_.resize(static_cast<std::size_t>(span));
      for (int n = 0; n < span; ++n) grain_[n] = in_.At(c, from + n);
      src = grain_.data();
    }
    for (int n = 0; n < 2 * hop; ++n) dst[n] += Dot(src + n, taps.data(), FractionTaps) * window_[n];
  }
  previousStart_ = p;
  previousMark_ = o;
  hop_ = hop;
  first_ = false;
  mark_ = o + hop;

  // Later grains start at or after the next mark less the longest hop.
  const std::int64_t final = mark_;
  if (acc_.Start() < maxHop_) {
    acc_.DropBefore(std::min<std::int64_t>(maxHop_, final));
    weight_.DropBefore(std::min<std::int64_t>(maxHop_, final));
  }
  const int ready = static_cast<int>(final - acc_.Start());
  if (ready > 0) {
    const float* wv = weight_.Data(0);
    for (int c = 0; c < channels_; ++c) {
      float* v = acc_.Data(c);
      for (int i = 0; i < ready; ++i) v[i] = wv[i] > 1e-3f ? v[i] / wv[i] : v[i];
    }
    std::array<const float*, MaxChannels> planes{acc_.Data(0), channels_ > 1 ? acc_.Data(1) : nullptr};
    out.Append(planes.data(), ready);
    acc_.DropBefore(final);
    weight_.DropBefore(final);
  }
  const std::int64_t keep = std::min(whole, wanted) - 2 * maxHop_ - maxRadius_ - FractionTaps;
  in_.DropBefore(keep);
  mono_.DropBefore(keep);
  decimated_.DropBefore(keep / decimation_ - maxLag_ - 2);
  return true;
}

}  // namespace orv::engine
