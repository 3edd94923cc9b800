/*
 * Runs the real open and save dialogs modally and works them from inside, as a user would. Execute
 * blocks until the dialog closes, so each test sets OnShow to arm test::WhenReady, whose step runs
 * in the dialog's own loop once its window is visible and enabled. The step clicks, picks and
 * resizes, stores what it sees in locals of the test, and ends by posting the message that closes
 * the dialog. The expectations on those locals follow after Execute has returned, when the strip
 * and its controls can no longer be asked.
 */
#include "ui/dialogs/fav_dialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_support.h"

namespace orv {
namespace {

using ::testing::ElementsAre;

// Control id by which GetDlgItem finds the file type list in the dialog's window.
constexpr int FileTypeList = 0x470;

// Returns a copy, so a recorded state stays as it was while the list goes on changing.
std::vector<std::string> Entries(const TStringList& List) { return List.Strings(); }

// A press and release on a button of the strip, as the strip's window gets them.
void ClickOn(TControl& Button) {
  // The messages go to the parent's window with the button's place in it as coordinates. They are
  // sent, not posted, so the click has been handled when this returns.
  HWND strip = Button.Parent()->Handle();
  const LPARAM at = MAKELPARAM(Button.Left() + Button.Width() / 2, Button.Top() + Button.Height() / 2);
  SendMessageW(strip, WM_MOUSEMOVE, 0, at);
  SendMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(strip, WM_LBUTTONUP, 0, at);
}

// The user takes entry Index of a drop-down list: the list selects it and tells its parent.
void Pick(HWND Combo, int Index, WORD Notice = CBN_SELCHANGE) {
  // CB_SETCURSEL doesn't notify the parent by itself, so the WM_COMMAND that a real choice would
  // cause is sent by hand.
  SendMessageW(Combo, CB_SETCURSEL, static_cast<WPARAM>(Index), 0);
  SendMessageW(GetParent(Combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Combo), Notice),
               reinterpret_cast<LPARAM>(Combo));
}

RECT RectIn(HWND Window, HWND Dialog) {
  RECT r{};
  GetWindowRect(Window, &r);
  // Maps from the screen to the dialog's client area, taking the RECT as two points, so that
  // controls with different parents can be compared.
  MapWindowPoints(nullptr, Dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void Snapshot(HWND Dialog, const std::string& Name) {
  // SaveSheet copies from the screen, so everything is repainted and flushed first.
  RedrawWindow(Dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  test::SaveSheet(Dialog, Name);
}

// One run of the open dialog, acted from inside its loop as a user would: add the folder on show, go
// to a favourite, try a favourite that is gone, remove two, open a file. The list comes back to the
// dialog and to its partner when the dialog closes.
TEST(FavoriteDialogs, TheStripAddsPicksAndRemovesFolders) {
  const std::string start = test::ScratchFolder("OrvaneFavorites");
  // CreateDirectoryW makes just the last level of a path, so the outer folder has to come first.
  const std::string loops = test::ScratchFolder("OrvaneFavorites\\Loops");
  // Named but not created here: this is the favourite whose folder doesn't exist.
  const std::string gone = start + "\\Gone";
  // ofFileMustExist refuses a name without a file, so the one opened at the end has to be there.
  test::TouchFile(loops + "\\take.wav");
  TFavOpenDialog dialog;
  TFavSaveDialog partner;
  // Linked both ways; the partner is never run, yet must end up with the same favourites.
  dialog.SetAssociated(&partner);
  partner.SetAssociated(&dialog);
  dialog.SetFavorites(TStringList({loops, gone}));
  dialog.SetFilter("Microsoft wave file (*.wav)|*.wav|All files|*.*");
  dialog.SetOptions(ofFileMustExist | ofHideReadOnly);
  dialog.SetInitialDir(start);
  int folderChanges = 0;
  dialog.OnFolderChange = [&](TObject&) { ++folderChanges; };

  // Filled in by the step and checked after Execute, since Strip() is null by then.
  struct {
    bool InArea = false, LinedUp = false, RemoveOn = false, AddOnAtStart = false;
    std::string Label;
    std::vector<std::string> Shown, Added, Picked, AfterGone, AfterRemoves;
    bool AddOffAfterAdd = false, AddOffInFavourite = false, AddOnAfterRemoves = false;
    std::string FolderAfterPick, FolderAfterGone;
    int ChangesBeforeRemoves = 0, ChangesAfterRemoves = 0;
  } seen;

  dialog.OnShow = [&](TObject&) {
    test::WhenReady([&] { return dialog.Handle(); },
                    [&] {
                      HWND window = dialog.Handle();
                      TComboBox& list = *dialog.FolderList();
                      seen.InArea = GetParent(dialog.Strip()->Handle()) == dialog.TemplateHandle();
                      const RECT types = RectIn(GetDlgItem(window, FileTypeList), window);
                      const RECT folders = RectIn(list.Handle(), window);
                      const RECT ok = RectIn(GetDlgItem(window, IDOK), window);
                      // The button's left edge is in strip coordinates and has to be mapped before
                      // it can be compared with the OK button's.
                      POINT add{dialog.AddButton()->Left(), 0};
                      MapWindowPoints(dialog.Strip()->Handle(), window, &add, 1);
                      seen.LinedUp =
                          folders.left == types.left && folders.right == types.right && add.x == ok.left;
                      seen.Label = dialog.FavLabel()->Caption();
                      seen.Shown = Entries(list.Items());
                      seen.RemoveOn = dialog.RemoveButton()->Enabled();
                      seen.AddOnAtStart = dialog.AddButton()->Enabled();
                      Snapshot(window, "open_dialog");

                      // A folder is added at the front: loops, gone becomes start, loops, gone.
                      // Add then goes off, as the folder shown is now a favourite.
                      ClickOn(*dialog.AddButton());
                      seen.Added = Entries(list.Items());
                      seen.AddOffAfterAdd = !dialog.AddButton()->Enabled();

                      // Entry 1 is loops. Going there also moves it to the front, giving loops,
                      // start, gone.
                      Pick(list.Handle(), 1);
                      seen.FolderAfterPick = dialog.CurrentFolder();
                      seen.Picked = Entries(list.Items());
                      seen.AddOffInFavourite = !dialog.AddButton()->Enabled();

                      // Entry 2 is the folder that doesn't exist: the dialog stays in loops, and
                      // neither the order nor the entry changes.
                      Pick(list.Handle(), 2);
                      seen.FolderAfterGone = dialog.CurrentFolder();
                      seen.AfterGone = Entries(list.Items());

                      // The count is taken around both removals, which together must raise
                      // OnFolderChange twice. The list shrinks to loops, start and then to start
                      // alone; loops is still shown but no longer a favourite, so Add comes on
                      // again.
                      seen.ChangesBeforeRemoves = folderChanges;
                      ClickOn(*dialog.RemoveButton());  // the entry that is gone, still selected
                      list.SetItemIndex(0);
                      ClickOn(*dialog.RemoveButton());  // the folder shown
                      seen.ChangesAfterRemoves = folderChanges;
                      seen.AfterRemoves = Entries(list.Items());
                      seen.AddOnAfterRemoves = dialog.AddButton()->Enabled();

                      dialog.SetFileNameText("take.wav");
                      // Posted, so that the step finishes before the dialog starts to close.
                      PostMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
                    });
  };
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), loops + "\\take.wav");

  EXPECT_TRUE(seen.InArea);
  EXPECT_TRUE(seen.LinedUp);
  EXPECT_EQ(seen.Label, "Favorites :");
  EXPECT_THAT(seen.Shown, ElementsAre(loops, gone));
  EXPECT_TRUE(seen.RemoveOn);
  EXPECT_TRUE(seen.AddOnAtStart);
  EXPECT_THAT(seen.Added, ElementsAre(start, loops, gone));
  EXPECT_TRUE(seen.AddOffAfterAdd);
  EXPECT_EQ(seen.FolderAfterPick, loops);
  EXPECT_THAT(seen.Picked, ElementsAre(loops, start, gone));
  EXPECT_TRUE(seen.AddOffInFavourite);
  EXPECT_EQ(seen.FolderAfterGone, loops);
  EXPECT_THAT(seen.AfterGone, ElementsAre(loops, start, gone));
  EXPECT_EQ(seen.ChangesAfterRemoves, seen.ChangesBeforeRemoves + 2);
  EXPECT_THAT(seen.AfterRemoves, ElementsAre(start));
  EXPECT_TRUE(seen.AddOnAfterRemoves);

  EXPECT_EQ(dialog.Strip(), nullptr);
  EXPECT_THAT(Entries(dialog.Favorites()), ElementsAre(start));
  EXPECT_THAT(Entries(partner.Favorites()), ElementsAre(start));
}

// The dialog starts in the first favourite, and the strip stays at the bottom of a resized dialog.
TEST(FavoriteDialogs, TheOpenDialogStartsInTheFirstFavouriteAndKeepsTheStripAtTheBottom) {
  const std::string loops = test::ScratchFolder("OrvaneFavorites\\Loops");
  TFavOpenDialog dialog;
  dialog.SetFavorites(TStringList({loops}));
  dialog.SetSetInitDirFrom1st(true);
  std::string folder;
  bool addOff = false;
  int grownBy = 0, stripMovedBy = 0, stripRoom = 0;
  dialog.OnShow = [&](TObject&) {
    test::WhenReady([&] { return dialog.Handle(); },
                    [&] {
                      HWND window = dialog.Handle();
                      folder = dialog.CurrentFolder();
                      // The dialog opened in a folder that is already a favourite, so there is
                      // nothing to add.
                      addOff = !dialog.AddButton()->Enabled();
                      RECT frame{}, before{}, after{};
                      GetClientRect(window, &before);
                      // Tops are measured in the dialog's client area, so moving the window itself
                      // would not count.
                      const int top = RectIn(dialog.Strip()->Handle(), window).top;
                      GetWindowRect(window, &frame);
                      SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left,
                                   frame.bottom - frame.top + 80, SWP_NOMOVE | SWP_NOZORDER);
                      GetClientRect(window, &after);
                      // Growth is read back from the client area instead of assuming the 80 pixels
                      // asked for; the strip must move by exactly this much.
                      grownBy = after.bottom - before.bottom;
                      const int moved = RectIn(dialog.Strip()->Handle(), window).top;
                      stripMovedBy = moved - top;
                      stripRoom = after.bottom - moved;
                      PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
                    });
  };
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(folder, loops);
  EXPECT_TRUE(addOff);
  EXPECT_GT(grownBy, 0);
  EXPECT_EQ(stripMovedBy, grownBy);
  EXPECT_EQ(stripRoom, 38);
}

// The save dialog gives the typed name the extension of the type the user picks, when that type has one.
TEST(FavoriteDialogs, TheSaveDialogFollowsTheFileTypeInTheTypedName) {
  const std::string start = test::ScratchFolder("OrvaneFavorites");
  TFavSaveDialog dialog;
  dialog.SetFilter("AIFF file (*.aif)|*.aif|Microsoft wave file (*.wav)|*.wav|Audio files|*.wav;*.mp3");
  // The filter index counts from 1, the list's entries from 0; hence Type - 1 in the lambda below.
  dialog.SetFilterIndex(1);
  dialog.SetInitialDir(start);
  bool strip = false;
  std::vector<std::string> names;
  dialog.OnShow = [&](TObject&) {
    test::WhenReady([&] { return dialog.Handle(); },
                    [&] {
                      HWND types = GetDlgItem(dialog.Handle(), FileTypeList);
                      strip = dialog.Strip() && dialog.FolderList();
                      auto typeThenName = [&](const char* Typed, int Type) {
                        dialog.SetFileNameText(Typed);
                        Pick(types, Type - 1, CBN_SELENDOK);
                        names.push_back(dialog.FileNameText());
                      };
                      // The four cases in turn: another extension is replaced, a missing one is
                      // added, a type with two patterns (*.wav;*.mp3) leaves the name alone, and
                      // an empty name stays empty.
                      typeThenName("take1.aif", 2);
                      typeThenName("take1", 1);
                      typeThenName("take1.aif", 3);
                      typeThenName("", 2);
                      // The last case left the name empty, so one is put back for the picture.
                      dialog.SetFileNameText("take1.aif");
                      Snapshot(dialog.Handle(), "save_dialog");
                      PostMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
                    });
  };
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(strip);
  EXPECT_THAT(names, ElementsAre("take1.wav", "take1.aif", "take1.aif", ""));
}

}  // namespace
}  // namespace orv
