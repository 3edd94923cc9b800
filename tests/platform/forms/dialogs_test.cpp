#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms_test_support.h"
#include "platform/forms/application.h"
#include "platform/forms/color_dialog.h"
#include "platform/forms/file_dialogs.h"
#include "platform/forms/panel.h"
#include "platform/forms/timer.h"
#include "platform/forms/win_text.h"

namespace orv {
namespace {

std::string TempFolder() {
  wchar_t path[MAX_PATH];
  GetTempPathW(MAX_PATH, path);
  std::string folder = Narrow(path);
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

void PressOk(HWND Dialog) { PostMessageW(GetDlgItem(Dialog, IDOK), BM_CLICK, 0, 0); }

// Runs Step inside the dialog's loop once the dialog is on the screen and takes input (or after two
// seconds, so that a dialog that never gets there fails the test instead of hanging it). It polls on a
// timer, whose ticks come after the input that is waiting.
void WhenShown(std::function<HWND()> Window, std::function<void()> Step) {
  static std::vector<std::unique_ptr<TTimer>> waiting;
  TTimer* timer = waiting.emplace_back(std::make_unique<TTimer>()).get();
  auto tries = std::make_shared<int>(200);
  timer->SetInterval(10);
  timer->SetOnTimer([timer, tries, Window = std::move(Window), Step = std::move(Step)](TObject&) {
    HWND window = Window();
    if (--*tries > 0 && !(window && IsWindowVisible(window) && IsWindowEnabled(window))) return;
    timer->SetEnabled(false);
    // The timer goes once its own tick has returned.
    Application().Post([timer] {
      std::erase_if(waiting, [timer](const std::unique_ptr<TTimer>& t) { return t.get() == timer; });
    });
    Step();
  });
}

// The dialog runs its own modal loop; the test acts from inside it, as a user would, through the
// notifications the dialog sends.
TEST(FileDialogs, AnOpenDialogWithACustomAreaReturnsTheChosenFile) {
  const std::string file = TempFolder() + "\\take.wav";
  std::ofstream(Narrow(Wide(file))) << "RIFF";
  TOpenDialog dialog;
  dialog.SetFilter("Microsoft wave file (*.wav)|*.wav|All files|*.*");
  dialog.SetOptions(ofFileMustExist | ofHideReadOnly);
  dialog.SetInitialDir(TempFolder());
  dialog.SetTemplate(TDialogTemplate{222, 73, 48});
  TPanel strip;
  strip.SetBevelOuter(bvNone);
  RECT area{};
  bool stripInArea = false;
  std::string folderSeen;
  int closes = 0;
  dialog.OnShow = [&](TObject&) {
    GetClientRect(dialog.TemplateHandle(), &area);
    strip.SetBounds(0, area.bottom - 30, 200, 30);
    strip.SetParentWindow(dialog.TemplateHandle());
    stripInArea = GetParent(strip.Handle()) == dialog.TemplateHandle();
    WhenShown([&] { return dialog.Handle(); },
              [&] {
                dialog.SetFileNameText("take.wav");
                folderSeen = dialog.CurrentFolder();
                PressOk(dialog.Handle());
              });
  };
  dialog.OnClose = [&](TObject&) {
    ++closes;
    strip.SetParentWindow(nullptr);
  };
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), file);
  EXPECT_TRUE(stripInArea);
  EXPECT_GT(area.bottom, 0);
  EXPECT_EQ(folderSeen, TempFolder());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST(FileDialogs, CancellingLeavesTheFileNameAlone) {
  TOpenDialog dialog;
  dialog.SetFileName("old.wav");
  dialog.OnShow = [&](TObject&) {
    WhenShown([&] { return dialog.Handle(); },
              [&] { PostMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0); });
  };
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "old.wav");
}

// A save dialog follows the file type that the user picks, and appends the default extension.
TEST(FileDialogs, ASaveDialogReportsTypeChangesAndAddsTheDefaultExtension) {
  TSaveDialog dialog;
  dialog.SetFilter("Microsoft wave file (*.wav)|*.wav|Microsoft compressed wave file (*.wav)|*.wav");
  dialog.SetFilterIndex(1);
  dialog.SetDefaultExt(".wav");
  dialog.SetInitialDir(TempFolder());
  int typeSeen = 0;
  dialog.OnTypeChange = [&](TObject&) { typeSeen = dialog.FilterIndex(); };
  dialog.OnShow = [&](TObject&) {
    WhenShown([&] { return dialog.Handle(); },
              [&] {
                // The user opens the list of file types, moves to the next and takes it.
                SetForegroundWindow(dialog.Handle());
                SetFocus(GetDlgItem(dialog.Handle(), 0x470));  // cmb1
                INPUT keys[6]{};
                const WORD strokes[] = {VK_F4, VK_DOWN, VK_RETURN};
                for (int i = 0; i < 6; ++i) {
                  keys[i].type = INPUT_KEYBOARD;
                  keys[i].ki.wVk = strokes[i / 2];
                  keys[i].ki.dwFlags = (i % 2) ? KEYEVENTF_KEYUP : 0;
                }
                SendInput(6, keys, sizeof(INPUT));
                WhenShown([&] { return typeSeen ? dialog.Handle() : nullptr; },
                          [&] {
                            dialog.SetFileNameText("fresh");
                            PressOk(dialog.Handle());
                          });
              });
  };
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(typeSeen, 2);
  EXPECT_EQ(dialog.FilterIndex(), 2);
  EXPECT_EQ(dialog.FileName(), TempFolder() + "\\fresh.wav");
}

TEST(ColorDialog, ShowsTheColourAndCustomColoursAndReturnsTheChoice) {
  TColorDialog dialog;
  dialog.SetColor(0x345678);
  dialog.SetOptions(cdFullOpen);
  dialog.CustomColors().SetValue("ColorA", "00112233");
  dialog.OnShow = [&](TObject&) {
    WhenShown([&] { return dialog.Handle(); }, [&] { PressOk(dialog.Handle()); });
  };
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Color(), 0x345678u);
  EXPECT_EQ(dialog.CustomColors().Value("ColorA"), "00112233");
  EXPECT_EQ(dialog.CustomColors().Value("ColorP"), "00FFFFFF");
}

}  // namespace
}  // namespace orv
