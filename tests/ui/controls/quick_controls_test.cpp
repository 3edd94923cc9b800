/*
 * Drives quick controls through real windows and checks what ends up on screen. The small control
 * classes record their paints or draw known colours, and the tests place them on a panel in a
 * borderless form, paint that panel, then compare captured pixels, paint counts or clip results.
 * Pixel checks use the panel's client coordinates, so each expected value follows from the bounds
 * set at the start of the test. The last test sends hand-made shell drops to a panel. Controls put
 * on a panel are detached before the test's locals go out of scope.
 */
#include "ui/controls/quick_controls.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "controls_support.h"
#include "platform/forms/form.h"
#include "ui/controls/wallpaper.h"

namespace orv {
namespace {

// The byte order is the reverse of the DIB pixel values below, where the same blue reads 0x0000FF.
constexpr TColor kBlue = 0xFF0000;  // 0x00BBGGRR

// Fills its left half, or all of it, with blue, and counts its paints.
class TProbe : public TQuickGraphicControl {
 public:
  int Paints = 0;
  bool HalfOnly = false;
  using TQuickGraphicControl::WndProc;

 protected:
  void Paint() override {
    ++Paints;
    Canvas().Brush().SetColor(kBlue);
    // With HalfOnly, a control 40 wide fills x 0 to 19 and leaves 20 to 39 untouched, so a test
    // can see what lies beneath.
    Canvas().FillRect(TRect{0, 0, HalfOnly ? Width() / 2 : Width(), Height()});
  }
};

// Composes in the scratch image: the parent's background, then a blue square at its corner.
class TComposer : public TQuickGraphicControl {
 protected:
  void Paint() override {
    const TRect all{0, 0, Width(), Height()};
    TDIB* image = GetBackgroundDIB(all);
    // A null image ends Paint here, before the loop writes to it.
    ASSERT_NE(image, nullptr);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) image->SetPixel24(x, y, 0x0000FF);
    PaintScratchDIB(all, image);
  }
};

// Records whether the points under its children were inside the clip when it painted.
class TRecordingPanel : public TQuickCustomControl {
 public:
  std::vector<TPoint> Probes;
  std::vector<bool> Visible;
  int Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    // Cleared on each paint, so Visible describes the latest one and keeps the same order as
    // Probes.
    Visible.clear();
    for (TPoint p : Probes) Visible.push_back(PtVisible(Canvas().Handle(), p.X, p.Y) != 0);
  }
};

class QuickControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(30, 30, 240, 160);
  }
  TForm Form;
};

TEST_F(QuickControlsTest, ClientRectFollowsTheBounds) {
  TProbe probe;
  probe.SetBounds(3, 4, 20, 10);
  EXPECT_EQ(probe.GetClientRect(), (TRect{0, 0, 20, 10}));
  probe.SetBounds(3, 4, 7, 9);
  EXPECT_EQ(probe.GetClientRect(), (TRect{0, 0, 7, 9}));
  EXPECT_TRUE(probe.ControlStyle() & csOpaque);
  EXPECT_EQ(probe.QuickFlags, 0);
  EXPECT_EQ(probe.Perform(CM_DESIGNHITTEST), 0);
  probe.QuickFlags = qfDesignHit;
  EXPECT_EQ(probe.Perform(CM_DESIGNHITTEST), 1);
}

TEST_F(QuickControlsTest, PaintNowNeedsTheParentsWindowAndDoesNotMakeIt) {
  TWPControl panel;
  TProbe probe;
  probe.SetParent(&panel);
  probe.SetBounds(10, 10, 20, 20);
  probe.PaintNow();
  // The panel has no parent and no window yet, so PaintNow has nothing to paint on and must return
  // without creating one.
  EXPECT_EQ(probe.Paints, 0);
  EXPECT_FALSE(panel.HandleAllocated());
  probe.SetParent(nullptr);
}

