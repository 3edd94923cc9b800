/*
 * Checks how a sample changes its channel count and number format, in place through ConvertFormat
 * and ConvertToPreferred, or into a separate block through ReadConverted. Each test builds a small
 * sample, converts it and compares the stored values, mostly exactly, so scale factors, clamping
 * and rounding of ties are all pinned down. The tests also fix what must survive a conversion that
 * has nothing to do, namely the data block and the cached peak levels, and what a refused
 * conversion leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/sample/wav_sample.h"
#include "sample_fixtures.h"

namespace orv {
namespace {

using I16 = std::vector<std::int16_t>;
using F32 = std::vector<float>;

// The divisor is 32768, a power of two, so every result is exact in a float and can be compared
// with EXPECT_EQ. 32767 therefore ends just below 1.0.
TEST(Conversion, SixteenBitToFloatScalesBy2ToMinus15) {
  auto s = MakeSample<std::int16_t>(1, {-32768, -16384, 0, 1, 32767});
  s->ConvertFormat(1, sfFloat32, false, false);
  EXPECT_EQ(ValuesOf<float>(*s), (F32{-1.0f, -0.5f, 0.0f, 1.0f / 32768, 32767.0f / 32768}));
}

TEST(Conversion, FloatToSixteenBitClampsAndRoundsTimes32767) {
  auto s = MakeSample<float>(1, {1.0f, -1.0f, 2.0f, -2.0f, 0.5f, -0.5f, -0.25f});
  s->ConvertFormat(1, sfInt16, false, false);
  // 0.5 x 32767 = 16383.5 goes to the even neighbour.
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{32767, -32767, 32767, -32767, 16384, -16384, -8192}));
}

TEST(Conversion, NormalizeScalesAPeakAboveFullScaleAndKeepsTheShape) {
  auto s = MakeSample<float>(1, {2.0f, -1.0f, 0.5f, -2.0f});
  s->ConvertFormat(1, sfInt16, false, true);
  // The peak 2.0 halves everything before the 32767 scaling: 0.5 becomes 0.25, then 8191.75, then
  // 8192.
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{32767, -16384, 8192, -32767}));  // 16383.5 -> 16384
  auto quiet = MakeSample<float>(1, {0.5f, -0.25f});
  quiet->ConvertFormat(1, sfInt16, false, true);  // below full scale nothing is raised
  EXPECT_EQ(ValuesOf<std::int16_t>(*quiet), (I16{16384, -8192}));
}

TEST(Conversion, NormalizeMeasuresThePeakAfterMixingToMono) {
  // Left 2 and right 0 average to 1: no scaling needed.
  auto s = MakeSample<float>(2, {2.0f, 0.0f, -0.5f, -0.5f});
  s->ConvertFormat(1, sfInt16, false, true);
  // Had the peak of 2 been taken from the left channel before mixing, the first frame would come
  // out as 16384 instead of 32767.
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{32767, -16384}));
}

TEST(Conversion, ChannelsAreAveragedOrDuplicated) {
  auto f = MakeSample<float>(2, {1.0f, -1.0f, 0.5f, 0.25f});
  f->ConvertFormat(1, sfFloat32, false, false);
  EXPECT_EQ(ValuesOf<float>(*f), (F32{0.0f, 0.375f}));
  f->ConvertFormat(2, sfFloat32, false, false);
  EXPECT_EQ(ValuesOf<float>(*f), (F32{0.0f, 0.0f, 0.375f, 0.375f}));

  // 16-bit channels change in integers: duplicates are exact, averages round once.
  auto i = MakeSample<std::int16_t>(1, {32767, -32768, 7});
  i->ConvertFormat(2, sfInt16, false, false);
  EXPECT_EQ(ValuesOf<std::int16_t>(*i), (I16{32767, 32767, -32768, -32768, 7, 7}));
  auto st = MakeSample<std::int16_t>(2, {32767, 32767, 1, 2, 3, 2, -32768, -32767});
  st->ConvertFormat(1, sfInt16, false, false);
  // Ties go to the even neighbour: 1.5 and 2.5 both give 2, and -32767.5 gives -32768. Two
  // channels of 32767 must not overflow while they are summed.
  EXPECT_EQ(ValuesOf<std::int16_t>(*st), (I16{32767, 2, 2, -32768}));

  auto mixed = MakeSample<std::int16_t>(2, {16384, -16384, 8192, 8192});
  mixed->ConvertFormat(1, sfFloat32, false, false);
  EXPECT_EQ(ValuesOf<float>(*mixed), (F32{0.0f, 0.25f}));
}

TEST(Conversion, LongDataConvertsAcrossChunks) {
  std::vector<float> values(2 * 5000);
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = std::sin(0.001f * k) * 1.5f;
  auto s = MakeSample<float>(2, values);
  // The sine reaches 1.5, so normalizing really scales here, and one peak has to hold for the
  // whole length.
  s->ConvertFormat(1, sfInt16, false, true);
  ASSERT_EQ(s->Length(), 5000);
  float peak = 0;
  for (std::size_t k = 0; k < values.size(); k += 2)
    peak = std::max(peak, std::fabs((values[k] + values[k + 1]) / 2));
  const std::span<const std::int16_t> out = s->Values<std::int16_t>();
  for (int k = 0; k < 5000; ++k) {
    const float expected = (values[2 * k] + values[2 * k + 1]) * 0.5f / peak * 32767;
    // One step of tolerance covers rounding differences between this float formula and the
    // conversion.
    ASSERT_NEAR(out[k], expected, 1.0) << k;
  }
}

TEST(Conversion, SameFormatChangesNothingAndKeepsThePeakCache) {
  auto s = MakeSample<std::int16_t>(2, {1, 2, 3, 4});
  const std::byte* data = s->Data();
  const TWAVMipMap* level = s->GetMipMap(1);
  s->ConvertFormat(2, sfInt16, false, false);
  s->ConvertFormat(1, sfInt16, true, false);  // upgrade-only never drops a channel
  EXPECT_EQ(s->Data(), data);
  EXPECT_EQ(s->NumChans(), 2);
  ASSERT_EQ(s->MipMaps().size(), 1u);
  EXPECT_EQ(s->MipMaps()[0].get(), level);
  // A real format change must empty the cache, so level is not used from here on.
  s->ConvertFormat(1, sfFloat32, false, false);
  EXPECT_TRUE(s->MipMaps().empty());
}

TEST(Conversion, UpgradeOnlyNeverGoesBackToSixteenBit) {
  auto s = MakeSample<float>(1, {0.5f});
  // Channels and format are decided separately: the second channel is added although the step down
  // to 16 bits is refused.
  s->ConvertFormat(2, sfInt16, true, false);
  EXPECT_EQ(s->Format(), sfFloat32);
  EXPECT_EQ(ValuesOf<float>(*s), (F32{0.5f, 0.5f}));
}

TEST(Conversion, ReadConvertedLeavesTheSampleAsItIs) {
  auto s = MakeSample<float>(1, {2.0f, -3.0f, 0.5f});
  // Frames -1 and 3 lie outside the three stored ones and read as zeros, hence five values.
  const TSampleBlock block = s->ReadConverted(-1, 3, 1, sfInt16);
  ASSERT_EQ(block.Size(), 5 * sizeof(std::int16_t));
  const auto* v = reinterpret_cast<const std::int16_t*>(block.Data());
  EXPECT_EQ((I16{v[0], v[1], v[2], v[3], v[4]}), (I16{0, 32767, -32767, 16384, 0}));
  EXPECT_EQ(ValuesOf<float>(*s), (F32{2.0f, -3.0f, 0.5f}));  // the clamp worked on a copy

  float mono[2];
  auto st = MakeSample<std::int16_t>(2, {16384, 0, -32768, -32768});
  // This overload fills the caller's buffer, which needs room for last - first + 1 frames in the
  // target layout. (16384 + 0) / 2 / 32768 = 0.25.
  st->ReadConverted(mono, 0, 1, 1, sfFloat32);
  EXPECT_EQ(mono[0], 0.25f);
  EXPECT_EQ(mono[1], -1.0f);
}

TEST(Conversion, ConvertToPreferredFollowsTheLoadOptions) {
  // The options are global, so they are put back at the end. An ASSERT in between would return
  // early and skip that, which is why only EXPECT is used.
  const TWAVLoadOptions saved = WAVLoadOptions;
  WAVLoadOptions.AcceptedChannels = ChannelBit(2);
  WAVLoadOptions.AcceptedFormats = FormatBit(sfFloat32);
  auto s = MakeSample<std::int16_t>(1, {16384});
  s->ConvertToPreferred(false);
  EXPECT_EQ(ValuesOf<float>(*s), (F32{0.5f, 0.5f}));
  WAVLoadOptions.AcceptedChannels = ChannelBit(1);
  WAVLoadOptions.AcceptedFormats = FormatBit(sfInt16);
  s->ConvertToPreferred(false);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{16384}));  // 0.5 x 32767 = 16383.5 -> even
  WAVLoadOptions = saved;
}

TEST(Conversion, RefusesFormatsWithoutValues) {
  auto s = MakeSample<std::int16_t>(1, {1});
  // Both refusals must come before anything is changed, as the last check shows.
  EXPECT_THROW(s->ConvertFormat(2, sf8Byte, false, false), EWAVError);
  EXPECT_THROW(s->ConvertFormat(3, sfInt16, false, false), EWAVError);
  EXPECT_EQ(ValuesOf<std::int16_t>(*s), (I16{1}));
}

}  // namespace
}  // namespace orv
