// Conversions that need no codec: 24-bit, 32-bit and float sources, 16-bit PCM into its own format,
// and what a conversion without a codec reports.
#include "audio/formats/acm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace orv {
namespace {

// Size is the byte count a conversion reported, not the block's own size. Trailing bytes too few
// for a whole T are left out by the division, and copying the bytes avoids reading the block
// through a pointer of another type.
template <class T>
std::vector<T> ValuesOf(const TSampleBlock& block, int size) {
  std::vector<T> values(static_cast<std::size_t>(size) / sizeof(T));
  std::memcpy(values.data(), block.Data(), values.size() * sizeof(T));
  return values;
}

TEST(ConvertAudio, TwentyFourBitStereoBecomesExactFloat) {
  // Little-endian triples: 00 00 80 is -8388608, FF FF 7F is 8388607, 80 00 00 is 128 and FF FF FF
  // is -1. Divided by 2^23, each fits a float's 24-bit significand, so the results can be compared
  // exactly.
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
  // The scale is 32767, as -1.0 gives -32767; only values beyond full scale reach -32768, where
  // -3.0 is clamped. 0.5 gives 16383.5, which rounds to 16384.
  EXPECT_EQ(ValuesOf<std::int16_t>(dst, dstSize),
            (std::vector<std::int16_t>{32767, 32767, -32767, -32768, 16384, 0}));
}

TEST(ConvertAudio, ThirtyTwoBitIntegersScaleAsSignedValues) {
  // Read as unsigned, INT32_MIN would come out positive. The float results are the values over
  // 2^31, so 0x40000000 (2^30) gives 0.5.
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
  // The block and size of the float conversion are reused, so this one must replace both: 16 bytes
  // become 8. Each result is the upper half of its source, as in -65536 / 65536 = -1.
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
  // Of the 11 bytes passed, two 4-byte frames are whole. The value 32767 arrived complete but is
  // dropped too, because its frame lacks the other channel.
  EXPECT_EQ(ValuesOf<std::int16_t>(dst, dstSize), (std::vector<std::int16_t>{1, -2, 300, -32768}));
}

TEST(ConvertAudio, NothingToConvertAllocatesNothing) {
  const TWaveFormatEx format = MakePCMFormat(22050, 16, 2);
  TSampleBlock dst;
  // An arbitrary start value shows that an empty source leaves the size untouched while still
  // reporting success, so a caller has to set it beforehand.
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
  // The target record is copied from the sample, so its format and rate must be set before this
  // line. The 6 source bytes then make two mono frames, 0x400000 / 2^23 = 0.5 and its negative.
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
  // The extra bytes follow the 18-byte base record: valid bits at 0, the speaker mask at 2 and the
  // sub-format at 6, whose first bytes hold the actual format tag.
  const std::uint8_t* extra = reinterpret_cast<const std::uint8_t*>(extensible.Data()) + 18;
  EXPECT_EQ(extra[0], 32);  // valid bits
  EXPECT_EQ(extra[2], 3);   // front left and right
  EXPECT_EQ(extra[6], WaveFormatIEEEFloat);
}

TEST(WaveFormats, ChunksBecomeRecordsWithOnlyTheExtraBytesTheyHold) {
  // IMA ADPCM, mono, 22050 Hz, with 2 extra bytes claimed as 6.
  const std::uint8_t chunk[] = {0x11, 0, 1, 0, 0x22, 0x56, 0, 0, 0xD7, 0x2B,
                                0,    0, 0, 1, 4,    0,    6, 0, 0xF9, 0x01};
  // Bytes 16 and 17 claim 6 extra bytes but only 2 follow, so the record is 18 + 2 = 20 bytes and
  // its size field is lowered to match. Keeping the 6 would send readers past the end of the
  // block.
  const TWaveFormatBlock ima = WaveFormatFromChunk(chunk);
  ASSERT_EQ(ima.Size(), 20u);
  EXPECT_EQ(ima.Format()->FormatTag, 0x11);
  EXPECT_EQ(ima.Format()->SamplesPerSec, 22050u);
  EXPECT_EQ(ima.Format()->BlockAlign, 256);
  EXPECT_EQ(ima.Format()->ExtraSize, 2);
  EXPECT_EQ(static_cast<std::uint8_t>(ima.Data()[18]), 0xF9);
  // The plain 16-byte record has no extra size field.
  const TWaveFormatBlock plain = WaveFormatFromChunk(std::span(chunk).first(16));
  // The record grows from 16 to 18 bytes to hold a zero extra size, so code reading that field
  // stays inside the block. One byte less than 16 is no record at all.
  ASSERT_EQ(plain.Size(), 18u);
  EXPECT_EQ(plain.Format()->ExtraSize, 0);
  EXPECT_TRUE(WaveFormatFromChunk(std::span(chunk).first(15)).Empty());
}

TEST(CompressedWAVSample, WithoutAFormatNothingIsEncoded) {
  TCompressedWAVSample sample(2, sfInt16, 100, true);
  // A failed call leaves the sample describing its PCM data, so the format and the data still
  // belong together.
  EXPECT_FALSE(sample.Compress());
  EXPECT_EQ(sample.CompressedSize, 0);
  EXPECT_EQ(sample.GetFormat()->FormatTag, WaveFormatPCM);
}

// Block codecs drop a last block that is not full; the source is padded to whole blocks at the rate
// the codec writes.
TEST(CompressedWAVSample, EncoderFramesFillWholeBlocks) {
  // Builds a stereo record with one extra 16-bit field, the frames per block, placed right after
  // the base record.
  const auto blockFormat = [](std::uint16_t tag, int rate, int avgBytes, int blockAlign, int perBlock) {
    TWaveFormatBlock block(sizeof(TWaveFormatEx) + 2);
    TWaveFormatEx& format = *block.Format();
    format = {tag,
              2,
              static_cast<std::uint32_t>(rate),
              static_cast<std::uint32_t>(avgBytes),
              static_cast<std::uint16_t>(blockAlign),
              4,
              2};
    const auto count = static_cast<std::uint16_t>(perBlock);
    std::memcpy(block.Data() + sizeof(TWaveFormatEx), &count, sizeof(count));
    return block;
  };
  const TWaveFormatBlock ima = blockFormat(0x11, 44100, 44251, 2048, 2041);
  const TWaveFormatBlock ima8k = blockFormat(0x11, 8000, 4055, 256, 505);
  const TWaveFormatBlock gsm = blockFormat(0x31, 8000, 1625, 65, 320);
  const TWaveFormatBlock alaw = MakeWaveFormat(6, 44100, 2, 8);
  // 418 bytes a block at 16000 bytes a second last 418 * 44100 / 16000 = 1152.1 frames, rounded up
  // to 1153.
  const TWaveFormatBlock other = blockFormat(0x55, 44100, 16000, 418, 0);  // no count: from the byte rate
  // Frames and expected both count at the source rate. For ima8k, 22050 frames at 44100 Hz are
  // 4000 at 8 kHz, which need 8 blocks or 4040 frames; back at the source rate that is 22270.5,
  // rounded up to 22271 so that the last block still fills.
  const struct {
    const TWaveFormatBlock* format;
    int frames;
    int rate;
    int expected;
  } cases[] = {
      {&ima, 22050, 44100, 22451},  // 11 blocks of 2041
      {&ima, 20410, 44100, 20410},  // already whole
      {&ima, 1, 44100, 2041},        {&ima, 0, 44100, 0},
      {&ima8k, 22050, 44100, 22271},  // 8 blocks of 505 at 8 kHz: 4040 frames there
      {&gsm, 8000, 8000, 8000},      {&gsm, 8001, 8000, 8320},
      {&alaw, 12345, 44100, 12345},  // a block is a frame
      {&other, 1000, 44100, 1153},   // 1153 frames a block
      {&ima, 22050, 0, 22050},
  };
  // The edge cases hold too: no frames stay none instead of becoming a padded block, and with a
  // source rate of 0 the count comes back unchanged.
  for (const auto& c : cases)
    EXPECT_EQ(EncoderFrames(c.frames, c.rate, *c.format->Format()), c.expected)
        << c.frames << " at " << c.rate;
}

}  // namespace
}  // namespace orv
