/*
 * Checks the wheels from the value logic up to the painted pixels. The mouse cases press, move and
 * release through the form while the real pointer moves along, because a captured wheel works from
 * pointer travel; the fixture starts and ends mouse capture around each of them. Timed behaviour,
 * such as held steps and glows, is awaited by pumping messages up to a deadline. The painting
 * cases capture the form and compare pixels with strips and masks built from known greys and
 * shapes.
 */
#include "ui/controls/wheels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "controls_support.h"
#include "platform/forms/form.h"
#include "ui/base/mouse_capture.h"
#include "ui/base/quick_timers.h"

namespace orv {
namespace {

// A wheel that counts what it shows and what it tells.
class TProbeWheel : public TCustomWheel {
 public:
  // Counts ValueChanged calls, which also come for silent changes, so it can differ from the
  // number of OnChange calls.
  int Shown = 0;
  using TCustomWheel::SetPressed;

 protected:
  void ValueChanged() override { ++Shown; }
};

TPoint Pointer() {
  POINT p{};
  GetCursorPos(&p);
  return TPoint{p.x, p.y};
}

// ShowCursor returns the counter after its change, so the value can be read only by changing it.
// Raising and lowering leaves it as it was: from 0 the first call returns 1, the second goes back
// to 0, and the result is 0.
int CursorCounter() {
  const int shown = ShowCursor(TRUE);
  ShowCursor(FALSE);
  return shown - 1;
}

bool PumpUntil(const std::function<bool()>& Done, int Milliseconds = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  // The condition is tested before the clock, so a state reached just at the deadline still counts
  // as success.
  while (!Done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    test::Pump();
    // Sleeps until input arrives, but for at most 5 ms, so conditions that change without a
    // message are seen too.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

void PumpFor(int Milliseconds) {
  // The condition is never met, so the whole time is spent pumping and the false result means
  // nothing.
  PumpUntil([] { return false; }, Milliseconds);
}

// Holds Alt down in the thread's keyboard state while it lives.
class TAltDown {
 public:
  TAltDown() { SetKey(0x80); }
  ~TAltDown() { SetKey(0); }

 private:
  static void SetKey(BYTE State) {
    BYTE keys[256];
    // The whole table is read and written back, so the state of the other keys survives. The high
    // bit, 0x80, marks a key as down.
    GetKeyboardState(keys);
    keys[VK_MENU] = State;
    SetKeyboardState(keys);
  }
};

// A form with a wheel on it, driven by real mouse messages and real pointer motion.
class WheelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each case starts its own mouse capture, and TearDown ends it, so no capture state carries
    // over.
    InitializeMouseCapture();
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(200, 200, 200, 160);
  }
  void TearDown() override { EndMouseCapture(); }

  void Place(TCustomWheel& Wheel) {
    Wheel.SetParent(&Form);
    // Sets the size to 40 x 40 whatever the wheel had before; a case that needs another size must
    // set it after this call.
    Wheel.SetBounds(20, 20, 40, 40);
    Form.Show();
    test::Pump();
  }
  void Send(UINT Msg, int X, int Y, WPARAM Keys) { SendMessageW(Form.Handle(), Msg, Keys, MAKELPARAM(X, Y)); }
  // A press at the form's (X, Y) with the pointer there.
  void Press(int X, int Y, WPARAM Keys = MK_LBUTTON, UINT Msg = WM_LBUTTONDOWN) {
    // The press point is remembered for Move and Release, which build their message coordinates
    // from it.
    At = {X, Y};
    // The pointer is moved before the message goes out, so the wheel finds it at the press point
    // when it starts the capture. The form has no border, so its position plus (X, Y) is the
    // screen point.
    SetCursorPos(Form.Left() + X, Form.Top() + Y);
    Send(Msg, X, Y, Keys);
  }
  // The pointer moves by (DX, DY) from where the capture left it, as a drag does.
  void Move(int DX, int DY, WPARAM Keys = MK_LBUTTON) {
    // The step is added to where the pointer is now, since the capture may have moved it after the
    // last step. `At` stays unchanged, so steps do not add up in the message coordinates.
    const TPoint p = Pointer();
    SetCursorPos(p.X + DX, p.Y + DY);
    Send(WM_MOUSEMOVE, At.X + DX, At.Y + DY, Keys);
  }
  void Release(UINT Msg = WM_LBUTTONUP) { Send(Msg, At.X, At.Y, 0); }

  TForm Form;
  TPoint At;
};

TEST_F(WheelTest, SettingFromCodeIsSilentAndChangesAreClampedAndShownOnce) {
  TProbeWheel w;
  EXPECT_EQ(w.Width(), 29);
  EXPECT_EQ(w.Max, 65536);
  EXPECT_EQ(w.DefaultValue(), NoDefaultValue);
  w.Max = 100;
  int changes = 0;
  w.OnChange = [&](TObject&) { ++changes; };
  w.SetValue(40);
  EXPECT_EQ(changes, 0);
  // Setting from code tells nobody but still updates the display.
  EXPECT_EQ(w.Shown, 1);
  w.ChangeValue(500, true);
  EXPECT_EQ(w.Value(), 100);
  EXPECT_EQ(changes, 1);
  // 100 equals the current value and 200 clamps to it, so neither call notifies or shows anything.
  w.ChangeValue(100, true);
  w.ChangeValue(200, true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(w.Shown, 2);
  // Writing the range neither clamps nor shows.
  w.Max = 10;
  EXPECT_EQ(w.Value(), 100);
  EXPECT_EQ(w.Shown, 2);
}

TEST_F(WheelTest, HotSidesWidenWhereTheWheelTakesTheMouse) {
  TProbeWheel w;
  Place(w);
  w.SetHotSideX(6);
  w.SetHotSideY(3);
  // The rectangle is in the wheel's own coordinates: 40 wide with 6 on each side runs from -6 to
  // 46. The point (15, 30) below lies 5 pixels left of the wheel's edge at 20, so it still hits.
  EXPECT_EQ(w.GetClientRect(), (TRect{-6, -3, 46, 43}));
  EXPECT_EQ(Form.ControlAtPos(TPoint{15, 30}, false), &w);
  // The margins are kept when the size changes: 30 + 6 = 36 across and 30 + 3 = 33 down.
  w.SetBounds(20, 20, 30, 30);
  EXPECT_EQ(w.GetClientRect(), (TRect{-6, -3, 36, 33}));
}

// Upward motion raises the wheel, rightward motion its linked wheel; Ctrl or the other button slows
// both by the slow-motion divisor.
TEST_F(WheelTest, ADragRaisesTheValueByTravelAndComesBackToThePressPoint) {
  struct {
    const char* Name;
    WPARAM Keys;
    TMouseButton Button;
    int Want, WantLinked;
  } const cases[] = {
      {"plain", MK_LBUTTON, mbLeft, 20, 10},
      {"ctrl", MK_LBUTTON | MK_CONTROL, mbLeft, 5, 2},
      {"both buttons", MK_LBUTTON | MK_RBUTTON, mbLeft, 5, 2},
      {"right-button wheel, left held too", MK_LBUTTON | MK_RBUTTON, mbRight, 5, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbeWheel w, linked;
    w.Max = linked.Max = 1000;
    w.SetValue(100);
    linked.SetValue(100);
    w.SetMouseButton(c.Button);
    linked.SetMouseButton(c.Button);
    w.LinkedWheel = &linked;
    Place(w);
    int releases = 0;
    w.OnRelease = [&](TObject&) { ++releases; };
    const int counter = CursorCounter();
    Press(30, 30, c.Keys);
    // The press hides the pointer by lowering the counter by one; the release has to raise it
    // again by the same amount.
    EXPECT_EQ(CursorCounter(), counter - 1);
    EXPECT_TRUE(w.Pressed());
    EXPECT_EQ(WheelPressValue(), 100);
    Move(0, -4, c.Keys);
    Move(5, -6, c.Keys);
    // A pixel is worth 2, so 4 + 6 pixels up give 20, and 5 pixels right give the linked wheel 10.
    // Slow motion divides by 4: 20 becomes 5, and 10 becomes 2 with the half dropped.
    EXPECT_EQ(w.Value(), 100 + c.Want);
    EXPECT_EQ(linked.Value(), 100 + c.WantLinked);
    Release();
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(w.Pressed());
    EXPECT_EQ(WheelPressValue(), NoDefaultValue);
    EXPECT_EQ(CursorCounter(), counter);
    // However far the drag went, the pointer reappears where the button went down.
    EXPECT_EQ(Pointer(), (TPoint{Form.Left() + 30, Form.Top() + 30}));
    // Takes the wheel off the form, so the next round's wheel is the only one under the press
    // point.
    w.SetParent(nullptr);
  }
}

TEST_F(WheelTest, ADragBackToItsStartReleasesOnlyWhenAskedTo) {
  for (bool need : {false, true}) {
    SCOPED_TRACE(need);
    TProbeWheel w;
    w.Max = 1000;
    w.SetValue(500);
    if (need) w.SetOptions(w.Options() | wwNeedRelease);
    Place(w);
    int releases = 0, changes = 0;
    w.OnRelease = [&](TObject&) { ++releases; };
    w.OnChange = [&](TObject&) { ++changes; };
    Press(30, 30);
    Move(0, -5);
    Move(0, 5);
    Release();
    EXPECT_EQ(w.Value(), 500);
    // The value goes from 500 to 510 and back, so both moves notify although the drag ends where
    // it began.
    EXPECT_EQ(changes, 2);
    // Without wwNeedRelease a drag with no net change reports no release.
    EXPECT_EQ(releases, need ? 1 : 0);
    w.SetParent(nullptr);
  }
}

// A default of 0 with `wwPause` holds the value for 20 pixels; a wheel pressed on it leaves at once
// either way; Shift or Ctrl at the press turn the detent off.
TEST_F(WheelTest, ADetentHoldsTheValueForTwentyPixels) {
  struct {
    const char* Name;
    int Start;
    WPARAM Keys;
    std::vector<int> Steps, Want;
  } const cases[] = {
      {"upward from -10", -10, MK_LBUTTON, {5, 19, 1, 1}, {0, 0, 0, 2}},
      {"upward from 0", 0, MK_LBUTTON, {1}, {2}},
      {"downward from 0", 0, MK_LBUTTON, {-1, -1}, {-2, -4}},
      {"with shift", -10, MK_LBUTTON | MK_SHIFT, {5, 1}, {0, 2}},
      {"downward from 10", 10, MK_LBUTTON, {-5, -19, -1, -1}, {0, 0, 0, -2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbeWheel w;
    w.Min = -100;
    w.Max = 100;
    w.SetOptions(w.Options() | wwPause);
    w.SetDefaultValue(0);
    // No detents are set by hand: the default value together with wwPause makes the single one.
    ASSERT_EQ(w.Detents().size(), 1u);
    w.SetValue(c.Start);
    Place(w);
    Press(30, 30, c.Keys);
    std::vector<int> seen;
    for (int step : c.Steps) {
      Move(0, -step, c.Keys);
      // From -10, 5 pixels reach 0. The next 19 and 1 use up the hold of 20, and the pixel after
      // that moves the value to 2.
      seen.push_back(w.Value());
    }
    Release();
    EXPECT_EQ(seen, c.Want);
    w.SetParent(nullptr);
  }
}

TEST_F(WheelTest, DetentsAreWalkedInOrderAndReportedWhenTheValueSitsOnOne) {
  TProbeWheel w;
  w.Max = 100;
  const int detents[] = {10, 20};
  w.SetDetents(detents);
  w.SetValue(20);
  EXPECT_TRUE(w.IsAtDetent());
  w.SetValue(0);
  EXPECT_FALSE(w.IsAtDetent());
  Place(w);
  Press(30, 30);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    Move(0, -5);
    seen.push_back(w.Value());
  }
  // These 25 pixels use the last 5 of the hold at 10, then 5 to climb to 20, and leave 15 inside
  // the next hold, so the value rests on 20.
  for (int i = 0; i < 5; ++i) Move(0, -5);
  seen.push_back(w.Value());
  Release();
  // 5 px reach 10, then 20 px of hold, then on: 20 px of hold at 20.
  EXPECT_EQ(seen, (std::vector<int>{10, 10, 10, 10, 20}));
}

TEST_F(WheelTest, AltOrTheMiddleButtonResetsToTheDefaultOnlyWhenThereIsOne) {
  struct {
    const char* Name;
    bool Alt;
    UINT Down, Up;
    WPARAM Keys;
  } const cases[] = {
      {"middle", false, WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON},
      {"alt", true, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},
  };
  for (const auto& c : cases) {
    for (bool withDefault : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.Name << (withDefault ? " with a default" : " without"));
      TProbeWheel w;
      w.Max = 1000;
      w.SetValue(300);
      if (withDefault) w.SetDefaultValue(40);
      Place(w);
      int changes = 0, releases = 0;
      w.OnChange = [&](TObject&) { ++changes; };
      w.OnRelease = [&](TObject&) { ++releases; };
      const int counter = CursorCounter();
      {
        const TAltDown alt;
        // Alt was set for both rows; the middle-button row clears the whole key table, so the
        // button alone must cause the reset.
        if (!c.Alt) SetKeyboardState(std::vector<BYTE>(256, 0).data());
        Press(30, 30, c.Keys, c.Down);
        if (withDefault) {
          EXPECT_EQ(w.Value(), 40);
          // The reset ends the gesture at the press itself: no capture stays, and the pointer
          // remains visible while the button is still down.
          EXPECT_FALSE(w.Pressed());
          EXPECT_EQ(CursorCounter(), counter);
          EXPECT_EQ(CaptureControl(), nullptr);
        } else {
          // With nothing to reset to, the same press starts an ordinary drag, where one pixel adds
          // 2.
          EXPECT_TRUE(w.Pressed());
          Move(0, -1, c.Keys);
          EXPECT_EQ(w.Value(), 302);
        }
        Release(c.Up);
      }
      EXPECT_EQ(changes, 1);
      // The button-up sent after a reset must not report a second release.
      EXPECT_EQ(releases, 1);
      EXPECT_EQ(CursorCounter(), counter);
      w.SetParent(nullptr);
    }
  }
}

TEST_F(WheelTest, AWheelDestroyedWhilePressedGivesThePointerBack) {
  const int counter = CursorCounter();
  {
    TProbeWheel w;
    w.Max = 100;
    Place(w);
    int releases = 0;
    w.OnRelease = [&](TObject&) { ++releases; };
    Press(30, 30);
    Move(0, -3);
    EXPECT_EQ(CursorCounter(), counter - 1);
    // No button-up is sent. The wheel leaves the form while still pressed, so the capture, the
    // hidden pointer and the press value have to be given up without one.
    w.SetParent(nullptr);
  }
  EXPECT_FALSE(MouseCaptureActive());
  EXPECT_EQ(CursorCounter(), counter);
  EXPECT_EQ(WheelPressValue(), NoDefaultValue);
}

// The digit wheel steps in its top and bottom four pixels: at once, after 250 ms, then every 50 ms.
TEST_F(WheelTest, TheEdgesOfADigitWheelStepWhileHeld) {
  TDigiWheel w;
  w.Max = 1000;
  w.SetValue(100);
  w.Loaded();
  EXPECT_TRUE(w.Options() & wwIncMode);
  EXPECT_EQ(w.Cursor(), crSelUpDown);
  Place(w);  // form (20, 20) to (60, 60)
  // The wheel covers rows 20 to 59. Rows 23 and 56 are the innermost ones that step; 24 and 55 are
  // the first that do not.
  struct {
    int Y, Direction;
    TCursor Cursor;
  } const zones[] = {{20, 1, crSelUp},     {23, 1, crSelUp},    {24, 0, crSelUpDown},
                     {55, 0, crSelUpDown}, {56, -1, crSelDown}, {59, -1, crSelDown}};
  for (const auto& z : zones) {
    Send(WM_MOUSEMOVE, 30, z.Y, 0);
    EXPECT_EQ(w.StepDirection(), z.Direction) << z.Y;
    EXPECT_EQ(w.Cursor(), z.Cursor) << z.Y;
  }
  for (int direction : {1, -1}) {
    SCOPED_TRACE(direction);
    const int start = w.Value();
    const int y = direction > 0 ? 21 : 58;
    // The hover comes before the press because the step direction is set as the pointer moves over
    // an edge.
    Send(WM_MOUSEMOVE, 30, y, 0);
    Press(30, y);
    // The press itself makes the first step of 2, before the timer has fired.
    EXPECT_EQ(w.Value(), start + 2 * direction);
    ASSERT_NE(RepeatTimer(), nullptr);
    EXPECT_EQ(RepeatTimer()->Interval(), 250u);
    const auto pressed = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return w.Value() == start + 4 * direction; }));
    // The check asks for 200 ms, somewhat less than the interval of 250, so timer jitter does not
    // fail it.
    EXPECT_GE(std::chrono::steady_clock::now() - pressed, std::chrono::milliseconds(200));
    // The first repeat switches the timer from the long first delay to the short interval.
    EXPECT_EQ(RepeatTimer()->Interval(), 50u);
    ASSERT_TRUE(PumpUntil([&] { return w.Value() == start + 8 * direction; }));
    Release();
    EXPECT_EQ(w.StepDirection(), 0);
    const int released = w.Value();
    // 150 ms would fit three more repeats, so an unchanged value shows that the repeating has
    // stopped.
    PumpFor(150);
    EXPECT_EQ(w.Value(), released);
    // The step direction is cleared by the release, but the pointer still rests on the edge and
    // keeps the edge's cursor.
    EXPECT_EQ(w.Cursor(), direction > 0 ? crSelUp : crSelDown);
    Send(WM_MOUSEMOVE, 30, 40, 0);
    EXPECT_EQ(w.Cursor(), crSelUpDown);
  }
  w.SetParent(nullptr);
}

// --- pictures ------------------------------------------------------------------------------------

// A strip of Count frames of W x H, frame i filled with Colors[i] (pixel order).
void MakeStrip(TDIBmp& Strip, int W, int H, const std::vector<std::uint32_t>& Colors) {
  // The number of colours sets the number of frames, so the strip's width and its frame count
  // always agree.
  const int count = static_cast<int>(Colors.size());
  Strip.CreateSize(W * count, H, 24, true);
  for (int i = 0; i < count; ++i)
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) Strip.SetPixel24(i * W + x, y, Colors[static_cast<std::size_t>(i)]);
  Strip.SetILCount(count);
}

