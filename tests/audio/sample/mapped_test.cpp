/*
 * Tests a sample whose frames stay in a memory-mapped file instead of its own memory. The fixture
 * writes a small file, maps it and hands the mapping to the sample, which reads in place until
 * something needs writable data. The tests follow who holds the mapping after an edit, a move and
 * a copy, because the file is tied up until it is released.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/sample/wav_sample.h"
#include "sample_fixtures.h"

namespace orv {
namespace {

// A sample reading frames in place from a file of 8 header bytes and six 16-bit stereo frames.
class MappedSample : public ::testing::Test {
 protected:
  void SetUp() override {
    Path = std::filesystem::temp_directory_path() / "orv_mapped_sample.bin";
    const std::u8string text = Path.u8string();
    Name.assign(text.begin(), text.end());
    std::ofstream file(Path, std::ios::binary);
    file.write("headerXX", 8);
    for (std::int16_t v = 1; v <= 12; ++v) file.write(reinterpret_cast<const char*>(&v), 2);
    // Closing flushes the stream, so the mapping sees all 8 + 24 bytes.
    file.close();
    TFileMapping mapping;
    ASSERT_EQ(mapping.Open(Name), TFileMapping::TOpenResult::Mapped);
    // The pointer is taken before the mapping is moved away, and it stays valid because the move
    // hands over the view without mapping the file again.
    const std::byte* frames = mapping.View().data() + 8;
    // No format is set, so this relies on a new sample being 16-bit stereo: six frames of 4 bytes.
    Sample.SetMappedData(std::move(mapping), frames, 6);
  }
  void TearDown() override {
    // The mapping goes before the file, since Windows refuses to delete a file that is still
    // mapped. Removing a file that a test has already deleted is no error.
    Sample.FreeData();
    std::filesystem::remove(Path);
  }

  std::filesystem::path Path;
  std::string Name;  // in UTF-8
  TWAVSample Sample;
};

TEST_F(MappedSample, ReadsInPlaceUntilTheFirstEdit) {
  EXPECT_TRUE(Sample.IsMapped());
  EXPECT_EQ(Sample.Length(), 6);
  EXPECT_EQ(Sample.Values<std::int16_t>()[11], 12);
  const TWAVMipMap* level = Sample.GetMipMap(2);
  Sample.Silence(5, 5);
  EXPECT_FALSE(Sample.IsMapped());
  EXPECT_EQ(ValuesOf<std::int16_t>(Sample), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0}));
  // The old pointer is only compared, never read, as the edit may have freed the level.
  EXPECT_TRUE(Sample.MipMaps().empty() || Sample.MipMaps()[0].get() != level);
  EXPECT_TRUE(std::filesystem::remove(Path));  // the file is free again
}

TEST_F(MappedSample, MakeWritableKeepsFramesAndPeakCache) {
  const TWAVMipMap* level = Sample.GetMipMap(4);
  Sample.MakeWritable();
  EXPECT_FALSE(Sample.IsMapped());
  EXPECT_EQ(Sample.Values<std::int16_t>()[0], 1);
  ASSERT_EQ(Sample.MipMaps().size(), 1u);
  // The frames are the same after the copy into memory, so the peaks still apply.
  EXPECT_EQ(Sample.MipMaps()[0].get(), level);
}

TEST_F(MappedSample, MoveTakesTheMappingItself) {
  const std::byte* data = Sample.Data();
  TWAVSample other;
  other.Assign(Sample, saMoveData);
  EXPECT_TRUE(other.IsMapped());
  EXPECT_EQ(other.Data(), data);
  EXPECT_FALSE(Sample.IsMapped());
  TWAVSample copy;
  copy.Assign(other, saCopyData);
  EXPECT_FALSE(copy.IsMapped());
  EXPECT_EQ(ValuesOf<std::int16_t>(copy), ValuesOf<std::int16_t>(other));
  // The mapping belongs to this sample now, so freeing the fixture's sample would no longer
  // release it.
  other.FreeData();
}

TEST_F(MappedSample, FramesMustLieInsideTheView) {
  TFileMapping mapping;
  ASSERT_EQ(mapping.Open(Name), TFileMapping::TOpenResult::Mapped);
  const std::byte* frames = mapping.View().data() + 8;
  TWAVSample other;
  // Seven frames would need 8 + 28 = 36 bytes, but the view has 32.
  EXPECT_THROW(other.SetMappedData(std::move(mapping), frames, 7), EWAVError);
  EXPECT_EQ(other.Length(), 0);
}

}  // namespace
}  // namespace orv
