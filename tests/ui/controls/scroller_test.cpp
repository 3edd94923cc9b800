#include "ui/controls/scroller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "controls_support.h"
#include "platform/forms/form.h"
#include "ui/base/mouse_capture.h"
#include "ui/controls/labels.h"

namespace orv {
namespace {

bool PumpUntil(const std::function<bool()>& Done, int Milliseconds = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    test::Pump();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

void SetPointer(TPoint P) { SetCursorPos(P.X, P.Y); }

// A selecting scroller of 202 pixels on 0..100: its track starts at 1 and holds two pixels a value.
class ScrollerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStylusMode(false);
    InitializeMouseCapture();
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(40, 40, 320, 120);
    Bar.SetParent(&Form);
    Bar.SetBounds(10, 10, 202, 20);
    Bar.SetOptions(nbSlideKnob | nbHideArrows | nbCanSelect);
    Bar.OnChange = [this](TObject&) { ++Changes; };
    Bar.OnRelease = [this](TObject&) { ++Releases; };
    Form.Show();
  }
  void TearDown() override {
    Bar.SetParent(nullptr);
    EndMouseCapture();
    FinalizeButtonFX();
  }
  void Mouse(UINT Msg, int X, int Y, WPARAM Keys = 0) {
    SendMessageW(Bar.Handle(), Msg, Keys, MAKELPARAM(static_cast<WORD>(X), static_cast<WORD>(Y)));
  }

  TForm Form;
  TQuickScroller Bar;
  int Changes = 0;
  int Releases = 0;
};

TEST_F(ScrollerTest, TheSelectionLimitsThePositionAndIsShownAsTheKnob) {
  Bar.SetSelLength(10);
  Bar.MoveTo(95, true, false);
  EXPECT_EQ(Bar.Position(), 90);
  Bar.SetSelection(95, 40);
  EXPECT_EQ(Bar.Position(), 40);
  EXPECT_EQ(Bar.SelLength(), 55);
  Bar.SetSelMin(2);
  Bar.SetSelection(50, 50);
  EXPECT_EQ(Bar.SelLength(), 2);
  Bar.SetSelMin(500);
  EXPECT_EQ(Bar.SelMin(), 100);
  EXPECT_EQ(Bar.SelLength(), 100);
  Bar.SetSelMin(0);
  // The selection fires OnChange every time, even when nothing moved.
  Changes = 0;
  Bar.SetSelection(25, 75);
  Bar.SetSelection(25, 75);
  EXPECT_EQ(Changes, 2);
  // The knob spans the selection: from one pixel before its start to one after its end.
  EXPECT_EQ(Bar.ValueToPixel(25), 51);
  EXPECT_EQ(Bar.PixelToValue(151), 75);
  EXPECT_EQ(Bar.Knob().Left(), 50);
  EXPECT_EQ(Bar.Knob().Left() + Bar.Knob().Width(), 152);
  EXPECT_EQ(Bar.KnobOffset(), 50);
  // Setting one end of the move range puts the other back.
  Bar.SetMoveMax(50);
  Bar.SetMoveMin(10);
  EXPECT_EQ(Bar.MoveMax(), 100);
  // A range that shrinks below the selection keeps the position inside it.
  Bar.SetMinMax(0, 20);
  EXPECT_EQ(Bar.Position(), 0);
}

TEST_F(ScrollerTest, KnobDragsMoveResizeOrRedrawTheSelection) {
  struct Case {
    const char* What;
    UINT Down;
    WPARAM Keys;
    int Press;
    int Move;
    double Position;
    double Length;
  };
  // Selection 25..75: the knob spans pixels 50..152, with edge zones of 6 pixels.
  const Case cases[] = {
      {"middle moves", WM_LBUTTONDOWN, MK_LBUTTON, 100, 120, 35, 50},
      {"end edge", WM_LBUTTONDOWN, MK_LBUTTON, 149, 169, 25, 60},
      {"start edge", WM_LBUTTONDOWN, MK_LBUTTON, 52, 32, 15, 60},
      {"ctrl draws anew", WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 100, 140, 49.5, 20},
      {"right button draws anew", WM_RBUTTONDOWN, MK_RBUTTON, 100, 60, 29.5, 20},
  };
  Bar.SetSelection(25, 75);
  // Over the edge zones the knob offers to resize.
  Mouse(WM_MOUSEMOVE, 149, 10);
  EXPECT_EQ(Bar.Knob().Cursor(), crSizeWE);
  Mouse(WM_MOUSEMOVE, 100, 10);
  EXPECT_EQ(Bar.Knob().Cursor(), crDefault);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Bar.SetSelection(25, 75);
    Releases = 0;
    Mouse(c.Down, c.Press, 10, c.Keys);
    EXPECT_NE(Bar.DragMode(), NoBarDrag);
    Mouse(WM_MOUSEMOVE, c.Move, 10, c.Keys);
    EXPECT_DOUBLE_EQ(Bar.Position(), c.Position);
    EXPECT_DOUBLE_EQ(Bar.SelLength(), c.Length);
    Mouse(c.Down + 1, c.Move, 10);
    EXPECT_EQ(Bar.DragMode(), NoBarDrag);
    EXPECT_EQ(Releases, 1);
  }
  // A press on the track centres the knob on the pointer.
  Bar.SetSelection(10, 30);
  Mouse(WM_LBUTTONDOWN, 150, 10, MK_LBUTTON);
  EXPECT_DOUBLE_EQ(Bar.Position() + Bar.SelLength() / 2, 74.5);
  Mouse(WM_LBUTTONUP, 150, 10);
}

