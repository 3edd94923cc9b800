#include "host/engine/stretch_vocoder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::engine {
namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
constexpr int OverlapFactor = 4;            // frames over each output frame
constexpr float OverlapGain = 1.0f / 1.5f;  // squared Hann windows at a quarter hop sum to 1.5
constexpr float Tiny = 1e-12f;
constexpr float AttackRise = 1.4125f;     // 3 dB over the last frame: the bin belongs to the attack
constexpr float SilentMagnitude = 1e-7f;  // a frame whose loudest bin stays below this is silence
constexpr int RecoveryWindows = 4;        // after an attack, windows over which the map evens out
constexpr int AheadWindows = 4;           // how far attacks are known before the map reaches them
constexpr float EnvelopeFloor = 1e-5f;    // the envelope's depth below the frame's loudest bin
constexpr double MaxEnvelopeLog = 2.76;   // 24 dB, the most the envelope work lifts or cuts a bin

double PrincipalArgument(double phase) { return phase - TwoPi * std::nearbyint(phase / TwoPi); }

}  // namespace

void TPhaseVocoder::Configure(int channels, double sampleRate, const TVocoderSettings& settings) {
  channels_ = channels;
  sampleRate_ = sampleRate;
  settings_ = settings;
  const int order =
      std::clamp(static_cast<int>(std::lround(std::log2(settings.WindowSeconds * sampleRate))), 8, 15);
  size_ = 1 << order;
  half_ = size_ / 2;
  hop_ = size_ / OverlapFactor;
  bins_ = half_ + 1;
  fft_ = std::make_unique<TStretchFFT>(order);
  window_.resize(size_);
  for (int n = 0; n < size_; ++n) window_[n] = static_cast<float>(0.5 - 0.5 * std::cos(TwoPi * n / size_));
  frame_.assign(size_, 0.0f);
  for (auto& s : spectra_) s.assign(size_, 0.0f);
  back_.assign(size_, 0.0f);
  scratch_.assign(size_, 0.0f);
  for (auto* v : {&refRe_, &refIm_, &prevRe_, &prevIm_, &previousMagnitude_, &zRe_, &zIm_, &magnitude_, &uRe_,
                  &uIm_, &gain_})
    v->assign(bins_, 0.0f);
  envelope_.assign(bins_, 0.0f);
  owner_.assign(bins_, 0);
  peaks_.reserve(bins_);
  if (settings_.Transients) detector_.Configure(channels, sampleRate, settings_.Threshold);
  ahead_ = AheadWindows * size_;
  SetRatio(ratio_);
}

void TPhaseVocoder::SetRatio(double ratio) {
  ratio_ = ratio;
  Reset();
}

void TPhaseVocoder::SetFormants(int order, double warp) {
  formantOrder_ = std::clamp(order, 0, half_ - 1);
  warp_ = warp;
}

void TPhaseVocoder::Reset() {
  in_.Reset(channels_);
  acc_.Reset(channels_);
  if (settings_.Transients) detector_.Reset();
  map_.Reset(ratio_, settings_.Transients ? half_ : 0, RecoveryWindows * size_, size_ / 8);
  onsets_.clear();
  frameIndex_ = 0;
  previousCentre_ = 0;
  first_ = true;
  previousSilent_ = false;
}

double TPhaseVocoder::DetectionNeeded(double s) const {
  return (s + half_ + ahead_) / ratio_ + map_.MaxLead() + 1;
}

std::int64_t TPhaseVocoder::InputFor(std::int64_t outputEnd) const {
  if (outputEnd <= 0) return 0;
  // Output before the next frame's start is final once that frame exists.
  const std::int64_t last = (outputEnd - 1 + half_) / hop_;
  const double s = static_cast<double>(last * hop_);
  double need = s / ratio_ + map_.MaxLead() + half_ + 2;
  if (settings_.Transients) need = std::max(need, DetectionNeeded(s) + detector_.Delay() + 1);
  return static_cast<std::int64_t>(std::ceil(need));
}

