/*
 * Checks the in-memory wave sample on its own, from the defaults of a new one through its format,
 * length, copying and tempo arithmetic. Each test builds its own samples and compares them with
 * figures worked out by hand. Sizes follow from the frame shift, the power of two that gives the
 * bytes of one frame, and times follow from the sample rate. Tests that convert between frames and
 * time set the rate first, because a new sample takes its rate from the shared MixRate.
 */
#include "audio/sample/wav_sample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/dsp/mix_rate.h"
#include "sample_fixtures.h"

namespace orv {
namespace {

TEST(WAVSample, NewSampleHasTheDefaults) {
  const TWAVSample s;
  EXPECT_EQ(s.NumChans(), 2);
  EXPECT_EQ(s.Format(), sfInt16);
  EXPECT_EQ(s.FrameShift(), 2);
  EXPECT_EQ(s.SampleRate(), MixRate.Load());
  EXPECT_EQ(s.Length(), 0);
  EXPECT_EQ(s.Data(), nullptr);
  // A negative start means there is no loop, so LoopOn can be true on a sample that has none.
  EXPECT_EQ(s.Loop.Start, -1);
  EXPECT_EQ(s.Loop.End, MarkerEnd);
  EXPECT_TRUE(s.LoopOn);
  EXPECT_TRUE(s.ReadRegions);
  EXPECT_EQ(s.RootNote, 60);
  EXPECT_EQ(s.HighNote, 127);
  EXPECT_EQ(s.HighVelocity, 127);
}

TEST(WAVSample, FrameShiftFollowsChannelsAndFormat) {
  struct TCase {
    std::uint8_t chans;
    TSampleFormat format;
    int shift;
  };
  // The shift is the base-2 logarithm of channels times bytes per value: stereo float is 2 * 4 = 8
  // bytes, hence 3.
  for (const TCase c : {TCase{1, sfInt16, 1}, {2, sfInt16, 2}, {1, sfFloat32, 2}, {2, sfFloat32, 3}}) {
    TWAVSample s;
    s.SetFormat(c.chans, c.format);
    EXPECT_EQ(s.FrameShift(), c.shift);
    EXPECT_EQ(s.BytesPerFrame(), 1 << c.shift);
  }
  TWAVSample s;
  EXPECT_THROW(s.SetFormat(3, sfInt16), EWAVError);
  EXPECT_THROW(s.SetFormat(2, sf8Byte), EWAVError);
  // A refused format throws before it changes the sample: the shift is still that of the default
  // 16-bit stereo.
  EXPECT_EQ(s.FrameShift(), 2);
}

TEST(WAVSample, CreateWithFormat) {
  // With zero frames no block is allocated, even when zeroed memory is asked for, but the format
  // is still taken.
  const TWAVSample empty(1, sfFloat32, 0, true);
  EXPECT_EQ(empty.Data(), nullptr);
  EXPECT_EQ(empty.FrameShift(), 2);
  const TWAVSample zeroed(2, sfFloat32, 100, true);
  EXPECT_EQ(zeroed.Length(), 100);
  EXPECT_EQ(zeroed.DataSize(), 800u);
  for (const float v : zeroed.Values<float>()) ASSERT_EQ(v, 0.0f);
}

TEST(WAVSample, SetLengthRefusesWhatCannotBeHeldAndEndsEmpty) {
  TWAVSample s(2, sfFloat32, 10, true);
  // A failed call does not keep the old audio: the ten frames are gone afterwards.
  EXPECT_FALSE(s.SetLength(-1, true));
  EXPECT_EQ(s.Length(), 0);
  EXPECT_EQ(s.Data(), nullptr);
  if constexpr (sizeof(void*) == 4) {
    // 2^28 stereo float frames are 2 GiB: more than a 32-bit block can be.
    ASSERT_TRUE(s.SetLength(10, true));
    EXPECT_FALSE(s.SetLength(1 << 28, false));
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(s.Data(), nullptr);
  }
}

TEST(WAVSample, FormatRecordDescribesTheData) {
  TWAVSample s(2, sfInt16, 0, false);
  s.SetSampleRate(48000, 0);
  // The record is copied here, so the later SetFormat cannot alter the values being checked.
  const TWaveFormatEx pcm = *s.GetFormat();
  EXPECT_EQ(pcm.FormatTag, WaveFormatPCM);
  EXPECT_EQ(pcm.Channels, 2);
  EXPECT_EQ(pcm.SamplesPerSec, 48000u);
  EXPECT_EQ(pcm.BitsPerSample, 16);
  EXPECT_EQ(pcm.BlockAlign, 4);
  EXPECT_EQ(pcm.AvgBytesPerSec, 192000u);
  EXPECT_EQ(pcm.ExtraSize, 0);
  s.SetFormat(1, sfFloat32);
  const TWaveFormatEx* flt = s.GetFormat();
  EXPECT_EQ(flt->FormatTag, WaveFormatIEEEFloat);
  EXPECT_EQ(flt->BitsPerSample, 32);
  EXPECT_EQ(flt->BlockAlign, 4);
  // Mono float also has 4 bytes per frame, so the byte rate stays 48000 * 4 = 192000 and only the
  // tag and the bit depth tell the two formats apart.
  EXPECT_EQ(flt->AvgBytesPerSec, 192000u);
}

TEST(WAVSample, ClearKeepsLoadOptionsUnlessAll) {
  TWAVSample s(1, sfFloat32, 10, true);
  s.ReadSlices = true;
  s.MapBigFile = true;
  s.Title = "t";
  s.Tempo = 120;
  s.AddRegion("r", 1, 5);
  s.Clear(false);
  EXPECT_TRUE(s.ReadSlices);
  EXPECT_TRUE(s.MapBigFile);
  EXPECT_EQ(s.Length(), 0);
  // The format is reset along with the audio: mono float goes back to 16-bit stereo.
  EXPECT_EQ(s.NumChans(), 2);
  EXPECT_EQ(s.Format(), sfInt16);
  EXPECT_TRUE(s.Regions.empty());
  EXPECT_TRUE(s.Title.empty());
  EXPECT_EQ(s.Tempo, 0.0);
  s.Clear(true);
  EXPECT_FALSE(s.ReadSlices);
  EXPECT_FALSE(s.MapBigFile);
}

TEST(WAVSample, DisplayNameIsTheTitleOrTheFileName) {
  TWAVSample s;
  s.FileName = "C:\\Audio\\Take 3.wav";
  EXPECT_EQ(s.GetDisplayName(), "Take 3");
  s.Title = "Intro";
  EXPECT_EQ(s.GetDisplayName(), "Intro");
}

TEST(WAVSample, AssignCopiesTheNamedParts) {
  auto source = MakeSample<std::int16_t>(1, {1, 2, 3});
  source->FileName = "a.wav";
  source->Title = "title";
  source->SetSampleRate(22050, 0);
  source->SetLoop(0, 2);
  source->PingPong = true;
  source->AddRegion("r", 1, 2);
  source->Tempo = 90;
  source->RootNote = 48;
  source->ReadSlices = true;

  TWAVSample copy;
  // Copying the data brings the channel count along, and PingPong arrives without a flag of its
  // own.
  copy.Assign(*source, saCopyData | saRate | saLoop | saRegions);
  EXPECT_EQ(ValuesOf<std::int16_t>(copy), (std::vector<std::int16_t>{1, 2, 3}));
  // The copy owns a separate block, so editing one sample leaves the other alone.
  EXPECT_NE(copy.Data(), source->Data());
  EXPECT_EQ(copy.NumChans(), 1);
  EXPECT_EQ(copy.SampleRate(), 22050);
  EXPECT_EQ(copy.Loop.End, 2);
  EXPECT_TRUE(copy.PingPong);
  ASSERT_EQ(copy.Regions.size(), 1u);
  EXPECT_EQ(copy.Regions[0].Name, "r");
  EXPECT_TRUE(copy.FileName.empty());
  EXPECT_TRUE(copy.Title.empty());
  EXPECT_EQ(copy.Tempo, 0.0);
  EXPECT_EQ(copy.RootNote, 60);
  EXPECT_FALSE(copy.ReadSlices);

  TWAVSample rest;
  rest.Assign(*source, saNames | saTitles | saTempo | saKeyInfo | saLoadOptions);
  EXPECT_EQ(rest.FileName, "a.wav");
  EXPECT_EQ(rest.Title, "title");
  EXPECT_EQ(rest.Tempo, 90);
  EXPECT_EQ(rest.RootNote, 48);
  EXPECT_TRUE(rest.ReadSlices);
  EXPECT_EQ(rest.Length(), 0);
}

TEST(WAVSample, AssignMoveTakesTheBlockAndEmptiesTheSource) {
  auto source = MakeSample<float>(2, {0.5f, -0.5f, 0.25f, 0.0f});
  // The address is kept from before the move, since comparing it afterwards proves that the block
  // changed hands and was not duplicated.
  const std::byte* block = source->Data();
  TWAVSample target(1, sfInt16, 50, true);
  target.Assign(*source, saMoveData);
  EXPECT_EQ(target.Data(), block);
  // Four values over two channels make two frames.
  EXPECT_EQ(target.Length(), 2);
  EXPECT_EQ(target.Format(), sfFloat32);
  EXPECT_EQ(target.NumChans(), 2);
  EXPECT_EQ(source->Length(), 0);
  EXPECT_EQ(source->Data(), nullptr);

  target.Assign(target, saMoveData | saCopyData);  // onto itself: nothing changes
  EXPECT_EQ(target.Data(), block);
  EXPECT_EQ(target.Length(), 2);
}

TEST(WAVSample, PendingTempoResolvesOnceTheLengthIsKnown) {
  TWAVSample s;
  // A beat count set before the length is known is held as a negative tempo, here -4, until
  // ResolveTempo can convert it.
  s.SetTempoFromBeats(4);
  EXPECT_EQ(s.Tempo, -4);
  s.ResolveTempo();
  EXPECT_EQ(s.Tempo, -4);  // still no frames
  s.SetSampleRate(44100, 0);
  ASSERT_TRUE(s.SetLength(88200, true));
  s.ResolveTempo();
  // 88200 frames at 44100 Hz last 2 seconds, and 4 beats in 2 seconds are 120 per minute.
  EXPECT_DOUBLE_EQ(s.Tempo, 120.0);
  EXPECT_DOUBLE_EQ(s.BeatsToFrames(1), 22050);
  EXPECT_DOUBLE_EQ(s.FramesToBeats(88200), 4);
  EXPECT_DOUBLE_EQ(s.MsToFrames(500), 22050);
  EXPECT_DOUBLE_EQ(s.FramesToMs(441), 10);
}

TEST(WAVSample, ResolveTempoClearsTempoSyncWithoutTempo) {
  for (const double tempo :
       {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    // The sample has frames, so it is the unusable tempo and not a missing length that switches
    // the sync off.
    TWAVSample s(1, sfInt16, 100, true);
    s.Tempo = tempo;
    s.TempoSync = true;
    s.ResolveTempo();
    EXPECT_EQ(s.Tempo, 0.0);
    EXPECT_FALSE(s.TempoSync);
  }
}

TEST(WAVSample, SyncTempoBeatsComputesTheMissingOne) {
  TWAVSample s;
  s.SetSampleRate(44100, 0);
  double beats = 8, tempo = 0;
  // A tempo of 0 marks it as the missing value: 176400 frames are 4 seconds, and 8 beats in them
  // give 120.
  s.SyncTempoBeats(beats, tempo, 176400);
  EXPECT_DOUBLE_EQ(tempo, 120);
  tempo = 60;
  // When both are set the tempo wins and the beats are recomputed: 2 seconds at 60 give 2,
  // replacing the 8.
  s.SyncTempoBeats(beats, tempo, 88200);
  EXPECT_DOUBLE_EQ(beats, 2);
  tempo = 0;
  // Without frames there is no duration to divide by, so the tempo stays 0.
  s.SyncTempoBeats(beats, tempo, 0);
  EXPECT_EQ(tempo, 0);
}

TEST(WAVSample, RootNotePeriod) {
  TWAVSample s;
  s.SetSampleRate(44000, 0);
  s.RootNote = 57;  // A at 440 Hz
  // The period is counted in frames: 44000 / 440 = 100.
  EXPECT_NEAR(s.RootNotePeriod(), 100.0, 1e-3);
  s.FineTune = 1200;  // an octave up
  EXPECT_NEAR(s.RootNotePeriod(), 50.0, 1e-3);
}

}  // namespace
}  // namespace orv
