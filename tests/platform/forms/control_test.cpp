#include "platform/forms/control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms_test_support.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/graphic_control.h"

namespace orv {
namespace {

using test::Mouse;
using test::PixelAt;

// A non-windowed control that fills itself with one colour and records what the mouse did to it.
class TProbe : public TGraphicControl {
 public:
  explicit TProbe(TColor Fill) : Fill_(Fill) { SetControlStyle(ControlStyle() | csOpaque); }
  std::vector<std::string> Log;
  TRect ClientArea{0, 0, 0, 0};
  bool UseClientArea = false;
  TRect GetClientRect() const override {
    return UseClientArea ? ClientArea : TGraphicControl::GetClientRect();
  }

 protected:
  void Paint() override {
    Canvas().Brush().SetColor(Fill_);
    Canvas().FillRect(TRect{0, 0, Width(), Height()});
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    Log.push_back("down " + std::to_string(Button) + (Shift & ssDouble ? " double" : "") + " " +
                  std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseMove(TShiftState, int X, int Y) override {
    Log.push_back("move " + std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseUp(TMouseButton Button, TShiftState, int X, int Y) override {
    Log.push_back("up " + std::to_string(Button) + " " + std::to_string(X) + "," + std::to_string(Y));
  }
  void Click() override { Log.emplace_back("click"); }
  void DblClick() override { Log.emplace_back("dblclick"); }
  void MouseEnter() override { Log.emplace_back("enter"); }
  void MouseLeave() override { Log.emplace_back("leave"); }

 private:
  TColor Fill_;
};

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(40, 40, 200, 120);
    Form.SetColor(0x00FF00);
    Left.SetBounds(10, 10, 50, 40);
    Left.SetParent(&Form);
    Right.SetBounds(40, 20, 50, 40);  // overlaps Left and lies above it
    Right.SetParent(&Form);
    Form.Show();
    test::Paint(Form.Handle());
  }
  TForm Form;
  TProbe Left{0x0000FF};
  TProbe Right{0xFF0000};
};

TEST_F(ControlTest, PaintsChildrenOverTheParentInOrder) {
  EXPECT_EQ(PixelAt(Form.Handle(), 5, 5), 0x00FF00u);    // the form's own colour
  EXPECT_EQ(PixelAt(Form.Handle(), 15, 15), 0x0000FFu);  // Left
  EXPECT_EQ(PixelAt(Form.Handle(), 45, 25), 0xFF0000u);  // Right covers Left
  EXPECT_EQ(PixelAt(Form.Handle(), 85, 55), 0xFF0000u);  // Right alone
  EXPECT_EQ(PixelAt(Form.Handle(), 150, 100), 0x00FF00u);
}

TEST_F(ControlTest, MouseGoesToTheTopmostChildInItsOwnCoordinates) {
  Mouse(Form, WM_LBUTTONDOWN, 45, 25, MK_LBUTTON);
  Mouse(Form, WM_LBUTTONUP, 45, 25);
  EXPECT_TRUE(Left.Log.empty());
  EXPECT_EQ(Right.Log, (std::vector<std::string>{"down 0 5,5", "up 0 5,5", "click"}));
}

// A press holds the mouse: moves and the release go to the pressed control wherever they are, and a
// release outside it is no click.
TEST_F(ControlTest, CaptureKeepsTheMouseFromPressToRelease) {
  Mouse(Form, WM_LBUTTONDOWN, 15, 15, MK_LBUTTON);
  EXPECT_EQ(CaptureControl(), &Left);
  EXPECT_EQ(GetCapture(), Form.Handle());
  Mouse(Form, WM_MOUSEMOVE, 150, 100, MK_LBUTTON);
  Mouse(Form, WM_LBUTTONUP, 150, 100);
  EXPECT_EQ(Left.Log, (std::vector<std::string>{"down 0 5,5", "move 140,90", "up 0 140,90"}));
  EXPECT_TRUE(Right.Log.empty());
  EXPECT_EQ(CaptureControl(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlTest, DoubleClicksReachOnlyControlsThatAskForThem) {
  Mouse(Form, WM_LBUTTONDBLCLK, 15, 15, MK_LBUTTON);
  Mouse(Form, WM_LBUTTONUP, 15, 15);
  Right.SetControlStyle(Right.ControlStyle() & ~csDoubleClicks);
  Mouse(Form, WM_LBUTTONDBLCLK, 85, 55, MK_LBUTTON);
  Mouse(Form, WM_LBUTTONUP, 85, 55);
  EXPECT_EQ(Left.Log, (std::vector<std::string>{"dblclick", "down 0 double 5,5", "up 0 5,5", "click"}));
  EXPECT_EQ(Right.Log, (std::vector<std::string>{"down 0 45,35", "up 0 45,35", "click"}));
}

// The client rectangle, not the bounds, decides where a control takes the mouse: a button with a wider
// hot area takes clicks beside itself, and one with a narrower area lets them through.
TEST_F(ControlTest, HitTestsUseTheControlsOwnClientRectangle) {
  Left.UseClientArea = true;
  Left.ClientArea = TRect{-8, 0, 58, 40};
  Mouse(Form, WM_LBUTTONDOWN, 4, 15, MK_LBUTTON);  // left of Left's bounds
  Mouse(Form, WM_LBUTTONUP, 4, 15);
  EXPECT_EQ(Left.Log, (std::vector<std::string>{"down 0 -6,5", "up 0 -6,5", "click"}));
  Right.UseClientArea = true;
  Right.ClientArea = TRect{20, 0, 50, 40};
  Left.Log.clear();
  Mouse(Form, WM_LBUTTONDOWN, 45, 25, MK_LBUTTON);  // in Right's bounds but outside its area
  Mouse(Form, WM_LBUTTONUP, 45, 25);
  EXPECT_TRUE(Right.Log.empty());
  EXPECT_EQ(Left.Log.front(), "down 0 35,15");
}

TEST_F(ControlTest, DisabledChildrenLetTheMouseThrough) {
  Right.SetEnabled(false);
  Mouse(Form, WM_LBUTTONDOWN, 45, 25, MK_LBUTTON);
  Mouse(Form, WM_LBUTTONUP, 45, 25);
  EXPECT_TRUE(Right.Log.empty());
  EXPECT_EQ(Left.Log.front(), "down 0 35,15");
}

TEST_F(ControlTest, HoverSendsEnterAndLeave) {
  Mouse(Form, WM_MOUSEMOVE, 15, 15);
  Mouse(Form, WM_MOUSEMOVE, 85, 55);
  Mouse(Form, WM_MOUSEMOVE, 150, 100);
  EXPECT_EQ(Left.Log, (std::vector<std::string>{"enter", "move 5,5", "leave"}));
  EXPECT_EQ(Right.Log, (std::vector<std::string>{"enter", "move 45,35", "leave"}));
  EXPECT_EQ(Application().MouseControl(), &Form);
}

}  // namespace
}  // namespace orv