void TPhaseVocoder::Push(const float* const* src, int frames, TPlanarFifo& out) {
  in_.Append(src, frames);
  if (settings_.Transients) {
    onsets_.clear();
    detector_.Push(src, frames, onsets_);
    for (const std::int64_t t : onsets_) map_.AddOnset(t);
  }
  while (NextFrame(out)) {
  }
}

void TPhaseVocoder::Analyse(int channel, std::int64_t centre, float* spectrum) {
  const std::int64_t first = centre - half_;
  const float* held = in_.Data(channel);
  const std::int64_t start = in_.Start(), end = in_.End();
  // Windowed and turned by half a window, so that phases refer to the frame's centre.
  for (int n = 0; n < size_; ++n) {
    const std::int64_t p = first + n;
    const float v = p >= start && p < end ? held[p - start] : 0.0f;
    frame_[(n + half_) & (size_ - 1)] = v * window_[n];
  }
  fft_->Forward(frame_.data(), spectrum);
}

void TPhaseVocoder::AnalyseSum(std::int64_t centre, float* spectrum) {
  Analyse(0, centre, spectrum);
  if (channels_ < 2) return;
  Analyse(1, centre, scratch_.data());
  for (int i = 0; i < size_; ++i) spectrum[i] += scratch_[i];
}

void TPhaseVocoder::FindPeaks() {
  const std::vector<float>& m = magnitude_;
  peaks_.clear();
  for (int k = 1; k < bins_ - 1; ++k) {
    if (m[k] > m[k - 1] && m[k] >= m[k + 1] && (k < 2 || m[k] > m[k - 2]) &&
        (k + 2 >= bins_ || m[k] >= m[k + 2]))
      peaks_.push_back(k);
  }
  if (peaks_.empty()) peaks_.push_back(static_cast<int>(std::max_element(m.begin(), m.end()) - m.begin()));
  // Each bin follows the peak on its side of the lowest bin between two peaks.
  int k = 0;
  for (std::size_t i = 0; i < peaks_.size(); ++i) {
    int end = bins_;
    if (i + 1 < peaks_.size()) {
      const int a = peaks_[i], b = peaks_[i + 1];
      end = static_cast<int>(std::min_element(m.begin() + a + 1, m.begin() + b) - m.begin());
    }
    for (; k < end; ++k) owner_[k] = peaks_[i];
  }
}

// A spectral peak's true place and height from the parabola through its bin and the two beside
// it, in the log domain: a harmonic between two bins is not taken for a quieter one.
void TPhaseVocoder::PeakTop(int k, float floor, double& place, double& height) const {
  const double b = std::log(std::max(magnitude_[k], floor));
  place = k, height = b;
  if (k < 1 || k + 1 >= bins_) return;
  const double a = std::log(std::max(magnitude_[k - 1], floor)),
               c = std::log(std::max(magnitude_[k + 1], floor));
  const double bend = a - 2 * b + c;
  if (bend >= 0) return;
  const double offset = std::clamp(0.5 * (a - c) / bend, -0.5, 0.5);
  place = k + offset, height = b - 0.25 * (a - c) * offset;
}

