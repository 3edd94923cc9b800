/*
 * Saves a short take with settings and envelopes through WriteStateBlock, or lays a block out by
 * hand with OldBlock, and checks what ReadStateBlock makes of it. The hand-made blocks reach cases
 * the current writer is not asked for: older and newer versions, a missing image, and values
 * outside their ranges. A refused block must give the right result code, Damaged or NewerVersion.
 * At the end, a stream with limited room checks that the writer reports a short write.
 */
#include "plugin/state/state_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "state_blocks.h"

namespace orv {
namespace {

using namespace statetest;

TEST(StateBlock, RoundTripGivesBackTheSampleBitForBitAndEverySetting) {
  auto take = Take();
  TMaps maps;
  const TPlugStateFields fields = SomeFields();
  Bytes block = SavedBlock(*take, fields, maps.Pointers);
  // Bytes after the block belong to whoever wrote them there.
  block.push_back(0xEE);

  const TParsedState state = ReadStateBlock(block);
  ASSERT_EQ(state.Result, TStateResult::Ok);
  EXPECT_EQ(state.Version, StateVersion);
  // The extra byte is not counted, so Size tells a caller where the data after the block begins.
  EXPECT_EQ(state.Size, block.size() - 1);
  ExpectFields(state.Fields, fields);

  ASSERT_TRUE(state.Sample);
  const TWAVSample& got = *state.Sample;
  EXPECT_EQ(got.NumChans(), 2);
  EXPECT_EQ(got.Format(), sfInt16);
  EXPECT_EQ(got.SampleRate(), 48000);
  ASSERT_EQ(got.Length(), take->Length());
  // Two channels of 16 bits make 4 bytes a frame, so the 97 frames compare as 388 bytes.
  EXPECT_EQ(std::memcmp(got.Data(), take->Data(), static_cast<std::size_t>(take->Length()) * 4), 0);
  EXPECT_EQ(got.Loop.Start, 10);
  EXPECT_EQ(got.Loop.End, 60);
  // The regions come back once each, and a sample without a tempo keeps none.
  ASSERT_EQ(got.Regions.size(), 2u);
  EXPECT_EQ(got.Regions[0].Name, "verse");
  EXPECT_EQ(got.Regions[0].Start, 5);
  EXPECT_EQ(got.Regions[0].End, 40);
  EXPECT_EQ(got.Regions[1].Name, "hit");
  EXPECT_TRUE(got.Regions[1].IsMarker());
  EXPECT_EQ(got.Tempo, 0.0);

  ASSERT_EQ(state.Envelopes.size(), static_cast<std::size_t>(VolMapCount));
  for (int i = 0; i < VolMapCount; ++i)
    ExpectSameEnvelope(state.Envelopes[static_cast<std::size_t>(i)],
                       *maps.Pointers[static_cast<std::size_t>(i)], i);
}

TEST(StateBlock, ReadsEveryOlderVersion) {
  auto take = Take();
  TMaps maps;
  const Bytes image = Image(*take);
  const TPlugStateFields fields = SomeFields();
  struct Case {
    int Version;
    int Envelopes;
    bool MaxMinutes;
  };
  // The minutes do not simply arrive with a version and stay: version 2 has them, version 3 has
  // three envelopes but no minutes, and version 4 has four envelopes and the minutes again.
  const Case cases[] = {{0, 0, false}, {1, 0, false}, {2, 0, true}, {3, 3, false}, {4, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Version);
    const auto envs = std::span(maps.Pointers).first(static_cast<std::size_t>(c.Envelopes));
    const Bytes block = OldBlock(c.Version, image, fields, envs, c.MaxMinutes);
    const TParsedState state = ReadStateBlock(block);
    ASSERT_EQ(state.Result, TStateResult::Ok);
    EXPECT_EQ(state.Size, block.size());
    TPlugStateFields want = fields;
    // A block without the field must read as 0, not as the 17 that SomeFields sets.
    if (!c.MaxMinutes) want.MaxMinutes = 0;
    ExpectFields(state.Fields, want);
    ASSERT_TRUE(state.Sample);
    EXPECT_EQ(state.Sample->Length(), take->Length());
    ASSERT_EQ(state.Envelopes.size(), static_cast<std::size_t>(c.Envelopes));
    for (int i = 0; i < c.Envelopes; ++i)
      ExpectSameEnvelope(state.Envelopes[static_cast<std::size_t>(i)],
                         *maps.Pointers[static_cast<std::size_t>(i)], i);
  }
}

TEST(StateBlock, AnEmptySampleComesBackEmpty) {
  TWAVSample empty;
  TMaps maps;
  const Bytes block = SavedBlock(empty, SomeFields(), maps.Pointers);
  const TParsedState state = ReadStateBlock(block);
  ASSERT_EQ(state.Result, TStateResult::Ok);
  // An empty sample still comes back as an object of length 0, whereas a block without an image
  // gives no sample object at all.
  ASSERT_TRUE(state.Sample);
  EXPECT_EQ(state.Sample->Length(), 0);
}

TEST(StateBlock, ABlockWithoutImageKeepsTheSample) {
  TMaps maps;
  const TPlugStateFields fields = SomeFields();
  for (const int imageLength : {0, -5}) {
    const Bytes tail = OldBlock(4, {}, fields, maps.Pointers, true);
    // The same block with another stated length and no image.
    Bytes block = tail;
    // The image length follows the version and two parameters of 4 bytes each, hence offset 12. It
    // is stored low byte first, so -5 becomes FB FF FF FF.
    const auto length = std::bit_cast<std::uint32_t>(imageLength);
    for (int i = 0; i < 4; ++i)
      block[12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    const TParsedState state = ReadStateBlock(block);
    ASSERT_EQ(state.Result, TStateResult::Ok) << imageLength;
    EXPECT_FALSE(state.Sample);
    ExpectFields(state.Fields, fields);
  }
}

TEST(StateBlock, ABlockCutAtAnyLengthIsRefused) {
  auto take = Take();
  TMaps maps;
  const Bytes block = SavedBlock(*take, SomeFields(), maps.Pointers);
  // The cuts run from nothing at all to a block that lacks only its last byte, so they fall inside
  // each field as well as between fields.
  for (std::size_t cut = 0; cut < block.size(); ++cut) {
    const TParsedState state = ReadStateBlock(std::span(block).first(cut));
    EXPECT_EQ(state.Result, TStateResult::Damaged) << cut;
  }
}

TEST(StateBlock, RefusesValuesOutsideTheirRangesAndNewerVersions) {
  auto take = Take();
  TMaps maps;
  const Bytes image = Image(*take);
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double Inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* What;
    void (*Change)(TPlugStateFields&);
  };
  // Each entry spoils one field of settings that are otherwise accepted, so a case that fails
  // points to the check for that field. The limits are tested one step outside, and the
  // floating-point fields with values that are not finite.
  const Case cases[] = {
      {"record mode below", [](TPlugStateFields& f) { f.RecordMode = -1; }},
      {"record mode above", [](TPlugStateFields& f) { f.RecordMode = StateRecordModeMax + 1; }},
      {"minutes below", [](TPlugStateFields& f) { f.MaxMinutes = -1; }},
      {"minutes above", [](TPlugStateFields& f) { f.MaxMinutes = StateMaxMinutesMax + 1; }},
      {"selection start", [](TPlugStateFields& f) { f.SelStart = NaN; }},
      {"selection end", [](TPlugStateFields& f) { f.SelEnd = Inf; }},
      {"view start", [](TPlugStateFields& f) { f.ViewStart = -Inf; }},
      {"view end", [](TPlugStateFields& f) { f.ViewEnd = NaN; }},
      {"threshold", [](TPlugStateFields& f) { f.NoiseThreshold = static_cast<float>(Inf); }},
  };
  for (const Case& c : cases) {
    TPlugStateFields fields = SomeFields();
    c.Change(fields);
    EXPECT_EQ(ReadStateBlock(OldBlock(4, image, fields, maps.Pointers, true)).Result, TStateResult::Damaged)
        << c.What;
  }

  // An image that does not load, a length beyond the block, and an envelope stream of another kind.
  Bytes notWave = image;
  // This breaks the RIFF tag that a WAV file opens with.
  notWave[0] = 'X';
  EXPECT_EQ(ReadStateBlock(OldBlock(4, notWave, SomeFields(), maps.Pointers, true)).Result,
            TStateResult::Damaged);
  Bytes longer = OldBlock(2, image, SomeFields(), {}, true);
  // The two low bytes of the image length make it at least 65535, while the image of the 97-frame
  // take has only 388 bytes of sample data and its headers.
  longer[12] = 0xFF;
  longer[13] = 0xFF;
  EXPECT_EQ(ReadStateBlock(longer).Result, TStateResult::Damaged);
  TMMap otherKind;
  std::vector<TCustomMEnvelope*> mixed = maps.Pointers;
  // Only the second envelope is of another type, so the reader has to check each stream and not
  // just the first.
  mixed[1] = &otherKind;
  EXPECT_EQ(ReadStateBlock(OldBlock(4, image, SomeFields(), mixed, true)).Result, TStateResult::Damaged);
  // A negative version counts as damage, not as a newer version.
  EXPECT_EQ(ReadStateBlock(OldBlock(-1, image, SomeFields(), {}, false)).Result, TStateResult::Damaged);

  // Version 5 is otherwise laid out like version 4, so the version number alone must lead to the
  // refusal.
  const TParsedState newer = ReadStateBlock(OldBlock(5, image, SomeFields(), maps.Pointers, true));
  EXPECT_EQ(newer.Result, TStateResult::NewerVersion);
  EXPECT_FALSE(newer.Sample);
}

// A stream that takes only so many bytes.
class TShortStream final : public TStream {
 public:
  explicit TShortStream(std::size_t Room) : Room_(Room) {}
  std::size_t Read(std::span<std::byte> Buffer) override { return Inner_.Read(Buffer); }
  std::size_t Write(std::span<const std::byte> Buffer) override {
    const std::int64_t at = Inner_.Position();
    // Room is measured from the current position, not from the bytes written so far: with a Room
    // of 10 and the position at 8, a write of 4 bytes stores 2 and returns 2. At or past the limit
    // it is 0, since the unsigned subtraction would wrap around.
    const std::size_t room =
        at >= static_cast<std::int64_t>(Room_) ? 0 : Room_ - static_cast<std::size_t>(at);
    return Inner_.Write(Buffer.first(std::min(room, Buffer.size())));
  }
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override { return Inner_.Seek(Offset, Origin); }

 private:
  TMemoryStream Inner_;
  std::size_t Room_;
};

TEST(StateBlock, AWriteThatFallsShortIsReported) {
  auto take = Take();
  TMaps maps;
  const std::size_t full = SavedBlock(*take, SomeFields(), maps.Pointers).size();
  // The rooms range from none to one byte too few, so the shortfall meets the writer at its start,
  // in the middle and at its very last write.
  for (const std::size_t room : {std::size_t{0}, std::size_t{10}, full / 2, full - 40, full - 1}) {
    TShortStream stream(room);
    EXPECT_FALSE(WriteStateBlock(stream, *take, SomeFields(), maps.Pointers)) << room;
  }
  // Exactly enough room succeeds, which shows that the failures above come from the missing bytes
  // and not from the stream class.
  TShortStream enough(full);
  EXPECT_TRUE(WriteStateBlock(enough, *take, SomeFields(), maps.Pointers));
}

}  // namespace
}  // namespace orv
