/*
 * Moves the real system pointer about and checks what a mouse capture does with it: where the
 * pointer ends up, how often it is hidden and what motion is reported. A capture runs in a fixed
 * order: begin, move, GetMouseDelta to take a reading, MouseDelta to look at it, then end. The
 * capture and the stylus mode are state outside the tests, so the fixture resets both before and
 * after each one. The remaining tests cover the stylus setting in the registry, the pixels of the
 * selection cursors and a control dragged by window messages.
 */
#include "ui/base/mouse_capture.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../platform/forms/forms_test_support.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/form.h"
#include "platform/forms/registry.h"
#include "platform/forms/screen.h"

namespace orv {
namespace {

TPoint Pointer() {
  POINT p{};
  GetCursorPos(&p);
  return TPoint{p.x, p.y};
}

// Screen coordinates. The system keeps the pointer within its clip rectangle, so a position
// outside would not be reached exactly.
void MovePointer(TPoint P) { SetCursorPos(P.X, P.Y); }

// The system's display counter of the pointer, read by a step up and back.
int CursorCounter() {
  // ShowCursor returns the count after its change: from 0 the step up returns 1, the step back
  // restores 0, and 1 - 1 is the answer.
  const int shown = ShowCursor(TRUE);
  ShowCursor(FALSE);
  return shown - 1;
}

void DeleteStylusValue() {
  TRegistry registry;
  // A key that does not open is passed over, so this also works where the setting was never
  // stored.
  if (registry.OpenKey(StylusSettingKey, false)) registry.DeleteValue(StylusSettingValue);
}

class MouseCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Removed first, so that a value left by an earlier test cannot be read back into this one.
    DeleteStylusValue();
    SetStylusMode(false);
    InitializeMouseCapture();
  }
  void TearDown() override {
    // Ends a capture that a failed test left open; otherwise the pointer would stay hidden and the
    // next begin would be ignored.
    EndMouseCapture();
    // Reset only after the end, so that a stylus capture is still ended as one.
    SetStylusMode(false);
  }
};

TEST_F(MouseCapture, EndWithoutACaptureChangesNothing) {
  MovePointer({300, 300});
  const int counter = CursorCounter();
  EXPECT_FALSE(MouseCaptureActive());
  EXPECT_FALSE(EndMouseCapture());
  EXPECT_EQ(CursorCounter(), counter);
  EXPECT_EQ(Pointer(), (TPoint{300, 300}));
}

TEST_F(MouseCapture, ASecondBeginKeepsTheFirstOriginAndHidesOnce) {
  const int counter = CursorCounter();
  BeginMouseCapture({200, 150});
  BeginMouseCapture({400, 450});
  // The counter falls by one, not two: the second begin hides nothing, so a single end can show
  // the pointer again.
  EXPECT_EQ(CursorCounter(), counter - 1);
  EXPECT_EQ(MouseCaptureOrigin(), (TPoint{200, 150}));
  // Moved away from the origin first, so that its return at the end can be seen.
  MovePointer({700, 600});
  EXPECT_TRUE(EndMouseCapture());
  EXPECT_EQ(CursorCounter(), counter);
  EXPECT_EQ(Pointer(), (TPoint{200, 150}));
  // The X of the origin doubles as the mark that no capture is running.
  EXPECT_EQ(MouseCaptureOrigin().X, NoMouseCapture);
  // A caller may choose where the pointer comes back.
  BeginMouseCapture({200, 150});
  SetMouseCaptureOrigin({321, 123});
  EXPECT_TRUE(EndMouseCapture());
  EXPECT_EQ(Pointer(), (TPoint{321, 123}));
}

TEST_F(MouseCapture, DeltasAreTheMotionBackwardsAndDoubleForAStylus) {
  MovePointer({500, 500});
  BeginMouseCapture({500, 500});
  MovePointer({510, 504});
  GetMouseDelta();
  // The delta is start minus present position: 500 - 510 = -10 and 500 - 504 = -4.
  EXPECT_EQ(MouseDelta(), (TPoint{-10, -4}));
  EndMouseCapture();

  SetStylusMode(true);
  MovePointer({500, 500});
  BeginMouseCapture({500, 500});
  MovePointer({510, 504});
  GetMouseDelta();
  EXPECT_EQ(MouseDelta(), (TPoint{-20, -8}));
  // Far outside the wrap rectangle: a stylus pointer is never moved, not even at the end.
  MovePointer({5, 5});
  GetMouseDelta();
  EXPECT_EQ(Pointer(), (TPoint{5, 5}));
  EXPECT_TRUE(EndMouseCapture());
  EXPECT_EQ(Pointer(), (TPoint{5, 5}));
}

