/*
 * Runs one window of a popup menu: it measures the items, arranges them in columns, finds them
 * under the mouse, scrolls and paints them. Layout fills a table with one entry for each item in
 * unscrolled coordinates; painting and hit tests apply the scroll offset afterwards. The items
 * belong to the menu and may vanish while the window is open, so their command numbers are
 * remembered and compared before old pointers are followed. Once the window is released, late
 * scroll bar calls and paints leave the items alone.
 */
#include "ui/menus/menu_window.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "audio/base/colors.h"
#include "platform/forms/application.h"
#include "platform/forms/dc_scopes.h"
#include "platform/forms/saved_dc.h"
#include "platform/forms/screen.h"
#include "platform/forms/win_text.h"
#include "ui/base/frame_painters.h"
#include "ui/base/window_utils.h"

namespace orv {
namespace {

// A starting size; Layout sets the real one.
constexpr int ClientWidth0 = 171;
constexpr int ClientHeight0 = 320;
constexpr int MenuFontHeight = -11;
constexpr int ScrollPageLines = 4;
constexpr int BarMoveSpeed = 32;
constexpr int BarSmoothingTime = 350;
constexpr int BarPageSize = 100;
constexpr int MaxKnobWidth = 128;
constexpr int KnobBrighten = 36;
constexpr int KnobArrowSize = 7;
constexpr int SubArrowSize = 6;
// The answer to WM_ERASEBKGND: the paint covers the whole window.
constexpr LRESULT BackgroundErased = 1;
constexpr int SubArrowInset = 9;
constexpr int MarkBottomGap = 3;
constexpr int FaintMarkWeight = 18;
constexpr int DefaultItemWeight = 32;
// Ordinary characters that look like marks in the symbol font alone, which is why IsSymbolFont is
// asked before they are drawn.
constexpr const char* CheckMarkChar = "a";
constexpr const char* RadioMarkChar = "4";

// Decides which items can be highlighted by default or reached by moving between columns.
bool Clickable(const TMenuItem& Item) { return Item.Visible() && Item.Enabled() && !Item.IsLine(); }

TSeparatorKind SeparatorOf(const TMenuItem& Item) {
  if (!Item.IsLine()) return skNone;
  // A lone "-" is a plain line. With more text, as in "-Recent", it is a title whose first
  // character is cut off when drawn.
  return Item.Caption() == "-" ? skPlain : skTitled;
}

// Rectangles that merely touch do not intersect, since right and bottom edges lie outside.
bool Intersects(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

TRect Offset(TRect R, int DX) {
  R.Left += DX;
  R.Right += DX;
  return R;
}

// Our own check mark: a tick of two strokes, two pixels thick, centred in R.
void DrawCheckMark(HDC DC, const TRect& R, TColor Color) {
  // In a 20 by 20 cell the size is 14 and h is 7, so the tick runs from (cx-7, cy) through (cx-2,
  // cy+4) to (cx+7, cy-4). The minimum of 5 keeps it visible in tiny cells.
  const int size = std::max(5, std::min(R.Right - R.Left, R.Bottom - R.Top) - 6);
  const int cx = (R.Left + R.Right) / 2;
  const int cy = (R.Top + R.Bottom) / 2;
  const int h = size / 2;
  const POINT tick[] = {{cx - h, cy}, {cx - h / 3, cy + h * 2 / 3}, {cx + h, cy - h * 2 / 3}};
  HPEN pen = CreatePen(PS_SOLID, 2, Color);
  HGDIOBJ old = SelectObject(DC, pen);
  Polyline(DC, tick, 3);
  // The pen must leave the context before it can be deleted.
  SelectObject(DC, old);
  DeleteObject(pen);
}

}  // namespace

// Tells whether Windows really supplies the named symbol font. The answer is kept by name for the
// life of the program, so a font installed later is not noticed. The table has no lock, so call
// this from one thread.
bool IsSymbolFont(TFont& Font) {
  static std::map<std::string, bool> known;
  const auto found = known.find(Font.Name());
  if (found != known.end()) return found->second;
  HDC dc = GetDC(nullptr);
  // Windows picks the actual font when it is selected, so the metrics and face name are asked for
  // after this.
  HGDIOBJ old = SelectObject(dc, Font.Handle());
  TEXTMETRICW metrics{};
  wchar_t face[LF_FACESIZE] = {};
  GetTextMetricsW(dc, &metrics);
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // A substituted text font keeps letters where the marks should be.
  const bool symbol = metrics.tmCharSet == SYMBOL_CHARSET && Narrow(face) == Font.Name();
  known[Font.Name()] = symbol;
  return symbol;
}

TQuickPopupMenuWindow::TQuickPopupMenuWindow(TQuickPopupMenu& Menu, TMenuItem& Item, int Level)
    : Menu_(Menu), Item_(Item), Level_(Level) {
  // Without capture, moves made with the button held still go to the window under the pointer,
  // such as another menu level.
  SetControlStyle(ControlStyle() & ~csCaptureMouse);
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetFormStyle(fsStayOnTop);
  SetPosition(poDesigned);
  SetColor(GetSysColor(COLOR_MENU));
  Font().SetName("Tahoma");
  Font().SetHeight(MenuFontHeight);
  Border = TRect{};
  Sizable = false;
  SetBounds(0, 0, ClientWidth0, ClientHeight0);
  // Kept so that ItemsIntact can look the item up without touching it.
  ItemCommand_ = Item.Command();

  ScrollBar.SetParent(this);
  // The bar stays hidden until Layout finds that the columns do not fit.
  ScrollBar.SetVisible(false);
  ScrollBar.SetBounds(0, ClientHeight0 - MenuScrollBarHeight, ClientWidth0, MenuScrollBarHeight);
  ScrollBar.SetBorderStyle(bsNone);
  ScrollBar.SetParentColor(true);
  ScrollBar.Font().SetName("Tahoma");
  ScrollBar.Font().SetStyle(fsBold);
  ScrollBar.LineSize = MenuScrollLineSize;
  ScrollBar.PageSize = BarPageSize;
  ScrollBar.SetRange(0, 100);
  ScrollBar.MoveSpeed = BarMoveSpeed;
  ScrollBar.SetOrientation(trHorizontal);
  ScrollBar.SetOptions(nbSlideKnob | nbUpdateOnChange);
  ScrollBar.SetSmoothingTime(BarSmoothingTime);
  ScrollBar.SetArrowsWidth(DefaultArrowsWidth);
  // The three handlers capture this, so the window must not move in memory while the bar can call
  // them.
  ScrollBar.OnChange = [this](TObject& Sender) { ScrollBarChange(Sender); };
  ScrollBar.OnSetKnobWidth = [this](TObject& Sender, int& Width) { ScrollBarSetKnobWidth(Sender, Width); };
  ScrollBar.OnPaintKnob = [this](TObject& Sender, TCanvas& Canvas, const TRect& R, int DrawWhat, int State) {
    ScrollBarPaintKnob(Sender, Canvas, R, DrawWhat, State);
  };
}

TQuickPopupMenuWindow::~TQuickPopupMenuWindow() {
  // Set before the handle goes, so scroll bar changes during the teardown return at once.
  Released_ = true;
  if (HandleAllocated()) DestroyHandle();
}

void TQuickPopupMenuWindow::CreateParams(TCreateParams& Params) {
  TCustomWPForm::CreateParams(Params);
  // Replaces the base class's styles instead of adding to them. Clipping children keeps our
  // painting off the scroll bar, and WS_EX_NOACTIVATE leaves the focus with the window that opened
  // the menu.
  Params.Style = WS_POPUP | WS_CLIPCHILDREN;
  Params.ExStyle = WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
}

void TQuickPopupMenuWindow::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEACTIVATE:
      // A click is still delivered, but it does not activate the menu.
      Message.Result = MA_NOACTIVATE;
      return;
    case WM_NCHITTEST:
      // The whole window counts as client area, border included, so the mouse arrives as ordinary
      // client messages.
      Message.Result = HTCLIENT;
      return;
    case WM_ERASEBKGND:
      Message.Result = BackgroundErased;
      return;
    default:
      break;
  }
  TCustomWPForm::WndProc(Message);
}

