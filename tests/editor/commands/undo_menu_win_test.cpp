#include <string>
#include <vector>

#include "../../ui/menus/menu_support.h"
#include "audio/base/progress.h"
#include "command_table.h"

namespace orv::commandtest {
namespace {

class UndoMenuTest : public CommandTableTest {
 protected:
  void SetUp() override {
    CommandTableTest::SetUp();
    AttachSample(1000);
    Editor.ResetUndo();
  }
  void TearDown() override {
    ProgressHook = nullptr;
    CommandTableTest::TearDown();
  }
  // The history as the submenu shows it when it opens: captions, "*" marking the default entry.
  std::string History() {
    Editor.UndoHistMenu->Click();
    std::string text;
    for (int i = 0; i < Editor.UndoHistMenu->Count(); ++i) {
      const TMenuItem& item = Editor.UndoHistMenu->Items(i);
      text += (item.Default() ? "*" : "") + item.Caption() + "|";
    }
    return text;
  }
  std::string Captions() {
    Editor.UpdateEditMenus();
    return Editor.UndoMenu->Caption() + (Editor.UndoMenu->Enabled() ? "" : " (off)") + " / " +
           (Editor.UndoBackMenu->Visible() ? Editor.UndoBackMenu->Caption() : "-");
  }
};

// Three edits, then three steps back with "Undo backwards", then one jump forward to the newest.
TEST_F(UndoMenuTest, StepsBackAndJumpsThroughTheHistory) {
  const TSampleState start = StateOf(Sample, Editor);
  Press(*Editor.WSilenceMenu);  // A
  const TSampleState afterA = StateOf(Sample, Editor);
  Press(*Editor.WClearMenu);  // B
  Press(*Editor.WDelMenu);    // C
  const TSampleState afterC = StateOf(Sample, Editor);
  EXPECT_EQ(Captions(), "Undo delete / -");
  EXPECT_EQ(History(), "Last reset|Insert silence|Clear|*Delete|");

  Press(*Editor.UndoBackMenu);
  EXPECT_EQ(Captions(), "Redo delete / Undo clear");
  Press(*Editor.UndoBackMenu);
  EXPECT_EQ(StateDifference(StateOf(Sample, Editor), afterA), "");
  EXPECT_EQ(Captions(), "Redo clear / Undo insert silence");
  Press(*Editor.UndoBackMenu);
  EXPECT_EQ(StateDifference(StateOf(Sample, Editor), start), "");
  EXPECT_EQ(Captions(), "Redo insert silence / -");
  EXPECT_EQ(History(), "*Last reset|Insert silence|Clear|Delete|");

  // The newest entry redoes all three in one pass, newest last.
  std::vector<std::string> captions;
  ProgressHook = [&](const void*, int, int) { captions.push_back(ProgressCaption); };
  TMenuItem& newest = Editor.UndoHistMenu->Items(Editor.UndoHistMenu->Count() - 1);
  Ends.clear();
  newest.Click();
  EXPECT_EQ(captions, (std::vector<std::string>{"Restoring insert silence...", "Restoring clear...",
                                                "Restoring delete..."}));
  EXPECT_EQ(StateDifference(StateOf(Sample, Editor), afterC), "");
  EXPECT_EQ(Ends, std::vector<TMEUpdate>{MEUpdate_All});
  EXPECT_EQ(History(), "Last reset|Insert silence|Clear|*Delete|");

  // A new edit after two steps back drops them.
  Press(*Editor.UndoBackMenu);
  Press(*Editor.UndoBackMenu);
  Press(*Editor.WCutMenu);
  EXPECT_EQ(History(), "Last reset|Insert silence|*Cut|");
}

// Entries carry their position and the time they were stored.
TEST_F(UndoMenuTest, HistoryEntries) {
  Press(*Editor.WClearMenu);
  History();
  ASSERT_EQ(Editor.UndoHistMenu->Count(), 2);
  const TMenuItem& entry = Editor.UndoHistMenu->Items(1);
  EXPECT_EQ(entry.Tag(), 0);
  EXPECT_EQ(Editor.UndoHistMenu->Items(0).Tag(), 1);
  EXPECT_EQ(MenuItemFlags(entry) & qmfNormalCaption, qmfNormalCaption);
  EXPECT_EQ(entry.Hint().substr(0, 3), "|^^");
  EXPECT_GT(entry.Hint().size(), std::string("|^^^Clear").size());
  EXPECT_EQ(entry.Hint().substr(entry.Hint().size() - 6), "^Clear");
}

// From the window's undo button the history opens on its own, under its title; a click on an entry
// goes back there once the menu has closed.
TEST_F(UndoMenuTest, TheHistoryOnItsOwn) {
  Press(*Editor.WClearMenu);
  const TSampleState afterClear = StateOf(Sample, Editor);
  Press(*Editor.WDelMenu);
  std::string captions;
  TQuickPopupMenu& menu = Editor.WAVOptionsMenu;
  const bool closed = test::RunScripted(menu, 200, 200,
                                        {[&] { return menu.WindowCount() == 1; }, test::Do([&] {
                                           TQuickPopupMenuWindow& window = menu.Windows(0);
                                           for (int i = 0; i < window.MenuItem().Count(); ++i)
                                             captions += window.MenuItem().Items(i).Caption() + "|";
                                           test::PostClickAt(window, window.MenuItem().Items(2));
                                         }),
                                         [] { return false; }},
                                        Editor.UndoHistMenu);
  test::Pump();
  EXPECT_TRUE(closed);
  EXPECT_EQ(captions, "-Undo history|Last reset|Clear|Delete|");
  EXPECT_EQ(Editor.GetUndoPos(), 1);
  EXPECT_EQ(StateDifference(StateOf(Sample, Editor), afterClear), "");
}

// With large samples excluded, an edit of more than a megabyte of audio starts the history over.
TEST_F(UndoMenuTest, NoAudioUndoForLargeSamples) {
  Press(*Editor.NoAudioUndoMenu);
  ASSERT_TRUE(Editor.GetNoAudioUndo());
  Press(*Editor.WClearMenu);  // 4000 bytes: kept
  EXPECT_EQ(Captions(), "Undo clear / -");

  AttachSample(300000);  // 1.2 MB of 16-bit stereo
  Press(*Editor.WClearMenu);
  EXPECT_EQ(History(), "*Last reset|");
  EXPECT_EQ(Captions(), "Undo (off) / -");
  Press(*Editor.NoAudioUndoMenu);
  EXPECT_FALSE(Editor.GetNoAudioUndo());
}

}  // namespace
}  // namespace orv::commandtest
