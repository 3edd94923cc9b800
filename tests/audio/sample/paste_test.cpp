#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "audio/base/float_math.h"
#include "audio/sample/wav_sample.h"
#include "sample_fixtures.h"

namespace orv {
namespace {

using F32 = std::vector<float>;
using I16 = std::vector<std::int16_t>;

TWAVRegion Region(int start, int end) {
  TWAVRegion r;
  r.Start = start;
  r.End = end;
  return r;
}

template <class T>
std::unique_ptr<TWAVSample> At(int rate, std::uint8_t chans, const std::vector<T>& values) {
  auto s = MakeSample(chans, values);
  s->SetSampleRate(rate, 0);
  return s;
}

TEST(Paste, InsertBringsRegionsAndLoopAlong) {
  auto s = At(44100, 1, I16{1, 2, 3, 4, 5});
  s->Regions = {Region(3, 4)};
  auto src = At(44100, 1, I16{10, 20});
  src->Regions = {Region(0, 1), Region(1, MarkerEnd)};
  src->SetLoop(0, 1);
  src->PingPong = true;
  int pos = 2, last = 0;
  s->PasteSample(*src, pos, last, 0);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(s->Format(), sfInt16);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{1, 2, 10, 20, 3, 4, 5}));
  ASSERT_EQ(s->Regions.size(), 3u);
  EXPECT_EQ(s->Regions[0].Start, 2);
  EXPECT_EQ(s->Regions[0].End, 3);
  EXPECT_EQ(s->Regions[1].Start, 3);
  EXPECT_TRUE(s->Regions[1].IsMarker());
  EXPECT_EQ(s->Regions[2].Start, 5);  // moved by the insertion
  EXPECT_EQ(s->Loop.Start, 2);
  EXPECT_EQ(s->Loop.End, 3);
  EXPECT_TRUE(s->PingPong);
}

TEST(Paste, ReplaceAndMix) {
  // Replace at the last frame with a longer source extends the sample.
  auto s = At(44100, 1, I16{1, 2, 3});
  auto src = At(44100, 1, I16{7, 8, 9});
  int pos = 2, last = 0;
  s->PasteSample(*src, pos, last, 1);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{1, 2, 7, 8, 9}));
  // A position beyond the end is kept inside: the paste goes on at the end.
  pos = 1000;
  s->PasteSample(*src, pos, last, 1);
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{1, 2, 7, 8, 9, 7, 8, 9}));

  // Mixing 16-bit into 16-bit makes float and does not clip the sum.
  auto m = At(44100, 1, I16{24576, 24576, 0});
  auto add = At(44100, 1, I16{24576, 24576, 24576, 24576});
  pos = 1;
  m->PasteSample(*add, pos, last, 2);
  EXPECT_EQ(m->Format(), sfFloat32);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(ValuesOf<float>(*m), (F32{0.75f, 1.5f, 0.75f, 0.75f, 0.75f}));
}

TEST(Paste, RatesChannelsAndFormatsAreMatched) {
  // A 48000 Hz mono 16-bit source into a 44100 Hz stereo 16-bit sample: both stereo at 48000 Hz, and
  // the sample, resampled to float, and the source agree on the format afterwards.
  I16 tone;
  for (int k = 0; k < 2 * 4410; ++k) {
    const int frame = k / 2;  // both channels alike
    tone.push_back(
        static_cast<std::int16_t>(Round(8000 * std::sin(2 * std::numbers::pi * 100.0 * frame / 44100))));
  }
  auto s = At(44100, 2, tone);
  auto src = At(48000, 1, I16{16384, -16384, 8192});
  int pos = 2205, last = 0;
  s->PasteSample(*src, pos, last, 1);
  EXPECT_EQ(pos, 2400);
  EXPECT_EQ(s->SampleRate(), 48000);
  EXPECT_EQ(s->NumChans(), 2);
  EXPECT_EQ(src->NumChans(), 2);
  EXPECT_EQ(s->Format(), src->Format());
  EXPECT_EQ(s->Length(), 4800);
  const std::span<const float> v = s->Values<float>();
  EXPECT_EQ(v[2 * 2400], 0.5f);
  EXPECT_EQ(v[2 * 2401 + 1], -0.5f);
  EXPECT_EQ(v[2 * 2402], 0.25f);
}

