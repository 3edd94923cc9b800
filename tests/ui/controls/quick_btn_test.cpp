/*
 * Drives a button with mouse, keyboard and menu messages sent to its parent form, then checks its
 * state, its click count and the pixels it paints. Animated effects run from a shared timer
 * reached through ButtonFXTimer(); tests either pump messages until it has no handlers left, or
 * set FXLevel and call FXStep by hand to avoid depending on time. The base fixture parents the
 * button to a form that stays hidden until a test shows it, which matters because a hidden button
 * normally skips its animation. The framed fixture shows the form at once and locates glyphs,
 * captions and arrows by their colour.
 */
#include "ui/controls/quick_btn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

#include "controls_support.h"
#include "platform/forms/form.h"
#include "ui/controls/wallpaper.h"

namespace orv {
namespace {

// SendMessageW returns after the window has handled the message, so results can be checked on the
// next line. The WORD casts keep a negative coordinate from spilling into the other half of the
// LPARAM.
void Send(TWinControl& Window, UINT Msg, int X, int Y, WPARAM Keys = 0) {
  SendMessageW(Window.Handle(), Msg, Keys, MAKELPARAM(static_cast<WORD>(X), static_cast<WORD>(Y)));
}

// Tests the condition before the deadline, so one that already holds returns true without pumping.
// Between rounds it sleeps for at most 5 ms or until input arrives, which lets timer messages
// through without a busy loop. Returns false on a timeout.
bool PumpUntil(const std::function<bool()>& Done, int Milliseconds = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    test::Pump();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

// A strip of Frames solid frames, each Size square, in the given pixel colours.
void MakeStrip(TDIBmp& Strip, int Size, const std::vector<std::uint32_t>& Colours) {
  // The frames lie side by side: three colours at Size 10 give a 30 by 10 strip with the second
  // colour in columns 10 to 19.
  const int frames = static_cast<int>(Colours.size());
  Strip.CreateSize(Size * frames, Size, 24, false);
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x) Strip.SetPixel24(f * Size + x, y, Colours[f]);
  Strip.SetILCount(frames);
}

// Records where it was asked to show.
class TRecordingMenu : public TPopupMenu {
 public:
  std::vector<TPoint> Shown;
  TTrackButton TrackDuringPopup = tbRightButton;
  // Only records and returns, so no menu loop blocks the test. The track button must be read here,
  // because the button under test puts it back once the popup returns.
  void Popup(int X, int Y) override {
    TrackDuringPopup = TrackButton();
    Shown.push_back(TPoint{X, Y});
  }
};

// The using declaration makes FXStep callable from tests, which can then advance an effect one
// step at a time without the timer.
class TTestBtn : public TQuickBtn {
 public:
  using TCustomQuickBtn::FXStep;
};

class QuickBtnTest : public ::testing::Test {
 protected:
  // The button covers x 10 to 49 and y 10 to 39, so the default press point (20, 20) is inside it
  // and (100, 100) is outside. Options are cleared so that a test starts from none but those it
  // sets.
  void SetUp() override {
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(40, 40, 200, 120);
    Form.SetColor(0x404040);
    Btn.SetParent(&Form);
    Btn.SetBounds(10, 10, 40, 30);
    Btn.SetOptions(0);
    Btn.OnClick = [this](TObject&) { ++Clicks; };
  }
  void TearDown() override {
    Btn.SetParent(nullptr);
    FinalizeButtonFX();
  }
  void Press(int X = 20, int Y = 20) { Send(Form, WM_LBUTTONDOWN, X, Y, MK_LBUTTON); }
  void Drag(int X, int Y) { Send(Form, WM_MOUSEMOVE, X, Y, MK_LBUTTON); }
  // No key flag is passed, since Windows reports the button state after the release.
  void Release(int X = 20, int Y = 20) { Send(Form, WM_LBUTTONUP, X, Y); }
  std::uint32_t PixelAt(int X, int Y) {
    TDIB shot;
    test::Capture(Form.Handle(), shot);
    return shot.GetPixel24(X, Y);
  }

