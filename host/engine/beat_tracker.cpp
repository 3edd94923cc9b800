// The tracker: mixes the channels to one, keeps the onset envelope of everything fed, and runs the
// analyses on it when asked.
#include "host/engine/beat_tracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {
namespace {

// Channels are averaged to mono and reduced to onset values as they arrive; the audio itself is
// not kept. HasEstimate makes one early tempo estimate from what was heard so far, while Finish
// estimates anew from the whole envelope and fills the beat list that BeatCount and Beat read.
constexpr double EstimateSeconds = 10.0;  // audio heard before the first estimate
constexpr double DefaultLowestTempo = 40.0;
constexpr double HighestTempo = 240.0;
constexpr double LastFrame = std::numeric_limits<std::int32_t>::max();  // what a beat's frame can hold

}  // namespace

TBeatTracker::TBeatTracker(int sampleRate, int channels)
    : SampleRate_(sampleRate), Channels_(channels), Onsets_(sampleRate) {}

void TBeatTracker::Process(const float* const* planes, int frames) {
  if (!planes || frames <= 0) return;
  Mono_.assign(static_cast<std::size_t>(frames), 0.0f);
  const float gain = 1.0f / static_cast<float>(Channels_);
  for (int c = 0; c < Channels_; ++c) {
    const float* plane = planes[c];
    // A missing plane counts as silence: the gain still divides by all channels.
    if (!plane) continue;
    for (int i = 0; i < frames; ++i) Mono_[static_cast<std::size_t>(i)] += gain * plane[i];
  }
  Onsets_.Add(Mono_);
}

bool TBeatTracker::HasEstimate() {
  // At 44100 Hz the envelope has about 172 values a second, so this waits for some 1723.
  if (!Estimated_ && static_cast<double>(Onsets_.Values().size()) >= EstimateSeconds * Onsets_.Rate()) {
    Estimate_ = EstimateTempo({Onsets_.Values(), Onsets_.Rate()}, {DefaultLowestTempo, HighestTempo});
    // Set even when the tempo is 0, so the analysis is not repeated.
    Estimated_ = true;
  }
  return Estimated_;
}

void TBeatTracker::Finish(double lowestTempo) {
  Beats_.clear();
  const TOnsetTrack track{Onsets_.Values(), Onsets_.Rate()};
  // NaN, zero, negatives and anything from 240 up fall back to 40.
  const double lowest = lowestTempo > 0.0 && lowestTempo < HighestTempo ? lowestTempo : DefaultLowestTempo;
  const double tempo = EstimateTempo(track, {lowest, HighestTempo});
  if (tempo <= 0.0) return;
  for (const TTrackedBeat& beat : TrackBeats(track, tempo)) {
    // Limited before the cast, as a later frame would not fit 32 bits.
    const double frame = std::min(Onsets_.FrameAt(beat.Position), LastFrame);
    Beats_.push_back({static_cast<std::int32_t>(std::lround(frame)), static_cast<float>(beat.Tempo)});
  }
}

bool TBeatTracker::Beat(int index, TTempoBeat& beat) const {
  if (index < 0 || index >= BeatCount()) return false;
  beat = Beats_[static_cast<std::size_t>(index)];
  return true;
}

}  // namespace orv
