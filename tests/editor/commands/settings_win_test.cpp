// The editor's settings in the real registry under a key of the tests' own, and the recent files of
// the File menu.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "editor/frame/editor_settings.h"
#include "platform/forms/reg_ini_file.h"
#include "platform/forms/registry.h"

namespace orv::commandtest {
namespace {

// Erase deletes this key before and after each test, so it must name a place that holds nothing
// worth keeping.
constexpr char TestKey[] = "Software\\Quorvex\\Shared\\Plugins\\Orvane Tests\\Editor settings";

// Makes inherited members public, so a test can set them directly before a save and read them
// after a load.
class TSettingsFrame : public TCommandFrame {
 public:
  using TMEnvEditor::NoAudioUndo;
  using TMEnvEditor::ShowPoints;
  using TMEnvEditor::SnapKind;
  using TMEnvEditor::SpecGradient;
  using TMEnvEditor::SpecHQ;
  using TMEnvEditor::SpecMaxBands;
  using TMEnvEditor::SpecNatView;
  using TMEnvEditor::ViewGradient;
  using TMEnvEditor::ViewLoop;
  using TMEnvEditor::ViewRegions;
  using TMEnvEditor::ViewScrollerAbove;
  using TMEnvEditor::ViewTimeS;
  using TMEnvEditor::VisMode;
};

class Settings : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Clears what a run that stopped before TearDown may have left, so each test starts from the
    // defaults.
    Erase();
    SetPlugRegKey(TestKey);
    // The list outlives the frame, and one that is already loaded is not read again, so it has to
    // be emptied for each test.
    RecentFiles().clear();
    Editor.OnDispatcher = [this](TMEnvEditorCore&, int ID, int, int) {
      Dispatched.push_back(ID);
      return 0;
    };
  }
  void TearDown() override {
    // With an empty key name LoadSaveSettings writes nothing, so a later save cannot bring back
    // the key erased below.
    SetPlugRegKey("");
    RecentFiles().clear();
    Erase();
    std::error_code ignored;
    std::filesystem::remove_all(Scratch(), ignored);
    CommandTest::TearDown();
  }
  static void Erase() {
    TRegistry registry;
    registry.DeleteKey(TestKey);
  }
  static std::filesystem::path Scratch() { return std::filesystem::temp_directory_path() / "OrvaneRecent"; }
  // Creates an empty file, because loading the recent files drops names that have no file on disk.
  static std::string Touch(const std::string& Name) {
    std::filesystem::create_directories(Scratch());
    std::string path = (Scratch() / Name).string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file) std::fclose(file);
    return path;
  }
  // The File menu's title of the recent files, and what follows it.
  void MakeRecentTitle() {
    // A title the frame already has is kept. A new one goes last in the menu, so whatever follows
    // it is a recent file.
    if (!Editor.LastFilesMenu)
      Editor.LastFilesMenu =
          &AddQuickMenuItem(*Editor.FileMenu, Editor.FileMenu->Count(), "-Recent projects", {});
  }

  std::vector<int> Dispatched;
};

// Every switch, value and button state comes back in a fresh frame, the boxes through their own
// handlers, and the owner hears that the view changed.
TEST_F(Settings, WhatOneFrameSavesTheNextOneLoads) {
  TSettingsFrame f;
  f.ViewRegions = false;
  f.ViewLoop = false;
  f.ViewScrollerAbove = true;
  f.ViewGradient = true;
  f.ViewTimeS = true;
  f.NoAudioUndo = true;
  f.SpecHQ = false;
  f.SpecNatView = true;
  f.SnapKind = skZeroCross;
  f.VisMode = vmSpectrum;
  f.SpecMaxBands = 128;
  f.SpecGradient = "Ice";
  f.FreezeBtn.SetDown(true);
  f.SlideBtn.SetDown(false);
  f.LoadSaveSettings(true);
  {
    // Switches are stored as "0" or "1" and an enumeration as its number, here 3 for skZeroCross.
    // The block closes this reader before the second frame loads.
    TRegIniFile reg(TestKey);
    EXPECT_EQ(reg.ReadString("Environment", "ViewRegions", ""), "0");
    EXPECT_EQ(reg.ReadString("Environment", "SnapKind", ""), "3");
    EXPECT_EQ(reg.ReadString("Environment", "FreezeBtn", ""), "1");
    EXPECT_EQ(reg.ReadString("Environment", "SpecGradient", ""), "Ice");
  }

  TSettingsFrame fresh;
  int dispatches = 0;
  fresh.OnDispatcher = [&](TMEnvEditorCore&, int ID, int, int) {
    // The comparison adds 1 for a view change and 0 for any other ID; the running count is also
    // the handler's result.
    return dispatches += ID == MEDispatch_ViewChanged;
  };
  fresh.BuildCommandMenus();
  fresh.LoadSaveSettings(false);
  EXPECT_FALSE(fresh.ViewRegions);
  EXPECT_FALSE(fresh.ViewLoop);
  EXPECT_TRUE(fresh.ViewScrollerAbove);
  EXPECT_TRUE(fresh.ViewGradient);
  EXPECT_TRUE(fresh.ViewTimeS);
  EXPECT_TRUE(fresh.GetNoAudioUndo());
  EXPECT_FALSE(fresh.SpecHQ);
  EXPECT_TRUE(fresh.SpecNatView);
  EXPECT_EQ(fresh.GetSnapKind(), skZeroCross);
  EXPECT_EQ(fresh.GetVisMode(), vmSpectrum);
  EXPECT_EQ(fresh.SpecMaxBands, 128);
  EXPECT_EQ(fresh.GetSpecGradient(), "Ice");
  EXPECT_TRUE(fresh.FreezeBtn.Down());
  EXPECT_FALSE(fresh.ShowPoints);  // the freeze button's handler ran
  EXPECT_FALSE(fresh.SlideBtn.Down());
  // One notice is enough; the test leaves open how many a load sends.
  EXPECT_GE(dispatches, 1);
}

