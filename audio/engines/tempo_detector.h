// Tempo detection of a whole sample by the outside beat tracker: the sample is fed in blocks, again
// from its start while the tracker has no estimate and less than a minute was fed, and the mean of
// the tempos at the beats found becomes the sample's tempo.
//
// Threads: user-interface thread only.
#pragma once

#include "audio/engines/tempo_binding.h"
#include "audio/sample/wav_sample.h"

namespace orv {

class TTempoDetector {
 public:
  // Creates a tracker for the sample's rate and channels through the binding; none when the
  // library is missing.
  explicit TTempoDetector(TWAVSample& sample);
  // Works with the tracker given (none when it is null).
  TTempoDetector(TWAVSample& sample, TTempoTrackerPtr tracker);
  TTempoDetector(const TTempoDetector&) = delete;
  TTempoDetector& operator=(const TTempoDetector&) = delete;
  virtual ~TTempoDetector() = default;

  // Feeds the sample and writes the tempo found into it. Without a tracker, or when the tracker finds
  // no beats, the sample keeps its tempo. Every mode works the same way.
  void Detect(int mode);

  const ITempoTracker* Tracker() const { return Tracker_.get(); }
  TWAVSample& Sample() const { return Sample_; }

 private:
  TWAVSample& Sample_;
  TTempoTrackerPtr Tracker_;
};

}  // namespace orv
