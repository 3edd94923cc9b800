/*
 * Drives a grid selector on a shown form with window messages and checks cell numbering, clicks,
 * slides, hints and painting. The fixture gives the selector a glyph and logs each value that
 * OnChange reports, so a case can compare the whole sequence of changes. The painting case reads
 * the form's pixels back to see which half of the glyph a cell came from.
 */
#include "ui/controls/selectors.h"

#include <gtest/gtest.h>

#include <vector>

#include "controls_support.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace orv {
namespace {

class SelectorGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(100, 100, 200, 160);
    // Left half unselected, right half selected: 3 x 3 cells of 10 x 8 each.
    test::MakeCoordinateBitmap(Glyph, 60, 24);
    Selector.SetParent(&Form);
    Selector.SetLeft(10);
    Selector.SetTop(20);
    Selector.SetGlyph(Glyph);
    Selector.OnChange = [this](TObject&) { Changes.push_back(Selector.Value()); };
    Form.Show();
    test::Pump();
  }
  void Send(UINT Msg, int X, int Y, WPARAM Keys) {
    // X and Y are relative to the selector. Its position is added because the message goes to the
    // form's window, which hands the mouse on to the control.
    SendMessageW(Form.Handle(), Msg, Keys, MAKELPARAM(Selector.Left() + X, Selector.Top() + Y));
  }

  TForm Form;
  TDIBmp Glyph;
  TSelector Selector;
  std::vector<int> Changes;
};

TEST_F(SelectorGridTest, TheGlyphSizesTheGridAndTheCellsAreNumberedByRowsOrColumns) {
  EXPECT_EQ(Selector.Width(), 30);
  EXPECT_EQ(Selector.Height(), 24);
  EXPECT_EQ(Selector.Max, 8);
  EXPECT_EQ(Selector.CellWidth(), 10);
  EXPECT_EQ(Selector.CellHeight(), 8);
  struct {
    int Cols, Rows;
    TSelectorOptions Options;
    int X, Y, Want;
  } const cases[] = {
      {3, 3, 0, 15, 17, 7},         {3, 3, 0, 29, 23, 8},          {3, 3, 0, -5, 100, 6},
      {3, 2, seAltOrder, 15, 3, 2}, {3, 2, seAltOrder, 25, 13, 5}, {3, 2, 0, 15, 13, 4},
      {1, 1, 0, 20, 20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Cols << "x" << c.Rows << " at " << c.X << "," << c.Y);
    Selector.SetNumCols(c.Cols);
    Selector.SetNumRows(c.Rows);
    Selector.Options = c.Options;
    EXPECT_EQ(Selector.Max, c.Cols * c.Rows - 1);
    // (15, 17) is column 1, row 2, so 2 * 3 + 1 = 7. Points outside clamp to the nearest cell:
    // (-5, 100) gives column 0, row 2, cell 6. With two rows a cell is 12 high, and seAltOrder
    // counts down the columns: (25, 13) is column 2, row 1, so 2 * 2 + 1 = 5.
    EXPECT_EQ(Selector.CellAt(c.X, c.Y), c.Want);
    const TRect cell = Selector.CellRect(c.Want);
    EXPECT_EQ(Selector.CellAt(cell.Left, cell.Top), c.Want);
  }
}

TEST_F(SelectorGridTest, AClickSelectsItsCellAndSlidingNeedsTheOptionOrTheRightButton) {
  Send(WM_LBUTTONDOWN, 15, 17, MK_LBUTTON);  // column 1, row 2
  // This moves over cell 2 with the left button held; without seCanSlide it must add no change.
  Send(WM_MOUSEMOVE, 25, 1, MK_LBUTTON);
  Send(WM_LBUTTONUP, 25, 1, 0);
  EXPECT_EQ(Changes, (std::vector<int>{7}));
  Send(WM_LBUTTONDOWN, 15, 17, MK_LBUTTON);  // the same cell again: no change
  Send(WM_LBUTTONUP, 15, 17, 0);
  EXPECT_EQ(Changes.size(), 1u);

  Selector.Options = seCanSlide;
  Send(WM_LBUTTONDOWN, 5, 1, MK_LBUTTON);
  Send(WM_MOUSEMOVE, 25, 1, MK_LBUTTON);
  Send(WM_LBUTTONUP, 25, 1, 0);
  Send(WM_MOUSEMOVE, 5, 9, 0);  // hovering after the release selects nothing
  EXPECT_EQ(Changes, (std::vector<int>{7, 0, 2}));

  Selector.Options = 0;
  Send(WM_RBUTTONDOWN, 5, 9, MK_RBUTTON);
  Send(WM_MOUSEMOVE, 15, 9, MK_RBUTTON);
  Send(WM_RBUTTONUP, 15, 9, 0);
  EXPECT_EQ(Changes, (std::vector<int>{7, 0, 2, 3, 4}));
  EXPECT_EQ(CaptureControl(), nullptr);

  Selector.SetValue(8);
  EXPECT_EQ(Changes.size(), 5u);
}

TEST_F(SelectorGridTest, HoveringACellShowsItsHintAfterTheControlsOwn) {
  Selector.SetHints(TStringList({"zero", "one"}));
  // The hint belongs to the application, not the fixture, so text left by an earlier case is
  // cleared first.
  Application().SetHint("");
  Send(WM_MOUSEMOVE, 15, 1, 0);
  EXPECT_EQ(Application().Hint(), "one");
  Selector.SetHint("Mode");
  Send(WM_MOUSEMOVE, 5, 1, 0);
  EXPECT_EQ(Application().Hint(), "Mode: zero");
  Send(WM_MOUSEMOVE, 25, 1, 0);  // no hint for this cell: the last one stays
  EXPECT_EQ(Application().Hint(), "Mode: zero");
}

TEST_F(SelectorGridTest, TheSelectedCellShowsTheRightHalfOfTheGlyph) {
  Selector.SetValue(4);  // column 1, row 1
  test::Paint(Form.Handle());
  TDIB shot;
  test::Capture(Form.Handle(), shot);
  auto source = [&](int X, int Y) {
    // The glyph's pixels carry their own column in the high byte and row in the middle one, so a
    // captured pixel tells where it was copied from.
    const std::uint32_t p = shot.GetPixel24(Selector.Left() + X, Selector.Top() + Y);
    return TPoint{static_cast<int>(p >> 16), static_cast<int>((p >> 8) & 0xFF)};
  };
  // Cell 4 covers columns 10 to 19 and rows 8 to 15; its pixels come from 30 columns further
  // right, so 12 reads as 42. The plain points below lie just outside its edges.
  EXPECT_EQ(source(12, 9), (TPoint{42, 9}));  // from the selected half
  EXPECT_EQ(source(19, 15), (TPoint{49, 15}));
  EXPECT_EQ(source(9, 9), (TPoint{9, 9}));  // neighbours from the plain half
  EXPECT_EQ(source(20, 15), (TPoint{20, 15}));
  EXPECT_EQ(source(12, 17), (TPoint{12, 17}));
  int painted = 0;
  Selector.OnPaint = [&](TObject&) { ++painted; };
  Selector.SetValue(5);
  // No messages are pumped after SetValue, so the repaint has to happen inside that call.
  EXPECT_EQ(painted, 1);
}

}  // namespace
}  // namespace orv
