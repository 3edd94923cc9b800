/*
 * Drives a caption bar and its system buttons with mouse and activation messages and checks what
 * happens to the form that owns them. Messages are mostly sent directly, so their effect can be
 * checked on the next line; the modal test posts them instead, because the dialog's own loop has
 * to fetch them. Bars are made in the tests and detached from the form before they are destroyed.
 * The button tests extend the same fixture with one button placed straight on the form.
 */
#include "ui/controls/caption_bar.h"

#include <gtest/gtest.h>

#include "controls_support.h"
#include "platform/forms/system_colors.h"

namespace orv {
namespace {

// The casts keep the low 16 bits of each coordinate, the form in which a mouse message carries
// them.
void Send(HWND Window, UINT Msg, int X, int Y, WPARAM Keys = 0) {
  SendMessageW(Window, Msg, Keys, MAKELPARAM(static_cast<WORD>(X), static_cast<WORD>(Y)));
}

class CaptionBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(100, 100, 300, 150);
    Form.SetCaption("Loop tuner");
  }
  TWPForm Form;
};

TEST_F(CaptionBarTest, TakesTheFormsPlaceAndCaption) {
  {
    // The inner block ends the bar's life before the form's, which shows that its destructor takes
    // it out of Form.CaptionBar.
    TNewCaption bar(Form);
    bar.SetParent(&Form);
    EXPECT_EQ(Form.CaptionBar, &bar);
    EXPECT_EQ(bar.Caption(), "Loop tuner");
    EXPECT_EQ(bar.Align(), alTop);
    EXPECT_EQ(bar.Height(), CaptionHeight);
    EXPECT_EQ(bar.Width(), Form.ClientWidth());
    bar.SetParent(nullptr);
  }
  EXPECT_EQ(Form.CaptionBar, nullptr);
}

TEST_F(CaptionBarTest, DragsTheFormOnlyAfterTwoPixelsAndNotWhenMaximized) {
  TNewCaption bar(Form);
  bar.SetParent(&Form);
  Form.Show();
  test::Pump();
  HWND h = bar.Handle();
  Send(h, WM_LBUTTONDOWN, 50, 10, MK_LBUTTON);
  Send(h, WM_MOUSEMOVE, 51, 11, MK_LBUTTON);  // jitter
  EXPECT_EQ(Form.Left(), 100);
  // Two pixels from the press at (50, 10) start the drag without moving the form yet. The next
  // move, to (57, 13), shifts it by the full distance from the press, 7 and 3, giving 107 and 103;
  // the pixels spent on the threshold are not lost.
  Send(h, WM_MOUSEMOVE, 52, 10, MK_LBUTTON);  // starts the drag
  EXPECT_EQ(Form.Left(), 100);
  EXPECT_EQ(Form.Top(), 100);
  Send(h, WM_MOUSEMOVE, 57, 13, MK_LBUTTON);
  EXPECT_EQ(Form.Left(), 107);
  EXPECT_EQ(Form.Top(), 103);
  Send(h, WM_LBUTTONUP, 57, 13);
  // Without the button held nothing moves.
  Send(h, WM_MOUSEMOVE, 80, 13);
  EXPECT_EQ(Form.Left(), 107);

  Form.SetMaximized(true);
  const TRect maximized = Form.BoundsRect();
  Send(h, WM_LBUTTONDOWN, 50, 10, MK_LBUTTON);
  Send(h, WM_MOUSEMOVE, 60, 10, MK_LBUTTON);
  Send(h, WM_MOUSEMOVE, 70, 10, MK_LBUTTON);
  Send(h, WM_LBUTTONUP, 70, 10);
  EXPECT_EQ(Form.BoundsRect(), maximized);
  bar.SetParent(nullptr);
}

TEST_F(CaptionBarTest, DoubleClickMaximizesOnlyFormsThatMayMaximize) {
  TNewCaption bar(Form);
  bar.SetParent(&Form);
  Form.Show();
  test::Pump();
  // Windows reports a double click as down, up, double click, up, with the double click in place
  // of the second down. The whole sequence is sent, so the bar also sees the first press and has
  // to let go of the mouse after it.
  const auto doubleClick = [&] {
    Send(bar.Handle(), WM_LBUTTONDOWN, 40, 10, MK_LBUTTON);
    Send(bar.Handle(), WM_LBUTTONUP, 40, 10);
    Send(bar.Handle(), WM_LBUTTONDBLCLK, 40, 10, MK_LBUTTON);
    Send(bar.Handle(), WM_LBUTTONUP, 40, 10);
    test::Pump();
  };
  Form.SetBorderIcons(biSystemMenu);
  doubleClick();
  EXPECT_FALSE(Form.Maximized());
  EXPECT_EQ(Form.Width(), 300);
  Form.SetBorderIcons(biSystemMenu | biMaximize);
  doubleClick();
  EXPECT_TRUE(Form.Maximized());
  EXPECT_EQ(GetCapture(), nullptr);
  doubleClick();
  EXPECT_FALSE(Form.Maximized());
  bar.SetParent(nullptr);
}

