// The tempo detector against a stand-in tracker that keeps what it was fed: how often a sample is
// fed, in which blocks and planes, what the progress display shows, and what tempo is written.
#include "audio/engines/tempo_detector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/base/progress.h"

namespace orv {
namespace {

constexpr int Block = 16384;

// A tracker table of our own. Each frame of the test samples holds its own index (left) and minus it
// (right), so the stand-in can tell where in the sample every block starts.
struct TStandIn : ITempoTracker {
  // Only declared here, because the body needs the address of StandInOps, whose functions in turn
  // need this type complete.
  TStandIn();

  int EstimateAtCall = -1;  // the Process call after which an estimate exists; -1 never
  double EstimateValue = 0.0;
  std::vector<float> BeatTempos;

  // Calls, Ends and Fed add up over all repeats of the sample, while NextFrame goes back to 0 at
  // each end of input.
  int Calls = 0;
  int Ends = 0;
  long long Fed = 0;
  int NextFrame = 0;
  bool BlocksInOrder = true;
  bool OversizedBlock = false;
  float FinishFirst = 0.0f;
  // Starts at -1 so that a finish that did not happen cannot pass for one called with three zeros.
  std::int32_t FinishRest = -1;
  int Finishes = 0;
  int Releases = 0;
};

TStandIn& Of(ITempoTracker* self) { return *static_cast<TStandIn*>(self); }

void ORV_TEMPO_CALL StandInRelease(ITempoTracker* self) { ++Of(self).Releases; }
std::int32_t ORV_TEMPO_CALL StandInUnused(ITempoTracker*) { return 0; }
// Compares each frame with the index Fill gave it. Both flags latch, so one wrong frame or one
// long block marks the whole run. A null second plane stands for a mono sample and skips the
// right-hand check. The exact == holds because the highest index used, 487999, is below 2^24 and
// fits a float without rounding.
std::int32_t ORV_TEMPO_CALL StandInProcess(ITempoTracker* self, float* const* planes, std::int32_t frames) {
  TStandIn& s = Of(self);
  s.OversizedBlock = s.OversizedBlock || frames > Block;
  for (std::int32_t i = 0; i < frames; ++i) {
    const auto expected = static_cast<float>(s.NextFrame + i);
    s.BlocksInOrder =
        s.BlocksInOrder && planes[0][i] == expected && (!planes[1] || planes[1][i] == -expected);
  }
  s.NextFrame += frames;
  s.Fed += frames;
  ++s.Calls;
  return frames;
}
std::int32_t ORV_TEMPO_CALL StandInEndOfInput(ITempoTracker* self, std::int32_t) {
  ++Of(self).Ends;
  // The next block must start at frame 0 again; a repeat that went on from anywhere else would
  // clear BlocksInOrder.
  Of(self).NextFrame = 0;
  return 0;
}
std::int32_t ORV_TEMPO_CALL StandInHasEstimate(ITempoTracker* self) {
  const TStandIn& s = Of(self);
  return s.EstimateAtCall >= 0 && s.Calls >= s.EstimateAtCall ? 1 : 0;
}
double ORV_TEMPO_CALL StandInEstimate(ITempoTracker* self) { return Of(self).EstimateValue; }
std::int32_t ORV_TEMPO_CALL StandInFinish(ITempoTracker* self, float first, std::int32_t a, std::int32_t b,
                                          std::int32_t c) {
  TStandIn& s = Of(self);
  s.FinishFirst = first;
  // The OR is 0 only if all three arguments are 0.
  s.FinishRest = a | b | c;
  ++s.Finishes;
  return 0;
}
std::int32_t ORV_TEMPO_CALL StandInBeatCount(ITempoTracker* self) {
  return static_cast<std::int32_t>(Of(self).BeatTempos.size());
}
// at() throws for an index beyond BeatTempos, so asking for more beats than StandInBeatCount
// reported fails the test.
std::int32_t ORV_TEMPO_CALL StandInGetBeat(ITempoTracker* self, TTempoBeat* beat, std::int32_t index) {
  *beat = {index * 1000, Of(self).BeatTempos.at(static_cast<std::size_t>(index))};
  return 1;
}

// Filled by position, so the order here must follow the fields of TTempoTrackerOps. The slots
// these tests do not observe share StandInUnused.
constexpr TTempoTrackerOps StandInOps = {
    StandInRelease,  StandInUnused,    StandInProcess, StandInEndOfInput, StandInHasEstimate,
    StandInEstimate, StandInUnused,    StandInUnused,  StandInUnused,     StandInUnused,
    StandInFinish,   StandInBeatCount, StandInUnused,  StandInGetBeat,
};

TStandIn::TStandIn() : ITempoTracker{&StandInOps} {}

// Values are interleaved, frame i as i and -i, so the sample must be sfFloat32. The rate matters
// too: it decides how many frames make up the minute.
void Fill(TWAVSample& sample, int rate) {
  sample.SetSampleRate(rate, 0);
  const std::span<float> values = sample.WritableValues<float>();
  const int channels = sample.NumChans();
  for (int i = 0; i < sample.Length(); ++i)
    for (int c = 0; c < channels; ++c)
      values[static_cast<std::size_t>(i) * channels + c] =
          c == 0 ? static_cast<float>(i) : -static_cast<float>(i);
}

void Detect(TWAVSample& sample, TStandIn& standIn) {
  // The detector ends with this function, so its tracker has been released by the time a test
  // looks at Releases.
  TTempoDetector detector(sample, TTempoTrackerPtr(&standIn));
  detector.Detect(0);
}

// The hook and the caption are globals, cleared on the way out so that no later test sees them.
// Declare the scope after whatever the hook captures by reference, so that the hook is removed
// first.
class ProgressScope {
 public:
  explicit ProgressScope(TProgressEvent hook) {
    ProgressHook = std::move(hook);
    ProgressCaption.clear();
  }
  ~ProgressScope() {
    ProgressHook = nullptr;
    ProgressCaption.clear();
  }
  // The destructor of a copy would take the hook away while the first scope still needs it.
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
};

TEST(TempoDetector, FeedsAShortSampleAgainUntilItHasAnEstimateOrAMinuteWasFed) {
  // A minute at 44100 is 2646000 frames: 30 passes of 88200, or 2646 of 1000. A pass of 88200
  // takes six blocks, so call 13 is the first block of the third pass, and Fed still demands that
  // pass in full.
  const struct {
    const char* Name;
    int Rate, Frames, Channels, EstimateAtCall, Passes;
  } cases[] = {
      {"two seconds, no estimate", 44100, 88200, 2, -1, 30},
      {"two seconds, an estimate at once", 44100, 88200, 2, 1, 1},
      {"two seconds, an estimate in the third pass", 44100, 88200, 1, 13, 3},
      {"longer than a minute, no estimate", 8000, 61 * 8000, 1, -1, 1},
      {"not a whole block", 44100, 1000, 1, -1, 2646},
  };
  for (const auto& c : cases) {
    TWAVSample sample(static_cast<std::uint8_t>(c.Channels), sfFloat32, c.Frames, true);
    Fill(sample, c.Rate);
    TStandIn standIn;
    standIn.EstimateAtCall = c.EstimateAtCall;
    Detect(sample, standIn);
    EXPECT_EQ(standIn.Ends, c.Passes) << c.Name;
    EXPECT_EQ(standIn.Fed, static_cast<long long>(c.Passes) * c.Frames) << c.Name;
    EXPECT_TRUE(standIn.BlocksInOrder) << c.Name;
    EXPECT_FALSE(standIn.OversizedBlock) << c.Name;
    EXPECT_EQ(standIn.Finishes, 1) << c.Name;
    EXPECT_EQ(standIn.FinishFirst, 40.0f) << c.Name;
    EXPECT_EQ(standIn.FinishRest, 0) << c.Name;
    EXPECT_EQ(standIn.Releases, 1) << c.Name;
  }
}

TEST(TempoDetector, ProgressStartsAgainWithEveryRepeatAndShowsTheFirstEstimate) {
  TWAVSample sample(1, sfFloat32, 40000, true);
  Fill(sample, 44100);
  std::vector<int> positions;
  const ProgressScope progress([&](const void*, int position, int total) {
    positions.push_back(position);
    EXPECT_EQ(total, 40000);
  });
  TStandIn standIn;
  standIn.EstimateAtCall = 5;  // in the second pass
  standIn.EstimateValue = 123.4567;
  Detect(sample, standIn);
  // The blocks of a pass end at 16384, 32768 and 40000; the hook is expected at the first and the
  // last of them. Call 5 falls in the middle block of the second pass, which still runs to its
  // end.
  EXPECT_EQ(positions, (std::vector<int>{16384, 40000, 16384, 40000}));
  EXPECT_EQ(ProgressCaption, "First estimation: 123.457 BPM");
}

// EstimateValue keeps its 0.0 here, so an estimate exists from the first block on but holds no
// tempo to show.
TEST(TempoDetector, AnEstimateOfNoTempoEndsTheFeedButLeavesTheCaption) {
  TWAVSample sample(1, sfFloat32, 40000, true);
  Fill(sample, 44100);
  const ProgressScope progress([](const void*, int, int) {});
  ProgressCaption = "Detecting tempo...";
  TStandIn standIn;
  standIn.EstimateAtCall = 1;
  Detect(sample, standIn);
  EXPECT_EQ(standIn.Ends, 1);
  EXPECT_EQ(ProgressCaption, "Detecting tempo...");
}

TEST(TempoDetector, WritesTheMeanOfTheBeatTemposOrLeavesTheTempoWithoutBeats) {
  const struct {
    std::vector<float> Beats;
    double Tempo;
    bool ByLength;
  } cases[] = {
      {{120.0f, 121.0f, 122.5f}, (120.0 + 121.0 + 122.5) / 3, false},
      {{}, 97.0, true},
  };
  for (const auto& c : cases) {
    TWAVSample sample(2, sfFloat32, 50000, true);
    Fill(sample, 44100);
    // Both fields get values that a written result would change: with beats, 363.5 / 3 replaces 97
    // and the flag is cleared; without beats both must stay.
    sample.Tempo = 97.0;
    sample.TempoByLength = true;
    TStandIn standIn;
    standIn.EstimateAtCall = 1;
    standIn.BeatTempos = c.Beats;
    Detect(sample, standIn);
    EXPECT_DOUBLE_EQ(sample.Tempo, c.Tempo);
    EXPECT_EQ(sample.TempoByLength, c.ByLength);
  }
}

TEST(TempoDetector, WithoutTheLibraryNothingChanges) {
  TempoLibraryPath = "no such engine library.dll";
  TWAVSample sample(2, sfFloat32, 50000, true);
  sample.Tempo = 97.0;
  TTempoDetector detector(sample);
  EXPECT_EQ(detector.Tracker(), nullptr);
  EXPECT_FALSE(TempoLibraryLoaded());
  detector.Detect(0);
  EXPECT_EQ(sample.Tempo, 97.0);
  // The path is a global, so later tests need the default back.
  TempoLibraryPath = TempoLibraryName;
}

}  // namespace
}  // namespace orv
