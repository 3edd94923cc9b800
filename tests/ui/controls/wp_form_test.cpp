/*
 * Drives live TWPForm windows through their setters and through the messages Windows would send,
 * then reads back bounds, hit-test codes and pixels. All but the last test share the fixture's
 * form, whose client starts at 200 x 100; a border makes the window larger than that, so expected
 * window sizes are client plus border. Sizing needs no mouse: WM_SIZING is sent with a rectangle
 * that the form corrects in place. The painting tests force a repaint, then read through a window
 * DC, whose (0, 0) is the window's corner and not the client's.
 */
#include "ui/controls/wp_form.h"

#include <gtest/gtest.h>

#include <vector>

#include "controls_support.h"

namespace orv {
namespace {

// A new fixture is built for each test, so borders and limits don't carry over. Form outlives the
// locals of a test body, which matters where a test hands it a pointer to one.
class WPFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(100, 100, 200, 100);
    Form.HandleNeeded();
  }
  LRESULT HitAt(int X, int Y) {  // window coordinates
    // WM_NCHITTEST carries screen coordinates, hence the window's corner is added.
    return SendMessageW(Form.Handle(), WM_NCHITTEST, 0, MAKELPARAM(Form.Left() + X, Form.Top() + Y));
  }
  TWPForm Form;
};

TEST_F(WPFormTest, SetBorderKeepsTheClientSizeAndCentresTheWindow) {
  ASSERT_EQ(Form.ClientWidth(), 200);
  // The window grows by 8 x 6 and half of that goes to each side: left 100 - 4 = 96, top 100 - 3 =
  // 97, although the top border is 2.
  Form.SetBorder(TRect{4, 2, 4, 4});
  EXPECT_EQ(Form.ClientWidth(), 200);
  EXPECT_EQ(Form.ClientHeight(), 100);
  EXPECT_EQ(Form.BoundsRect(), (TRect{96, 97, 304, 203}));
  EXPECT_EQ(Form.WallPaper.Origin, (TPoint{-4, -2}));
  // Here the position is the window's and the size the client's: 50 + 120 + 8 = 178 and 60 + 80 +
  // 6 = 146.
  Form.SetClientBounds(50, 60, 120, 80);
  EXPECT_EQ(Form.BoundsRect(), (TRect{50, 60, 178, 146}));
}

TEST_F(WPFormTest, BorderZonesHitTestAsSizingEdgesUntilTheSizeIsFixed) {
  Form.SetBorder(TRect{4, 4, 4, 4});  // window 208 x 108
  Form.MaxClientWidth = Form.MaxClientHeight = 1000;
  // Corners reach further along an edge than the border is thick: (1, 12) is still top left, while
  // (1, 50) is plain left.
  struct {
    int X, Y;
    LRESULT Hit;
  } const cases[] = {
      {100, 50, HTCLIENT},    {1, 50, HTLEFT},           {206, 50, HTRIGHT},      {100, 1, HTTOP},
      {100, 106, HTBOTTOM},   {2, 2, HTTOPLEFT},         {1, 12, HTTOPLEFT},      {205, 1, HTTOPRIGHT},
      {1, 104, HTBOTTOMLEFT}, {206, 100, HTBOTTOMRIGHT}, {12, 106, HTBOTTOMLEFT},
  };
  for (const auto& c : cases) EXPECT_EQ(HitAt(c.X, c.Y), c.Hit) << c.X << "," << c.Y;
  Form.FixClientSize();
  for (const auto& c : cases) EXPECT_EQ(HitAt(c.X, c.Y), HTCLIENT) << c.X << "," << c.Y;
}

