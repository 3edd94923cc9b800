/*
 * Paints skinned borders in a window's non-client area and, on top of that, a container face with
 * a caption tab. WM_NCCALCSIZE takes the border's width off the window rectangle, so client
 * painting needs no allowance for it, and WM_NCPAINT fills the space taken. The border's shades
 * come from the parent's colour and are recalculated when the parent, its colour or the bevel
 * depth changes. The panel's face uses separate shades, made from its own colour at each paint.
 */
#include "ui/controls/panels.h"

#include <algorithm>
#include <array>

#include "platform/forms/dc_scopes.h"
#include "platform/forms/system_colors.h"

namespace orv {

namespace {

constexpr int PanelSize = 64;
// The caption tab: the caption's distance from the tab's edges and the top.
constexpr int TabTextPad = 4;
constexpr int TabTextTop = 1;

}  // namespace

// --- TQuickBorderedControl -------------------------------------------------------------------------

TQuickBorderedControl::TQuickBorderedControl() { UpdateShades(); }

void TQuickBorderedControl::UpdateShades() {
  // Without a parent the shades start from the control's own colour.
  InitColorShades(Shades_, GetParentColor(*this, ColorToRGB(Color())), BevelDepth_);
}

void TQuickBorderedControl::SetBorderStyle(TQuickBorderStyle Value) {
  if (Value == BorderStyle_) return;
  BorderStyle_ = Value;
  RecreateWnd();
}

void TQuickBorderedControl::SetBevelDepth(int Value) {
  BevelDepth_ = Value;
  UpdateShades();
  Invalidate();
}

// The base call comes first, because UpdateShades reads the colour of the parent now in place.
void TQuickBorderedControl::SetParent(TWinControl* Value) {
  TExtraQuickCustomControl::SetParent(Value);
  UpdateShades();
}

void TQuickBorderedControl::ParentColorChanged() {
  TExtraQuickCustomControl::ParentColorChanged();
  UpdateShades();
  // The border lies outside the client area, so RDW_FRAME must ask for it; a plain invalidation
  // would leave it in the old shades.
  if (HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TQuickBorderedControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCCALCSIZE: {
      const int b = QuickBorderWidth(BorderStyle_);
      // With a non-zero WParam, LParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
      // proposed window; otherwise it points to a single RECT. Either way the rectangle is changed
      // in place into the client area.
      RECT* r = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                               : reinterpret_cast<RECT*>(Message.LParam);
      r->left += b;
      r->top += b;
      // A window smaller than its two borders gets an empty client area, not an inverted one: with
      // b = 2 and a width of 3, left is 2 and right is max(2, 1) = 2.
      r->right = std::max(r->left, r->right - b);
      r->bottom = std::max(r->top, r->bottom - b);
      Message.Result = 0;
      return;
    }
    case WM_NCHITTEST:
      // The border takes the mouse like the client area.
      Message.Result = HTCLIENT;
      return;
    case WM_NCPAINT: {
      if (BorderStyle_ == bsNone) break;
      const TWindowDC dc(Handle(), true);
      if (!dc.Get()) break;
      RECT w;
      GetWindowRect(Handle(), &w);
      TCanvas canvas;
      const TCanvasScope scope(canvas, dc.Get());
      DrawQuickBorder(BorderStyle_, canvas, TRect{0, 0, w.right - w.left, w.bottom - w.top}, Shades_);
      Message.Result = 0;
      return;
    }
    default:
      break;
  }
  TExtraQuickCustomControl::WndProc(Message);
}

// --- TQuickPanel -----------------------------------------------------------------------------------

TQuickPanel::TQuickPanel() {
  SetControlStyle(ControlStyle() | csAcceptsControls);
  SetBorderStyle(bsDouble);
  SetBounds(Left(), Top(), PanelSize, PanelSize);
}

void TQuickPanel::SetStyle(TQuickPanelStyle Value) {
  if (Value == Style_) return;
  Style_ = Value;
  Invalidate();
}

void TQuickPanel::SetTextLeft(int Value) {
  if (Value == TextLeft_) return;
  TextLeft_ = Value;
  Invalidate();
}

void TQuickPanel::TextChanged() {
  TQuickBorderedControl::TextChanged();
  Invalidate();
}

// Replaces a system colour by its present RGB value. The nested call finds the two equal and
// reaches the base class, so the outer call returns to keep that work from running twice.
void TQuickPanel::ColorChanged() {
  const TColor rgb = ColorToRGB(Color());
  if (rgb != Color()) {
    SetColor(rgb);  // runs this again with the RGB value
    return;
  }
  TQuickBorderedControl::ColorChanged();
}

void TQuickPanel::Paint() {
  TCanvas& canvas = Canvas();
  HDC dc = canvas.Handle();
  const TColor face = ColorToRGB(Color());
  TColorShades shades;
  InitColorShades(shades, face, BevelDepth());
  const TRect r{0, 0, ClientWidth(), ClientHeight()};
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  if (Style_ == psFlat) {
    FrameAndFillCanvasRect(canvas, r, shades.Light, face);
  } else {
    FillRectColor(dc, TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, face);
    DrawBevel(canvas, r, shades.Light, shades.Dark);
    if (Caption().empty()) SetPixelV(dc, 0, 0, ColorShade(shades, 0.5f));
  }
  if (!Caption().empty()) PaintCaptionTab(shades);
}

void TQuickPanel::PaintCaptionTab(const TColorShades& Shades) {
  TCanvas& canvas = Canvas();
  HDC dc = canvas.Handle();
  canvas.Font().Assign(Font());
  const std::string caption = Caption();
  // DT_CALCRECT draws nothing and extends this empty rectangle to the caption's size. With
  // TextLeft_ 0 and a caption of 50 by 13, text becomes 4, 1, 54, 14, so h is 12 and w is 70; in
  // the default style the slant then runs from (70, 0) to (58, 12), ending 4 pixels past the
  // caption.
  TRect text{TextLeft_ + TabTextPad, TabTextTop, TextLeft_ + TabTextPad, TabTextTop};
  canvas.DrawText(caption, text, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  const int h = text.Bottom - text.Top - 1;
  // The right side slants at 45 degrees. The tab reaches from the measured right edge, so the
  // caption keeps the same pad before the slant as after the left edge.
  int w = text.Right + h + TabTextPad;
  int left = 0;
  const bool dark = Style_ != psDefault;
  // The sunken and flat looks start the tab one pixel in, which leaves the frame's left column
  // visible beside it.
  if (dark) {
    w -= 2;
    left = 1;
  }
  const TColor face = Shades.Color;
  const auto line = [&](int X1, int Y1, int X2, int Y2, TColor Colour) {
    canvas.Pen().SetColor(Colour);
    canvas.MoveTo(X1, Y1);
    canvas.LineTo(X2, Y2);
    SetPixelV(dc, X2, Y2, Colour);  // lines leave out their end point
  };
  const TPoint tab[] = {{left, 0}, {w, 0}, {w - h, h}, {left, h}};
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  if (dark) {
    canvas.Pen().SetColor(face);
    canvas.Brush().SetColor(0);
    canvas.Polygon(tab);
    line(left, h, w - h, h, Shades.Light);
    line(w - h, h, w, 0, Shades.Light);
    SetPixelV(dc, left, h, ColorShade(Shades, 0.5f));
  } else {
    canvas.Pen().SetColor(ColorShade(Shades, 1.5f));
    canvas.Brush().SetColor(ColorShade(Shades, 1.5f));
    canvas.Polygon(tab);
    line(left, h, left, 0, ColorShade(Shades, 2.0f));
    line(left, 0, w - 1, 0, ColorShade(Shades, 2.0f));
    line(w, 0, w - h, h, ColorShade(Shades, 3.5f));
    line(left, h, w - h - 1, h, Shades.Dark);
    line(w - 1, 1, w - h, h, Shades.Dark);
    line(w - 2, 1, w - h - 1, h - 1, ColorShade(Shades, 0.5f));
    SetPixelV(dc, 0, 0, face);
    SetPixelV(dc, w, 0, ColorShade(Shades, 4.5f));
  }
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  TRect at{text.Left - left, 0, w - h + 1, h + 1};
  canvas.DrawText(caption, at, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

}  // namespace orv
