/*
 * Feeds RIFF WAVE images, assembled in memory from chunks, to the reader and checks first the
 * result code and then the sample. The tests cover sample formats, the order in which chunks are
 * walked, and the metadata for pitch, loop, tempo, regions, slices and text, and end with a table
 * of damaged images. Several tests load into the same sample again, so their later expectations
 * also depend on a load replacing what the one before it left. ReadRegions and ReadSlices are
 * switches on the sample and must be set before the load, while WAVLoadOptions is shared and has
 * to be put back.
 */
#include "audio/formats/wav_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "audio/dsp/mix_rate.h"
#include "wav_images.h"

namespace orv {
namespace {

using namespace wavtest;

int Load(TWAVSample& sample, const Bytes& image) {
  return LoadWAVMemory(sample, image.data(), static_cast<int>(image.size()));
}

// A data chunk of frames * 4 bytes that fits the format given by Fmt16.
Chunk Stereo16(int frames) { return {"data", Frames(Ramp16(frames))}; }
Chunk Fmt16() { return {"fmt ", Fmt(WaveFormatPCM, 2, 44100, 16)}; }

TEST(WAVReader, KeepsSixteenBitAndFloatAndReadsWiderPcmAsFloat) {
  TWAVSample sample;
  ASSERT_EQ(Load(sample, Riff({Fmt16(), Stereo16(16)})), WAVLoaded);
  EXPECT_EQ(sample.Format(), sfInt16);
  EXPECT_EQ(sample.NumChans(), 2);
  EXPECT_EQ(sample.SampleRate(), 44100);
  EXPECT_EQ(
      std::vector<std::int16_t>(sample.Values<std::int16_t>().begin(), sample.Values<std::int16_t>().end()),
      Ramp16(16));

  // The value 1.5 lies beyond full scale: float frames must come back unchanged, not clipped to 1.
  const std::vector<float> floats = {0.5f, -1.0f, 0.25f, 1.5f};
  ASSERT_EQ(Load(sample, Riff({{"fmt ", Fmt(WaveFormatIEEEFloat, 1, 48000, 32)}, {"data", Frames(floats)}})),
            WAVLoaded);
  EXPECT_EQ(sample.Format(), sfFloat32);
  EXPECT_EQ(sample.NumChans(), 1);
  EXPECT_EQ(std::vector<float>(sample.Values<float>().begin(), sample.Values<float>().end()), floats);

  // 24 bits: the most negative value, -1, 1 and the largest value, as one stereo pair each.
  const Bytes pcm24 = {0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x7F};
  // 24-bit values are little-endian and divided by 8388608, which is 2 to the power of 23. The
  // bytes 00 00 80 are -8388608 and become -1.0, while FF FF 7F is 8388607 and stays just below 1.
  ASSERT_EQ(Load(sample, Riff({{"fmt ", Fmt(WaveFormatPCM, 2, 44100, 24)}, {"data", pcm24}})), WAVLoaded);
  EXPECT_EQ(sample.Format(), sfFloat32);
  EXPECT_EQ(sample.NumChans(), 2);
  const auto v24 = sample.Values<float>();
  EXPECT_EQ(std::vector<float>(v24.begin(), v24.end()),
            (std::vector<float>{-1.0f, -1.0f / 8388608, 1.0f / 8388608, 8388607.0f / 8388608}));

  // These are divided by 2 to the power of 31: -65536 gives -1/32768 and 1 << 30 gives 0.5. The
  // largest value gives exactly 1.0, because a float has 24 significant bits and 2147483647 rounds
  // up to 2147483648.
  const std::vector<std::int32_t> pcm32 = {std::numeric_limits<std::int32_t>::min(), -65536, 1 << 30,
                                           std::numeric_limits<std::int32_t>::max()};
  ASSERT_EQ(Load(sample, Riff({{"fmt ", Fmt(WaveFormatPCM, 1, 44100, 32)}, {"data", Frames(pcm32)}})),
            WAVLoaded);
  const auto v32 = sample.Values<float>();
  EXPECT_EQ(std::vector<float>(v32.begin(), v32.end()),
            (std::vector<float>{-1.0f, -1.0f / 32768, 0.5f, 1.0f}));
}

TEST(WAVReader, FollowsTheAcceptedFormatsAndChannels) {
  const TWAVLoadOptions saved = WAVLoadOptions;
  TWAVSample sample;
  // With only float and mono accepted, the 16-bit stereo image has to be converted in both
  // respects.
  WAVLoadOptions.AcceptedFormats = FormatBit(sfFloat32);
  WAVLoadOptions.AcceptedChannels = ChannelBit(1);
  ASSERT_EQ(Load(sample, Riff({Fmt16(), Stereo16(4)})), WAVLoaded);
  EXPECT_EQ(sample.Format(), sfFloat32);
  EXPECT_EQ(sample.NumChans(), 1);
  const std::vector<std::int16_t> ramp = Ramp16(4);
  // Mono is the mean of both channels, scaled by 32768. Frame 1 of the ramp holds -506 and -409,
  // so the mean is -457.5 and the result about -0.01396.
  EXPECT_FLOAT_EQ(sample.Values<float>()[1], (ramp[2] + ramp[3]) / 2.0f / 32768.0f);
  WAVLoadOptions = saved;
}

TEST(WAVReader, WalksChunksAsTheFileLaysThemOut) {
  TWAVSample sample;
  // Data before any fmt chunk is not read.
  EXPECT_EQ(Load(sample, Riff({Stereo16(4), Fmt16()})), WAVNotWave);
  // A second data chunk and a second fmt chunk are ignored.
  ASSERT_EQ(
      Load(sample, Riff({Fmt16(), {"fmt ", Fmt(WaveFormatPCM, 1, 8000, 16)}, Stereo16(4), Stereo16(9)})),
      WAVLoaded);
  // Four frames in two channels show that the first fmt and the first data chunk were the ones
  // used; the others would give one channel or nine frames.
  EXPECT_EQ(sample.Length(), 4);
  EXPECT_EQ(sample.NumChans(), 2);
  // A data chunk that claims more than the image holds is cut at its end.
  Bytes cut = Riff({Fmt16(), Stereo16(8)});
  // The body is 8 frames of 4 bytes at the end of the image, so its size field starts 36 bytes
  // before the end. Setting its two low bytes turns the size from 32 into 0x7FFF, or 32767, with
  // only 32 bytes left to read.
  cut[cut.size() - 8 * 4 - 4] = 0xFF;  // the data size's low byte
  cut[cut.size() - 8 * 4 - 3] = 0x7F;
  ASSERT_EQ(Load(sample, cut), WAVLoaded);
  EXPECT_EQ(sample.Length(), 8);
  // A negative size ends the walk before the data.
  EXPECT_EQ(Load(sample, Riff({Fmt16(), {"junk", {}}, Stereo16(2)})), WAVLoaded);
  // The same image loaded just above, so the changed size alone makes the difference.
  Bytes negative = Riff({Fmt16(), {"junk", {}}, Stereo16(2)});
  // The junk chunk starts at 36, after the 12-byte RIFF header and the 24 bytes of the fmt chunk.
  // Its size field is at 40 to 43, and setting the top bit of byte 43 makes the size negative as a
  // signed 32-bit number.
  negative[12 + 8 + 16 + 7] = 0x80;
  EXPECT_EQ(Load(sample, negative), WAVNotWave);
}

TEST(WAVReader, ReadsPitchRangesAndLoop) {
  TWAVSample sample;
  // Counting words from 0: word 3 is the root note and word 4 the fraction of a semitone, where
  // 0x40000000 is a quarter of the 32-bit range and so 25 cents. Word 7 is the number of loops.
  // The loop follows from word 9: cue identifier 7, type 1 for ping-pong, start 2 and end 11.
  Bytes smpl = Le({0, 0, 22676, 61, 0x40000000, 0, 0, 1, 0, 7, 1, 2, 11, 0, 0});
  // The root note is 64 and the fine tune -20 cents; after the gain byte come the low and high
  // note and the low and high velocity. The highs of 200 and 255 exceed the MIDI range and are
  // expected back as 127.
  const Bytes inst = {64, static_cast<std::uint8_t>(-20), 0, 10, 200, 5, 255};
  ASSERT_EQ(Load(sample, Riff({Fmt16(),
                               {"smpl", smpl},
                               {"inst", inst},
                               Stereo16(16),
                               {"LIST", List("adtl", {{"labl", Label(7, "Sustain")}})}})),
            WAVLoaded);
  // Both chunks carry a root note as well, and the 61 of smpl is kept over the 64 of inst.
  EXPECT_EQ(sample.RootNote, 61);
  EXPECT_DOUBLE_EQ(sample.FineTune, 25.0);  // smpl wins over inst
  EXPECT_EQ(sample.LowNote, 10);
  EXPECT_EQ(sample.HighNote, 127);
  EXPECT_EQ(sample.LowVelocity, 5);
  EXPECT_EQ(sample.HighVelocity, 127);
  EXPECT_EQ(sample.Loop.Start, 2);
  EXPECT_EQ(sample.Loop.End, 11);
  EXPECT_TRUE(sample.PingPong);
  EXPECT_EQ(sample.Loop.Name, "Sustain");

  // Without a smpl chunk the pitch has to come from inst.
  ASSERT_EQ(Load(sample, Riff({Fmt16(), {"inst", inst}, Stereo16(16)})), WAVLoaded);
  EXPECT_EQ(sample.RootNote, 64);
  EXPECT_DOUBLE_EQ(sample.FineTune, -20.0);

  // The loop's label is read even when regions are not; a loop that ends past the data is cut to it,
  // one that starts past it is dropped.
  sample.ReadRegions = false;
  // A loop from 4 to 100 in 16 frames: the end is inclusive, so it is cut to 15.
  smpl = Le({0, 0, 0, 60, 0, 0, 0, 1, 0, 7, 0, 4, 100, 0, 0});
  ASSERT_EQ(
      Load(sample,
           Riff({Fmt16(), {"smpl", smpl}, Stereo16(16), {"LIST", List("adtl", {{"labl", Label(7, "L")}})}})),
      WAVLoaded);
  EXPECT_EQ(sample.Loop.Name, "L");
  EXPECT_EQ(sample.Loop.End, 15);
  smpl = Le({0, 0, 0, 60, 0, 0, 0, 1, 0, 7, 0, 40, 100, 0, 0});
  ASSERT_EQ(Load(sample, Riff({Fmt16(), {"smpl", smpl}, Stereo16(16)})), WAVLoaded);
  // Start -1 means no loop. The load before left one from 4 to 15 in this sample, so the old loop
  // must be cleared as well.
  EXPECT_EQ(sample.Loop.Start, -1);
}

// Builds a body of 24 bytes: the flags at offset 0, the beat count at 12 and the tempo as a float
// at 20.
Bytes Acid(std::uint32_t flags, std::int32_t beats, float tempo) {
  Bytes body = Le({static_cast<std::int32_t>(flags), 0x0080003C, 0, beats, 0x00040004});
  PutF(body, tempo);
  return body;
}

TEST(WAVReader, TakesTheTempoFromTheAcidChunk) {
  struct Case {
    std::uint32_t Flags;
    std::int32_t Beats;
    float Tempo;
    double Expected;
    bool Sync;
  };
  // 88200 frames at 44100 Hz are two seconds: 4 beats make 120 BPM.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The tempo from the beats is beats * 60 / seconds, here 4 * 60 / 2 = 120. The stored value of
  // 99 differs from it on purpose, so the result tells which source was used.
  const Case cases[] = {
      {0x04, 4, 99.0f, 99.0, true},   // stretch: the stored tempo
      {0x00, 4, 99.0f, 120.0, true},  // no flags: from the beats, once the data is in
      {0x01, 4, 0.0f, 120.0, false},  // one-shot without a stored tempo: from the beats
      {0x04, 4, nan, 120.0, true},    // a tempo that is no number is none
      {0x04, 0, 0.0f, 0.0, false},    // no tempo at all
  };
  for (const Case& c : cases) {
    TWAVSample sample;
    // Zero bytes for 88200 frames of 4 bytes each. The acid chunk lies before this chunk, so the
    // length needed for the beat calculation is not known when the tempo chunk is met.
    const Chunk data = {"data", Bytes(88200 * 4)};
    ASSERT_EQ(Load(sample, Riff({Fmt16(), {"acid", Acid(c.Flags, c.Beats, c.Tempo)}, data})), WAVLoaded);
    EXPECT_NEAR(sample.Tempo, c.Expected, 1e-9) << c.Flags << " " << c.Beats;
    EXPECT_EQ(sample.TempoSync, c.Sync) << c.Flags << " " << c.Beats;
  }
}

// Builds the count followed by one 24-byte entry per point. The position is stored twice, in the
// second and the last word of an entry.
Bytes CuePoints(std::initializer_list<std::pair<std::int32_t, std::int32_t>> points) {
  Bytes body = Le({static_cast<std::int32_t>(points.size())});
  for (const auto& [id, position] : points) {
    const Bytes point = Le({id, position, 0x61746164, 0, 0, position});
    body.insert(body.end(), point.begin(), point.end());
  }
  return body;
}

TEST(WAVReader, ReadsCuePointsWithLabelsLengthsAndTriggersWhereverTheyLie) {
  // A count, then 24-byte entries. The cue points are listed with identifiers 2, 3, 1, yet entry 1
  // is expected at the first region and entry 2 at the second: the numbers are not matched against
  // cue identifiers.
  Bytes tlst = Le({2});
  for (const auto& [id, note] : {std::pair{1, 127}, std::pair{2, 40}}) {
    Bytes entry;
    PutId(entry, "cue ");
    Put32(entry, static_cast<std::uint32_t>(id));
    Put32(entry, 1);
    entry.insert(entry.end(), {0xFF, static_cast<std::uint8_t>(note), 0x90, 0});
    Put32(entry, 0);
    Put32(entry, 0);
    tlst.insert(tlst.end(), entry.begin(), entry.end());
  }
  // The cue chunk comes before the data, so its positions lie outside the data until it is read.
  const Bytes image = Riff({Fmt16(),
                            {"cue ", CuePoints({{2, 3}, {3, 9}, {1, 12}})},
                            {"tlst", tlst},
                            Stereo16(16),
                            {"LIST", List("adtl", {{"labl", Label(3, "Three")},
                                                   {"note", Label(3, "Info")},
                                                   {"ltxt", Le({3, 4})},
                                                   {"ltxt", Le({2, 0})},
                                                   {"labl", Label(1, "One")}})}});
  TWAVSample sample;
  ASSERT_EQ(Load(sample, image), WAVLoaded);
  ASSERT_EQ(sample.Regions.size(), 3u);
  EXPECT_EQ(sample.Regions[0].Start, 3);
  EXPECT_TRUE(sample.Regions[0].IsMarker());  // ltxt length 0 leaves a marker
  // The stored note 127 comes back as 124.
  EXPECT_EQ(sample.Regions[0].TriggerNote, 124);
  EXPECT_EQ(sample.Regions[1].Start, 9);
  // The end is inclusive: start 9 and length 4 cover frames 9 to 12.
  EXPECT_EQ(sample.Regions[1].End, 12);
  EXPECT_EQ(sample.Regions[1].Name, "Three");
  EXPECT_EQ(sample.Regions[1].Info, "Info");
  EXPECT_EQ(sample.Regions[1].TriggerNote, 40);
  EXPECT_EQ(sample.Regions[2].Name, "One");
  EXPECT_EQ(sample.Regions[2].TriggerNote, -1);

  // The sample still holds three regions, so with reading switched off the load must also empty
  // the list.
  sample.ReadRegions = false;
  ASSERT_EQ(Load(sample, image), WAVLoaded);
  EXPECT_TRUE(sample.Regions.empty());
}

// Labels are looked up by their cue identifier, the last one found and the one after it first: labels
// in cue order, repeated, skipping back and naming identifiers that several cue points share.
TEST(WAVReader, LabelsReachEveryCuePointOfTheirIdentifierInAnyOrder) {
  // Identifier 4 stands at the first and third cue point, so its label and note belong to both.
  // The second label for 2 replaces the first, and the note for 8 has no cue point and must change
  // nothing.
  const Bytes image = Riff({Fmt16(),
                            {"cue ", CuePoints({{4, 1}, {2, 3}, {4, 5}, {7, 7}, {9, 9}})},
                            Stereo16(16),
                            {"LIST", List("adtl", {{"labl", Label(2, "Two")},
                                                   {"labl", Label(4, "Four")},
                                                   {"note", Label(4, "Both")},
                                                   {"labl", Label(7, "Seven")},
                                                   {"labl", Label(2, "Two again")},
                                                   {"labl", Label(9, "Nine")},
                                                   {"note", Label(8, "None")}})}});
  TWAVSample sample;
  ASSERT_EQ(Load(sample, image), WAVLoaded);
  std::vector<std::pair<std::string, std::string>> labels;
  // Regions are compared in the order of the cue points, not in that of the labels.
  for (const TWAVRegion& region : sample.Regions) labels.emplace_back(region.Name, region.Info);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Four", "Both"}, {"Two again", ""}, {"Four", "Both"}, {"Seven", ""}, {"Nine", ""}};
  EXPECT_EQ(labels, expected);
}

// Rising identifiers, as writers give them, are looked up among the cue points themselves: the one
// last found, the next, or a search for one further on or back, and none for an identifier between.
TEST(WAVReader, LabelsFindRisingCuePointsNearTheLastOrBySearch) {
  // The steps in turn: 1, then the next, 2, then 2 again. 7 skips over 5, and 2 goes back. 6 falls
  // between 5 and 7, and 10 lies past the last, so neither may land on a neighbour. Cue point 5
  // gets no label and keeps empty texts.
  const Bytes image = Riff({Fmt16(),
                            {"cue ", CuePoints({{1, 1}, {2, 3}, {5, 5}, {7, 7}, {9, 9}})},
                            Stereo16(16),
                            {"LIST", List("adtl", {{"labl", Label(1, "One")},
                                                   {"labl", Label(2, "Two")},
                                                   {"note", Label(2, "Both")},
                                                   {"labl", Label(7, "Seven")},
                                                   {"ltxt", Le({7, 3})},
                                                   {"labl", Label(2, "Two again")},
                                                   {"labl", Label(6, "None")},
                                                   {"labl", Label(9, "Nine")},
                                                   {"note", Label(10, "None")}})}});
  TWAVSample sample;
  ASSERT_EQ(Load(sample, image), WAVLoaded);
  std::vector<std::pair<std::string, std::string>> labels;
  for (const TWAVRegion& region : sample.Regions) labels.emplace_back(region.Name, region.Info);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"One", ""}, {"Two again", "Both"}, {"", ""}, {"Seven", ""}, {"Nine", ""}};
  EXPECT_EQ(labels, expected);
  // Start 7 and length 3 end at frame 9, so the ltxt member found its cue point by the same
  // lookup.
  EXPECT_EQ(sample.Regions[3].End, 9);
}

