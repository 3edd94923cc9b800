/*
 * Checks the rules for the recent files list and for the folders derived from the data folder, on
 * plain strings and without a window. The list has a fixed number of places, with empty strings
 * for the free ones: CollectRecentFiles builds it from stored names, and PushRecentFile then
 * reorders it within that size. The data folder is state shared by the whole process, from which
 * the undo folder and the dialogs' start folders are worked out.
 */
#include "editor/frame/editor_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editor/frame/data_folder.h"
#include "editor/undo/undo_folder.h"

namespace orv {
namespace {

using ::testing::ElementsAre;

// Gives distinct paths from 0.wav upwards, with the front of the list at index 0.
std::vector<std::string> Numbered(int Count) {
  std::vector<std::string> files;
  files.reserve(static_cast<std::size_t>(Count));
  for (int i = 0; i < Count; ++i) files.push_back("C:\\Takes\\" + std::to_string(i) + ".wav");
  return files;
}

TEST(RecentFiles, ALoadedFileMovesToTheFrontAndANewOneDropsTheLast) {
  // The length stays ten in each case. A file already listed leaves its old place and the ones
  // before it move down by one; a new file moves them all down and pushes 9.wav out.
  struct {
    const char* Name;
    std::string File;
    std::vector<std::string> Want;
  } const cases[] = {
      {"entry 3",
       "C:\\Takes\\3.wav",
       {"C:\\Takes\\3.wav", "C:\\Takes\\0.wav", "C:\\Takes\\1.wav", "C:\\Takes\\2.wav", "C:\\Takes\\4.wav",
        "C:\\Takes\\5.wav", "C:\\Takes\\6.wav", "C:\\Takes\\7.wav", "C:\\Takes\\8.wav", "C:\\Takes\\9.wav"}},
      {"a new file",
       "D:\\new.wav",
       {"D:\\new.wav", "C:\\Takes\\0.wav", "C:\\Takes\\1.wav", "C:\\Takes\\2.wav", "C:\\Takes\\3.wav",
        "C:\\Takes\\4.wav", "C:\\Takes\\5.wav", "C:\\Takes\\6.wav", "C:\\Takes\\7.wav", "C:\\Takes\\8.wav"}},
      // Compared exactly: another letter case is another entry.
      {"other case",
       "c:\\takes\\3.wav",
       {"c:\\takes\\3.wav", "C:\\Takes\\0.wav", "C:\\Takes\\1.wav", "C:\\Takes\\2.wav", "C:\\Takes\\3.wav",
        "C:\\Takes\\4.wav", "C:\\Takes\\5.wav", "C:\\Takes\\6.wav", "C:\\Takes\\7.wav", "C:\\Takes\\8.wav"}},
      {"the front", "C:\\Takes\\0.wav", Numbered(10)},
      {"the last",
       "C:\\Takes\\9.wav",
       {"C:\\Takes\\9.wav", "C:\\Takes\\0.wav", "C:\\Takes\\1.wav", "C:\\Takes\\2.wav", "C:\\Takes\\3.wav",
        "C:\\Takes\\4.wav", "C:\\Takes\\5.wav", "C:\\Takes\\6.wav", "C:\\Takes\\7.wav", "C:\\Takes\\8.wav"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> files = Numbered(10);
    PushRecentFile(files, c.File);
    EXPECT_EQ(files, c.Want);
  }
  // Before the settings were loaded the list stays empty; a list with free entries fills from the top.
  std::vector<std::string> none;
  // The vector's size is the number of places and pushing does not enlarge it, so an empty vector
  // has nowhere to put the name.
  PushRecentFile(none, "C:\\a.wav");
  EXPECT_TRUE(none.empty());
  std::vector<std::string> free = {"C:\\a.wav", "", ""};
  PushRecentFile(free, "C:\\b.wav");
  EXPECT_THAT(free, ElementsAre("C:\\b.wav", "C:\\a.wav", ""));
}

TEST(RecentFiles, StoredNamesOfMissingFilesAreDroppedAndTheOrderKept) {
  const std::vector<std::string> stored = {"C:\\0.wav", "C:\\1.wav", "C:\\2.wav", "", "C:\\4.wav",
                                           "C:\\5.wav", "",          "",          "", "C:\\9.wav"};
  const std::set<std::string> existing = {"C:\\0.wav", "C:\\2.wav", "C:\\5.wav"};
  const std::vector<std::string> files =
      CollectRecentFiles(stored, [&](const std::string& name) { return existing.contains(name); });
  // The names that remain close up, and empty strings fill the list to ten places. An empty stored
  // list also comes back with ten, which PushRecentFile needs to have room for a name.
  EXPECT_THAT(files, ElementsAre("C:\\0.wav", "C:\\2.wav", "C:\\5.wav", "", "", "", "", "", "", ""));
  EXPECT_EQ(CollectRecentFiles({}, [](const std::string&) { return true; }).size(), 10u);
}

TEST(RecentFiles, ItemsShowTheFileNameWithoutItsFolder) {
  EXPECT_EQ(FileNameOnly("C:\\Takes\\kick 01.wav"), "kick 01.wav");
  // A path can name a drive without a backslash, so the colon ends the folder part as well.
  EXPECT_EQ(FileNameOnly("D:snare.wav"), "snare.wav");
  EXPECT_EQ(FileNameOnly("plain.wav"), "plain.wav");
}

TEST(DataFolder, HoldsTheUndoFolderAndTheDialogsStartFolders) {
  SetDataFolder("C:\\Plugins\\Orvane\\Data");
  EXPECT_EQ(DataFolder(), "C:\\Plugins\\Orvane\\Data\\");
  EXPECT_EQ(UndoFolder(), "C:\\Plugins\\Orvane\\Data\\Undo\\");
  EXPECT_THAT(FileFolders(),
              ElementsAre("C:\\Plugins\\Orvane\\Data\\Samples", "C:\\Plugins\\Orvane\\Data\\Envelopes",
                          "C:\\Plugins\\Orvane\\Data\\LFO", "C:\\Plugins\\Orvane\\Data\\Maps"));
  // The index starts at -1, so it is raised by one: 2 gives the fourth folder. A larger index,
  // such as 7, stays at the last one.
  EXPECT_EQ(FileFolder(-1), FileFolders()[0]);
  EXPECT_EQ(FileFolder(2), FileFolders()[3]);
  EXPECT_EQ(FileFolder(7), FileFolders()[3]);

  // With no data folder the results stay empty and do not become paths at the root such as
  // "\Undo\". This also resets the shared state for the tests that follow.
  SetDataFolder("");
  EXPECT_EQ(DataFolder(), "");
  EXPECT_EQ(UndoFolder(), "");
  EXPECT_THAT(FileFolders(), ElementsAre("", "", "", ""));
}

TEST(DataFolder, TheFolderOfAChosenFileEndsWithABackslashOnlyAtADrivesRoot) {
  EXPECT_EQ(FolderOfFile("C:\\Envelopes\\Fades\\slow.fnv"), "C:\\Envelopes\\Fades");
  // On Windows "C:" alone means the current folder of that drive, so the root has to keep its
  // backslash.
  EXPECT_EQ(FolderOfFile("C:\\slow.fnv"), "C:\\");
  EXPECT_EQ(FolderOfFile("slow.fnv"), "");
}

}  // namespace
}  // namespace orv
