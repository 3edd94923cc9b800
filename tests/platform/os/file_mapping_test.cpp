#include "platform/os/file_mapping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace orv {
namespace {

std::filesystem::path TempPath(const char* name) { return std::filesystem::temp_directory_path() / name; }

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

TEST(FileMapping, MapsTheWholeFileForReading) {
  const std::filesystem::path path = TempPath("orv_mapping_test.bin");
  std::ofstream(path, std::ios::binary) << "RIFF0123WAVE";
  TFileMapping mapping;
  ASSERT_EQ(mapping.Open(Utf8(path)), TFileMapping::TOpenResult::Mapped);
  ASSERT_EQ(mapping.View().size(), 12u);
  EXPECT_EQ(std::memcmp(mapping.View().data(), "RIFF0123WAVE", 12), 0);

  TFileMapping moved = std::move(mapping);
  EXPECT_FALSE(mapping.IsMapped());  // NOLINT(bugprone-use-after-move): the emptied source is the point
  EXPECT_TRUE(moved.IsMapped());
  moved.Close();
  EXPECT_FALSE(moved.IsMapped());
  EXPECT_TRUE(std::filesystem::remove(path));  // nothing holds the file any more
}

TEST(FileMapping, TellsMissingFromUnmappable) {
  TFileMapping mapping;
  EXPECT_EQ(mapping.Open(Utf8(TempPath("orv_no_such_file.bin"))), TFileMapping::TOpenResult::CannotOpen);
  EXPECT_EQ(mapping.Open(""), TFileMapping::TOpenResult::CannotOpen);
  const std::filesystem::path empty = TempPath("orv_empty_test.bin");
  std::ofstream(empty, std::ios::binary).close();
  EXPECT_EQ(mapping.Open(Utf8(empty)), TFileMapping::TOpenResult::CannotMap);
  EXPECT_FALSE(mapping.IsMapped());
  std::filesystem::remove(empty);
}

}  // namespace
}  // namespace orv