TEST_F(MouseCapture, ThePointerWrapsRoundInsideTheScreen) {
  const TRect w = MouseWrapRect();
  RECT clip{};
  GetClipCursor(&clip);
  // The wrap rectangle is the clip rectangle drawn in by 32 pixels on each side, which leaves room
  // for the pointer to cross its border and be noticed.
  EXPECT_EQ(w, (TRect{clip.left + 32, clip.top + 32, clip.right - 32, clip.bottom - 32}));
  const int width = w.Right - w.Left;
  const int height = w.Bottom - w.Top;
  // From is where the capture starts, Found where the pointer is at the reading, and Moved where
  // the reading must leave it.
  struct TCase {
    TPoint From;
    TPoint Found;
    TPoint Moved;
  };
  // On a screen 1920 wide the rectangle runs from 32 to 1888, so its width is 1856: a pointer
  // found at 20 is put at 1876, and one found at 1900 at 44.
  const std::vector<TCase> cases{
      {{w.Left + 10, 300}, {w.Left - 12, 300}, {w.Left - 12 + width, 300}},
      {{w.Right - 10, 300}, {w.Right + 12, 300}, {w.Right + 12 - width, 300}},
      {{300, w.Top + 5}, {300, w.Top - 3}, {300, w.Top - 3 + height}},
      {{300, w.Bottom - 5}, {300, w.Bottom + 3}, {300, w.Bottom + 3 - height}},
      {{w.Left + 10, 300}, {w.Left, 300}, {w.Left, 300}},  // on the border: not moved
      {{w.Right - 10, 300}, {w.Right, 300}, {w.Right, 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Found.X << ", " << c.Found.Y);
    MovePointer(c.From);
    BeginMouseCapture(c.From);
    MovePointer(c.Found);
    GetMouseDelta();
    // The delta is measured to where the pointer was found, before the jump: 42 - 20 = 22 in the
    // first case on such a screen.
    EXPECT_EQ(MouseDelta(), (TPoint{c.From.X - c.Found.X, c.From.Y - c.Found.Y}));
    EXPECT_EQ(Pointer(), c.Moved);
    // The next step measures from where the pointer was put.
    MovePointer({c.Moved.X + 1, c.Moved.Y});
    // Had the reading kept the old reference point, this delta would be off by the whole width or
    // height of the jump.
    GetMouseDelta();
    EXPECT_EQ(MouseDelta(), (TPoint{-1, 0}));
    // Each case must end its capture, because a begin during a capture keeps the old origin.
    EndMouseCapture();
  }
}

TEST_F(MouseCapture, ShutDownDuringACaptureGivesThePointerBack) {
  const int counter = CursorCounter();
  BeginMouseCapture({250, 260});
  MovePointer({600, 600});
  FinalizeMouseCapture();
  // Shutting down counts as an end: the pointer is shown again and returned to its origin.
  EXPECT_EQ(CursorCounter(), counter);
  EXPECT_EQ(Pointer(), (TPoint{250, 260}));
  EXPECT_FALSE(MouseCaptureActive());
}

TEST_F(MouseCapture, TheStylusSettingIsReadFromTheRegistry) {
  EXPECT_FALSE(StylusMode());
  TRegIniFile settings(StylusSettingKey);
  // Writing the value alone does not switch the mode; that takes the read that follows.
  settings.WriteBool("", StylusSettingValue, true);
  ReadStylusSetting();
  EXPECT_TRUE(StylusMode());
  DeleteStylusValue();
  ReadStylusSetting();  // missing: the current mode stays
  EXPECT_TRUE(StylusMode());
  SetStylusMode(false);
  // Read once more with the mode off, which shows that a missing value keeps either mode and is
  // not taken as true.
  ReadStylusSetting();
  EXPECT_FALSE(StylusMode());
}

// Whether the cursor pixel is black, white or clear, from its masks (AND above XOR, one bit a pixel).
char CursorPixel(HCURSOR Cursor, int X, int Y) {
  ICONINFO info{};
  if (!GetIconInfo(Cursor, &info)) return '?';
  // A row of 32 pixels takes 4 bytes, and the 32 AND rows are followed by 32 XOR rows. This layout
  // holds for monochrome cursors of 32 by 32.
  std::vector<BYTE> bits(4 * 64);
  GetBitmapBits(info.hbmMask, static_cast<LONG>(bits.size()), bits.data());
  // GetIconInfo makes new bitmaps that the caller has to delete; a monochrome cursor has no colour
  // bitmap.
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  auto bit = [&](int Row) {
    // The leftmost pixel is the highest bit of its byte: X = 9 is in byte 1, shifted right by 6.
    return (bits[static_cast<std::size_t>(Row) * 4 + static_cast<std::size_t>(X / 8)] >> (7 - X % 8)) & 1;
  };
  const int andBit = bit(Y);
  const int xorBit = bit(Y + 32);
  // A set AND bit is reported as clear without looking at the XOR bit.
  if (andBit) return '.';
  return xorBit ? 'w' : 'b';
}

TEST_F(MouseCapture, SelectionCursorsAreInstalledInTheScreen) {
  const HCURSOR down = Screen().CursorHandle(crSelDown);
  const HCURSOR upDown = Screen().CursorHandle(crSelUpDown);
  const HCURSOR up = Screen().CursorHandle(crSelUp);
  EXPECT_NE(down, Screen().CursorHandle(crArrow));
  EXPECT_NE(down, upDown);
  EXPECT_NE(up, upDown);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(up, &info));
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  EXPECT_EQ(info.xHotspot, 9u);
  EXPECT_EQ(info.yHotspot, 9u);
  struct TCase {
    HCURSOR Cursor;
    int X, Y;
    char Pixel;
  };
  // The up and down cursors mirror each other about row 9, the hotspot row: white at 0 and 18,
  // white again at 11 and 7, clear at 12 and 6.
  const std::vector<TCase> cases{
      {up, 9, 0, 'w'},      {up, 9, 1, 'b'},       {up, 6, 4, 'b'},     {up, 5, 4, 'w'},
      {up, 8, 5, 'w'},      {up, 9, 5, 'b'},       {up, 9, 10, 'b'},    {up, 9, 11, 'w'},
      {up, 9, 12, '.'},     {up, 0, 0, '.'},       {down, 9, 18, 'w'},  {down, 9, 17, 'b'},
      {down, 9, 7, 'w'},    {down, 9, 6, '.'},     {upDown, 9, 0, 'w'}, {upDown, 9, 18, 'w'},
      {upDown, 9, 11, 'b'}, {upDown, 12, 14, 'b'},
  };
  for (const auto& c : cases) EXPECT_EQ(CursorPixel(c.Cursor, c.X, c.Y), c.Pixel) << c.X << ", " << c.Y;
}

