/*
 * Checks the peak scans and cached min/max pairs of TWAVSample against slow answers worked out
 * frame by frame. FrameValue turns one frame into an integer, DirectScan folds a run of them,
 * PairValue shrinks a result to the 8-bit form kept in a level, and ReferenceRange mixes cached
 * blocks with scanned ends. Random samples in the four Shapes feed both sides of the comparisons,
 * while hand-picked frames pin rounding and clamping. The last tests cover ranges outside the data
 * and how long levels last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "audio/base/float_math.h"
#include "audio/sample/wav_sample.h"
#include "sample_fixtures.h"

namespace orv {
namespace {

// A frame's value on the +-65536 scale, straight from its definition.
int FrameValue(const TWAVSample& s, int frame) {
  if (s.Format() == sfInt16) {
    const auto* v = reinterpret_cast<const std::int16_t*>(s.FramePtr(frame));
    // A mono value is doubled so that it equals a stereo frame with that value in both channels:
    // 100 gives 200 either way. The results run from -65536 to 65534, beyond 16 bits.
    return s.NumChans() == 1 ? v[0] * 2 : v[0] + v[1];
  }
  const auto* v = reinterpret_cast<const float*>(s.FramePtr(frame));
  return s.NumChans() == 1 ? Round(v[0] * 65536.0) : Round((v[0] + v[1]) * 32768.0);
}

// Last ends up as the value of the final frame scanned, and a count of 0 hands back an untouched
// TWAVMinMax. The range has to lie inside the data, as nothing is clipped here.
TWAVMinMax DirectScan(const TWAVSample& s, int first, int count) {
  TWAVMinMax mm;
  for (int f = first; f < first + count; ++f) {
    mm.Min = std::min(mm.Min, FrameValue(s, f));
    mm.Max = std::max(mm.Max, FrameValue(s, f));
    mm.Last = FrameValue(s, f);
  }
  return mm;
}

// Integer division drops the fraction toward zero, so -511 gives 0 and -512 gives -1. The clamp
// has to come before the cast: a float frame at 1.5 is 98304, or 192 after the division, which
// does not fit 8 bits.
std::int8_t PairValue(int v) { return static_cast<std::int8_t>(std::clamp(v / 512, -128, 127)); }

// Expected values are computed from the same sample, so the tests do not depend on which numbers a
// standard library's distributions make of the seed. Float samples need at least one frame, since
// one value is overwritten by index.
std::unique_ptr<TWAVSample> RandomSample(std::uint8_t chans, TSampleFormat format, int frames,
                                         unsigned seed) {
  std::mt19937 rng(seed);
  if (format == sfInt16) {
    std::uniform_int_distribution<int> value(-32768, 32767);
    std::vector<std::int16_t> v(static_cast<std::size_t>(frames) * chans);
    for (auto& x : v) x = static_cast<std::int16_t>(value(rng));
    return MakeSample(chans, v);
  }
  std::uniform_real_distribution<float> value(-1.5f, 1.5f);  // beyond full scale too
  std::vector<float> v(static_cast<std::size_t>(frames) * chans);
  for (auto& x : v) x = value(rng);
  v[v.size() / 3] = std::numeric_limits<float>::quiet_NaN();  // counts as 0
  return MakeSample(chans, v);
}

struct TShape {
  std::uint8_t chans;
  TSampleFormat format;
};
const TShape Shapes[] = {{1, sfInt16}, {2, sfInt16}, {1, sfFloat32}, {2, sfFloat32}};

TEST(PeakCache, ScansMatchTheDefinition) {
  for (const TShape shape : Shapes) {
    auto s = RandomSample(shape.chans, shape.format, 1000, 3);
    // With 1000 frames the NaN of the float samples sits in frame 333, for mono (index 333) and
    // stereo (index 666 of 2000) alike, so the range {333, 1} scans that frame alone.
    for (const auto& [first, count] : {std::pair{0, 1000}, {1, 7}, {333, 1}, {990, 10}, {3, 61}}) {
      TWAVMinMax mm;
      s->ScanPeaks(first, count, mm);
      const TWAVMinMax want = DirectScan(*s, first, count);
      ASSERT_EQ(mm.Min, want.Min) << int(shape.chans) << int(shape.format) << " " << first;
      ASSERT_EQ(mm.Max, want.Max);
      ASSERT_EQ(mm.Last, want.Last);
    }
  }
}

TEST(PeakCache, LevelHoldsEachBlocksExtremes) {
  for (const TShape shape : Shapes) {
    auto s = RandomSample(shape.chans, shape.format, 1000, 4);
    for (const int b : {1, 7, 128, 1000, 4096}) {
      const TWAVMipMap* level = s->GetMipMap(b);
      // Rounded up, as a short last block still gets its pair: blocks of 7 give 143, the last
      // holding the 6 frames from 994 on.
      ASSERT_EQ(level->Count(), (1000 + b - 1) / b);
      for (int k = 0; k < level->Count(); ++k) {
        const TWAVMinMax want = DirectScan(*s, k * b, std::min(b, 1000 - k * b));
        ASSERT_EQ(level->Data()[k].Min, PairValue(want.Min)) << b << " " << k;
        ASSERT_EQ(level->Data()[k].Max, PairValue(want.Max));
      }
    }
  }
}

TEST(PeakCache, StereoPairsOnTheirBoundaries) {
  // Whole blocks of one frame each repeated: sums on both sides of the multiples of 512.
  const std::pair<std::int16_t, std::int16_t> frames[] = {
      {-256, -255}, {-256, -256}, {255, 256},   {256, 256},   {-32768, -32768}, {32767, 32767},
      {-1, 0},      {0, 0},       {-300, -211}, {-300, -212}, {1000, -1511},    {1000, -1512}};
  // -256 - 255 = -511 gives 0, where rounding down would give -1; one less, -512, is the first sum
  // to give -1. The extremes -65536 and 65534 give -128 and 127.
  const std::int8_t want[] = {0, -1, 0, 1, -128, 127, 0, 0, 0, -1, 0, -1};
  std::vector<std::int16_t> values;
  for (const auto& [l, r] : frames) {
    // Sixteen copies fill one block of the level requested below, so its Min and Max must agree.
    for (int k = 0; k < 16; ++k) values.insert(values.end(), {l, r});
  }
  auto s = MakeSample(2, values);
  const TWAVMipMap* level = s->GetMipMap(16);
  ASSERT_EQ(level->Count(), 12);
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(level->Data()[k].Min, want[k]) << k;
    EXPECT_EQ(level->Data()[k].Max, want[k]) << k;
  }
}

TEST(PeakCache, PairsTruncateTowardZeroAndClamp) {
  auto square = MakeSample<std::int16_t>(1, {32767, -32767, -32768, 0});
  const TWAVMipMap* level = square->GetMipMap(2);
  EXPECT_EQ(level->Data()[0].Min, -127);  // -65534 div 512
  EXPECT_EQ(level->Data()[0].Max, 127);
  EXPECT_EQ(level->Data()[1].Min, -128);
  // 3.0 is 196608 on the frame scale and 384 after the division, so both ends of the pair clamp.
  auto loud = MakeSample<float>(1, {3.0f, -3.0f});
  level = loud->GetMipMap(2);
  EXPECT_EQ(level->Data()[0].Min, -128);
  EXPECT_EQ(level->Data()[0].Max, 127);
  TWAVMinMax mm;
  loud->GetPeakRange(0, 2, level, mm);  // a whole block comes from the cache
  EXPECT_EQ(mm.Max, 127 * 512);
  TWAVMinMax exact;
  loud->GetPeakRange(0, 1, level, exact);  // a partial block is exact
  EXPECT_EQ(exact.Max, 3 * 65536);
}

// The peak range from its definition: exact scans of the partial blocks, cached pairs between.
TWAVMinMax ReferenceRange(const TWAVSample& s, int first, int count, const TWAVMipMap& level) {
  TWAVMinMax mm;
  // A first frame past the end makes count negative, and the untouched result goes back.
  count = std::min(count, s.Length() - first);
  if (count < 1) return mm;
  const int b = level.BlockSize();
  const int end = first + count;
  for (int f = first; f < end; ++f) {
    // A cached pair serves only when the whole block lies in the range. In 5000 frames with blocks
    // of 128 the last block starts at 4992 and would need 5120, so its 8 frames are scanned.
    if (f % b == 0 && f + b <= end && f / b < level.Count()) {
      mm.Min = std::min(mm.Min, level.Data()[f / b].Min * 512);
      mm.Max = std::max(mm.Max, level.Data()[f / b].Max * 512);
      // A pair does not tell the last frame's own value, so Last becomes the midpoint of the range
      // gathered so far, not of this block. The shift rounds down: a sum of -511 gives -256.
      mm.Last = (mm.Min + mm.Max) >> 1;
      // The loop's own increment adds the last step to the next block.
      f += b - 1;
    } else {
      mm.Min = std::min(mm.Min, FrameValue(s, f));
      mm.Max = std::max(mm.Max, FrameValue(s, f));
      mm.Last = FrameValue(s, f);
    }
  }
  return mm;
}

TEST(PeakCache, PeakRangeFoldsWholeBlocksAndScansTheEnds) {
  std::mt19937 rng(9);
  for (const TShape shape : Shapes) {
    auto s = RandomSample(shape.chans, shape.format, 5000, 5);
    for (const int b : {1, 16, 100, 128}) {
      const TWAVMipMap* level = s->GetMipMap(b);
      for (int round = 0; round < 300; ++round) {
        // Starts from 5000 to 5099 lie past the data and many counts run over the end, so clipping
        // is compared too.
        const int first = static_cast<int>(rng() % 5100);
        const int count = static_cast<int>(rng() % 3000) + 1;
        TWAVMinMax mm;
        s->GetPeakRange(first, count, level, mm);
        const TWAVMinMax want = ReferenceRange(*s, first, count, *level);
        ASSERT_EQ(mm.Min, want.Min) << b << " " << first << " " << count;
        ASSERT_EQ(mm.Max, want.Max);
        ASSERT_EQ(mm.Last, want.Last);
      }
    }
  }
}

TEST(PeakCache, RangesOutsideTheDataReadNothing) {
  auto s = RandomSample(2, sfInt16, 100, 6);
  TWAVMinMax mm;
  // A mark that shows whether an empty range writes Last.
  mm.Last = 77;
  s->GetPeakRange(100, 5, s->GetMipMap(10), mm);
  s->GetPeakRange(-20, 10, nullptr, mm);
  EXPECT_EQ(mm.Min, TWAVMinMax{}.Min);
  EXPECT_EQ(mm.Max, TWAVMinMax{}.Max);
  EXPECT_EQ(mm.Last, 77);
  s->GetPeakRange(-5, 6, nullptr, mm);  // only frame 0 exists of these
  EXPECT_EQ(mm.Last, FrameValue(*s, 0));
}

TEST(PeakCache, LevelsLiveUntilTheFramesChange) {
  auto s = RandomSample(1, sfFloat32, 1000, 8);
  const TWAVMipMap* level = s->GetMipMap(128);
  EXPECT_EQ(s->GetMipMap(128), level);
  s->GetMipMap(64);
  // Two, not three: the repeated request for 128 added nothing.
  EXPECT_EQ(s->MipMaps().size(), 2u);
  EXPECT_EQ(s->GetMipMap(0), nullptr);
  s->Silence(10, 20);
  EXPECT_TRUE(s->MipMaps().empty());
  // The level is requested anew, since the earlier pointer came from the list just emptied. Its
  // first block must reflect the silenced frames.
  EXPECT_EQ(s->GetMipMap(128)->Data()[0].Max, PairValue(DirectScan(*s, 0, 128).Max));
}

}  // namespace
}  // namespace orv
