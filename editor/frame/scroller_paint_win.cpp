// The time scroller's track and knob with the overview of the whole sample, the play cursors and the
// selection on it; and the spectrum rows of the display cache.
#include <algorithm>

#include "audio/base/colors.h"
#include "editor/frame/view_paint_pass_win.h"
#include "ui/base/frame_painters.h"
#include "ui/controls/scroller.h"
#include "ui/scopes/wav_scope.h"

namespace orv {
namespace {

// Colours here are TColor values, while the pixel helpers below take a std::uint32_t that callers
// first pass through SwapRB.
constexpr TColor Black = 0x000000;
constexpr TColor HotKnobFrame = 0x70B8FF;
constexpr float KnobWaveShade = 5.0f;
constexpr int HotLighten = 32;
constexpr int PlainShadeFactor = 86;
constexpr int GripMinWidth = 12;
constexpr int GripWidth = 2;
constexpr int GripInset = 4;
// The grip's blend weight grows by 16 for each pixel of width beyond 12 and stops at 256: a 20
// pixel knob gives 128, and from 28 pixels on the weight is full.
constexpr int GripFadeRate = 16;
constexpr int ArrowSize = 7;
constexpr int PlayCursorStyleTrail = 1;
constexpr int PlayCursorTrail = 7;
constexpr int PlayCursorBrighten = 48;
// The spectrum's rows and the frames analysed per column, fine once the view rests.
constexpr int FineWindowLength = 16384;
constexpr int CoarseWindowLength = 1024;

// Writes straight into the bitmap, cut to the image's ClipRect, so the caller must set ClipRect
// first. A rectangle wholly outside it runs no loop.
void FillPixels(TDIB& Image, const TRect& R, std::uint32_t Color) {
  const TRect r = Intersect(R, Image.ClipRect);
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) Image.SetPixel24(x, y, Color);
}

// Cut to ClipRect like FillPixels; a rectangle with nothing left never reaches TintDIBRect.
void TintPixels(TDIB& Image, const TRect& R, std::uint32_t NewColor, std::uint32_t OldColor) {
  const TRect r = Intersect(R, Image.ClipRect);
  if (!IsEmptyRect(r)) TintDIBRect(Image, r, NewColor, OldColor);
}

}  // namespace

