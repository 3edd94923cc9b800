#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/sample/wav_sample.h"
#include "sample_fixtures.h"

namespace orv {
namespace {

using F32 = std::vector<float>;

constexpr int Rate = 44100;
constexpr int Fade = 220;  // 5 ms
constexpr float Threshold = 0.01f;
constexpr float Loud = 0.5f;
constexpr float Hiss = 0.001f;

// A mono signal from parts: loud (every frame above the threshold) or quiet hiss, in frames.
struct TPart {
  bool IsLoud;
  int Frames;
};

std::unique_ptr<TWAVSample> Signal(std::initializer_list<TPart> parts) {
  F32 v;
  for (const TPart& p : parts) {
    for (int k = 0; k < p.Frames; ++k) v.push_back((k % 2 ? -1.0f : 1.0f) * (p.IsLoud ? Loud : Hiss));
  }
  auto s = MakeSample(1, v);
  s->SetSampleRate(Rate, 0);
  return s;
}

float Gain(const TWAVSample& s, const F32& before, int frame) {
  return s.Values<float>()[frame] / before[frame];
}

TEST(GateNoise, ShortGapsStayAndLongOnesAreFadedOutAndIn) {
  auto shortGap = Signal({{true, 4410}, {false, 882}, {true, 4410}});  // 20 ms < 30 ms
  const F32 before = ValuesOf<float>(*shortGap);
  EXPECT_EQ(shortGap->GateNoise(0, shortGap->Length() - 1, Threshold, -1, false, false),
            shortGap->Length() - 1);
  EXPECT_EQ(ValuesOf<float>(*shortGap), before);

  auto s = Signal({{true, 4410}, {false, 44100}, {true, 4410}});
  const F32 orig = ValuesOf<float>(*s);
  const int gap = 4410;
  const int loudAgain = gap + 44100;
  EXPECT_EQ(s->GateNoise(0, s->Length() - 1, Threshold, -1, false, false), s->Length() - 1);
  EXPECT_EQ(s->Length(), static_cast<int>(orig.size()));
  for (int k = 0; k < Fade; ++k) {
    ASSERT_NEAR(Gain(*s, orig, gap + k), 1.0 - (k + 1.0) / Fade, 1e-5) << k;
    ASSERT_NEAR(Gain(*s, orig, loudAgain - 1 - k), 1.0 - static_cast<double>(k) / Fade, 1e-5) << k;
  }
  for (int k = gap + Fade; k < loudAgain - Fade; ++k) ASSERT_EQ(s->Values<float>()[k], 0.0f) << k;
  EXPECT_EQ(s->Values<float>()[gap - 1], orig[gap - 1]);
  EXPECT_EQ(s->Values<float>()[loudAgain], orig[loudAgain]);
}

TEST(GateNoise, SliceUpCutsTheSilentCoreAndMarksIt) {
  auto s = Signal({{true, 4410}, {false, 44100}, {true, 4410}, {false, 22050}, {true, 4410}});
  const int length = s->Length();
  const int result = s->GateNoise(0, length - 1, Threshold, -1, true, false);
  // Each core runs from where the fade out reached silence to the loud frame: hiss never rises
  // back to the level that would end it sooner.
  const int cut1 = 44100 - (Fade - 1);
  const int cut2 = 22050 - (Fade - 1);
  EXPECT_EQ(s->Length(), length - cut1 - cut2);
  EXPECT_EQ(result, length - 1 - cut1 - cut2);
  ASSERT_EQ(s->Regions.size(), 2u);
  EXPECT_TRUE(s->Regions[0].IsMarker());
  EXPECT_EQ(s->Regions[0].Start, 4410 + Fade - 1);
  EXPECT_EQ(s->Regions[1].Start, 4410 + Fade - 1 + 4410 + Fade - 1);
  // Frames after a cut are the loud ones.
  EXPECT_EQ(s->Values<float>()[s->Regions[0].Start], Loud);
}

TEST(GateNoise, SidesOnlyTrimsTheEndsAndLeavesTheMiddle) {
  auto s = Signal({{false, 4410}, {true, 4410}, {false, 44100}, {true, 4410}, {false, 4410}});
  const F32 orig = ValuesOf<float>(*s);
  const int result = s->GateNoise(0, s->Length() - 1, Threshold, -1, false, true);
  // The leading stretch starts at frame 0: muted from its first frame, so all of it up to the loud
  // part goes; the trailing one reaches the end: faded out and never back, so it goes after its fade.
  const int head = 4410;
  const int tail = 4410 - (Fade - 1);
  EXPECT_EQ(s->Length(), static_cast<int>(orig.size()) - head - tail);
  EXPECT_EQ(result, s->Length() - 1);
  EXPECT_EQ(s->Values<float>()[0], Loud);
  EXPECT_TRUE(s->Regions.empty());
  // The middle gap is untouched.
  for (int k = 4410; k < 4410 + 44100; k += 997) ASSERT_EQ(s->Values<float>()[k], orig[head + k]) << k;
}

TEST(GateNoise, QuietStartIsMutedFromTheFirstFrameAndQuietEndNeverComesBack) {
  // 10 ms of hiss at the start: shorter than the minimum, yet gated.
  auto s = Signal({{false, 441}, {true, 4410}, {false, 4410}});
  const F32 orig = ValuesOf<float>(*s);
  s->GateNoise(0, s->Length() - 1, Threshold, -1, false, false);
  const F32 v = ValuesOf<float>(*s);
  EXPECT_EQ(v[0], 0.0f);
  EXPECT_NEAR(v[440] / orig[440], 1.0, 1e-6);  // faded back in by the loud frame
  const int tail = 441 + 4410;
  EXPECT_NEAR(v[tail] / orig[tail], 1.0 - 1.0 / Fade, 1e-5);
  for (int k = tail + Fade; k < s->Length(); ++k) ASSERT_EQ(v[k], 0.0f) << k;
}

}  // namespace
}  // namespace orv