// Copies V into all three channels: 100 is 0x64 and gives 0x646464. V must lie in 0 to 255, or it
// would carry into the next channel.
std::uint32_t Grey(int V) { return static_cast<std::uint32_t>(V) * 0x010101u; }

class WheelPaintTest : public WheelTest {
 protected:
  // Repaints and captures the form on each call, so the pixel shows the current state. C must sit
  // directly on the form, as its position is used as an offset in the form's picture.
  std::uint32_t PixelOf(const TControl& C, int X, int Y) {
    test::Paint(Form.Handle());
    TDIB shot;
    test::Capture(Form.Handle(), shot);
    return shot.GetPixel24(C.Left() + X, C.Top() + Y);
  }
};

TEST_F(WheelPaintTest, AStripWheelMixesTheTwoNearestFramesUnlessAskedNotTo) {
  TDIBmpList list;
  TDIBmp strip;
  MakeStrip(strip, 20, 16, {Grey(0), Grey(100), Grey(200)});
  list.SetGlyph(strip);
  TWAVWheel w;
  w.SetBmpList(&list);
  EXPECT_EQ(w.Width(), 20);
  EXPECT_EQ(w.Height(), 16);
  w.SetParent(&Form);
  w.SetLeft(10);
  Form.Show();
  struct {
    int Min, Max, Value;
    TWheelOptions Options;
    int Want;
  } const cases[] = {
      {0, 100, 0, 0, 0},
      {0, 100, 100, 0, 200},
      {0, 100, 25, 0, 50},
      {0, 100, 60, 0, 120},
      {0, 100, 60, wwNoVisSmoothing, 100},
      {0, 100, 80, wwNoVisSmoothing, 200},
      {5, 5, 5, 0, 0},  // an empty range shows the first frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Min << ".." << c.Max << " at " << c.Value);
    // SetOptions replaces the whole set, so wwAutoSize is named again to keep it on.
    w.SetOptions(wwAutoSize | c.Options);
    w.Min = c.Min;
    w.Max = c.Max;
    w.SetValue(c.Value);
    const int got = static_cast<int>(PixelOf(w, 10, 8) & 0xFF);
    // Three frames put 60 of 100 at position 1.2: mixed, that is 100 + 0.2 * 100 = 120, and
    // unmixed, frame 1 with 100. At 80 the position is 1.6 and the nearest frame is 2. One level
    // of tolerance covers rounding in the mix.
    EXPECT_NEAR(got, c.Want, 1);
  }
}

