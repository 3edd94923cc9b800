/*
 * Writes samples to a memory stream and checks the image in two ways: by picking single chunks
 * apart at fixed byte offsets, and by loading the image again with the reader. The offset tests
 * fix the layout itself, which a round trip alone could not, since reader and writer might share
 * the same mistake. Writing also changes the sample: it sets the cue identifiers of the loop and
 * the regions, which some tests check afterwards.
 */
#include "audio/formats/wav_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "audio/formats/wav_reader.h"
#include "wav_images.h"

namespace orv {
namespace {

using namespace wavtest;

// The range is inclusive at both ends, so 0 and -1 name an empty one. The sample is not const
// because writing stores cue identifiers in it.
Bytes Write(TWAVSample& sample, int first, int last, bool dataOnly = false) {
  TMemoryStream stream;
  EXPECT_TRUE(WriteWAV(sample, stream, first, last, dataOnly));
  return StreamBytes(stream);
}

std::uint32_t U32At(const Bytes& bytes, std::size_t at) {
  // The top byte is widened to unsigned first: as a promoted int, a byte of 0x80 or more shifted
  // by 24 would run into the sign bit.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}
std::int32_t I32At(const Bytes& bytes, std::size_t at) { return static_cast<std::int32_t>(U32At(bytes, at)); }

// The ids of the top-level chunks, and the body of the first one with an id.
std::vector<std::string> ChunkIds(const Bytes& image) {
  std::vector<std::string> ids;
  // Offset 12 is just past \"RIFF\", the size and \"WAVE\". The condition makes sure that a whole
  // chunk header is left to read.
  for (std::size_t at = 12; at + 8 <= image.size();) {
    ids.emplace_back(image.begin() + at, image.begin() + at + 4);
    at += 8 + U32At(image, at + 4);
    // Skips the pad byte after an odd body: inst has 7 bytes, so its chunk of 15 is followed by
    // one that is not in its size.
    at += at & 1;
  }
  return ids;
}
// The body comes without its pad byte, and a chunk that is absent gives nullopt, which lets a test
// tell it from an empty one.
std::optional<Bytes> Body(const Bytes& image, const std::string& id) {
  for (std::size_t at = 12; at + 8 <= image.size();) {
    const std::uint32_t size = U32At(image, at + 4);
    if (std::string(image.begin() + at, image.begin() + at + 4) == id) {
      return Bytes(image.begin() + at + 8, image.begin() + at + 8 + size);
    }
    at += 8 + size;
    at += at & 1;
  }
  return std::nullopt;
}

std::unique_ptr<TWAVSample> Stereo16(int frames) {
  auto sample = std::make_unique<TWAVSample>(2, sfInt16, frames, true);
  sample->SetSampleRate(44100, 0);
  return sample;
}

TEST(WAVWriter, WritesPitchAsSemitonesAndAFraction) {
  struct Case {
    double FineTune;
    std::uint32_t SmplNote, Fraction;
    int InstNote, InstFine;
  };
  // The factor 42949672.96 is 2 to the power of 32 divided by 100, the fraction for one cent. The
  // smpl fraction cannot be negative, so note 60 at -30 cents becomes 59 plus 70. The inst chunk
  // takes the nearest note with a signed rest: 260 cents above 60 is 62 plus 60 in smpl but 63
  // minus 40 in inst. At 250 the tie stays on the lower note with +50.
  const Case cases[] = {
      {-30.0, 59, static_cast<std::uint32_t>(std::nearbyint(70 * 42949672.96)), 60, -30},
      {260.0, 62, static_cast<std::uint32_t>(std::nearbyint(60 * 42949672.96)), 63, -40},
      {250.0, 62, static_cast<std::uint32_t>(std::nearbyint(50 * 42949672.96)), 62, 50},
  };
  for (const Case& c : cases) {
    auto sample = Stereo16(10);
    sample->RootNote = 60;
    sample->FineTune = c.FineTune;
    const Bytes image = Write(*sample, 0, 9);
    const Bytes smpl = *Body(image, "smpl");
    // The length of one frame in nanoseconds, 1000000000 / 44100 rounded.
    EXPECT_EQ(U32At(smpl, 8), 22676u);
    EXPECT_EQ(U32At(smpl, 12), c.SmplNote) << c.FineTune;
    EXPECT_EQ(U32At(smpl, 16), c.Fraction) << c.FineTune;
    const Bytes inst = *Body(image, "inst");
    ASSERT_EQ(inst.size(), 7u);
    EXPECT_EQ(inst[0], c.InstNote) << c.FineTune;
    EXPECT_EQ(static_cast<std::int8_t>(inst[1]), c.InstFine) << c.FineTune;
  }
}

TEST(WAVWriter, CountsLoopAndCuePositionsFromTheRangeStart) {
  auto sample = Stereo16(2000);
  sample->SetLoop(1010, 1050);
  sample->AddRegion("in", 1020, 1030);
  sample->AddRegion("out", 10, 20);
  // Regions are ordered by start, so index 0 is \"out\" at 10, although it was added second.
  sample->Regions[0].TriggerNote = 50;
  Bytes image = Write(*sample, 1000, 1099);
  Bytes smpl = *Body(image, "smpl");
  // 36 bytes of header and 24 for the one loop.
  ASSERT_EQ(smpl.size(), 60u);
  EXPECT_EQ(I32At(smpl, 36), 131072);
  // Positions count from the first written frame: 1010 - 1000 = 10, and the end 1050 gives 50.
  EXPECT_EQ(I32At(smpl, 44), 10);
  EXPECT_EQ(I32At(smpl, 48), 50);
  EXPECT_EQ(sample->Loop.CueID, 131072);
  const Bytes cue = *Body(image, "cue ");
  ASSERT_EQ(cue.size(), 4u + 24);
  EXPECT_EQ(I32At(cue, 4), 2);  // index + 1 of the region in the range
  EXPECT_EQ(I32At(cue, 8), 20);
  // A region outside the range is not written, and -1 marks it as having no cue point.
  EXPECT_EQ(sample->Regions[0].CueID, -1);
  EXPECT_FALSE(Body(image, "tlst"));  // the one trigger note lies outside
  EXPECT_EQ(Body(image, "strc")->size(), 28u + 2 * 24);

  // A range that cuts the loop writes none.
  image = Write(*sample, 1020, 1099);
  // The range now starts at 1020, after the loop's start at 1010. The header stays with a loop
  // count of 0, and the identifier from the first write is reset.
  smpl = *Body(image, "smpl");
  EXPECT_EQ(smpl.size(), 36u);
  EXPECT_EQ(I32At(smpl, 28), 0);
  EXPECT_EQ(sample->Loop.CueID, -1);
}

TEST(WAVWriter, WritesTheAcidTempoAndItsFlags) {
  struct Case {
    int Frames;
    double Tempo;
    bool ByLength, Sync;
    std::uint32_t Flags;
    std::int32_t Beats;
    float Stored;
  };
  // At 120 BPM and 44100 Hz, 4 beats last 88200 frames. One frame more still counts as a whole
  // number of beats and needs no flag, while 100 more set the stretch flag 0x04. Timing by length
  // stores tempo 0 with the one-shot flag 0x01, leaving the beat count to carry the tempo. Without
  // a tempo there are no beats.
  const Case cases[] = {
      {88201, 120.0, false, true, 0x00, 4, 120.0f},
      {88300, 120.0, false, true, 0x04, 4, 120.0f},
      {88300, 120.0, true, false, 0x01, 4, 0.0f},
      {100, 0.0, false, true, 0x04, 0, 0.0f},
  };
  for (const Case& c : cases) {
    auto sample = Stereo16(c.Frames);
    sample->Tempo = c.Tempo;
    sample->TempoByLength = c.ByLength;
    sample->TempoSync = c.Sync;
    const Bytes acid = *Body(Write(*sample, 0, c.Frames - 1), "acid");
    ASSERT_EQ(acid.size(), 24u);
    EXPECT_EQ(U32At(acid, 0), c.Flags) << c.Frames;
    EXPECT_EQ(I32At(acid, 12), c.Beats) << c.Frames;
    float stored;
    std::memcpy(&stored, &acid[20], 4);
    EXPECT_EQ(stored, c.Stored) << c.Frames;
  }
}

TEST(WAVWriter, WritesOnlyTheFramesWhenAskedAndEmptyDataForAnEmptySample) {
  auto sample = Stereo16(8);
  // The title would normally add a chunk, so its absence shows that only the frames were written.
  sample->Title = "t";
  EXPECT_EQ(ChunkIds(Write(*sample, 0, 7, true)), (std::vector<std::string>{"fmt ", "data"}));
  TWAVSample empty;
  const Bytes image = Write(empty, 0, -1);
  EXPECT_EQ(Body(image, "data")->size(), 0u);
  // The RIFF size must be right even when the data chunk is empty; it leaves out the first 8
  // bytes.
  EXPECT_EQ(U32At(image, 4), image.size() - 8);
}

// A sample with something in every chunk, read back from its image and written again.
TEST(WAVWriter, RoundTripsEveryChunkValueForValueAndByteForByte) {
  // The name is shared outside the test, so it is cleared again at the end.
  SoftwareName = "Orvane";
  auto sample = Stereo16(3000);
  std::vector<std::int16_t> values(6000);
  // The cast wraps once the value passes 32767, so the frames cover both signs.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int16_t>(i * 31 - 9000);
  std::memcpy(sample->WritableData(), values.data(), values.size() * 2);
  sample->SetLoop(100, 2000);
  sample->PingPong = true;
  sample->Loop.Name = "Loop name";
  sample->Loop.Info = "Loop info";
  sample->AddRegion("Odd", 300, 700);
  // A region without a name must stay in the list, and keep its place, although it has no label
  // text.
  sample->AddRegion("", 800, MarkerEnd);
  sample->AddRegion("Marker", 900, MarkerEnd);
  sample->Regions[0].Info = "About";
  sample->Regions[0].TriggerNote = 62;
  sample->Regions[2].TriggerNote = 124;
  sample->RootNote = 57;
  sample->FineTune = 37.0;
  sample->LowNote = 20;
  sample->HighNote = 100;
  sample->LowVelocity = 3;
  sample->HighVelocity = 99;
  sample->Tempo = 133.0;
  sample->TempoSync = true;
  sample->Title = "Title";
  sample->Comment = "A comment";
  const Bytes image = Write(*sample, 0, 2999);

  TWAVSample back;
  ASSERT_EQ(LoadWAVMemory(back, image.data(), static_cast<int>(image.size())), WAVLoaded);
  EXPECT_EQ(std::vector<std::int16_t>(back.Values<std::int16_t>().begin(), back.Values<std::int16_t>().end()),
            values);
  EXPECT_EQ(back.Loop.Start, 100);
  EXPECT_EQ(back.Loop.End, 2000);
  EXPECT_TRUE(back.PingPong);
  EXPECT_EQ(back.Loop.Name, "Loop name");
  EXPECT_EQ(back.Loop.Info, "Loop info");
  ASSERT_EQ(back.Regions.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.Regions[i].Start, sample->Regions[i].Start) << i;
    EXPECT_EQ(back.Regions[i].End, sample->Regions[i].End) << i;
    EXPECT_EQ(back.Regions[i].Name, sample->Regions[i].Name) << i;
    EXPECT_EQ(back.Regions[i].Info, sample->Regions[i].Info) << i;
    EXPECT_EQ(back.Regions[i].TriggerNote, sample->Regions[i].TriggerNote) << i;
  }
  EXPECT_EQ(back.RootNote, 57);
  EXPECT_NEAR(back.FineTune, 37.0, 1e-6);
  EXPECT_EQ(back.LowNote, 20);
  EXPECT_EQ(back.HighNote, 100);
  EXPECT_EQ(back.LowVelocity, 3);
  EXPECT_EQ(back.HighVelocity, 99);
  EXPECT_NEAR(back.Tempo, 133.0, 0.1);  // without the stretch flag it comes from the beat count
  EXPECT_TRUE(back.TempoSync);
  EXPECT_EQ(back.Title, "Title");
  EXPECT_EQ(back.Comment, "A comment");

  // The tempo from the beats is the one the beat count gives back exactly, so a second round holds.
  const Bytes again = Write(back, 0, back.Length() - 1);
  TWAVSample third;
  ASSERT_EQ(LoadWAVMemory(third, again.data(), static_cast<int>(again.size())), WAVLoaded);
  // Compares the second image with the third. By then the values have been through the reader
  // once, so nothing is left to be rounded and the bytes must agree.
  EXPECT_EQ(Write(third, 0, third.Length() - 1), again);
  SoftwareName.clear();
}

TEST(WAVWriter, RoundTripsFloatFramesAndNegativeFineTune) {
  auto sample = std::make_unique<TWAVSample>(1, sfFloat32, 5, false);
  sample->SetSampleRate(96000, 0);
  // 1.25 exceeds full scale and 1e-30 is far below one 16-bit step, so clipping or a detour
  // through integers would show.
  const std::vector<float> values = {0.0f, -0.75f, 1.25f, 1e-30f, -1.0f};
  std::memcpy(sample->WritableData(), values.data(), values.size() * 4);
  sample->RootNote = 60;
  sample->FineTune = -30.0;
  const Bytes image = Write(*sample, 0, 4);
  TWAVSample back;
  ASSERT_EQ(LoadWAVMemory(back, image.data(), static_cast<int>(image.size())), WAVLoaded);
  EXPECT_EQ(back.SampleRate(), 96000);
  EXPECT_EQ(std::vector<float>(back.Values<float>().begin(), back.Values<float>().end()), values);
  // Note 59 plus 70 cents is the same pitch as 60 minus 30. The pair comes back in the form smpl
  // stores, which has no negative fraction.
  EXPECT_EQ(back.RootNote, 59);
  EXPECT_NEAR(back.FineTune, 70.0, 1e-6);
}

// A loop at its tempo by length, without sync: tempo 0, one-shot flag and a beat count.
TEST(WAVWriter, KeepsTheTempoOfALoopTimedByItsLength) {
  // Two seconds at 44100 Hz, which is exactly 4 beats at 120 BPM. The stored tempo is 0, so the
  // reader has to work it out as 4 * 60 / 2.
  auto sample = Stereo16(88200);
  sample->Tempo = 120.0;
  sample->TempoByLength = true;
  const Bytes image = Write(*sample, 0, 88199);
  TWAVSample back;
  ASSERT_EQ(LoadWAVMemory(back, image.data(), static_cast<int>(image.size())), WAVLoaded);
  EXPECT_DOUBLE_EQ(back.Tempo, 120.0);
  EXPECT_FALSE(back.TempoSync);
}

}  // namespace
}  // namespace orv