  TForm Form;
  // Declared after Form, so it is destroyed first.
  TTestBtn Btn;
  int Clicks = 0;
};

TEST_F(QuickBtnTest, ClicksToggleOrSpringBackAndDirectClicksFireOnThePress) {
  struct Case {
    bool StayDown;
    TTransBtnOptions Options;
    bool DownWhileHeld;
    int ClicksOnPress;
    bool DownAfter;
    int ClicksAfter;
  };
  // StayDown decides whether the button is still down after the release, and tbDirectClick moves
  // the one click from the release to the press. The total is one click in each case.
  const Case cases[] = {
      {true, 0, true, 0, true, 1},                // toggles on
      {false, 0, true, 0, false, 1},              // springs back
      {false, tbDirectClick, true, 1, false, 1},  // the release fires nothing more
      {true, tbDirectClick, true, 1, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.StayDown << " " << c.Options);
    Btn.SetValue(0);
    Clicks = 0;
    Btn.StayDown = c.StayDown;
    Btn.SetOptions(c.Options);
    Press();
    EXPECT_EQ(Btn.Down(), c.DownWhileHeld);
    EXPECT_EQ(Clicks, c.ClicksOnPress);
    Release();
    EXPECT_EQ(Btn.Down(), c.DownAfter);
    EXPECT_EQ(Btn.Value(), c.DownAfter ? 1 : 0);
    EXPECT_EQ(Clicks, c.ClicksAfter);
  }
  // A toggle goes up again on the second click.
  Btn.StayDown = true;
  // The last case left tbDirectClick set; clearing it gives the ordinary toggle on release.
  Btn.SetOptions(0);
  Btn.SetValue(1);
  Press();
  Release();
  EXPECT_FALSE(Btn.Down());
}

TEST_F(QuickBtnTest, DraggingOffShowsReleasedAndReleasingOutsideGivesNoClick) {
  Btn.StayDown = false;
  Press();
  Drag(100, 100);
  // The mouse button is still held here. Leaving the area changes just the look, and coming back
  // restores it, so a click is settled by where the release happens.
  EXPECT_FALSE(Btn.Down());
  Drag(15, 15);
  EXPECT_TRUE(Btn.Down());
  Drag(100, 100);
  Release(100, 100);
  EXPECT_FALSE(Btn.Down());
  EXPECT_EQ(Clicks, 0);
  // With tbNoLostFocus the look stays pressed while dragged off.
  Btn.SetOptions(tbNoLostFocus);
  Press();
  Drag(100, 100);
  EXPECT_TRUE(Btn.Down());
  Release(100, 100);
  EXPECT_EQ(Clicks, 0);
}

TEST_F(QuickBtnTest, NoReleaseIgnoresPressesOnADownButton) {
  // StayDown keeps its default here, under which the first click latches the button down. With
  // tbNoRelease a second click then neither raises it nor fires the event.
  Btn.SetOptions(tbNoRelease);
  Press();
  Release();
  EXPECT_TRUE(Btn.Down());
  EXPECT_EQ(Clicks, 1);
  Press();
  Release();
  EXPECT_TRUE(Btn.Down());
  EXPECT_EQ(Clicks, 1);
}

TEST_F(QuickBtnTest, ValueChangesNotifyOnlyWhenAskedAndWhenTheyChange) {
  // The button is already up, so nothing changes and no click fires although notification is asked
  // for.
  Btn.SetDownEx(false, true);
  EXPECT_EQ(Clicks, 0);
  Btn.SetDownEx(true, true);
  EXPECT_EQ(Clicks, 1);
  Btn.SetValue(0);  // from code: no event
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(Btn.Down());
  // A nonzero value is stored as 1.
  Btn.ChangeValue(5, true);
  EXPECT_TRUE(Btn.Down());
  EXPECT_EQ(Btn.Value(), 1);
  EXPECT_EQ(Clicks, 2);
  Btn.ToggleDown();
  EXPECT_FALSE(Btn.Down());
  EXPECT_EQ(Clicks, 3);
}

TEST_F(QuickBtnTest, AcceleratorsClickOrToggleUnlessDisabled) {
  Form.Show();
  test::Pump();
  // WM_SYSCHAR is what Alt with a letter produces. The pump afterwards lets posted messages run
  // before the checks.
  const auto type = [&](wchar_t Key) {
    SendMessageW(Form.Handle(), WM_SYSCHAR, Key, 0);
    test::Pump();
  };
  Btn.SetCaption("&Open");
  Btn.StayDown = true;
  type(L'o');
  EXPECT_TRUE(Btn.Down());
  EXPECT_EQ(Clicks, 1);
  Btn.StayDown = false;
  Btn.AccelKey = 'x';
  type(L'x');
  EXPECT_EQ(Clicks, 2);
  // The caption's letter still works next to AccelKey, and in either case.
  type(L'O');
  EXPECT_EQ(Clicks, 3);
  Btn.AccelKey = AccelKeyNone;
  type(L'o');
  EXPECT_EQ(Clicks, 3);
  // Zero brings the caption's letter back, so the silence that follows is due to the disabled
  // state and not to AccelKeyNone.
  Btn.AccelKey = 0;
  Btn.SetEnabled(false);
  type(L'o');
  EXPECT_EQ(Clicks, 3);
}

TEST_F(QuickBtnTest, DisablingReleasesASpringButtonButKeepsAToggle) {
  Btn.StayDown = true;
  Btn.SetDown(true);
  Btn.SetEnabled(false);
  EXPECT_TRUE(Btn.Down());
  Btn.SetEnabled(true);
  Btn.StayDown = false;
  Btn.SetValue(0);
  // Disabling in the middle of a press must also cancel it: the release that follows gives no
  // click.
  Press();
  EXPECT_TRUE(Btn.Down());
  Btn.SetEnabled(false);
  EXPECT_FALSE(Btn.Down());
  Release();
  EXPECT_EQ(Clicks, 0);
}

TEST_F(QuickBtnTest, FrameOffsetsFollowTheStripOptions) {
  struct Case {
    TTransBtnOptions Options;
    int Down, Disabled, Over;
  };
  // Frame 0 is the normal look and the optional frames follow in the order down, disabled, over,
  // with no gap for one that is left out. So over is 3 with all of them, but 2 without a disabled
  // frame. When the over frame is the sole extra one, the pressed state uses it too.
  const Case cases[] = {
      {0, 0, 0, 0},
      {tbHasDownGlyph, 1, 0, 0},
      {tbHasDownGlyph | tbHasOnOverGlyph, 1, 0, 2},
      {tbHasOnOverGlyph, 1, 0, 1},
      {tbHasDownGlyph | tbHasDisabledGlyph | tbHasOnOverGlyph, 1, 2, 3},
      {tbHasDisabledGlyph, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Options);
    Btn.SetOptions(c.Options);
    EXPECT_EQ(Btn.DownFrame, c.Down);
    EXPECT_EQ(Btn.DisabledFrame, c.Disabled);
    EXPECT_EQ(Btn.OverFrame, c.Over);
  }
}

TEST_F(QuickBtnTest, BitmapButtonsShowTheFrameOfTheirStateAndTakeItsSize) {
  TDIBmp strip;
  // Colours in frame order: normal, down, disabled, over. The pixel at (15, 15) then tells which
  // frame is showing.
  MakeStrip(strip, 12, {0x102030, 0xA0B0C0, 0x00FF00, 0xFF0000});
  Btn.SetOptions(tbAutoSize | tbHasDownGlyph | tbHasDisabledGlyph | tbHasOnOverGlyph);
  Btn.SetGlyph(&strip);
  EXPECT_EQ(Btn.Width(), 12);
  EXPECT_EQ(Btn.Height(), 12);
  Btn.StayDown = true;
  Form.Show();
  test::Pump();
  test::Paint(Form.Handle());
  EXPECT_EQ(PixelAt(15, 15), 0x102030u);
  Btn.SetDown(true);  // repaints at once
  EXPECT_EQ(PixelAt(15, 15), 0xA0B0C0u);
  Btn.SetDown(false);
  Btn.SetEnabled(false);
  test::Paint(Form.Handle());
  EXPECT_EQ(PixelAt(15, 15), 0x00FF00u);
  Btn.SetEnabled(true);
  Send(Form, WM_MOUSEMOVE, 15, 15);
  EXPECT_TRUE(Btn.MouseInside);
  test::Paint(Form.Handle());
  EXPECT_EQ(PixelAt(15, 15), 0xFF0000u);
  // The pointer moves to a bare part of the form, which must tell the button that it has left.
  Send(Form, WM_MOUSEMOVE, 150, 100);
  EXPECT_FALSE(Btn.MouseInside);
}

TEST_F(QuickBtnTest, ButtonsBorrowTheStripOfAListOrASourceButton) {
  TDIBmpList list;
  TDIBmp strip;
  MakeStrip(strip, 10, {0x0000FF, 0x00FF00, 0xFF0000});
  list.SetGlyph(strip);
  Btn.SetOptions(tbHasDownGlyph | tbHasOnOverGlyph);
  Btn.SetBmpList(&list);
  EXPECT_TRUE(Btn.GlyphBorrowed());
  EXPECT_EQ(&Btn.Glyph(), &list.Glyph());
  EXPECT_EQ(Btn.FrameWidth, 10);
  EXPECT_EQ(Btn.FrameHeight, 10);
  {
    TQuickBtn borrower;
    borrower.SetOptions(0);
    // The strip is taken over in Loaded(), so the source has to be set before that call. Borrowing
    // passes through: Btn itself borrows from the list, and the borrower ends up with the list's
    // strip.
    borrower.SourceButton = &Btn;
    borrower.Loaded();
    EXPECT_EQ(&borrower.Glyph(), &list.Glyph());
    EXPECT_EQ(borrower.DownFrame, 1);  // same `ILIndex`: the offsets are copied
    EXPECT_EQ(borrower.OverFrame, 2);
    EXPECT_EQ(borrower.FrameWidth, 10);
    TQuickBtn other;
    // With an index other than the source's, the frame offsets are not copied but follow the
    // button's own options.
    other.SetILIndex(1);
    other.SourceButton = &Btn;
    other.Loaded();
    EXPECT_EQ(other.DownFrame, 1);  // its own, from the default options
    EXPECT_EQ(other.OverFrame, 0);
  }
  // The list's strip outlives its borrowers.
  EXPECT_EQ(list.Glyph().Width(), 30);
  EXPECT_EQ(list.Glyph().GetPixel24(15, 5), 0x00FF00u);
}

TEST_F(QuickBtnTest, BlendEffectMixesTheNormalAndPressedFrames) {
  TDIBmp strip;
  MakeStrip(strip, 10, {0x000000, 0xC8643C});
  Btn.SetOptions(tbAutoSize | tbHasDownGlyph);
  Btn.SetGlyph(&strip);
  Btn.SetFXType(FX_Blend);
  Form.Show();
  test::Pump();
  // The level is set by hand and painted at once, with no timer involved. Halfway between black
  // and 0xC8 (200) is 100, and the tolerance of 1 covers rounding.
  Btn.FXLevel = FXLevelFull / 2;  // alpha 128
  Btn.PaintNow();
  const std::uint32_t mixed = PixelAt(14, 14);
  EXPECT_NEAR(int(mixed >> 16), 0xC8 / 2.0, 1);
  EXPECT_NEAR(int(mixed >> 8 & 0xFF), 0x64 / 2.0, 1);
  EXPECT_NEAR(int(mixed & 0xFF), 0x3C / 2.0, 1);
  Btn.FXLevel = FXLevelFull;
  Btn.PaintNow();
  EXPECT_EQ(PixelAt(14, 14), 0xC8643Cu);
}

TEST_F(QuickBtnTest, BlendEffectTakesSixteenBitStrips) {
  TDIBmp strip;
  // Channels of 0 and 0xFF survive 16 bits without loss, so the final pixel can be compared
  // exactly.
  MakeStrip(strip, 10, {0x000000, 0xFF00FF});
  strip.SetBitCount(16);
  ASSERT_EQ(strip.BitCount(), 16);
  Btn.SetOptions(tbAutoSize | tbHasDownGlyph);
  Btn.SetGlyph(&strip);
  Btn.SetFXType(FX_Blend);
  // Choosing the blend effect has converted the button's strip to 24 bits.
  EXPECT_EQ(Btn.Glyph().BitCount(), 24);
  EXPECT_EQ(Btn.Width(), 10);
  Form.Show();
  test::Pump();
  Btn.FXLevel = FXLevelFull;
  Btn.PaintNow();
  EXPECT_EQ(PixelAt(14, 14), 0xFF00FFu);
}

TEST_F(QuickBtnTest, AFailedLayoutLeavesTheNextOneFree) {
  Btn.SetOptions(tbAutoSize | tbHasDownGlyph);
  // Automatic sizing to the new strip resizes the button from inside SetGlyph, so this exception
  // breaks off a layout that is under way.
  Btn.OnResize = [](TObject&) { throw std::runtime_error("resize"); };
  TDIBmp strip;
  MakeStrip(strip, 20, {0x000000, 0xFFFFFF});
  EXPECT_THROW(Btn.SetGlyph(&strip), std::runtime_error);
  Btn.OnResize = nullptr;
  MakeStrip(strip, 30, {0x000000, 0xFFFFFF, 0x808080});
  Btn.SetGlyph(&strip);
  // The second strip has a different frame size on purpose: 30 can appear only if the layout ran
  // again after the failure.
  EXPECT_EQ(Btn.FrameWidth, 30);
  EXPECT_EQ(Btn.Width(), 30);
  EXPECT_EQ(Btn.Height(), 30);
}

TEST_F(QuickBtnTest, APaintThatFailsGivesTheScratchImageBack) {
  // Acquiring and releasing once reveals the address of the shared image. Getting the same address
  // at the end shows that the failed paint had given it back.
  TDIB* shared = AcquireScratchDIB(1, 1);
  ReleaseScratchDIB(shared);
  TWPControl panel;
  panel.SetParent(&Form);
  panel.SetBounds(0, 0, 100, 100);
  Btn.SetParent(&panel);
  TDIBmp strip;
  MakeStrip(strip, 10, {0x000000, 0xFFFFFF});
  strip.DrawMode = TDIBmpDrawMode::dmTransparent;
  Btn.SetGlyph(&strip);
  Form.Show();
  test::Pump();
  // The button's background comes from the panel, whose painting fails.
  panel.OnPaint = [](TObject&) { throw std::runtime_error("paint"); };
  EXPECT_THROW(Btn.PaintNow(), std::runtime_error);
  panel.OnPaint = nullptr;
  // The panel is a local and Btn is not, so the button must leave it before the test ends.
  Btn.SetParent(&Form);
  TDIB* again = AcquireScratchDIB(1, 1);
  EXPECT_EQ(again, shared);
  ReleaseScratchDIB(again);
}

TEST_F(QuickBtnTest, CanvasBackgroundFollowsTheStripAndTheStyle) {
  TDIBmp strip;
  MakeStrip(strip, 10, {0x000000, 0xFFFFFF});
  strip.DrawMode = TDIBmpDrawMode::dmTransparent;
  Btn.SetStyle(FS_Transparent);
  Btn.SetGlyph(&strip);
  // The flag needs both a transparent strip and the FS_Transparent style; the steps below take
  // away one at a time.
  EXPECT_TRUE(Btn.QuickFlags & qfCanvasBackground);
  Btn.SetStyle(FS_Bitmap);
  EXPECT_FALSE(Btn.QuickFlags & qfCanvasBackground);
  Btn.SetStyle(FS_Transparent);
  EXPECT_TRUE(Btn.QuickFlags & qfCanvasBackground);
  strip.DrawMode = TDIBmpDrawMode::dmNormal;
  // The strip is assigned again so that the button takes up its new draw mode.
  Btn.SetGlyph(&strip);
  EXPECT_FALSE(Btn.QuickFlags & qfCanvasBackground);
}

TEST_F(QuickBtnTest, PressEffectRisesInSevenStepsAndFallsInEight) {
  TDIBmp strip;
  MakeStrip(strip, 10, {0x000000, 0xFFFFFF});
  Btn.SetOptions(tbAutoSize | tbHasDownGlyph);
  Btn.SetGlyph(&strip);
  Btn.SetFXType(FX_Blend);
  Btn.StayDown = false;
  std::vector<int> levels;
  Btn.OnPaint = [&](TObject&) {
    // The same level can be painted more than once, so repeats are skipped and the list holds just
    // the steps.
    if (levels.empty() || levels.back() != Btn.FXLevel) levels.push_back(Btn.FXLevel);
  };
  Form.Show();
  test::Pump();
  // Drops the level recorded when the form was first painted.
  levels.clear();
  // Automatic sizing shrank the button to x and y 10 to 19, so the default point (20, 20) would
  // miss it.
  Press(12, 12);
  // The timer may not exist before the first effect, hence the null check. No handlers left means
  // that the effect has ended.
  ASSERT_TRUE(PumpUntil([] { return ButtonFXTimer() && ButtonFXTimer()->HandlerCount() == 0; }));
  std::vector<int> rising;
  // Six steps of 2040 reach 12240, and the seventh is cut off at the full level.
  for (int i = 1; i <= 6; ++i) rising.push_back(2040 * i);
  rising.push_back(FXLevelFull);
  EXPECT_EQ(levels, rising);
  levels.clear();
  Release(12, 12);
  ASSERT_TRUE(PumpUntil([] { return ButtonFXTimer()->HandlerCount() == 0; }));
  std::vector<int> falling;
  // Seven steps of 1536 leave a remainder smaller than one step, so the eighth stops at 0.
  for (int i = 1; i <= 7; ++i) falling.push_back(FXLevelFull - 1536 * i);
  falling.push_back(0);
  EXPECT_EQ(levels, falling);
  EXPECT_EQ(Clicks, 1);
}

TEST_F(QuickBtnTest, HoverEffectRisesOverTheButtonAndFallsWhenThePointerLeaves) {
  Btn.SetFXType(FX_Color);
  Btn.FXWhen = FX_OnOver;
  Form.Show();
  test::Pump();
  const auto settled = [] { return ButtonFXTimer() && ButtonFXTimer()->HandlerCount() == 0; };
  // A mouse move without a pressed button is enough to start the effect with FX_OnOver.
  Send(Form, WM_MOUSEMOVE, 20, 20);
  EXPECT_TRUE(Btn.MouseInside);
  EXPECT_TRUE(Btn.FXOn);
  ASSERT_TRUE(PumpUntil(settled));
  EXPECT_EQ(Btn.FXLevel, FXLevelFull);
  Send(Form, WM_MOUSEMOVE, 150, 100);
  EXPECT_FALSE(Btn.MouseInside);
  ASSERT_TRUE(PumpUntil([&] { return settled() && Btn.FXLevel == 0; }));
  EXPECT_EQ(Clicks, 0);
}

TEST_F(QuickBtnTest, BlinkOnPressCyclesWhileHeldAndFlashRunsOnce) {
  Btn.SetFXType(FX_Color);
  Btn.FXBlink = FX_BlinkOnPress;
  Btn.SetDown(true);
  // Driven by hand: up to full, down to zero, up again.
  std::vector<int> ends;
  // A blink does not end by itself, so the loop stops at the third end point and gives up after 40
  // steps.
  for (int i = 0; i < 40 && ends.size() < 3; ++i) {
    ASSERT_TRUE(Btn.FXStep());
    if (Btn.FXLevel == 0 || Btn.FXLevel == FXLevelFull)
      if (ends.empty() || ends.back() != Btn.FXLevel) ends.push_back(Btn.FXLevel);
  }
  EXPECT_EQ(ends, (std::vector<int>{FXLevelFull, 0, FXLevelFull}));
  Btn.FXBlink = FX_NoBlink;
  // Takes the level straight to 0, so the flash below starts from rest.
  Btn.SetDownNoAnim(false);
  EXPECT_EQ(Btn.FXLevel, 0);
  // A flash rises to full, falls back and then leaves.
  Btn.FlashFX();  // not shown: the level jumps
  EXPECT_EQ(Btn.FXLevel, FXLevelFull);
  int steps = 0;
  while (Btn.FXStep()) ++steps;
  EXPECT_EQ(Btn.FXLevel, 0);
  EXPECT_FALSE(Btn.FlashPending);
  // Eight calls return true, as many as a fall from full to zero takes; the next one returns false
  // and ends the loop.
  EXPECT_EQ(steps, 8);
}

TEST_F(QuickBtnTest, AHiddenButtonJumpsToItsFinalLookUnlessItAnimatesHidden) {
  Btn.SetFXType(FX_Blend);
  Btn.SetDown(true);
  EXPECT_EQ(Btn.FXLevel, FXLevelFull);
  // Without an animation the timer need not have been created, so a null pointer is accepted as
  // well.
  EXPECT_TRUE(ButtonFXTimer() == nullptr || ButtonFXTimer()->HandlerCount() == 0);
  Btn.SetDown(false);
  EXPECT_EQ(Btn.FXLevel, 0);
  Btn.SetOptions(tbHiddenAnim);
  Btn.SetDown(true);
  // No messages were pumped, so this step ran inside SetDown itself. The handler counted below is
  // there for the remaining steps.
  EXPECT_EQ(Btn.FXLevel, 2040);  // the first step runs at once
  ASSERT_NE(ButtonFXTimer(), nullptr);
  EXPECT_EQ(ButtonFXTimer()->HandlerCount(), 1);
}

TEST_F(QuickBtnTest, DestroyedButtonLeavesTheEffectTimer) {
  {
    TQuickBtn other;
    other.SetParent(&Form);
    other.SetOptions(tbHiddenAnim);
    other.SetFXType(FX_Color);
    other.SetDown(true);
    // The effect is still under way, so the button is registered when it is destroyed. It has to
    // remove itself, or the timer would call an object that is gone.
    ASSERT_EQ(ButtonFXTimer()->HandlerCount(), 1);
    other.SetParent(nullptr);
  }
  EXPECT_EQ(ButtonFXTimer()->HandlerCount(), 0);
}

TEST_F(QuickBtnTest, MenusDropAtTheAlignedCornerAndTheClosingClickGoesNowhere) {
  TRecordingMenu menu;
  Btn.SetPopupMenu(&menu);
  Btn.StayDown = true;
  Form.Show();
  test::Pump();
  // Popup points are screen positions. The button is 40 by 30, so the offsets (40, 0) and (0, 30)
  // in the table are its top right and bottom left corners.
  const TPoint origin = Btn.ClientToScreen(TPoint{0, 0});
  struct Case {
    TPopupAlign Align;
    TPoint At;
  };
  const Case cases[] = {
      {Popup_Right, {40, 0}}, {Popup_Bottom, {0, 30}}, {Popup_Left, {0, 0}}, {Popup_Top, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Align));
    menu.Shown.clear();
    Btn.PopupAlign = c.Align;
    bool downDuringMenu = false;
    menu.OnPopup = [&](TObject&) { downDuringMenu = Btn.Down(); };
    Send(Form, WM_RBUTTONDOWN, 20, 20, MK_RBUTTON);
    ASSERT_EQ(menu.Shown.size(), 1u);
    EXPECT_EQ(menu.Shown[0], (TPoint{origin.X + c.At.X, origin.Y + c.At.Y}));
    EXPECT_EQ(menu.TrackDuringPopup, tbRightButton);
    EXPECT_EQ(menu.PopupComponent(), &Btn);
    EXPECT_FALSE(Btn.Down());  // the look before the menu is back
  }
  // BeforePopup moves the point; a left popup button tracks with the left button and does not toggle.
  Btn.PopupAlign = Popup_Bottom;
  Btn.PopupButton = mbLeft;
  Btn.BeforePopup = [](TObject&, TPoint& P) { P.X += 5; };
  menu.Shown.clear();
  // Posted rather than sent, so it waits in the queue while the press is handled. The press must
  // take it out, which the PeekMessageW below confirms.
  PostMessageW(Form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 20));  // the click that closed the menu
  Press();
  EXPECT_EQ(menu.Shown.at(0), (TPoint{origin.X + 5, origin.Y + 30}));
  EXPECT_EQ(menu.TrackDuringPopup, tbLeftButton);
  // The left button was set just for the popup; afterwards the menu has its former track button
  // again.
  EXPECT_EQ(menu.TrackButton(), tbRightButton);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, Form.Handle(), WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE));
  EXPECT_FALSE(Btn.Down());
  EXPECT_EQ(Clicks, 0);
}

