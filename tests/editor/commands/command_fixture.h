// A frame of the plug-in window's size on a form, with its command menus built and a bracket
// recorder: every update that opens closes once. The commands' tests fire items through the menus as
// the user's click or shortcut would.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "../frame/test_editor.h"
#include "editor/frame/env_editor.h"
#include "platform/forms/form.h"
#include "ui/base/mouse_capture.h"

namespace orv::commandtest {

// The frame with its inner state open to the tests.
class TCommandFrame : public TMEnvEditor {
 public:
  using TMEnvEditor::HoverRegion;
  using TMEnvEditor::SelEnd;
  using TMEnvEditor::SelStart;
};

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeMouseCapture();
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(20, 20, 760, 220);
    Editor.SetParent(&Form);
    Editor.SetBounds(0, 0, 720, 171);
    Editor.BuildCommandMenus();
    // An audio undo step opens its own bracket inside a command's; the owner's lock is re-entrant, so
    // brackets may nest as long as each closes.
    Editor.OnBeginUpdate = [this](TMEnvEditorCore&, bool) { ++Depth; };
    Editor.OnEndUpdate = [this](TMEnvEditorCore&, TMEUpdate ID) {
      --Depth;
      EXPECT_GE(Depth, 0) << "an update closed twice";
      Ends.push_back(ID);
    };
    Form.Show();
  }
  void TearDown() override {
    EXPECT_EQ(Depth, 0) << "an update was left open";
    EndMouseCapture();
    Editor.SetParent(nullptr);
  }

  void AttachSample(int Frames = 44100, int Rate = 44100, std::uint8_t Chans = 2,
                    TSampleFormat Format = sfInt16) {
    editortest::MakeSample(Sample, Frames, Rate, Chans, Format);
    Editor.AttachSample(&Sample);
    Ends.clear();
  }
  // The item of Menu whose caption is Caption (ampersands ignored), searched through the submenus.
  static TMenuItem* Find(TMenuItem& Menu, std::string_view Caption) {
    for (int i = 0; i < Menu.Count(); ++i) {
      TMenuItem& item = Menu.Items(i);
      if (StripAccelerators(item.Caption()) == StripAccelerators(Caption)) return &item;
      if (TMenuItem* found = Find(item, Caption)) return found;
    }
    return nullptr;
  }
  // Opens the sample menu's states as the menu's pop-up would, then clicks the item as the user does.
  void Fire(TMenuItem& Item) {
    Editor.WAVOptionsMenuPopup();
    if (Item.Parent() && Item.Parent()->OnClick) Item.Parent()->OnClick(*Item.Parent());
    ASSERT_TRUE(Item.Enabled()) << Item.Caption() << " is disabled";
    Item.Click();
  }

  TForm Form;
  TCommandFrame Editor;
  TWAVSample Sample;
  int Depth = 0;
  std::vector<TMEUpdate> Ends;
};

}  // namespace orv::commandtest