void TPhaseVocoder::EnvelopeGains() {
  // The envelope through the harmonics: the tops of the bins loudest within the order's
  // resolution, joined in the log domain, so that the gaps between harmonics do not pull it down.
  const int reach = std::max(1, size_ / (4 * formantOrder_));
  const float loudest = *std::max_element(magnitude_.begin(), magnitude_.end());
  const float floor = std::max(loudest * EnvelopeFloor, Tiny);
  double lastPlace = -1, lastHeight = 0;
  bool started = false;
  int filled = 0;
  for (int k = 0; k < bins_; ++k) {
    const int lo = std::max(0, k - reach), hi = std::min(bins_ - 1, k + reach);
    const bool top = *std::max_element(magnitude_.begin() + lo, magnitude_.begin() + hi + 1) <= magnitude_[k];
    if (!top && k != bins_ - 1) continue;
    double place, height;
    PeakTop(k, floor, place, height);
    // Below the first top the envelope stays at its height.
    if (!started) lastHeight = height, started = true;
    for (; filled < bins_ && filled <= place; ++filled)
      envelope_[filled] = static_cast<float>(
          place > lastPlace ? lastHeight + (height - lastHeight) * (filled - lastPlace) / (place - lastPlace)
                            : height);
    lastPlace = place, lastHeight = height;
  }
  for (; filled < bins_; ++filled) envelope_[filled] = static_cast<float>(lastHeight);
  // Each peak's gain brings its true height to the envelope at its own frequency moved by the warp;
  // the bins it leads share it, so that its lobe keeps its shape.
  for (const int p : peaks_) {
    double place, height;
    PeakTop(p, floor, place, height);
    const double from = std::min<double>(place * warp_, half_);
    const int i = std::min(static_cast<int>(from), half_ - 1);
    const double f = from - i;
    const double target = envelope_[i] + f * (envelope_[i + 1] - envelope_[i]);
    gain_[p] = static_cast<float>(std::exp(std::clamp(target - height, -MaxEnvelopeLog, MaxEnvelopeLog)));
  }
}

// One frame: analysed where the time map puts it, its phases advanced from the last frame's, laid
// down at the next hop of the output.
bool TPhaseVocoder::NextFrame(TPlanarFifo& out) {
  const double s = static_cast<double>(frameIndex_ * hop_);
  if (settings_.Transients && static_cast<double>(detector_.DecidedUpTo()) < DetectionNeeded(s)) return false;
  const double a = settings_.Transients ? map_.InputAt(s) : s / ratio_;
  const std::int64_t centre = std::llround(a);
  if (centre + half_ > in_.End()) return false;

  for (int c = 0; c < channels_; ++c) Analyse(c, centre, spectra_[c].data());
  ReferenceSpectrum();
  FindPeaks();
  // After silence there is no phase to go on from: the frame starts afresh. In an attack's span
  // the bins that rise take the input's phases, while steady partials run on unbroken.
  const bool fresh = first_ || previousSilent_;
  const bool attack = !fresh && settings_.Transients && map_.Keeps(centre);
  TurnPeaks(fresh, attack, fresh ? 0 : PhaseStep(centre));
  const bool envelope = formantOrder_ > 0 && warp_ != 1.0;
  if (envelope) EnvelopeGains();
  TurnBins(envelope);
  RememberFrame(centre);
  LayDown(out);
  in_.DropBefore(centre - size_);
  return true;
}

// Bin K of a spectrum in the transform's packed order: the real ends first and last, the complex
// bins between them.
void TPhaseVocoder::Bin(const float* spectrum, int k, float& re, float& im) const {
  if (k == 0) {
    re = spectrum[0], im = 0;
  } else if (k == half_) {
    re = spectrum[size_ - 1], im = 0;
  } else {
    re = spectrum[2 * k - 1], im = spectrum[2 * k];
  }
}

// The reference spectrum: the channels' sum.
void TPhaseVocoder::ReferenceSpectrum() {
  for (int k = 0; k < bins_; ++k) {
    float re = 0, im = 0;
    for (int c = 0; c < channels_; ++c) {
      float r, i;
      Bin(spectra_[c].data(), k, r, i);
      re += r, im += i;
    }
    refRe_[k] = re, refIm_[k] = im;
    magnitude_[k] = std::sqrt(re * re + im * im);
  }
}

std::int64_t TPhaseVocoder::PhaseStep(std::int64_t centre) {
  std::int64_t step = centre - previousCentre_;
  if (step > size_ / OverlapFactor || step <= 0) {
    // Far apart frames cannot tell a frequency from its phase: measure a quarter window back.
    step = size_ / OverlapFactor;
    AnalyseSum(centre - step, back_.data());
    for (int k = 0; k < bins_; ++k) Bin(back_.data(), k, prevRe_[k], prevIm_[k]);
  }
  return step;
}