// Stored values that index menus or size buffers are taken only inside their range.
TEST_F(Settings, AStoredValueOutOfRangeKeepsTheDefault) {
  // Each bad value is stored alone. For SpecMaxBands, 31 and 4096 are refused, while the round
  // trip above accepts 128 and the default is 512.
  struct {
    const char* Name;
    const char* Stored;
  } const cases[] = {
      {"SnapKind", "5"},          {"SnapKind", "-1"},       {"VisMode", "2"},
      {"VisMode", "-2147483648"}, {"SpecMaxBands", "0"},    {"SpecMaxBands", "31"},
      {"SpecMaxBands", "4096"},   {"SpecMaxBands", "-512"}, {"SpecGradient", "..\\..\\Windows\\x"},
      {"SpecGradient", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " " + c.Stored);
    // Without this the bad value of the previous case would still be stored and could hide which
    // one failed.
    Erase();
    {
      TRegIniFile reg(TestKey);
      reg.WriteString("Environment", c.Name, c.Stored);
    }
    TSettingsFrame fresh;
    fresh.LoadSaveSettings(false);
    EXPECT_EQ(fresh.GetSnapKind(), skGrid);
    EXPECT_EQ(fresh.GetVisMode(), vmWaveform);
    EXPECT_EQ(fresh.SpecMaxBands, 512);
    EXPECT_EQ(fresh.GetSpecGradient(), "Furnace");
  }
}

TEST_F(Settings, WithoutAKeyNothingIsReadOrWrittenAndNoRecentFilesShow) {
  SetPlugRegKey("");
  Editor.LoadSaveSettings(true);
  Editor.LoadSaveSettings(false);
  // SetUp erased the key, so its absence here shows that the save did not create it.
  EXPECT_FALSE(TRegistry().KeyExists(TestKey));
  EXPECT_TRUE(RecentFiles().empty());
  EXPECT_TRUE(Dispatched.empty());
  Editor.AddRecentFile("C:\\take.wav");
  EXPECT_TRUE(RecentFiles().empty());
  MakeRecentTitle();
  Editor.FileMenuClick(*Editor.FileMenu);
  EXPECT_FALSE(Editor.LastFilesMenu->Visible());
  // The title is still the last item, so opening the menu added nothing after it.
  EXPECT_EQ(Editor.LastFilesMenu->MenuIndex(), Editor.FileMenu->Count() - 1);
}