// --- the items -----------------------------------------------------------------------------------

bool TQuickPopupMenuWindow::ItemsIntact() const {
  // This lookup must come first: it compares addresses without reading Item_, which may already be
  // destroyed. The tests below do read it.
  if (Released_ || TMenuItem::FromCommand(ItemCommand_) != &Item_) return false;
  if (Item_.Count() != static_cast<int>(Layout_.size())) return false;
  // An equal count is not enough, because items may have been swapped or replaced since the
  // layout.
  for (int i = 0; i < Item_.Count(); ++i)
    if (Item_.Items(i).Command() != Layout_[static_cast<std::size_t>(i)].Command) return false;
  // Compares the pointer with what its command finds now, without following it. A null pointer
  // counts as alive.
  const auto alive = [](const TMenuItem* Item, UINT Command) {
    return !Item || TMenuItem::FromCommand(Command) == Item;
  };
  return alive(Hot_, HotCommand_) && alive(Opened_, OpenedCommand_);
}

// Gives -1 for an item of another menu level. It reads the item, so the item must still exist.
int TQuickPopupMenuWindow::IndexOf(const TMenuItem& Item) const {
  return Item.Parent() == &Item_ ? Item_.IndexOf(Item) : -1;
}

void TQuickPopupMenuWindow::SetOpenedItem(TMenuItem* Value) {
  // The pointer and its command must change together, or ItemsIntact would reject the whole
  // window.
  Opened_ = Value;
  OpenedCommand_ = Value ? Value->Command() : 0;
}

// --- layout --------------------------------------------------------------------------------------