TEST_F(QuickBtnTest, NormalAlignmentLeavesTheMenuToTheContextRequest) {
  TRecordingMenu menu;
  Btn.SetPopupMenu(&menu);
  Btn.PopupAlign = Popup_Normal;
  Form.Show();
  test::Pump();
  Send(Form, WM_RBUTTONDOWN, 20, 20, MK_RBUTTON);
  EXPECT_TRUE(menu.Shown.empty());
  // WM_CONTEXTMENU carries screen coordinates, and the menu is expected exactly there instead of
  // at a corner of the button.
  const TPoint screen = Form.ClientToScreen(TPoint{20, 20});
  SendMessageW(Form.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Form.Handle()),
               MAKELPARAM(screen.X, screen.Y));
  ASSERT_EQ(menu.Shown.size(), 1u);
  EXPECT_EQ(menu.Shown[0], screen);
  // Other alignments never show it as a context menu.
  Btn.PopupAlign = Popup_Right;
  EXPECT_EQ(Btn.GetPopupMenu(), nullptr);
}

TEST_F(QuickBtnTest, TransparentCaptionlessBitmapButtonShrinksToItsGlyphAndKeepsItsClickArea) {
  TDIBmp strip;
  MakeStrip(strip, 20, {0x00FF00});
  Btn.SetBounds(30, 30, 32, 32);
  Btn.SetGlyph(&strip);
  Btn.StayDown = false;
  // Set last, because the change works from the bounds and the glyph already given. A 20 pixel
  // glyph centred in 32 leaves 6 on each side, so the bounds shrink to 36 to 56. The client
  // rectangle grows by the same 6 to keep the old area clickable.
  Btn.SetOptions(tbTransparent);
  EXPECT_EQ(Btn.BoundsRect(), (TRect{36, 36, 56, 56}));
  EXPECT_EQ(Btn.GetClientRect(), (TRect{-6, -6, 26, 26}));
  EXPECT_EQ(Btn.Style(), FS_Bitmap);
  EXPECT_FALSE(Btn.Options() & tbTransparent);
  Form.Show();
  test::Pump();
  Press(31, 31);  // the old corner, outside the new bounds
  Release(31, 31);
  EXPECT_EQ(Clicks, 1);
}