TEST_F(CaptionBarTest, ActivationSwitchesColoursAtOnce) {
  TNewCaption bar(Form);
  bar.SetParent(&Form);
  bar.SetActiveColor(0x800000);
  bar.SetInactiveColor(0x404040);
  bar.SetTextActiveColor(0xFFFFFF);
  bar.SetTextInactiveColor(0xC0C0C0);
  // Sent by hand, so the colours can be checked without the form really gaining or losing
  // activation.
  SendMessageW(Form.Handle(), WM_NCACTIVATE, TRUE, 0);
  EXPECT_EQ(bar.Color(), 0x800000u);
  EXPECT_EQ(bar.Font().Color(), 0xFFFFFFu);
  SendMessageW(Form.Handle(), WM_NCACTIVATE, FALSE, 0);
  EXPECT_EQ(bar.Color(), 0x404040u);
  EXPECT_EQ(bar.Font().Color(), 0xC0C0C0u);
  // A colour setter reapplies the pair of the current state.
  bar.SetInactiveColor(0x202020);
  EXPECT_EQ(bar.Color(), 0x202020u);
  bar.SetParent(nullptr);
}

TEST_F(CaptionBarTest, LongCaptionIsCutBeforeTheGapAndCentredVertically) {
  TNewCaption bar(Form);
  bar.SetParent(&Form);
  // Both states get the same colours, so the picture does not depend on whether the form is active
  // when it is captured.
  bar.SetActiveColor(0x000000);
  bar.SetInactiveColor(0x000000);
  bar.SetTextActiveColor(0xFFFFFF);
  bar.SetTextInactiveColor(0xFFFFFF);
  bar.TextRightGap = 120;
  bar.SetHeight(30);
  bar.SetCaption("A caption far longer than the room that the bar leaves for it");
  Form.Show();
  test::Pump();
  test::Paint(Form.Handle());
  TDIB shot;
  test::Capture(bar.Handle(), shot);
  // The limits start inverted, so the first white pixel sets all four. If none is found, right
  // stays -1 and the assertion below stops the test before the other limits are used.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x)
      if (shot.GetPixel24(x, y) == 0xFFFFFF) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0);
  EXPECT_GE(left, CaptionTextLeft);
  // The bar is 300 wide and keeps 120 free, so the text must end left of 180; the next check wants
  // it to get past 160.
  EXPECT_LT(right, 300 - 120);
  EXPECT_GT(right, 300 - 120 - 20);  // the ellipsis runs up to the gap
  const int middle = (top + bottom) / 2;
  EXPECT_NEAR(middle, 15, 3);
  bar.SetParent(nullptr);
}

class SysBtnTest : public CaptionBarTest {
 protected:
  void SetUp() override {
    CaptionBarTest::SetUp();
    Btn.SetParent(&Form);
    Btn.SetOptions(0);
    Btn.SetBounds(270, 2, 16, 16);
  }
  void TearDown() override { Btn.SetParent(nullptr); }
  void ClickIt(UINT Down = WM_LBUTTONDOWN) {
    // The press goes to the form's window, at a point 5 right of and 6 below the button's corner
    // at (270, 2), and reaches the button from there.
    Send(Form.Handle(), Down, 275, 8, MK_LBUTTON);
    Send(Form.Handle(), WM_LBUTTONUP, 275, 8);
  }
  // Takes the form by reference. The form is a member of the base fixture, so it is built before
  // the button and destroyed after it.
  TSysBtn Btn{Form};
};

TEST_F(SysBtnTest, SystemMenuButtonClosesOnADoubleClickOnly) {
  EXPECT_EQ(Btn.SysCommand(), TSysCommand::scSystemMenu);
  EXPECT_FALSE(Btn.StayDown);
  EXPECT_TRUE(Btn.ControlStyle() & csDoubleClicks);
  Form.Show();
  test::Pump();
  int clicks = 0;
  Btn.OnClick = [&](TObject&) { ++clicks; };
  ClickIt();
  EXPECT_TRUE(Form.Visible());
  EXPECT_EQ(clicks, 1);
  // The earlier single click ran OnClick but left the form open; this one closes it.
  ClickIt(WM_LBUTTONDBLCLK);
  EXPECT_FALSE(Form.Visible());
  Btn.SetSysCommand(TSysCommand::scClose);
  EXPECT_FALSE(Btn.ControlStyle() & csDoubleClicks);
}

TEST_F(SysBtnTest, CommandsActOnTheOwnerForm) {
  Form.Show();
  test::Pump();
  Btn.SetSysCommand(TSysCommand::scMaximize);
  ClickIt();
  EXPECT_TRUE(Form.Maximized());
  ClickIt();
  EXPECT_FALSE(Form.Maximized());
  Btn.SetSysCommand(TSysCommand::scHelp);
  ClickIt();
  MSG msg;
  // The help command is found in the queue, so the button posts it rather than sending it; a sent
  // message would not show up here.
  ASSERT_TRUE(PeekMessageW(&msg, Form.Handle(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, WPARAM{SC_CONTEXTHELP});
  Btn.SetSysCommand(TSysCommand::scClose);
  ClickIt();
  EXPECT_FALSE(Form.Visible());
}

TEST_F(SysBtnTest, ModalOkEndsAModalDialogWithOk) {
  Btn.SetSysCommand(TSysCommand::scModalOk);
  // Posting needs a window, and ShowModal does not return until the dialog ends. So the handle is
  // made first and the click is queued, to be handled once the modal loop runs.
  Form.HandleNeeded();
  PostMessageW(Form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(275, 8));
  PostMessageW(Form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(275, 8));
  EXPECT_EQ(Form.ShowModal(), mrOk);
}

}  // namespace
}  // namespace orv