TEST_F(WPFormTest, SizingSnapsToStepsAndCollapsesBelowHalfTheMinimum) {
  Form.SetBorder(TRect{4, 4, 4, 4});
  Form.MinClientWidth = 100;
  Form.SizeStepX = 20;
  Form.MinClientHeight = 40;
  Form.SizeStepY = 5;
  Form.MaxClientWidth = Form.MaxClientHeight = 1000;
  // Widths are the window's, 8 more than the client's. 139 gives client 131, 1.55 steps above 100,
  // so two steps: 140 + 8 = 148. 57 gives client 49, under half of 100, so the client collapses to
  // 0 and the border remains. 171 gives 163, which snaps down to 160.
  struct {
    int Edge, Width, Want;
  } const cases[] = {
      {WMSZ_RIGHT, 139, 148}, {WMSZ_RIGHT, 57, 8}, {WMSZ_LEFT, 171, 168}, {WMSZ_RIGHT, 108, 108}};
  for (const auto& c : cases) {
    RECT r{Form.Left(), Form.Top(), Form.Left() + c.Width, Form.Top() + Form.Height()};
    const RECT before = r;
    SendMessageW(Form.Handle(), WM_SIZING, static_cast<WPARAM>(c.Edge), reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.right - r.left, c.Want) << c.Width;
    // The dragged edge takes the correction; the opposite one must hold still.
    if (c.Edge == WMSZ_LEFT)
      EXPECT_EQ(r.right, before.right);
    else
      EXPECT_EQ(r.left, before.left);
  }
  // A step of 0 counts as 1.
  Form.SizeStepX = 0;
  RECT wide{Form.Left(), Form.Top(), Form.Left() + 131, Form.Top() + Form.Height()};
  SendMessageW(Form.Handle(), WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&wide));
  EXPECT_EQ(wide.right - wide.left, 131);
  // Client height 62 is 4.4 steps above the minimum, so it snaps down to four.
  RECT tall{Form.Left(), Form.Top(), Form.Left() + Form.Width(), Form.Top() + 70};
  SendMessageW(Form.Handle(), WM_SIZING, WMSZ_TOP, reinterpret_cast<LPARAM>(&tall));
  EXPECT_EQ(tall.bottom - tall.top, 68);  // client 60: steps of 5 from 40, the top edge moved
  EXPECT_EQ(tall.top, Form.Top() + 2);
}

TEST_F(WPFormTest, CollapsesToItsCaptionAndComesBack) {
  Form.SetBorder(TRect{4, 4, 4, 4});
  Form.MinClientHeight = 50;
  Form.CaptionWidth = 200;
  Form.CaptionHeight = 16;
  EXPECT_FALSE(Form.Captionized());
  Form.SetCaptionized(true);
  EXPECT_TRUE(Form.Captionized());
  // The caption height wins over MinClientHeight, which is 50 here.
  EXPECT_EQ(Form.ClientHeight(), 16);
  Form.SetCaptionized(false);
  EXPECT_EQ(Form.ClientHeight(), 100);
  EXPECT_EQ(Form.ClientWidth(), 200);
}

TEST_F(WPFormTest, MaximizedPutsTheBorderOutsideTheWorkArea) {
  Form.SetBorder(TRect{4, 4, 4, 4});
  Form.Show();
  test::Pump();
  Form.SetMaximized(true);
  test::Pump();
  ASSERT_TRUE(Form.Maximized());
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(Form.BoundsRect(), (TRect{work.left - 4, work.top - 4, work.right + 4, work.bottom + 4}));
  EXPECT_EQ(Form.ClientWidth(), work.right - work.left);
  // Sizing is off while maximized, so a point on the left border no longer reports an edge;
  // restoring brings it back.
  EXPECT_FALSE(Form.Sizable);
  EXPECT_EQ(HitAt(1, 50), HTCLIENT);
  Form.SetMaximized(false);
  test::Pump();
  EXPECT_FALSE(Form.Maximized());
  EXPECT_EQ(Form.ClientWidth(), 200);
  EXPECT_TRUE(Form.Sizable);
}

TEST_F(WPFormTest, TopLevelFormsStayOnTheDesktop) {
  const TRect& desktop = DesktopArea();
  // The limits differ by direction: a form may go its whole width past the left, but its top stops
  // at the desktop's own top.
  Form.SetBounds(-5000, 100, 200, 100);
  EXPECT_EQ(Form.Left(), desktop.Left - 200);
  EXPECT_EQ(Form.Left() + Form.Width(), desktop.Left);  // 32 pixels of the screen's edge
  Form.SetBounds(100, -500, 200, 100);
  EXPECT_EQ(Form.Top(), desktop.Top);
  Form.SetBounds(100, 100000, 200, 100);
  EXPECT_EQ(Form.Top(), desktop.Bottom);
}

// Records each activation call in order. The colour has equal red and blue bytes, so it reads the
// same in RGB and BGR order.
class TFakeCaption : public TWPFormCaption {
 public:
  std::vector<bool> Told;
  TColor ActiveColor() const override { return 0x00C000; }
  void FormActiveChanged(bool Active) override { Told.push_back(Active); }
};

