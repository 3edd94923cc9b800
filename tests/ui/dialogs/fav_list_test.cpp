/*
 * Checks how the favourite-folder dialogs add to, replace, share, store and load their lists, and
 * how they derive captions and file extensions. Lists are built from plain vectors, pass through a
 * dialog and come back as vectors, so that the matchers compare content and order together. The
 * registry tests work on one real key under the current user, which their fixture deletes before
 * and after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_support.h"
#include "platform/forms/registry.h"
#include "ui/dialogs/fav_dialogs.h"

namespace orv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Opens the dialog's own list operations to the tests.
class TListDialog : public TFavOpenDialog {
 public:
  using TFavOpenDialog::AddFavorite;
};

std::vector<std::string> Entries(const TStringList& List) { return List.Strings(); }

TStringList ListOf(std::vector<std::string> Entries) { return TStringList(std::move(Entries)); }

TEST(FavoriteList, AddingKeepsEntriesUniqueWithoutRegardToCaseAndWithinMaxCount) {
  struct Case {
    const char* Name;
    std::vector<std::string> Before;
    std::string Folder;
    bool AtTop;
    std::vector<std::string> After;
  };
  const Case cases[] = {
      {"new at the top", {"C:\\A", "C:\\B"}, "C:\\N", true, {"C:\\N", "C:\\A", "C:\\B"}},
      {"new at the end", {"C:\\A"}, "C:\\N", false, {"C:\\A", "C:\\N"}},
      {"a known folder moves, in its new case",
       {"C:\\A", "C:\\Loops"},
       "c:\\LOOPS",
       true,
       {"c:\\LOOPS", "C:\\A"}},
      {"one trailing backslash goes", {"C:\\A"}, "C:\\B\\", true, {"C:\\B", "C:\\A"}},
      {"a full list drops its last", {"1", "2", "3"}, "4", true, {"4", "1", "2"}},
      {"an empty folder changes nothing", {"C:\\A"}, "", true, {"C:\\A"}},
      {"a lone backslash is no folder", {"C:\\A"}, "\\", true, {"C:\\A"}},
  };
  for (const Case& c : cases) {
    TListDialog dialog;
    // With a limit of 3, only the case that starts with three entries overflows: "4" goes in at
    // the top and "3" drops off the end.
    dialog.SetMaxCount(3);
    TStringList list = ListOf(c.Before);
    // The list passed in is the one edited; the dialog contributes its limit.
    dialog.AddFavorite(list, c.Folder, c.AtTop);
    EXPECT_THAT(Entries(list), ElementsAreArray(c.After)) << c.Name;
  }
}

// A loaded list may hold more than MaxCount; the next addition trims it to MaxCount - 1 first.
TEST(FavoriteList, AnOverlongListIsTrimmedByTheNextAddition) {
  TListDialog dialog;
  dialog.SetMaxCount(2);
  TStringList list = ListOf({"1", "2", "3", "4"});
  // With a limit of 2 the four entries are first cut to one, "1", and then "5" goes in above it.
  dialog.AddFavorite(list, "5", true);
  EXPECT_THAT(Entries(list), ElementsAre("5", "1"));
  // A limit below one is raised to one, so 0 reads back as 1.
  dialog.SetMaxCount(0);
  EXPECT_EQ(dialog.MaxCount(), 1);
}

TEST(FavoriteList, SettingTheListKeepsTheFirstMaxCountAndTheLaterOfTwoEqualEntries) {
  std::vector<std::string> twenty;
  twenty.reserve(20);
  for (int i = 0; i < 20; ++i) twenty.push_back("C:\\F" + std::to_string(i));
  TFavOpenDialog dialog;
  // The default limit applies here. It must not exceed 20, or the expected range would run past
  // the end of the vector.
  dialog.SetFavorites(ListOf(twenty));
  EXPECT_THAT(Entries(dialog.Favorites()),
              ElementsAreArray(twenty.begin(), twenty.begin() + DefaultFavMaxCount));

  // The first and third entries differ only in case. The earlier one goes and the later keeps its
  // own place and spelling, which leaves "C:\\Kicks" in front.
  dialog.SetFavorites(ListOf({"C:\\Loops", "C:\\Kicks", "c:\\loops", "C:\\Pads"}));
  EXPECT_THAT(Entries(dialog.Favorites()), ElementsAre("C:\\Kicks", "c:\\loops", "C:\\Pads"));
  // Its own list back into itself.
  dialog.SetFavorites(dialog.Favorites());
  // A setter that emptied its list before reading an argument that refers to that same list would
  // leave nothing here.
  EXPECT_THAT(Entries(dialog.Favorites()), ElementsAre("C:\\Kicks", "c:\\loops", "C:\\Pads"));
}

TEST(FavoriteList, OnlyAListSetFromOutsideGoesOnToTheAssociatedDialog) {
  TFavOpenDialog open;
  TFavSaveDialog save;
  // The two dialogs point at each other, so a list that is passed on must not be passed back, or
  // the calls would never end.
  open.SetAssociated(&save);
  save.SetAssociated(&open);
  open.SetFavorites(ListOf({"C:\\A", "C:\\B"}));
  EXPECT_THAT(Entries(save.Favorites()), ElementsAre("C:\\A", "C:\\B"));
  // The overload with the leading 0 changes only this dialog's list: the other still holds A and
  // B.
  open.SetFavorites(0, ListOf({"C:\\C"}));
  EXPECT_THAT(Entries(save.Favorites()), ElementsAre("C:\\A", "C:\\B"));
}

TEST(FavoriteList, ADialogThatGoesIsForgottenByTheOneAssociatedWithIt) {
  TFavOpenDialog open;
  {
    TFavSaveDialog save;
    open.SetAssociated(&save);
    save.SetAssociated(&open);
    // Proves the link existed, so that the null pointer after the block can only mean it was
    // cleared.
    ASSERT_EQ(open.Associated(), &save);
  }
  EXPECT_EQ(open.Associated(), nullptr);
  open.SetFavorites(ListOf({"C:\\A"}));  // must not reach the freed dialog
  EXPECT_THAT(Entries(open.Favorites()), ElementsAre("C:\\A"));
}

// --- the registry ------------------------------------------------------------------------------------

constexpr char TestKey[] = "Software\\OrvaneTests\\Favorite dirs";

// The key outlives the process, so cleaning up front also removes what an aborted run left behind.
class FavoriteRegistry : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    TRegistry registry;
    // Passing false opens the parent only if it exists. The name deleted is relative to that
    // parent and must match the last part of TestKey.
    if (registry.OpenKey("Software\\OrvaneTests", false)) registry.DeleteKey("Favorite dirs");
  }
  // Runs Store on the test key, made when missing.
  static void Store(const std::function<void(TRegistry&)>& Write) {
    TRegistry registry;
    // A failed assertion here returns from this helper only; the calling test carries on.
    ASSERT_TRUE(registry.OpenKey(TestKey, true));
    Write(registry);
  }
};

TEST_F(FavoriteRegistry, SavingAShorterListLeavesTheOldValuesWhichLoadingIgnores) {
  TFavOpenDialog dialog;
  dialog.SetFavorites(ListOf({"C:\\1", "C:\\2", "C:\\3", "C:\\4", "C:\\5"}));
  dialog.SaveFavorites(HKEY_CURRENT_USER, TestKey);
  // The second save rewrites "Count" and the values "0" to "2", while "3" and "4" keep the entries
  // of the first.
  dialog.SetFavorites(ListOf({"D:\\a", "D:\\b", "D:\\c"}));
  dialog.SaveFavorites(HKEY_CURRENT_USER, TestKey);
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(TestKey));
    EXPECT_EQ(registry.ReadInteger("Count"), 3);
    EXPECT_EQ(registry.ReadString("0"), "D:\\a");
    EXPECT_EQ(registry.ReadString("3"), "C:\\4");
    EXPECT_EQ(registry.ReadString("4"), "C:\\5");
  }
  // A fresh dialog starts without these entries, so they can only come from the registry.
  TFavOpenDialog other;
  other.LoadFavorites(HKEY_CURRENT_USER, TestKey);
  EXPECT_THAT(Entries(other.Favorites()), ElementsAre("D:\\a", "D:\\b", "D:\\c"));
}

// The stored list is taken as it stands: no limit and no duplicate test.
TEST_F(FavoriteRegistry, LoadingKeepsEveryStoredEntry) {
  Store([](TRegistry& r) {
    r.WriteInteger("Count", 3);
    r.WriteString("0", "C:\\A");
    r.WriteString("1", "c:\\a");
    r.WriteString("2", "C:\\B");
  });
  TFavOpenDialog dialog;
  // The limit is set before loading, yet all three entries arrive, including the two that differ
  // only in case.
  dialog.SetMaxCount(2);
  dialog.LoadFavorites(HKEY_CURRENT_USER, TestKey);
  EXPECT_THAT(Entries(dialog.Favorites()), ElementsAre("C:\\A", "c:\\a", "C:\\B"));
}

// A count larger than what is stored ends at the first missing entry, and one that is no number
// counts as none.
TEST_F(FavoriteRegistry, LoadingTrustsNoCountBeyondTheStoredEntries) {
  struct Case {
    const char* Name;
    std::function<void(TRegistry&)> Store;
    std::vector<std::string> Loaded;
  };
  const Case cases[] = {
      {"count past the entries",
       [](TRegistry& r) {
         // Value "2" is missing, so reading stops there and "3" is never reached, whatever the
         // count says.
         r.WriteInteger("Count", 1000000);
         r.WriteString("0", "C:\\A");
         r.WriteString("1", "C:\\B");
         r.WriteString("3", "C:\\D");
       },
       {"C:\\A", "C:\\B"}},
      {"an entry of another type ends the list",
       [](TRegistry& r) {
         r.WriteInteger("Count", 3);
         r.WriteString("0", "C:\\A");
         // The value exists but is not a string, which ends the list just as a missing one does;
         // "2" is not loaded.
         r.WriteInteger("1", 7);
         r.WriteString("2", "C:\\C");
       },
       {"C:\\A"}},
      {"a negative count is an empty list", [](TRegistry& r) { r.WriteInteger("Count", -4); }, {}},
      {"a count that is no number", [](TRegistry& r) { r.WriteString("Count", "many"); }, {"C:\\Old"}},
      {"no count", [](TRegistry& r) { r.WriteString("0", "C:\\A"); }, {"C:\\Old"}},
  };
  for (const Case& c : cases) {
    // Without this, the case with no count would find the "Count" of the case before it.
    Clean();
    Store(c.Store);
    TFavOpenDialog dialog;
    // The old entry tells an emptied list from an untouched one: a count of -4 clears it, while a
    // missing or textual count leaves it.
    dialog.SetFavorites(ListOf({"C:\\Old"}));
    dialog.LoadFavorites(HKEY_CURRENT_USER, TestKey);
    EXPECT_THAT(Entries(dialog.Favorites()), ElementsAreArray(c.Loaded)) << c.Name;
  }
}

TEST_F(FavoriteRegistry, AMissingKeyKeepsTheListAndStillSharesIt) {
  TFavOpenDialog open;
  TFavSaveDialog save;
  open.SetAssociated(&save);
  // Set without sharing, so the other dialog can only get the entry from the load that follows.
  open.SetFavorites(0, ListOf({"C:\\Kept"}));
  open.LoadFavorites(HKEY_CURRENT_USER, TestKey);
  EXPECT_THAT(Entries(open.Favorites()), ElementsAre("C:\\Kept"));
  EXPECT_THAT(Entries(save.Favorites()), ElementsAre("C:\\Kept"));
  TRegistry registry;
  // Loading must not create the key it failed to find.
  EXPECT_FALSE(registry.OpenKeyReadOnly(TestKey));
}

// --- texts -------------------------------------------------------------------------------------------

TEST(FavoriteTexts, TheSaveDialogTakesTheExtensionOfASingleTypePattern) {
  TFavSaveDialog dialog;
  // Captions and patterns alternate, and the index counts these pairs from 1. Of the four, only
  // the first has a single pattern with a definite extension; the other indexes tested lie outside
  // the list.
  dialog.SetFilter("Wave (*.wav)|*.wav|Audio|*.wav;*.mp3|Any file|*.*|Bare|readme||");
  const std::pair<int, const char*> cases[] = {{1, ".wav"}, {2, ""}, {3, ""}, {4, ""},
                                               {5, ""},     {6, ""}, {0, ""}, {-1, ""}};
  for (const auto& [index, extension] : cases) EXPECT_EQ(dialog.FilterExt(index), extension) << index;

  // Only a dot in the last path component counts, and the last such dot wins: "a.b.c" gives ".c",
  // while the dot in the folder "a.b" is ignored.
  const std::pair<const char*, const char*> names[] = {{"take1.aif", ".aif"},  {"take1", ""},
                                                       {"C:\\a.b\\take1", ""}, {"C:take", ""},
                                                       {"a.b.c", ".c"},        {".wav", ".wav"}};
  for (const auto& [name, extension] : names) EXPECT_EQ(FileNameExt(name), extension) << name;
}

TEST(FavoriteTexts, TheListShowsDisplayNamesOrFullPathsButAlwaysADriveName) {
  const std::string folder = test::ScratchFolder("Orvane Loops");
  TFavOpenDialog dialog;
  EXPECT_EQ(dialog.FavoriteCaption(folder), "Orvane Loops");
  const std::string drive = dialog.FavoriteCaption("C:");
  // The drive's display name varies between machines, so the test asks only that there is one and
  // that it is not the bare root path.
  EXPECT_FALSE(drive.empty());
  EXPECT_NE(drive, "C:\\");
  dialog.SetShowFullPath(true);
  // Full paths are shown with a trailing backslash; the drive's caption stays the same in both
  // modes.
  EXPECT_EQ(dialog.FavoriteCaption(folder), folder + "\\");
  EXPECT_EQ(dialog.FavoriteCaption("C:"), drive);
}

}  // namespace
}  // namespace orv
