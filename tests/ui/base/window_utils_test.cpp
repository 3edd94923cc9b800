/*
 * Checks the window helpers against real windows: a shown form with two child panels, which the
 * fixture builds anew for each test. The message tests post to a panel's queue, call a helper and
 * count what is still queued. The others call a helper and then read back the window's region or
 * style, the form's height, the panels' mouse handlers or the drag answer. Capture belongs to the
 * whole thread, so the tests that use it clear it themselves.
 */
#include "ui/base/window_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "../../platform/forms/forms_test_support.h"
#include "platform/forms/panel.h"

namespace orv {
namespace {

// Messages of a range still queued for a window, counted without taking them out for good.
int Queued(HWND Window, UINT First, UINT Last) {
  // A peek that left messages in place would return the same first one again, so each match is
  // taken out, counted and posted back. The reposted messages end up behind whatever else is
  // queued, so counts stay right but the order may change.
  std::vector<MSG> found;
  MSG msg;
  while (PeekMessageW(&msg, Window, First, Last, PM_REMOVE) && msg.message != WM_QUIT) found.push_back(msg);
  for (const MSG& m : found) PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
  return static_cast<int>(found.size());
}

class WindowUtils : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetBounds(120, 120, 320, 240);
    for (auto* panel : {&left, &right}) panel->SetParent(&form);
    left.SetBounds(10, 10, 100, 100);
    right.SetBounds(150, 20, 100, 100);
    form.Show();
    test::Pump();
  }
  // Declared before the panels, so it is destroyed after them, while they are still parented to
  // it.
  TForm form;
  TPanel left;
  TPanel right;
};

TEST_F(WindowUtils, RemovingAMouseMessageLeavesAQuitPosted) {
  HWND window = left.Handle();
  test::Pump();
  PostMessageW(window, WM_MOUSEMOVE, 0, test::At(1, 1));
  PostMessageW(window, WM_LBUTTONDOWN, 0, test::At(1, 1));
  PostMessageW(window, WM_KEYDOWN, VK_SPACE, 1);
  RemoveMouseMove(window);
  EXPECT_EQ(Queued(window, WM_MOUSEMOVE, WM_MOUSEMOVE), 0);
  EXPECT_EQ(Queued(window, WM_LBUTTONDOWN, WM_LBUTTONDOWN), 1);
  RemoveMouseMessage(window);
  EXPECT_EQ(Queued(window, WM_MOUSEFIRST, WM_MOUSELAST), 0);
  EXPECT_EQ(Queued(window, WM_KEYDOWN, WM_KEYDOWN), 1);

  // A pending quit is handed out by PeekMessageW whatever message range is asked for, so a removal
  // loop can swallow it by accident. Both calls here run with the quit pending, and it must still
  // be there afterwards with its exit code 5.
  PostQuitMessage(5);
  PostMessageW(window, WM_MOUSEWHEEL, 0, 0);
  RemoveMouseMessage(window);
  RemoveMouseMessage(nullptr);
  MSG quit;
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 5u);
  test::Pump();
}

TEST_F(WindowUtils, PassMouseDownReleasesOnOneControlAndPressesTheOther) {
  struct TSeen {
    TMouseButton Button;
    TShiftState Shift;
    int X, Y;
  };
  std::vector<TSeen> ups, downs;
  left.OnMouseUp = [&](TObject&, TMouseButton Button, TShiftState Shift, int X, int Y) {
    ups.push_back({Button, Shift, X, Y});
  };
  right.OnMouseDown = [&](TObject&, TMouseButton Button, TShiftState Shift, int X, int Y) {
    downs.push_back({Button, Shift, X, Y});
  };
  // The point is in the left panel's coordinates: (60, 30) there is (70, 40) on the form, which is
  // (-80, 20) in the right panel at (150, 20). A negative X is therefore expected.
  PassMouseDown(left, &right, mbRight, ssShift | ssCtrl, 60, 30);
  ASSERT_EQ(ups.size(), 1u);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(ups[0].Button, mbRight);
  EXPECT_EQ(ups[0].X, 60);
  EXPECT_EQ(downs[0].Button, mbRight);
  EXPECT_EQ(downs[0].Shift & (ssShift | ssCtrl | ssRight), ssShift | ssCtrl | ssRight);
  // The same screen point in the target's coordinates.
  EXPECT_EQ(downs[0].X, 60 + 10 - 150);
  EXPECT_EQ(downs[0].Y, 30 + 10 - 20);
  SetCaptureControl(nullptr);
  // With no target the first control still gets its release, so the ups grow to two while the
  // downs stay at one.
  PassMouseDown(left, nullptr, mbLeft, 0, 5, 5);
  EXPECT_EQ(ups.size(), 2u);
  EXPECT_EQ(downs.size(), 1u);
}

