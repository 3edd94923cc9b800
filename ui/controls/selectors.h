// `TSelector`: a grid of glyph cells of which one is the value. The glyph holds two grids side by
// side, every cell unselected on the left and every cell selected on the right; clicking a cell (or
// sliding over cells with `seCanSlide` or the right button) selects it, and hovering a cell shows its
// hint. User-interface thread only.
#pragma once

#include "platform/forms/string_list.h"
#include "ui/controls/selector.h"
#include "ui/graphics/dibmp.h"

namespace orv {

class TSelector : public TCustomSelector {
 public:
  TSelector();

  TNumCols NumCols() const { return NumCols_; }
  void SetNumCols(TNumCols Value);
  TNumCols NumRows() const { return NumRows_; }
  void SetNumRows(TNumCols Value);
  TDIBmp& Glyph() { return Glyph_; }
  // Takes a copy of the picture.
  void SetGlyph(TDIBmp& Value) { Glyph_.Assign(&Value); }
  int CellWidth() const { return CellWidth_; }
  int CellHeight() const { return CellHeight_; }
  TSelectorOptions Options = 0;
  const TStringList& Hints() const { return Hints_; }
  TStringList& Hints() { return Hints_; }
  void SetHints(const TStringList& Value) { Hints_.Assign(Value); }
  // Replaces the whole painting when assigned.
  TNotifyEvent OnPaint;

  void ChangeValue(int V, bool Notify) override;

  // The cell index under a point, clamped into the grid.
  int CellAt(int X, int Y) const;
  // The cell of an index, in control coordinates.
  TRect CellRect(int Index) const;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void GlyphChanged();
  void UpdateLayout();
  // Shows the cell's hint and, when Select, makes the cell the value.
  void HitTestCell(int X, int Y, bool Select);

  TNumCols NumCols_ = 3;
  TNumCols NumRows_ = 3;
  TDIBmp Glyph_;
  int CellWidth_ = 1;
  int CellHeight_ = 1;
  TStringList Hints_;
};

}  // namespace orv