TEST_F(ScrollerTest, RelativeDragsZoomByVerticalMotionAndPanAlongTheBar) {
  Bar.MoveSpeed = 0.1f;
  Bar.SetSelection(25, 75);
  TQuickPaintBox view;
  view.SetParent(&Form);
  view.SetBounds(10, 40, 200, 60);
  const TPoint press = view.ClientToScreen(TPoint{90, 30});
  SetPointer(press);
  Bar.StartDragFrom(view, 90, 30);
  EXPECT_EQ(Bar.DragMode(), ScrollerRelativeDrag);
  EXPECT_TRUE(MouseCaptureActive());
  // Ten pixels up halve the selection round its centre.
  SetPointer(TPoint{press.X, press.Y - 10});
  Mouse(WM_MOUSEMOVE, 0, 0, MK_MBUTTON);
  EXPECT_NEAR(Bar.SelLength(), 25, 1e-6);
  EXPECT_NEAR(Bar.Position(), 37.5, 1e-6);
  // With Ctrl the view only zooms.
  SetPointer(TPoint{press.X + 20, press.Y - 10});
  Mouse(WM_MOUSEMOVE, 0, 0, MK_MBUTTON | MK_CONTROL);
  EXPECT_NEAR(Bar.Position(), 37.5, 1e-6);
  // Without, motion along the bar pans by up to half the view a pixel (times the speed).
  SetPointer(TPoint{press.X + 24, press.Y - 10});
  Mouse(WM_MOUSEMOVE, 0, 0, MK_MBUTTON);
  EXPECT_NEAR(Bar.SelLength(), 25, 1e-6);
  EXPECT_NEAR(Bar.Position(), 42.5, 1e-6);
  Mouse(WM_MBUTTONUP, 0, 0);
  EXPECT_EQ(Bar.DragMode(), NoBarDrag);
  EXPECT_FALSE(MouseCaptureActive());
  EXPECT_EQ(Releases, 1);

  // With a linked scroller the motion across drives it, the motion along this one.
  TQuickScroller linked;
  linked.SetParent(&Form);
  linked.SetBounds(10, 80, 202, 20);
  Bar.LinkedScroller = &linked;
  Bar.MoveSpeed = 1;
  Bar.SetSelection(20, 30);
  linked.SetPosition(50);
  SetPointer(press);
  Bar.StartDragFrom(view, 90, 30);
  SetPointer(TPoint{press.X + 30, press.Y - 8});
  Mouse(WM_MOUSEMOVE, 0, 0, MK_MBUTTON);
  EXPECT_DOUBLE_EQ(Bar.Position(), 50);
  EXPECT_DOUBLE_EQ(Bar.SelLength(), 10);
  EXPECT_DOUBLE_EQ(linked.Position(), 42);
  Mouse(WM_MBUTTONUP, 0, 0);
  Bar.LinkedScroller = nullptr;
}