// Names of files that are gone are dropped when the list is read, once a process: a second load reads
// it no more.
TEST_F(Settings, RecentFilesAreReadOnceAndSavedWhole) {
  const std::string kick = Touch("kick.wav"), snare = Touch("snare.wav"), hat = Touch("hat.wav");
  {
    TRegIniFile reg(TestKey);
    reg.WriteString("MRU", "0", kick);
    // This file is never created, so its name is dropped and the later ones move up: stored
    // entries 0, 2 and 5 land in slots 0, 1 and 2.
    reg.WriteString("MRU", "1", (Scratch() / "gone.wav").string());
    reg.WriteString("MRU", "2", snare);
    reg.WriteString("MRU", "5", hat);
  }
  Editor.LoadSaveSettings(false);
  // The list is filled up to ten slots with empty names.
  ASSERT_EQ(RecentFiles().size(), 10u);
  EXPECT_EQ(RecentFiles()[0], kick);
  EXPECT_EQ(RecentFiles()[1], snare);
  EXPECT_EQ(RecentFiles()[2], hat);
  EXPECT_EQ(RecentFiles()[3], "");

  {
    TRegIniFile reg(TestKey);
    // Changes the stored list behind the editor's back; slot 0 staying kick proves that the second
    // load did not read it.
    reg.WriteString("MRU", "0", hat);
  }
  Editor.LoadSaveSettings(false);
  EXPECT_EQ(RecentFiles()[0], kick);

  // Snare moves from slot 1 to the front, turning kick, snare, hat into snare, kick, hat.
  Editor.AddRecentFile(snare);
  Editor.LoadSaveSettings(true);
  TRegIniFile reg(TestKey);
  EXPECT_EQ(reg.ReadString("MRU", "0", ""), snare);
  EXPECT_EQ(reg.ReadString("MRU", "1", ""), kick);
  EXPECT_EQ(reg.ReadString("MRU", "2", ""), hat);
  EXPECT_TRUE(reg.ValueExists("MRU", "9"));
  // The default "x" tells a stored empty name from a missing one: unused slots are written too,
  // which also overwrites the old entry 5.
  EXPECT_EQ(reg.ReadString("MRU", "9", "x"), "");
}

// Opening the File menu rebuilds the items after the title, newest first, as often as it opens.
TEST_F(Settings, TheFileMenuShowsTheRecentFilesByNameNewestFirst) {
  // Comes before the additions, since AddRecentFile leaves a list that was never loaded empty in
  // the test without a key.
  Editor.LoadSaveSettings(false);
  MakeRecentTitle();
  Editor.AddRecentFile("C:\\Takes\\first.wav");
  Editor.AddRecentFile("D:\\second take.wav");
  // A name already in the list moves to the front instead of appearing twice, so two items are
  // expected.
  Editor.AddRecentFile("C:\\Takes\\first.wav");
  TMenuItem& menu = *Editor.FileMenu;
  ASSERT_TRUE(menu.OnClick);
  menu.OnClick(menu);  // the submenu opens
  const int title = Editor.LastFilesMenu->MenuIndex();
  EXPECT_TRUE(Editor.LastFilesMenu->Visible());
  // The title's index plus one counts the items up to the title, and the two files make it title +
  // 3.
  ASSERT_EQ(menu.Count(), title + 3);
  for (int i = 0; i < 2; ++i) {
    const auto& item = static_cast<const TQuickMenuItem&>(menu.Items(title + 1 + i));
    EXPECT_EQ(item.Caption(), i == 0 ? "first.wav" : "second take.wav");
    // The tag is the file's slot in RecentFiles.
    EXPECT_EQ(item.Tag(), i);
    EXPECT_EQ(item.Flags, qmfNormalCaption);
  }
  // Opening again replaces the old items; appending would give title + 5.
  Editor.FileMenuClick(menu);
  EXPECT_EQ(menu.Count(), title + 3);

  // An item whose entry has gone since the menu was built loads nothing.
  TMenuItem& second = menu.Items(title + 2);
  // Keeps ten slots but empties them, so the second item's tag, 1, now leads to an empty name. The
  // click must precede the next FileMenuClick, which takes that item out of the menu.
  RecentFiles().assign(10, "");
  Editor.RecentFileClick(second);
  Editor.FileMenuClick(menu);
  EXPECT_EQ(menu.Count(), title + 1);
  EXPECT_FALSE(Editor.LastFilesMenu->Visible());
}

TEST_F(Settings, ExportingRegionsIsOfferedOnlyWithRegions) {
  if (!Editor.SaveRegionsMenu)
    Editor.SaveRegionsMenu =
        &AddQuickMenuItem(*Editor.FileMenu, Editor.FileMenu->Count(), "Export &regions as...", {});
  AttachSample(4410);
  Editor.FileMenuClick(*Editor.FileMenu);
  EXPECT_FALSE(Editor.SaveRegionsMenu->Enabled());
  Sample.AddRegion("Verse", 100, 2000);
  // The entry's state is worked out when the menu opens, so the new region shows only after
  // another click.
  Editor.FileMenuClick(*Editor.FileMenu);
  EXPECT_TRUE(Editor.SaveRegionsMenu->Enabled());
}

}  // namespace
}  // namespace orv::commandtest
