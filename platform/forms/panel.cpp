#include "platform/forms/panel.h"

#include <algorithm>

#include "platform/forms/system_colors.h"

namespace orv {

TPanel::TPanel() {
  SetControlStyle(ControlStyle() | csAcceptsControls | csOpaque);
  SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TBevelCut Value) {
  if (Value == BevelOuter_) return;
  BevelOuter_ = Value;
  Invalidate();
}

void TPanel::SetBorderWidth(int Value) {
  Value = std::max(Value, 0);
  if (Value == BorderWidth_) return;
  BorderWidth_ = Value;
  Invalidate();
}

void TPanel::Paint() {
  TCanvas& canvas = Canvas();
  TRect r{0, 0, Width(), Height()};
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(r);
  if (BevelOuter_ != bvNone) {
    RECT edge = ToRECT(r);
    DrawEdge(canvas.Handle(), &edge, BevelOuter_ == bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
  }
  const std::string caption = Caption();
  if (caption.empty()) return;
  canvas.Font().Assign(Font());
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  const int inset = (BevelOuter_ != bvNone ? 1 : 0) + BorderWidth_;
  TRect text{r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
  canvas.DrawText(caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace orv