// Immediate repaint and the paint message, plain and through a bitmap over the parent's wallpaper.
TEST_F(QuickControlsTest, RepaintsAtOnceAndShowsTheWallpaperUnderTransparentPixels) {
  TWPControl panel;
  panel.SetParent(&Form);
  panel.SetBounds(0, 0, 200, 120);
  TDIBmp bmp;
  test::MakeCoordinateBitmap(bmp, 40, 40);
  panel.SetWallPaper(bmp);
  TProbe probe;
  probe.SetParent(&panel);
  probe.SetBounds(20, 30, 40, 20);
  probe.HalfOnly = true;
  Form.Show();
  test::Pump();
  // The panel's (50, 40) shows the tile's (10, 0).
  const std::uint32_t underRight = bmp.GetPixel24(10, 0);
  // The first pass draws straight to the window, the second through a buffer that starts with the
  // parent's background.
  const TQuickFlags flags[] = {0, qfDoubleBuffered | qfParentBackground};
  for (TQuickFlags f : flags) {
    SCOPED_TRACE(int(f));
    probe.QuickFlags = f;
    for (int way = 0; way < 2; ++way) {
      SCOPED_TRACE(way == 0 ? "paint message" : "immediate repaint");
      test::Paint(panel.Handle());
      // Paint over the control with the bitmap's first pixel to see what the next paint leaves.
      HDC dc = GetDC(panel.Handle());
      HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      const RECT r{20, 30, 60, 50};
      FillRect(dc, &r, white);
      ReleaseDC(panel.Handle(), dc);
      // Taken after the preparatory paint, so only the paint under test can raise the count.
      const int before = probe.Paints;
      if (way == 0)
        test::Paint(panel.Handle());
      else
        probe.PaintNow();
      EXPECT_GT(probe.Paints, before);
      TDIB shot;
      test::Capture(panel.Handle(), shot);
      EXPECT_EQ(shot.GetPixel24(25, 35), 0x0000FFu);  // blue
      // The probe covers x 20 to 59, so (25, 35) lies in its blue half and (50, 40) in the half it
      // leaves alone. A plain paint message makes no claim about that second point.
      if (f & qfParentBackground) {
        EXPECT_EQ(shot.GetPixel24(50, 40), underRight);
      } else if (way == 1) {
        EXPECT_EQ(shot.GetPixel24(50, 40), 0xFFFFFFu);  // painted straight: what was there stays
      }
    }
  }
  probe.SetParent(nullptr);
}

TEST_F(QuickControlsTest, ComposesOverTheParentsBackgroundInTheScratchImage) {
  TWPControl panel;
  panel.SetParent(&Form);
  panel.SetBounds(0, 0, 200, 120);
  TDIBmp bmp;
  test::MakeCoordinateBitmap(bmp, 40, 40);
  panel.SetWallPaper(bmp);
  TComposer composer;
  composer.SetParent(&panel);
  composer.SetBounds(50, 20, 30, 20);
  Form.Show();
  test::Pump();
  test::Paint(panel.Handle());
  TDIB shot;
  test::Capture(panel.Handle(), shot);
  EXPECT_EQ(shot.GetPixel24(51, 21), 0x0000FFu);
  // Tiles count from the panel's corner, not the control's: 60 mod 40 gives 20. Counted from the
  // control at (50, 20), this point would show (10, 10) instead.
  EXPECT_EQ(shot.GetPixel24(60, 30), bmp.GetPixel24(20, 30));  // the panel's (60, 30) in its tile
  EXPECT_EQ(shot.GetPixel24(79, 39), bmp.GetPixel24(39, 39));
  composer.SetParent(nullptr);
}