TEST_F(WheelPaintTest, AStripWheelWithATransparentStripShowsTheParentUnderneath) {
  // An 8-bit strip whose index 0 is transparent: frame 0 all clear, frame 1 all colour 1.
  TDIBmp strip;
  strip.CreateSize(40, 10, 8, true);
  TColorTable table{};
  // TRGBQuad lists blue first, so this entry is red and reads back as 0xFF0000.
  table[1] = TRGBQuad{0, 0, 255, 0};
  strip.SetColorTable(table);
  for (int y = 0; y < 10; ++y)
    for (int x = 20; x < 40; ++x) *strip.PixelAddr8(x, y) = 1;
  strip.SetILCount(2);
  strip.DrawMode = TDIBmpDrawMode::dmTransparent;
  TDIBmpList list;
  list.SetGlyph(strip);
  Form.SetColor(0x00FF00);
  TWAVWheel w;
  w.SetBmpList(&list);
  w.SetParent(&Form);
  Form.Show();
  w.Max = 100;
  // Runs both ways of drawing, with and without mixing, as each has to leave the clear pixels
  // alone.
  for (TWheelOptions o : {TWheelOptions{0}, wwNoVisSmoothing}) {
    SCOPED_TRACE(o);
    w.SetOptions(wwAutoSize | o);
    w.SetValue(0);
    EXPECT_EQ(PixelOf(w, 5, 5), 0x00FF00u);
    w.SetValue(100);
    EXPECT_EQ(PixelOf(w, 5, 5), 0xFF0000u);
  }
}

