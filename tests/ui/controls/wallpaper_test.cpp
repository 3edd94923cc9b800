/*
 * Checks a panel that tiles a bitmap over itself in nine parts, and the windowed controls behind
 * it. Painted panels are captured and compared pixel by pixel with SourceOf, a separate model of
 * the tiling along one axis. Further cases cover the painter used on its own, repainting after a
 * change to the bitmap, and which keys and wheel turns reach a foreign host window.
 */
#include "ui/controls/wallpaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls_support.h"
#include "platform/forms/form.h"

namespace orv {
namespace {

// The bitmap column that a painted column shows: the bitmap up to its far margin once, then the middle
// repeated (the whole bitmap when the middle is empty), the far margin at the end.
int SourceOf(int X, int Size, int BmpSize, int Near, int Far) {
  // With Size 300, a 30 pixel bitmap and margins of 10, X = 295 lies in the far margin and gives
  // 20 + 5 = 25.
  if (X >= Size - Far) return BmpSize - Far + (X - (Size - Far));
  const int first = std::max(BmpSize - Far, 0);
  if (X < first) return X;
  const int middle = BmpSize - Near - Far;
  // With the same sizes the first run ends at 20, so X = 25 gives 10 + 5 % 10 = 15. Margins of 15
  // and 15 on 24 pixels make the middle -6, which must not reach the modulo.
  if (middle > 0) return Near + (X - first) % middle;
  return (X - first) % BmpSize;
}

class WallPaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(30, 30, 320, 220);
    Panel.SetParent(&Form);
    Panel.SetBounds(0, 0, 300, 200);
  }
  // Painting is forced before the capture, so Image holds the panel's current state.
  void ShowAndCapture(TDIB& Image) {
    Form.Show();
    test::Pump();
    test::Paint(Panel.Handle());
    test::Capture(Panel.Handle(), Image);
  }
  // Members are destroyed in reverse order, so the panel goes before the form that is its parent.
  TForm Form;
  TWPControl Panel;
};

// Margins holds four separate widths, one for each side, not the corners of a rectangle.
struct TTilingCase {
  int BmpWidth, BmpHeight;
  TRect Margins;
};

