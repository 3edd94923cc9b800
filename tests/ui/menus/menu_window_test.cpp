// The layout of a menu level on the screen and the pixels it paints.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "menu_support.h"
#include "platform/forms/screen.h"

namespace orv {
namespace {

// One menu level shown without the modal loop: a test fills the menu, opens the window at a point,
// then reads its geometry or paints it. The window is built from the menu and declared after it,
// so it is destroyed first.
struct Level {
  TQuickPopupMenu Menu;
  std::unique_ptr<TQuickPopupMenuWindow> Window;
  // Builds and lays out a new window on each call, so a change to the items, options or alignment
  // needs another call before it is checked. The properties come from the defaults as they stand
  // at that moment and have to be in place before Layout measures with them.
  void Open(int X, int Y) {
    Window = std::make_unique<TQuickPopupMenuWindow>(Menu, Menu.Items(), 0);
    Window->MenuProp.Assign(DefaultMenuProp());
    Window->MenuProp.AlphaValue = OpaqueAlpha;
    Window->HandleNeeded();
    Window->Layout(X, Y);
  }
};

void AddItems(TMenuItem& Parent, int Count, const std::string& Stem) {
  for (int i = 0; i < Count; ++i) AddQuickMenuItem(Parent, -1, Stem + std::to_string(i), nullptr);
}

TRect WindowRect(TQuickPopupMenuWindow& W) {
  RECT r{};
  GetWindowRect(W.Handle(), &r);
  return TRect{r.left, r.top, r.right, r.bottom};
}

TEST(MenuWindowLayout, KeepsInsideTheWorkArea) {
  const TRect area = Screen().MonitorWorkArea(TPoint{0, 0});
  Level level;
  AddItems(level.Menu.Items(), 5, "Item ");
  // Only 10 pixels are left to the corner, so the window cannot start at this point and has to
  // move back.
  level.Open(area.Right - 10, area.Bottom - 10);
  const TRect r = WindowRect(*level.Window);
  EXPECT_EQ(r.Right, area.Right - 1);     // ends 1 pixel inside at the right
  EXPECT_EQ(r.Bottom, area.Bottom - 12);  // and 12 above the bottom
  // Now the point lies beyond the top left corner: with a work area that starts at 0,0 the request
  // is -50,-50 and the window starts at 1,1.
  level.Open(area.Left - 50, area.Top - 50);
  EXPECT_EQ(WindowRect(*level.Window).Left, area.Left + 1);
  EXPECT_EQ(WindowRect(*level.Window).Top, area.Top + 1);
  EXPECT_EQ(level.Window->ColumnCount(), 1);
  EXPECT_FALSE(level.Window->ScrollBar.Visible());
}

TEST(MenuWindowLayout, AlignsToTheLeftOrAboveThePoint) {
  Level level;
  AddItems(level.Menu.Items(), 3, "Entry ");
  level.Menu.PopupAlign = Popup_Left;
  level.Open(600, 300);
  // The right edge is exclusive, so the menu covers pixels up to 599 and ends just before the
  // point.
  EXPECT_EQ(WindowRect(*level.Window).Right, 600);
  level.Menu.PopupAlign = Popup_Top;
  level.Open(600, 300);
  EXPECT_EQ(WindowRect(*level.Window).Bottom, 300);
}

TEST(MenuWindowLayout, BreaksIntoColumnsThatScrollWhenTooWide) {
  const TRect area = Screen().MonitorWorkArea(TPoint{0, 0});
  // One pixel stays free at each side, the same gap that KeepsInsideTheWorkArea checks.
  const int usable = area.Right - area.Left - 2;
  Level level;
  AddItems(level.Menu.Items(), 120, "A rather long menu entry number ");
  DefaultMenuProp().ItemExtraHeight = 100;  // few items a column
  level.Open(10, 10);
  // Later tests read the same defaults, so the value is put back at once, before a failing ASSERT
  // can leave the test early.
  DefaultMenuProp().ItemExtraHeight = 5;
  TQuickPopupMenuWindow& w = *level.Window;
  ASSERT_GT(w.ColumnCount(), 2);
  EXPECT_EQ(w.Width(), usable);
  EXPECT_TRUE(w.ScrollBar.Visible());
  EXPECT_LE(WindowRect(w).Bottom, area.Bottom - 12);

  // Each column holds the items down to the work area's height, in order.
  const auto& layout = w.ItemLayout();
  EXPECT_EQ(layout[0].Column, 0);
  EXPECT_EQ(layout.back().Column, w.ColumnCount() - 1);
  for (std::size_t i = 1; i < layout.size(); ++i) EXPECT_GE(layout[i].Column, layout[i - 1].Column);

  // Hit tests follow the scroll offset; an item in the last column scrolls into view.
  TMenuItem& last = level.Menu.Items().Items(119);
  w.SelectItem(&last, true, false);
  EXPECT_GT(w.ScrollOffset(), 0);
  // Read after the selection, because the rectangle is in client coordinates and moves with the
  // scroll offset.
  const TRect r = w.ItemRect(last);
  EXPECT_LE(r.Right, w.ClientWidth());
  EXPECT_EQ(w.ItemAt((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), &last);
  EXPECT_EQ(w.ItemAt(0, (r.Top + r.Bottom) / 2), nullptr);  // on the border

  // The item at the same height in the next column wraps round to the first.
  TMenuItem& first = level.Menu.Items().Items(0);
  TMenuItem* next = w.ItemInNextColumn(first, 1);
  ASSERT_NE(next, nullptr);
  // Layout entries stand in the order of the menu's items, so an item's index finds its column.
  EXPECT_EQ(w.ItemLayout()[static_cast<std::size_t>(level.Menu.Items().IndexOf(*next))].Column, 1);
  // Going back from column 0 gives an item of this level too, not null.
  EXPECT_EQ(w.ItemInNextColumn(first, -1)->Parent(), &level.Menu.Items());
}

TEST(MenuWindowLayout, SingleColumnAlwaysScrolls) {
  Level level;
  AddItems(level.Menu.Items(), 9, "Take ");
  // Breaks at items 3 and 6 split the nine into 0-2, 3-5 and 6-8, hence the three columns expected
  // below.
  for (int i : {3, 6}) level.Menu.Items().Items(i).SetBreak(mbBreak);
  level.Menu.SetOptions(poSingleColumn);
  level.Open(100, 100);
  TQuickPopupMenuWindow& w = *level.Window;
  ASSERT_EQ(w.ColumnCount(), 3);
  EXPECT_TRUE(w.ScrollBar.Visible());
  const TQuickMenuProp& p = w.MenuProp;
  const TRect one = w.ItemRect(level.Menu.Items().Items(0));
  // The window is as wide as one column with its margins and both borders, so the other two
  // columns are reached by scrolling.
  EXPECT_EQ(w.Width(), 2 * p.BorderWidth + (one.Right - one.Left) + p.Margins.Left + p.Margins.Right);
}

TEST(MenuWindowLayout, GutterAndArrowsOnlyWhereNeeded) {
  Level level;
  AddItems(level.Menu.Items(), 2, "Plain ");
  level.Menu.SetOptions(poHideGutter | poHideSubArrows);
  level.Open(100, 100);
  EXPECT_FALSE(level.Window->GutterShown());
  EXPECT_FALSE(level.Window->ArrowsShown());
  // A checked item needs the gutter and a submenu needs the arrow column; either need overrules
  // the option that hides it.
  level.Menu.Items().Items(0).SetChecked(true);
  AddItems(level.Menu.Items().Items(1), 1, "Child ");
  level.Open(100, 100);
  EXPECT_TRUE(level.Window->GutterShown());
  EXPECT_TRUE(level.Window->ArrowsShown());
}

TEST(MenuWindowPaint, HotDefaultDisabledLinesMarksAndArrows) {
  Level level;
  TMenuItem& root = level.Menu.Items();
  TQuickMenuItem& hot = AddQuickMenuItem(root, -1, "Hot", nullptr);
  TQuickMenuItem& checked = AddQuickMenuItem(root, -1, "Checked", nullptr);
  checked.SetChecked(true);
  AddQuickMenuItem(root, -1, "-", nullptr);
  TQuickMenuItem& title = AddQuickMenuItem(root, -1, "-Section", nullptr);
  TQuickMenuItem& sub = AddQuickMenuItem(root, -1, "Sub", nullptr);
  AddQuickMenuItem(sub, -1, "Child", nullptr);
  TQuickMenuItem& dflt = AddQuickMenuItem(root, -1, "Default", nullptr);
  dflt.SetDefault(true);
  TQuickMenuItem& off = AddQuickMenuItem(root, -1, "Off", nullptr);
  off.SetEnabled(false);
  level.Open(100, 100);
  TQuickPopupMenuWindow& w = *level.Window;
  EXPECT_EQ(w.HotItem(), &dflt);  // a clickable default item opens highlighted
  // Takes the highlight off the default item, so that one picture shows both a hot item and a
  // default item that is not hot.
  w.SelectItem(&hot, false, false);

  TDIB shot;
  test::Render(w, shot);
  const TQuickMenuProp& p = w.MenuProp;
  // Reads the picture at an offset from an item's top left corner; 1,1 is background, clear of the
  // caption.
  const auto at = [&](const TMenuItem& Item, int DX, int DY) {
    const TRect r = w.ItemRect(Item);
    return shot.GetPixel24(r.Left + DX, r.Top + DY);
  };
  EXPECT_EQ(shot.GetPixel24(0, 0), test::Pixel(p.BorderColor));
  EXPECT_EQ(at(hot, 1, 1), test::Pixel(p.HighlightColor));
  // Sampled near the right end, away from the check mark in the gutter.
  EXPECT_EQ(at(checked, w.ItemRect(checked).Right - w.ItemRect(checked).Left - 2, 1), test::Pixel(p.Color));
  EXPECT_EQ(at(dflt, 1, 1), test::Pixel(BlendColors(p.HighlightColor, p.Color, 32)));
  EXPECT_EQ(at(title, 1, 1), test::Pixel(p.SeparatorColor));

  // The plain line across the middle of its item.
  const TRect line = w.ItemRect(root.Items(2));
  EXPECT_EQ(shot.GetPixel24(line.Left + 5, (line.Top + line.Bottom) / 2), test::Pixel(p.SeparatorColor));
  // The top row of a plain line keeps the menu's colour, while the titled separator above is
  // filled up to its corner.
  EXPECT_EQ(shot.GetPixel24(line.Left + 5, line.Top), test::Pixel(p.Color));

  // Counts exact matches only. The smoothed edges of a glyph are mixed colours and do not count,
  // which is why the limits below are low.
  const auto countInk = [&](const TRect& R, std::uint32_t Ink) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) n += shot.GetPixel24(x, y) == Ink;
    return n;
  };
  // A mark in the checked item's gutter, in the text colour, whatever fonts the system has.
  const TRect c = w.ItemRect(checked);
  EXPECT_GT(countInk(TRect{c.Left, c.Top, c.Left + p.GutterWidth, c.Bottom}, test::Pixel(p.TextColor)), 4);
  const TRect h = w.ItemRect(hot);
  EXPECT_EQ(
      countInk(TRect{h.Left, h.Top, h.Left + p.GutterWidth, h.Bottom}, test::Pixel(p.HighlightTextColor)), 0);
  // The submenu arrow in the arrow column, and a disabled caption in its own colour.
  const TRect s = w.ItemRect(sub);
  EXPECT_GT(countInk(TRect{s.Right - p.ArrowWidth, s.Top, s.Right, s.Bottom}, test::Pixel(p.TextColor)), 6);
  const TRect o = w.ItemRect(off);
  EXPECT_GT(countInk(o, test::Pixel(p.DisabledTextColor)), 6);
  // The whole row is searched, so no part of a disabled item may use the normal text colour.
  EXPECT_EQ(countInk(o, test::Pixel(p.TextColor)), 0);
}

TEST(MenuWindowPaint, OwnerDrawnItemsGetTheTextRectangle) {
  Level level;
  TQuickMenuItem& item = AddQuickMenuItem(level.Menu.Items(), -1, "Drawn", nullptr);
  TRect given{};
  TOwnerDrawState state = 0;
  item.OnAdvancedDrawItem = [&](TObject&, TCanvas& Canvas, TRect R, TOwnerDrawState S) {
    given = R;
    state = S;
    // Pure green reads the same in a TColor and in a 0x00RRGGBB pixel, so the check at the end
    // needs no conversion.
    Canvas.Brush().SetColor(0x00FF00);
    Canvas.FillRect(R);
  };
  // Set before Open, since the layout asks for the size. The 30 becomes the full height of the
  // item, with no extra height added.
  item.OnMeasureItem = [](TObject&, TCanvas&, int& W, int& H) {
    W = 120;
    H = 30;
  };
  level.Open(100, 100);
  level.Window->SelectItem(&item, false, false);
  TDIB shot;
  test::Render(*level.Window, shot);
  const TRect r = level.Window->ItemRect(item);
  EXPECT_EQ(r.Bottom - r.Top, 30);
  // The handler's rectangle starts after the gutter, not at the item's own left edge.
  EXPECT_EQ(given.Left, r.Left + level.Window->MenuProp.GutterWidth);
  EXPECT_EQ(state & odSelected, odSelected);
  EXPECT_EQ(shot.GetPixel24(given.Left + 2, given.Top + 2), 0x00FF00u);
}

}  // namespace
}  // namespace orv
