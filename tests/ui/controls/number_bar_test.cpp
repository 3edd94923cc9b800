#include "ui/controls/number_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "controls_support.h"
#include "platform/forms/form.h"
#include "platform/forms/menus.h"
#include "ui/base/mouse_capture.h"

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

class TCountingMenu : public TPopupMenu {
 public:
  int Shown = 0;
  void Popup(int, int) override { ++Shown; }
};

// A bar of 202 pixels: with the arrows hidden its track starts at 1 and is 200 pixels long.
class NumBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStylusMode(false);
    InitializeMouseCapture();
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(40, 40, 320, 120);
    Bar.SetParent(&Form);
    Bar.SetBounds(10, 10, 202, 20);
    Bar.OnChange = [this](TObject&) { Changes.push_back(Bar.Position()); };
    Bar.OnRelease = [this](TObject& Sender) { Releases.push_back(&Sender); };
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
  void Key(WORD VirtualKey) {
    SendMessageW(Bar.Handle(), WM_KEYDOWN, VirtualKey, 1);
    SendMessageW(Bar.Handle(), WM_KEYUP, VirtualKey, 1 | 1u << 30 | 1u << 31);
  }
  std::uint32_t PixelAt(int X, int Y) {
    TDIB shot;
    test::Capture(Form.Handle(), shot);
    return shot.GetPixel24(Bar.Left() + X, Bar.Top() + Y);
  }

  TForm Form;
  TNumBar Bar;
  std::vector<int> Changes;
  std::vector<TObject*> Releases;
};

TEST_F(NumBarTest, RangesClampWrapAndDisableTheBar) {
  Bar.SetMax(-5);
  EXPECT_EQ(Bar.Max(), 0);
  EXPECT_FALSE(Bar.Enabled());
  EXPECT_FALSE(Bar.Knob().Visible());
  Bar.SetRange(0, 9);
  EXPECT_TRUE(Bar.Enabled());
  struct Case {
    bool Endless;
    int To;
    int Expected;
  };
  const Case cases[] = {
      {true, 12, 2}, {true, -1, 9}, {true, 25, 5}, {true, -11, 9}, {false, 12, 9}, {false, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Endless << " " << c.To);
    Bar.SetOptions(DefaultNumBarOptions | (c.Endless ? nbEndless : 0));
    Bar.SetPosition(4);
    Bar.MoveTo(c.To, true, false);
    EXPECT_EQ(Bar.Position(), c.Expected);
  }
  // Setting the position from code fires nothing, and neither does a move that changes nothing.
  Changes.clear();
  Bar.SetPosition(7);
  Bar.MoveTo(7, true, true);
  EXPECT_TRUE(Changes.empty());
  // A range that shrinks below the position brings it back and tells the owner.
  Bar.SetMax(5);
  EXPECT_EQ(Bar.Position(), 5);
  EXPECT_EQ(Changes, std::vector<int>{5});
  // A move range given in the wrong order collapses to one end instead of turning negative.
  Bar.SetMoveMax(-3);
  EXPECT_EQ(Bar.MoveMin(), 0);
  EXPECT_EQ(Bar.MoveMax(), 0);
  Bar.SetMoveMin(2);
  EXPECT_EQ(Bar.MoveMax(), 5);
}

TEST_F(NumBarTest, TheKnobIsSizedByTheRangeAndCoversTheTrackFrameAtItsEnds) {
  EXPECT_EQ(Bar.TrackStart(), 1);
  EXPECT_EQ(Bar.TrackLength(), 200);
  EXPECT_EQ(Bar.KnobLength(), 22);  // 200 div 101 + 2 is below the smallest knob
  Bar.SetPosition(0);
  EXPECT_EQ(Bar.Knob().Left(), 0);
  Bar.SetPosition(100);
  EXPECT_EQ(Bar.Knob().Left() + Bar.Knob().Width(), 202);
  Bar.SetRange(0, 4);
  EXPECT_EQ(Bar.KnobLength(), 42);
  EXPECT_EQ(Bar.Knob().Height(), 20);
  Bar.OnSetKnobWidth = [](TObject&, int& Width) { Width = 60; };
  Bar.SetRange(0, 100);
  EXPECT_EQ(Bar.Knob().Width(), 60);
  EXPECT_EQ(Bar.KnobTravelSize(), 58);
  Bar.OnSetKnobWidth = nullptr;
  // With the number shown the knob is wide enough for the widest value.
  Bar.SetOptions(DefaultNumBarOptions | nbShowNumber);
  Bar.SetRange(-20000, 100);
  Bar.SetPosition(57);
  EXPECT_EQ(Bar.Text(), "57");
  EXPECT_GT(Bar.KnobLength(), 22 + 16);
  // A vertical bar runs the knob down the client height.
  Bar.SetOptions(DefaultNumBarOptions);
  Bar.SetOrientation(trVertical);
  Bar.SetBounds(10, 10, 20, 102);
  Bar.SetRange(0, 100);
  Bar.SetPosition(100);
  EXPECT_EQ(Bar.Knob().Top() + Bar.Knob().Height(), 102);
  EXPECT_EQ(Bar.Knob().Width(), 20);
}

