#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/envelope/envelope.h"
#include "audio/envelope/map.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class FnvFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("orv-fnv-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // The UTF-8 name of a file in the folder.
  std::string Name(const std::u8string& leaf) const {
    const std::u8string name = (folder_ / leaf).u8string();
    return {name.begin(), name.end()};
  }
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder_)) files.push_back(entry.path().filename());
    return files;
  }

  fs::path folder_;
};

std::vector<char> Contents(const std::string& name) {
  std::ifstream file(fs::path(std::u8string(name.begin(), name.end())), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST_F(FnvFile, SavesReplacesAndLoadsUnderAnyName) {
  const std::string name = Name(u8"Hüllkurve ♪.fnv");
  TMMap map;
  map.InsertPoint(0.25, 0.5f);
  ASSERT_EQ(map.SaveRestoreFile(name, true), TFnvResult::Ok);
  map.InsertPoint(0.5, 0.125f);
  ASSERT_EQ(map.SaveRestoreFile(name, true), TFnvResult::Ok);  // over the first file
  EXPECT_EQ(Files(), std::vector<fs::path>{fs::path(u8"Hüllkurve ♪.fnv")});

  TMMap copy;
  ASSERT_EQ(copy.SaveRestoreFile(name, false), TFnvResult::Ok);
  ASSERT_EQ(copy.Points.size(), 4u);
  EXPECT_EQ(copy.Points[2].Value, 0.125f);
  EXPECT_EQ(Contents(name).size(), 12u + 4 * 24 + 20);
}

// Whatever fails, the envelope and the file that was there stay as they were, and no stray file is
// left beside it.
TEST_F(FnvFile, FailuresChangeNeitherTheEnvelopeNorTheFile) {
  TMMap map;
  map.InsertPoint(0.5, 0.25f);
  const std::string missing = Name(u8"missing.fnv");
  EXPECT_EQ(map.SaveRestoreFile(missing, false), TFnvResult::NoFile);
  EXPECT_EQ(map.Points.size(), 3u);
  EXPECT_EQ(map.SaveRestoreFile(Name(u8"no folder/x.fnv"), true), TFnvResult::NoFile);

  const std::string damaged = Name(u8"damaged.fnv");
  std::ofstream(fs::path(std::u8string(damaged.begin(), damaged.end())), std::ios::binary)
      .write("\3\0\0\0\2", 5);
  EXPECT_EQ(map.SaveRestoreFile(damaged, false), TFnvResult::Truncated);
  EXPECT_EQ(map.Points.size(), 3u);

  // A folder where the file should go cannot be replaced.
  const std::string folder = Name(u8"taken.fnv");
  fs::create_directory(fs::path(std::u8string(folder.begin(), folder.end())));
  EXPECT_NE(map.SaveRestoreFile(folder, true), TFnvResult::Ok);
  EXPECT_TRUE(fs::is_directory(fs::path(std::u8string(folder.begin(), folder.end()))));
  EXPECT_EQ(Files().size(), 2u);  // damaged.fnv and the folder
}

}  // namespace
}  // namespace orv
