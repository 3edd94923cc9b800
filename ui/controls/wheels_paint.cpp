// The pictures of the strip wheel and the number wheels.
#include <cmath>
#include <string>

#include "platform/forms/system_colors.h"
#include "ui/base/frame_painters.h"
#include "ui/base/mouse_capture.h"
#include "ui/controls/wheels.h"

namespace orv {

namespace {

// A pressed digit wheel shows its picture this much brighter.
constexpr float PressedBrightness = 1.1f;

TDIBArea FrameArea(const TDIBmp& Strip, int Index) {
  TDIBArea area;
  Strip.GetFrameRect(Index, area);
  return area;
}

// FrameRect draws a line one pixel thick just inside R, whose right and bottom edges are
// exclusive. The brush is made and deleted within the call, so repeated painting does not use up
// GDI handles.
void Outline(HDC DC, const TRect& R, TColor Color) {
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Color));
  const RECT r{R.Left, R.Top, R.Right, R.Bottom};
  FrameRect(DC, &r, brush);
  DeleteObject(brush);
}

}  // namespace

// --- TWAVWheel ---------------------------------------------------------------------------------

void TWAVWheel::SetBmpList(TDIBmpList* Value) {
  // The strip is borrowed: only the pointer is kept, and null leaves the wheel without a picture.
  // With `wwAutoSize` the control takes the size of one frame, unless the strip is still empty and
  // has no size to give.
  BmpList_ = Value;
  if (!BmpList_) return;
  TDIBmp& strip = BmpList_->Glyph();
  if (!strip.Empty() && (Options() & wwAutoSize))
    SetBounds(Left(), Top(), strip.FrameWidth(), strip.Height());
}

// The value becomes a position between frames: with 5 frames and a value 0.6 of the way up its
// range, pos is 4 x 0.6 = 2.4. The smoothed path then mixes frames 2 and 3, the other one rounds
// to frame 2. An empty strip or a control without area draws nothing.
void TWAVWheel::Paint() {
  if (!BmpList_) return;
  TDIBmp& strip = BmpList_->Glyph();
  const int count = strip.FrameCount();
  if (strip.Empty() || count < 1 || strip.FrameWidth() < 1) return;
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  const TRect all{0, 0, w, h};
  const bool plain = strip.DrawMode == TDIBmpDrawMode::dmNormal;
  const float pos = static_cast<float>(count - 1) * ValueFraction();

  if (Options() & wwNoVisSmoothing) {
    const int frame = static_cast<int>(std::nearbyint(pos));
    // Opaque frames cover the whole picture, so they go straight to the canvas. Other draw modes
    // need the background under them first, and a scratch image keeps the half-finished state off
    // the screen.
    if (plain) {
      strip.DrawFrame(Canvas().Handle(), 0, 0, frame);
      return;
    }
    TScratchDIB image(w, h);
    if (!image.Get()) return;
    DrawWheelBackground(all, *image);
    strip.Draw(*image, 0, 0, FrameArea(strip, frame));
    PaintScratchDIB(all, image.Release());
    return;
  }

  // Two neighbouring frames side by side, mixed by how far the value lies between them.
  const int i = static_cast<int>(pos);
  // The left half holds frame i and later the result, the right half frame i + 1.
  TScratchDIB image(2 * w, h);
  if (!image.Get()) return;
  // Both halves need the same background, or the mix would show a seam where the frames let it
  // through. GDI may still hold back drawing calls, hence the flush before the pixels are copied
  // directly.
  if (!plain) {
    DrawWheelBackground(all, *image);
    GdiFlush();
    CopyDIBRect(*image, all, *image, w, 0);
  }
  strip.Draw(*image, 0, 0, FrameArea(strip, i));
  // At the highest value i is the last frame and has no successor, so the left half is finished as
  // it stands.
  if (i + 1 < count) {
    strip.Draw(*image, w, 0, FrameArea(strip, i + 1));
    GdiFlush();
    // The weight is 256 when the value sits exactly on frame i and shrinks towards the next one:
    // for pos 2.4 it is 256 - 102 = 154.
    const int weight = 256 - static_cast<int>(std::nearbyint((pos - static_cast<float>(i)) * 256.0f));
    BlendDIBs(*image, all, *image, TPoint{w, 0}, *image, TPoint{0, 0}, weight);
  }
  PaintScratchDIB(all, image.Release());
}

// --- TCustomNumWheel ---------------------------------------------------------------------------

TCustomNumWheel::TCustomNumWheel() {
  SetOptions(wwBorder);
  SetCursor(crSizeNS);
  InitColorShades(Shades_, ColorToRGB(Color()), NumWheelShadeFactor);
}

// The shades are rebuilt before the inherited handler runs, so that painting started from there
// already finds the new ones.
void TCustomNumWheel::ColorChanged() {
  InitColorShades(Shades_, ColorToRGB(Color()), NumWheelShadeFactor);
  TCustomWheel::ColorChanged();
}

// The border is two pixels deep and shaded from the parent's colour, not the wheel's own. A 40 x
// 20 wheel leaves the number a face from (2, 2) to (38, 18). Without `wwBorder` R stays as it
// came.
void TCustomNumWheel::PaintFrame(TCanvas& Target, TRect& R) {
  if (Options() & wwBorder) {
    TColorShades parent;
    InitColorShades(parent, GetParentColor(*this, ColorToRGB(Color())), NumWheelShadeFactor);
    DrawQuickBorder(bsDouble, Target, R, parent);
    R = TRect{R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2};
  }
  FillRectColor(Target.Handle(), R, Shades_.Color);
}