// Builds a header of seven words, 28 bytes, with its own size first and the entry count second;
// sensitivity and shift are the last two. Each entry takes 24 bytes: type, position, three zero
// words and the strength as a float.
Bytes Strc(std::int32_t sensitivity, std::int32_t shift,
           std::initializer_list<std::tuple<int, int, float>> entries) {
  Bytes body = Le({28, static_cast<std::int32_t>(entries.size()), 0, 0, 1, sensitivity, shift});
  for (const auto& [type, position, strength] : entries) {
    const Bytes entry = Le({type, position, 0, 0, 0});
    body.insert(body.end(), entry.begin(), entry.end());
    PutF(body, strength);
  }
  return body;
}

TEST(WAVReader, ReadsSlicesByTypeStrengthAndGrid) {
  TWAVSample sample;
  sample.ReadSlices = true;
  sample.ReadRegions = false;
  // 1 s at 1000 Hz: slices closer than 10 frames are refused; at 120 BPM the grid step is 2 s, so
  // only its point at 0 falls inside.
  std::vector<std::int16_t> silence(2000, 0);
  // Two channels at 1000 Hz turn the 2000 values into 1000 frames, one second, so positions read
  // directly as milliseconds.
  const Chunk fmt = {"fmt ", Fmt(WaveFormatPCM, 2, 1000, 16)};
  const Chunk data = {"data", Frames(silence)};
  ASSERT_EQ(
      Load(
          sample,
          Riff({fmt,
                data,
                {"strc",
                 Strc(10, 0,
                      {{0, 100, 0.0f}, {0, 105, 0.0f}, {2, 300, 2.0f}, {2, 400, 2.01f}, {1, 500, 99.0f}})}})),
      WAVLoaded);
  std::vector<int> starts;
  for (const TWAVRegion& region : sample.Regions) starts.push_back(region.Start);
  // The 0 comes from the grid. Type 0 at 100 is taken in spite of strength 0, and 105 is only 5
  // frames further on. For type 2 at sensitivity 10, strength 2.0 is not enough but 2.01 is. Type
  // 1 at 500 is left out whatever its strength.
  EXPECT_EQ(starts, (std::vector<int>{0, 100, 400}));
  // The image has no acid chunk, so this is the tempo the grid was laid out with.
  EXPECT_DOUBLE_EQ(sample.Tempo, 120.0);

  // Every grid ends, however fine its shift or fast its tempo.
  for (const std::int32_t shift : {31, 1000, -1000, std::numeric_limits<std::int32_t>::min()}) {
    // Extreme shifts and a tempo of 1e30 could shrink the grid step to nothing or overflow it; a
    // walk by such a step might never reach the end of the data.
    ASSERT_EQ(Load(sample, Riff({fmt, data, {"acid", Acid(0x04, 0, 1e30f)}, {"strc", Strc(0, shift, {})}})),
              WAVLoaded);
    // With at least 10 frames between slices, 1000 frames have room for no more than 100.
    EXPECT_LE(sample.Regions.size(), 100u);
  }
}

