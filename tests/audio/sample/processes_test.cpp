/*
 * Runs the editing processes of TWAVSample on small samples made in memory and compares the frames
 * read back with values worked out by hand or by simple statistics. Tone supplies a sine with a
 * known peak and period, and Mean measures the offset of one channel. Ranges are given as first
 * and last frame, both included, and frames just outside are often checked for being untouched.
 * Several tests also pin format and channel count. Steps within a test often build on the previous
 * result, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "audio/base/float_math.h"
#include "audio/dsp/stereo_matrix.h"
#include "audio/sample/wav_sample.h"
#include "sample_fixtures.h"

namespace orv {
namespace {

using F32 = std::vector<float>;
using I16 = std::vector<std::int16_t>;

// The 441 Hz sine below repeats every 100 frames at this rate, which lets ranges hold whole
// periods.
constexpr int Rate = 44100;

// A stereo float sine of the given amplitude, left and right in opposite phase.
std::unique_ptr<TWAVSample> Tone(int frames, float amplitude, std::uint8_t chans = 2) {
  F32 v;
  for (int k = 0; k < frames; ++k) {
    // The crest falls on frame 25 of a period, so the peak of the sample is the amplitude itself.
    const float x = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 441.0 * k / Rate));
    v.push_back(x);
    if (chans == 2) v.push_back(-x);
  }
  auto s = MakeSample(chans, v);
  // The second argument 0 relabels the rate and keeps the frames as they are.
  s->SetSampleRate(Rate, 0);
  return s;
}

// The last frame is included, so the shortest range is first == last; an empty one would divide by
// zero.
double Mean(const F32& v, int first, int last, int chans, int channel) {
  double sum = 0;
  for (int k = first; k <= last; ++k) sum += v[static_cast<std::size_t>(k) * chans + channel];
  return sum / (last - first + 1);
}

TEST(Processes, CenterRemovesEachChannelsOffsetInTheRangeOnly) {
  auto s = Tone(1000, 0.5f);
  F32 v = ValuesOf<float>(*s);
  // The channels get different offsets, so one mean taken over both could not bring each of them
  // to zero.
  for (int k = 300; k < 700; ++k) {
    v[2 * k] += 0.1f;
    v[2 * k + 1] -= 0.2f;
  }
  s = MakeSample(2, v);
  s->Center(300, 699);
  const F32 after = ValuesOf<float>(*s);
  EXPECT_NEAR(Mean(after, 300, 699, 2, 0), 0.0, 1e-6);
  EXPECT_NEAR(Mean(after, 300, 699, 2, 1), 0.0, 1e-6);
  // The tone holds whole periods in the range, so centring took away just the offsets.
  EXPECT_NEAR(after[2 * 400], v[2 * 400] - 0.1f, 1e-6);
  // The neighbours of the range are compared exactly: frame 299 on the left channel, 700 on the
  // right.
  EXPECT_EQ(after[2 * 299], v[2 * 299]);
  EXPECT_EQ(after[2 * 700 + 1], v[2 * 700 + 1]);
}

TEST(Processes, NormalizeBringsTheToneToTheLevel) {
  // 16-bit tone at a quarter of full scale: float afterwards, peak at the level.
  I16 ints;
  // Ten periods of 441 frames. The crest lies between frames, at 110.25, but rounding still stores
  // 8192, which is 0.25 as float.
  for (int k = 0; k < 4410; ++k)
    ints.push_back(
        static_cast<std::int16_t>(Round(8192 * std::sin(2 * std::numbers::pi * 100.0 * k / Rate))));
  auto s = MakeSample(1, ints);
  // The return value is the peak found before scaling, not the level reached.
  EXPECT_NEAR(s->Normalize(0, s->Length() - 1, 1.0f, false), 0.25f, 1e-6);
  EXPECT_EQ(s->Format(), sfFloat32);
  EXPECT_NEAR(s->GetPeak(0, s->Length() - 1), 1.0f, 1e-6);
  EXPECT_NEAR(s->GetRMS(0, s->Length() - 1), 1 / std::numbers::sqrt2, 1e-3);

  // With OnlyIfAbove set, a peak of 0.5 is left alone under a level of 1 and brought down to one
  // of 0.25. Without it the tone is also raised, as the case of 0.8 shows.
  const struct {
    float Level;
    bool OnlyIfAbove;
    float PeakAfter;
  } cases[] = {{1.0f, true, 0.5f}, {0.25f, true, 0.25f}, {0.25f, false, 0.25f}, {0.8f, false, 0.8f}};
  for (const auto& c : cases) {
    auto t = Tone(1000, 0.5f);
    EXPECT_FLOAT_EQ(t->Normalize(0, 999, c.Level, c.OnlyIfAbove), 0.5f);
    EXPECT_FLOAT_EQ(t->GetPeak(0, 999), c.PeakAfter) << c.Level << " " << c.OnlyIfAbove;
  }

  // No finite gain lifts a peak of 0 to the level. The frames must stay exactly zero, and a NaN
  // from dividing by the peak would fail the comparison.
  auto silent = MakeSample(2, F32(200, 0.0f));
  EXPECT_EQ(silent->Normalize(0, 99, 1.0f, false), 0.0f);
  EXPECT_EQ(ValuesOf<float>(*silent), F32(200, 0.0f));
  TWAVSample empty;
  EXPECT_EQ(empty.Normalize(0, 10, 1.0f, false), 0.0f);
}

TEST(Processes, AmplifyAndEnvelope) {
  auto s = MakeSample(2, F32{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f});
  // Frames 1 and 2 are doubled, and the resulting 1.2 shows that float values are not clipped at
  // full scale.
  s->Amplify(1, 2, 2.0f);
  EXPECT_EQ(ValuesOf<float>(*s), (F32{0.1f, 0.2f, 0.6f, 0.8f, 1.0f, 1.2f, 0.7f, 0.8f}));
  const F32 gains = {0.5f, 0.0f, 2.0f};
  s->ApplyEnvelope(1, 3, gains);
  // Frame 1 takes 0.5, frame 2 takes 0 and frame 3 takes 2, on top of the doubling above: 0.6 x
  // 0.5 = 0.3.
  EXPECT_EQ(ValuesOf<float>(*s), (F32{0.1f, 0.2f, 0.3f, 0.4f, 0.0f, 0.0f, 1.4f, 1.6f}));

  auto m = MakeSample(1, I16{16384, 16384, 16384, 16384});
  // Frames before the data skip their gains; frames without one are left alone.
  m->ApplyEnvelope(-1, 3, gains);
  // gains[0] falls on frame -1, gains[1] silences frame 0 and gains[2] doubles frame 1; frames 2
  // and 3 keep 16384 / 32768 = 0.5.
  EXPECT_EQ(ValuesOf<float>(*m), (F32{0.0f, 1.0f, 0.5f, 0.5f}));
}

TEST(Processes, Matrix) {
  TStereoMatrix plain{};
  // Equal gains for both outputs and no cross terms leave left and right alike, so the sample can
  // stay mono.
  plain[0] = plain[1] = 0.5f;
  auto mono = MakeSample(1, F32{0.2f, -0.4f});
  mono->ApplyMatrix(0, 1, plain);
  EXPECT_EQ(mono->NumChans(), 1);
  EXPECT_EQ(ValuesOf<float>(*mono), (F32{0.1f, -0.2f}));

  TStereoMatrix cross{};
  cross[0] = 1.0f;
  cross[1] = 0.5f;
  cross[4] = 0.25f;  // right into left
  cross[5] = 2.0f;   // left into right
  mono->ApplyMatrix(0, 1, cross);
  EXPECT_EQ(mono->NumChans(), 2);
  // The mono value feeds both inputs: 0.1 gives 0.1 x 1 + 0.1 x 0.25 = 0.125 on the left and 0.1 x
  // 0.5 + 0.1 x 2 = 0.25 on the right.
  EXPECT_EQ(ValuesOf<float>(*mono), (F32{0.125f, 0.25f, -0.25f, -0.5f}));
}

TWAVRegion Region(int start, int end) {
  TWAVRegion r;
  r.Start = start;
  r.End = end;
  return r;
}

TEST(Processes, ReverseMirrorsFramesAndPositions) {
  I16 ramp;
  for (int k = 0; k < 100; ++k) ramp.push_back(static_cast<std::int16_t>(k));
  auto s = MakeSample(1, ramp);
  s->Regions = {Region(5, MarkerEnd), Region(10, 20), Region(50, 150)};
  s->SetLoop(90, 99);
  // Position p moves to 99 - p, so start and end trade places: 10..20 becomes 79..89. The regions
  // come back sorted by their new starts, which puts the marker from 5 last, at 94.
  s->Reverse(0, 99);
  EXPECT_EQ(s->Format(), sfInt16);
  const I16 v = ValuesOf<std::int16_t>(*s);
  EXPECT_EQ(v.front(), 99);
  EXPECT_EQ(v.back(), 0);
  ASSERT_EQ(s->Regions.size(), 3u);
  EXPECT_EQ(s->Regions[0].Start, 49);  // 50..150 had only its start inside
  EXPECT_EQ(s->Regions[1].Start, 79);
  EXPECT_EQ(s->Regions[1].End, 89);
  EXPECT_EQ(s->Regions[2].Start, 94);
  EXPECT_TRUE(s->Regions[2].IsMarker());
  EXPECT_EQ(s->Loop.Start, 0);
  EXPECT_EQ(s->Loop.End, 9);

  auto odd = MakeSample(2, I16{1, 2, 3, 4, 5, 6, 7, 8});
  // Three frames leave the middle one in place, and each frame moves whole, left still before
  // right.
  odd->Reverse(1, 3);
  EXPECT_EQ(ValuesOf<std::int16_t>(*odd), (I16{1, 2, 7, 8, 5, 6, 3, 4}));
}

TEST(Processes, PolaritySwapAndOneChannel) {
  auto s = MakeSample(2, I16{-32768, 100, 32767, 0, 5, 6});
  s->ReversePolarity(0, 1);
  // 32768 does not fit 16 bits, so the negated -32768 is expected to stop at 32767.
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{32767, -100, -32767, 0, 5, 6}));
  s->SwapChannels(1, 2);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{32767, -100, 0, -32767, 6, 5}));

  auto right = MakeSample(2, I16{1, 2, 3, 4, 5, 6});
  right->ChannelToMono(0, 2, 1);
  EXPECT_EQ(right->NumChans(), 1);
  EXPECT_EQ(right->Format(), sfInt16);
  EXPECT_EQ(ValuesOf<std::int16_t>(*right), (I16{2, 4, 6}));

  // A channel index other than 0 and 1 takes the right channel, never the next frame.
  auto last = MakeSample(2, I16{1, 2, 3, 4});
  last->ChannelToMono(1, 1, 7);
  EXPECT_EQ(ValuesOf<std::int16_t>(*last), (I16{4}));

  // Taking a part: positions stay, and those beyond the new length are cut or dropped.
  auto part = MakeSample(2, F32(20, 0.5f));
  part->Regions = {Region(1, 8), Region(6, 9), Region(3, MarkerEnd)};
  part->SetLoop(2, 9);
  // Frames 4 to 8 remain. 1..8 is cut to 1..4, 6..9 starts past the new end and goes, and the
  // marker at 3 stays; no position is shifted by 4.
  part->ChannelToMono(4, 8, 0);
  EXPECT_EQ(part->Length(), 5);
  for (const TWAVRegion& r : part->Regions) {
    EXPECT_LT(r.Start, 5);
    if (!r.IsMarker()) {
      EXPECT_LT(r.End, 5);
    }
  }
  EXPECT_EQ(part->Regions.size(), 2u);
  EXPECT_EQ(part->Loop.Start, 2);
  EXPECT_EQ(part->Loop.End, 4);
}

TEST(Processes, FadeCurves) {
  const struct {
    float From, To;
    double Ratio;
  } cases[] = {{0.0f, 1.0f, 0.999999}, {1.0f, 0.0f, 0.9999}};
  for (const auto& c : cases) {
    auto s = MakeSample(1, F32(44100, 1.0f));
    s->Fade(0, 44099, c.From, c.To, 1, c.Ratio);
    const F32 v = ValuesOf<float>(*s);
    // The start may be slightly off, while the last frame has to take the end gain exactly.
    EXPECT_NEAR(v.front(), c.From, 1e-3) << c.From;
    EXPECT_EQ(v.back(), c.To) << c.From;
    // Monotone all the way, and bent towards the end value: past the straight line at the middle.
    for (std::size_t k = 1; k < v.size(); ++k)
      ASSERT_TRUE(c.To > c.From ? v[k] >= v[k - 1] : v[k] <= v[k - 1]) << k;
    EXPECT_GT(std::fabs(v[22050] - c.From), 0.5f);
  }
  // A one-frame fade applies the end gain; a short fade out never turns the polarity.
  auto one = MakeSample(1, F32{0.5f, 0.5f});
  one->Fade(1, 1, 1.0f, 0.25f, 1, 0.9999);
  EXPECT_EQ(ValuesOf<float>(*one), (F32{0.5f, 0.125f}));
  auto shortFade = MakeSample(1, F32(3, 1.0f));
  shortFade->Fade(0, 2, 1.0f, 0.0f, 1, 0.9999);
  for (float x : ValuesOf<float>(*shortFade)) EXPECT_GE(x, 0.0f);
  EXPECT_EQ(ValuesOf<float>(*shortFade).back(), 0.0f);
}

TEST(Processes, DeclickRange) {
  auto s = Tone(44100, 0.5f);
  F32 before = ValuesOf<float>(*s);
  // The tone is practically zero at frame 1000 already, so the offset makes sure there is a jump
  // to remove.
  for (float& x : before) x += 0.2f;
  s = MakeSample(2, before);
  s->SetSampleRate(Rate, 0);
  s->Declick(1000, 9999, true);
  const F32 after = ValuesOf<float>(*s);
  EXPECT_EQ(after[2 * 9999], 0.0f);
  EXPECT_EQ(after[2 * 9999 + 1], 0.0f);
  EXPECT_EQ(after[2 * 10000], before[2 * 10000]);
  // 2205 frames are 50 ms at this rate, and the ramp may reach back no further than frame 7795.
  EXPECT_EQ(after[2 * (9999 - 2205)], before[2 * (9999 - 2205)]);
  // With false the start of the range is treated instead: frame 1000 becomes zero and 999 stays.
  s->Declick(1000, 9999, false);
  EXPECT_EQ(ValuesOf<float>(*s)[2 * 1000], 0.0f);
  EXPECT_EQ(ValuesOf<float>(*s)[2 * 999], before[2 * 999]);
}

TEST(Processes, GeneratedNoise) {
  for (const bool gaussian : {false, true}) {
    auto s = MakeSample(2, I16(2 * 50000, 1000));
    s->GenerateNoise(100, 49899, gaussian);
    const F32 v = ValuesOf<float>(*s);
    EXPECT_FLOAT_EQ(v[2 * 99], 1000.0f / 32768);
    EXPECT_FLOAT_EQ(v[2 * 49900 + 1], 1000.0f / 32768);
    double sum = 0, squares = 0, cross = 0;
    float peak = 0;
    for (int k = 100; k < 49900; ++k) {
      const double l = v[2 * k], r = v[2 * k + 1];
      sum += l;
      squares += l * l;
      cross += l * r;
      peak = std::max(peak, std::max(std::fabs(v[2 * k]), std::fabs(v[2 * k + 1])));
    }
    const double n = 49800;
    // Over 49800 frames the mean of noise with deviation 1 strays by about 1 / sqrt(49800) =
    // 0.0045, so 0.02 allows more than four times that.
    EXPECT_NEAR(sum / n, 0.0, 0.02) << gaussian;
    // Values spread evenly over -1 to 1 have an RMS of 1 / sqrt(3), about 0.577.
    EXPECT_NEAR(std::sqrt(squares / n), gaussian ? 1.0 : 1 / std::sqrt(3.0), 0.02) << gaussian;
    EXPECT_NEAR(cross / n, 0.0, 0.02) << gaussian;  // the channels are not copies
    // Gaussian values have no bound, so the peak is checked for the even spread alone.
    if (!gaussian) {
      EXPECT_LE(peak, 1.0f);
    }
  }
}

TEST(Processes, NothingHappensWithoutFrames) {
  TWAVSample empty;
  empty.Center(0, 10);
  empty.Amplify(0, 10, 2.0f);
  empty.Reverse(0, 10);
  empty.Fade(0, 10, 0, 1, 1, 0.999);
  empty.Declick(0, 10, true);
  empty.GenerateNoise(0, 10, true);
  empty.ChannelToMono(0, 10, 1);
  // The range's last frame comes back as it was passed in, even with no data.
  EXPECT_EQ(empty.GateNoise(0, 10, 0.1f, -1, true, false), 10);
  EXPECT_EQ(empty.Length(), 0);
  // Amplify turns data with frames into float and ChannelToMono leaves one channel, so these two
  // lines show that neither changed the empty sample.
  EXPECT_EQ(empty.Format(), sfInt16);
  EXPECT_EQ(empty.NumChans(), 2);
  // A range outside the data neither converts nor writes.
  auto s = MakeSample(1, I16{1, 2});
  s->Amplify(5, 9, 2.0f);
  // A range whose end precedes its start counts as empty.
  s->Fade(1, 0, 0, 1, 1, 0.999);
  EXPECT_EQ(s->Format(), sfInt16);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{1, 2}));
}

}  // namespace
}  // namespace orv