TEST(Paste, EmptySourceChangesNothing) {
  auto s = At(22050, 1, I16{1, 2, 3});
  TWAVSample empty(2, sfFloat32, 0, true);
  empty.SetSampleRate(48000, 0);
  int pos = 1, last = 99;
  s->PasteSample(empty, pos, last, 2);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(s->SampleRate(), 22050);
  EXPECT_EQ(s->NumChans(), 1);
  EXPECT_EQ(s->Format(), sfInt16);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{1, 2, 3}));

  // Without a clipboard the load fails, and the paste changes nothing either.
  const TWAVClipboard saved = WAVClipboard;
  WAVClipboard = {};
  s->PasteFromClipboard(pos, last, 0);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{1, 2, 3}));
  WAVClipboard.Load = [](TWAVSample& clip) {
    clip.SetFormat(1, sfInt16);
    clip.SetSampleRate(22050, 0);
    clip.SetLength(2, true);
    return 0;
  };
  pos = 3;
  s->PasteFromClipboard(pos, last, 0);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{1, 2, 3, 0, 0}));
  EXPECT_EQ(last, 4);
  WAVClipboard = saved;
}

TEST(Paste, UnusualTargetsAndModes) {
  // Into a new sample without a rate: it takes the source's rate without resampling.
  TWAVSample fresh(1, sfInt16, 0, true);
  auto src = At(48000, 1, I16{5, 6});
  int pos = 0, last = 0;
  fresh.PasteSample(*src, pos, last, 0);
  EXPECT_EQ(fresh.SampleRate(), 48000);
  EXPECT_EQ(ValuesOf<std::int16_t>(fresh), (I16{5, 6}));
  // A sample pasted into itself pastes what it held before.
  auto self = At(44100, 1, I16{1, 2});
  pos = 1;
  self->PasteSample(*self, pos, last, 0);
  EXPECT_EQ(ValuesOf<std::int16_t>(*self), (I16{1, 1, 2, 2}));
  // A mode that is none of insert, replace and mix changes nothing.
  pos = 0;
  self->PasteSample(*src, pos, last, 3);
  EXPECT_EQ(ValuesOf<std::int16_t>(*self), (I16{1, 1, 2, 2}));
  EXPECT_EQ(self->SampleRate(), 44100);
  EXPECT_EQ(last, -1);
}

TEST(Paste, AtTheEndKeepsThePeakCacheBeforeIt) {
  auto s = At(44100, 2, I16(2 * 4096, 1000));
  ASSERT_NE(s->GetMipMap(256), nullptr);
  auto src = At(44100, 2, I16(2 * 100, -1000));
  int pos = s->Length(), last = 0;
  s->PasteSample(*src, pos, last, 0);
  ASSERT_FALSE(s->MipMaps().empty());
  const TWAVMipMap* level = s->GetMipMap(256);
  EXPECT_EQ(level->Count(), 17);
  TWAVMinMax mm;
  s->GetPeakRange(4096, 100, level, mm);
  EXPECT_LT(mm.Max, 0);
}

TEST(ZeroCrossings, FoundOnASineWithinTheWindow) {
  // 100 Hz at 44100 Hz: the sine crosses zero every 220.5 frames.
  I16 v;
  for (int k = 0; k < 44100; ++k)
    v.push_back(static_cast<std::int16_t>(Round(16000 * std::sin(2 * std::numbers::pi * 100.0 * k / 44100))));
  auto s = At(44100, 1, v);
  const int crossing = 2205;  // exactly zero there
  // The cut lands on the start's side, at the edge of the band around zero (0.025 of full scale).
  const int band = 820;
  const int after = s->NearestZeroCrossing(crossing + 30);
  EXPECT_GE(after, crossing);
  EXPECT_LE(after, crossing + 4);
  EXPECT_LT(std::abs(v[after]), band);
  const int before = s->NearestZeroCrossing(crossing - 30);
  EXPECT_LE(before, crossing);
  EXPECT_GE(before, crossing - 4);
  EXPECT_LT(std::abs(v[before]), band);
  // A window that does not reach the crossing gives the quietest frame of the window.
  EXPECT_EQ(s->FindZeroCrossing(crossing + 30, crossing + 10, crossing + 40), crossing + 10);
  // Positions outside the data are clamped; a sample without data returns the position.
  EXPECT_LE(s->NearestZeroCrossing(-100), 1);
  TWAVSample empty;
  EXPECT_EQ(empty.NearestZeroCrossing(1234), 1234);
}

}  // namespace
}  // namespace orv