void TPhaseVocoder::TurnPeaks(bool fresh, bool attack, std::int64_t step) {
  for (const int p : peaks_) {
    if (fresh || (attack && magnitude_[p] > AttackRise * previousMagnitude_[p])) {
      uRe_[p] = 1, uIm_[p] = 0;
      continue;
    }
    const double rr = refRe_[p], ri = refIm_[p], pr = prevRe_[p], pi = prevIm_[p];
    const double phase = std::atan2(ri * pr - rr * pi, rr * pr + ri * pi);
    const double expected = TwoPi * p * static_cast<double>(step) / size_;
    const double advance =
        (expected + PrincipalArgument(phase - expected)) * hop_ / static_cast<double>(step);
    const double turn = std::fmod(advance, TwoPi);
    const double cr = std::cos(turn), ci = std::sin(turn);
    const double zr = zRe_[p] * cr - zIm_[p] * ci, zi = zRe_[p] * ci + zIm_[p] * cr;
    if (magnitude_[p] <= Tiny) {
      uRe_[p] = 1, uIm_[p] = 0;
      continue;
    }
    const double m = magnitude_[p];
    // The turn from the analysis phase to the new synthesis phase.
    uRe_[p] = static_cast<float>((zr * rr + zi * ri) / m);
    uIm_[p] = static_cast<float>((zi * rr - zr * ri) / m);
  }
}

void TPhaseVocoder::TurnBins(bool envelope) {
  for (int k = 0; k < bins_; ++k) {
    const int p = owner_[k];
    float ur = uRe_[p], ui = uIm_[p];
    // Synthesis phase of the reference, for the next frame.
    const float m = magnitude_[k];
    if (m > Tiny) {
      zRe_[k] = (refRe_[k] * ur - refIm_[k] * ui) / m;
      zIm_[k] = (refRe_[k] * ui + refIm_[k] * ur) / m;
    } else {
      zRe_[k] = ur, zIm_[k] = ui;
    }
    if (envelope) ur *= gain_[p], ui *= gain_[p];
    for (int c = 0; c < channels_; ++c) {
      float* x = spectra_[c].data();
      if (k == 0 || k == half_) {
        // The real end bins can only keep or flip their sign.
        float& v = k == 0 ? x[0] : x[size_ - 1];
        v *= ur;
      } else {
        const float re = x[2 * k - 1], im = x[2 * k];
        x[2 * k - 1] = re * ur - im * ui;
        x[2 * k] = re * ui + im * ur;
      }
    }
  }
}

void TPhaseVocoder::RememberFrame(std::int64_t centre) {
  float loudest = 0;
  for (int k = 0; k < bins_; ++k) {
    prevRe_[k] = refRe_[k], prevIm_[k] = refIm_[k];
    previousMagnitude_[k] = magnitude_[k];
    loudest = std::max(loudest, magnitude_[k]);
  }
  previousSilent_ = loudest <= SilentMagnitude;
  previousCentre_ = centre;
  first_ = false;
}

void TPhaseVocoder::LayDown(TPlanarFifo& out) {
  // The frame is centred on its output position; the accumulator's stream position is the output's
  // plus half.
  const std::int64_t first = frameIndex_ * hop_;
  acc_.ExtendTo(first + size_);
  for (int c = 0; c < channels_; ++c) {
    fft_->Inverse(spectra_[c].data(), frame_.data());
    float* dst = acc_.Data(c) + (first - acc_.Start());
    for (int n = 0; n < size_; ++n) dst[n] += frame_[(n + half_) & (size_ - 1)] * window_[n] * OverlapGain;
  }
  ++frameIndex_;
  // Output before the next frame's start is final; output before 0 does not exist.
  const std::int64_t final = frameIndex_ * hop_;
  if (acc_.Start() < half_) acc_.DropBefore(std::min<std::int64_t>(half_, final));
  const int ready = static_cast<int>(final - acc_.Start());
  if (ready > 0) {
    std::array<const float*, MaxChannels> planes{acc_.Data(0), channels_ > 1 ? acc_.Data(1) : nullptr};
    out.Append(planes.data(), ready);
    acc_.DropBefore(final);
  }
}

}  // namespace orv::engine
