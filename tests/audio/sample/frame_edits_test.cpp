/*
 * Exercises the edits that change a sample's length or blank part of it, and what has to follow
 * the frames: regions, the loop, cached peak levels and the clipboard copy. Ranges are given by
 * first and last frame, both included, while InsertFrames and AppendFrames take a count. Most
 * tests start from a ramp, so a value tells which original frame it came from. The later tests
 * look at storage: when the data block may move, which peak blocks survive an append, and that a
 * refused length leaves everything as it was.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "audio/sample/wav_sample.h"
#include "sample_fixtures.h"

namespace orv {
namespace {

using I16 = std::vector<std::int16_t>;

// With the default start, frame k of a mono sample holds k + 1. No value is zero, so inserted
// silence stands out.
std::vector<std::int16_t> Ramp(int n, int from = 1) {
  std::vector<std::int16_t> v(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) v[k] = static_cast<std::int16_t>(from + k);
  return v;
}

TWAVRegion Region(int start, int end, std::string name = {}) {
  TWAVRegion r;
  r.Start = start;
  r.End = end;
  r.Name = std::move(name);
  return r;
}

TEST(FrameEdits, InsertingMovesWhatStartsAtOrAfterThePosition) {
  auto s = MakeSample(1, Ramp(100));
  s->Regions = {Region(0, 9, "head"), Region(5, 20, "spans")};
  // Passing true fills the new frames with zeros. A region starting exactly at the position moves
  // as a whole instead of growing.
  s->InsertFrames(0, 10, true);
  EXPECT_EQ(s->Length(), 110);
  const I16 values = ValuesOf<std::int16_t>(*s);
  EXPECT_EQ(I16(values.begin(), values.begin() + 11), (I16{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(s->Regions[0].Start, 10);
  EXPECT_EQ(s->Regions[0].End, 19);

  auto t = MakeSample(1, Ramp(100));
  t->Regions = {Region(5, 20, "spans")};
  t->InsertFrames(10, 5, true);
  EXPECT_EQ(t->Regions[0].Start, 5);
  EXPECT_EQ(t->Regions[0].End, 25);  // a region spanning the position grows
  // Old frame 10, which held 11, now sits at 10 + 5.
  EXPECT_EQ(ValuesOf<std::int16_t>(*t)[15], 11);
}

TEST(FrameEdits, RemovingDropsWhatLostItsStartAndCutsEnds) {
  auto s = MakeSample(1, Ramp(100));
  s->Regions = {Region(5, 15, "cut end"), Region(15, 50, "lost start"), Region(30, MarkerEnd, "marker")};
  s->SetLoop(12, 80);
  // Removes the ten frames 10 to 19, so old frame 20 with value 21 lands at 10. A region that
  // starts behind the range moves back by ten, from 30 to 20, and one that only ends inside it is
  // cut to the first deleted frame.
  s->DeleteRange(10, 19, false);
  EXPECT_EQ(s->Length(), 90);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s)[10], 21);
  ASSERT_EQ(s->Regions.size(), 2u);
  EXPECT_EQ(s->Regions[0].Name, "cut end");
  EXPECT_EQ(s->Regions[0].End, 10);
  EXPECT_EQ(s->Regions[1].Start, 20);
  EXPECT_EQ(s->Loop.Start, -1);
  EXPECT_EQ(s->Loop.End, MarkerEnd);  // the whole loop goes, not only its start
}

TEST(FrameEdits, EmptyOrReversedRangesChangeNothing) {
  auto s = MakeSample(1, Ramp(10));
  s->DeleteRange(5, 2, false);  // would insert four frames if taken as a count
  s->InsertSilence(5, 2);       // would remove frames
  s->Crop(6, 3);
  s->Silence(8, 7);
  s->InsertFrames(3, 0, true);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), Ramp(10));
  s->DeleteRange(8, 50, false);  // cut to the data
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), Ramp(8));
  s->InsertFrames(99, 2, true);  // past the end: appended
  EXPECT_EQ(s->Length(), 10);
  // A negative count removes frames from the position on: only frames 7 to 9 exist, so three go
  // instead of 50.
  s->InsertFrames(7, -50, true);  // a removal stops at the end
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), Ramp(7));
}

TEST(FrameEdits, CropAndSilence) {
  auto s = MakeSample(1, Ramp(10));
  s->Crop(0, 9);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), Ramp(10));
  s->Crop(2, 5);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{3, 4, 5, 6}));
  s->Silence(1, 2);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{3, 0, 0, 6}));
  // The arguments are first and last, so 4 to 5 adds two frames, here right at the end of the
  // four.
  s->InsertSilence(4, 5);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{3, 0, 0, 6, 0, 0}));
}

TEST(FrameEdits, TrimSilence) {
  I16 v(20, 7);
  for (int k : {0, 1, 2, 3, 4, 17, 18, 19}) v[k] = 0;
  auto s = MakeSample(1, v);
  int first = 0, last = 19;
  // The range is passed by reference and comes back as the frames that were kept, numbered as
  // before the cut: 16 - 5 + 1 = 12 frames remain.
  s->TrimSilence(first, last);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 16);
  EXPECT_EQ(s->Length(), 12);

  auto quiet = MakeSample(2, I16(10, 0));
  first = 0, last = 9;
  quiet->TrimSilence(first, last);
  EXPECT_EQ(quiet->Length(), 1);  // one frame is kept

  auto right = MakeSample<std::int16_t>(2, {0, 0, 0, 5, 0, 0});
  first = 0, last = 2;
  right->TrimSilence(first, last);  // the right channel counts too
  EXPECT_EQ(ValuesOf<std::int16_t>(*right), (I16{0, 5}));
}

TEST(FrameEdits, AppendsOverManyBlocksKeepTheUntouchedPeakCache) {
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> value(-32768, 32767), size(1, 3000);
  TWAVSample take(2, sfInt16, 0, false);
  // The level is requested while the sample is still empty, and this same object has to stay in
  // the cache through all 200 appends.
  const TWAVMipMap* level = take.GetMipMap(128);
  std::vector<std::int16_t> all;
  for (int round = 0; round < 200; ++round) {
    std::vector<std::int16_t> part(2 * static_cast<std::size_t>(size(rng)));
    for (auto& x : part) x = static_cast<std::int16_t>(value(rng));
    const int before = take.Length();
    // Odd rounds append directly. Even rounds make room first, write into the block and only then
    // report the change, since peaks read before the write would describe the wrong frames.
    if (round % 2) {
      ASSERT_TRUE(take.AppendFrames(part.data(), static_cast<int>(part.size() / 2)));
    } else {
      take.InsertFrames(before, static_cast<int>(part.size() / 2), false);
      // One stereo 16-bit frame takes 4 bytes, so the new frames start at 4 x before.
      std::memcpy(take.WritableData() + 4 * static_cast<std::size_t>(before), part.data(), part.size() * 2);
      take.FramesChanged(before);
    }
    all.insert(all.end(), part.begin(), part.end());
    ASSERT_EQ(take.MipMaps().size(), 1u);
    ASSERT_EQ(take.MipMaps()[0].get(), level);
    // With 300 frames before the append, two full blocks stay and the third, which covered only
    // frames 256 to 299, is dropped because new frames fall into it.
    ASSERT_EQ(level->Count(), before / 128);  // only the blocks before the append are kept
    // Asking for the level again computes the missing blocks in the same object.
    ASSERT_EQ(take.GetMipMap(128), level);
  }
  // The level completed after every append equals one built at once.
  auto fresh = MakeSample(2, all);
  const TWAVMipMap* built = fresh->GetMipMap(128);
  ASSERT_EQ(built->Count(), level->Count());
  for (int k = 0; k < built->Count(); ++k) {
    ASSERT_EQ(built->Data()[k].Min, level->Data()[k].Min) << k;
    ASSERT_EQ(built->Data()[k].Max, level->Data()[k].Max) << k;
  }
  EXPECT_EQ(ValuesOf<std::int16_t>(take), all);
}

TEST(FrameEdits, AppendingFromItselfReadsTheFramesBeforeTheBlockMoves) {
  auto s = MakeSample(1, Ramp(1000));
  // The source pointer lies in the sample's own block. Growing may move that block, so the old
  // frames must be read before it is released.
  ASSERT_TRUE(s->AppendFrames(s->Data(), 1000));
  std::vector<std::int16_t> twice = Ramp(1000);
  twice.insert(twice.end(), twice.begin(), twice.end());
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), twice);
}

TEST(FrameEdits, ReservedFramesAppendWithoutMoving) {
  TWAVSample buffer(2, sfFloat32, 0, false);
  ASSERT_TRUE(buffer.ReserveFrames(4096));
  EXPECT_EQ(buffer.Length(), 0);
  const float frames[2 * 512] = {};
  ASSERT_TRUE(buffer.AppendFrames(frames, 512));
  const std::byte* data = buffer.Data();
  // Together with the append above this makes 8 x 512 = 4096 frames, exactly what was reserved, so
  // the pointer must still hold at the last one.
  for (int k = 0; k < 7; ++k) ASSERT_TRUE(buffer.AppendFrames(frames, 512));
  EXPECT_EQ(buffer.Data(), data);
  EXPECT_EQ(buffer.Length(), 4096);
}

TEST(FrameEdits, LengthsThatCannotBeHeldAreRefusedAndChangeNothing) {
  auto s = MakeSample(2, Ramp(20));
  s->AddRegion("r", 2, 5);
  const TWAVMipMap* level = s->GetMipMap(4);
  const std::byte* data = s->Data();
  // Ten frames plus this count exceed the int range, so the new length has to be checked before it
  // is computed in an int.
  const int huge = std::numeric_limits<int>::max() - 5;
  EXPECT_THROW(s->InsertFrames(10, huge, true), EOutOfMemory);
  EXPECT_THROW(s->InsertSilence(0, huge), EOutOfMemory);
  // Appending reports failure by its return value, while the inserts above throw.
  EXPECT_FALSE(s->AppendFrames(s->Data(), huge));
  EXPECT_EQ(s->Data(), data);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), Ramp(20));
  EXPECT_EQ(s->Regions[0].Start, 2);
  EXPECT_EQ(s->GetMipMap(4), level);
  // Ten frames in blocks of four make three blocks, the last one partial.
  EXPECT_EQ(level->Count(), 3);
}

TEST(FrameEdits, ClipboardGoesThroughTheInstalledHooks) {
  // Whatever hooks an earlier test of this program installed (the plug-in installs the system
  // clipboard's) are put back afterwards.
  const auto installed = WAVClipboard;
  WAVClipboard = {};
  auto s = MakeSample(1, Ramp(10));
  EXPECT_EQ(s->LoadFromClipboard(), NoClipboardWAV);
  int copied = -1;
  // The hook encodes both arguments in one number. Frame 2 holds 3 and the last frame is 4, giving
  // 304. If the frames were removed before the copy, frame 2 would already hold 6 and give 604.
  WAVClipboard.Copy = [&copied](const TWAVSample& sample, int first, int last) {
    copied = sample.Values<std::int16_t>()[first] * 100 + last;
  };
  s->DeleteRange(2, 4, true);
  EXPECT_EQ(copied, 304);
  EXPECT_EQ(s->Length(), 7);
  // The hook refers to the local variable copied, so it must not stay installed after this test.
  WAVClipboard = installed;
}

}  // namespace
}  // namespace orv