// R is a copy, so the right margin of 3 pixels does not reach the caller. The clear brush keeps
// the text from painting a box behind itself, and is put back to solid for later fills on this
// canvas.
void TCustomNumWheel::PaintText(TCanvas& Target, TRect R) {
  R.Right -= 3;
  Target.Font().Assign(Font());
  if (Shades_.Color != Color())
    Target.Font().SetColor(BrightenColorByLum(ColorToRGB(Font().Color()), NumWheelShadeFactor));
  Target.Brush().SetStyle(TBrushStyle::bsClear);
  Target.DrawText(std::to_string(Value_), R, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  Target.Brush().SetStyle(TBrushStyle::bsSolid);
}

void TCustomNumWheel::Paint() {
  // The control's own rectangle: hot sides widen the client rectangle for the mouse only, and a
  // frame drawn there would fall outside what the control can paint.
  TRect r{0, 0, Width(), Height()};
  PaintFrame(Canvas(), r);
  PaintText(Canvas(), r);
}

// --- TDigiWheel --------------------------------------------------------------------------------

TDigiWheel::TDigiWheel() {
  SetOptions(wwBorder);
  SetCursor(crSizeNS);
}

// Runs after the base has loaded, so that the stepping mode is added to the loaded options instead
// of being overwritten by them.
void TDigiWheel::Loaded() {
  TCustomNumWheel::Loaded();
  SetCursor(crSelUpDown);
  SetOptions(Options() | wwIncMode);
}

void TDigiWheel::SetBmpList(TDIBmpList* Value) {
  BmpList_ = Value;
  Invalidate();
}

int TDigiWheel::GetRepeatInterval(bool First) { return First ? DigiWheelFirstRepeat : DigiWheelRepeat; }

// With `wwNoPress` a press is not recorded, so `Paint` keeps to its unpressed picture. An
// unchanged state causes no repaint.
void TDigiWheel::SetPressed(bool Pressed) {
  if (Pressed == Pressed_ || (Options() & wwNoPress)) return;
  Pressed_ = Pressed;
  PaintNow();
}

// A control exactly as high as the strip's default shows bare digits from its corner. Any other
// height gets the optional border and a sunken box round them.
void TDigiWheel::PaintDigits(HDC DC, TCanvas& Target) {
  TDIBmp& strip = BmpList_->Glyph();
  TRect r{0, 0, Width(), Height()};  // as for the number wheel: not the mouse's wider client rectangle
  if (Height() != BmpList_->DefaultHeight) {
    if (Options() & wwBorder) {
      TColorShades parent;
      InitColorShades(parent, GetParentColor(*this, ColorToRGB(Color())), NumWheelShadeFactor);
      DrawQuickBorder(bsDouble, Target, r, parent);
      r = TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
    }
    // The digit box takes its colours from the strip's own background.
    const TColor c = strip.Empty() ? Shades_.Color : strip.CornerColor();
    // The shades are kept between paints and rebuilt when the strip's background colour changes or
    // they have no amount yet.
    if (c != DigitShades_.Color || DigitShades_.Amount == 0)
      InitColorShades(DigitShades_, c, NumWheelShadeFactor);
    // The second outline starts one pixel further in but shares the right and bottom edges, so the
    // dark line is two pixels thick at the left and top and one at the others. In a bordered wheel
    // of 40 x 24 the digits start at (4, 5).
    Outline(DC, r, DigitShades_.Dark);
    r.Left += 1;
    r.Top += 1;
    Outline(DC, r, DigitShades_.Dark);
    r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    Outline(DC, r, c);
    r.Top += 1;
    // Digits narrower than the box leave no earlier picture beside them.
    FillRectColor(DC, TRect{r.Left + 1, r.Top, r.Right - 1, r.Bottom - 1}, c);
  }
  if (strip.Empty()) return;
  // Blank frames are drawn in each digit's place, so that the digits of an earlier value do not
  // stay visible.
  if (Value_ == NullValue) {
    for (int i = 0; i < NumDigits; ++i) strip.DrawFrame(DC, r.Left + i * strip.FrameWidth(), r.Top, 0);
  } else {
    strip.DrawStripNumber(DC, r.Left, r.Top, Value_, NumDigits);
  }
}

void TDigiWheel::Paint() {
  if (!BmpList_) {
    TCustomNumWheel::Paint();
    return;
  }
  const bool framed = Height() != BmpList_->DefaultHeight;
  // Brightening works on finished pixels, so only a pressed wheel with a frame goes through a
  // scratch image.
  if (!(framed && Pressed_)) {
    PaintDigits(Canvas().Handle(), Canvas());
    return;
  }
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  const TScratchDIB image(w, h);
  if (!image.Get()) return;
  PaintDigits(image->GetDC(), image->GetCanvas());
  // The digits were drawn through GDI, and its queue must be empty before the pixels are scaled in
  // place.
  GdiFlush();
  const TRect all{0, 0, w, h};
  ScaleDIBRect(*image, all, *image, 0, 0, PressedBrightness);
  image->DrawToDC(Canvas().Handle(), 0, 0, TDIBArea{0, 0, w, h});
}

}  // namespace orv
