/*
 * Runs the beat detector on synthesised audio and checks the slices, markers, onset strengths and
 * band levels it gives. Render and Bursts make interleaved values with known hit positions, Fill
 * puts them into a sample, and a detector then runs Analyse before FindSlices, with AddMarkers
 * last where regions are wanted. Slice and Score turn a whole run into counts of hits found and
 * stray markers. PlainOnsets recomputes the strengths in a direct way for comparison. The random
 * seeds are fixed, so runs repeat themselves on the same standard library.
 */
#include "audio/engines/beat_detector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/base/progress.h"

namespace orv {
namespace {

// The auto-slice command's medium strength: both band sensitivities 2^1 - 1.
constexpr float MediumSensitivity = 1.0f;
constexpr double HitToleranceMs = 10.0;

// The number of values must be a multiple of chans: the length is their quotient, while the copy
// takes all of them. A failed ASSERT leaves only this function, so the calling test goes on.
void Fill(TWAVSample& sample, int chans, int rate, const std::vector<float>& values) {
  sample.SetFormat(static_cast<std::uint8_t>(chans), sfFloat32);
  ASSERT_TRUE(sample.SetLength(static_cast<int>(values.size()) / chans, false));
  // memcpy must not be given a null pointer even for zero bytes, and an empty vector may have one.
  if (!values.empty()) std::memcpy(sample.WritableData(), values.data(), values.size() * sizeof(float));
  sample.SetSampleRate(rate, 0);
  sample.Changed();
}

// A rendered drum take and the frames at which its hits start.
struct TTake {
  std::vector<float> Values;  // interleaved
  std::vector<int> Hits;
};

// One bar of sixteenths per voice: 'X' a hit, 'x' a quiet (ghost) hit.
struct TPattern {
  // Each string needs at least 16 characters, as Render indexes them by step without a check; a
  // character other than '.' and 'X' makes a quiet hit.
  std::string_view Kick, Snare, Hat;
  double Tempo;
  int Rate;
  int Channels;
  double TailGain;  // level of the room's decaying tail behind every hit; 0 for a dry take
  unsigned Seed;
  int Found;  // hits that get a marker within the tolerance, at least
  int Extra;  // markers near no hit, at most
};

constexpr int Steps = 16;
constexpr double QuietGain = 0.25;

// Mixes all voices into one mono buffer and spreads it over the channels at the end. The voices
// draw from one generator in a fixed order, so adding, removing or reordering a draw changes the
// noise and levels that follow.
TTake Render(const TPattern& p, int bars) {
  const double step = 60.0 / p.Tempo / 4;
  const int rate = p.Rate;
  // The extra half second leaves 0.25 s before the first step and 0.25 s behind the last: 4 bars
  // at 120 bpm take 8.5 s, or 374850 frames at 44100 Hz.
  const auto frames = static_cast<std::size_t>(std::lround((bars * Steps * step + 0.5) * rate));
  std::vector<double> mono(frames, 0.0);
  std::mt19937 random(p.Seed);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  std::uniform_real_distribution<double> jitter(0.85, 1.0);
  TTake take;
  // Calls voice once a frame in ascending order with the time since the hit, which the voices rely
  // on, as they carry a phase or filter state from call to call. A voice that runs past the end of
  // the take is cut off.
  const auto add = [&](std::size_t first, double seconds, auto&& voice) {
    const auto count = static_cast<std::size_t>(seconds * rate);
    for (std::size_t i = 0; i < count && first + i < frames; ++i)
      mono[first + i] += voice(static_cast<double>(i) / rate);
  };
  // A room: low-passed noise that swells in 5 ms and decays over 300 ms.
  const auto tail = [&](std::size_t first, double gain) {
    double smooth = 0.0;
    add(first, 1.2, [&](double t) {
      // The noise is drawn even when TailGain is 0, so a dry take uses up the generator just as
      // one with a tail does.
      smooth += 0.3 * (noise(random) - smooth);
      return gain * p.TailGain * smooth * (1.0 - std::exp(-t / 0.005)) * std::exp(-t / 0.3);
    });
  };
  for (int b = 0; b < bars; ++b) {
    for (int s = 0; s < Steps; ++s) {
      // The position comes from the step number, not from a running sum, so rounding errors do not
      // add up: step 4 at 120 bpm and 44100 Hz starts at 22050 + 11025 = 33075.
      const auto first = static_cast<std::size_t>(std::lround((b * Steps + s) * step * rate + 0.25 * rate));
      const auto gainOf = [&](char c) { return (c == 'X' ? 1.0 : QuietGain) * jitter(random); };
      bool hit = false;
      if (const char c = p.Kick[s]; c != '.') {
        const double gain = gainOf(c);
        double phase = 0.0;
        add(first, 0.35, [&](double t) {
          // The pitch falls from 170 Hz towards 50 Hz, so the phase is summed frame by frame;
          // multiplying the momentary frequency by t would not follow that fall.
          phase += 2 * std::numbers::pi * (50.0 + 120.0 * std::exp(-t / 0.025)) / rate;
          return gain * 0.8 * std::sin(phase) * std::exp(-t / 0.15);
        });
        tail(first, gain);
        hit = true;
      }
      if (const char c = p.Snare[s]; c != '.') {
        const double gain = gainOf(c);
        double phase = 0.0;
        add(first, 0.25, [&](double t) {
          phase += 2 * std::numbers::pi * 190.0 / rate;
          return gain *
                 (0.45 * noise(random) * std::exp(-t / 0.06) + 0.3 * std::sin(phase) * std::exp(-t / 0.04));
        });
        tail(first, gain);
        hit = true;
      }
      if (const char c = p.Hat[s]; c != '.') {
        const double gain = gainOf(c);
        double last = 0.0;
        add(first, 0.06, [&](double t) {
          // The difference of neighbouring noise values keeps mostly the high frequencies.
          const double n = noise(random), high = n - last;
          last = n;
          return gain * 0.2 * high * std::exp(-t / 0.015);
        });
        hit = true;
      }
      // One entry a step however many voices sound together: the first pattern hits on the 8 even
      // steps of a bar, which gives 32 hits in 4 bars.
      if (hit) take.Hits.push_back(static_cast<int>(first));
    }
  }
  take.Values.resize(frames * static_cast<std::size_t>(p.Channels));
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < p.Channels; ++c) {
      // The right channel a little quieter, so that stereo takes are not mono in disguise.
      const double gain = c == 0 ? 1.0 : 0.8;
      take.Values[i * static_cast<std::size_t>(p.Channels) + static_cast<std::size_t>(c)] =
          static_cast<float>(0.9 * gain * mono[i]);
    }
  return take;
}

// The tuning is set before the run, and Analyse comes before FindSlices because the latter works
// on what the former leaves in the detector.
std::vector<int> Slice(TWAVSample& sample, float sensitivity) {
  TBeatDetector detector;
  detector.LowSensitivity = sensitivity;
  detector.HighSensitivity = sensitivity;
  detector.Analyse(sample);
  detector.FindSlices();
  std::vector<int> markers;
  for (const TBDSlice& slice : detector.Slices) markers.push_back(slice.MarkerFrame);
  return markers;
}

struct TScore {
  int Hits = 0;
  int Found = 0;  // hits with a marker within the tolerance
  int Extra = 0;  // markers near no hit
};

// Hits and markers are matched independently, not in pairs: one marker can account for two close
// hits, and two markers at one hit both count as near it.
TScore Score(const std::vector<int>& hits, const std::vector<int>& markers, int rate) {
  const double tolerance = HitToleranceMs * rate / 1000.0;
  TScore score;
  score.Hits = static_cast<int>(hits.size());
  for (const int hit : hits)
    score.Found +=
        std::any_of(markers.begin(), markers.end(), [&](int m) { return std::abs(m - hit) <= tolerance; });
  for (const int m : markers)
    score.Extra +=
        std::none_of(hits.begin(), hits.end(), [&](int hit) { return std::abs(m - hit) <= tolerance; });
  return score;
}

// The last two rows bury ghost notes under a loud room, where the medium strength misses some of them:
// Found and Extra hold what it reaches, as a guard.
const TPattern Patterns[] = {
    {"X.......X.X.....", "....X.......X...", "X.x.X.x.X.x.X.x.", 90, 44100, 1, 0.0, 1, 32, 0},
    {"X.......X.X.....", "....X.......X...", "X.X.X.X.X.X.X.X.", 120, 44100, 2, 0.0, 2, 32, 0},
    {"X..x..X...X.....", "....X..x.x..X..x", "..X...X...X...X.", 100, 44100, 1, 0.15, 3, 44, 0},
    {"X.........X.....", "....X.......X...", "x.X.x.X.x.X.x.X.", 140, 48000, 2, 0.2, 4, 31, 1},
    {"X.....x...X.....", "....X.......X.x.", "..X...X...X...X.", 174, 44100, 1, 0.1, 5, 28, 0},
    {"X.......X.......", "....X.......X...", "X.x.X.x.X.x.X.x.", 110, 22050, 1, 0.15, 6, 32, 0},
    {"X.x...X.X.x.....", "....X..x.x.xX..x", "X.xxX.xxX.xxX.xx", 96, 96000, 2, 0.3, 7, 42, 0},
    {"X...X...X...X...", "..x...x...x...xx", "................", 128, 44100, 1, 0.4, 8, 26, 0},
};

TEST(BeatDetector, MediumSlicingFindsTheHitsOfDrumTakes) {
  TScore total;
  for (const TPattern& p : Patterns) {
    SCOPED_TRACE(testing::Message() << p.Tempo << " bpm at " << p.Rate << " Hz");
    const TTake take = Render(p, 4);
    TWAVSample sample;
    Fill(sample, p.Channels, p.Rate, take.Values);
    const TScore score = Score(take.Hits, Slice(sample, MediumSensitivity), p.Rate);
    // The bounds are one-sided, so finding more hits or fewer stray markers still passes.
    EXPECT_GE(score.Found, p.Found) << "of " << score.Hits;
    EXPECT_LE(score.Extra, p.Extra);
    total.Hits += score.Hits;
    total.Found += score.Found;
    total.Extra += score.Extra;
  }
  std::printf("medium slicing: %d of %d hits within %g ms, %d markers near no hit\n", total.Found, total.Hits,
              HitToleranceMs, total.Extra);
}

// Frames of silence with a short burst of noise at each of the frames given, Channels interleaved.
std::vector<float> Bursts(int frames, int channels, int rate, std::initializer_list<int> at,
                          unsigned seed = 1) {
  std::vector<float> values(static_cast<std::size_t>(frames) * channels, 0.0f);
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  const int length = rate / 50;  // 20 ms
  for (const int first : at)
    for (int i = 0; i < length && first + i < frames; ++i) {
      // Falls from 0.8 to about 0.8 x e^-5 = 0.005 by the end of the burst, scaled by noise that
      // is drawn once a frame, so all channels get the same value.
      const float v =
          0.8f * noise(random) * std::exp(-5.0f * static_cast<float>(i) / static_cast<float>(length));
      for (int c = 0; c < channels; ++c) values[static_cast<std::size_t>(first + i) * channels + c] = v;
    }
  return values;
}

// The first frame whose magnitude exceeds 5 % of the peak, from Start.
int FirstLoudFrame(const std::vector<float>& values, int channels, int start) {
  // The peak is taken over all values, including those before start, and values must not be empty,
  // as the iterator is dereferenced.
  const float peak = *std::max_element(values.begin(), values.end(),
                                       [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  for (std::size_t i = static_cast<std::size_t>(start) * channels; i < values.size(); ++i)
    if (std::fabs(values[i]) > 0.05f * std::fabs(peak)) return static_cast<int>(i) / channels;
  return -1;
}

TEST(BeatDetector, OneBurstInSilenceGivesOneMarkerJustBeforeIt) {
  struct TCase {
    int Rate, Channels;
    TSampleFormat Format;
  };
  for (const TCase c : {TCase{44100, 1, sfFloat32}, TCase{22050, 1, sfFloat32}, TCase{48000, 2, sfFloat32},
                        TCase{96000, 2, sfInt16}, TCase{8000, 1, sfInt16}}) {
    SCOPED_TRACE(testing::Message() << c.Rate << " Hz, " << c.Channels << " channels");
    const int at = c.Rate / 2;
    const std::vector<float> values = Bursts(c.Rate, c.Channels, c.Rate, {at});
    TWAVSample sample;
    Fill(sample, c.Channels, c.Rate, values);
    sample.ConvertFormat(c.Channels, c.Format, false, false);
    TBeatDetector detector;
    detector.Analyse(sample);
    detector.FindSlices();
    EXPECT_FLOAT_EQ(detector.RateRatio, c.Rate / 44100.0f);
    EXPECT_NEAR(detector.PeakLevel, 0.8f, 0.05f);
    ASSERT_EQ(detector.Slices.size(), 1u);
    const TBDSlice& slice = detector.Slices[0];
    const int loud = FirstLoudFrame(values, c.Channels, 0);
    EXPECT_LE(slice.MarkerFrame, loud);
    EXPECT_GE(slice.MarkerFrame, loud - c.Rate / 50);
    EXPECT_LE(slice.OnsetFrame, loud);
    EXPECT_GE(slice.Strength, 1.0f);
    // The source is read, never written.
    EXPECT_EQ(sample.Format(), c.Format);
    EXPECT_EQ(sample.Length(), c.Rate);
    EXPECT_EQ(sample.SampleRate(), c.Rate);
  }
}

TEST(BeatDetector, SlicesKeepTheirShortestLengthAndEndBeforeIt) {
  constexpr int Rate = 44100;
  const auto ms = [](double t) { return static_cast<int>(t * Rate / 1000); };
  struct TCase {
    const char* Name;
    int Frames;
    std::initializer_list<int> At;
    std::vector<int> Markers;  // the bursts, by index, that get a slice
  };
  // The cases bracket the shortest slice: 40 ms after an attack or before the end is too little,
  // 100 ms is enough.
  const TCase cases[] = {
      {"two attacks 40 ms apart", ms(1000), {ms(300), ms(340)}, {0}},
      {"two attacks 100 ms apart", ms(1000), {ms(300), ms(400)}, {0, 1}},
      {"an attack in the last 60 ms", ms(1000), {ms(300), ms(960)}, {0}},
      {"an attack at the very start", ms(500), {0, ms(200)}, {0, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<float> values = Bursts(c.Frames, 1, Rate, c.At);
    TWAVSample sample;
    Fill(sample, 1, Rate, values);
    TBeatDetector detector;
    detector.Analyse(sample);
    detector.FindSlices();
    ASSERT_EQ(detector.Slices.size(), c.Markers.size());
    for (std::size_t k = 0; k < c.Markers.size(); ++k) {
      const int at = std::data(c.At)[c.Markers[k]];
      EXPECT_LE(detector.Slices[k].MarkerFrame, FirstLoudFrame(values, 1, at));
      EXPECT_GE(detector.Slices[k].MarkerFrame, at - ms(20));
      // No frame lies before this burst, so the onset must be frame 0 itself.
      if (at == 0) {
        EXPECT_EQ(detector.Slices[k].OnsetFrame, 0);
      }
    }
  }
}

TEST(BeatDetector, NothingToSliceGivesNoSlices) {
  struct TCase {
    const char* Name;
    std::vector<float> Values;
    int Rate;
  };
  const TCase cases[] = {
      {"empty", {}, 44100},
      {"silence", std::vector<float>(44100, 0.0f), 44100},
      {"shorter than a frame", Bursts(100, 1, 44100, {10}), 44100},
      {"shorter than a slice", Bursts(2000, 1, 44100, {300}), 44100},
      {"no rate", Bursts(1000, 1, 44100, {300}), 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TWAVSample sample;
    Fill(sample, 1, c.Rate, c.Values);
    TBeatDetector detector;
    detector.Analyse(sample);
    detector.FindSlices();
    EXPECT_TRUE(detector.Slices.empty());
    // A silent take has a peak of 0, so a division by its level would show up here as an infinity
    // or a NaN.
    for (const float s : detector.Strength) EXPECT_TRUE(std::isfinite(s));
    EXPECT_EQ(detector.Work.Length(), 0);
  }
}

TEST(BeatDetector, MarkersReplaceRegionsButNotTheLoopAndProgressReachesTheEnd) {
  constexpr int Rate = 44100;
  TWAVSample sample;
  Fill(sample, 2, Rate, Bursts(Rate, 2, Rate, {5000, 15000, 30000}));
  sample.SetLoop(100, 40000);
  sample.AddRegion("verse", 10, 2000);
  sample.AddRegion("hit", 700, MarkerEnd);

  std::vector<std::pair<int, int>> reports;
  TBeatDetector detector;
  // The hook outlives this test and captures its locals by reference, so it has to be cleared
  // before they go out of scope.
  ProgressHook = [&](const void* sender, int position, int total) {
    EXPECT_EQ(sender, &detector);
    reports.emplace_back(position, total);
  };
  detector.Analyse(sample);
  detector.FindSlices();
  detector.AddMarkers(sample);
  // Cleared before the first ASSERT, since a failing one returns from the test at once and would
  // leave the hook set.
  ProgressHook = nullptr;

  ASSERT_EQ(detector.Slices.size(), 3u);
  // Three and not five: the region and the marker added above are gone.
  ASSERT_EQ(sample.Regions.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(sample.Regions[k].Start, detector.Slices[k].MarkerFrame);
    EXPECT_TRUE(sample.Regions[k].IsMarker());
    EXPECT_EQ(sample.Regions[k].Name, "");
  }
  EXPECT_EQ(sample.Loop.Start, 100);
  EXPECT_EQ(sample.Loop.End, 40000);

  // Analyse starts at 0 of 0 and counts every frame to FrameCount - 1; FindSlices starts again.
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), std::make_pair(0, 0));
  EXPECT_EQ(reports.back(), std::make_pair(0, 0));
  EXPECT_EQ(reports[reports.size() - 2], std::make_pair(detector.FrameCount - 1, detector.FrameCount - 1));

  // Clearing forgets everything but the tuning.
  detector.Clear();
  EXPECT_EQ(detector.Source, nullptr);
  EXPECT_TRUE(detector.Slices.empty() && detector.Strength.empty() && detector.Bands.empty());
  EXPECT_EQ(detector.FrameCount, 0);
}

// The onset strength of one band as the plain definition has it: each level raises the next Hold
// entries of a row, which thus holds the largest level of the Hold frames before each frame.
std::vector<float> PlainOnsets(const std::vector<float>& v, int hold, float decay, float floor, float a) {
  const int count = static_cast<int>(v.size());
  std::vector<float> d(v.size(), 0.0f);
  float e = 0.0f;
  for (int j = 0; j < count; ++j) {
    float x = v[j];
    // Spreads the raw level, not the envelope, over the next hold entries and stops at the end of
    // the row; d[j] itself already holds the largest level of the frames before j.
    for (int k = j + 1; k <= j + std::min(hold, count - 1 - j); ++k) d[k] = std::max(d[k], x);
    x = std::max(x, d[j]);
    // Rises at once and falls gradually: from an envelope of 1, with x at 0 and a decay of 0.9,
    // the next value is 0.9.
    e = x > e ? x : e * decay + x * (1.0f - decay);
    d[j] = e;
  }
  // r is the envelope of the frame before, raised to floor where it is lower, so a positive floor
  // keeps the division below from being by zero.
  float r = floor;
  for (int j = 0; j < count; ++j) {
    const float y = d[j];
    // Only a relative rise counts: from 0.2 to 0.3 gives (1.5 - 1) x a, and a fall gives 0.
    d[j] = y < r ? 0.0f : (y / r - 1.0f) * a;
    r = std::max(floor, y);
  }
  return d;
}

TEST(BeatDetector, StrengthsFollowTheHeldEnvelopesOfBothBands) {
  const TTake take = Render(Patterns[2], 2);
  TWAVSample sample;
  // The 1 relies on row 2 of Patterns being a mono take, so reordering the rows can break this
  // test.
  Fill(sample, 1, Patterns[2].Rate, take.Values);
  TBeatDetector detector;
  // Two different sensitivities would reveal a mix-up of the bands.
  detector.LowSensitivity = 0.7f;
  detector.HighSensitivity = 1.3f;
  detector.Analyse(sample);
  detector.FindSlices();
  std::vector<float> low, high;
  // The band levels are taken from the detector, so the comparison covers just the way from levels
  // to strength.
  for (const TBDBands& b : detector.Bands) low.push_back(b.Low), high.push_back(b.High);
  const float frames = AnalysisFramesPerMs;
  const std::vector<float> lowOnsets =
      PlainOnsets(low, 55, std::exp(-1.0f / (frames * 15.0f)), 1e-10f / 1.8f, 0.9f * 0.7f * 5.0f);
  const std::vector<float> highOnsets =
      PlainOnsets(high, 41, std::exp(-1.0f / (frames * 10.0f)), 1e-10f / 20.344828f, 1.3f * 5.0f);
  ASSERT_EQ(detector.Strength.size(), low.size());
  // Compared without a tolerance, so regrouping the float arithmetic in PlainOnsets can make this
  // fail.
  for (std::size_t j = 0; j < low.size(); ++j)
    ASSERT_EQ(detector.Strength[j], std::max(lowOnsets[j], highOnsets[j])) << "frame " << j;
}

TEST(BeatDetector, AnySourceFormatAnalysesAsItsNormalisedMonoCopy) {
  // The same take as 16-bit and float, mono and stereo, analysed directly and after the sample's own
  // normalising and mixing to mono: the band levels agree to the bit. The peak is 0.5 in both channels
  // at once, so that the mono copy's peak is exactly 1.0 and it is analysed as it stands.
  TTake take = Render(Patterns[3], 1);
  std::size_t loudest = 0;
  // Steps over the left values only, which are the louder ones, as Render scales the right channel
  // by 0.8.
  for (std::size_t i = 0; i < take.Values.size(); i += 2)
    if (std::fabs(take.Values[i]) > std::fabs(take.Values[loudest])) loudest = i;
  const float scale = 0.5f / std::fabs(take.Values[loudest]);
  for (float& v : take.Values) v *= scale;
  // Scaling can miss 0.5 by a rounding error, and the right channel is quieter, so both values are
  // set outright with the sign kept.
  take.Values[loudest] = take.Values[loudest + 1] = std::copysign(0.5f, take.Values[loudest]);
  for (const TSampleFormat format : {sfInt16, sfFloat32}) {
    for (const int chans : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "format " << int{format} << ", " << chans << " channels");
      TWAVSample sample;
      Fill(sample, 2, Patterns[3].Rate, take.Values);
      sample.ConvertFormat(static_cast<std::uint8_t>(chans), format, false, false);
      TWAVSample mono;
      mono.Assign(sample, saRate | saCopyData);
      // Normalize returns the peak it found before scaling, which is why 0.5 is expected below
      // although the copy then peaks at 1.
      const float peak = mono.Normalize(0, mono.Length() - 1, 1.0f, false);
      mono.ConvertFormat(1, sfFloat32, false, false);

      TBeatDetector direct, copied;
      direct.Analyse(sample);
      copied.Analyse(mono);
      EXPECT_EQ(direct.PeakLevel, peak);
      EXPECT_EQ(peak, 0.5f);
      ASSERT_EQ(direct.FrameCount, copied.FrameCount);
      for (int j = 0; j < direct.FrameCount; ++j) {
        ASSERT_EQ(direct.Bands[j].Low, copied.Bands[j].Low) << "frame " << j;
        ASSERT_EQ(direct.Bands[j].High, copied.Bands[j].High) << "frame " << j;
      }
    }
  }
}

}  // namespace
}  // namespace orv