TEST_F(QuickBtnTest, GlyphPlacementFollowsTheCaptionSide) {
  // There is no strip, so the frame size is set by hand. The glyph goes to the side opposite the
  // caption, 2 pixels from the edge: for ttaLeft its x is 40 - 10 - 2 = 28. Centred, it sits at
  // (40 - 10) / 2 = 15 and (30 - 8) / 2 = 11.
  Btn.FrameWidth = 10;
  Btn.FrameHeight = 8;
  const TRect r{0, 0, 40, 30};
  struct Case {
    TTextAlign Align;
    TPoint At;
  };
  const Case cases[] = {
      {ttaTopLeft, {15, 20}}, {ttaTop, {15, 20}},        {ttaTopRight, {15, 20}},
      {ttaRight, {2, 11}},    {ttaBottomRight, {15, 2}}, {ttaBottom, {15, 2}},
      {ttaLeft, {28, 11}},    {ttaCenter, {15, 11}},     {ttaBitmapRight, {2, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Align));
    Btn.SetTextAlign(c.Align);
    EXPECT_EQ(Btn.GetGlyphRect(r), (TRect{c.At.X, c.At.Y, c.At.X + 10, c.At.Y + 8}));
  }
}

// Framed painting: pixels of one colour in a window area, and their bounding box.
struct TColourHits {
  int Count = 0;
  // Starts inside out, so the first hit replaces all four sides. With a Count of 0 the box means
  // nothing.
  TRect Box{1 << 30, 1 << 30, -1, -1};
};

