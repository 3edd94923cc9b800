/*
 * Sends real key strokes to a shown form and checks where they arrive: tab order, key preview,
 * menu shortcuts, accelerators and Escape. The system gives the strokes to the foreground window,
 * so the fixture shows the form, brings it to the front and pumps the queue before a test types.
 * The boxes write the keys they get into one shared log, whose entries the tests compare; the two
 * button classes count the characters they answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms_test_support.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/menus.h"

namespace orv {
namespace {

// Real key strokes through the system's input queue, so that shift states and characters are the
// system's own.
void Type(std::initializer_list<WORD> Keys) {
  std::vector<INPUT> inputs;
  for (WORD key : Keys) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    inputs.push_back(in);
  }
  // Keys go up in reverse order, so a modifier listed first is held throughout: {VK_CONTROL, 'O'}
  // gives Ctrl down, O down, O up, Ctrl up.
  for (auto it = Keys.end(); it != Keys.begin();) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = *--it;
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  // The condition never holds, so this pumps for about 100 ms; a stroke that should have no effect
  // gives nothing to wait for.
  test::PumpUntil([] { return false; }, 100);
}

class TFocusBox : public TCustomControl {
 public:
  explicit TFocusBox(std::vector<std::string>& Log, std::string Name) : Log_(Log), Name_(std::move(Name)) {
    SetTabStop(true);
  }

 protected:
  void KeyDown(WORD& Key, TShiftState Shift) override {
    // Logged before the base call, so a key that a handler then sets to 0 still shows in the log.
    Log_.push_back(Name_ + " down " + std::to_string(Key) + (Shift & ssCtrl ? " ctrl" : ""));
    TCustomControl::KeyDown(Key, Shift);
  }
  void KeyPress(char32_t& Key) override {
    Log_.push_back(Name_ + " char " + std::to_string(static_cast<unsigned>(Key)));
    TCustomControl::KeyPress(Key);
  }

 private:
  std::vector<std::string>& Log_;
  std::string Name_;
};

// A button-like control without a window that answers its accelerator.
class TAccelButton : public TGraphicControl {
 public:
  int Clicks = 0;

 protected:
  bool DialogChar(char32_t Key) override {
    if (!IsAccel(Key, Caption())) return false;
    ++Clicks;
    return true;
  }
};

// A close button: it answers Escape.
class TEscapeButton : public TGraphicControl {
 public:
  int Clicks = 0;

 protected:
  bool DialogChar(char32_t Key) override {
    if (Key != 27) return false;
    ++Clicks;
    return true;
  }
};

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(60, 60, 240, 120);
    A.SetBounds(10, 10, 50, 50);
    A.SetParent(&Form);
    B.SetBounds(70, 10, 50, 50);
    B.SetParent(&Form);
    C.SetBounds(130, 10, 50, 50);
    C.SetParent(&Form);
    Accel.SetCaption("&Run");
    Accel.SetBounds(190, 10, 40, 20);
    Accel.SetParent(&Form);
    Form.Show();
    SetForegroundWindow(Form.Handle());
    test::Pump();
  }
  // Declared first because the boxes keep a reference to it; the boxes come after Form and so are
  // destroyed before their parent.
  std::vector<std::string> Log;
  TForm Form;
  TFocusBox A{Log, "A"};
  TFocusBox B{Log, "B"};
  TFocusBox C{Log, "C"};
  TAccelButton Accel;
};

TEST_F(KeyboardTest, TheFirstTabStopHasTheFocusAndTabMovesThroughTheTabOrder) {
  EXPECT_TRUE(A.Focused());
  B.SetTabOrder(2);  // A, C, B
  Type({VK_TAB});
  EXPECT_TRUE(C.Focused());
  Type({VK_TAB});
  EXPECT_TRUE(B.Focused());
  Type({VK_SHIFT, VK_TAB});
  EXPECT_TRUE(C.Focused());
  C.SetTabStop(false);
  Type({VK_TAB});
  EXPECT_TRUE(B.Focused());
  EXPECT_EQ(Form.ActiveControl(), &B);
}

TEST_F(KeyboardTest, KeysGoToTheFocusedControlAndAConsumedKeyTypesNothing) {
  B.SetFocus();
  B.OnKeyDown = [](TObject&, WORD& Key, TShiftState) {
    if (Key == 'X') Key = 0;
  };
  Type({'Q'});
  Type({'X'});
  // Without Shift, Q (81) types a lower-case q (113); X (88) is logged, but the handler sets it to
  // 0 and no character follows.
  EXPECT_EQ(Log, (std::vector<std::string>{"B down 81", "B char 113", "B down 88"}));
}

TEST_F(KeyboardTest, TheFormSeesKeysFirstWhenItPreviewsThem) {
  Form.SetKeyPreview(true);
  Form.OnKeyDown = [&](TObject&, WORD& Key, TShiftState) {
    Log.push_back("form down " + std::to_string(Key));
    if (Key == VK_RETURN) Key = 0;
  };
  Type({VK_RETURN});
  Type({'Q'});
  // Return stops at the form, so A logs nothing for it; Q passes the form first and then reaches
  // A.
  EXPECT_EQ(Log, (std::vector<std::string>{"form down 13", "form down 81", "A down 81", "A char 113"}));
}

TEST_F(KeyboardTest, ShortcutsOfPopupMenusUpTheParentChainRunTheirItems) {
  struct TMenu : TPopupMenu {
    void Popup(int, int) override {}
  } menu;
  int opened = 0;
  TMenuItem open("&Open", [&](TObject&) { ++opened; });
  open.SetShortCut(ShortCut('O', ssCtrl));
  TMenuItem hidden("Hidden", [&](TObject&) { ++opened; });
  hidden.SetShortCut(ShortCut('H', ssCtrl));
  hidden.SetVisible(false);
  menu.Items().Add(open);
  menu.Items().Add(hidden);
  // The menu hangs on the form while A has the focus, so the shortcut is found only by going up
  // from A to its parent.
  Form.SetPopupMenu(&menu);
  Type({VK_CONTROL, 'O'});
  Type({VK_CONTROL, 'H'});  // a hidden item's shortcut does not run
  EXPECT_EQ(opened, 1);
  // The shortcut is consumed before the control sees it; the other key is an ordinary one.
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "A down 79 ctrl"), 0);
  // Ctrl's own key down is logged too, so single entries are counted instead of the whole log
  // compared.
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "A down 72 ctrl"), 1);
}

TEST_F(KeyboardTest, UntypedCharactersReachAcceleratorsOfTheForm) {
  A.SetTabStop(false);
  B.SetTabStop(false);
  C.SetTabStop(false);
  ::SetFocus(Form.Handle());
  Type({'R'});
  Type({'Z'});
  // R arrives as a lower-case r and still matches the letter marked in the caption; Z matches
  // nothing, so the count stays at 1.
  EXPECT_EQ(Accel.Clicks, 1);
}

// A text field keeps the characters it types, but Escape still closes the form.
TEST_F(KeyboardTest, EscapeInATextFieldReachesTheFormsCloseButton) {
  TEdit edit;
  edit.SetBounds(10, 70, 100, 20);
  edit.SetParent(&Form);
  TEscapeButton close;
  close.SetBounds(120, 70, 20, 20);
  close.SetParent(&Form);
  // Off the form, this button cannot answer the R typed below.
  Accel.SetParent(nullptr);
  test::Pump();
  edit.SetFocus();
  Type({'R'});
  Type({VK_ESCAPE});
  EXPECT_EQ(close.Clicks, 1);
  EXPECT_EQ(edit.Text(), "r");
}

}  // namespace
}  // namespace orv
