#include "host/engine/stretch_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/engines/stretch_binding.h"

namespace orv::engine {
namespace {

constexpr double MinStretch = 0.1, MaxStretch = 10;
constexpr double MinPitch = 0.25, MaxPitch = 4;
constexpr double PitchUnity = 1e-7;  // closer to 1 than this the pitch is left alone
constexpr int InputMargin = 64;      // frames asked for beyond the computed need
constexpr int SilenceChunk = 1024;   // zeros fed at a time while draining

struct TModeSettings {
  bool Polyphonic;
  TVocoderSettings Vocoder;
  TTimeDomainSettings TimeDomain;
  bool Formants;
};

// By mode number: the two "Pro" methods with attacks kept at two sensitivities and the envelope
// work; a shorter window that favours attacks; a longer one that favours frequency; and the two
// time-domain methods, the second with shorter grains for the quick changes of speech.
const std::array<TModeSettings, StretchModeCount> Modes{{
    {true, {0.046, true, 0.6}, {}, true},
    {true, {0.046, true, 0.35}, {}, true},
    {true, {0.023, true, 0.35}, {}, false},
    {true, {0.093, false, 0.0}, {}, false},
    {false, {}, {0.010, 0.010, 0.2, 55, 1000}, false},
    {false, {}, {0.005, 0.005, 0.3, 70, 700}, false},
}};

}  // namespace

TStretchEngine::TStretchEngine(int blockSize, int channels, double sampleRate, int mode)
    : blockSize_(blockSize), channels_(channels), mode_(mode) {
  if (mode_ < 0 || mode_ >= StretchModeCount) mode_ = smProDefault;
  const TModeSettings& settings = Modes[mode_];
  if (settings.Polyphonic) {
    vocoder_ = std::make_unique<TPhaseVocoder>();
    vocoder_->Configure(channels, sampleRate, settings.Vocoder);
  } else {
    timeDomain_ = std::make_unique<TPitchSyncStretcher>();
    timeDomain_->Configure(channels, sampleRate, settings.TimeDomain);
  }
  SetStretchPitch(1, 1);
}

void TStretchEngine::SetStretchPitch(double stretch, double pitch) {
  stretch_ = std::isfinite(stretch) ? std::clamp(stretch, MinStretch, MaxStretch) : 1.0;
  pitch_ = std::isfinite(pitch) ? std::clamp(pitch, MinPitch, MaxPitch) : 1.0;
  resample_ = std::abs(pitch_ - 1) > PitchUnity;
  if (!resample_) pitch_ = 1;
  resampler_.Configure(channels_, pitch_);
  const double ratio = stretch_ * pitch_;
  if (vocoder_) vocoder_->SetRatio(ratio);
  if (timeDomain_) timeDomain_->SetRatio(ratio);
  ApplyFormants();
  Reset();
}

void TStretchEngine::ApplyFormants() {
  if (!vocoder_) return;
  if (!Modes[mode_].Formants || formantOrder_ <= 0 || formantFactor_ <= 0) {
    vocoder_->SetFormants(0, 1);
    return;
  }
  vocoder_->SetFormants(formantOrder_, pitch_ / formantFactor_);
}

void TStretchEngine::SetFormantFactor(double factor) {
  formantFactor_ = std::isfinite(factor) && factor > 0 ? factor : 1.0;
  ApplyFormants();
}

void TStretchEngine::SetFormantOrder(int order) {
  formantOrder_ = std::max(order, 0);
  ApplyFormants();
}

void TStretchEngine::Reset() {
  if (vocoder_) vocoder_->Reset();
  if (timeDomain_) timeDomain_->Reset();
  resampler_.Reset();
  stage_.Reset(channels_);
  out_.Reset(channels_);
  fed_ = emitted_ = owed_ = 0;
}

std::int64_t TStretchEngine::OutputEnd() const {
  return static_cast<std::int64_t>(std::ceil(static_cast<double>(fed_) * stretch_ - 1e-9));
}

void TStretchEngine::Feed(const float* const* in, int frames) {
  TPlanarFifo& target = resample_ ? stage_ : out_;
  if (vocoder_)
    vocoder_->Push(in, frames, target);
  else
    timeDomain_->Push(in, frames, target);
  if (resample_ && stage_.Size() > 0) {
    std::array<const float*, MaxChannels> planes{stage_.Data(0), channels_ > 1 ? stage_.Data(1) : nullptr};
    resampler_.Push(planes.data(), stage_.Size(), out_);
    stage_.DropBefore(stage_.End());
  }
  // Blocks that had to be given short were filled with silence: their frames are dropped here.
  if (owed_ > 0) {
    const int drop = static_cast<int>(std::min<std::int64_t>(owed_, out_.Size()));
    out_.DropBefore(out_.Start() + drop);
    owed_ -= drop;
  }
}

int TStretchEngine::InputWanted() const {
  const std::int64_t end = emitted_ + owed_ + blockSize_;
  if (out_.End() >= end) return 0;
  const std::int64_t stage = resample_ ? resampler_.InputFor(end) : end;
  const std::int64_t need =
      (vocoder_ ? vocoder_->InputFor(stage) : timeDomain_->InputFor(stage)) + InputMargin;
  return static_cast<int>(std::clamp<std::int64_t>(need - fed_, 0, INT32_MAX / 4));
}

void TStretchEngine::ProduceUntil(std::int64_t end) {
  // Past the input the stream goes on in silence, until everything it held has come out.
  for (int guard = 0; out_.End() < end && guard < 1 << 20; ++guard) {
    const std::int64_t missing = end - out_.End();
    const int chunk = static_cast<int>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(static_cast<double>(missing) / stretch_), SilenceChunk, 1 << 20));
    Feed(nullptr, chunk);
  }
}

void TStretchEngine::Write(float* const* out, int frames) {
  const int have = std::min(frames, out_.Size());
  out_.Read(out, have);
  if (have < frames) {
    for (int c = 0; c < channels_; ++c) std::fill(out[c] + have, out[c] + frames, 0.0f);
    owed_ += frames - have;
  }
  emitted_ += frames;
}

int TStretchEngine::Process(const float* const* in, int frames, float* const* out) {
  if (in) {
    if (frames > 0) {
      Feed(in, frames);
      fed_ += frames;
    }
    Write(out, blockSize_);
    return blockSize_;
  }
  if (OutputEnd() - emitted_ < blockSize_) return -1;
  ProduceUntil(emitted_ + owed_ + blockSize_);
  Write(out, blockSize_);
  return blockSize_;
}

int TStretchEngine::Flush(float* const* out) {
  const int left = static_cast<int>(std::clamp<std::int64_t>(OutputEnd() - emitted_, 0, blockSize_));
  if (left == 0) return 0;
  ProduceUntil(emitted_ + owed_ + left);
  Write(out, left);
  return left;
}

}  // namespace orv::engine