TEST_F(NumBarTest, TrackPressesCentreTheKnobAndKnobDragsKeepTheGrabPoint) {
  // Knob pixel = position x 180 / 100; a press on the track puts the knob's centre there.
  Mouse(WM_LBUTTONDOWN, 150, 10, MK_LBUTTON);
  EXPECT_EQ(Bar.DragMode(), 0);
  EXPECT_EQ(Bar.Position(), 77);  // round((150 - 1 - 10) x 100 / 180)
  Mouse(WM_LBUTTONUP, 150, 10);
  EXPECT_EQ(Bar.DragMode(), NoBarDrag);
  EXPECT_EQ(Releases, std::vector<TObject*>{&Bar});

  Bar.SetPosition(50);
  const int grab = Bar.Knob().Left() + 5;
  Mouse(WM_LBUTTONDOWN, grab, 10, MK_LBUTTON);
  EXPECT_EQ(Bar.Position(), 50);
  Mouse(WM_MOUSEMOVE, grab + 18, 10, MK_LBUTTON);
  EXPECT_EQ(Bar.Position(), 60);
  Mouse(WM_LBUTTONUP, grab + 18, 10);

  // Without nbSlideKnob the knob jumps so that its centre is under the pointer.
  Bar.SetOptions(nbHideArrows);
  Bar.SetPosition(50);
  Mouse(WM_LBUTTONDOWN, Bar.Knob().Left() + 5, 10, MK_LBUTTON);
  EXPECT_EQ(Bar.Position(), 47);
  Mouse(WM_LBUTTONUP, 0, 10);

  // An endless bar clamps while dragged.
  Bar.SetOptions(nbHideArrows | nbEndless);
  Mouse(WM_LBUTTONDOWN, 100, 10, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, 400, 10, MK_LBUTTON);
  EXPECT_EQ(Bar.Position(), 100);
  Mouse(WM_MOUSEMOVE, -400, 10, MK_LBUTTON);
  EXPECT_EQ(Bar.Position(), 0);
  Mouse(WM_LBUTTONUP, 0, 10);
}

TEST_F(NumBarTest, RelativeDragsHideThePointerAndDriveALinkedBarAcross) {
  TNumBar linked;
  linked.SetParent(&Form);
  linked.SetBounds(10, 50, 202, 20);
  Bar.LinkedNumBar = &linked;
  Bar.SetPosition(50);
  linked.SetPosition(50);
  const TPoint press = Bar.ClientToScreen(TPoint{100, 10});
  SetPointer(press);
  Mouse(WM_RBUTTONDOWN, 100, 10, MK_RBUTTON);
  EXPECT_EQ(Bar.DragMode(), 1);
  EXPECT_EQ(linked.DragMode(), LinkedBarDrag);
  EXPECT_TRUE(MouseCaptureActive());
  // 30 pixels right and 8 up: a value a pixel along this bar, and 8 down the linked one.
  SetPointer(TPoint{press.X + 30, press.Y - 8});
  Mouse(WM_MOUSEMOVE, 130, 2, MK_RBUTTON);
  EXPECT_EQ(Bar.Position(), 80);
  EXPECT_EQ(linked.Position(), 42);
  Mouse(WM_RBUTTONUP, 130, 2);
  EXPECT_EQ(Bar.DragMode(), NoBarDrag);
  EXPECT_EQ(linked.DragMode(), NoBarDrag);
  EXPECT_FALSE(MouseCaptureActive());
  POINT back{};
  GetCursorPos(&back);
  EXPECT_EQ((TPoint{back.x, back.y}), press);
  EXPECT_EQ(Releases, std::vector<TObject*>{&Bar});
  Bar.LinkedNumBar = nullptr;

  // A bar with a pop-up menu leaves the right button to it; the middle button still drags.
  TCountingMenu menu;
  Bar.SetPopupMenu(&menu);
  Mouse(WM_RBUTTONDOWN, 100, 10, MK_RBUTTON);
  EXPECT_EQ(Bar.DragMode(), NoBarDrag);
  EXPECT_FALSE(MouseCaptureActive());
  Mouse(WM_RBUTTONUP, 100, 10);
  SetPointer(press);
  Mouse(WM_MBUTTONDOWN, 100, 10, MK_MBUTTON);
  EXPECT_EQ(Bar.DragMode(), 2);
  Mouse(WM_MBUTTONUP, 100, 10);
  Bar.SetPopupMenu(nullptr);
}

