// The beat tracker through its object's table, as the library's callers reach it: tempo and beats
// of drum patterns, a short loop fed over and over, and no beats where there is no rhythm.
#include "host/engine/beat_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "beat_signals.h"

namespace orv {
namespace {

constexpr int Rate = 44100;
// The largest run of frames given to Process at once. Feed also sizes its planes by it, so a block
// never outgrows them.
constexpr int Block = 16384;

// Holds one tracker object and passes it as the first argument of each table call. The tests call
// Feed one or more times, may read Estimate, then call Finish for the beats.
class Tracker {
 public:
  // Creation can be refused and leave self_ null. Ops reads through self_, so Made must hold
  // before anything else is called.
  Tracker(int rate, int channels) : self_(CreateBeatTrackerObject(rate, channels)), channels_(channels) {}

  bool Made() const { return self_ != nullptr; }
  const TTempoTrackerOps& Ops() const { return *self_->Ops; }

  // Feeds interleaved frames in blocks of planes; true when an estimate came on the way.
  bool Feed(const std::vector<float>& interleaved) {
    const auto frames = static_cast<int>(interleaved.size()) / channels_;
    std::vector<std::vector<float>> planes(static_cast<std::size_t>(channels_), std::vector<float>(Block));
    std::vector<float*> pointers;
    pointers.reserve(planes.size());
    for (auto& plane : planes) pointers.push_back(plane.data());
    bool estimated = false;
    // The last block may be short: 88200 frames go in as five full blocks and one of 6280, and n
    // keeps stale samples at the end of the planes out of it.
    for (int pos = 0; pos < frames; pos += Block) {
      const int n = std::min(Block, frames - pos);
      for (int c = 0; c < channels_; ++c)
        for (int i = 0; i < n; ++i)
          planes[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
              interleaved[static_cast<std::size_t>(pos + i) * channels_ + c];
      Ops().Process(self_.get(), pointers.data(), n);
      // Kept once true, since an estimate may arrive in any block of the feed.
      estimated = estimated || Ops().HasEstimate(self_.get()) != 0;
    }
    // Runs at the end of each Feed, so a test that feeds again also checks that the tracker
    // carries on after it.
    Ops().EndOfInput(self_.get(), 0);
    return estimated;
  }

  double Estimate() { return Ops().Estimate(self_.get()); }

  std::vector<TTempoBeat> Finish() {
    Ops().Finish(self_.get(), 40.0f, 0, 0, 0);
    // The count is read after Finish, and each index below it must then give a beat.
    std::vector<TTempoBeat> beats(static_cast<std::size_t>(Ops().BeatCount(self_.get())));
    for (std::size_t i = 0; i < beats.size(); ++i)
      EXPECT_EQ(Ops().GetBeat(self_.get(), &beats[i], static_cast<std::int32_t>(i)), 1);
    return beats;
  }

  ITempoTracker* Self() const { return self_.get(); }

 private:
  TTempoTrackerPtr self_;
  int channels_;
};

double MeanTempo(const std::vector<TTempoBeat>& beats) {
  double sum = 0.0;
  for (const TTempoBeat& beat : beats) sum += beat.Tempo;
  // With no beats the mean is 0, which avoids dividing by zero and still fails a check against a
  // real tempo.
  return beats.empty() ? 0.0 : sum / static_cast<double>(beats.size());
}

struct TPatternCase {
  const char* Name;
  test::TDrumBar Bar;
  double Tempo;
  double Swing;
  int Channels;
  // Last and with a default, so rows may leave it out; inside the struct it hides the constant of
  // the same name.
  int Rate = 44100;
};

class Patterns : public ::testing::TestWithParam<TPatternCase> {};

TEST_P(Patterns, MeanOfTheBeatTemposIsThePatternsTempo) {
  const TPatternCase& c = GetParam();
  // A bar of four beats lasts 240 / Tempo seconds. At 90 BPM, 7.5 bars round up to 8, about 21.3
  // seconds.
  const int bars = static_cast<int>(std::ceil(20.0 * c.Tempo / 240.0));  // some 20 seconds
  Tracker tracker(c.Rate, c.Channels);
  ASSERT_TRUE(tracker.Made());
  EXPECT_TRUE(tracker.Feed(test::DrumFrames(c.Bar, c.Tempo, bars, c.Rate, c.Channels, c.Swing)));
  const double estimate = tracker.Estimate();
  EXPECT_NEAR(estimate / c.Tempo, 1.0, 0.01);

  const std::vector<TTempoBeat> beats = tracker.Finish();
  EXPECT_NEAR(MeanTempo(beats), c.Tempo, 0.3);
  // One beat a quarter note, each on a kick, snare or hat of the pattern: frames one period apart.
  EXPECT_GE(static_cast<int>(beats.size()), bars * 4 - 3);
  // In frames: 29400 at 90 BPM and 44100 Hz. The tolerance below is 30 ms, 1323 frames at that
  // rate.
  const double period = 60.0 * c.Rate / c.Tempo;
  for (std::size_t i = 1; i < beats.size(); ++i)
    EXPECT_NEAR(beats[i].Frame - beats[i - 1].Frame, period, 0.03 * c.Rate) << "beat " << i;
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Beats, Patterns,
    ::testing::Values(TPatternCase{"rock90", test::RockBar, 90.0, 0.0, 1},
                      TPatternCase{"floor124", test::FloorBar, 124.0, 0.0, 2},
                      TPatternCase{"swung105", test::RockBar, 105.0, 0.3, 2},
                      TPatternCase{"rock150", test::RockBar, 150.0, 0.0, 1},
                      TPatternCase{"floor96at48kHz", test::FloorBar, 96.0, 0.0, 2, 48000},
                      TPatternCase{"rock132at22kHz", test::RockBar, 132.0, 0.0, 1, 22050}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST(BeatTracker, BeatsFallOnTheBeatsOfThePattern) {
  constexpr double tempo = 120.0;
  Tracker tracker(Rate, 1);
  tracker.Feed(test::DrumFrames(test::FloorBar, tempo, 10, Rate, 1));
  const std::vector<TTempoBeat> beats = tracker.Finish();
  // Without this an empty list would pass, as the loop below would check nothing.
  ASSERT_FALSE(beats.empty());
  const double period = 60.0 * Rate / tempo;
  for (const TTempoBeat& beat : beats) {
    // The signed distance to the nearest beat, so early beats count as well as late ones: with a
    // period of 22050, frame 44000 gives -100, not 21950.
    const double off = std::remainder(beat.Frame, period);
    EXPECT_LT(std::fabs(off), 0.03 * Rate) << "beat at frame " << beat.Frame;
  }
}

TEST(BeatTracker, ATwoSecondLoopFedAgainAndAgainKeepsItsTempo) {
  // A bar of four beats at 120 BPM makes two seconds exactly; fed until the estimate comes.
  const std::vector<float> loop = test::DrumFrames(test::FloorBar, 120.0, 1, Rate, 2);
  // Two seconds of two channels, 176400 samples. Any other length would shift the beats at each
  // join.
  ASSERT_EQ(loop.size(), 2u * 2 * Rate);
  Tracker tracker(Rate, 2);
  // Counts only the feeds that brought no estimate. If the fifth brings it, passes is 4 and at
  // least 16 of the 20 beats fed are required below.
  int passes = 0;
  while (passes < 30 && !tracker.Feed(loop)) ++passes;
  EXPECT_GT(passes, 1);
  EXPECT_LT(passes, 30);
  const std::vector<TTempoBeat> beats = tracker.Finish();
  EXPECT_NEAR(MeanTempo(beats), 120.0, 0.3);
  EXPECT_GE(beats.size(), static_cast<std::size_t>(passes * 4));
}

TEST(BeatTracker, NoBeatsWithoutRhythm) {
  const struct {
    const char* Name;
    std::vector<float> Frames;
    int Passes;
  } cases[] = {
      {"silence", std::vector<float>(static_cast<std::size_t>(12 * Rate), 0.0f), 1},
      {"a steady tone", test::ToneFrames(440.0, 15.0, Rate), 1},
      {"a short tone fed again, with a click where it joins", test::ToneFrames(441.7, 1.5, Rate), 10},
      {"bursts at random gaps", test::IrregularBursts(30.0, Rate, 1), 1},
  };
  for (const auto& c : cases) {
    Tracker tracker(Rate, 1);
    bool estimated = false;
    // Feed stands on the left so that it runs on each pass; the other way round, the first
    // estimate would end the feeding.
    for (int pass = 0; pass < c.Passes; ++pass) estimated = tracker.Feed(c.Frames) || estimated;
    // An estimate must come even here; a value of exactly 0 is how it reports that no tempo was
    // found.
    EXPECT_TRUE(estimated) << c.Name;
    EXPECT_EQ(tracker.Estimate(), 0.0) << c.Name;
    EXPECT_TRUE(tracker.Finish().empty()) << c.Name;
  }
}

TEST(BeatTracker, NoEstimateBeforeTenSecondsWereHeard) {
  Tracker tracker(Rate, 1);
  EXPECT_FALSE(tracker.Feed(test::DrumFrames(test::RockBar, 120.0, 4, Rate, 1)));  // 8 s
  // Four more seconds make 12 in all, so what was heard in the first Feed must still count.
  EXPECT_TRUE(tracker.Feed(test::DrumFrames(test::RockBar, 120.0, 2, Rate, 1)));
}

TEST(BeatTrackerObject, RefusesWhatItCannotWorkWithAndAnswersZeroElsewhere) {
  EXPECT_EQ(CreateBeatTrackerObject(0, 2), nullptr);
  EXPECT_EQ(CreateBeatTrackerObject(Rate, 0), nullptr);
  EXPECT_EQ(CreateBeatTrackerObject(Rate, 3), nullptr);

  Tracker tracker(Rate, 2);
  ITempoTracker* self = tracker.Self();
  const TTempoTrackerOps& ops = tracker.Ops();
  for (const TTempoUnused unused :
       {ops.Unused2, ops.Unused7, ops.Unused8, ops.Unused9, ops.Unused10, ops.Unused13})
    EXPECT_EQ(unused(self), 0);
  EXPECT_EQ(ops.Process(self, nullptr, 100), 100);  // nothing to read: nothing happens
  EXPECT_EQ(ops.HasEstimate(self), 0);
  EXPECT_EQ(ops.Finish(self, 40.0f, 0, 0, 0), 0);
  // Starts with values no real beat has, so the last check shows that a refused GetBeat left the
  // frame alone.
  TTempoBeat beat{-1, -1.0f};
  EXPECT_EQ(ops.GetBeat(self, &beat, 0), 0);
  EXPECT_EQ(ops.GetBeat(self, nullptr, 0), 0);
  EXPECT_EQ(beat.Frame, -1);
}

}  // namespace
}  // namespace orv