constexpr float Pi = std::numbers::pi_v<float>;

// A 60 x 60 8-bit mask, full in a ring from radius 20 to 28 round the centre.
void MakeRingMask(TDIBmpList& List) {
  TDIBmp mask;
  mask.CreateSize(60, 60, 8, true);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      // Measured from pixel centres, and hard-edged: a pixel is either 255 or 0, so expected
      // colours need no tolerance.
      const float r = std::hypot(x + 0.5f - 30.0f, y + 0.5f - 30.0f);
      *mask.PixelAddr8(x, y) = r >= 20 && r <= 28 ? 255 : 0;
    }
  List.SetGlyph(mask);
}

// Where the ring lies at an angle (0 right, pi/2 up), in control coordinates.
TPoint RingAt(float Angle) {
  // Radius 24 is the middle of the ring, 4 pixels from either edge, so rounding cannot leave it.
  // pi / 2 gives (30, 6), the top.
  return TPoint{static_cast<int>(std::lround(30 + 24 * std::cos(Angle))),
                static_cast<int>(std::lround(30 - 24 * std::sin(Angle)))};
}

TEST_F(WheelPaintTest, ACircleWheelDrawsItsArcFromTheStartAngleToTheValue) {
  TDIBmpList mask;
  MakeRingMask(mask);
  TCircleWheel w;
  w.SetMask(&mask);
  EXPECT_EQ(w.Width(), 60);
  EXPECT_FLOAT_EQ(w.CircleX, 30.0f);
  w.SetParent(&Form);
  Form.SetColor(0x000000);
  Form.Show();
  w.Max = 100;
  float sa = 0, ea = 0;
  // Serves as a probe: it records the angles about to be drawn and leaves both colours as they
  // are.
  w.OnAdjustCircle = [&](TObject&, TColor&, TColor&, float& a, float& b) {
    sa = a;
    ea = b;
  };
  // The wheel's colour has red in the low byte and captured pixels have it in the high byte, so
  // the two are swapped for comparing.
  const std::uint32_t arc = SwapRB(CircleWheelColor);
  // Full range: the arc runs clockwise from lower left (5 pi / 4) over the top to lower right.
  w.SetValue(100);
  EXPECT_FLOAT_EQ(sa, w.StartAngle);
  // The angles are checked before any explicit paint, so SetValue must already have drawn the
  // wheel.
  EXPECT_FLOAT_EQ(ea, w.EndAngle);
  EXPECT_EQ(PixelOf(w, RingAt(Pi / 2).X, RingAt(Pi / 2).Y), arc);
  EXPECT_EQ(PixelOf(w, RingAt(Pi).X, RingAt(Pi).Y), arc);
  EXPECT_EQ(PixelOf(w, RingAt(3 * Pi / 2).X, RingAt(3 * Pi / 2).Y), 0u);  // the gap at the bottom
  // Half way: up to the top only.
  w.SetValue(50);
  EXPECT_EQ(PixelOf(w, RingAt(Pi).X, RingAt(Pi).Y), arc);
  EXPECT_EQ(PixelOf(w, RingAt(0).X, RingAt(0).Y), 0u);
  w.SetValue(0);
  // At the lowest value the end angle is one full turn from the start, which has to be drawn as
  // nothing rather than as a whole ring.
  EXPECT_FLOAT_EQ(ea, w.StartAngle + 2 * Pi);
  EXPECT_EQ(PixelOf(w, RingAt(Pi).X, RingAt(Pi).Y), 0u);
  // Not even a hairline where the arc would start.
  const TPoint start = RingAt(w.StartAngle);
  for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(PixelOf(w, start.X + dx, start.Y), 0u) << dx;
  // Centred: from the top both ways.
  w.SetOptions(w.Options() | wwCentered);
  w.SetValue(75);
  // 75 lies halfway between the centre and the maximum, so the arc runs from the top to pi / 8. pi
  // / 4 falls inside it, while 3 pi / 4 on the other side stays dark.
  EXPECT_EQ(PixelOf(w, RingAt(Pi / 4).X, RingAt(Pi / 4).Y), arc);
  EXPECT_EQ(PixelOf(w, RingAt(3 * Pi / 4).X, RingAt(3 * Pi / 4).Y), 0u);
  // An empty range is drawn as the lowest value.
  w.Min = w.Max = 7;
  w.SetValue(7);
  // The wheel is still centred, so the lowest value would light the left side; the right side must
  // stay dark.
  EXPECT_EQ(PixelOf(w, RingAt(Pi / 4).X, RingAt(Pi / 4).Y), 0u);
}

