#include "host/engine/stretch_onsets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::engine {
namespace {

constexpr double DetectorSeconds = 0.0116;  // window of the detector, about 512 frames at 44.1 kHz
constexpr double LowestHz = 150;            // below this a rise is more often a bass note than an attack
constexpr double RiseFactor = 1.4125;       // 3 dB
constexpr float MagnitudeFloor = 1e-3f;     // bins below this stay out of the count
constexpr double MinGapSeconds = 0.04;      // attacks closer than this count once
constexpr int LocateBlock = 16;             // frames per energy block when placing an attack
constexpr int LocateHistory = 8;            // blocks the rise is measured against

int PowerOfTwoNear(double n) { return 1 << std::max(6, static_cast<int>(std::lround(std::log2(n)))); }

}  // namespace

void TOnsetDetector::Configure(int channels, double sampleRate, double threshold) {
  channels_ = channels;
  threshold_ = threshold;
  size_ = PowerOfTwoNear(DetectorSeconds * sampleRate);
  hop_ = size_ / 4;
  fft_ = std::make_unique<TStretchFFT>(static_cast<int>(std::log2(size_)));
  window_.resize(size_);
  for (int n = 0; n < size_; ++n)
    window_[n] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / size_));
  frame_.assign(size_, 0.0f);
  spectrum_.assign(size_, 0.0f);
  previous_.assign(size_ / 2 + 1, 0.0f);
  lowBin_ = std::max(1, static_cast<int>(LowestHz * size_ / sampleRate));
  minGap_ = static_cast<int>(MinGapSeconds * sampleRate);
  Reset();
}

void TOnsetDetector::Reset() {
  mono_.Reset(1);
  next_ = 0;
  std::fill(previous_.begin(), previous_.end(), 0.0f);
  lastRise_ = beforeRise_ = 0;
  lastOnset_ = INT64_MIN / 2;
}

std::int64_t TOnsetDetector::DecidedUpTo() const { return next_ - hop_ - size_ / 2; }

void TOnsetDetector::Push(const float* const* src, int frames, std::vector<std::int64_t>& onsets) {
  if (frames <= 0) return;
  const std::int64_t old = mono_.End();
  mono_.Append(nullptr, frames);
  float* mono = mono_.Data(0) + (old - mono_.Start());
  for (int c = 0; c < channels_; ++c)
    if (src && src[c])
      for (int i = 0; i < frames; ++i) mono[i] += src[c][i];
  while (next_ + size_ / 2 <= mono_.End()) {
    Analyse(next_, onsets);
    next_ += hop_;
  }
  mono_.DropBefore(next_ - size_ - LocateHistory * LocateBlock - 1);
}

void TOnsetDetector::Analyse(std::int64_t centre, std::vector<std::int64_t>& onsets) {
  const std::int64_t first = centre - size_ / 2;
  for (int n = 0; n < size_; ++n) frame_[n] = mono_.At(0, first + n) * window_[n];
  fft_->Forward(frame_.data(), spectrum_.data());
  const int bins = size_ / 2;
  int rising = 0, counted = 0;
  for (int k = lowBin_; k < bins; ++k) {
    const float re = spectrum_[2 * k - 1], im = spectrum_[2 * k];
    const float m = std::sqrt(re * re + im * im);
    if (m > MagnitudeFloor || previous_[k] > MagnitudeFloor) {
      ++counted;
      if (m > RiseFactor * previous_[k]) ++rising;
    }
    previous_[k] = m;
  }
  // The share of all bins, so that a few partials starting in silence are not an attack.
  const double rise = counted > 0 ? static_cast<double>(rising) / (bins - lowBin_) : 0.0;
  // The previous frame was a peak of the rise: decide it now.
  const std::int64_t peakCentre = centre - hop_;
  if (lastRise_ >= threshold_ && lastRise_ >= beforeRise_ && lastRise_ > rise) {
    const std::int64_t at = Locate(peakCentre);
    if (at - lastOnset_ >= minGap_) {
      onsets.push_back(at);
      lastOnset_ = at;
    }
  }
  beforeRise_ = lastRise_;
  lastRise_ = rise;
}

