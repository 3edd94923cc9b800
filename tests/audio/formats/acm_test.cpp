// Conversions that need no codec: 24-bit, 32-bit and float sources, 16-bit PCM into its own format,
// and what a conversion without a codec reports.
#include "audio/formats/acm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace orv {
namespace {

template <class T>
std::vector<T> ValuesOf(const TSampleBlock& block, int size) {
  std::vector<T> values(static_cast<std::size_t>(size) / sizeof(T));
  std::memcpy(values.data(), block.Data(), values.size() * sizeof(T));
  return values;
}

TEST(ConvertAudio, TwentyFourBitStereoBecomesExactFloat) {
  const std::uint8_t src[] = {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF};
  const TWaveFormatEx srcFmt = MakePCMFormat(44100, 24, 2);
  const TWaveFormatBlock dstFmt = MakeWaveFormat(WaveFormatIEEEFloat, 44100, 2, 32);
  TSampleBlock dst;
  int dstSize = -1;
  ASSERT_EQ(ConvertAudio(src, dst, sizeof(src), dstSize, &srcFmt, dstFmt.Format(), false), ConvertDone);
  EXPECT_EQ(ValuesOf<float>(dst, dstSize),
            (std::vector<float>{-1.0f, 8388607.0f / 8388608.0f, 128.0f / 8388608.0f, -1.0f / 8388608.0f}));
}

TEST(ConvertAudio, FloatToSixteenBitsClampsAtFullScale) {
  const float src[] = {1.0f, 2.0f, -1.0f, -3.0f, 0.5f, 0.0f};
  const TWaveFormatBlock srcFmt = MakeWaveFormat(WaveFormatIEEEFloat, 48000, 2, 32);
  const TWaveFormatEx dstFmt = MakePCMFormat(48000, 16, 2);
  TSampleBlock dst;
  int dstSize = 0;
  ASSERT_EQ(ConvertAudio(src, dst, sizeof(src), dstSize, srcFmt.Format(), &dstFmt, false), ConvertDone);
  EXPECT_EQ(ValuesOf<std::int16_t>(dst, dstSize),
            (std::vector<std::int16_t>{32767, 32767, -32767, -32768, 16384, 0}));
}

TEST(ConvertAudio, ThirtyTwoBitIntegersScaleAsSignedValues) {
  const std::int32_t src[] = {INT32_MIN, 0x40000000, -65536, 0x7FFFFFFF};
  const TWaveFormatEx srcFmt = MakePCMFormat(44100, 32, 1);
  const TWaveFormatBlock floatFmt = MakeWaveFormat(WaveFormatIEEEFloat, 44100, 1, 32);
  TSampleBlock dst;
  int dstSize = 0;
  ASSERT_EQ(ConvertAudio(src, dst, sizeof(src), dstSize, &srcFmt, floatFmt.Format(), false), ConvertDone);
  const auto floats = ValuesOf<float>(dst, dstSize);
  EXPECT_EQ(floats[0], -1.0f);
  EXPECT_EQ(floats[1], 0.5f);
  EXPECT_EQ(floats[2], -65536.0f / 2147483648.0f);

  const TWaveFormatEx pcmFmt = MakePCMFormat(44100, 16, 1);
  ASSERT_EQ(ConvertAudio(src, dst, sizeof(src), dstSize, &srcFmt, &pcmFmt, false), ConvertDone);
  EXPECT_EQ(ValuesOf<std::int16_t>(dst, dstSize), (std::vector<std::int16_t>{-32768, 16384, -1, 32767}));
}

TEST(ConvertAudio, SixteenBitsIntoTheSameFormatAreCopiedWithoutACodec) {
  const std::int16_t src[] = {1, -2, 300, -32768, 32767, 5};
  const TWaveFormatEx format = MakePCMFormat(22050, 16, 2);
  TSampleBlock dst;
  int dstSize = 0;
  // A trailing byte that makes no whole frame is not audio.
  ASSERT_EQ(ConvertAudio(src, dst, sizeof(src) - 1, dstSize, &format, &format, true), ConvertDone);
  EXPECT_EQ(ValuesOf<std::int16_t>(dst, dstSize), (std::vector<std::int16_t>{1, -2, 300, -32768}));
}

TEST(ConvertAudio, NothingToConvertAllocatesNothing) {
  const TWaveFormatEx format = MakePCMFormat(22050, 16, 2);
  TSampleBlock dst;
  int dstSize = 7;
  EXPECT_EQ(ConvertAudio(nullptr, dst, 0, dstSize, &format, &format, false), ConvertDone);
  EXPECT_TRUE(dst.Empty());
  EXPECT_EQ(dstSize, 7);
}

TEST(ConvertAudioToSample, FillsTheSampleInItsFormat) {
  const std::uint8_t src[] = {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0};
  const TWaveFormatEx srcFmt = MakePCMFormat(96000, 24, 1);
  TWAVSample sample;
  sample.SetFormat(1, sfFloat32);
  sample.SetSampleRate(96000, 0);
  const TWaveFormatEx dstFmt = *sample.GetFormat();
  ASSERT_EQ(ConvertAudioToSample(src, sizeof(src), sample, false, &dstFmt, &srcFmt), ConvertDone);
  ASSERT_EQ(sample.Length(), 2);
  EXPECT_EQ(sample.Values<float>()[0], 0.5f);
  EXPECT_EQ(sample.Values<float>()[1], -0.5f);
}

TEST(WaveFormats, RecordsCarryTheirDerivedFields) {
  const TWaveFormatEx pcm = MakePCMFormat(44100, 16, 2);
  EXPECT_EQ(pcm.FormatTag, WaveFormatPCM);
  EXPECT_EQ(pcm.BlockAlign, 4);
  EXPECT_EQ(pcm.AvgBytesPerSec, 176400u);
  EXPECT_EQ(pcm.ExtraSize, 0);

  const TWaveFormatBlock extensible = MakeWaveFormat(WaveFormatExtensible, 48000, 2, 32);
  ASSERT_EQ(extensible.Size(), 40u);
  EXPECT_EQ(extensible.Format()->ExtraSize, 22);
  const std::uint8_t* extra = reinterpret_cast<const std::uint8_t*>(extensible.Data()) + 18;
  EXPECT_EQ(extra[0], 32);  // valid bits
  EXPECT_EQ(extra[2], 3);   // front left and right
  EXPECT_EQ(extra[6], WaveFormatIEEEFloat);
}

TEST(CompressedWAVSample, WithoutAFormatNothingIsEncoded) {
  TCompressedWAVSample sample(2, sfInt16, 100, true);
  EXPECT_FALSE(sample.Compress());
  EXPECT_EQ(sample.CompressedSize, 0);
  EXPECT_EQ(sample.GetFormat()->FormatTag, WaveFormatPCM);
}

}  // namespace
}  // namespace orv
