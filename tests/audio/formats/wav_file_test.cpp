/*
 * Writes samples to real files and loads them back, each test in a temporary folder named after
 * it. The fixture makes the folder before the test and removes it with its contents afterwards.
 * Some tests count the folder's entries, so a leftover work file beside the target shows up as a
 * second entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "audio/formats/wav_reader.h"
#include "audio/formats/wav_writer.h"
#include "wav_images.h"

namespace orv {
namespace {

using namespace wavtest;

// In C++20 u8string holds char8_t and does not convert to std::string, so the units are copied one
// by one; the UTF-8 bytes stay the same.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// A sample whose data cannot be had half-way through writing it, as when a codec fails.
class TFailingSample : public TWAVSample {
 public:
  TFailingSample() : TWAVSample(2, sfInt16, 1000, true) {}
  // For frames 0 to 999 the base class really writes 0 to 499 before the throw, so the save breaks
  // off after bytes have already reached the sink.
  void WriteData(const TByteSink& sink, int first, int last) const override {
    TWAVSample::WriteData(sink, first, (first + last) / 2);
    throw EOutOfMemory();
  }
};

class WAVFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() /
             ("orv_wav_file_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(Folder);
    Path = Folder / "take.wav";
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  std::filesystem::path Folder, Path;
};

TEST_F(WAVFile, SavesAndLoadsAFile) {
  TWAVSample sample(2, sfInt16, 500, true);
  sample.SetSampleRate(22050, 0);
  sample.WritableValues<std::int16_t>()[7] = 1234;
  sample.Title = "Saved";
  ASSERT_TRUE(SaveWAVFile(sample, Utf8(Path)));
  TWAVSample back;
  ASSERT_EQ(LoadWAVFile(back, Utf8(Path)), WAVLoaded);
  EXPECT_EQ(back.Length(), 500);
  EXPECT_EQ(back.SampleRate(), 22050);
  EXPECT_EQ(back.Values<std::int16_t>()[7], 1234);
  EXPECT_EQ(back.Title, "Saved");
  EXPECT_FALSE(back.IsMapped());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder), {}), 1);
}

TEST_F(WAVFile, AFailedSaveLeavesTheOldFile) {
  { std::ofstream(Path, std::ios::binary) << "the old take"; }
  TFailingSample sample;
  EXPECT_FALSE(SaveWAVFile(sample, Utf8(Path)));
  EXPECT_EQ(Contents(Path), "the old take");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder), {}), 1);  // nothing left beside it
  // Here the parent folder does not exist, so the save must report failure without creating it.
  EXPECT_FALSE(SaveWAVFile(sample, Utf8(Folder / "missing" / "x.wav")));
}

TEST_F(WAVFile, MapsBigDataInPlace) {
  // The options outlive the test, so a copy is kept and put back as the last step.
  const TWAVLoadOptions saved = WAVLoadOptions;
  WAVLoadOptions.MapBigFiles = true;
  TWAVSample sample(2, sfInt16, MapBigFileFrames, true);
  // This is the right channel of the last frame; reading it back shows that the mapping reaches
  // the end of the data.
  sample.WritableValues<std::int16_t>()[2 * MapBigFileFrames - 1] = -77;
  ASSERT_TRUE(SaveWAVFile(sample, Utf8(Path)));
  TWAVSample back;
  ASSERT_EQ(LoadWAVFile(back, Utf8(Path)), WAVLoaded);
  EXPECT_TRUE(back.IsMapped());
  EXPECT_TRUE(back.MapBigFile);
  EXPECT_EQ(back.Length(), MapBigFileFrames);
  EXPECT_EQ(back.Values<std::int16_t>()[2 * MapBigFileFrames - 1], -77);
  WAVLoadOptions = saved;
}

TEST_F(WAVFile, ReportsFilesThatCannotBeRead) {
  TWAVSample sample;
  EXPECT_EQ(LoadWAVFile(sample, Utf8(Folder / "none.wav")), WAVCannotOpen);
  { std::ofstream(Path, std::ios::binary); }
  // An empty file opens but has no bytes to map, hence a result of its own.
  EXPECT_EQ(LoadWAVFile(sample, Utf8(Path)), WAVCannotMap);
  // A RIFF WAVE image with no chunk at all.
  { std::ofstream(Path, std::ios::binary) << std::string("RIFF\4\0\0\0WAVE", 12); }
  EXPECT_EQ(LoadWAVFile(sample, Utf8(Path)), WAVNotWave);
}

}  // namespace
}  // namespace orv