// The picture spins by `BmpSpinSpeed` frames over the range, mixing neighbours and wrapping round.
TEST_F(WheelPaintTest, ACircleWheelSpinsItsPictureOverItsBackground) {
  TDIBmpList mask, spin, back;
  MakeRingMask(mask);
  TDIBmp strip;
  MakeStrip(strip, 10, 10, {Grey(40), Grey(80), Grey(120), Grey(160)});
  spin.SetGlyph(strip);
  TDIBmp backdrop;
  MakeStrip(backdrop, 60, 60, {0x203040});
  back.SetGlyph(backdrop);
  TCircleWheel w;
  w.BmpList = &spin;
  w.Back = &back;
  w.SetMask(&mask);
  // The picture is centred: (60 - 10) / 2 = 25.
  EXPECT_EQ(w.BmpX, 25);
  EXPECT_EQ(w.BmpY, 25);
  w.BmpSpinSpeed = 4;
  w.Max = 8;
  w.SetParent(&Form);
  Form.Show();
  struct {
    int Value;
    TWheelOptions Options;
    int Want;
  } const cases[] = {
      {0, 0, 40},
      {1, 0, 60},
      {2, 0, 80},
      {7, 0, 100},
      {8, 0, 40},
      {1, wwNoVisSmoothing, 40},
      {3, wwNoVisSmoothing, 120},
      {7, wwNoVisSmoothing, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Value << " " << c.Options);
    w.SetOptions(wwAutoSize | c.Options);
    w.SetValue(c.Value);
    // Speed 4 over a range of 8 puts value v at frame v / 2. Value 1 mixes 40 and 80 to 60; value
    // 7 is at 3.5 and mixes the last frame with the first, (160 + 40) / 2 = 100. Unmixed, halves
    // go to the even frame: 0.5 to 0, 1.5 to 2, and 3.5 to 4, which wraps to 0.
    EXPECT_NEAR(static_cast<int>(PixelOf(w, 30, 30) & 0xFF), c.Want, 1);
    // (2, 2) lies outside the ring and the picture, so it must always show the background.
    EXPECT_EQ(PixelOf(w, 2, 2), 0x203040u);
  }
}