TEST_F(WallPaperTest, NineParts_CornersKeepTheirSizeAndTheMiddleRepeats) {
  // The last two have no middle across or down: the whole bitmap repeats there, and painting ends.
  const std::vector<TTilingCase> cases{{30, 30, TRect{10, 10, 10, 10}},
                                       {40, 25, TRect{3, 7, 12, 5}},
                                       {20, 20, TRect{10, 4, 10, 4}},
                                       {24, 16, TRect{15, 9, 15, 9}}};
  for (const TTilingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.BmpWidth) + "x" + std::to_string(c.BmpHeight) + " margins " +
                 std::to_string(c.Margins.Left));
    TDIBmp bmp;
    test::MakeCoordinateBitmap(bmp, c.BmpWidth, c.BmpHeight);
    Panel.SetWallPaper(bmp);
    Panel.Paper().SetMargins(c.Margins);
    TDIB shot;
    ShowAndCapture(shot);
    // The loops below read a fixed 300 x 200 area, so a capture of another width ends the case
    // here.
    ASSERT_EQ(shot.Width(), 300);
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) {
        const int sx = SourceOf(x, 300, c.BmpWidth, c.Margins.Left, c.Margins.Right);
        const int sy = SourceOf(y, 200, c.BmpHeight, c.Margins.Top, c.Margins.Bottom);
        // The count sits behind the comparison: every wrong pixel is counted, but just the first
        // three are printed.
        if (shot.GetPixel24(x, y) != bmp.GetPixel24(sx, sy) && ++wrong <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y << " shows " << std::hex << shot.GetPixel24(x, y)
                        << " for column " << std::dec << sx << " row " << sy;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(WallPaperTest, OriginShiftsTheBitmapAndAnEmptyOneFillsWithTheOwnersBrush) {
  TDIB image(50, 40, 24, false);
  TDIBmp bmp;
  test::MakeCoordinateBitmap(bmp, 30, 30);
  TWallPaper paper(&Panel);
  paper.Bmp = &bmp;
  paper.Origin = TPoint{-4, -2};
  paper.Paint(image.GetDC(), 20, 20);
  // GDI may batch its drawing, so it is flushed before the pixels are read directly from memory.
  GdiFlush();
  // An origin of (-4, -2) moves the bitmap left and up, so the target's corner shows (4, 2). Pixel
  // (19, 19) shows (23, 21), still inside the 30 x 30 bitmap, so no wrapping is involved.
  EXPECT_EQ(image.GetPixel24(0, 0), bmp.GetPixel24(4, 2));
  EXPECT_EQ(image.GetPixel24(19, 19), bmp.GetPixel24(23, 21));

  TDIBmp empty;
  paper.Bmp = &empty;
  Panel.SetColor(0x0000FF);  // red
  paper.Paint(image.GetDC(), 20, 20);
  GdiFlush();
  // Colours are set with red in the low byte, but pixels are read with red in the high byte, hence
  // the reversed constant.
  EXPECT_EQ(image.GetPixel24(10, 10), 0xFF0000u);
}

TEST_F(WallPaperTest, APanelWithOnPaintDrawsNoWallpaper) {
  TDIBmp bmp;
  test::MakeCoordinateBitmap(bmp, 30, 30);
  Panel.SetWallPaper(bmp);
  int paints = 0;
  Panel.OnPaint = [&](TObject&) {
    ++paints;
    Panel.Canvas().Brush().SetColor(0x00FF00);
    Panel.Canvas().FillRect(TRect{0, 0, 300, 200});
  };
  TDIB shot;
  ShowAndCapture(shot);
  EXPECT_GE(paints, 1);
  // Green has the same value in both byte orders, so no swap is needed here.
  EXPECT_EQ(shot.GetPixel24(5, 5), 0x00FF00u);
  EXPECT_EQ(shot.GetPixel24(150, 100), 0x00FF00u);
}

TEST_F(WallPaperTest, AChangeMadeInsideTheStripRepaintsThePanel) {
  TDIB shot;
  ShowAndCapture(shot);
  // The first painting must leave no update region; otherwise the check after the change would
  // pass without proving anything.
  ASSERT_FALSE(GetUpdateRect(Panel.Handle(), nullptr, FALSE));
  // The bitmap is edited in place through the panel's reference, with no setter call to announce
  // it.
  test::MakeCoordinateBitmap(Panel.WallPaper(), 30, 30);
  EXPECT_TRUE(GetUpdateRect(Panel.Handle(), nullptr, FALSE));
}

TEST_F(WallPaperTest, PanelTakesTheWholeWindowAsClientAndKeepsNoRedrawStyles) {
  Form.Show();
  const auto style = GetClassLongPtrW(Panel.Handle(), GCL_STYLE);
  EXPECT_EQ(style & (CS_HREDRAW | CS_VREDRAW), 0u);
  // WM_NCHITTEST takes screen coordinates: the form stands at (30, 30), so (40, 40) is (10, 10)
  // inside the panel.
  EXPECT_EQ(SendMessageW(Panel.Handle(), WM_NCHITTEST, 0, MAKELPARAM(40, 40)), HTCLIENT);
  int moves = 0;
  Panel.OnMove = [&](TObject&) { ++moves; };
  Panel.SetBounds(5, 6, 300, 200);
  EXPECT_GE(moves, 1);
}

// A host window that records the keys it is sent.
std::vector<WPARAM> gHostKeys;
// A window procedure is a plain function pointer and can capture nothing, so what the host
// receives is kept in globals.
int gHostWheels = 0;
LRESULT CALLBACK HostProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_MOUSEWHEEL) ++gHostWheels;
  if (Msg == WM_KEYDOWN || Msg == WM_KEYUP) gHostKeys.push_back(WParam);
  return DefWindowProcW(Window, Msg, WParam, LParam);
}

TEST(WPControlForm, KeysThatNoHandlerConsumedReachTheHostWindow) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = HostProc;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.lpszClassName = L"ControlsTestHost";
  RegisterClassW(&cls);
  HWND host = CreateWindowExW(0, L"ControlsTestHost", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                              nullptr, cls.hInstance, nullptr);
  ASSERT_TRUE(host);
  {
    TWPControlForm panel;
    panel.SetBounds(0, 0, 200, 100);
    // Setting Key to 0 consumes the key. F2 therefore stops here, while F3 reaches the host twice,
    // once down and once up.
    panel.OnKeyDown = [](TObject&, WORD& Key, TShiftState) {
      if (Key == VK_F2) Key = 0;
    };
    panel.SetParentWindow(host);
    gHostKeys.clear();
    SendMessageW(panel.Handle(), WM_KEYDOWN, VK_F2, 1);
    SendMessageW(panel.Handle(), WM_KEYDOWN, VK_F3, 1);
    SendMessageW(panel.Handle(), WM_KEYUP, VK_F3, 1);
    EXPECT_EQ(gHostKeys, (std::vector<WPARAM>{VK_F3, VK_F3}));
    // The wheel stops at the panel, handled or not.
    int wheels = 0;
    panel.OnMouseWheel = [&](TObject&, TShiftState, int, TPoint, bool&) { ++wheels; };
    panel.SetFocus();
    gHostWheels = 0;
    SendMessageW(panel.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(10, 10));
    EXPECT_EQ(wheels, 1);
    // DefWindowProc would pass an unhandled wheel message to the parent. The handler leaves its
    // bool untouched, so this also shows that an unhandled turn stays in the panel.
    EXPECT_EQ(gHostWheels, 0);
    // The panel leaves the host before the host is destroyed, because DestroyWindow takes child
    // windows down with it.
    panel.SetParentWindow(nullptr);
  }
  DestroyWindow(host);
}

}  // namespace
}  // namespace orv
