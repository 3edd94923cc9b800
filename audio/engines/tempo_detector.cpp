// Feeding a sample to the beat tracker and taking the mean of its beats' tempos.
#include "audio/engines/tempo_detector.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "audio/base/fpu.h"
#include "audio/base/progress.h"
#include "audio/dsp/kernels.h"

namespace orv {
namespace {

constexpr int FeedFrames = 16384;        // frames handed to the tracker at a time
constexpr int ReportFrames = 131072;     // frames between two progress reports
constexpr double LeastFeedMs = 60000.0;  // a short sample is fed again until this much was fed
constexpr float FinishLowestTempo = 40.0f;

std::string FirstEstimateCaption(double tempo) {
  char text[64];
  std::snprintf(text, sizeof text, "First estimation: %.3f BPM", tempo);
  return text;
}

}  // namespace

TTempoDetector::TTempoDetector(TWAVSample& sample)
    : TTempoDetector(sample, CreateTempoTracker(sample.SampleRate(), sample.NumChans())) {}

TTempoDetector::TTempoDetector(TWAVSample& sample, TTempoTrackerPtr tracker)
    : Sample_(sample), Tracker_(std::move(tracker)) {}

// An empty sample skips the feeding loop but still goes through Finish and BeatCount. The sample's
// tempo is written only when beats were counted.
void TTempoDetector::Detect(int /*mode*/) {
  if (!Tracker_) return;
  ITempoTracker* const t = Tracker_.get();
  const TTempoTrackerOps& ops = *t->Ops;
  const int frames = Sample_.Length();
  const int channels = Sample_.NumChans();
  try {
    std::vector<float> block(static_cast<std::size_t>(channels) * FeedFrames);
    TPlanarPair pair;
    // With one channel, interleaved and planar data are the same, so the tracker reads the block
    // directly; stereo is split into the pair first.
    std::array<float*, 2> planes{block.data(), nullptr};
    if (channels == 2) {
      pair = AllocPlanar(FeedFrames);
      planes = {pair[0], pair[1]};
    }
    bool estimated = false;
    int pos = 0;
    double fed = 0.0;
    int nextReport = 0;
    const double leastFeed = Sample_.MsToFrames(LeastFeedMs);
    while (pos < frames) {
      const int n = std::min(frames - pos, FeedFrames);
      Sample_.ReadConverted(block.data(), pos, pos + n - 1, static_cast<std::uint8_t>(channels), sfFloat32);
      pos += n;
      if (channels == 2) InterleavedToPlanar(block.data(), pair, n);
      ops.Process(t, planes.data(), n);
      if (pos >= frames) ops.EndOfInput(t, 0);
      if (!estimated && ops.HasEstimate(t) != 0) {
        const double tempo = ops.Estimate(t);
        if (tempo != 0.0 && ProgressHook) ProgressCaption = FirstEstimateCaption(tempo);
        // Set even when the estimate is 0, so a tracker that has answered is not fed the sample
        // again.
        estimated = true;
      }
      if (ProgressHook && pos >= nextReport) {
        // The cap at the sample's length makes the last block of a pass report too: 200000 frames
        // report at 16384, 131072 and 200000.
        nextReport = std::min(nextReport + ReportFrames, frames);
        ProgressHook(this, pos, frames);
      }
      // Leaving pos at the end stops the loop; setting it to 0 starts another pass. A 10-second
      // sample that yields no estimate is fed six times, since the sixth pass brings the total to
      // a minute.
      if (pos >= frames && !estimated) {
        fed += pos;
        if (fed < leastFeed) {
          pos = 0;
          nextReport = 0;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    // Without the buffers nothing more is fed; what was fed still counts.
  }
  ops.Finish(t, FinishLowestTempo, 0, 0, 0);
  const int count = ops.BeatCount(t);
  if (count > 0) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
      // Made anew for each index because GetBeat leaves it untouched when there is no such beat;
      // that index then adds 0, not the previous beat's tempo.
      TTempoBeat beat{0, 0.0f};
      ops.GetBeat(t, &beat, i);
      sum += beat.Tempo;
    }
    Sample_.SetTempoFromBeats(0.0);
    // Assigned after SetTempoFromBeats, so the mean is what stays: beats at 119, 120 and 124 BPM
    // give 121.
    Sample_.Tempo = sum / count;
    Sample_.TempoByLength = false;
  }
  ResetFPU();
}

}  // namespace orv