TEST_F(WheelPaintTest, ACircleWheelGlowsTowardItsPressedColourWhilePressed) {
  TDIBmpList mask;
  MakeRingMask(mask);
  TCircleWheel w;
  w.SetMask(&mask);
  w.CirclePressedColor = 0x0000FF;
  w.Max = 100;
  w.SetValue(100);
  Place(w);
  // Place has made the wheel 40 x 40; this gives it back the mask's size, so RingAt fits again.
  w.SetBounds(20, 20, 60, 60);
  const TPoint top = RingAt(Pi / 2);
  Press(20 + top.X, 20 + top.Y);
  ASSERT_TRUE(PumpUntil([&] { return w.FXLevel() == WheelFXFull; }));
  EXPECT_EQ(PixelOf(w, top.X, top.Y), 0xFF0000u);
  Release();
  ASSERT_TRUE(PumpUntil([&] { return w.FXLevel() == 0; }));
  // Lets a repaint still in the queue run before the colour is read.
  test::Pump();
  EXPECT_EQ(PixelOf(w, top.X, top.Y), SwapRB(CircleWheelColor));
  // On hover with blinking: the level keeps running between its ends while the pointer stays.
  w.FXWhen = FX_OnOver;
  w.FXBlink = FX_BlinkOnOver;
  // The pointer first goes outside the wheel, so the next move counts as entering it.
  Send(WM_MOUSEMOVE, 150, 150, 0);
  Send(WM_MOUSEMOVE, 50, 50, 0);
  ASSERT_TRUE(w.Hover());
  ASSERT_TRUE(PumpUntil([&] { return w.FXLevel() == WheelFXFull; }));
  ASSERT_TRUE(PumpUntil([&] { return w.FXLevel() == 0; }));
  // Full, then 0, then above 0 again, all without moving the pointer: the level turns round at
  // both ends.
  ASSERT_TRUE(PumpUntil([&] { return w.FXLevel() > 0; }));
  Send(WM_MOUSEMOVE, 150, 150, 0);
  EXPECT_FALSE(w.Hover());
  ASSERT_TRUE(PumpUntil([&] { return w.FXLevel() == 0; }));
  PumpFor(100);
  // After the pointer has left, the level must stay at 0 and not start another blink.
  EXPECT_EQ(w.FXLevel(), 0);
  w.SetParent(nullptr);
}

