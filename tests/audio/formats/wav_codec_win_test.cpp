#include <gtest/gtest.h>

#include "audio/formats/wav_reader.h"
#include "wav_images.h"

namespace orv {
namespace {

using namespace wavtest;

// Formats the reader does not read itself go through the system's codecs.
TEST(WAVCodecWin, ReadsEightBitPcmAsSixteenBits) {
  const Bytes frames = {0x80, 0xC0, 0x00, 0xFF};
  const Bytes image = Riff({{"fmt ", Fmt(WaveFormatPCM, 1, 22050, 8)}, {"data", frames}});
  TWAVSample sample;
  ASSERT_EQ(LoadWAVMemory(sample, image.data(), static_cast<int>(image.size())), WAVLoaded);
  EXPECT_EQ(sample.Format(), sfInt16);
  EXPECT_EQ(sample.NumChans(), 1);
  ASSERT_EQ(sample.Length(), 4);
  EXPECT_EQ(sample.Values<std::int16_t>()[0], 0);
  EXPECT_EQ(sample.Values<std::int16_t>()[1], 0x4000);
  EXPECT_EQ(sample.Values<std::int16_t>()[2], -32768);
}

}  // namespace
}  // namespace orv