TEST_F(ScrollerTest, ABarOfNoLengthOrAnEmptyRangeLeavesTheValueAtMin) {
  Bar.SetPosition(50);
  Bar.SetWidth(2);
  EXPECT_EQ(Bar.TrackLength(), 0);
  EXPECT_EQ(Bar.PixelToValue(2), 0);
  Bar.StartDrag(mbLeft, 0, 2, 10, KnobZoneNone);
  EXPECT_EQ(Bar.Position(), 0);
  Mouse(WM_LBUTTONUP, 2, 10);
  // A knob as long as the track.
  Bar.SetWidth(202);
  Bar.SetOptions(nbSlideKnob | nbHideArrows);
  Bar.OnSetKnobWidth = [&](TObject&, int& Width) { Width = Bar.TrackLength() + 2; };
  Bar.SetMinMax(0, 50);
  Bar.SetPosition(30);
  Bar.StartDrag(mbLeft, 0, 150, 10, KnobZoneNone);
  EXPECT_EQ(Bar.Position(), 0);
  Mouse(WM_LBUTTONUP, 150, 10);
  Bar.OnSetKnobWidth = nullptr;
  // An empty range zooms to nothing but stays a number.
  Bar.SetOptions(nbSlideKnob | nbHideArrows | nbCanSelect);
  Bar.SetMinMax(5, 5);
  EXPECT_FALSE(Bar.Enabled());
  Bar.SetSelection(0, 10);
  EXPECT_EQ(Bar.Position(), 5);
  EXPECT_EQ(Bar.SelLength(), 0);
  Bar.StartDragFrom(Form, 100, 20);
  Mouse(WM_MBUTTONUP, 100, 20);
  EXPECT_EQ(Bar.Position(), 5);
  EXPECT_EQ(Bar.SelLength(), 0);
  // Values that are not numbers go to Min, infinite ones to an end.
  Bar.SetMinMax(0, 100);
  Bar.SetSelection(0, 10);
  Bar.MoveTo(std::numeric_limits<double>::quiet_NaN(), true, false);
  EXPECT_EQ(Bar.Position(), 0);
  Bar.SetOptions(Bar.Options() | nbEndless);
  Bar.MoveTo(std::numeric_limits<double>::infinity(), true, false);
  EXPECT_EQ(Bar.Position(), 90);
}

TEST_F(ScrollerTest, KeysArrowsAndSmoothingWorkInDoubles) {
  Bar.SetMinMax(0, 5);
  Bar.SetTabStop(true);
  SendMessageW(Bar.Handle(), WM_KEYDOWN, VK_INSERT, 1);
  EXPECT_DOUBLE_EQ(Bar.Position(), 2.5);
  // A selecting bar shows its arrows however short it is.
  Bar.SetOptions(nbSlideKnob | nbCanSelect);
  Bar.SetWidth(30);
  EXPECT_TRUE(Bar.FirstArrow()->Visible());
  Bar.SetOptions(nbSlideKnob);
  EXPECT_FALSE(Bar.FirstArrow()->Visible());

  // The shown position is not rounded, and the smoothing ends also where it approaches zero.
  Bar.SetWidth(202);
  Bar.SetOptions(nbSlideKnob | nbHideArrows);
  Bar.SetMinMax(0, 100);
  Bar.SetPosition(50);
  Bar.SetSmoothingTime(350);
  std::vector<double> shown;
  Bar.OnChange = [&](TObject&) { shown.push_back(Bar.GetShownPosition()); };
  Bar.MoveTo(0, true, true);
  EXPECT_TRUE(Bar.SmoothingRuns());
  ASSERT_TRUE(PumpUntil([&] { return !Bar.SmoothingRuns(); }));
  ASSERT_GT(shown.size(), 2u);
  EXPECT_NE(shown[1], std::round(shown[1]));
  EXPECT_EQ(shown.back(), 0);
  Bar.MoveTo(80, true, true);
  Bar.StopSmoothing();
  EXPECT_FALSE(Bar.SmoothingRuns());
  EXPECT_EQ(Bar.GetShownPosition(), 80);
}

}  // namespace
}  // namespace orv