// A control dragged the way the knobs are: capture on the press, relative steps, release.
class TDragControl : public TCustomControl {
 public:
  // The sum of all deltas of a drag, and so the motion with its sign reversed.
  TPoint Moved;

 protected:
  void MouseDown(TMouseButton, TShiftState, int X, int Y) override {
    // The message gives client coordinates, while the capture works in screen coordinates.
    BeginMouseCapture(ClientToScreen({X, Y}));
  }
  void MouseMove(TShiftState, int, int) override {
    // Moves without a press must not count, as there is no origin to measure from.
    if (!MouseCaptureActive()) return;
    GetMouseDelta();
    Moved.X += MouseDelta().X;
    Moved.Y += MouseDelta().Y;
  }
  void MouseUp(TMouseButton, TShiftState, int, int) override { EndMouseCapture(); }
};

TEST_F(MouseCapture, ADragThroughRealMouseMessagesReadsRelativeMotion) {
  TForm form;
  form.SetBounds(100, 100, 300, 200);
  TDragControl control;
  control.SetParent(&form);
  control.SetBounds(10, 10, 100, 100);
  form.Show();
  const int counter = CursorCounter();
  const TPoint press = control.ClientToScreen({20, 30});
  MovePointer(press);
  test::Mouse(control, WM_LBUTTONDOWN, 20, 30, MK_LBUTTON);
  EXPECT_EQ(CursorCounter(), counter - 1);
  // The control ignores the coordinates in the message and reads the pointer itself, so each
  // message needs the pointer moved to match.
  MovePointer({press.X + 15, press.Y - 5});
  test::Mouse(control, WM_MOUSEMOVE, 35, 25, MK_LBUTTON);
  MovePointer({press.X + 25, press.Y - 5});
  test::Mouse(control, WM_MOUSEMOVE, 45, 25, MK_LBUTTON);
  // The steps are (-15, 5) and (-10, 0). Counting the second from the press instead would give -40
  // in X.
  EXPECT_EQ(control.Moved, (TPoint{-25, 5}));
  test::Mouse(control, WM_LBUTTONUP, 45, 25);
  EXPECT_EQ(CursorCounter(), counter);
  EXPECT_EQ(Pointer(), press);
}

}  // namespace
}  // namespace orv
