/*
 * Turns mouse positions into cell indexes and paints the glyph so that the current index shows its
 * selected picture. `CellAt` and `CellRect` are inverses and read the same `Options` bit, so a
 * change of cell order must reach both. A press or slide goes through `HitTestCell` to
 * `ChangeValue`, which notifies and then repaints. The cell sizes and `Max` are derived from the
 * glyph and the grid counts, so `UpdateLayout` has to follow a change of either.
 */
#include "ui/controls/selectors.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "platform/forms/application.h"

namespace orv {

TSelector::TSelector() {
  Glyph_.OnChange = [this](TObject&) { GlyphChanged(); };
  UpdateLayout();
}

void TSelector::SetNumCols(TNumCols Value) {
  NumCols_ = std::max(Value, 1);
  UpdateLayout();
}

void TSelector::SetNumRows(TNumCols Value) {
  NumRows_ = std::max(Value, 1);
  UpdateLayout();
}

// The width is halved because the glyph holds two grids: 120 pixels and 3 columns give cells 20
// wide. The lower bound of 1 keeps the divisions in `CellAt` valid.
void TSelector::UpdateLayout() {
  // A grid of more cells than an Integer counts ends at the largest value.
  Max = static_cast<int>(std::min<std::int64_t>(std::int64_t{NumCols_} * NumRows_ - 1, INT_MAX));
  CellWidth_ = std::max((Glyph_.Width() / NumCols_) >> 1, 1);
  CellHeight_ = std::max(Glyph_.Height() / NumRows_, 1);
}

void TSelector::GlyphChanged() {
  if (Glyph_.Empty()) return;
  SetBounds(Left(), Top(), Glyph_.Width() / 2, Glyph_.Height());
  UpdateLayout();
  Invalidate();
}

// An unchanged value neither notifies nor repaints. `OnChange` runs before the repaint and already
// reads the new value.
void TSelector::ChangeValue(int V, bool Notify) {
  V = std::clamp(V, Min, std::max(Min, Max));
  if (V == Value_) return;
  Value_ = V;
  if (Notify && OnChange) OnChange(*this);
  PaintNow();
}

int TSelector::CellAt(int X, int Y) const {
  const int column = std::clamp(X / CellWidth_, 0, NumCols_ - 1);
  const int row = std::clamp(Y / CellHeight_, 0, NumRows_ - 1);
  // With 3 columns and 3 rows, column 2 of row 1 is 2 + 1 * 3 = 5, or 1 + 2 * 3 = 7 when
  // `seAltOrder` counts down the columns.
  const std::int64_t index =
      (Options & seAltOrder) ? row + std::int64_t{column} * NumRows_ : column + std::int64_t{row} * NumCols_;
  return static_cast<int>(std::min<std::int64_t>(index, INT_MAX));
}

TRect TSelector::CellRect(int Index) const {
  const bool alt = (Options & seAltOrder) != 0;
  const int column = alt ? Index / NumRows_ : Index % NumCols_;
  const int row = alt ? Index % NumRows_ : Index / NumCols_;
  const int left = column * CellWidth_, top = row * CellHeight_;
  return TRect{left, top, left + CellWidth_, top + CellHeight_};
}

void TSelector::HitTestCell(int X, int Y, bool Select) {
  const int index = CellAt(X, Y);
  if (index >= 0 && index < Hints_.Count()) {
    std::string hint = Hint();
    if (!hint.empty()) hint += ": ";
    Application().SetHint(hint + Hints_[index]);
  }
  if (Select && index <= Max) ChangeValue(index, true);
}

void TSelector::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomSelector::MouseDown(Button, Shift, X, Y);
  if (Button == mbRight && PopupMenu()) return;
  HitTestCell(X, Y, true);
  // `MouseMove` selects only under capture, so a right-button slide needs it taken here.
  if (Button == mbRight) SetMouseCapture(true);
}

void TSelector::MouseMove(TShiftState Shift, int X, int Y) {
  HitTestCell(X, Y, MouseCapture() && ((Options & seCanSlide) || (Shift & ssRight)));
  TCustomSelector::MouseMove(Shift, X, Y);
}

void TSelector::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  SetMouseCapture(false);
  TCustomSelector::MouseUp(Button, Shift, X, Y);
}

void TSelector::Paint() {
  if (OnPaint) {
    OnPaint(*this);
    return;
  }
  if (Glyph_.Empty()) return;
  HDC dc = Canvas().Handle();
  const int half = Glyph_.Width() / 2;
  if (Value_ >= Min && Value_ <= Max) {
    const TRect cell = CellRect(Value_);
    Glyph_.DrawToDC(dc, cell.Left, cell.Top, TDIBArea{half + cell.Left, cell.Top, CellWidth_, CellHeight_});
    const int saved = SaveDC(dc);
    // The selected cell is cut out of the clip region, so the full unselected grid drawn next
    // leaves it intact. `RestoreDC` brings the old clip back.
    ExcludeClipRect(dc, cell.Left, cell.Top, cell.Right, cell.Bottom);
    Glyph_.DrawToDC(dc, 0, 0, TDIBArea{0, 0, half, Glyph_.Height()});
    RestoreDC(dc, saved);
  } else {
    Glyph_.DrawToDC(dc, 0, 0, TDIBArea{0, 0, half, Glyph_.Height()});
  }
}

}  // namespace orv
