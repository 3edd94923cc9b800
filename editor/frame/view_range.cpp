/*
 * Converts a requested stretch of time into a scroller selection, and the selection back into the
 * view's origin and zoom. SetViewRange passes a span to SetScrollerSelection, which in the
 * windowless scroller clamps it and calls TimeScrollerChange. That moves the pixels when the time
 * per pixel is unchanged, and otherwise calls SetTimePerPixel. SetTimePerPixel calls
 * UpdateScrollRange, which selects again, so the path can re-enter itself until zoom and selection
 * agree.
 */
#include <algorithm>
#include <cmath>

#include "audio/base/float_math.h"
#include "editor/frame/env_editor_core.h"

namespace orv {
namespace {

constexpr double ZoomInFramesPerPixel = 16;  // at most 16 pixels a sample frame
constexpr double ZoomInLengthShare = 0x1p-29;
constexpr double MapMaxViewTime = 7200.0;
constexpr double MapMoveMargin = 1.25;
constexpr int LineSizeDivisor = 8;
constexpr int PageLines = 4;

}  // namespace

// ---- The scroller without a window: the range and selection arithmetic of the time scroller -------

void TMEnvEditorCore::SetScrollerSelection(double Start, double End) {
  TScrollerState& s = Scroller_;
  auto clamp = [&s](double v) {
    if (v < s.Min) return s.Min;
    if (v > s.Max - s.SelLength) return s.Max - s.SelLength;
    return v;
  };
  // At length zero the clamp lets both ends reach Max. The final length must be set before
  // Position is clamped, so that the whole span fits: with Min 0, Max 10 and SelMin 1, asking for
  // 9.8 to 10 gives length 1 and Position 9.
  s.SelLength = 0;
  Start = clamp(Start);
  End = clamp(End);
  if (Start > End) std::swap(Start, End);
  s.SelLength = End - Start <= s.SelMin ? s.SelMin : End - Start;
  s.Position = clamp(Start);
  TimeScrollerChange();
}

void TMEnvEditorCore::SetScrollerRange(double Min, double Max, double MoveMax, double SelMin) {
  TScrollerState& s = Scroller_;
  s.Min = Min;
  s.Max = Max >= Min ? Max : Min;
  s.MoveMin = s.Min;
  s.MoveMax = std::min(s.Max, MoveMax);
  // A minimum longer than the range would let the clamp push Position below Min.
  s.SelMin = std::min(SelMin, s.Max - s.Min);
}

void TMEnvEditorCore::SetScrollerSteps(double LineSize, double PageSize) {
  Scroller_.LineSize = LineSize;
  Scroller_.PageSize = PageSize;
}

// ---- View range and zoom -----------------------------------------------------------------------------

void TMEnvEditorCore::SetViewRange(double Start, double End) {
  if (End == -1) {
    const TScrollerState s = ScrollerState();
    SetScrollerSelection(s.Min, s.MoveMax);
    return;
  }
  SetScrollerSelection(Start, End);
}

double TMEnvEditorCore::GetViewStart() const { return ScrollerState().Position; }

double TMEnvEditorCore::GetViewEnd() const {
  const TScrollerState s = ScrollerState();
  return s.Position + s.SelLength;
}

void TMEnvEditorCore::ResetView() {
  if (MapMode)
    ZoomFullWidth();
  else
    SetViewRange(-1, -1);
}

// The map's end falls on the last pixel.
void TMEnvEditorCore::ZoomFullWidth() {
  if (!MapMode || !Envelope) return;
  const int w = ViewWidth();
  if (w < 2) return;
  SetViewRange(0, w * TimeLength / (w - 1));
}

void TMEnvEditorCore::SetTimePerPixel(double Value) {
  if (!(Value > 0) || !std::isfinite(Value)) return;
  // Stored before UpdateScrollRange, whose selection can lead back to TimeScrollerChange: an
  // unchanged span then compares equal there and the recursion ends.
  TimePerPixel = Value;
  PixelsPerTime = 1 / Value;
  UpdateGridSteps();
  const double line = ViewWidth() * TimePerPixel / LineSizeDivisor;
  SetScrollerSteps(line, PageLines * line);
  if (Sample) {
    const double oneFrame = FrameToTime(1.0);
    FramesPerPixel = oneFrame > 0 ? TimePerPixel / oneFrame : 0;
  }
  UpdateScrollRange();
  InvalidateViews();
}

void TMEnvEditorCore::TimeScrollerChange() {
  const double oldOrigin = ViewOrigin;
  const TScrollerState s = ScrollerState();
  const double shown = ScrollerShownPosition();
  // The smoothing has arrived within a pixel.
  if (Round((shown - s.Position) * PixelsPerTime) == 0) StopScrollerSmoothing();
  // The new origin must be in place first: dx is where the old origin now falls, which is how far
  // the picture has to move.
  ViewOrigin = shown;
  const int dx = TimeToX(oldOrigin);
  const double timePerPixel = s.SelLength / FrameWidth();
  if (timePerPixel == TimePerPixel) {
    ScrollViewPixels(dx);
    return;
  }
  // A span of no length shows nothing: the zoom stays.
  if (!(timePerPixel > 0)) return;
  if (!Scrolling && ScrollerHasMouse()) SetScrolling(true);
  SetTimePerPixel(timePerPixel);
}

void TMEnvEditorCore::SetScrolling(bool Value) {
  if (Value == Scrolling) return;
  Scrolling = Value;
  if (!Sample || !SpecHQ || VisMode != vmSpectrum) return;
  UpdateSpectrumRows();
  if (!Value) InvalidateViews();
}

void TMEnvEditorCore::UpdateScrollRange() {
  if (Sample) {
    const double most = TimeLength;
    // Each pixel spans at least 1/16 frame, so 800 pixels show no fewer than 50 frames. The share
    // of TimeLength takes over once the sample exceeds 2^25 frames.
    const double selMin =
        FrameWidth() * std::max(FrameToTime(1.0) / ZoomInFramesPerPixel, TimeLength * ZoomInLengthShare);
    SetScrollerRange(0, most, most, selMin);
  } else if (Envelope) {
    const double last = Envelope->PointTime(Envelope->Last());
    // One unit of room past the last point wins up to 4, a quarter more beyond: 2 gives 3, 8 gives
    // 10.
    SetScrollerRange(0, MapMaxViewTime, std::max(last + 1, MapMoveMargin * last), Axes[TimeAxis].Step);
  } else {
    return;
  }
  const TScrollerState s = ScrollerState();
  // Selecting the current span again pulls it inside the new limits.
  SetScrollerSelection(s.Position, s.Position + s.SelLength);
}

void TMEnvEditorCore::SampleChanged() {
  UpdateTimeBase();
  UpdateScrollRange();
  InvalidateViews();
}

}  // namespace orv
