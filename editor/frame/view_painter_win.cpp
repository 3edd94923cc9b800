// The order of the view's paint, and its background: grid, row gradient, selection, noise band and
// play cursors.
#include <algorithm>
#include <cmath>

#include "audio/base/colors.h"
#include "audio/base/float_math.h"
#include "editor/frame/view_paint_pass_win.h"
#include "editor/frame/vol_map.h"
#include "platform/forms/saved_dc.h"
#include "ui/controls/quick_controls.h"
#include "ui/graphics/dibmp.h"
#include "ui/scopes/wav_scope.h"

namespace orv {
namespace {

// Below this many frames a pixel the waveform gets its interpolated line, fully drawn from the
// second bound down.
constexpr double ResampledFadeStart = 0.4;
constexpr double ResampledFull = 0.3;
// Makes the 0.1 between the two bounds a blend weight of 256.
constexpr double ResampledFadeScale = 2560;
// The share of the waveform and background curves left under an edited envelope over the audio.
constexpr int OverlayDimming = 58;
constexpr int PlayCursorBrighten = 48;
constexpr int PlayCursorTrail = 7;
constexpr int PlayCursorStyleTrail = 1;
// The row gradient: its base grey and its rise from the bottom of a band to its top.
constexpr std::uint32_t RowBase = 0x757575;
// The curve constants below bend the rise but do not change its height: at the full exponent, (k +
// 1 - 1) * 18 / k is 18 for either.
constexpr double RowRise = 18;
constexpr double RowCurveFrozen = 4.0;
constexpr double RowCurve = 1.5;
// Lines a grid draws at most in one direction, so a degenerate step cannot hang the paint.
constexpr int MaxGridLines = 16384;

// True while the edited envelope is a volume map lying over a loaded sample; the image then needs
// its second half.
bool IsOverlay(const TMEnvEditorCore& E) {
  return E.GetSample() && E.GetEnvelope() && dynamic_cast<const TVolMap*>(E.GetEnvelope()) != nullptr;
}

}  // namespace

int TEditorViewPainter::ImageHeight(const TMEnvEditorCore& Editor, int H) {
  return IsOverlay(Editor) ? 2 * H : H;
}

// Paints from back to front, so the order of the calls is the order of the layers. An empty clip
// returns before anything is drawn, leaving the recorded hit-test positions as they were.
void TEditorViewPainter::Render(const TMEnvEditorCore& Editor, TDIB& Image, const TRect& Clip,
                                const TViewPaintContext& Context) {
  TPass p(Editor, Image, Clip, Context);
  const bool overlay = IsOverlay(Editor);
  TRect clip = Intersect(Clip, TRect{0, 0, std::min(p.W, Image.Width()), std::min(p.H, Image.Height())});
  // Without the lower half there is no place for the grid copy, so nothing is drawn at all.
  if (overlay && Image.Height() < 2 * p.H) clip = TRect{};
  if (IsEmptyRect(clip)) return;
  p.Clip = clip;
  const TRect oldClip = Image.ClipRect;
  Image.ClipRect = clip;
  HDC dc = Image.GetDC();
  const TSavedDC saved(dc);
  if (dc) {
    IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
    if (Context.Font) SelectObject(dc, Context.Font);
    SetBkMode(dc, TRANSPARENT);
  }

  const TWAVSample* sample = Editor.GetSample();
  const int visMode = Editor.GetVisMode();
  const double fpp = Editor.FramesPerPixel;
  if (visMode == vmWaveform || overlay) DrawGrid(p);
  // The grid alone, directly below, for the dimming after the waveform is drawn.
  if (overlay) CopyDIBRect(Image, clip, Image, clip.Left, clip.Top + p.H);

  const int origin = Editor.TimeToX(0);
  const int centre = Editor.ValueToY(0.5);
  // Half the wave's height in pixels; positive, because y grows downwards.
  const double scale = centre - Editor.ValueToY(1.0);
  THQWAVScope* scope = Context.Scope;
  if (visMode == vmWaveform && sample && scope && fpp < ResampledFadeStart) {
    // At 0.35 frames a pixel the weight is 0.05 * 2560 = 128. The max stops it at 256 for closer
    // zooms.
    const int weight = Round((ResampledFadeStart - std::max(fpp, ResampledFull)) * ResampledFadeScale);
    const TColor color =
        BlendColors(p.Colors[7], BrightenColor(Editor.GetBackColor(), BackFillShade), weight);
    scope->DrawResampledWave(Image, origin, fpp, centre, scale, SwapRB(color));
  }
  // Over an edited volume map the gradient waits until after the dimming, which would otherwise
  // weaken it.
  if (visMode == vmWaveform && !overlay) DrawRowColors(p);
  if (sample) {
    const TColor wave = (p.Frozen || !Context.Enabled) ? Editor.GetFrozenColors()[6] : p.Colors[6];
    if (scope && visMode == vmWaveform)
      scope->DrawPeakWave(Image, origin, fpp, centre, scale, SwapRB(wave));
    else if (scope && visMode == vmSpectrum)
      scope->DrawSpectrogram(Image, origin, fpp, 0, Editor.ValueToY(0) + 1);
    DrawRegions(p);
  }

  // The other envelopes over the audio, thinly behind the edited one, each in its own colour.
  for (int i = 0; i < VolMapCount; ++i) {
    const TVolMap* map = Editor.GetVolMap(i);
    // The edited envelope is left for the main pass further down, and maps still at their default
    // are not shown.
    if (!map || map == Editor.GetEnvelope() || map->IsDefault()) continue;
    p.DrawPass = 1;
    p.ShowPoints = false;
    p.Colors[0] = VolMapColors[static_cast<std::size_t>(i)];
    DrawEnvelope(p, *map, false);
  }
  // The loop changed these three fields of the pass; they must be put back before the edited
  // envelope is drawn.
  p.DrawPass = 2;
  p.ShowPoints = Editor.ShowPoints;
  p.Colors = Editor.GetColors();

  if (overlay) {
    // Mixes the picture so far with the grid copy from p.H rows below. Both hold the same grid, so
    // the grid keeps its strength while the waveform and the background curves fade.
    BlendDIBs(Image, clip, Image, TPoint{clip.Left, clip.Top + p.H}, Image, TPoint{clip.Left, clip.Top},
              OverlayDimming);
    DrawRowColors(p);
  }

  p.Highlight = Context.HasCapture ? p.HoverPoint : -1;
  // With no envelope the recorded points are cleared, so the mouse cannot hit points of an earlier
  // one.
  if (const TCustomMEnvelope* env = Editor.GetEnvelope())
    DrawEnvelope(p, *env, true);
  else
    VisPoints_.clear();

  TRect sel;
  Editor.GetSelectionRect(sel);
  if (sel.Right > sel.Left) p.Tint(sel, SwapRB(p.Colors[8]), TintNeutral);

  if (Editor.ViewNoise && visMode == vmWaveform) {
    const double noise = Editor.GetNoiseThreshold();
    // The threshold lies on both sides of the centre: 0.1 covers values 0.45 to 0.55. The added 1
    // takes in the bottom row.
    const TRect band{0, Editor.ValueToY((1 + noise) * 0.5), p.W, Editor.ValueToY((1 - noise) * 0.5) + 1};
    p.Tint(band, SwapRB(p.Colors[9]), TintNeutral);
  }

  // Trail cursors go over everything else; the other styles are drawn by DrawGrid, beneath the
  // waveform.
  if (p.PlayCursorStyle == PlayCursorStyleTrail)
    for (const double t : Editor.GetPlayCursors()) DrawPlayCursor(p, Editor.TimeToX(t));
  // GDI may still hold batched drawing; it has to reach the pixels before the image is used
  // directly.
  if (dc) GdiFlush();
  Image.ClipRect = oldClip;
}

void TEditorViewPainter::Paint(const TMEnvEditorCore& Editor, TQuickGraphicControl& View,
                               const TViewPaintContext& Context) {
  const int w = View.Width(), h = View.Height();
  if (w <= 0 || h <= 0) return;
  // The scratch image may be twice the view's height; the clip below limits the copy to the upper,
  // visible half.
  TScratch scratch(w, ImageHeight(Editor, h));
  if (!scratch.Get()) return;
  TRect clip = View.Canvas().ClipRect();
  Render(Editor, *scratch.Get(), clip, Context);
  clip = Intersect(clip, TRect{0, 0, w, h});
  // Release passes on the duty to give the image back, so the scratch object's destructor does
  // nothing here.
  View.PaintScratchDIB(clip, scratch.Release());
}

// ---- Grid ------------------------------------------------------------------------------------------

void TEditorViewPainter::DrawGrid(TPass& P) {
  const TMEnvEditorCore& E = P.E;
  const TMEAxis& timeAxis = E.GetAxis(TimeAxis);
  const TMEAxis& valueAxis = E.GetAxis(ValueAxis);
  if (timeAxis.Kind == AxisKindNoGrid) {
    if (P.Context.PaintNoGrid && P.Image.GetDC()) {
      P.Context.PaintNoGrid(P.Image.GetDC());
      // Finishes the GDI drawing before later steps write to the same pixels directly.
      GdiFlush();
    }
  } else {
    const TColor back = E.GetBackColor();
    P.Fill(P.Clip, SwapRB(BrightenColor(back, BackFillShade)));
    const std::uint32_t minor = SwapRB(BrightenColor(back, MinorLineShade));
    const std::uint32_t beat = SwapRB(BrightenColor(back, BeatLineShade));
    const std::uint32_t bar = SwapRB(BrightenColor(back, BarLineShade));
    const auto column = [&](int x, std::uint32_t color) {
      P.Fill(TRect{x, P.Clip.Top, x + 1, P.Clip.Bottom}, color);
    };

    // Beat and bar columns are collected and drawn last, so that minor lines, rows and the
    // crosshair do not cut through them.
    std::vector<int> beats, bars;
    const double step = timeAxis.Step;
    if (step > 0 && timeAxis.Kind < AxisKindNoGrid) {
      // Starts at the line nearest the clip's left edge. If that one lies inside, the line before
      // it is more than half a step outside.
      auto n = static_cast<std::int64_t>(std::llround(E.XToTime(P.Clip.Left) / step));
      int previous = -1 << 30;
      for (int count = 0; count < MaxGridLines; ++count, ++n) {
        // Multiplying the index instead of adding up steps keeps rounding errors from growing
        // along the view.
        const int x = E.TimeToX(static_cast<double>(n) * step);
        if (x >= P.Clip.Right) break;
        // Lines closer than a pixel share a column, which is handled once.
        if (x == previous) continue;
        previous = x;
        if (timeAxis.BarDiv != 0 && n % timeAxis.BarDiv == 0)
          bars.push_back(x);
        else if (timeAxis.BeatDiv != 0 && n % timeAxis.BeatDiv == 0)
          beats.push_back(x);
        else
          column(x, minor);
      }
    }

    const double vstep = valueAxis.Step;
    if (vstep > 0 && valueAxis.Kind == AxisKindValue) {
      for (int n = 0; n < MaxGridLines; ++n) {
        // Rows run from value 0 at the bottom upwards, until one reaches the top of the view.
        const int y = E.ValueToY(n * vstep);
        const bool major = valueAxis.BeatDiv != 0 && n % valueAxis.BeatDiv == 0;
        P.Fill(TRect{P.Clip.Left, y, P.Clip.Right, y + 1}, major ? beat : minor);
        if (y <= 0) break;
      }
    }

    // The crosshair through the point being dragged, unless the value axis snaps it to the grid anyway.
    const TCustomMEnvelope* env = E.GetEnvelope();
    const bool snapsValues = P.SnapOn && valueAxis.Snap;
    if (!snapsValues && env && P.Context.HasCapture && P.HoverPart == 0 && P.HoverPoint >= 0 &&
        P.HoverPoint <= env->Last()) {
      double t = 0;
      // Points store their distance from the one before: deltas 0, 1 and 0.5 put the third point
      // at 1.5.
      for (int i = 0; i <= P.HoverPoint; ++i) t += env->Points[static_cast<std::size_t>(i)].Delta;
      const int x = E.TimeToX(t);
      // A point outside the view keeps its row at the nearest edge; the inner max keeps the
      // clamp's bounds in order at height zero.
      const int y = std::clamp(E.ValueToY(env->Points[static_cast<std::size_t>(P.HoverPoint)].Value), 0,
                               std::max(P.H - 1, 0));
      column(x, beat);
      P.Fill(TRect{P.Clip.Left, y, P.Clip.Right, y + 1}, beat);
    }

    for (const int x : beats) column(x, beat);
    for (const int x : bars) column(x, bar);
  }
  if (P.PlayCursorStyle != PlayCursorStyleTrail)
    for (const double t : E.GetPlayCursors()) DrawPlayCursor(P, E.TimeToX(t));
}

// ---- Row gradient -----------------------------------------------------------------------------------

void TEditorViewPainter::BuildRowColors(TPass& P) {
  const bool frozen = P.Frozen || !P.Context.Enabled;
  RowColors_.assign(static_cast<std::size_t>(std::max(P.H, 0)), 0);
  RowColorsFrozen_ = frozen;
  RowColorsBipolar_ = P.Bipolar ? 1 : 0;
  if (P.H < 2) {
    RowColors_.clear();
    return;
  }
  const double k = frozen ? RowCurveFrozen : RowCurve;
  const double scale = RowRise / k;
  // A bipolar view computes the upper half, middle row included, and mirrors it: of 5 rows, 0 to 2
  // are computed and rows 4 and 3 copy 0 and 1.
  const int n = P.Bipolar ? (P.H + 1) / 2 : P.H;
  // A bipolar view 2 rows high has n = 1, which would divide by zero.
  const double step = n > 1 ? 1.0 / (n - 1) : 0;
  const double bend = std::log(k + 1);
  for (int r = 0; r < n; ++r) {
    const double e = (n - r) * step;
    const double t = (std::exp(bend * e) - 1) * scale;
    // The thirds make the channels step up at different rows, for a smoother ramp: t = 5.4 adds 6,
    // 6 and 5, giving 0x7A7B7B.
    RowColors_[static_cast<std::size_t>(r)] = RowBase + static_cast<std::uint32_t>(Round(t + 2.0 / 3)) +
                                              static_cast<std::uint32_t>(Round(t + 1.0 / 3)) * 0x100 +
                                              static_cast<std::uint32_t>(Round(t)) * 0x10000;
  }
  if (P.Bipolar)
    for (int r = 0; r <= P.H - 1 - n; ++r)
      RowColors_[static_cast<std::size_t>(P.H - 1 - r)] = RowColors_[static_cast<std::size_t>(r)];
}

void TEditorViewPainter::DrawRowColors(TPass& P) {
  if (!P.E.ViewGradient) return;
  const bool frozen = P.Frozen || !P.Context.Enabled;
  // Height, frozen look and bipolar state are all that the gradient depends on;
  // InvalidateRowColors forces a rebuild by emptying it.
  if (static_cast<int>(RowColors_.size()) != P.H || RowColorsFrozen_ != frozen ||
      RowColorsBipolar_ != (P.Bipolar ? 1 : 0))
    BuildRowColors(P);
  for (int y = std::max(P.Clip.Top, 0); y < std::min(P.Clip.Bottom, static_cast<int>(RowColors_.size()));
       ++y) {
    const std::uint32_t c = RowColors_[static_cast<std::size_t>(y)];
    // Against the neutral 0x80, the base 0x75 darkens a row by 11, while a full rise of 18
    // brightens it by 7.
    if (c != 0) P.Tint(TRect{P.Clip.Left, y, P.Clip.Right, y + 1}, c, TintNeutral);
  }
}

// ---- Play cursor ------------------------------------------------------------------------------------

void TEditorViewPainter::DrawPlayCursor(TPass& P, int X) {
  if (P.PlayCursorStyle != PlayCursorStyleTrail) {
    TRect r{X, 0, X + 1, P.H};
    r = Intersect(r, P.Clip);
    if (!IsEmptyRect(r)) BrightenDIBRect(P.Image, r, PlayCursorBrighten);
    return;
  }
  const auto& shades = P.E.PlayCursorShades;
  for (int k = 0; k <= PlayCursorTrail; ++k) {
    // Eight columns ending at X: for X = 100 they are 93 to 100, each with its own shade.
    const int x = X - PlayCursorTrail + k;
    // The old colour is 0 here, so the shade is added in full and not as a distance from 0x80.
    P.Tint(TRect{x, P.Clip.Top, x + 1, P.Clip.Bottom}, SwapRB(shades[static_cast<std::size_t>(k)]), 0);
  }
}

}  // namespace orv