// Takes one of two paths. With a sample and a negative DrawWhat, the part is composed in a scratch
// image and copied over in one blit; otherwise it is drawn flat, directly on the canvas. In the
// first path everything that isn't DrawKnob is painted as the track.
void TEditorViewPainter::PaintScrollerKnob(const TMEnvEditorCore& Editor, TCanvas& Canvas, const TRect& ARect,
                                           int DrawWhat, int State, const TScrollerPaintContext& Context) {
  TQuickScroller* scroller = Context.Scroller;
  if (!scroller) return;
  const int w = ARect.Right - ARect.Left, h = ARect.Bottom - ARect.Top;
  if (w <= 0 || h <= 0) return;
  const TColorShades& face = scroller->FaceShades();
  HDC target = Canvas.Handle();
  const bool hot = State > 0;

  if (Editor.GetSample() && DrawWhat < 0) {
    const TScratch scratch(w, h);
    TDIB* image = scratch.Get();
    if (!image) return;
    const TRect local{0, 0, w, h};
    image->ClipRect = local;
    HDC dc = image->GetDC();
    const bool knob = DrawWhat == DrawKnob;
    if (knob)
      DrawButtonFace(image->GetCanvas(), local, face, hot ? BtnStateDown : 0);
    else
      // The track's face a shade darker than the wave drawn on it, so the overview stands out.
      FrameAndFillRect(dc, local, Black, face.Dark);
    // GDI may still hold the face in its batch, and the code below writes pixels into the same
    // bitmap. Without the flush the face could land on top of the wave and cursors.
    GdiFlush();

    // Scroller coordinates of the image's left edge, so that the knob's picture lines up with the
    // track's.
    const int originX = knob ? scroller->Knob().Left() : ARect.Left;
    // One pixel on each side stays outside the clip, so wave, cursors and selection can't
    // overwrite the frame. A part 2 pixels wide has no inside left and skips the wave.
    const TRect inner{1, 1, w - 1, h - 1};
    image->ClipRect = Intersect(inner, local);
    if (Context.Scope && !IsEmptyRect(image->ClipRect)) {
      // The rectangle spans the whole track even for the knob, which keeps the wave at the same
      // scale; the clip cuts out the knob's piece. With the track starting at 16 and the knob at
      // 100, its left edge is -84.
      const TRect track{scroller->TrackStart() - originX, 1,
                        scroller->TrackStart() + scroller->TrackLength() - originX, h - 1};
      const TColor wave = knob ? ColorShade(face, KnobWaveShade) : face.Color;
      Context.Scope->DrawToDIB(*image, track, SwapRB(wave));
    }
    const int style = TCoreFields::Get(Editor, TCoreFields::pPlayCursorStyle);
    const auto& shades = TCoreFields::Get(Editor, TCoreFields::pPlayCursorShades);
    for (const double t : Editor.GetPlayCursors()) {
      const int x = Editor.TimeToScrollerX(t) - originX;
      if (style != PlayCursorStyleTrail) {
        // A cursor outside this part has an empty intersection and is skipped, which is usual for
        // the knob.
        const TRect r = Intersect(TRect{x, 1, x + 1, h - 1}, image->ClipRect);
        if (!IsEmptyRect(r)) BrightenDIBRect(*image, r, PlayCursorBrighten);
        continue;
      }
      // Shade 7 falls on the cursor's own column and shades 0 to 6 on the seven columns to its
      // left: x = 50 tints columns 43 to 50.
      for (int k = 0; k <= PlayCursorTrail; ++k)
        TintPixels(*image, TRect{x - PlayCursorTrail + k, 1, x - PlayCursorTrail + k + 1, h - 1},
                   SwapRB(shades[static_cast<std::size_t>(k)]), 0);
    }
    TRect sel;
    Editor.GetScrollerSelectionRect(sel);
    // Without a selection the rectangle comes back empty and nothing is tinted.
    if (sel.Right > sel.Left) {
      sel.Left -= originX;
      sel.Right -= originX;
      TintPixels(*image, sel, SwapRB(Editor.GetFrozenColors()[8]), TintNeutral);
    }
    if (knob && hot) {
      // The frame lies on the border that the inner clip shuts out, so the clip is widened to the
      // whole image again.
      image->ClipRect = local;
      const std::uint32_t c = SwapRB(HotKnobFrame);
      FillPixels(*image, TRect{0, 0, w, 1}, c);
      FillPixels(*image, TRect{0, h - 1, w, h}, c);
      FillPixels(*image, TRect{0, 0, 1, h}, c);
      FillPixels(*image, TRect{w - 1, 0, w, h}, c);
    }
    // The copy has to happen inside this block, while the scratch image still exists.
    BitBlt(target, ARect.Left, ARect.Top, w, h, dc, 0, 0, SRCCOPY);
    return;
  }

  const TColor base = hot ? BrightenColor(face.Color, HotLighten) : face.Color;
  TColorShades shades;
  InitColorShades(shades, base, PlainShadeFactor);
  if (DrawWhat == DrawTrack) {
    FrameAndFillRect(target, ARect, Black, shades.Dark);
    return;
  }
  FillRectColor(target, ARect, base);
  if (DrawWhat == DrawKnob) {
    if (w <= GripMinWidth) return;
    const TColor grip = BlendColors(shades.Dark, base, std::min(GripFadeRate * (w - GripMinWidth), 256));
    const int top = ARect.Top + GripInset, bottom = ARect.Bottom - GripInset;
    // A height of 8 or less leaves no room between the two insets.
    if (bottom <= top) return;
    FillRectColor(target, TRect{ARect.Left + GripInset, top, ARect.Left + GripInset + GripWidth, bottom},
                  grip);
    FillRectColor(target, TRect{ARect.Right - GripInset - GripWidth, top, ARect.Right - GripInset, bottom},
                  grip);
    return;
  }
  // Relies on the arrow codes forming one unbroken range from ArrowLeft to ArrowDown.
  if (DrawWhat >= ArrowLeft && DrawWhat <= ArrowDown)
    DrawArrow(target, ARect.Left + (w - 1) / 2, ARect.Top + (h - 1) / 2, ArrowSize, DrawWhat,
              static_cast<int>(Black), 0);
}

// Sizes the analysis first and builds the band table last, because the table is built from the row
// frequencies and only when the scope has an FFT.
void TEditorViewPainter::UpdateSpectrumRows(const TMEnvEditorCore& Editor, THQWAVScope& Scope,
                                            std::vector<float>& RowFreqs) {
  const int h = TCoreFields::Height(Editor);
  const int maxBands = TCoreFields::Get(Editor, TCoreFields::pSpecMaxBands);
  // Zero rows means no spectrum is wanted. It is passed on as 0 below, while any positive count is
  // clamped to the scope's bin limits.
  int rows = 0;
  if (TCoreFields::Get(Editor, TCoreFields::pSpecNatView))
    rows = maxBands;
  else if (Editor.GetVisMode() == vmSpectrum)
    rows = std::min(maxBands, (h + 1) * 3 / 2);
  const bool fine =
      TCoreFields::Get(Editor, TCoreFields::pSpecHQ) && !TCoreFields::Get(Editor, TCoreFields::pScrolling);
  Scope.MaxWindowLength = fine ? FineWindowLength : CoarseWindowLength;
  Scope.SetFFTSize(rows > 0 ? std::clamp(rows, ScopeMinBins, ScopeMaxBins) : 0);
  // A negative height would turn into a huge unsigned size, hence the max.
  RowFreqs.assign(static_cast<std::size_t>(std::max(h, 0)), 0.0f);
  // Positions run from 0 at the first row to 1 at the last. A single row takes 0, since h - 1
  // would divide by zero.
  for (int r = 0; r < h; ++r)
    RowFreqs[static_cast<std::size_t>(r)] =
        static_cast<float>(Editor.RowToFreq(h > 1 ? static_cast<double>(r) / (h - 1) : 0));
  if (Scope.HasFFT()) Scope.BuildBandTable(h, RowFreqs);
}

}  // namespace orv
