// MP3 files of an outside encoder load through the system's decoder with their tags.
#include <gtest/gtest.h>

#include "acm_signal.h"
#include "audio/formats/mp3.h"

namespace orv {
namespace {

struct TLoadCase {
  const char* File;
  int Channels;
  const char* Title;
  const char* Comment;
  double Tempo;
};

TEST(LoadMP3File, DecodesTheToneWithTheTexts) {
  const TLoadCase cases[] = {
      {"joint.mp3", 2, "Joint title", "Joint comment", 128},
      {"mono.mp3", 1, "Old title", "Old comment", 0},  // the ID3v1 tag, as there is no ID3v2 tag
      {"vbr.mp3", 2, "T\xC3\xAFt16", "", 0},
  };
  for (const TLoadCase& c : cases) {
    SCOPED_TRACE(c.File);
    TWAVSample sample;
    ASSERT_EQ(LoadMP3File(test::FixturePath(c.File), sample), MP3Loaded);
    EXPECT_EQ(sample.NumChans(), c.Channels);
    EXPECT_EQ(sample.Format(), sfInt16);
    EXPECT_EQ(sample.SampleRate(), 44100);
    EXPECT_EQ(sample.FileName, test::FixturePath(c.File));
    EXPECT_EQ(sample.Title, c.Title);
    EXPECT_EQ(sample.Comment, c.Comment);
    EXPECT_EQ(sample.Tempo, c.Tempo);
    // Half a second, with the decoder's delay and padding.
    EXPECT_NEAR(sample.Length(), 22050, 4000);
    const auto values = sample.Values<std::int16_t>();
    for (int channel = 0; channel < c.Channels; ++channel) {
      EXPECT_NEAR(test::Rms(values, c.Channels, channel, 3000, 15000), 0.354, 0.03);
      EXPECT_NEAR(test::ToneFrequency(values, c.Channels, channel, 3000, 15000, 44100), 1000, 5);
    }
  }
}

TEST(LoadMP3File, FilesWithoutAudioLeaveTheSampleEmpty) {
  TWAVSample sample(2, sfInt16, 100, true);
  EXPECT_EQ(LoadMP3File(test::FixturePath("missing.mp3"), sample), MP3CannotRead);
  EXPECT_EQ(sample.Length(), 0);
  sample.SetLength(100, true);
  EXPECT_EQ(LoadMP3File(test::FixturePath("gsm.wav"), sample), MP3NoFrame);
  EXPECT_EQ(sample.Length(), 0);
}

}  // namespace
}  // namespace orv