// Searches one capture for exact matches of a colour in pixel order. Area is in client
// coordinates, and the right and bottom sides of the resulting box are exclusive.
TColourHits FindColour(HWND Window, const TRect& Area, std::uint32_t Pixel) {
  TDIB shot;
  test::Capture(Window, shot);
  TColourHits hits;
  for (int y = Area.Top; y < Area.Bottom; ++y)
    for (int x = Area.Left; x < Area.Right; ++x) {
      if (shot.GetPixel24(x, y) != Pixel) continue;
      ++hits.Count;
      hits.Box = TRect{std::min(hits.Box.Left, x), std::min(hits.Box.Top, y), std::max(hits.Box.Right, x + 1),
                       std::max(hits.Box.Bottom, y + 1)};
    }
  return hits;
}

class FramedBtnTest : public QuickBtnTest {
 protected:
  void SetUp() override {
    // The base class has to run first, as it parents the button and sets its bounds.
    QuickBtnTest::SetUp();
    Btn.SetStyle(FS_Plain);
    Btn.SetColor(Face);
    Btn.Font().SetColor(Ink);
    Form.Show();
    test::Pump();
  }
  void Show() {
    test::Paint(Form.Handle());
    Btn.PaintNow();
  }
  // Read anew on each call, so it stays right after a test resizes the button.
  TRect Area() const { return Btn.BoundsRect(); }
  static constexpr TColor Face = 0x604830;  // TColor: blue 0x60, green 0x48, red 0x30
  static constexpr TColor Ink = 0x00FFFF;   // yellow
  // Turns a control colour into capture order: Face 0x604830 becomes 0x304860.
  static std::uint32_t Pixel(TColor C) { return SwapRB(C); }
};

