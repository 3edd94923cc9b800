// Tempo and pitch helpers: frames, milliseconds and beats at the sample's rate and tempo.
#include <cmath>

#include "audio/dsp/levels.h"
#include "audio/sample/wav_sample.h"

namespace orv {

namespace {
constexpr double SecondsPerMinute = 60.0;
constexpr double MsPerSecond = 1000.0;
constexpr double CentsPerSemitone = 100.0;
}  // namespace

double TWAVSample::MsToFrames(double ms) const { return SampleRate_ * ms / MsPerSecond; }

double TWAVSample::FramesToMs(double frames) const { return frames * MsPerSecond / SampleRate_; }

// At 44100 Hz and a Tempo of 120, 2 beats give 44100 * 2 * 60 / 120 = 44100 frames. Tempo is the
// divisor, so it must be resolved and nonzero before this is called.
double TWAVSample::BeatsToFrames(double beats) const {
  return SampleRate_ * beats * SecondsPerMinute / Tempo;
}

double TWAVSample::FramesToBeats(double frames) const {
  return frames * Tempo / (SampleRate_ * SecondsPerMinute);
}

void TWAVSample::SyncTempoBeats(double& beats, double& tempo, double frames) const {
  if (tempo == 0.0) {
    tempo = frames <= 0.0 ? 0.0 : SampleRate_ * beats * SecondsPerMinute / frames;
  } else {
    beats = frames * tempo / (SampleRate_ * SecondsPerMinute);
  }
}

void TWAVSample::SetTempoFromBeats(double beats) {
  // With 88200 frames at 44100 Hz, 4 beats give 44100 * 4 * 60 / 88200 = 120.
  Tempo = Length_ >= 1 ? SampleRate_ * beats * SecondsPerMinute / Length_ : -beats;
}

void TWAVSample::ResolveTempo() {
  if (!std::isfinite(Tempo)) Tempo = 0.0;  // a tempo that is no number is none
  if (Tempo > 0.0) return;
  // A pending -4 is handed back as 4 beats. While the sample is still empty the call stores -4
  // again, so the count keeps waiting.
  if (Tempo < 0.0) SetTempoFromBeats(-Tempo);
  if (Length_ > 0 && !(Tempo > 0.0)) {
    Tempo = 0.0;
    TempoSync = false;
  }
}

double TWAVSample::RootNotePeriod() const {
  // Cents become a fraction of a semitone: note 60 with 50 cents is looked up as 60.5.
  return SampleRate_ /
         static_cast<double>(NoteToHz(static_cast<float>(RootNote + FineTune / CentsPerSemitone)));
}

}  // namespace orv