// The start of the block of the steepest rise of high-frequency energy around the frame at Centre.
std::int64_t TOnsetDetector::Locate(std::int64_t centre) const {
  const std::int64_t first = centre - size_ / 2;
  // The frame of the steepest rise may hold the attack at its very end: the search goes on to the
  // end of the frame after it, which the detector has read already.
  const int blocks = (size_ + hop_) / LocateBlock;
  std::vector<double> energy(static_cast<std::size_t>(blocks + LocateHistory), 0.0);
  for (int b = 0; b < blocks + LocateHistory; ++b) {
    const std::int64_t from = first + static_cast<std::int64_t>(b - LocateHistory) * LocateBlock;
    // Energy of the first difference: an attack is broadband, while the waves of a loud low tone
    // would make their own peaks and troughs of plain energy.
    double e = 0;
    for (int i = 0; i < LocateBlock; ++i) {
      const float v = mono_.At(0, from + i) - mono_.At(0, from + i - 1);
      e += v * v;
    }
    energy[b] = e;
  }
  double best = 0;
  int bestBlock = LocateHistory + blocks / 2;
  for (int b = LocateHistory; b < blocks + LocateHistory; ++b) {
    double before = 0;
    for (int h = 1; h <= LocateHistory; ++h) before += energy[b - h];
    const double ratio = energy[b] / (before / LocateHistory + 1e-9);
    if (ratio > best) best = ratio, bestBlock = b;
  }
  return first + static_cast<std::int64_t>(bestBlock - LocateHistory) * LocateBlock;
}

void TTimeMap::Reset(double ratio, int halfWidth, int recovery, int minHalfWidth) {
  ratio_ = ratio;
  halfWidth_ = halfWidth;
  recovery_ = std::max(recovery, 1);
  minHalfWidth_ = std::max(minHalfWidth, 1);
  anchors_.assign(1, TAnchor{0, 0});
  spans_.clear();
  queried_ = false;
  frontier_ = {0, 0};
}

double TTimeMap::MaxLead() const { return std::max(0.0, halfWidth_ * (1 / ratio_ - 1)) + 2; }

double TTimeMap::InputAt(double s) {
  while (anchors_.size() >= 2 && anchors_[1].Out <= s) anchors_.pop_front();
  const TAnchor& a = anchors_.front();
  double in;
  if (anchors_.size() >= 2 && s >= a.Out) {
    const TAnchor& b = anchors_[1];
    in = a.In + (s - a.Out) * (b.In - a.In) / (b.Out - a.Out);
  } else {
    // Past the last anchor the map returns to the even line over the recovery span.
    const double lead = a.In - a.Out / ratio_;
    const double left = std::max(0.0, 1 - std::max(0.0, s - a.Out) / recovery_);
    in = s / ratio_ + lead * left;
  }
  queried_ = true;
  frontier_ = {s, in};
  return in;
}

void TTimeMap::AddOnset(std::int64_t t) {
  if (halfWidth_ <= 0) return;
  // What was read so far stays: the new course starts where the last reading was.
  if (queried_ && frontier_.Out > anchors_.back().Out) anchors_.push_back(frontier_);
  const TAnchor base = anchors_.back();
  const double o = std::round(ratio_ * static_cast<double>(t));
  constexpr double Share = 0.45;  // of the room before the attack that its span may take
  const double room = std::min(o - base.Out, static_cast<double>(t) - base.In);
  const int half = static_cast<int>(std::min<double>(halfWidth_, Share * room));
  if (half < minHalfWidth_) return;
  anchors_.push_back({o - half, static_cast<double>(t - half)});
  anchors_.push_back({o + half, static_cast<double>(t + half)});
  spans_.push_back({t - half, t + half});
}

bool TTimeMap::Keeps(std::int64_t inputPosition) {
  while (!spans_.empty() && spans_.front().Last < inputPosition) spans_.pop_front();
  return !spans_.empty() && spans_.front().First <= inputPosition;
}

}  // namespace orv::engine