TEST_F(FramedBtnTest, BitmapRightPlacesGlyphAndCaptionSpacingApart) {
  TDIBmp strip;
  MakeStrip(strip, 10, {0xFF00FF});
  Btn.SetGlyph(&strip);
  Btn.SetTextAlign(ttaBitmapRight);
  Btn.SetSpacing(3);
  Btn.SetCaption("Hi");
  Show();
  const TColourHits glyph = FindColour(Form.Handle(), Area(), 0xFF00FF);
  // The button starts at (10, 10) and is 40 by 30. The glyph stands one spacing of 3 from the left
  // edge and is centred vertically, (30 - 10) / 2 = 10.
  EXPECT_EQ(glyph.Box, (TRect{10 + 3, 10 + 10, 10 + 13, 10 + 20}));
  const TColourHits text = FindColour(Form.Handle(), Area(), Pixel(Ink));
  ASSERT_GT(text.Count, 0);
  EXPECT_GE(text.Box.Left, 10 + 13 + 3);
  EXPECT_LE(text.Box.Left, 10 + 13 + 3 + 2);  // the letter's own side bearing
}

TEST_F(FramedBtnTest, CaptionsSitWhereTheirAlignmentSays) {
  Btn.SetBounds(10, 10, 120, 40);
  Btn.SetCaption("Mix");
  Btn.SetSpacing(4);
  struct Case {
    TTextAlign Align;
    int Where;  // 0 left, 1 centre, 2 right
    int Row;    // 0 top, 1 middle, 2 bottom
  };
  const Case cases[] = {{ttaLeft, 0, 1},   {ttaCenter, 1, 1},     {ttaRight, 2, 1},
                        {ttaBottom, 1, 2}, {ttaBottomLeft, 0, 2}, {ttaBottomRight, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Align));
    Btn.SetTextAlign(c.Align);
    Show();
    const TColourHits text = FindColour(Form.Handle(), Area(), Pixel(Ink));
    ASSERT_GT(text.Count, 0);
    // Subtracting 10 turns form positions into button positions, where the centre is (60, 20). The
    // checks below allow 3 pixels of slack for the space around the letters.
    const int mid = (text.Box.Left + text.Box.Right) / 2 - 10;
    const int row = (text.Box.Top + text.Box.Bottom) / 2 - 10;
    if (c.Where == 0) {
      EXPECT_LT(text.Box.Left - 10, 4 + 3);
    }
    if (c.Where == 1) {
      EXPECT_NEAR(mid, 60, 3);
    }
    if (c.Where == 2) {
      EXPECT_GT(text.Box.Right - 10, 120 - 4 - 3);
    }
    if (c.Row == 1) {
      EXPECT_NEAR(row, 20, 3);
    }
    if (c.Row == 2) {
      EXPECT_GT(row, 24);
    }
  }
}