TEST(WAVReader, ReadsTitleAndCommentFromInfoLists) {
  TWAVSample sample;
  // Three bytes with no closing zero: the text has to end at the chunk's size. The title tests the
  // opposite case, where a zero ends the text before the chunk does.
  Bytes unterminated = {'a', 'b', 'c'};
  ASSERT_EQ(Load(sample, Riff({Fmt16(),
                               Stereo16(2),
                               {"LIST", List("INFO", {{"INAM", {'T', 0, 'x'}}, {"ICMT", unterminated}})}})),
            WAVLoaded);
  EXPECT_EQ(sample.Title, "T");
  EXPECT_EQ(sample.Comment, "abc");
}

// Damaged images: each ends in its result; metadata that makes no sense never costs the frames.
TEST(WAVReader, EndsEveryDamagedImageInItsResult) {
  const Bytes good = Riff({Fmt16(), Stereo16(8)});
  // Adds chunks after a valid format and data, so the eight frames are expected whatever the extra
  // chunks hold.
  const auto with = [&](std::vector<Chunk> extra) {
    std::vector<Chunk> chunks = {Fmt16(), Stereo16(8)};
    chunks.insert(chunks.end(), extra.begin(), extra.end());
    return Riff(chunks);
  };
  // Overwrites one 16-bit field of a valid fmt body, low byte first. The offsets used below are 0
  // for the format tag, 2 for the channels and 12 for the block size.
  const auto fmtWith = [](int offset, std::uint16_t value) {
    Bytes fmt = Fmt(WaveFormatPCM, 2, 44100, 16);
    fmt[offset] = static_cast<std::uint8_t>(value);
    fmt[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    return Riff({{"fmt ", fmt}, Stereo16(8)});
  };
  const auto atRate = [](std::uint32_t rate) {
    return Riff({{"fmt ", Fmt(WaveFormatPCM, 2, rate, 16)}, Stereo16(8)});
  };
  // Each round wraps the body so far in another LIST, 100 levels in the end, so a reader that
  // recursed without a limit would go that deep.
  Bytes nested = List("adtl", {});
  for (int i = 0; i < 100; ++i) {
    Bytes outer;
    PutId(outer, "adtl");
    PutId(outer, "LIST");
    Put32(outer, static_cast<std::uint32_t>(nested.size()));
    outer.insert(outer.end(), nested.begin(), nested.end());
    nested = std::move(outer);
  }
  struct Case {
    const char* Name;
    Bytes Image;
    int Result;
    int Frames;  // kept frames; -1 none asked for
  };
  // The first image is cut to 11 bytes, one less than the 12 of the RIFF header.
  const Case cases[] = {
      {"short", Bytes(good.begin(), good.begin() + 11), WAVNotWave, -1},
      {"not RIFF",
       [&] {
         Bytes b = good;
         b[0] = 'X';
         return b;
       }(),
       WAVNotWave, -1},
      {"not WAVE",
       [&] {
         Bytes b = good;
         b[8] = 'X';
         return b;
       }(),
       WAVNotWave, -1},
      {"no data", Riff({Fmt16()}), WAVNotWave, -1},
      {"RIFF size cuts the data",
       [&] {
         Bytes b = good;
         // A RIFF size of 48 ends the content at offset 56. The frames start at 44, after 12 bytes
         // of RIFF header, 24 of fmt and 8 of data header, so 12 bytes remain: 3 frames.
         b[4] = 48;
         b[5] = 0;
         return b;
       }(),
       WAVLoaded, 3},
      {"zero channels", fmtWith(2, 0), WAVCannotConvert, 0},
      {"zero rate", atRate(0), WAVCannotConvert, 0},
      {"rate below every device", atRate(MinSoundRate - 1), WAVCannotConvert, 0},
      {"lowest device rate", atRate(MinSoundRate), WAVLoaded, 8},
      {"highest device rate", atRate(MaxSoundRate), WAVLoaded, 8},
      {"rate above every device", atRate(MaxSoundRate + 1), WAVCannotConvert, 0},
      {"largest rate", atRate(0x7FFFFFFF), WAVCannotConvert, 0},
      {"zero block", fmtWith(12, 0), WAVCannotConvert, 0},
      {"short fmt", Riff({{"fmt ", Bytes(10)}, Stereo16(8)}), WAVCannotConvert, 0},
      {"unknown codec", fmtWith(0, 0x7A7A), WAVCannotConvert, 0},
      {"short smpl", with({{"smpl", Bytes(20, 0xFF)}}), WAVLoaded, 8},
      {"huge counts",
       with({{"cue ", Le({0x7FFFFFFF, 1, 2})},
             {"tlst", Le({0x7FFFFFFF, 0, 0, 0, 0, 0, 0x7FFFFFFF})},
             {"strc", Le({28, 0x7FFFFFFF, 0, 0, 0, 0, 0})}}),
       WAVLoaded, 8},
      {"most negative trigger count", with({{"tlst", Le({-2147483647 - 1})}}), WAVLoaded, 8},
      {"strc header past its body", with({{"strc", Le({0x7FFFFFF0, 3, 0, 0, 0, 0, 0})}}), WAVLoaded, 8},
      {"negative loop", with({{"smpl", Le({0, 0, 0, 999, 0, 0, 0, 1, 0, 0, 0, -5, -1, 0, 0})}}), WAVLoaded,
       8},
      {"deep lists", with({{"LIST", nested}}), WAVLoaded, 8},
      {"labels without cue points",
       with({{"LIST", List("adtl", {{"labl", {1}}, {"ltxt", Le({0, 0x7FFFFFFF})}})}}), WAVLoaded, 8},
  };
  for (const Case& c : cases) {
    TWAVSample sample;
    // Slices are switched on so that the damaged strc chunks are really parsed.
    sample.ReadSlices = true;
    EXPECT_EQ(Load(sample, c.Image), c.Result) << c.Name;
    // Results that never reach the frames carry -1, and their length is left unchecked.
    if (c.Frames >= 0) {
      EXPECT_EQ(sample.Length(), c.Frames) << c.Name;
    }
    // This holds for failed loads too. The \"negative loop\" image stores root note 999, which
    // must not reach the sample unchanged.
    EXPECT_GE(sample.RootNote, 0) << c.Name;
    EXPECT_LE(sample.RootNote, 127) << c.Name;
    // Either there is no loop or it lies inside the frames, so code that plays the loop can index
    // with it directly.
    EXPECT_TRUE(sample.Loop.Start == -1 ||
                (sample.Loop.Start <= sample.Loop.End && sample.Loop.End < sample.Length()))
        << c.Name;
  }
}

TEST(WAVReader, ReportsSourcesThatHoldNothing) {
  TWAVSample sample;
  EXPECT_EQ(LoadWAVFile(sample, "/nonexistent/folder/none.wav"), WAVCannotOpen);
  // The pointer is valid; the size of 0 alone decides the result.
  EXPECT_EQ(LoadWAVMemory(sample, "x", 0), WAVEmptyMemory);
}

}  // namespace
}  // namespace orv
