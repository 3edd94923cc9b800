// MPEG frame headers and the analysis of streams: the first usable frame, Xing averages, and streams
// that hold no frame or a damaged one.
#include <gtest/gtest.h>

#include "acm_signal.h"
#include "audio/formats/id3.h"
#include "audio/formats/mp3.h"

namespace orv {
namespace {

using test::Bytes;

struct THeaderCase {
  std::uint32_t Header;
  int Version, Layer, Rate, Bitrate, Mode;
  bool Padding;
  int FrameLength;
};

TEST(MPEGHeader, FieldsAndFrameLengths) {
  const THeaderCase cases[] = {
      {0xFFFB9064, MPEGVersion1, 3, 44100, 128, 1, false, 417},  // joint stereo
      {0xFFFB9264, MPEGVersion1, 3, 44100, 128, 1, true, 418},
      {0xFFFB54C4, MPEGVersion1, 3, 48000, 64, 3, false, 192},  // single channel
      {0xFFF380C4, MPEGVersion2, 3, 22050, 64, 3, false, 208},  // half the samples per frame
      {0xFFE34004, MPEGVersion25, 3, 11025, 32, 0, false, 208},
      {0xFFFD9004, MPEGVersion1, 2, 44100, 160, 0, false, 522},
      {0xFFFF9004, MPEGVersion1, 1, 44100, 288, 0, false, 312},
  };
  for (const THeaderCase& c : cases) {
    SCOPED_TRACE(c.Header);
    const TMPEGData data = ParseMPEGHeader(c.Header);
    EXPECT_TRUE(IsValidMPEGData(data));
    EXPECT_EQ(data.Version, c.Version);
    EXPECT_EQ(data.Layer, c.Layer);
    EXPECT_EQ(data.SampleRate, c.Rate);
    EXPECT_EQ(data.Bitrate, c.Bitrate);
    EXPECT_EQ(data.ChannelMode, c.Mode);
    EXPECT_EQ(data.Padding, c.Padding);
    EXPECT_EQ(data.FrameLength, c.FrameLength);
  }
}

TEST(MPEGHeader, UnusableHeaders) {
  for (const std::uint32_t header :
       {0x7FFB9064u, 0xFFEB9064u, 0xFFF99064u, 0xFFFBF064u, 0xFFFB0064u, 0xFFFB9C64u}) {
    SCOPED_TRACE(header);
    EXPECT_FALSE(IsValidMPEGData(ParseMPEGHeader(header)));
  }
}

// Frames of 417 bytes with that header word, after some bytes that are no audio.
Bytes Stream(std::size_t junk, int frames, std::size_t frameBytes = 417) {
  Bytes bytes(junk, 0x55);
  for (int i = 0; i < frames; ++i) {
    const std::size_t at = bytes.size();
    bytes.resize(at + frameBytes, 0);
    bytes[at] = 0xFF, bytes[at + 1] = 0xFB, bytes[at + 2] = 0x90, bytes[at + 3] = 0x64;
  }
  return bytes;
}

TEST(AnalyzeMPEG, FindsTheFirstFrameThatFits) {
  TMPEGData data;
  std::size_t position = 0;
  const Bytes stream = Stream(33, 3);
  ASSERT_TRUE(AnalyzeMPEG(stream, data, &position));
  EXPECT_EQ(position, 33u);
  EXPECT_EQ(data.Bitrate, 128);
  EXPECT_EQ(data.StreamSize, static_cast<std::int64_t>(stream.size()));
  const TWaveFormatBlock format = MakeMP3Format(data);
  EXPECT_EQ(format.Size(), 30u);
  EXPECT_EQ(format.Format()->FormatTag, WaveFormatMPEGLayer3);
  EXPECT_EQ(format.Format()->Channels, 2);
  EXPECT_EQ(format.Format()->AvgBytesPerSec, 16000u);
  EXPECT_EQ(format.Format()->ExtraSize, 12);
}

TEST(AnalyzeMPEG, StreamsWithoutAUsableFrame) {
  TMPEGData data;
  EXPECT_FALSE(AnalyzeMPEG(Bytes{0xFF, 0xFB, 0x90}, data));
  EXPECT_FALSE(AnalyzeMPEG(Bytes(5000, 0xFF), data));  // every word syncs, none has a valid layer... or fits
  EXPECT_FALSE(AnalyzeMPEG(Stream(0, 1), data));       // nothing follows the only frame
  Bytes cut = Stream(0, 1);
  cut.resize(300);
  EXPECT_FALSE(AnalyzeMPEG(cut, data));
}

// A stream whose first frame carries a Xing header with all four fields.
Bytes XingStream(std::uint32_t frameCount) {
  Bytes bytes = Stream(0, 10);
  const std::size_t at = 36;
  const std::uint8_t xing[] = {'X', 'i', 'n', 'g', 0, 0, 0, 15};
  std::copy(std::begin(xing), std::end(xing), bytes.begin() + at);
  for (int i = 0; i < 4; ++i) bytes[at + 8 + i] = static_cast<std::uint8_t>(frameCount >> (24 - 8 * i));
  return bytes;
}

TEST(AnalyzeMPEG, XingStreamsReportTheirAverageBitrate) {
  TMPEGData data;
  ASSERT_TRUE(AnalyzeMPEG(XingStream(20), data));
  // 4170 bytes over 20 frames: 208 bytes a frame, 63 kbit/s at 44100 Hz.
  EXPECT_EQ(data.FrameLength, 208);
  EXPECT_EQ(data.Bitrate, 63);
  EXPECT_EQ(MakeMP3Format(data).Format()->AvgBytesPerSec, 7875u);
  // No frame count, or one that leaves no bitrate, keeps the first frame's values.
  for (const std::uint32_t count : {0u, 0xFFFFFFFFu}) {
    ASSERT_TRUE(AnalyzeMPEG(XingStream(count), data));
    EXPECT_EQ(data.Bitrate, 128);
    EXPECT_EQ(data.FrameLength, 417);
  }
}

TEST(AnalyzeMPEG, FilesOfAnOutsideEncoder) {
  struct TFile {
    const char* Name;
    int Mode, Channels, Rate;
  };
  for (const TFile& file : {TFile{"joint.mp3", 1, 2, 44100}, TFile{"mono.mp3", 3, 1, 44100}}) {
    SCOPED_TRACE(file.Name);
    const Bytes bytes = test::ReadFixture(file.Name);
    const auto stream = std::span<const std::uint8_t>(bytes).subspan(ID3v2TagSize(bytes));
    TMPEGData data;
    ASSERT_TRUE(AnalyzeMPEG(stream, data));
    EXPECT_EQ(data.ChannelMode, file.Mode);
    EXPECT_EQ(MakeMP3Format(data).Format()->Channels, file.Channels);
    EXPECT_EQ(data.SampleRate, file.Rate);
  }
  const Bytes vbr = test::ReadFixture("vbr.mp3");
  TMPEGData data;
  ASSERT_TRUE(AnalyzeMPEG(std::span<const std::uint8_t>(vbr).subspan(ID3v2TagSize(vbr)), data));
  EXPECT_GT(data.Bitrate, 32);
  EXPECT_LT(data.Bitrate, 128);
}

}  // namespace
}  // namespace orv