TEST_F(FramedBtnTest, DisabledCaptionsAreEngravedExceptOnGlass) {
  Btn.SetCaption("Mute");
  Btn.SetEnabled(false);
  TColor dark = 0, light = 0;
  // Works out the light and dark engraving colours from the face, so that either copy of the
  // caption can be searched for by itself.
  GetColorShadesEx(Face, dark, light, 86, 60);
  for (TBtnFrameStyle style : {FS_Plain, FS_Glass}) {
    SCOPED_TRACE(int(style));
    Btn.SetStyle(style);
    Show();
    // The caption's middle band, away from the frame's edges.
    const TRect band{Area().Left + 4, Area().Top + 6, Area().Right - 4, Area().Bottom - 6};
    const TColourHits lit = FindColour(Form.Handle(), band, Pixel(light));
    const TColourHits shade = FindColour(Form.Handle(), band, Pixel(dark));
    EXPECT_GT(lit.Count, 0);
    // Glass draws the light copy alone, while the plain style must show both.
    if (style == FS_Glass)
      EXPECT_EQ(shade.Count, 0);
    else
      EXPECT_GT(shade.Count, 0);
  }
}

TEST_F(FramedBtnTest, DownArrowIsLargeOnWideButtonsAndLeftOutWhenTheCaptionReachesIt) {
  Btn.SetOptions(tbDownArrow);
  // The arrow is drawn in a mix of face and ink, which tells its pixels apart from the caption's
  // pure ink.
  const std::uint32_t arrow = Pixel(BlendColors(Face, Ink, 176));
  Btn.SetWidth(30);
  Show();
  const TColourHits large = FindColour(Form.Handle(), Area(), arrow);
  Btn.SetWidth(14);
  Show();
  const TColourHits small = FindColour(Form.Handle(), Area(), arrow);
  ASSERT_GT(small.Count, 0);
  EXPECT_GT(large.Count, small.Count);
  EXPECT_EQ(large.Box.Right - large.Box.Left, 7);
  EXPECT_EQ(small.Box.Right - small.Box.Left, 5);
  Btn.SetWidth(60);
  Btn.SetCaption("A caption far too long");
  Show();
  EXPECT_EQ(FindColour(Form.Handle(), Area(), arrow).Count, 0);
  // The width stays at 60, so it is the shorter caption alone that brings the arrow back.
  Btn.SetCaption("A");
  Show();
  EXPECT_GT(FindColour(Form.Handle(), Area(), arrow).Count, 0);
}

}  // namespace
}  // namespace orv