TEST_F(NumBarTest, KeysStepPageAndJumpAndTheirReleaseEndsTheGesture) {
  struct Case {
    WORD Key;
    int From;
    int Expected;
  };
  const Case cases[] = {
      {VK_PRIOR, 50, 40}, {VK_NEXT, 50, 60},   {VK_END, 50, 100}, {VK_HOME, 50, 0},  {VK_LEFT, 50, 49},
      {VK_RIGHT, 50, 51}, {VK_INSERT, 20, 50}, {VK_UP, 50, 50},   {VK_DOWN, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    Bar.SetPosition(c.From);
    Releases.clear();
    Key(c.Key);
    EXPECT_EQ(Bar.Position(), c.Expected);
    EXPECT_EQ(Releases.size(), c.Key == VK_UP || c.Key == VK_DOWN ? 0u : 1u);
    EXPECT_FALSE(Bar.KeyboardScrolling());
  }
  // The middle is truncated toward zero.
  Bar.SetRange(-5, 2);
  Key(VK_INSERT);
  EXPECT_EQ(Bar.Position(), -1);
  // Steps beyond the integers' range stop at the range's end.
  Bar.SetRange(0, 2147483647);
  Bar.PageSize = 2147483647;
  Bar.SetPosition(2147483000);
  Key(VK_NEXT);
  EXPECT_EQ(Bar.Position(), 2147483647);
}

TEST_F(NumBarTest, ArrowsStepAutoRepeatAndShowOnlyWhereTheyFit) {
  Bar.SetOptions(nbSlideKnob);
  ASSERT_NE(Bar.FirstArrow(), nullptr);
  EXPECT_TRUE(Bar.FirstArrow()->Visible());
  EXPECT_EQ(Bar.TrackStart(), DefaultArrowsWidth);
  EXPECT_EQ(Bar.TrackLength(), 202 - 2 * DefaultArrowsWidth);
  EXPECT_EQ(Bar.SecondArrow()->Left(), 202 - DefaultArrowsWidth);
  EXPECT_EQ(Bar.FirstArrow()->ILIndex(), 0);
  EXPECT_EQ(Bar.SecondArrow()->ILIndex(), 1);

  Bar.SetPosition(50);
  Mouse(WM_LBUTTONDOWN, 190, 10, MK_LBUTTON);
  EXPECT_EQ(Bar.Position(), 51);
  EXPECT_TRUE(Bar.SecondArrow()->Down());
  // Held, the arrow repeats: first after a quarter second, then faster.
  EXPECT_TRUE(PumpUntil([&] { return Bar.Position() >= 54; }));
  Mouse(WM_LBUTTONUP, 190, 10);
  EXPECT_FALSE(Bar.SecondArrow()->Down());
  ASSERT_FALSE(Releases.empty());
  EXPECT_EQ(Releases.back(), Bar.SecondArrow());
  const int after = Bar.Position();
  PumpUntil([] { return false; }, 400);
  EXPECT_EQ(Bar.Position(), after);
  Mouse(WM_LBUTTONDOWN, 5, 10, MK_LBUTTON);
  EXPECT_EQ(Bar.Position(), after - 1);
  Mouse(WM_LBUTTONUP, 5, 10);

  // Too short for two arrows, or disabled: the track takes the whole bar.
  Bar.SetWidth(2 * DefaultArrowsWidth - 2);
  EXPECT_FALSE(Bar.FirstArrow()->Visible());
  EXPECT_EQ(Bar.TrackStart(), 1);
  Bar.SetWidth(202);
  Bar.SetEnabled(false);
  EXPECT_FALSE(Bar.SecondArrow()->Visible());
  Bar.SetEnabled(true);
  Bar.SetOrientation(trVertical);
  EXPECT_EQ(Bar.FirstArrow()->ILIndex(), 2);
  EXPECT_EQ(Bar.SecondArrow()->ILIndex(), 3);
  // Hiding the arrows frees them, even while one repeats.
  Bar.SetOrientation(trHorizontal);
  Mouse(WM_LBUTTONDOWN, 190, 10, MK_LBUTTON);
  Bar.SetOptions(nbHideArrows);
  EXPECT_EQ(Bar.FirstArrow(), nullptr);
  const int held = Bar.Position();
  PumpUntil([] { return false; }, 400);
  EXPECT_EQ(Bar.Position(), held);
}

TEST_F(NumBarTest, SmoothedMovesJumpAtOnceAndShowTheWayThroughOnChange) {
  Bar.SetSmoothingTime(350);
  Bar.SetPosition(0);
  std::vector<int> shown;
  Bar.OnChange = [&](TObject&) { shown.push_back(Bar.GetShownPosition()); };
  Bar.MoveTo(100, true, true);
  EXPECT_EQ(Bar.Position(), 100);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(Bar.SmoothingRuns());
  EXPECT_LT(Bar.GetShownPosition(), 100);
  ASSERT_TRUE(PumpUntil([&] { return !Bar.SmoothingRuns(); }));
  EXPECT_GT(shown.size(), 4u);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(shown.back(), 100);
  EXPECT_EQ(Bar.GetShownPosition(), 100);
  // A move that is not smoothed ends a running smoothing where the value is.
  Bar.MoveTo(0, true, true);
  EXPECT_TRUE(Bar.SmoothingRuns());
  Bar.MoveTo(30, true, false);
  EXPECT_FALSE(Bar.SmoothingRuns());
  EXPECT_EQ(Bar.GetShownPosition(), 30);
  // A range change moves a running smoothing inside it.
  Bar.MoveTo(100, true, true);
  Bar.SetRange(40, 60);
  EXPECT_GE(Bar.GetShownPosition(), 40);
  EXPECT_LE(Bar.GetShownPosition(), 60);
  EXPECT_TRUE(PumpUntil([&] { return !Bar.SmoothingRuns(); }));
}

TEST_F(NumBarTest, ATrackNoLongerThanItsKnobOrAnEmptyRangeLeavesTheValueAtMin) {
  Bar.SetPosition(50);
  Bar.OnSetKnobWidth = [&](TObject&, int& Width) { Width = Bar.TrackLength() + 2; };
  Bar.SetRange(0, 100);
  EXPECT_FALSE(Bar.Knob().Visible());
  Bar.StartDrag(0, 120, 10);
  EXPECT_EQ(Bar.Position(), 0);
  Mouse(WM_MOUSEMOVE, 180, 10, MK_LBUTTON);
  EXPECT_EQ(Bar.Position(), 0);
  Mouse(WM_LBUTTONUP, 180, 10);
  Bar.OnSetKnobWidth = nullptr;
  // A bar of no length at all.
  Bar.SetRange(0, 100);
  Bar.SetPosition(50);
  Bar.SetWidth(0);
  Bar.StartDrag(0, 0, 0);
  EXPECT_EQ(Bar.Position(), 0);
  Mouse(WM_LBUTTONUP, 0, 0);
  Bar.SetWidth(202);
  Bar.SetRange(5, 5);
  Bar.MoveTo(9, true, true);
  EXPECT_EQ(Bar.Position(), 5);
}

TEST_F(NumBarTest, TrackKnobAndArrowsPaintInTheBarsShades) {
  Bar.SetColor(0x607080);
  Bar.SetPosition(0);
  test::Paint(Form.Handle());
  const TColorShades& s = Bar.FaceShades();
  // The track: framed in black, filled with the dark shade.
  EXPECT_EQ(PixelAt(201, 10), 0u);
  EXPECT_EQ(PixelAt(120, 0), 0u);
  EXPECT_EQ(PixelAt(120, 10), SwapRB(s.Dark));
  // The knob: a black outline, grip lines in the dark shade with a light one beside each.
  EXPECT_EQ(PixelAt(0, 0), 0u);
  EXPECT_EQ(PixelAt(4, 10), SwapRB(s.Dark));
  EXPECT_EQ(PixelAt(5, 10), SwapRB(s.Light));
  // Focused, the track is lighter.
  Bar.SetTabStop(true);
  Bar.SetFocus();
  if (Bar.Focused()) {
    test::Paint(Form.Handle());
    EXPECT_EQ(PixelAt(120, 10), SwapRB(ColorShade(s, -0.5f)));
  }
  // An owner that paints: the track only with nbOnBackPaint, then the knob and both arrows.
  std::vector<int> drawn;
  Bar.OnPaintKnob = [&](TObject& Sender, TCanvas&, const TRect&, int DrawWhat, int) {
    EXPECT_EQ(&Sender, &Bar);
    drawn.push_back(DrawWhat);
  };
  Bar.SetOptions(nbSlideKnob);
  test::Paint(Form.Handle());
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{DrawKnob, 0, 1}));
  drawn.clear();
  Bar.SetOptions(nbSlideKnob | nbOnBackPaint);
  test::Paint(Form.Handle());
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{DrawKnob, DrawTrack, 0, 1}));
}

}  // namespace
}  // namespace orv