void TQuickPopupMenuWindow::MeasureItem(TCanvas& Canvas, TMenuItem& Item, const TMenuItemLayout& L,
                                        int TextHeight, int& W, int& H) {
  const TQuickMenuProp& p = MenuProp;
  W = 0;
  H = TextHeight;
  const int gutter = Gutter_ ? p.GutterWidth : p.NoGutterWidth;
  const int arrows = Arrows_ ? p.ArrowWidth : p.NoArrowWidth;
  if (L.Separator == skPlain) {
    H = p.SeparatorSize + 1;
  } else if (L.Separator == skTitled) {
    H += p.TitleExtraHeight;
    // A title that may be shortened does not ask for any width of its own.
    if (!(L.Flags & (qmfStartEllipsis | qmfEndEllipsis))) {
      TRect r{};
      Canvas.DrawText(std::string_view(Item.Caption()).substr(1), r,
                      DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      W = (r.Right - r.Left) + p.NoArrowWidth;
    }
    // A title runs across the gutter and arrow space, which SpreadColumns adds to the column
    // later, so it is taken off here. With text 100, no-arrow width 10, gutter 24 and arrows 16, W
    // is 70 and becomes 110 again.
    W -= gutter + arrows;
    if (p.TitleIndent > 0) W += p.TitleIndent;
  } else {
    H += p.ItemExtraHeight;
    // Caption and shortcut are measured as one string; the gap between them is added below.
    std::string text(MenuItemCaption(Item));
    if (Item.ShortCut() != scNone) text += ShortCutToText(Item.ShortCut());
    TRect r{};
    // In a normal caption an ampersand is measured as a character, otherwise as a mark for the
    // underlined letter. PaintItem makes the same choice, so the width fits.
    const UINT prefix = (L.Flags & qmfNormalCaption) ? DT_NOPREFIX : 0;
    Canvas.DrawText(text, r, DT_CALCRECT | DT_SINGLELINE | prefix);
    // Two indents, because the caption starts one in from the left and the shortcut ends one in
    // from the right.
    W = (r.Right - r.Left) + 2 * p.TextIndent;
    if (Item.ShortCut() != scNone) W += p.ShortCutGap;
  }
  // The item's own handler has the last word. Its width excludes the gutter and arrow space, which
  // are still added.
  if (Item.OnMeasureItem) Item.OnMeasureItem(*this, Canvas, W, H);
}

void TQuickPopupMenuWindow::Layout(int X, int Y) {
  const TQuickMenuProp& p = MenuProp;
  const TQuickPopupOptions options = Menu_.Options();
  // The monitor is chosen by the popup point, so submenus stay on the same screen as the first
  // window.
  const TRect area = Screen().MonitorWorkArea(Menu_.PopupPoint());
  const int usableW =
      std::abs(area.Right - area.Left) - (MenuWorkAreaMargins.Left + MenuWorkAreaMargins.Right);
  const int usableH =
      std::abs(area.Bottom - area.Top) - (MenuWorkAreaMargins.Top + MenuWorkAreaMargins.Bottom);
  const int lowLeft = area.Left + MenuWorkAreaMargins.Left;
  const int lowTop = area.Top + MenuWorkAreaMargins.Top;
  // Must run before measuring, which depends on both flags.
  ChooseGutterAndArrows(options);

  const TWindowDC screen(nullptr);
  TCanvas canvas;
  {
    const TCanvasScope scope(canvas, screen.Get());
    canvas.Font().Assign(p.Font);
    // Stacking comes first: it decides the columns that SpreadColumns then widens and places.
    int height = StackItems(canvas, usableH);
    const int total = SpreadColumns();

    int width = std::min(total, usableW);
    if (options & poSingleColumn)
      width = 2 * p.BorderWidth + *std::max_element(ColumnWidth_.begin(), ColumnWidth_.end()) +
              p.Margins.Left + p.Margins.Right;
    // A single column never gets a bar. Several get one when they are wider than the screen
    // allows, or when the menu shows one column at a time.
    const bool bar = ColumnCount() > 1 && (width < total || (options & poSingleColumn));
    if (bar) {
      // The range is the hidden part: 900 pixels of columns in a window of 600 scroll from 0 to
      // 300.
      ScrollBar.SetRange(0, total - width);
      height += MenuScrollBarHeight - 1;
      ScrollBar.LineSize = MenuScrollLineSize;
      ScrollBar.PageSize = ScrollPageLines * ScrollBar.LineSize;
    }
    // Only the first window is aligned to the popup point; for submenus X and Y are used as given,
    // apart from the limits below.
    if (Level_ == 0) {
      if (Menu_.PopupAlign == Popup_Left) X -= width;
      if (Menu_.PopupAlign == Popup_Top) Y -= height;
    }
    // The low limit is applied last, so if the window is too big its left and top edges stay on
    // the screen.
    X = std::max(std::min(X, lowLeft + usableW - width), lowLeft);
    Y = std::max(std::min(Y, lowTop + usableH - height), lowTop);
    SetBounds(X, Y, width, height);
    // Reset before the bar's position is set, so offset and bar start out in agreement.
    ScrollOffset_ = 0;
    if (bar) {
      // One pixel less than the border, so the bar's edge lies over the border's innermost line.
      const int inset = p.BorderWidth - 1;
      ScrollBar.SetBounds(inset, height - inset - MenuScrollBarHeight, width - 2 * inset,
                          MenuScrollBarHeight);
      ScrollBar.SetPosition(0);
    }
    ScrollBar.SetVisible(bar);
  }
  // Comes last because it needs the bar's range, its visibility and the window's final width.
  if (Hot_) ScrollIntoView(*Hot_);
}

// An option to hide the gutter or the arrows gives way as soon as one visible item needs them.
void TQuickPopupMenuWindow::ChooseGutterAndArrows(TQuickPopupOptions PopupOptions) {
  Gutter_ = !(PopupOptions & poHideGutter);
  Arrows_ = !(PopupOptions & poHideSubArrows);
  if (Gutter_ && Arrows_) return;
  for (int i = 0; i < Item_.Count(); ++i) {
    const TMenuItem& item = Item_.Items(i);
    if (!item.Visible()) continue;
    if (item.Checked() || item.RadioItem()) Gutter_ = true;
    if (item.Count() > 0) Arrows_ = true;
  }
}

int TQuickPopupMenuWindow::StackItems(TCanvas& Canvas, int UsableHeight) {
  const TQuickMenuProp& p = MenuProp;
  // A capital and a letter with a tail give the full line height.
  const int textHeight = Canvas.TextHeight("Wg") + (p.Font.Name() != "Tahoma" ? 1 : 0);
  const int margins = p.Margins.Top + p.Margins.Bottom;
  // Room for the bar is held back in any case, because whether one is needed is known only after
  // the columns are made.
  const int barRoom = MenuScrollBarHeight;
  // c counts margins and item heights to test the fit, while y is the real top of the next item
  // and includes the border.
  int c = margins;
  int y = p.BorderWidth + p.Margins.Top;
  int highest = 0;
  bool columnEmpty = true;
  ColumnFirst_.assign(1, 0);
  ColumnWidth_.assign(1, 0);
  Layout_.assign(static_cast<std::size_t>(Item_.Count()), TMenuItemLayout{});
  // Dropped without being read, since it may point to an item that is gone.
  Hot_ = nullptr;
  HotCommand_ = 0;
  for (int i = 0; i < Item_.Count(); ++i) {
    TMenuItem& item = Item_.Items(i);
    TMenuItemLayout& l = Layout_[static_cast<std::size_t>(i)];
    l.Flags = MenuItemFlags(item);
    l.Clickable = Clickable(item);
    l.Separator = SeparatorOf(item);
    l.Command = item.Command();
    l.Column = ColumnCount() - 1;
    // Hidden items keep their table entry, so positions match the menu's, but they have empty
    // bounds and take no room.
    if (!item.Visible()) continue;
    if (item.Default() && l.Clickable) {
      // With several clickable default items, the last one wins.
      Hot_ = &item;
      HotCommand_ = item.Command();
    }
    int w = 0, h = 0;
    MeasureItem(Canvas, item, l, textHeight, w, h);
    // A column never starts empty, so one item taller than the screen still has a home.
    if (!columnEmpty && (UsableHeight - barRoom < c + h || item.Break() != mbNone)) {
      // Closes the finished column and opens one at this item. With 600 usable, 16 for the bar,
      // 570 filled and an item of 20, 584 is less than 590, so it moves. An item's own break does
      // the same.
      highest = std::max(highest, c);
      c = margins + h;
      y = p.BorderWidth + p.Margins.Top;
      ColumnFirst_.push_back(i);
      ColumnWidth_.push_back(w);
    } else {
      c += h;
      ColumnWidth_.back() = std::max(ColumnWidth_.back(), w);
    }
    columnEmpty = false;
    l.Column = ColumnCount() - 1;
    l.Bounds.Top = y;
    l.Bounds.Bottom = y + h;
    y += h;
  }
  // The last column was not closed by a break, so it is compared here. The tallest column sets the
  // window's height.
  return std::max(highest, c) + p.BorderWidth;
}

int TQuickPopupMenuWindow::SpreadColumns() {
  const TQuickMenuProp& p = MenuProp;
  const int extra = (Gutter_ ? p.GutterWidth : p.NoGutterWidth) + (Arrows_ ? p.ArrowWidth : p.NoArrowWidth);
  // The stacked widths cover text only; the gutter and arrow space is added once for each column.
  for (int& width : ColumnWidth_) width += extra;
  int total = 2 * p.BorderWidth + p.Margins.Left + p.Margins.Right;
  for (const int width : ColumnWidth_) total += width;
  total += p.ColumnGap * (ColumnCount() - 1);
  if (p.MinWidth > total) {
    // The last column takes up the slack, so the earlier ones stay where they are.
    ColumnWidth_.back() += p.MinWidth - total;
    total = p.MinWidth;
  }
  std::vector<int> columnLeft(ColumnWidth_.size());
  // With border 1, left margin 2, gap 1 and widths 100 and 80, the columns start at 3 and 104.
  int x = p.BorderWidth + p.Margins.Left;
  for (std::size_t k = 0; k < ColumnWidth_.size(); ++k) {
    columnLeft[k] = x;
    x += ColumnWidth_[k] + p.ColumnGap;
  }
  for (int i = 0; i < Item_.Count(); ++i) {
    TMenuItemLayout& l = Layout_[static_cast<std::size_t>(i)];
    if (!Item_.Items(i).Visible()) continue;
    // Unscrolled coordinates: these bounds stay the same while the window scrolls.
    l.Bounds.Left = columnLeft[static_cast<std::size_t>(l.Column)];
    l.Bounds.Right = l.Bounds.Left + ColumnWidth_[static_cast<std::size_t>(l.Column)];
  }
  return total;
}

// --- hit tests -----------------------------------------------------------------------------------

int TQuickPopupMenuWindow::ColumnAt(int X) const {
  // Turns a window position into a layout position. The gap counts with the column on its left, so
  // there is no dead strip between columns.
  const int x = X + ScrollOffset_;
  int left = MenuProp.BorderWidth + MenuProp.Margins.Left;
  for (int c = 0; c < ColumnCount(); ++c) {
    const int next = left + ColumnWidth_[static_cast<std::size_t>(c)] + MenuProp.ColumnGap;
    if (x >= left && x < next) return c;
    left = next;
  }
  return -1;
}

TMenuItem* TQuickPopupMenuWindow::ItemAt(int X, int Y) const {
  const int border = MenuProp.BorderWidth;
  // The table and the items are read only after ItemsIntact has confirmed that they still match.
  if (!ItemsIntact() || X < border || X >= ClientWidth() - border || Y < border) return nullptr;
  const int column = ColumnAt(X);
  if (column < 0) return nullptr;
  const int first = ColumnFirst_[static_cast<std::size_t>(column)];
  const int end =
      column + 1 < ColumnCount() ? ColumnFirst_[static_cast<std::size_t>(column) + 1] : Item_.Count();
  for (int i = first; i < end; ++i) {
    if (!Item_.Items(i).Visible()) continue;
    // Items are stacked downwards, so the first bottom edge below Y is the hit; the top margin
    // thus belongs to the first item. Separators and disabled items are returned too, so callers
    // must test for those.
    if (Layout_[static_cast<std::size_t>(i)].Bounds.Bottom > Y) return &Item_.Items(i);
  }
  return nullptr;
}

// Gives window coordinates, scrolled, or an empty rectangle for an item that is not in this
// window's table.
TRect TQuickPopupMenuWindow::ItemRect(const TMenuItem& Item) const {
  const int i = IndexOf(Item);
  if (i < 0 || i >= static_cast<int>(Layout_.size())) return TRect{};
  return Offset(Layout_[static_cast<std::size_t>(i)].Bounds, -ScrollOffset_);
}

void TQuickPopupMenuWindow::InvalidateItem(const TMenuItem& Item) {
  if (!HandleAllocated()) return;
  const RECT r = ToRECT(ItemRect(Item));
  InvalidateRect(Handle_, &r, FALSE);
}

TMenuItem* TQuickPopupMenuWindow::ItemInNextColumn(const TMenuItem& Item, int Direction) const {
  const int i = IndexOf(Item);
  const int n = ColumnCount();
  if (i < 0 || n == 0) return nullptr;
  const TMenuItemLayout& from = Layout_[static_cast<std::size_t>(i)];
  // Adding n before the second remainder keeps the result positive: from column 0 of 3, direction
  // -1 leads to 2. In a single column the target is the same column.
  const int target = ((from.Column + Direction) % n + n) % n;
  const int middle = (from.Bounds.Top + from.Bounds.Bottom) / 2;
  const int first = ColumnFirst_[static_cast<std::size_t>(target)];
  const int end = target + 1 < n ? ColumnFirst_[static_cast<std::size_t>(target) + 1] : Item_.Count();
  // Looks first for a clickable item level with the old one or below it, and then, in the loop
  // after this, for the nearest above. A column with nothing clickable gives null.
  for (int k = first; k < end; ++k) {
    const TMenuItemLayout& l = Layout_[static_cast<std::size_t>(k)];
    if (l.Clickable && l.Bounds.Bottom >= middle) return &Item_.Items(k);
  }
  for (int k = end - 1; k >= first; --k) {
    const TMenuItemLayout& l = Layout_[static_cast<std::size_t>(k)];
    if (l.Clickable && l.Bounds.Top <= middle) return &Item_.Items(k);
  }
  return nullptr;
}

// --- the hot item and scrolling --------------------------------------------------------------------

void TQuickPopupMenuWindow::ScrollIntoView(const TMenuItem& Item) {
  // Without a bar the whole layout is already in view.
  if (!ScrollBar.Visible()) return;
  const int i = IndexOf(Item);
  if (i < 0) return;
  const TMenuItemLayout& layout = Layout_[static_cast<std::size_t>(i)];
  const TQuickMenuProp& p = MenuProp;
  const int l = layout.Bounds.Left + p.Margins.Left - p.BorderWidth;
  const int r = layout.Bounds.Right + 2 * p.Margins.Left - p.BorderWidth;
  const int v = ClientWidth() - 2 * p.BorderWidth;
  if (l <= ScrollOffset_ || r >= ScrollOffset_ + v) {
    // Scrolls just far enough. In a view 300 wide at offset 0, an item with l 311 and r 413 moves
    // the bar to 113; an item hidden on the left is brought to its own left edge.
    ScrollBar.SetPosition(l > ScrollOffset_ ? r - v : l);
    // Moves the window at once instead of waiting for the bar's smoothed steps.
    ScrollTo(ScrollBar.Position());
  }
}

void TQuickPopupMenuWindow::SelectItem(TMenuItem* Item, bool ScrollIntoViewToo, bool SetHover) {
  if (Item != Hot_) {
    // The old item may be gone, so it is checked before it is used. Its row needs repainting to
    // lose the highlight.
    if (Hot_ && ItemsIntact()) InvalidateItem(*Hot_);
    Hot_ = Item;
    HotCommand_ = Item ? Item->Command() : 0;
    if (Item) InvalidateItem(*Item);
  }
  if (ScrollIntoViewToo && Item) ScrollIntoView(*Item);
  if (SetHover) Menu_.SetHoverWindow(this);
  // Paints now, so the highlight keeps up with the mouse instead of waiting for a quiet moment.
  if (HandleAllocated()) UpdateWindow(Handle_);
  // An item without a hint leaves the previous hint in place.
  if (Hot_ && !Hot_->Hint().empty()) {
    const std::string hint = GetLongHint(Hot_->Hint());
    if (hint != Hint()) {
      SetHint(hint);
      if (Showing()) Application().SetHint(hint);
    }
  }
}

// Moves the highlight back to the item whose submenu is open, without scrolling and without making
// this the hover window.
void TQuickPopupMenuWindow::HighlightOpenedItem() {
  if (Opened_ && Opened_ != Hot_ && ItemsIntact()) SelectItem(Opened_, false, false);
}

void TQuickPopupMenuWindow::ScrollTo(int Position) {
  // Going from position 0 to 50 gives -50, so the contents move left.
  const int delta = ScrollOffset_ - Position;
  if (delta == 0) return;
  // Stored even without a window handle, so hit tests and the first paint use the new offset.
  ScrollOffset_ = Position;
  if (!HandleAllocated()) return;
  const int border = MenuProp.BorderWidth;
  RECT inner{border, border, ClientWidth() - border,
             ScrollBar.Visible() ? ScrollBar.Top() : ClientHeight() - border};
  // A partly transparent window is repainted in full. An opaque one moves its existing pixels and
  // repaints just the strip that comes into view.
  if (Blend_ < OpaqueAlpha)
    InvalidateRect(Handle_, &inner, FALSE);
  else
    ScrollWindowEx(Handle_, delta, 0, &inner, &inner, nullptr, nullptr, SW_INVALIDATE);
}

void TQuickPopupMenuWindow::ScrollBarChange(TObject& /*Sender*/) {
  // A smoothing may still tick after the menu let go of this window, or is gone.
  if (Released_) return;
  // Submenus further down were placed beside an item that is about to move, so they close first.
  Menu_.CloseWindowsAfter(*this);
  // Follows the position shown during smoothing, not the final one, so the contents glide with the
  // knob.
  ScrollTo(ScrollBar.GetShownPosition());
}

void TQuickPopupMenuWindow::ScrollBarSetKnobWidth(TObject& /*Sender*/, int& KnobWidth) {
  // A track of 400 gives a knob of 102; one of 600 would give 152 and is held at 128.
  KnobWidth = std::min(MaxKnobWidth, ScrollBar.TrackLength() / 4 + 2);
}

void TQuickPopupMenuWindow::ScrollBarPaintKnob(TObject& /*Sender*/, TCanvas& Canvas, const TRect& R,
                                               int DrawWhat, int State) {
  const TColor face = State > 0 ? BrightenColor(ScrollBar.Color(), KnobBrighten) : ScrollBar.Color();
  FrameAndFillCanvasRect(Canvas, R, 0, face);
  // The arrow directions are tested as one range, so their values must stay consecutive. For
  // anything else a plain face is painted.
  if (DrawWhat >= ArrowLeft && DrawWhat <= ArrowDown)
    DrawArrow(Canvas.Handle(), (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2, KnobArrowSize, DrawWhat, 0, 0);
}

// --- opacity and closing -------------------------------------------------------------------------------

void TQuickPopupMenuWindow::SetBlend(int Alpha) {
  Blend_ = std::clamp(Alpha, 0, OpaqueAlpha);
  // Without a handle the value is only remembered.
  if (!HandleAllocated()) return;
  const LONG_PTR style = GetWindowLongPtrW(Handle_, GWL_EXSTYLE);
  if (Blend_ < OpaqueAlpha) {
    // The layered style must be in place before an alpha can be set.
    if (!(style & WS_EX_LAYERED)) SetWindowLongPtrW(Handle_, GWL_EXSTYLE, style | WS_EX_LAYERED);
    SetLayeredWindowAttributes(Handle_, 0, static_cast<BYTE>(Blend_), LWA_ALPHA);
  } else if (style & WS_EX_LAYERED) {
    SetWindowLongPtrW(Handle_, GWL_EXSTYLE, style & ~WS_EX_LAYERED);
    // Once the layered style is gone, the window and its children have to be painted again.
    RedrawWindow(Handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
}

// Takes the window out of use without destroying it. The flag makes ItemsIntact fail, so later
// calls that ask it do not touch the items.
void TQuickPopupMenuWindow::Release() {
  // Given up first, or a drag of the knob would go on steering a hidden bar.
  if (ScrollBar.MouseCapture()) ScrollBar.SetMouseCapture(false);
  Released_ = true;
  if (HandleAllocated()) {
    ShowWindow(Handle_, SW_HIDE);
    RemoveMouseMove(Handle_);
  }
}

// --- painting ----------------------------------------------------------------------------------------

void TQuickPopupMenuWindow::PaintWindow(HDC DC) {
  RECT clip{};
  if (GetClipBox(DC, &clip) == NULLREGION) return;
  const TRect box = FromRECT(clip);
  const int w = box.Right - box.Left, h = box.Bottom - box.Top;
  if (w <= 0 || h <= 0) return;
  // The buffer covers just the part to repaint. It is made from the window's context because one
  // made from a new memory context would be monochrome.
  const TBitmapDC buffer(DC, CreateCompatibleBitmap(DC, w, h));
  HDC memory = buffer.Get();
  if (!memory) return;
  // Lets PaintTo use window coordinates: with a clip starting at (100, 40), that point lands on
  // the buffer's (0, 0).
  SetViewportOrgEx(memory, -box.Left, -box.Top, nullptr);
  IntersectClipRect(memory, box.Left, box.Top, box.Right, box.Bottom);
  PaintTo(memory, box);
  // The copy reads from (0, 0) in the buffer's own coordinates, so the shift must be undone first.
  SetViewportOrgEx(memory, 0, 0, nullptr);
  BitBlt(DC, box.Left, box.Top, w, h, memory, 0, 0, SRCCOPY);
}

void TQuickPopupMenuWindow::PaintTo(HDC DC, const TRect& Clip) {
  const TQuickMenuProp& p = MenuProp;
  const TRect client{0, 0, ClientWidth(), ClientHeight()};
  if (!ItemsIntact()) {
    // The items no longer match the table, so a blank background is painted and none of them is
    // read.
    FillRectColor(DC, client, p.Color);
    return;
  }
  TCanvas& canvas = PaintCanvas_;
  const TCanvasScope scope(canvas, DC);
  TRect frame = client;
  // Draws the border as rings one pixel wide, each inside the last; what remains is the inner
  // area.
  for (int i = 0; i < p.BorderWidth; ++i) {
    canvas.Brush().SetColor(p.BorderColor);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.FrameRect(frame);
    frame = TRect{frame.Left + 1, frame.Top + 1, frame.Right - 1, frame.Bottom - 1};
  }
  TRect inner = frame;
  if (ScrollBar.Visible()) inner.Bottom = std::min(inner.Bottom, ScrollBar.Top());
  // Restores the context's clipping when the method ends.
  const TSavedDC saved(DC);
  IntersectClipRect(DC, inner.Left, inner.Top, inner.Right, inner.Bottom);
  FillRectColor(DC, inner, p.Color);
  canvas.Font().Assign(p.Font);

  const TRect box{std::max(Clip.Left, inner.Left), std::max(Clip.Top, inner.Top),
                  std::min(Clip.Right, inner.Right), std::min(Clip.Bottom, inner.Bottom)};
  int x = p.BorderWidth + p.Margins.Left - ScrollOffset_;
  // Draws the gaps between columns as lines in the border colour. The last column has none after
  // it.
  for (int c = 0; c + 1 < ColumnCount(); ++c) {
    x += ColumnWidth_[static_cast<std::size_t>(c)];
    if (x > box.Right) break;
    FillRectColor(DC, TRect{x, box.Top, x + p.ColumnGap, box.Bottom}, p.BorderColor);
    x += p.ColumnGap;
  }
  for (int i = 0; i < Item_.Count(); ++i) {
    TMenuItem& item = Item_.Items(i);
    const TMenuItemLayout& l = Layout_[static_cast<std::size_t>(i)];
    // Must come before the edge test below, since hidden items have no real bounds.
    if (!item.Visible()) continue;
    const TRect r = Offset(l.Bounds, -ScrollOffset_);
    // Columns run left to right in item order, so once one item starts past the clip, the rest do
    // too.
    if (r.Left > box.Right) break;
    if (Intersects(r, box)) PaintItem(canvas, item, l, r);
  }
}

void TQuickPopupMenuWindow::PaintItem(TCanvas& Canvas, TMenuItem& Item, const TMenuItemLayout& L,
                                      const TRect& R) {
  const TQuickMenuProp& p = MenuProp;
  HDC dc = Canvas.Handle();
  TColor back = p.Color;
  TColor text = p.TextColor;
  const bool hot = &Item == Hot_;
  // Later choices win: the highlight replaces the default item's tint, a disabled item replaces
  // the text colour, and a title replaces both.
  if (Item.Default()) back = BlendColors(p.HighlightColor, p.Color, DefaultItemWeight);
  if (hot && L.Clickable) {
    back = p.HighlightColor;
    text = p.HighlightTextColor;
  }
  if (!Item.Enabled()) text = p.DisabledTextColor;
  if (L.Separator == skTitled) {
    back = p.SeparatorColor;
    text = p.TitleTextColor;
  }
  // PaintTo has already filled the background with the plain colour.
  if (back != p.Color) FillRectColor(dc, R, back);

  TRect textRect = R;
  textRect.Left += Gutter_ ? p.GutterWidth : p.NoGutterWidth;
  if (Arrows_) textRect.Right -= p.ArrowWidth;

  // A handler replaces the text and separator drawing; the mark and the submenu arrow are still
  // drawn afterwards. If both handlers are set, the advanced one is called.
  if (Item.OnAdvancedDrawItem || Item.OnDrawItem) {
    Canvas.Brush().SetColor(back);
    Canvas.Font().SetColor(text);
    if (Item.OnAdvancedDrawItem) {
      TOwnerDrawState state = 0;
      if (hot) state |= odSelected;
      if (Item.Default()) state |= odDefault;
      if (!Item.Enabled()) state |= odDisabled;
      Item.OnAdvancedDrawItem(*this, Canvas, textRect, state);
    } else {
      Item.OnDrawItem(*this, Canvas, textRect, hot);
    }
  } else {
    Canvas.Brush().SetStyle(TBrushStyle::bsClear);
    Canvas.Font().SetColor(text);
    if (L.Separator == skPlain) {
      const int y = (R.Top + R.Bottom) / 2;
      FillRectColor(dc, TRect{R.Left, y, R.Right, y + 1}, p.SeparatorColor);
    } else if (L.Separator == skTitled) {
      TRect t = R;
      // Zero or more indents the title from the row's left edge. A negative value lines it up with
      // the item texts instead.
      if (p.TitleIndent >= 0) {
        t.Left += p.TitleIndent;
      } else {
        t = textRect;
        t.Left += p.TextIndent;
      }
      UINT flags = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
      if (L.Flags & qmfStartEllipsis) flags |= DT_PATH_ELLIPSIS;
      if (L.Flags & qmfEndEllipsis) flags |= DT_END_ELLIPSIS;
      Canvas.DrawText(std::string_view(Item.Caption()).substr(1), t, flags);
    } else {
      TRect t = textRect;
      t.Left += p.TextIndent;
      const UINT prefix = (L.Flags & qmfNormalCaption) ? DT_NOPREFIX : 0;
      Canvas.DrawText(MenuItemCaption(Item), t, DT_VCENTER | DT_SINGLELINE | prefix);
      if (Item.ShortCut() != scNone) {
        // Uses the same rectangle as the caption, aligned right; the measured gap keeps the two
        // apart.
        TRect s = textRect;
        s.Right -= p.TextIndent;
        Canvas.DrawText(ShortCutToText(Item.ShortCut()), s,
                        DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
    }
    // The clear brush was for text drawn over the background; the next item expects a solid one.
    Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  }

  if (Gutter_ && (Item.Checked() || Item.AutoCheck()))
    PaintMark(Canvas, Item, TRect{R.Left, R.Top, textRect.Left, R.Bottom - MarkBottomGap}, text, back);
  // The arrow sits in the space cut from textRect above. For a row from 10 to 30 its y is (37 >>
  // 1) + 1 = 19.
  if (Arrows_ && Item.Count() > 0)
    DrawArrow(dc, textRect.Right + 1 + SubArrowInset, ((R.Top + R.Bottom - 3) >> 1) + 1, SubArrowSize,
              ArrowRight, static_cast<int>(text), 0);
}

void TQuickPopupMenuWindow::PaintMark(TCanvas& Canvas, const TMenuItem& Item, const TRect& R, TColor Text,
                                      TColor Back) {
  // An unchecked item gets here when it checks itself on a click. It shows a faint mark as a
  // preview, unless it is disabled.
  if (!Item.Checked() && !Item.Enabled()) return;
  const TColor color = Item.Checked() ? Text : BlendColors(Text, Back, FaintMarkWeight);
  HDC dc = Canvas.Handle();
  if (IsSymbolFont(MenuProp.SymbolFont)) {
    Canvas.Font().Assign(MenuProp.SymbolFont);
    Canvas.Font().SetColor(color);
    Canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect r = R;
    Canvas.DrawText(Item.RadioItem() ? RadioMarkChar : CheckMarkChar, r,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    // The canvas is shared by the whole paint, so later items would otherwise be written in the
    // symbol font. Their colour is set item by item.
    Canvas.Font().Assign(MenuProp.Font);
    return;
  }
  // Drawn by hand where the symbol font is missing: a tick, or the pointing head of a radio choice.
  if (Item.RadioItem())
    DrawArrow(dc, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2, KnobArrowSize, ArrowRight,
              static_cast<int>(color), 0);
  else
    DrawCheckMark(dc, R, color);
}

}  // namespace orv
