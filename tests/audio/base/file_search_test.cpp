#include "audio/base/file_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/base/count_noun.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string u = path.u8string();
  return {u.begin(), u.end()};
}

// A fresh folder with files in it, removed at the end.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / (std::string("orv-files-") + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "sub" / "deeper");
    root_.make_preferred();
  }
  void TearDown() override { fs::remove_all(root_); }

  void Touch(const std::string& relative) { std::ofstream(root_ / fs::path(relative)) << "x"; }
  // The folder as the file helpers take it: a Windows path in UTF-8, without the last separator.
  std::string Folder() const { return Utf8(root_); }
  std::string Name(const std::string& relative) const {
    return Utf8((root_ / fs::path(relative)).make_preferred());
  }

  fs::path root_;
};

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

const std::vector<std::string> Wav = {".WAV"};

TEST_F(TempFolder, FindFilesByExtension) {
  for (const char* f : {"a.wav", "b.WAV", "c.txt", "sub/d.wav", "sub/e.mp3", "sub/deeper/f.Wav"}) Touch(f);
  std::vector<std::string> list;
  EXPECT_TRUE(FindFiles(Folder(), Wav, list, 0));
  const std::string folder = Folder() + "\\";
  EXPECT_EQ(Sorted(list), (std::vector<std::string>{folder + "a.wav", folder + "b.WAV"}));

  list.clear();
  EXPECT_TRUE(FindFiles(Folder(), Wav, list, ffRecurse | ffRelativeNames | ffNoExtension));
  EXPECT_EQ(Sorted(list), (std::vector<std::string>{"a", "b", "sub\\d", "sub\\deeper\\f"}));

  list.clear();
  const std::vector<std::string> two = {".MP3", ".TXT"};
  EXPECT_TRUE(FindFiles(Folder() + "\\", two, list, ffRecurse | ffRelativeNames));
  EXPECT_EQ(Sorted(list), (std::vector<std::string>{"c.txt", "sub\\e.mp3"}));
}

TEST_F(TempFolder, FindFilesFindsNothingWhereItShouldNot) {
  Touch("a.wav");
  std::vector<std::string> list;
  const std::vector<std::string> lower = {".wav"};
  EXPECT_FALSE(FindFiles(Folder(), lower, list, ffRecurse));  // extensions are given upper-case
  EXPECT_TRUE(FindFiles(Folder(), Wav, list, ffFirstOnly));   // an existence test adds nothing
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(FindFiles("", Wav, list, ffRecurse));
  EXPECT_FALSE(FindFiles(Folder() + "\\missing", Wav, list, ffRecurse));
  EXPECT_TRUE(list.empty());
}

TEST_F(TempFolder, UniqueFileNameCountsOn) {
  for (const char* f :
       {"take.wav", "take_2.wav", "take_5.wav", "a_.wav", "loop2.wav", "noext", "x_99999999999999999999.wav"})
    Touch(f);
  const struct {
    const char* Given;
    const char* Expected;
  } cases[] = {
      {"new.wav", "new.wav"},
      {"take.wav", "take_3.wav"},  // take_2.wav exists too
      {"take_5.wav", "take_6.wav"},
      {"a_.wav", "a_1.wav"},
      {"loop2.wav", "loop2_2.wav"},
      {"noext", "noext_2"},
      // A run of digits too long for a number stays part of the name.
      {"x_99999999999999999999.wav", "x_99999999999999999999_2.wav"},
  };
  for (const auto& c : cases) EXPECT_EQ(UniqueFileName(Name(c.Given)), Name(c.Expected)) << c.Given;
}

TEST(FileNames, BackslashesAndRealFolderNames) {
  for (const auto& [given, expected] : {std::pair<std::string, std::string>{"", "\\"},
                                        {"C:\\data", "C:\\data\\"},
                                        {"C:\\data\\", "C:\\data\\"},
                                        {"a/", "a/\\"}}) {
    std::string path = given;
    AddBackslash(path);
    EXPECT_EQ(path, expected) << given;
  }
  EXPECT_FALSE(IsRealDirName("."));
  EXPECT_FALSE(IsRealDirName(".."));
  EXPECT_TRUE(IsRealDirName("...") && IsRealDirName(".git") && IsRealDirName("a"));
}

TEST(FileNames, CountNoun) {
  EXPECT_EQ(CountNoun("slice", 1), "1 slice");
  EXPECT_EQ(CountNoun("slice", 3), "3 slices");
  EXPECT_EQ(CountNoun("slice", 0), "0 slice");
  EXPECT_EQ(CountNoun("file", -2), "-2 file");
}

}  // namespace
}  // namespace orv
