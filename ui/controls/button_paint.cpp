// How a skinned button draws itself and lays out its strip.
#include <algorithm>
#include <array>

#include "platform/forms/system_colors.h"
#include "platform/forms/win_control.h"
#include "ui/base/flag_scope.h"
#include "ui/controls/quick_btn.h"

namespace orv {

namespace {

// Pixels the border takes on each side, by which `Paint` shrinks the face before drawing it.
constexpr std::array<int, 6> BorderWidths{0, 1, 1, 2, 1, 2};  // by `TQuickBorderStyle`
constexpr int DisabledDarkFactor = 86;
constexpr int DisabledLightFactor = 60;
constexpr int HighlightAmount = 86;
// Arrow sizes, and the width a button needs beyond 16 pixels for the large one.
constexpr int LargeArrow = 7;
constexpr int SmallArrow = 5;
constexpr int LargeArrowMinWidth = 16;
// Arrow weights of `Color` against the font colour: pressed or hovered, and at rest.
constexpr int ArrowWeightActive = 48;
constexpr int ArrowWeightRest = 176;

TRect Shrunk(const TRect& R, int D) { return TRect{R.Left + D, R.Top + D, R.Right - D, R.Bottom - D}; }

bool IsEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// Caption placement: the horizontal and vertical offsets that `TextAlign` picks.
enum TOffset : std::uint8_t { oSpacing, oHalf, oAbove, oBelow, oRight, oAfterGlyph };
// One row for each `TextAlign` value, found by index, so the rows must stay in the order of that
// enumeration.
struct TCaptionPlace {
  TOffset DX;
  TOffset DY;
  UINT Align;
};
constexpr std::array<TCaptionPlace, 10> CaptionPlaces{{
    {oSpacing, oAbove, DT_LEFT},    // ttaTopLeft
    {oHalf, oAbove, DT_CENTER},     // ttaTop
    {oRight, oAbove, DT_RIGHT},     // ttaTopRight
    {oRight, oHalf, DT_RIGHT},      // ttaRight
    {oRight, oBelow, DT_RIGHT},     // ttaBottomRight
    {oHalf, oBelow, DT_CENTER},     // ttaBottom
    {oSpacing, oBelow, DT_LEFT},    // ttaBottomLeft
    {oSpacing, oHalf, DT_LEFT},     // ttaLeft
    {oHalf, oHalf, DT_CENTER},      // ttaCenter
    {oAfterGlyph, oHalf, DT_LEFT},  // ttaBitmapRight
}};

}  // namespace

// Works from the outside in: the border, then the face inside it, which is the bare glyph for
// `FS_Bitmap` or frame, glyph, caption and arrow for the other styles. `OnPaint` comes last, so
// its drawing lies on top.
void TCustomQuickBtn::Paint() {
  // The canvas outlives one paint: the face painters fill through a solid brush.
  Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
  TRect r{0, 0, Width(), Height()};
  if (Options_ & tbBorder) {
    TColorShades shades;
    InitColorShades(shades, GetParentColor(*this, ColorToRGB(Color())), BtnShadeFactor);
    DrawQuickBorder(BorderStyle_, Canvas(), r, shades);
    r = Shrunk(r, BorderWidths[BorderStyle_]);
  }
  if (Style_ == FS_Bitmap)
    PaintGlyph(r);
  else
    PaintFramed(r);
  if (OnPaint) OnPaint(*this);
}

void TCustomQuickBtn::UpdateGlyphLayout() {
  if (Updating_) return;  // converting the strip tells us again
  {
    const TFlagScope updating(Updating_);
    LayOutGlyph();
  }
  Invalidate();
}

// Frames follow each other in the strip as rest, pressed, disabled, hover, and absent ones leave
// no gap. With only disabled and hover frames, `DisabledFrame` is 1 and both `OverFrame` and
// `DownFrame` are 2. An offset of 0 means there is no such frame, and the rest frame is shown
// instead.
void TCustomQuickBtn::LayOutGlyph() {
  DownFrame = DisabledFrame = OverFrame = 0;
  int n = 0;
  if (Options_ & tbHasDownGlyph) DownFrame = n = 1;
  if (Options_ & tbHasDisabledGlyph) DisabledFrame = ++n;
  if (Options_ & tbHasOnOverGlyph) {
    OverFrame = ++n;
    if (DownFrame == 0) DownFrame = n;  // the hover frame doubles as the pressed one
  }
  TDIBmp& strip = *Glyph_;
  if (!strip.Empty()) {
    FrameWidth = strip.FrameWidth();
    FrameHeight = strip.Height();
    if (FXType_ == FX_Blend && strip.BitCount() != 24) strip.SetBitCount(24);
    if (Style_ == FS_Bitmap && (Options_ & tbAutoSize)) SetBounds(Left(), Top(), FrameWidth, FrameHeight);
  }
  ApplyStyleFlags();  // the strip's draw mode decides the canvas background
  ShrinkToGlyph();
}

// Turns a transparent button that shows nothing but its glyph into an opaque bitmap button of the
// glyph's size. A 40 by 30 button with a centred 16 by 16 glyph moves by (12, 7) and gets the
// client rectangle (-12, -7, 28, 23). Clearing `tbTransparent` makes a later call return at the
// first test.
void TCustomQuickBtn::ShrinkToGlyph() {
  if (!(Options_ & tbTransparent) || (Options_ & (tbShowPressed | tbBorder))) return;
  if ((Style_ != FS_Bitmap && Style_ != FS_Transparent) || !Caption().empty()) return;
  TRect gr = GetGlyphRect(TRect{0, 0, Width(), Height()});
  gr.Right = std::min(gr.Right, Width());
  gr.Bottom = std::min(gr.Bottom, Height());
  // A glyph without a size, or one wholly outside the button, leaves the button as it was.
  if (IsEmpty(gr)) return;
  Options_ &= ~tbTransparent;
  Style_ = FS_Bitmap;
  ApplyStyleFlags();
  // The old area in the new coordinates, so that the button still takes clicks there.
  ClientRectRef() = TRect{-gr.Left, -gr.Top, Width() - gr.Left, Height() - gr.Top};
  // The rectangle above needs the old `Width` and `Height`, so it has to be computed before
  // `SetBounds` changes them.
  FixedClientRect = true;
  SetBounds(Left() + gr.Left, Top() + gr.Top, gr.Right - gr.Left, gr.Bottom - gr.Top);
}

// Puts the glyph on the side opposite the caption: a caption at the bottom sends it to the top,
// one at the left sends it to the right. The corner alignments count as top or bottom only and
// centre it horizontally.
TRect TCustomQuickBtn::GetGlyphRect(const TRect& R) const {
  const int fw = FrameWidth, fh = FrameHeight, s = Spacing_;
  const int w = R.Right - R.Left, h = R.Bottom - R.Top;
  TRect gr;
  switch (TextAlign_) {
    case ttaBottomRight:
    case ttaBottom:
    case ttaBottomLeft:
      gr.Top = R.Top + s;
      break;
    case ttaTopLeft:
    case ttaTop:
    case ttaTopRight:
      gr.Top = R.Top + h - fh - s;
      break;
    default:
      gr.Top = R.Top + (h - fh) / 2;
  }
  switch (TextAlign_) {
    case ttaLeft:
      gr.Left = R.Left + w - fw - s;
      break;
    case ttaRight:
    case ttaBitmapRight:
      gr.Left = R.Left + s;
      break;
    default:
      gr.Left = R.Left + (w - fw) / 2;
  }
  gr.Right = gr.Left + fw;
  gr.Bottom = gr.Top + fh;
  return gr;
}

// The offsets from `LayOutGlyph` are added to `ILIndex_`, the rest frame. In blend mode `FXLevel`
// picks the frame and hovering is not looked at; otherwise disabled comes before pressed, and
// pressed before hover.
void TCustomQuickBtn::PaintGlyph(const TRect& R) {
  TDIBmp& strip = *Glyph_;
  if (strip.Empty()) return;
  int frame = ILIndex_;
  if (FXType_ == FX_Blend) {
    if (!Enabled() && DisabledFrame != 0)
      frame = ILIndex_ + DisabledFrame;
    else if (FXLevel > 0)
      frame = ILIndex_ + DownFrame;
    // Only a level strictly between rest and full needs mixing; at either end the chosen frame is
    // drawn whole by the code below. When no scratch bitmap can be had, this step draws nothing.
    if (FXLevel >= 1 && FXLevel < FXLevelFull) {
      const int fw = strip.FrameWidth(), fh = strip.Height();
      if (const TScratchDIB scratch(fw, fh); scratch.Get()) {
        TDIBArea from, base;
        strip.GetFrameRect(frame, from);
        strip.GetFrameRect(ILIndex_, base);
        BlendDIBs(strip, TRect{from.Left, 0, from.Left + fw, fh}, strip, TPoint{base.Left, 0}, *scratch,
                  TPoint{0, 0}, FXLevel / FXAlphaDivisor);
        scratch->DrawToDC(Canvas().Handle(), R.Left, R.Top, TDIBArea{0, 0, fw, fh});
      }
      return;
    }
  } else if (!Enabled()) {
    frame += DisabledFrame;
  } else if (Down_) {
    frame += DownFrame;
  } else if (MouseInside) {
    frame += OverFrame;
  }
  TDIBArea area;
  strip.GetFrameRect(frame, area);
  // A frame larger than the target is cut at the right and bottom, so it never runs over the
  // border.
  area.Width = std::min(area.Width, R.Right - R.Left);
  area.Height = std::min(area.Height, R.Bottom - R.Top);
  if (area.Width <= 0 || area.Height <= 0) return;
  if (strip.DrawMode == TDIBmpDrawMode::dmNormal) {
    strip.DrawToDC(Canvas().Handle(), R.Left, R.Top, area);
    return;
  }
  const TRect target{R.Left, R.Top, R.Left + area.Width, R.Top + area.Height};
  // A strip with a draw mode other than normal needs the pixels behind it, so it is composed on a
  // copy of the background first and reaches the canvas in one piece.
  TScratchDIB background(GetBackgroundDIB(target));
  if (!background.Get()) return;
  strip.Draw(*background, R.Left, R.Top, area);
  PaintScratchDIB(target, background.Release());
}

void TCustomQuickBtn::PaintFramed(const TRect& Bounds) {
  TRect r = Bounds;
  DrawBtnFrame(Style_, Canvas(), r, Shades, Down_ ? BtnStateDown : 0);
  // The shift by one pixel happens before anything is placed, so glyph, caption and arrow all move
  // together.
  if (Down_ && (Options_ & tbShowPressed)) r = TRect{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
  const TRect gr = GetGlyphRect(r);
  PaintGlyph(gr);
  TRect tr = r;
  const bool arrow = (Options_ & tbDownArrow) && Enabled();
  int a = 0;
  if (arrow) {
    a = tr.Left + LargeArrowMinWidth < tr.Right ? LargeArrow : SmallArrow;
    // While the pointer is inside, the caption gives way to the arrow. With a right edge of 80 and
    // the large arrow, the caption's space ends at 70 and its text at 68 or less, which passes the
    // test for 69 below, so the arrow is drawn. At rest a caption reaching 69 suppresses it.
    if (MouseInside) tr.Right -= a + 3;
  }
  if (!Caption().empty())
    DrawCaptionText(tr, gr);
  else
    tr.Right = 0;
  if (!arrow || r.Right - (a + 4) <= tr.Right) return;
  int y = (r.Top + r.Bottom) >> 1;
  int weight = ArrowWeightActive;
  if (!Down_) {
    --y;
    weight = MouseInside && (Options_ & tbOnOver) ? ArrowWeightActive : ArrowWeightRest;
  }
  const TColor colour = BlendColors(ColorToRGB(Color()), ColorToRGB(Font().Color()), weight);
  DrawArrow(Canvas().Handle(), r.Right - (a / 2 + 5), y, a, ArrowDown, static_cast<int>(colour), 0);
}

// R comes in as the space available and goes out as the place of the text, whose right edge
// `PaintFramed` compares with the arrow.
void TCustomQuickBtn::DrawCaptionText(TRect& R, const TRect& GR) {
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  const std::string caption = Caption();
  const int w0 = R.Right, h0 = R.Bottom, s = Spacing_;
  // DT_CALCRECT draws nothing and replaces R's right and bottom by the text's extent, so `w0 -
  // R.Right` is the free width. With R from 4 to 84 and a text 30 wide, 50 pixels are free and
  // centring moves the text by 25, to 34 - 4 = 30 pixels from 29 to 59.
  canvas.DrawText(caption, R, DT_SINGLELINE | DT_CALCRECT);
  const TCaptionPlace place = CaptionPlaces[TextAlign_];
  const auto offset = [&](TOffset Which) {
    switch (Which) {
      case oSpacing:
        return s;
      case oAbove:
        return GR.Top - R.Bottom - s;
      case oBelow:
        return h0 - R.Bottom - s;
      case oRight:
        return w0 - R.Right - s;
      case oAfterGlyph:
        return GR.Right + s;
      case oHalf:
        break;
    }
    return 0;
  };
  const int dx = place.DX == oHalf ? (w0 - R.Right + 1) / 2 : offset(place.DX);
  const int dy = place.DY == oHalf ? (h0 - R.Bottom) / 2 : offset(place.DY);
  R = TRect{R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy};
  // DT_END_ELLIPSIS shortens a long caption against this edge.
  R.Right = std::min(R.Right, w0 - 2);
  const UINT flags = DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS | place.Align;
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  // Restores the brush on both ways out below, so that the arrow and `OnPaint` find it solid
  // again.
  const struct TSolidAgain {
    TCanvas& Canvas;
    ~TSolidAgain() { Canvas.Brush().SetStyle(TBrushStyle::bsSolid); }
  } solidAgain{canvas};
  if (!Enabled() || (Options_ & tbShowDisabled)) {
    TColor dark = 0, light = 0;
    GetColorShadesEx(ColorToRGB(Color()), dark, light, DisabledDarkFactor, DisabledLightFactor);
    // A light copy one pixel down and right under the dark text makes it look engraved; the glass
    // style gets the light text alone.
    if (Style_ != FS_Glass) {
      TRect shadow{R.Left + 1, R.Top + 1, R.Right + 1, R.Bottom + 1};
      canvas.Font().SetColor(light);
      canvas.DrawText(caption, shadow, flags);
    }
    canvas.Font().SetColor(Style_ == FS_Glass ? light : dark);
    TRect text = R;
    canvas.DrawText(caption, text, flags);
    return;
  }
  TColor colour = ColorToRGB(Font().Color());
  // Being pressed always counts, hovering only with `tbOnOver`. A pressed button with
  // `tbDownArrow` is brightened even without `tbHighlight`.
  const bool lit = (Down_ || (MouseInside && (Options_ & tbOnOver)));
  if (((Options_ & tbHighlight) && lit) || ((Options_ & tbDownArrow) && Down_))
    colour = BrightenColorByLum(colour, HighlightAmount);
  canvas.Font().SetColor(colour);
  // DrawText gets a copy, so the R handed back to the caller stays as computed.
  TRect text = R;
  canvas.DrawText(caption, text, flags);
}

}  // namespace orv
