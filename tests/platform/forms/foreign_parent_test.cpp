#include <gtest/gtest.h>

#include <vector>

#include "forms_test_support.h"
#include "host_window.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/form.h"

namespace orv {
namespace {

class TPanel : public TCustomControl {
 protected:
  void Paint() override {
    Canvas().Brush().SetColor(0x2020C0);
    Canvas().FillRect(GetClientRect());
  }
};

class ForeignParentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 300, 200);
    Panel.SetBounds(0, 0, 120, 80);
    Panel.SetParent(&Form);
  }
  test::THostWindow Host;
  TForm Form;
  TPanel Panel;
};

// The editor panel is taken out of its hidden form, shown in a host's window and given back.
TEST_F(ForeignParentTest, APanelMovesIntoAHostWindowAndBack) {
  Panel.SetParent(nullptr);
  Panel.SetBounds(10, 20, 120, 80);
  Panel.SetParentWindow(Host.Handle);
  ASSERT_TRUE(Panel.HandleAllocated());
  EXPECT_EQ(GetParent(Panel.Handle()), Host.Handle);
  EXPECT_TRUE(GetWindowLongPtrW(Panel.Handle(), GWL_STYLE) & WS_CHILD);
  test::Paint(Host.Handle);
  EXPECT_EQ(test::PixelAt(Host.Handle, 15, 25), 0x2020C0u);
  EXPECT_EQ(test::PixelAt(Host.Handle, 5, 5), 0xFFFFFFu);

  Panel.SetParentWindow(nullptr);
  EXPECT_FALSE(Panel.HandleAllocated());
  Panel.SetParent(&Form);
  EXPECT_EQ(GetParent(Panel.Handle()), Form.Handle());
  // Taken out of a form whose window exists, the panel's window does not stay behind in it.
  Panel.SetParent(nullptr);
  EXPECT_FALSE(Panel.HandleAllocated());
  EXPECT_EQ(GetWindow(Form.Handle(), GW_CHILD), nullptr);
}

// Keys reach the focused panel from its own window procedure under the host's plain loop; what the
// panel does not consume can be handed to the host's window.
TEST_F(ForeignParentTest, KeysReachTheFocusedPanelInsideTheHost) {
  Panel.SetParent(nullptr);
  Panel.SetParentWindow(Host.Handle);
  std::vector<WORD> keys;
  Panel.OnKeyDown = [&](TObject&, WORD& Key, TShiftState) {
    keys.push_back(Key);
    if (Key == VK_SPACE) Key = 0;
  };
  SetForegroundWindow(Host.Handle);
  Panel.SetFocus();
  ASSERT_TRUE(Panel.Focused());
  INPUT inputs[4]{};
  for (INPUT& in : inputs) in.type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = VK_SPACE;
  inputs[1].ki.wVk = VK_SPACE;
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  inputs[2].ki.wVk = 'L';
  inputs[3].ki.wVk = 'L';
  inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(4, inputs, sizeof(INPUT));
  test::PumpUntil([&] { return keys.size() >= 2; }, 2000);
  EXPECT_EQ(keys, (std::vector<WORD>{VK_SPACE, 'L'}));
}

// A host that destroys its window first takes the panel's window with it; the panel makes a new one
// when it is next needed.
TEST_F(ForeignParentTest, AHostThatDestroysItsWindowLeavesThePanelUsable) {
  Panel.SetParent(nullptr);
  {
    test::THostWindow shortLived;
    Panel.SetParentWindow(shortLived.Handle);
    ASSERT_TRUE(Panel.HandleAllocated());
  }
  EXPECT_FALSE(Panel.HandleAllocated());
  Panel.SetParentWindow(nullptr);
  Panel.SetParentWindow(Host.Handle);
  EXPECT_EQ(GetParent(Panel.Handle()), Host.Handle);
}

}  // namespace
}  // namespace orv