TEST_F(WheelPaintTest, ASegmentMaskCutsTheRingIntoOnePieceAValue) {
  TDIBmpList ring;
  MakeRingMask(ring);
  TCircleWheel w;
  w.SetMask(&ring);
  w.Max = 3;
  // From the left over the bottom to the right: three segments of pi each way round.
  w.StartAngle = Pi;
  w.EndAngle = 0;
  w.BuildSegmentMask(0.3f);
  // The wheel now uses a mask list of its own and no longer the one that the caller passed in.
  ASSERT_NE(w.Mask(), &ring);
  const TDIBmp& m = w.Mask()->Glyph();
  ASSERT_EQ(m.BitCount(), 8);
  ASSERT_EQ(m.Width(), 60);
  auto at = [&](float Angle) {
    const TPoint p = RingAt(Angle);
    // The byte is widened to int so that a failed check prints a number, not a character.
    return int{*m.PixelAddr8(p.X, p.Y)};
  };
  // Value v covers from A(v - 1) down to A(v), with A(v) = (1 - v / 3) x 3 pi.
  std::vector<int> centres, joins;
  for (int v = 1; v <= 3; ++v) {
    // For v = 1 the piece runs from 3 pi to 2 pi, with its centre at 5 pi / 2, the top of the
    // ring. The joins fall at 2 pi on the right and pi on the left.
    const float hi = (1 - (v - 1) / 3.0f) * 3 * Pi, lo = (1 - v / 3.0f) * 3 * Pi;
    centres.push_back(at((hi + lo) / 2));
    if (v < 3) joins.push_back(at(lo));
  }
  for (int c : centres) EXPECT_EQ(c, 255);
  for (int j : joins) EXPECT_LT(j, 60);
  // Cutting again works from the cut mask.
  w.BuildSegmentMask(0.0f);
  EXPECT_EQ(int{*w.Mask()->Glyph().PixelAddr8(RingAt(Pi / 2).X, RingAt(Pi / 2).Y)}, 255);
}

