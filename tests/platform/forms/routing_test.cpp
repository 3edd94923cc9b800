#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms_test_support.h"
#include "host_window.h"
#include "platform/forms/application.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/form.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/hint_window.h"
#include "platform/forms/menus.h"
#include "platform/forms/screen.h"

namespace orv {
namespace {

struct TRecordingMenu : TPopupMenu {
  std::vector<TPoint> Shown;
  void Popup(int X, int Y) override {
    DoPopup();
    Shown.push_back(TPoint{X, Y});
  }
};

class RoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Panel.SetBounds(20, 20, 200, 150);
    Panel.SetParent(nullptr);
    Panel.SetParentWindow(Host.Handle);
    Button.SetBounds(10, 10, 40, 30);
    Button.SetParent(&Panel);
    Inner.SetBounds(100, 10, 80, 80);
    Inner.SetParent(&Panel);
  }
  test::THostWindow Host;
  TCustomControl Panel;
  TGraphicControl Button;
  TCustomControl Inner;
};

// A right click asks for the context menu (the system turns the release into WM_CONTEXTMENU), and the
// control under the pointer shows its own menu.
TEST_F(RoutingTest, TheControlUnderTheRightClickShowsItsPopupMenu) {
  TRecordingMenu menu;
  Button.SetPopupMenu(&menu);
  test::Mouse(Panel, WM_RBUTTONDOWN, 15, 15, MK_RBUTTON);
  test::Mouse(Panel, WM_RBUTTONUP, 15, 15);
  ASSERT_EQ(menu.Shown.size(), 1u);
  EXPECT_EQ(menu.Shown[0], Button.ClientToScreen(TPoint{5, 5}));
  EXPECT_EQ(menu.PopupComponent(), &Button);
  // A handled context request shows nothing.
  Button.OnContextPopup = [](TObject&, TPoint, bool& Handled) { Handled = true; };
  test::Mouse(Panel, WM_RBUTTONUP, 15, 15);
  EXPECT_EQ(menu.Shown.size(), 1u);
}

// The wheel goes to the focused control and up its parents until one takes it; when none does, the
// host's window gets it.
TEST_F(RoutingTest, TheWheelClimbsToTheFirstControlThatTakesIt) {
  std::vector<int> deltas;
  Panel.OnMouseWheel = [&](TObject&, TShiftState, int Delta, TPoint, bool& Handled) {
    deltas.push_back(Delta);
    Handled = Delta > 0;
  };
  SendMessageW(Inner.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(0, 0));
  EXPECT_EQ(deltas, (std::vector<int>{WHEEL_DELTA}));
  EXPECT_TRUE(Host.Keys.empty());
  SendMessageW(Inner.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(deltas, (std::vector<int>{WHEEL_DELTA, -WHEEL_DELTA}));
  EXPECT_EQ(Host.Keys, (std::vector<UINT>{WM_MOUSEWHEEL}));
}

TEST_F(RoutingTest, TheCursorIsThatOfTheControlUnderThePointer) {
  Button.SetCursor(crHandPoint);
  Panel.SetCursor(crCross);
  SetCursorPos(Panel.ClientOrigin().X + 15, Panel.ClientOrigin().Y + 15);
  SendMessageW(Panel.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Panel.Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), Screen().CursorHandle(crHandPoint));
  SetCursorPos(Panel.ClientOrigin().X + 60, Panel.ClientOrigin().Y + 100);
  SendMessageW(Panel.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Panel.Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), Screen().CursorHandle(crCross));
  // The screen's cursor overrides every control's.
  Screen().SetCursor(crHourGlass);
  SendMessageW(Panel.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Panel.Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), Screen().CursorHandle(crHourGlass));
  Screen().SetCursor(crDefault);
}

// The hint of the control under the pointer goes to the application (for a status line); its short
// part pops up after a pause on controls that show hints.
TEST_F(RoutingTest, HintsFollowThePointer) {
  std::vector<std::string> hints;
  Application().OnHint = [&](TObject&) { hints.push_back(Application().Hint()); };
  Application().SetHintPause(10);
  Button.SetHint("Set as favorite|");
  Button.SetShowHint(true);
  Panel.SetHint("|^^L^Loop");
  const TPoint over = Panel.ClientToScreen(TPoint{15, 15});
  SetCursorPos(over.X, over.Y);
  test::Mouse(Panel, WM_MOUSEMOVE, 15, 15);
  EXPECT_TRUE(test::PumpUntil([] { return Application().ShownHint() != nullptr; }));
  ASSERT_NE(Application().ShownHint(), nullptr);
  EXPECT_EQ(Application().ShownHint()->Caption(), "Set as favorite");
  EXPECT_TRUE(IsWindowVisible(Application().ShownHint()->Handle()));
  SetCursorPos(over.X + 45, over.Y + 85);
  test::Mouse(Panel, WM_MOUSEMOVE, 60, 100);  // onto the panel, which has no short hint
  EXPECT_EQ(Application().ShownHint(), nullptr);
  test::PumpUntil([] { return false; }, 50);
  EXPECT_EQ(Application().ShownHint(), nullptr);
  EXPECT_EQ(hints, (std::vector<std::string>{"Set as favorite|", "|^^L^Loop"}));
  Application().OnHint = nullptr;
  Application().SetHintPause(500);
}

}  // namespace
}  // namespace orv
