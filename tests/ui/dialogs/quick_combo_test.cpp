#include "ui/dialogs/quick_combo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialog_support.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "ui/dialogs/name_edit.h"
#include "ui/menus/menu_window.h"
#include "ui/menus/quick_menu.h"

namespace orv {
namespace {

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

LPARAM At(int X, int Y) { return MAKELPARAM(static_cast<WORD>(X), static_cast<WORD>(Y)); }

// The first window of the open menu, or nullptr.
TQuickPopupMenuWindow* OpenMenuWindow() {
  TQuickPopupMenu* menu = GetActivePopupMenu();
  return menu && menu->WindowCount() > 0 ? &menu->Windows(0) : nullptr;
}

// Runs Step inside the dropped menu's loop once its first window shows.
void OnMenu(std::function<void(TQuickPopupMenuWindow&)> Step) {
  test::WhenReady(
      [] {
        TQuickPopupMenuWindow* w = OpenMenuWindow();
        return w && w->HandleAllocated() ? w->Handle() : HWND{};
      },
      [Step = std::move(Step)] {
        if (TQuickPopupMenuWindow* w = OpenMenuWindow()) Step(*w);
      });
}

// The item of the window that stands for entry Index of the selector.
TMenuItem* EntryItem(TQuickPopupMenuWindow& W, int Index) {
  TMenuItem& parent = W.MenuItem();
  for (int i = 0; i < parent.Count(); ++i)
    if (parent.Items(i).Tag() == Index) return &parent.Items(i);
  return nullptr;
}

// A click on an item, as the menu's loop gets it from the window under the pointer.
void ClickItem(TQuickPopupMenuWindow& W, const TMenuItem& Item) {
  const TRect r = W.ItemRect(Item);
  const LPARAM at = At((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  PostMessageW(W.Handle(), WM_MOUSEMOVE, 0, at);
  PostMessageW(W.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(W.Handle(), WM_LBUTTONUP, 0, at);
}

// Acts on the rename dialog once it shows, for as long as it lives: a dialog that never opens leaves
// nothing behind to act on a later one.
class TOnRenameDialog {
 public:
  explicit TOnRenameDialog(std::function<void(TNameEditForm&)> Step) {
    Timer_.SetInterval(10);
    Timer_.SetOnTimer([this, Step = std::move(Step)](TObject&) {
      auto* form = dynamic_cast<TNameEditForm*>(Application().ModalForm());
      if (!form || !form->HandleAllocated() || !IsWindowVisible(form->Handle())) return;
      Timer_.SetEnabled(false);
      Step(*form);
    });
  }

 private:
  TTimer Timer_;
};

class ComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(60, 60, 320, 160);
    Combo.SetParent(&Form);
    Combo.SetBounds(20, 40, 200, 20);
    Combo.OnChange = [this](TObject&) { Changes.push_back(Combo.Value()); };
    Form.Show();
    Pump();
  }
  void TearDown() override { Combo.SetParent(nullptr); }

  // A press of Button in the middle of the selector and its release, as the form's window gets them.
  void Press(UINT Down, UINT Up, WPARAM Keys) {
    SendMessageW(Form.Handle(), WM_MOUSEMOVE, 0, At(100, 50));
    SendMessageW(Form.Handle(), Down, Keys, At(100, 50));
    SendMessageW(Form.Handle(), Up, 0, At(100, 50));
    Pump();
  }
  void LeftPress() { Press(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON); }
  void RightPress() { Press(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON); }

  TForm Form;
  TQuickCombo Combo;
  std::vector<int> Changes;
};

TEST_F(ComboTest, SeparatorsCountInTheValueButNotAmongTheSelectableEntries) {
  Combo.Items().Assign({"Low", "-", "High"});
  EXPECT_EQ(Combo.Max, 1);
  EXPECT_EQ(Combo.SelectableCount(), 2);
  Combo.SetItemIndex(1);
  EXPECT_EQ(Combo.Value(), 2);
  EXPECT_EQ(Combo.GetItemIndex(), 1);
  EXPECT_EQ(Combo.Caption(), "High");
  struct Case {
    int Index, Item;
  };
  // Past the last selectable entry the walk runs out at Count.
  const Case cases[] = {{-2, -1}, {0, 0}, {1, 2}, {2, 3}, {9, 3}};
  for (const Case& c : cases) EXPECT_EQ(Combo.ItemOfIndex(c.Index), c.Item) << c.Index;
  EXPECT_TRUE(Changes.empty());
}

TEST_F(ComboTest, TheCaptionShowsTheEntryAsWritten) {
  struct Case {
    const char* Entry;
    const char* Caption;
  };
  // An ampersand is shown, not taken for an accelerator; the first column break is not shown.
  const Case cases[] = {
      {"A|B", "AB"}, {"Rock & Roll", "Rock && Roll"}, {"a|b|c", "ab|c"}, {"Tonal", "Tonal"}};
  for (const Case& c : cases) {
    Combo.Items().Assign({c.Entry});
    Combo.SetValue(0);
    EXPECT_EQ(Combo.Caption(), c.Caption) << c.Entry;
  }
  Combo.Items().Assign({"Mono", "Stereo"});
  Combo.SetValue(5);
  EXPECT_EQ(Combo.Value(), 5);
  EXPECT_EQ(Combo.Caption(), "");
  Combo.SetValue(-3);
  EXPECT_EQ(Combo.Value(), 0);
  EXPECT_EQ(Combo.Caption(), "Mono");
}

TEST_F(ComboTest, OnlyAChosenChangeNotifies) {
  Combo.Items().Assign({"16Bit int", "32Bit float"});
  Combo.SetValue(1);
  Combo.ChangeValue(1, true);
  EXPECT_TRUE(Changes.empty());
  // New entries refresh the caption and the range without a change event.
  Combo.Items().Assign({"Resample", "-", "Pro default", "Tonal"});
  EXPECT_EQ(Combo.Caption(), "-");
  EXPECT_EQ(Combo.Max, 2);
  Combo.Items().Set(1, "Transient");
  EXPECT_EQ(Combo.Caption(), "Transient");
  EXPECT_EQ(Combo.Max, 3);
  EXPECT_TRUE(Changes.empty());
  Combo.ChangeValue(3, true);
  EXPECT_EQ(Changes, std::vector<int>{3});
}

TEST_F(ComboTest, TheMenuTakesEntriesHintsAndTheOwnersFlags) {
  Combo.Items().Assign({"Resample", "-", "Pro default", "Drums\\Kick", "Left|Right", "Speech"});
  Combo.Hints().Assign({"Basic resampling", "", "Pro, default mode"});
  Combo.SetValue(2);
  Combo.OnGetItemFlags = [](TObject&, int Index, TCIFlags& Flags) {
    EXPECT_EQ(Flags, 0);
    if (Index == 3) Flags = CIDisabled;
    if (Index == 0) Flags = CIHidden;
    if (Index == 5) Flags = CIBreak;
  };
  TMenuItem root;
  int clicked = -1;
  Combo.FillPopup(
      root, [&](TObject& Sender) { clicked = static_cast<int>(static_cast<TMenuItem&>(Sender).Tag()); });
  EXPECT_EQ(SubmenuPathSeparator(), "\\");
  ASSERT_EQ(root.Count(), 6);  // a backslash makes no submenu
  struct Case {
    const char* Caption;
    bool Line, Default, Enabled, Visible;
    TMenuBreak Break;
    const char* Hint;
  };
  const Case cases[] = {
      {"Resample", false, false, true, false, mbNone, "Basic resampling"},
      {"-", true, false, true, true, mbNone, ""},
      {"Pro default", false, true, true, true, mbNone, "Pro, default mode"},
      {"Drums\\Kick", false, false, false, true, mbNone, ""},
      {"LeftRight", false, false, true, true, mbBreak, ""},
      {"Speech", false, false, true, true, mbBreak, ""},
  };
  for (int i = 0; i < 6; ++i) {
    const TMenuItem& item = root.Items(i);
    const Case& c = cases[i];
    EXPECT_EQ(item.Tag(), i);
    EXPECT_EQ(item.Caption(), c.Caption) << i;
    EXPECT_EQ(item.IsLine(), c.Line) << i;
    EXPECT_EQ(item.Default(), c.Default) << i;
    EXPECT_EQ(item.Enabled(), c.Enabled) << i;
    EXPECT_EQ(item.Visible(), c.Visible) << i;
    EXPECT_EQ(item.Break(), c.Break) << i;
    EXPECT_EQ(item.Hint(), c.Hint) << i;
  }
  root.Items(4).Click();
  EXPECT_EQ(clicked, 4);
}

// The user drops the list with the left button and clicks an entry: the menu hangs under the
// selector, at least as wide as it, with the current entry lit; the choice arrives after it closed.
TEST_F(ComboTest, ALeftPressDropsTheListAndTheClickedEntryBecomesTheValue) {
  Combo.Items().Assign({"Low", "-", "Mid", "High"});
  Combo.SetValue(2);
  struct {
    bool Open = false;
    RECT Window{};
    std::string Hot;
    int MinWidth = 0;
  } seen;
  OnMenu([&](TQuickPopupMenuWindow& W) {
    seen.Open = true;
    GetWindowRect(W.Handle(), &seen.Window);
    seen.Hot = W.HotItem() ? W.HotItem()->Caption() : "";
    seen.MinWidth = DefaultMenuProp().MinWidth;
    ClickItem(W, *EntryItem(W, 3));
  });
  LeftPress();
  ASSERT_TRUE(seen.Open);
  const TPoint bottomLeft = Combo.ClientToScreen(TPoint{0, Combo.Height()});
  EXPECT_EQ(seen.Window.left, bottomLeft.X);
  EXPECT_EQ(seen.Window.top, bottomLeft.Y);
  EXPECT_GE(seen.Window.right - seen.Window.left, 200);
  EXPECT_EQ(seen.MinWidth, 200);
  EXPECT_EQ(seen.Hot, "Mid");
  EXPECT_EQ(Combo.Value(), 3);
  EXPECT_EQ(Combo.Caption(), "High");
  EXPECT_EQ(Changes, std::vector<int>{3});
  // What the drop borrowed is back.
  EXPECT_EQ(GetActivePopupMenu(), nullptr);
  EXPECT_EQ(DefaultMenuProp().MinWidth, 0);
  EXPECT_EQ(Combo.PopupMenu(), nullptr);
  EXPECT_EQ(Combo.PopupAlign, Popup_Right);
  EXPECT_EQ(Combo.PopupButton, mbRight);
}

TEST_F(ComboTest, ChoosingTheCurrentEntryAgainChangesNothing) {
  Combo.Items().Assign({"Mono", "Stereo"});
  Combo.SetValue(1);
  OnMenu([](TQuickPopupMenuWindow& W) { ClickItem(W, *EntryItem(W, 1)); });
  LeftPress();
  EXPECT_EQ(Combo.Value(), 1);
  EXPECT_TRUE(Changes.empty());
}

// A selector that goes while its chosen entry's click is still on its way takes nothing.
TEST_F(ComboTest, AClickForASelectorThatHasGoneGoesNowhere) {
  auto other = std::make_unique<TQuickCombo>();
  other->SetParent(&Form);
  other->SetBounds(20, 80, 200, 20);
  other->Items().Assign({"Mono", "Stereo"});
  int changes = 0;
  other->OnChange = [&](TObject&) { ++changes; };
  OnMenu([&](TQuickPopupMenuWindow& W) { ClickItem(W, *EntryItem(W, 1)); });
  SendMessageW(Form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(100, 90));
  // The menu has closed; its click waits in the queue.
  other.reset();
  SendMessageW(Form.Handle(), WM_LBUTTONUP, 0, At(100, 90));
  Pump();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Combo.Value(), 0);
}

// With `tbCanEdit` a right press renames the current entry in place: the rename dialog opens titled
// "Name" just above the selector's text with the entry, and the owner may amend what was typed.
TEST_F(ComboTest, ARightPressRenamesTheCurrentEntryOnlyWhenEditable) {
  Combo.Items().Assign({"Preset 1", "-", "Preset 2"});
  Combo.SetValue(2);
  Combo.OnAcceptEdit = [](TObject&, std::string& Text) { Text += "!"; };
  struct Case {
    bool Editable, Accept;
    const char* Result;
  };
  const Case cases[] = {{false, true, "Preset 2"}, {true, false, "Preset 2"}, {true, true, "Warm pad!"}};
  for (const Case& c : cases) {
    Combo.Items().Set(2, "Preset 2");
    Combo.SetOptions(c.Editable ? Combo.Options() | tbCanEdit : Combo.Options() & ~tbCanEdit);
    bool opened = false;
    RECT placed{};
    std::string title, shown;
    const TOnRenameDialog user([&](TNameEditForm& Dialog) {
      opened = true;
      GetWindowRect(Dialog.Handle(), &placed);
      title = Dialog.NewCaption.Caption();
      shown = Dialog.NameEdit.Text();
      HWND edit = Dialog.NameEdit.Handle();
      for (char ch : std::string("Warm pad")) SendMessageW(edit, WM_CHAR, static_cast<WPARAM>(ch), 1);
      SendMessageW(edit, WM_KEYDOWN, c.Accept ? VK_RETURN : VK_ESCAPE, 1);
    });
    RightPress();
    if (!c.Editable) {
      EXPECT_FALSE(opened);
      continue;
    }
    ASSERT_TRUE(opened);
    const TPoint at = Combo.ClientToScreen(ComboEditPoint);
    EXPECT_EQ(placed.left, at.X);
    EXPECT_EQ(placed.top, at.Y);
    EXPECT_EQ(title, "Name");
    EXPECT_EQ(shown, "Preset 2");
    EXPECT_EQ(Combo.Items()[2], c.Result);
    EXPECT_EQ(Combo.Caption(), c.Result);
    EXPECT_EQ(Combo.Value(), 2);
  }
  EXPECT_TRUE(Changes.empty());
}

}  // namespace
}  // namespace orv
