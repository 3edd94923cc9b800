/*
 * Implements light display controls: a paint box that leaves drawing to its handler, a picture
 * showing one frame of a strip, a text label and a bevel. Setters store a value and invalidate,
 * and `Paint` works from the stored state. The label also recomputes its size whenever text, font
 * or options change, so measuring and painting have to agree on how the text is laid out. The
 * bevel keeps shades derived from its parent's colour and renews them when the parent or that
 * colour changes.
 */
#include "ui/controls/labels.h"

#include <algorithm>
#include <array>

#include "platform/forms/dc_scopes.h"
#include "platform/forms/system_colors.h"
#include "platform/forms/win_control.h"

namespace orv {

namespace {

// Indexed by `TQuickBorderStyle`, so the entries must follow the order of that enumeration.
constexpr std::array<int, 6> BorderWidths{0, 1, 1, 2, 1, 2};
constexpr int PaintBoxSize = 64;
constexpr int LabelWidth = 65, LabelHeight = 17;
constexpr int BevelSize = 50;
// A bevel this high or lower is an etched rule.
constexpr int RuleHeight = 3;

}  // namespace

// A style outside the known range gets no border width instead of an index beyond the table.
int QuickBorderWidth(TQuickBorderStyle Style) {
  return Style >= bsNone && Style <= bsFlatDouble ? BorderWidths[Style] : 0;
}

// --- TQuickPaintBox --------------------------------------------------------------------------------

TQuickPaintBox::TQuickPaintBox() { SetBounds(Left(), Top(), PaintBoxSize, PaintBoxSize); }

void TQuickPaintBox::Paint() {
  if (OnPaint) OnPaint(*this);
}

// --- TQuickBmpList ---------------------------------------------------------------------------------

TQuickBmpList::TQuickBmpList() {
  OwnGlyph_.OnChange = [this](TObject&) { Invalidate(); };
}

// The handler refers to this control, so it is removed before the glyph is destroyed and could
// still report a change.
TQuickBmpList::~TQuickBmpList() { OwnGlyph_.OnChange = nullptr; }

// Once `Loaded` has linked a source list, this assigns to the source's strip, and other controls
// sharing it get the new picture too. The strip's own change handler repaints its owner, so this
// control has to invalidate itself.
void TQuickBmpList::SetGlyph(TGraphic* Value) {
  Glyph_->Assign(Value);
  Invalidate();
}

void TQuickBmpList::SetILIndex(int Value) {
  // A strip that gives its frame width in pixels takes any value.
  if (Glyph_->ILCount() >= 1) Value = std::min(Value, Glyph_->ILCount() - 1);
  // The comparison comes after the limit: with 4 frames, asking for 9 while frame 3 is shown
  // changes nothing.
  if (Value == ILIndex_) return;
  ILIndex_ = Value;
  Invalidate();
}

int TQuickBmpList::XOffset() const {
  TDIBArea area;
  Glyph_->GetFrameRect(ILIndex_, area);
  return area.Left;
}

// Borrows the source's strip instead of copying it, so the source must outlive this control. The
// link is taken once, as the source's pointer stands at this moment. A control naming itself is
// turned away, since the clearing step would erase its only picture.
void TQuickBmpList::Loaded() {
  TNoClicksGraphicControl::Loaded();
  if (!SourceBmpList || SourceBmpList == this) return;
  Glyph_ = SourceBmpList->Glyph_;
  OwnGlyph_.Clear();
  Invalidate();
}

void TQuickBmpList::Paint() {
  TDIBmp& strip = *Glyph_;
  if (strip.Empty()) return;
  TDIBArea area;
  strip.GetFrameRect(ILIndex_, area);
  if (strip.DrawMode == TDIBmpDrawMode::dmNormal) {
    strip.DrawToDC(Canvas().Handle(), 0, 0, area);
    return;
  }
  // Other draw modes need the pixels beneath, so the frame is combined with a copy of the
  // background. Limiting the area to the control keeps that copy and the final output within its
  // bounds.
  area.Width = std::min(area.Width, Width());
  area.Height = std::min(area.Height, Height());
  const TRect target{0, 0, area.Width, area.Height};
  TScratchDIB background(GetBackgroundDIB(target));
  if (!background.Get()) return;
  strip.Draw(*background, 0, 0, area);
  PaintScratchDIB(target, background.Release());
}

// --- TQuickLabel -----------------------------------------------------------------------------------

TQuickLabel::TQuickLabel() {
  SetBounds(Left(), Top(), LabelWidth, LabelHeight);
  Options_ = 0;
  // Going through the setter, which has no early exit for an equal value, also derives the control
  // style, the paint flags and the enabled state.
  SetOptions(loAutoSize);
}

UINT TQuickLabel::DrawFlags() const {
  constexpr std::array<UINT, 3> aligns{DT_LEFT, DT_RIGHT, DT_CENTER};  // by `TAlignment`
  // Ampersands are shown as they are and tabs expanded; `AdjustBounds` sets the same two flags, or
  // the measured size would not fit the painted text.
  UINT flags = aligns[Alignment_] | DT_NOPREFIX | DT_EXPANDTABS;
  if (Options_ & loWordWrap) flags |= DT_WORDBREAK;
  if (Options_ & loEndEllipsis) flags |= DT_END_ELLIPSIS;
  if (Options_ & loHCenter) flags |= DT_CENTER;
  if (Options_ & loVCenter) flags |= DT_VCENTER;
  return flags;
}

void TQuickLabel::SetAlignment(TAlignment Value) {
  if (Value == Alignment_) return;
  Alignment_ = Value;
  Invalidate();
}

void TQuickLabel::SetLayout(TTextLayout Value) {
  if (Value == Layout_) return;
  Layout_ = Value;
  Invalidate();
}

void TQuickLabel::SetOptions(TQuickLabelOptions Value) {
  Options_ = Value;
  TControlStyle style = ControlStyle() & ~(csOpaque | csNoStdEvents);
  // A flicker-free label counts as opaque even when transparent, because its buffer brings the
  // background along.
  if (!(Value & loTransparent) || (Value & loNoFlicker)) style |= csOpaque;
  if (Value & loNoClicks) style |= csNoStdEvents;  // clicks fall through to what lies beneath
  SetControlStyle(style);
  QuickFlags &= ~(qfDoubleBuffered | qfParentBackground);
  if (Value & loNoFlicker) QuickFlags |= qfDoubleBuffered;
  if (Value & loTransparent) QuickFlags |= qfParentBackground;
  // Every call sets the enabled state from `loNoClicks` and so overrides a value that was set
  // separately.
  SetEnabled(!(Value & loNoClicks));
  Invalidate();
  AdjustBounds();
}

void TQuickLabel::Loaded() {
  TQuickGraphicControl::Loaded();
  AdjustBounds();
}

void TQuickLabel::TextChanged() {
  TQuickGraphicControl::TextChanged();
  Invalidate();
  AdjustBounds();
}

void TQuickLabel::FontChanged() {
  TQuickGraphicControl::FontChanged();
  AdjustBounds();
}

void TQuickLabel::AdjustBounds() {
  if (!(Options_ & loAutoSize)) return;
  TRect r{0, 0, Width(), Height()};
  {
    // The screen's device context is used for measuring, so the label needs neither a parent nor a
    // window yet.
    const TWindowDC screen(nullptr);
    if (!screen.Get()) return;
    TCanvas canvas;
    const TCanvasScope scope(canvas, screen.Get());
    canvas.Font().Assign(Font());
    UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS;
    // With word wrap the present width is kept and the height grows; without it the width follows
    // the longest line.
    if (Options_ & loWordWrap) flags |= DT_WORDBREAK;
    canvas.DrawText(Caption(), r, flags);
  }
  const int width = r.Right - r.Left;
  int height = r.Bottom - r.Top;
  // Room for the engraved copy, which is drawn one pixel lower; `Paint` takes this row off again
  // before laying out the text.
  if (Options_ & loShowDisabled) ++height;
  // A right-aligned label keeps its right edge.
  const int left = Alignment_ == taRightJustify ? Left() + Width() - width : Left();
  // `left` was worked out from the old bounds: a right-aligned label at 100 with width 65 that
  // shrinks to 40 moves to 125.
  SetBounds(left, Top(), width, height);
}

void TQuickLabel::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  const TRect client = GetClientRect();
  TRect r = client;
  if (Options_ & loShowDisabled) --r.Bottom;
  const UINT flags = DrawFlags();
  const std::string caption = Caption();
  if (Layout_ != tlTop) {
    // Measured on a copy, so `r` is shifted without being resized. In a label 40 high, text 13
    // high leaves 27: centred it moves down 13, at the bottom 27.
    TRect measured = r;
    canvas.DrawText(caption, measured, flags | DT_CALCRECT);
    const int rest = Height() - measured.Bottom;
    const int dy = Layout_ == tlCenter ? rest >> 1 : rest;
    r.Top += dy;
    r.Bottom += dy;
  }
  if (!(Options_ & loTransparent)) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(ColorToRGB(Color()));
    canvas.FillRect(client);
  }
  // With a clear brush the text is drawn without a background box, so the second pass leaves the
  // light copy visible around the dark letters.
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  if (Options_ & loShowDisabled) {
    TColor dark = 0, light = 0;
    GetColorShadesEx(ColorToRGB(Color()), dark, light, EngravedDarkFactor, EngravedLightFactor);
    TRect shadow{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
    // The light copy goes first, one pixel right and down; in the reverse order it would cover
    // parts of the dark text.
    canvas.Font().SetColor(light);
    canvas.DrawText(caption, shadow, flags);
    canvas.Font().SetColor(dark);
  }
  canvas.DrawText(caption, r, flags);
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

// --- TQuickBevel -----------------------------------------------------------------------------------

TQuickBevel::TQuickBevel() {
  // The bevel may leave its inner area unpainted, so what lies beneath must still be drawn.
  SetControlStyle(ControlStyle() & ~csOpaque);
  SetBounds(Left(), Top(), BevelSize, BevelSize);
  UpdateShades();
}

void TQuickBevel::UpdateShades() {
  // Without a parent the bevel starts from its own colour.
  InitColorShades(Shades_, GetParentColor(*this, ColorToRGB(Color())), BevelDepth_);
}

void TQuickBevel::SetBevelDepth(int Value) {
  BevelDepth_ = Value;
  UpdateShades();
  Invalidate();
}

void TQuickBevel::SetBorderStyle(TQuickBorderStyle Value) {
  if (Value == BorderStyle_) return;
  BorderStyle_ = Value;
  Invalidate();
}

void TQuickBevel::SetOptions(TBevelOptions Value) {
  if (Value == Options_) return;
  Options_ = Value;
  Invalidate();
}

void TQuickBevel::SetParent(TWinControl* Value) {
  TNoClicksGraphicControl::SetParent(Value);
  // The inherited call has to come first, as the shades are taken from the new parent's colour.
  UpdateShades();
}

void TQuickBevel::ParentColorChanged() {
  TNoClicksGraphicControl::ParentColorChanged();
  UpdateShades();
  Invalidate();
}

void TQuickBevel::Paint() {
  HDC dc = Canvas().Handle();
  const TRect r = GetClientRect();
  // At `RuleHeight` or less, the border style and options are ignored and only a dark row with a
  // light row below it is drawn.
  if (Height() > RuleHeight) {
    DrawQuickBorder(BorderStyle_, Canvas(), r, Shades_);
    if (Options_ & boPlain) {
      // The fill starts inside the border: at 50 by 50 with a border of 2, it covers 2 to 48 on
      // both axes.
      const int w = QuickBorderWidth(BorderStyle_);
      FillRectColor(dc, TRect{r.Left + w, r.Top + w, r.Right - w, r.Bottom - w}, ColorToRGB(Color()));
    }
    return;
  }
  FillRectColor(dc, TRect{0, 0, Width(), 1}, Shades_.Dark);
  FillRectColor(dc, TRect{0, 1, Width(), 2}, Shades_.Light);
}

}  // namespace orv