TEST_F(WPFormTest, TheCaptionBarGivesTheFaceAndHearsOfActivation) {
  TFakeCaption caption;
  Form.CaptionBar = &caption;
  Form.SetBorder(TRect{4, 4, 4, 4});
  Form.Show();
  test::Pump();
  SendMessageW(Form.Handle(), WM_NCACTIVATE, TRUE, 0);
  SendMessageW(Form.Handle(), WM_NCACTIVATE, FALSE, 0);
  // Show may already have reported activations, so the last two entries are the ones compared.
  ASSERT_GE(caption.Told.size(), 2u);
  EXPECT_EQ(caption.Told.back(), false);
  EXPECT_EQ(caption.Told[caption.Told.size() - 2], true);
  RedrawWindow(Form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  HDC dc = GetWindowDC(Form.Handle());
  EXPECT_EQ(GetPixel(dc, 3, 30), 0x00C000u);
  ReleaseDC(Form.Handle(), dc);
  // caption dies with this test body, before Form does, so the pointer is cleared first.
  Form.CaptionBar = nullptr;
}

TEST_F(WPFormTest, ASkinnedFormPaintsItsBorderAndClientFromTheWallpaper) {
  TDIBmp bmp;
  test::MakeCoordinateBitmap(bmp, 60, 40);
  Form.SetBmp(&bmp);
  Form.Options = 0;
  Form.SetUniformBorder(8, 4);
  Form.Show();
  test::Pump();
  RedrawWindow(Form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  TDIB shot(Form.Width(), Form.Height(), 24, false);
  HDC dc = GetWindowDC(Form.Handle());
  BitBlt(shot.GetDC(), 0, 0, Form.Width(), Form.Height(), dc, 0, 0, SRCCOPY);
  ReleaseDC(Form.Handle(), dc);
  // GDI may batch the copy; flushing completes it before the pixels are read from memory.
  GdiFlush();
  const int w = Form.Width(), h = Form.Height();
  // The corners of the border come from the bitmap's corners; the client starts 4 pixels in.
  EXPECT_EQ(shot.GetPixel24(0, 0), bmp.GetPixel24(0, 0));
  // The window is larger than the 60 x 40 bitmap, yet its far corner shows the bitmap's last
  // pixel, (59, 39).
  EXPECT_EQ(shot.GetPixel24(w - 1, h - 1), bmp.GetPixel24(59, 39));
  EXPECT_EQ(shot.GetPixel24(w - 1, 0), bmp.GetPixel24(59, 0));
  EXPECT_EQ(shot.GetPixel24(4, 4), bmp.GetPixel24(4, 4));
  EXPECT_EQ(shot.GetPixel24(10, 12), bmp.GetPixel24(10, 12));

  // Without a wallpaper the border is a black frame round a shaded face.
  Form.SetBmp(nullptr);
  Form.Options = wpPlainBackground;
  Form.SetColor(0x808080);
  RedrawWindow(Form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  GdiFlush();
  dc = GetWindowDC(Form.Handle());
  BitBlt(shot.GetDC(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
  ReleaseDC(Form.Handle(), dc);
  GdiFlush();
  EXPECT_EQ(shot.GetPixel24(0, 0), 0u);
  EXPECT_EQ(shot.GetPixel24(3, 20), 0x808080u);
  EXPECT_EQ(shot.GetPixel24(20, 20), 0x808080u);
  EXPECT_NE(shot.GetPixel24(1, 20), shot.GetPixel24(w - 2, 20));  // light and dark sides
}

TEST(WPFormSizing, NoFlickerSizingLocksTheParentUntilTheSizingMessageIsDone) {
  // Declared before child, so that child is destroyed first.
  TForm parent;
  parent.SetBounds(0, 0, 400, 300);
  TWPForm child;
  child.SetParent(&parent);
  child.SetBounds(10, 10, 200, 100);
  child.Options |= wpNoFlickerSizing;
  child.MaxClientWidth = child.MaxClientHeight = 1000;
  child.HandleNeeded();
  TForm other;
  other.HandleNeeded();

  // Only one window at a time can have its updating locked, which shows whose is.
  RECT same{child.Left(), child.Top(), child.Left() + child.Width(), child.Top() + child.Height()};
  SendMessageW(child.Handle(), WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&same));
  ASSERT_TRUE(LockWindowUpdate(other.Handle()));  // an unchanged size locks nothing
  // The probe's own lock must go, or the form could not take one below.
  LockWindowUpdate(nullptr);

  RECT wider = same;
  wider.right += 40;
  SendMessageW(child.Handle(), WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&wider));
  EXPECT_FALSE(LockWindowUpdate(other.Handle()));
  MSG message{};
  // The unlock is posted, so the lock lasts until the queue is served; the filter takes just that
  // message.
  ASSERT_TRUE(PeekMessageW(&message, child.Handle(), WM_WPUNLOCKUPDATE, WM_WPUNLOCKUPDATE, PM_REMOVE));
  DispatchMessageW(&message);
  EXPECT_TRUE(LockWindowUpdate(other.Handle()));
  LockWindowUpdate(nullptr);
}

}  // namespace
}  // namespace orv