// Digit strip: frame 0 blank (grey 10), frames 1 to 10 the digits (grey 20 .. 110), 11 minus (grey 250).
void MakeDigits(TDIBmpList& List) {
  std::vector<std::uint32_t> colours{Grey(10)};
  // Digit d lands in frame d + 1, so a grey of 60 on the screen means the digit 4.
  for (int d = 0; d < 10; ++d) colours.push_back(Grey(20 + d * 10));
  colours.push_back(Grey(250));
  TDIBmp strip;
  MakeStrip(strip, 8, 12, colours);
  List.SetGlyph(strip);
}

TEST_F(WheelPaintTest, ADigitWheelShowsItsNumberFromTheStripAndBlanksTheNullValue) {
  TDIBmpList digits;
  MakeDigits(digits);
  TDigiWheel w;
  w.SetBmpList(&digits);
  w.Max = 999;
  w.SetParent(&Form);
  w.SetBounds(10, 10, 24, 12);  // the strip's height: no frame
  Form.Show();
  auto digitsShown = [&] {
    std::vector<int> v;
    v.reserve(3);
    // Samples the middle of each digit cell, which is 8 pixels wide: 4, 12 and 20.
    for (int i = 0; i < 3; ++i) v.push_back(static_cast<int>(PixelOf(w, i * 8 + 4, 6) & 0xFF));
    return v;
  };
  w.SetValue(42);
  EXPECT_EQ(digitsShown(), (std::vector<int>{10, 60, 40}));
  w.SetValue(-1);  // the null value
  // With Min at 0, -1 is clamped like any other number. It counts as the null value only once the
  // range includes it, as after the next line.
  EXPECT_EQ(w.Value(), 0);
  w.Min = -5;
  w.SetValue(-1);
  EXPECT_EQ(digitsShown(), (std::vector<int>{10, 10, 10}));
  w.SetValue(-5);
  // The minus takes the leftmost cell, the gap stays blank, and 5 is grey 20 + 50 = 70.
  EXPECT_EQ(digitsShown(), (std::vector<int>{250, 10, 70}));
  // Framed (taller than the strip): a digit box inside the border, brighter while pressed.
  w.SetBounds(10, 10, 40, 24);
  w.SetValue(7);
  // 4 pixels of border, two digit cells of 8 and half a cell give x = 24, the middle of the last
  // digit. 7 is grey 90.
  const std::uint32_t shown = PixelOf(w, 4 + 2 * 8 + 4, 10) & 0xFF;
  EXPECT_EQ(shown, 90u);
  EXPECT_EQ(PixelOf(w, 4 + 3 * 8 + 2, 10), Grey(10));  // the box beside the digits: the strip's ground
  Press(10 + 20, 10 + 12);
  // Pressing brightens the digit by a tenth, from 90 to 99.
  EXPECT_EQ(PixelOf(w, 4 + 2 * 8 + 4, 10) & 0xFF, 99u);
  Release();
  EXPECT_EQ(PixelOf(w, 4 + 2 * 8 + 4, 10) & 0xFF, 90u);
}

TEST_F(WheelPaintTest, ANumberWheelWithoutAStripWritesItsValueOnItsFace) {
  TDigiWheel w;
  w.SetParentColor(false);
  w.SetColor(0x404040);
  w.Font().SetColor(0xFFFFFF);
  w.Max = 1000;
  w.SetValue(888);
  w.SetParent(&Form);
  w.SetBounds(10, 10, 60, 20);
  Form.Show();
  test::Paint(Form.Handle());
  TDIB shot;
  test::Capture(Form.Handle(), shot);
  EXPECT_EQ(shot.GetPixel24(10 + 4, 10 + 10), 0x404040u);  // the face, left of the number
  int bright = 0;
  for (int x = 40; x < 67; ++x)
    for (int y = 12; y < 28; ++y) bright += (shot.GetPixel24(x, y) & 0xFF) > 0xA0;
  EXPECT_GT(bright, 10);  // the number, right-aligned
}

}  // namespace
}  // namespace orv
