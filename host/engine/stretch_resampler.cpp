#include "host/engine/stretch_resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/engine/stretch_kernels.h"

namespace orv::engine {
namespace {

constexpr int ZeroCrossings = 16;   // of the kernel on each side, at full band
constexpr int TableSteps = 512;     // kernel values per input frame
constexpr double KaiserBeta = 9.0;  // about 90 dB of stop band
constexpr double BandEdge = 0.96;   // of the narrower of the two Nyquist frequencies

double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
    if (term < sum * 1e-12) break;
  }
  return sum;
}

}  // namespace

void TPitchResampler::Configure(int channels, double speed) {
  channels_ = channels;
  speed_ = speed;
  const double band = BandEdge * std::min(1.0, 1.0 / speed);
  const double half = ZeroCrossings / band;
  halfTaps_ = static_cast<int>(std::ceil(half));
  table_.assign(static_cast<std::size_t>(halfTaps_) * TableSteps + 2, 0.0f);
  const double norm = BesselI0(KaiserBeta);
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const double t = static_cast<double>(i) / TableSteps;
    if (t >= half) break;
    const double x = std::numbers::pi * band * t;
    const double sinc = t == 0 ? 1.0 : std::sin(x) / x;
    const double r = t / half;
    table_[i] = static_cast<float>(band * sinc * BesselI0(KaiserBeta * std::sqrt(1 - r * r)) / norm);
  }
  weights_.assign(2 * static_cast<std::size_t>(halfTaps_), 0.0f);
  Reset();
}

void TPitchResampler::Reset() {
  in_.Reset(channels_);
  next_ = 0;
}

std::int64_t TPitchResampler::InputFor(std::int64_t outputEnd) const {
  if (outputEnd <= 0) return 0;
  return static_cast<std::int64_t>(std::floor(static_cast<double>(outputEnd - 1) * speed_)) + halfTaps_ + 1;
}

void TPitchResampler::Push(const float* const* src, int frames, TPlanarFifo& out) {
  in_.Append(src, frames);
  const int taps = 2 * halfTaps_;
  std::vector<float>& w = weights_;
  constexpr int Chunk = 256;
  std::array<std::array<float, Chunk>, MaxChannels> block{};
  int held = 0;
  const auto emit = [&] {
    const std::array<const float*, MaxChannels> planes{block[0].data(), block[1].data()};
    out.Append(planes.data(), held);
    held = 0;
  };
  while (InputFor(next_ + 1) <= in_.End()) {
    const double x = static_cast<double>(next_) * speed_;
    const auto base = static_cast<std::int64_t>(std::floor(x));
    const std::int64_t first = base - halfTaps_ + 1;
    // Taps one frame apart sit TableSteps apart in the table, all at the same fraction.
    const double distance = (x - static_cast<double>(first)) * TableSteps;
    const auto start = static_cast<std::int64_t>(distance);
    const float fraction = static_cast<float>(distance - static_cast<double>(start));
    const float* table = table_.data();
    const int limit = static_cast<int>(table_.size()) - 1;
    for (int t = 0; t < taps; ++t) {
      // Left of the position the distance falls by a step a tap; right of it the mirror rises.
      const std::int64_t left = start - static_cast<std::int64_t>(t) * TableSteps;
      if (left >= 0) {
        w[t] = left < limit ? table[left] + fraction * (table[left + 1] - table[left]) : 0.0f;
      } else {
        const std::int64_t right = -left - 1;
        const float f = 1 - fraction;
        w[t] = right < limit ? table[right] + f * (table[right + 1] - table[right]) : 0.0f;
      }
    }
    const std::int64_t from = std::max(first, in_.Start());
    const int skip = static_cast<int>(from - first);
    const int count = taps - skip;
    for (int c = 0; c < channels_; ++c) {
      const float* s = in_.Data(c) + (from - in_.Start());
      block[c][held] = Dot(s, w.data() + skip, count);
    }
    if (++held == Chunk) emit();
    ++next_;
  }
  emit();
  // Keep what the next output frame reaches back to.
  in_.DropBefore(static_cast<std::int64_t>(std::floor(static_cast<double>(next_) * speed_)) - halfTaps_);
}

}  // namespace orv::engine
