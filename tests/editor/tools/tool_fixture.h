// An editor frame of the plug-in window's size with its command menus and tool launchers, a stereo
// float sample of two tones and an undo history. A test opens a tool by its shortcut and acts inside
// the dialog's modal loop, as the user would, through `WhileShown`.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "../../ui/graphics/sheet_png.h"
#include "editor/frame/editor_settings.h"
#include "editor/frame/env_editor.h"
#include "editor/tools/tool_form_win.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/registry.h"
#include "ui/base/mouse_capture.h"

namespace orv::tooltest {

inline constexpr char TestKey[] = "Software\\Quorvex\\Shared\\Plugins\\Orvane Tests\\Tool dialogs";

class TToolFrame : public TMEnvEditor {
 public:
  std::vector<std::string> Errors;

 protected:
  void ShowError(std::string_view Msg) override { Errors.emplace_back(Msg); }
};

// Frames of a stereo float sample: left a sine of LeftHz, right one of RightHz, both at Level.
inline void MakeTones(TWAVSample& Sample, int Frames, double LeftHz = 441, double RightHz = 882,
                      float Level = 0.5f, int Rate = 44100) {
  Sample.SetFormat(2, sfFloat32);
  ASSERT_TRUE(Sample.SetLength(Frames, true));
  Sample.SetSampleRate(Rate, 0);
  auto values = Sample.WritableValues<float>();
  for (int i = 0; i < Frames; ++i) {
    const double t = static_cast<double>(i) / Rate;
    values[2 * i] = Level * static_cast<float>(std::sin(2 * std::numbers::pi * LeftHz * t));
    values[2 * i + 1] = Level * static_cast<float>(std::sin(2 * std::numbers::pi * RightHz * t));
  }
}

inline std::vector<float> FloatValues(const TWAVSample& Sample) {
  const auto v = Sample.Values<float>();
  return {v.begin(), v.end()};
}

// When ORV_SHEET_DIR names a folder, writes the whole window of a shown dialog there as Name, for a
// person to look at.
inline void WriteDialogSheet(TForm& Dialog, const char* Name) {
  if (!test::SheetFolder()) return;
  RedrawWindow(Dialog.Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Application().ProcessMessages();
  RECT r;
  GetWindowRect(Dialog.Handle(), &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  TDIB shot;
  shot.CreateSize(w, h, 24, false);
  HDC dc = GetWindowDC(Dialog.Handle());
  BitBlt(shot.GetDC(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
  ReleaseDC(Dialog.Handle(), dc);
  GdiFlush();
  test::WriteSheetPng(shot, Name);
}

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeMouseCapture();
    EraseSettings();
    SetPlugRegKey(TestKey);
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(20, 20, 760, 220);
    Editor.SetParent(&Form);
    Editor.SetBounds(0, 0, 720, 171);
    Editor.BuildCommandMenus();
    Editor.BuildToolLaunchers();
    Editor.SetUndoLevels(8);
    Editor.OnBeginUpdate = [this](TMEnvEditorCore&, bool) { ++Depth; };
    Editor.OnEndUpdate = [this](TMEnvEditorCore&, TMEUpdate) { --Depth; };
    Editor.OnDispatcher = [this](TMEnvEditorCore&, int ID, int, int) {
      Dispatched.push_back(ID);
      return 0;
    };
    Editor.OnShowHint = [this](TMEnvEditorCore&, const std::string& Msg) { Hints.push_back(Msg); };
    Form.Show();
    MakeTones(Sample, 8192);
    Editor.AttachSample(&Sample);
  }
  void TearDown() override {
    EXPECT_EQ(Depth, 0) << "an update was left open";
    Editor.SetParent(nullptr);
    EndMouseCapture();
    SetPlugRegKey("");
    EraseSettings();
  }
  static void EraseSettings() {
    TRegistry registry;
    registry.DeleteKey(TestKey);
  }

  // Runs Inside with the dialog once its modal loop runs; Inside ends it (or the test fails and the
  // dialog is cancelled).
  void WhileShown(std::function<void(TMEBaseModalForm&)> Inside) {
    Shown = false;
    Application().Post([this, Inside = std::move(Inside)] {
      auto* dialog = dynamic_cast<TMEBaseModalForm*>(Application().ModalForm());
      if (!dialog) return;
      Shown = true;
      Inside(*dialog);
      if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
  }
  // The shortcut reaches the sample menu as it does from the plug-in window.
  bool Press(std::string_view ShortCut) { return Editor.WAVOptionsMenu.IsShortCut(TextToShortCut(ShortCut)); }

  TForm Form;
  TToolFrame Editor;
  TWAVSample Sample;
  int Depth = 0;
  bool Shown = false;
  std::vector<int> Dispatched;
  std::vector<std::string> Hints;
};

}  // namespace orv::tooltest
