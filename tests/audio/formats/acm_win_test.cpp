// The system's codecs: files of an outside encoder decode to the tone they hold, and 16-bit PCM
// encodes and decodes back, also at another rate through the suggested PCM format.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "acm_signal.h"
#include "audio/formats/acm.h"
#include "audio/formats/wav_reader.h"
#include "platform/os/codecs.h"

namespace orv {
namespace {

using test::Bytes;

struct TDecodeCase {
  const char* File;
  int Channels, Rate;  // of the sample decoded into
  double Frequency;
  bool Chunked;
  std::size_t CutBytes;  // taken off the end of the data
};

// Each fixture holds half a second of a tone at half of full scale: RMS 0.354.
constexpr double ToneRms = 0.5 / 1.4142135623730951;

// Half a second of frames, to within a tenth of that.
void ExpectHalfSecond(const TWAVSample& sample, int rate) {
  const int frames = rate / 2, tolerance = rate / 20;
  EXPECT_NEAR(sample.Length(), frames, tolerance);
}

std::vector<std::int16_t> Int16Values(const TSampleBlock& block, int size) {
  std::vector<std::int16_t> values(static_cast<std::size_t>(size) / 2);
  std::memcpy(values.data(), block.Data(), values.size() * 2);
  return values;
}

TEST(SystemCodecs, CompressedWavFilesDecodeToTheirTone) {
  const TDecodeCase cases[] = {
      {"ima_mono.wav", 1, 22050, 1000, false, 0},
      {"ima_stereo.wav", 2, 22050, 1000, true, 0},
      {"gsm.wav", 1, 8000, 440, false, 0},
      // The codec decodes to its own rate and channels only: the rest goes through a PCM step.
      {"ima_mono.wav", 2, 44100, 1000, false, 0},
      // A last block cut short is one the codec never takes: the chunked conversion ends all the same.
      {"ima_stereo.wav", 2, 22050, 1000, true, 100},
  };
  for (const TDecodeCase& c : cases) {
    SCOPED_TRACE(c.File);
    const Bytes file = test::ReadFixture(c.File);
    const auto fmt = test::WavChunk(file, "fmt ");
    const auto data = test::WavChunk(file, "data").first(test::WavChunk(file, "data").size() - c.CutBytes);
    const TWaveFormatBlock source = WaveFormatFromChunk(fmt);
    ASSERT_FALSE(source.Empty());
    TWAVSample sample;
    sample.SetFormat(static_cast<std::uint8_t>(c.Channels), sfInt16);
    sample.SetSampleRate(c.Rate, 0);
    const TWaveFormatEx target = *sample.GetFormat();
    ASSERT_EQ(ConvertAudioToSample(data.data(), static_cast<int>(data.size()), sample, c.Chunked, &target,
                                   source.Format()),
              ConvertDone);
    ExpectHalfSecond(sample, c.Rate);
    const auto values = sample.Values<std::int16_t>();
    const std::size_t skip = static_cast<std::size_t>(c.Rate / 50);
    for (int channel = 0; channel < c.Channels; ++channel) {
      EXPECT_NEAR(test::Rms(values, c.Channels, channel, skip, c.Rate / 3), ToneRms, ToneRms * 0.12);
      EXPECT_NEAR(test::ToneFrequency(values, c.Channels, channel, skip, c.Rate / 3, c.Rate), c.Frequency,
                  c.Frequency * 0.01);
    }
  }
}

// The WAV reader hands data that only a codec reads to the codecs and keeps the file's rate.
TEST(SystemCodecs, CompressedWavFilesLoadThroughTheReader) {
  const TDecodeCase cases[] = {
      {"ima_mono.wav", 1, 22050, 1000, false, 0},
      {"ima_stereo.wav", 2, 22050, 1000, false, 0},
      {"gsm.wav", 1, 8000, 440, false, 0},
  };
  for (const TDecodeCase& c : cases) {
    SCOPED_TRACE(c.File);
    TWAVSample sample;
    ASSERT_EQ(LoadWAVFile(sample, test::FixturePath(c.File)), WAVLoaded);
    ASSERT_EQ(sample.NumChans(), c.Channels);
    EXPECT_EQ(sample.SampleRate(), c.Rate);
    ExpectHalfSecond(sample, c.Rate);
    sample.ConvertFormat(sample.NumChans(), sfInt16, false, false);
    const auto values = sample.Values<std::int16_t>();
    const std::size_t skip = static_cast<std::size_t>(c.Rate / 50);
    for (int channel = 0; channel < c.Channels; ++channel) {
      EXPECT_NEAR(test::Rms(values, c.Channels, channel, skip, c.Rate / 3), ToneRms, ToneRms * 0.12);
      EXPECT_NEAR(test::ToneFrequency(values, c.Channels, channel, skip, c.Rate / 3, c.Rate), c.Frequency,
                  c.Frequency * 0.01);
    }
  }
}

// A second of a 1 kHz tone at half of full scale.
std::vector<std::int16_t> Tone(int rate, int channels) {
  std::vector<std::int16_t> values(static_cast<std::size_t>(rate * channels));
  for (int frame = 0; frame < rate; ++frame)
    for (int channel = 0; channel < channels; ++channel)
      values[static_cast<std::size_t>(frame) * channels + channel] =
          static_cast<std::int16_t>(16384 * std::sin(2 * 3.141592653589793 * 1000 * frame / rate));
  return values;
}

// The codec's own choice of IMA ADPCM for that rate and channel count, through its suggestion.
TWaveFormatBlock ImaFormat(int rate, int channels) {
  constexpr std::uint16_t ImaTag = 0x11;
  TWaveFormatBlock format(CodecMaxFormatSize());
  const Bytes file = test::ReadFixture(channels == 1 ? "ima_mono.wav" : "ima_stereo.wav");
  const auto fmt = test::WavChunk(file, "fmt ");
  std::memcpy(format.Data(), fmt.data(), std::min(fmt.size(), format.Size()));
  EXPECT_EQ(format.Format()->FormatTag, ImaTag);
  format.Format()->SamplesPerSec = static_cast<std::uint32_t>(rate);
  format.Format()->AvgBytesPerSec =
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(format.Format()->BlockAlign) * rate /
                                 505);  // samples per block at 256 bytes
  return format;
}

TEST(SystemCodecs, SixteenBitsEncodeAndDecodeBack) {
  const std::vector<std::int16_t> tone = Tone(22050, 1);
  const TWaveFormatEx pcm = MakePCMFormat(22050, 16, 1);
  const TWaveFormatBlock ima = ImaFormat(22050, 1);
  TSampleBlock encoded;
  int encodedSize = 0;
  ASSERT_EQ(ConvertAudio(tone.data(), encoded, static_cast<int>(tone.size() * 2), encodedSize, &pcm,
                         ima.Format(), false),
            ConvertDone);
  EXPECT_NEAR(encodedSize, static_cast<int>(tone.size() / 2), static_cast<int>(tone.size() / 20));
  TSampleBlock decoded;
  int decodedSize = 0;
  ASSERT_EQ(ConvertAudio(encoded.Data(), decoded, encodedSize, decodedSize, ima.Format(), &pcm, true),
            ConvertDone);
  const auto values = Int16Values(decoded, decodedSize);
  EXPECT_NEAR(test::Rms(values, 1, 0, 500, 15000), ToneRms, ToneRms * 0.05);
  EXPECT_NEAR(test::ToneFrequency(values, 1, 0, 500, 15000, 22050), 1000, 5);
}

TEST(SystemCodecs, AConversionNoCodecOffersEndsInItsResult) {
  // A tag that no codec knows opens nothing, and the target stays empty.
  TWaveFormatEx unknown = MakePCMFormat(22050, 4, 1);
  unknown.FormatTag = 0x7777;
  unknown.BlockAlign = 1;
  const TWaveFormatEx pcm = MakePCMFormat(22050, 16, 1);
  const std::uint8_t bytes[64] = {};
  TSampleBlock dst;
  int dstSize = 0;
  for (const bool chunked : {false, true}) {
    EXPECT_EQ(ConvertAudio(bytes, dst, sizeof(bytes), dstSize, &unknown, &pcm, chunked), ConvertCannotOpen);
    EXPECT_TRUE(dst.Empty());
    EXPECT_EQ(dstSize, 0);
  }
}

TEST(CompressedWAVSample, SavingAtHalfTheRateHalvesThePositions) {
  const std::vector<std::int16_t> tone = Tone(44100, 1);
  TCompressedWAVSample sample(1, sfFloat32, 44100, true);
  sample.SetSampleRate(44100, 0);
  auto floats = sample.WritableValues<float>();
  for (std::size_t i = 0; i < floats.size(); ++i) floats[i] = tone[i] / 32768.0f;
  sample.SetLoop(1000, 40999);
  sample.AddRegion("cue", 20000, MarkerEnd);
  sample.CompressedFormat = ImaFormat(22050, 1);
  ASSERT_TRUE(sample.Compress());
  EXPECT_EQ(sample.Format(), sfInt16);
  EXPECT_EQ(sample.Loop.Start, 500);
  EXPECT_EQ(sample.Loop.End, 20499);
  EXPECT_EQ(sample.Regions.at(0).Start, 10000);
  EXPECT_EQ(sample.GetFormat()->FormatTag, 0x11);
  std::vector<std::byte> written;
  sample.WriteData(
      [&](std::span<const std::byte> bytes) { written.insert(written.end(), bytes.begin(), bytes.end()); }, 0,
      10);
  EXPECT_EQ(written.size(), static_cast<std::size_t>(sample.CompressedSize));

  const TWaveFormatEx pcm = MakePCMFormat(22050, 16, 1);
  TSampleBlock decoded;
  int decodedSize = 0;
  ASSERT_EQ(ConvertAudio(written.data(), decoded, static_cast<int>(written.size()), decodedSize,
                         sample.CompressedFormat.Format(), &pcm, false),
            ConvertDone);
  const auto values = Int16Values(decoded, decodedSize);
  EXPECT_NEAR(static_cast<double>(values.size()), 22050, 600);
  EXPECT_NEAR(test::Rms(values, 1, 0, 500, 15000), ToneRms, ToneRms * 0.06);
  EXPECT_NEAR(test::ToneFrequency(values, 1, 0, 500, 15000, 22050), 1000, 5);
}

}  // namespace
}  // namespace orv
