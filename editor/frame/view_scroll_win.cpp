// The editor frame's view and time scroller on screen: repainting, moving the pixels of a pure scroll,
// the scroller's range and knob, and the plain paint of the view.
#include <windows.h>

#include <algorithm>

#include "audio/base/colors.h"
#include "editor/frame/env_editor.h"

namespace orv {
namespace {

constexpr int MapKnobWidth = 22;

}  // namespace

// ---- Repainting ------------------------------------------------------------------------------------

void TMEnvEditor::InvalidateViewPixels() {
  VisRegions.clear();
  EnvVisual.Invalidate();
  TimeScroller.Invalidate();
}

void TMEnvEditor::InvalidateViewArea(const TRect& R) { EnvVisual.InvalidateArea(R); }

void TMEnvEditor::InvalidateScrollerArea(const TRect& R) { TimeScroller.InvalidateArea(R); }

// The view is a graphic control: its pixels are the frame's, moved within the view's bounds only.
void TMEnvEditor::ScrollViewPixels(int DX) {
  if (DX == 0) return;
  if (!HandleAllocated() || !EnvVisual.Visible()) {
    EnvVisual.Invalidate();
    return;
  }
  const RECT bounds{EnvVisual.Left(), EnvVisual.Top(), EnvVisual.Left() + EnvVisual.Width(),
                    EnvVisual.Top() + EnvVisual.Height()};
  ScrollWindowEx(Handle(), DX, 0, &bounds, &bounds, nullptr, nullptr, SW_INVALIDATE);
  // What the paint laid out has moved with the pixels; the uncovered strip's paint may come late.
  LayoutVisPoints();
  VisRegions.clear();
  TimeScroller.Invalidate();
}

// ---- The scroller ----------------------------------------------------------------------------------

int TMEnvEditor::TimeToScrollerX(double Time) const { return TimeScroller.ValueToPixel(Time); }

TScrollerState TMEnvEditor::ScrollerState() const {
  TScrollerState s;
  s.Min = TimeScroller.Min();
  s.Max = TimeScroller.Max();
  s.MoveMin = TimeScroller.MoveMin();
  s.MoveMax = TimeScroller.MoveMax();
  s.SelMin = TimeScroller.SelMin();
  s.Position = TimeScroller.Position();
  s.SelLength = TimeScroller.SelLength();
  s.LineSize = TimeScroller.LineSize;
  s.PageSize = TimeScroller.PageSize;
  return s;
}

double TMEnvEditor::ScrollerShownPosition() const { return TimeScroller.GetShownPosition(); }

void TMEnvEditor::SetScrollerSelection(double Start, double End) { TimeScroller.SetSelection(Start, End); }

void TMEnvEditor::SetScrollerRange(double Min, double Max, double MoveMax, double SelMin) {
  TimeScroller.SetMinMax(Min, Max);
  TimeScroller.SetMoveMax(std::min(MoveMax, TimeScroller.Max()));
  TimeScroller.SetSelMin(SelMin);
}

void TMEnvEditor::SetScrollerSteps(double LineSize, double PageSize) {
  TimeScroller.LineSize = LineSize;
  TimeScroller.PageSize = PageSize;
}

bool TMEnvEditor::ScrollerHasMouse() const {
  const TControl* holder = CaptureControl();
  return TimeScroller.DragMode() != NoBarDrag || holder == &TimeScroller ||
         (holder && holder->Parent() == &TimeScroller);
}

void TMEnvEditor::TimeScrollerSetKnobWidth(int& KnobWidth) const {
  if (!Sample) KnobWidth = MapKnobWidth;
}

// ---- The view's paint --------------------------------------------------------------------------------

void TMEnvEditor::EnvVisualPaint() {
  TViewPaintContext context;
  context.Scope = DisplayCache.get();
  context.Font = EnvVisual.Font().Handle();
  context.Enabled = Enabled();
  context.HasCapture = MouseIsDown || DragMode != DragNone;
  context.Flags = &FlagsIL.Glyph();
  context.PaintNoGrid = [this](HDC DC) {
    if (OnPaintGrid) {
      ViewDC = DC;
      OnPaintGrid(*this);
      ViewDC = nullptr;
    } else if (TWinControl* parent = Parent()) {
      // The parent's own background, as if the frame and the view were not there.
      POINT origin{};
      SetWindowOrgEx(DC, Left() + EnvVisual.Left(), Top() + EnvVisual.Top(), &origin);
      parent->PaintWindow(DC);
      SetWindowOrgEx(DC, origin.x, origin.y, nullptr);
    }
  };
  Painter.Paint(*this, EnvVisual, context);
  VisPoints = Painter.VisPoints();
  VisRegions = Painter.VisRegions();
}

void TMEnvEditor::UpdateSpectrumRows() {
  if (DisplayCache) TEditorViewPainter::UpdateSpectrumRows(*this, *DisplayCache, SpecRowFreqs);
}

}  // namespace orv