TEST_F(QuickControlsTest, WindowedControlPaintsNotUnderOpaqueChildren) {
  TRecordingPanel panel;
  panel.SetParent(&Form);
  panel.SetBounds(0, 0, 200, 120);
  TProbe opaque, clear;
  opaque.SetParent(&panel);
  opaque.SetBounds(10, 10, 20, 20);
  clear.SetParent(&panel);
  clear.SetBounds(50, 10, 20, 20);
  // A probe is opaque by default, so the flag has to be removed for the panel to paint beneath
  // this one.
  clear.SetControlStyle(clear.ControlStyle() & ~csOpaque);
  // One point under the opaque child, one under the clear child and one under neither.
  panel.Probes = {TPoint{15, 15}, TPoint{55, 15}, TPoint{100, 100}};
  Form.Show();
  test::Pump();
  test::Paint(panel.Handle());
  ASSERT_GE(panel.Paints, 1);
  EXPECT_EQ(panel.Visible, (std::vector<bool>{false, true, true}));
  EXPECT_GE(opaque.Paints, 1);
  EXPECT_GE(clear.Paints, 1);
  // Erasing erases nothing and says it did.
  HDC dc = GetDC(panel.Handle());
  EXPECT_EQ(SendMessageW(panel.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  ReleaseDC(panel.Handle(), dc);
  opaque.SetParent(nullptr);
  clear.SetParent(nullptr);
}

// A shell drop handle holding Names, dropped at Point.
HGLOBAL MakeDrop(const std::vector<std::wstring>& Names, POINT Point) {
  std::wstring list;
  for (const std::wstring& n : Names) list += n + L'\0';
  // Each name ends in a null and one more ends the list, so "a" and "b" become a, null, b, null,
  // null.
  list += L'\0';
  const SIZE_T bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  // GHND zeroes the block, which leaves fNC false: the drop point is in client coordinates.
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
  // An offset in bytes from the start of the structure; the names follow it directly.
  files->pFiles = sizeof(DROPFILES);
  files->pt = Point;
  files->fWide = TRUE;
  memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  // The tests do not free this handle, since by shell convention the receiver of WM_DROPFILES
  // releases it with DragFinish.
  return memory;
}

TEST_F(QuickControlsTest, DroppedFilesReachTheHandlerWholeAndOnce) {
  TWPControl panel;
  panel.SetParent(&Form);
  panel.SetBounds(0, 0, 200, 120);
  std::vector<std::vector<std::string>> calls;
  TPoint at;
  panel.SetOnDropFiles([&](TStringList& List, TPoint Point) {
    calls.push_back(List.Strings());
    at = Point;
  });
  EXPECT_TRUE(GetWindowLongW(panel.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  // 307 characters, more than MAX_PATH, so a fixed buffer of that size would cut the name short.
  const std::wstring longName = L"C:\\" + std::wstring(300, L'a') + L".wav";
  SendMessageW(panel.Handle(), WM_DROPFILES,
               reinterpret_cast<WPARAM>(MakeDrop({L"C:\\one.wav", longName, L"C:\\three.wav"}, {7, 9})), 0);
  // SendMessageW returns only after the window has handled the drop, so the result can be checked
  // at once.
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].size(), 3u);
  EXPECT_EQ(calls[0][0], "C:\\one.wav");
  EXPECT_EQ(calls[0][1].size(), longName.size());
  EXPECT_EQ(calls[0][2], "C:\\three.wav");
  EXPECT_EQ(at, (TPoint{7, 9}));

  // A recreated window keeps accepting; taking the handler away stops it, and a drop calls nothing.
  panel.RecreateWnd();
  EXPECT_TRUE(GetWindowLongW(panel.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  panel.SetOnDropFiles(nullptr);
  EXPECT_FALSE(GetWindowLongW(panel.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  // The message is sent directly, so it arrives even without the accept style and tests the path
  // with no handler.
  EXPECT_EQ(SendMessageW(panel.Handle(), WM_DROPFILES,
                         reinterpret_cast<WPARAM>(MakeDrop({L"C:\\x.wav"}, {1, 1})), 0),
            0);
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace orv
