#include "platform/forms/label.h"

#include "platform/forms/system_colors.h"

namespace orv {
namespace {

UINT TextFlags(TAlignment Alignment) {
  static constexpr UINT Flags[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  return Flags[Alignment] | DT_NOPREFIX | DT_EXPANDTABS;
}

}  // namespace

TLabel::TLabel() {
  SetControlStyle(ControlStyle() | csOpaque);
  SetBounds(0, 0, 65, 17);
}

void TLabel::SetAutoSize(bool Value) {
  if (Value == AutoSize_) return;
  AutoSize_ = Value;
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment Value) {
  if (Value == Alignment_) return;
  Alignment_ = Value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout Value) {
  if (Value == Layout_) return;
  Layout_ = Value;
  Invalidate();
}

void TLabel::SetTransparent(bool Value) {
  if (Value == Transparent_) return;
  Transparent_ = Value;
  SetControlStyle(Value ? (ControlStyle() & ~csOpaque) : (ControlStyle() | csOpaque));
  Invalidate();
}

void TLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::FontChanged() {
  AdjustBounds();
  TGraphicControl::FontChanged();
}

void TLabel::AdjustBounds() {
  if (!AutoSize_) return;
  HDC dc = GetDC(nullptr);
  TCanvas measure;
  {
    const TCanvasScope scope(measure, dc);
    measure.Font().Assign(Font());
    TRect r{0, 0, 0, 0};
    measure.DrawText(Caption().empty() ? " " : Caption(), r,
                     TextFlags(Alignment_) | DT_CALCRECT | DT_SINGLELINE);
    const int width = r.Right - r.Left;
    // A right-justified label keeps its right edge.
    const int left = Alignment_ == taRightJustify ? Left() + Width() - width : Left();
    SetBounds(left, Top(), width, r.Bottom - r.Top);
  }
  ReleaseDC(nullptr, dc);
}

void TLabel::Paint() {
  TCanvas& canvas = Canvas();
  const TRect all{0, 0, Width(), Height()};
  if (!Transparent_) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(all);
  }
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  canvas.Font().Assign(Font());
  if (!Enabled()) canvas.Font().SetColor(clGrayText);
  TRect r = all;
  const UINT flags = TextFlags(Alignment_) | DT_SINGLELINE;
  if (Layout_ != tlTop) {
    TRect measured = all;
    canvas.DrawText(Caption(), measured, flags | DT_CALCRECT);
    const int shift = Height() - (measured.Bottom - measured.Top);
    r.Top += Layout_ == tlCenter ? shift / 2 : shift;
  }
  canvas.DrawText(Caption(), r, flags);
}

}  // namespace orv
