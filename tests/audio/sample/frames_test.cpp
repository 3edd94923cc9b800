/*
 * Covers reading, writing and measuring frames without changing a sample's length. The common
 * question is what happens at the edges: GetFrames and ReadPlanar fill missing frames with zeros,
 * while WritePlanar, WriteData and the peak measurement cut the range to the data. Empty samples
 * and reversed ranges have defined results too, so callers need no check of their own in those
 * cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "audio/sample/wav_sample.h"
#include "sample_fixtures.h"

namespace orv {
namespace {

using I16 = std::vector<std::int16_t>;
using F32 = std::vector<float>;

TEST(Frames, GetFramesReadsZerosOutsideTheData) {
  auto s = MakeSample<std::int16_t>(1, {5, 6, 7});
  // A range inside the data is handed out in place without a copy. Only a range that reaches
  // outside needs its own block.
  const TSampleFrames inside = s->GetFrames(1, 2);
  EXPECT_FALSE(inside.Allocated());
  EXPECT_EQ(inside.Data(), s->FramePtr(1));

  const TSampleFrames outside = s->GetFrames(-2, 1);
  ASSERT_TRUE(outside.Allocated());
  ASSERT_EQ(outside.Size(), 4 * sizeof(std::int16_t));
  I16 values(4);
  std::memcpy(values.data(), outside.Data(), outside.Size());
  EXPECT_EQ(values, (I16{0, 0, 5, 6}));

  const TSampleFrames beyond = s->GetFrames(5, 6);
  std::memcpy(values.data(), beyond.Data(), beyond.Size());
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[1], 0);
  EXPECT_EQ(s->GetFrames(2, 1).Size(), 0u);
}

TEST(Frames, PlanarRoundTrip) {
  auto s = MakeSample<float>(2, {1, -1, 2, -2, 3, -3});
  float left[4], right[4];
  void* read[] = {left, right};
  // Frames 1 to 4 are asked for but only 1 and 2 exist, so the last two entries of each plane are
  // zeroed.
  s->ReadPlanar(read, 1, 4);
  EXPECT_EQ((F32{left, left + 4}), (F32{2, 3, 0, 0}));
  EXPECT_EQ((F32{right, right + 4}), (F32{-2, -3, 0, 0}));

  const float l[] = {9, 8}, r[] = {7, 6};
  const void* write[] = {l, r};
  // The planes start at the first frame of the range, so frame 2 takes l[0] and r[0]. They hold
  // two values each, fewer than the four frames asked for, and the clamp also keeps the reading
  // inside them.
  s->WritePlanar(write, 2, 5);  // clamped to frame 2
  EXPECT_EQ(ValuesOf<float>(*s), (F32{1, -1, 2, -2, 9, 7}));

  auto i = MakeSample<std::int16_t>(2, {1, 2, 3, 4});
  std::int16_t a[2], b[2];
  void* planes[] = {a, b};
  i->ReadPlanar(planes, 0, 1);
  EXPECT_EQ((I16{a[0], a[1], b[0], b[1]}), (I16{1, 3, 2, 4}));
}

TEST(Frames, WriteDataCutsTheRangeToTheData) {
  auto s = MakeSample<std::int16_t>(2, {1, 2, 3, 4, 5, 6});
  std::vector<std::byte> out;
  const TByteSink sink = [&out](std::span<const std::byte> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
  };
  // Frames 1 and 2 remain of the range, at 4 bytes each. The sink appends, so the check does not
  // depend on how many pieces arrive.
  s->WriteData(sink, 1, 9);
  ASSERT_EQ(out.size(), 8u);
  I16 values(4);
  std::memcpy(values.data(), out.data(), 8);
  EXPECT_EQ(values, (I16{3, 4, 5, 6}));
  out.clear();
  TWAVSample empty;
  empty.WriteData(sink, 0, 10);
  EXPECT_TRUE(out.empty());
}

TEST(Frames, LevelMeasurements) {
  auto s = MakeSample<std::int16_t>(2, {16384, -32768, 0, 8192});
  // The level of a frame is its loudest channel by magnitude: |-32768| / 32768 = 1.
  EXPECT_EQ(s->AbsAt(0), 1.0f);
  EXPECT_EQ(s->AbsAt(1), 0.25f);
  EXPECT_EQ(s->GetPeak(0, 1), 1.0f);
  EXPECT_EQ(s->GetPeak(1, 99), 0.25f);
  // The mean runs over frames times channels, here four values, not over two frames.
  EXPECT_NEAR(s->GetRMS(0, 1), std::sqrt((0.25 + 1 + 0 + 0.0625) / 4), 1e-7);

  auto f = MakeSample<float>(1, {0.5f, -2.0f, 1.0f});
  // Float peaks are reported as they are, above full scale too.
  EXPECT_EQ(f->GetPeak(0, 2), 2.0f);
  EXPECT_EQ(f->GetPeak(2, 2), 1.0f);
  EXPECT_NEAR(f->GetRMS(0, 2), std::sqrt((0.25 + 4 + 1) / 3), 1e-6);
  const TWAVSample empty;
  EXPECT_EQ(empty.GetPeak(0, 10), 0.0f);
  EXPECT_EQ(empty.GetRMS(0, 10), 0.0f);
}

TEST(Frames, MonoSignal) {
  EXPECT_TRUE(MakeSample<float>(2, {0.5f, 0.5f, -1, -1})->IsMonoSignal());
  // The channels must match exactly. A difference of 0.01 in one frame is enough to count as
  // stereo.
  EXPECT_FALSE(MakeSample<float>(2, {0.5f, 0.5f, -1, -0.99f})->IsMonoSignal());
  EXPECT_FALSE(MakeSample<std::int16_t>(2, {3, 3, 4, 5})->IsMonoSignal());
  EXPECT_TRUE(MakeSample<std::int16_t>(1, {3, 4})->IsMonoSignal());
  EXPECT_TRUE(TWAVSample().IsMonoSignal());
}

TEST(Frames, ClampRange) {
  auto s = MakeSample<std::int16_t>(1, std::vector<std::int16_t>(10));
  struct TCase {
    int first, last, wantFirst, wantLast;
  };
  // The start is clamped to the data first and the end then to no less than the start: 6 to 2
  // becomes 6 to 6, and 12 to 2 becomes 9 to 9.
  for (const TCase c : {TCase{-5, 3, 0, 3}, {4, 99, 4, 9}, {12, 2, 9, 9}, {6, 2, 6, 6}}) {
    int first = c.first, last = c.last;
    s->ClampRange(first, last);
    EXPECT_EQ(first, c.wantFirst);
    EXPECT_EQ(last, c.wantLast);
  }
  const TWAVSample empty;
  int frame = 5;
  empty.ClampFrame(frame);
  EXPECT_EQ(frame, -1);  // the upper bound wins
}

}  // namespace
}  // namespace orv