// GetWindowRgn copies into a region that must already exist, hence the dummy rectangle. A window
// without a region yields ERROR, not NULLREGION, so an ordinary window counts as not hidden.
bool HasEmptyRegion(HWND Window) {
  HRGN region = CreateRectRgn(0, 0, 1, 1);
  const int kind = GetWindowRgn(Window, region);
  DeleteObject(region);
  return kind == NULLREGION;
}

TEST_F(WindowUtils, HidingByRegionNestsThroughTheTag) {
  HWND window = left.Handle();
  BeginHideWindow(left);
  EXPECT_TRUE(HasEmptyRegion(window));
  EXPECT_TRUE(IsWindowVisible(window));
  // Two begins need two ends: after the first end the region must still be empty.
  BeginHideWindow(left);
  EndHideWindow(left);
  EXPECT_TRUE(HasEmptyRegion(window));
  EndHideWindow(left);
  EXPECT_FALSE(HasEmptyRegion(window));
  EXPECT_EQ(left.Tag(), 0);
  // An end without a begin changes nothing: the next begin still hides.
  EndHideWindow(left);
  EXPECT_EQ(left.Tag(), 0);
  BeginHideWindow(left);
  EXPECT_TRUE(HasEmptyRegion(window));
  EndHideWindow(left);
  EXPECT_FALSE(HasEmptyRegion(window));
}

TEST_F(WindowUtils, TheCaptionComesAndGoesWithTheFormsHeight) {
  HWND window = form.Handle();
  const int height = form.Height();
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  SetFormCaptionVisible(form, true);  // has one already
  EXPECT_EQ(form.Height(), height);
  SetFormCaptionVisible(form, false);
  auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared. One of them
  // stays set when the caption goes, as the next check shows.
  EXPECT_NE(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  EXPECT_TRUE(style & WS_BORDER);
  EXPECT_EQ(form.Height(), height - caption);
  SetFormCaptionVisible(form, false);
  EXPECT_EQ(form.Height(), height - caption);
  SetFormCaptionVisible(form, true);
  style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  EXPECT_EQ(form.Height(), height);

  TForm bare;
  bare.SetBorderStyle(TFormBorderStyle::bsNone);
  bare.SetBounds(50, 50, 100, 80);
  bare.Show();
  SetFormCaptionVisible(bare, true);
  EXPECT_EQ(bare.Height(), 80);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(bare.Handle(), GWL_STYLE)) & WS_CAPTION, 0u);
}

TEST_F(WindowUtils, DragThresholdsNeedTheCaptureAndTheSystemsDistance) {
  const int dx = GetSystemMetrics(SM_CXDRAG);
  const int dy = GetSystemMetrics(SM_CYDRAG);
  SetDragOrigin(50, 50);
  SetCaptureControl(&left);
  struct TCase {
    int X, Y;
    bool Reached;
  };
  // The distance itself counts as reached and one pixel less does not, on either side of the
  // origin at (50, 50). The last case puts both coordinates at the largest int.
  const std::vector<TCase> cases{
      {50, 50, false},
      {50 + dx - 1, 50, false},
      {50 + dx, 50, true},
      {50 - dx, 50, true},
      {50, 50 + dy - 1, false},
      {50, 50 - dy, true},
      {0x7FFFFFFF, 0x7FFFFFFF, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DragThresholdReached(left, c.X, c.Y), c.Reached) << c.X << ", " << c.Y;
  EXPECT_FALSE(DragThresholdReached(right, 50 + dx, 50));
  SetCaptureControl(nullptr);
  EXPECT_FALSE(DragThresholdReached(left, 50 + dx, 50));
}

}  // namespace
}  // namespace orv
