// Direct editing in the view with the mouse: in the waveform, selecting, extending, shifting and
// scrolling, and moving region, marker and loop edges; on an envelope, adding, moving, bending, drawing
// and deleting points. Every change saves its undo item first and lies inside one update bracket.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/frame/env_editor.h"
#include "ui/base/mouse_capture.h"
#include "ui/base/window_utils.h"

namespace orv {
namespace {

// A point or handle is hit within this many pixels each way.
constexpr int PointReach = 6;
// The region handles take the mouse this far beyond their rectangles: left and up, right and down.
constexpr int RegionReachBefore = 3;
constexpr int RegionReachAfter = 4;
// The nearest-hit searches start from this value. It lies above any distance that passes the point
// test, which is at most 6 * 6 + 6 * 6 = 72, so the first candidate within reach is taken.
constexpr std::int64_t NoHit = std::int64_t{1} << 31;
// Step editing before its first column.
constexpr int NoColumn = 2147483647;
// Points closer to a drawn column than this share of a grid step go.
constexpr double StepWindow = 0.75;
// Vertical pixels of a tension drag for the full range, and with Ctrl for fine control.
constexpr double TensionPixels = 200;
// A drag of 20 pixels changes the tension by 20 / 200 = 0.1, or with Ctrl by 20 / 2000 = 0.01.
constexpr double FineTensionPixels = 2000;
// Handles beyond the view by more than this are not laid out.
constexpr int HandleMargin = 32;
// The point menu opens this far right and below its point.
constexpr int MenuOffset = 2;

std::int64_t DistanceSquared(std::int64_t DX, std::int64_t DY) { return DX * DX + DY * DY; }

// The distance from P to R, 0 inside.
std::int64_t DistanceToRect(TPoint P, const TRect& R) {
  // Right and Bottom lie just outside the rectangle, so a point at R.Right is 1 away. The result
  // is squared: 2 left of the rectangle and 3 below its last row gives 4 + 9 = 13.
  const std::int64_t dx = P.X < R.Left ? R.Left - P.X : P.X >= R.Right ? P.X - R.Right + 1 : 0;
  const std::int64_t dy = P.Y < R.Top ? R.Top - P.Y : P.Y >= R.Bottom ? P.Y - R.Bottom + 1 : 0;
  return DistanceSquared(dx, dy);
}

}  // namespace

// Hovering runs a hit test per mouse move, so a cursor that is already showing is not set again.
void TMEnvEditor::SetViewCursor(TCursor Cursor) {
  if (EnvVisual.Cursor() != Cursor) EnvVisual.SetCursor(Cursor);
}

void TMEnvEditor::PopupAtView(TQuickPopupMenu& Menu, TPoint ClientPoint) {
  const TPoint screen = EnvVisual.ClientToScreen(ClientPoint);
  Menu.PopupEx(screen.X, screen.Y, &EnvVisual, nullptr);
}

// ---- What the paint left on screen -------------------------------------------------------------------

void TMEnvEditor::LayoutVisPoints() {
  // Entry i of VisPoints stands for point i of the envelope, and the hit tests and drags use one
  // index for both. Each entry also points into Envelope->Points, so after points are added or
  // removed those pointers hold again only once the layout is rebuilt.
  VisPoints.clear();
  if (!Envelope || Kind < 0) return;
  // At least 1, because std::clamp to 0..h - 1 below needs an upper bound that is not under the
  // lower one.
  const int h = std::max(ViewHeight(), 1);
  const int w = ViewWidth();
  const std::vector<TMEnvPoint>& points = Envelope->Points;
  VisPoints.reserve(points.size());
  double t = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Delta is the time since the previous point, so the running sum is the point's own time.
    t += points[i].Delta;
    TMEnvVisPoint v;
    v.X = TimeToX(t);
    v.Y = std::clamp(ValueToY(points[i].Value), 0, h - 1);
    v.Point = &points[i];
    // A tension handle belongs to the stretch that leads up to its point, so the first point has
    // none, and neither has a point whose stretch is a hold.
    if (i > 0 && ShowPoints && points[i].Curve != pcHold) {
      const TMEnvVisPoint& previous = VisPoints.back();
      const std::int64_t middle = (previous.X + v.X) / 2;
      if (middle >= -HandleMargin && middle < w + HandleMargin) {
        v.HandleX = middle;
        // Stairs put the handle halfway between the two points. Other curves put it on the curve
        // itself, at half the stretch: for a point at time 4 with Delta 2 the value is read at 3.
        // For a bipolar envelope ValueAt lies 0.5 below the values the view uses, hence the
        // addition.
        v.HandleY = points[i].Curve == pcStairs
                        ? (previous.Y + v.Y) / 2
                        : std::clamp(ValueToY(static_cast<float>(Envelope->ValueAt(t - points[i].Delta / 2) +
                                                                 (Envelope->Bipolar ? 0.5 : 0.0))),
                                     0, h - 1);
      }
    }
    VisPoints.push_back(v);
  }
}

// ---- Hit tests -------------------------------------------------------------------------------------

void TMEnvEditor::HitTestPoints(TPoint& P) {
  // The press, hint and drag code work from the hover fields set here. Points are tested first and
  // handles just when no point was hit, so a handle does not get in the way of a point. In step
  // editing the points are left out and the handles remain.
  HoverPoint = -1;
  HoverPart = HoverPartPoint;
  TCursor cursor = crAddPoint;
  std::int64_t best = NoHit;
  const auto within = [&P](std::int64_t X, std::int64_t Y) {
    return std::llabs(P.X - X) <= PointReach && std::llabs(P.Y - Y) <= PointReach;
  };
  // The layout is the last paint's: points deleted since then are not hit.
  const std::size_t count = Envelope ? std::min(VisPoints.size(), Envelope->Points.size()) : 0;
  if (!StepEditing) {
    for (std::size_t i = 0; i < count; ++i) {
      const TMEnvVisPoint& v = VisPoints[i];
      const std::int64_t d = DistanceSquared(P.X - v.X, P.Y - v.Y);
      // An equal distance passes, so of two points on the same pixel the later one is hit.
      if (!within(v.X, v.Y) || d > best) continue;
      best = d;
      HoverPoint = static_cast<int>(i);
      HoverPointPos = TPoint{static_cast<int>(v.X), static_cast<int>(v.Y)};
      cursor = crGrabPoint;
    }
  }
  if (HoverPoint < 0) {
    for (std::size_t i = 1; i < count; ++i) {
      const TMEnvVisPoint& v = VisPoints[i];
      if (v.HandleX == NoVisHandle) continue;
      const std::int64_t d = DistanceSquared(P.X - v.HandleX, P.Y - v.HandleY);
      if (!within(v.HandleX, v.HandleY) || d > best) continue;
      best = d;
      HoverPoint = static_cast<int>(i);
      HoverPart = HoverPartTension;
      // A point is taken at its centre, but a handle keeps the mouse position, from which
      // PressPoint starts the pointer capture.
      HoverPointPos = P;
      cursor = crMoveTension;
    }
  }
  if (!Frozen) SetViewCursor(cursor);
}

void TMEnvEditor::HitTestRegions(TPoint& P) {
  HoverRegion = NoRegion;
  TCursor cursor = Frozen ? crCross : crDefault;
  std::int64_t best = NoHit;
  for (const TWAVVisRegion& entry : VisRegions) {
    for (int edge = 0; edge < 2; ++edge) {
      const TRect& r = edge == 0 ? entry.Start : entry.End;
      if (r.Left == NoVisEdge) continue;
      // The widened rectangle decides whether an edge is hit, the plain one how near it is. A
      // mouse inside one handle has distance 0 and so beats a neighbour whose widened border it
      // also touches.
      const TRect reach{r.Left - RegionReachBefore, r.Top - RegionReachBefore, r.Right + RegionReachAfter,
                        r.Bottom + RegionReachAfter};
      if (!PointInRect(reach, P)) continue;
      const std::int64_t d = DistanceToRect(P, r);
      // Equal distances go to the later candidate, so where the two handles of one region overlap,
      // the end is taken and not the start.
      if (d > best) continue;
      best = d;
      HoverRegion = entry.Index;
      HoverRegionEdge = edge;
      cursor = crHandPoint;
    }
  }
  SetViewCursor(cursor);
}

// ---- Hints -----------------------------------------------------------------------------------------

void TMEnvEditor::ShowRegionHint(int Index) {
  if (!Sample) return;
  const TWAVRegion& r = Sample->GetRegion(Index);
  std::string text = "^^" + Sample->RegionName(Index) + "^";
  if (!r.Info.empty()) {
    text += r.Info;
  } else {
    text += FormatValue(TimeAxis, FrameToTime(r.Start));
    if (!r.IsMarker()) text += " to " + FormatValue(TimeAxis, FrameToTime(r.End));
  }
  DoShowHint(text);
}

void TMEnvEditor::ShowPositionHint(TShiftState, int X, int Y) {
  std::string text;
  FormatPointHint("", text, XToTime(X), static_cast<float>(YToValue(Y)));
  DoShowHint(text);
}

// ---- Dispatch by what is edited ----------------------------------------------------------------------

void TMEnvEditor::EnvVisualMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Kind == KindWaveform)
    WaveMouseDown(Button, Shift, X, Y);
  else if (Envelope)
    EnvMouseDown(Button, Shift, X, Y);
}

void TMEnvEditor::EnvVisualMouseMove(TShiftState Shift, int X, int Y) {
  if (Kind == KindWaveform)
    WaveMouseMove(Shift, X, Y);
  else if (Envelope)
    EnvMouseMove(Shift, X, Y);
}

void TMEnvEditor::EnvVisualMouseUp(TMouseButton, TShiftState Shift, int, int) {
  EnvVisual.SetMouseCapture(false);
  if (PointerCaptured) {
    // The pointer comes back on the handle where it now is.
    PointerCaptured = false;
    // The drag may have bent the curve since the last paint, so the handle's place is computed
    // anew before the pointer is put on it.
    LayoutVisPoints();
    if (HoverPoint >= 0 && HoverPoint < static_cast<int>(VisPoints.size())) {
      const TMEnvVisPoint& v = VisPoints[static_cast<std::size_t>(HoverPoint)];
      if (v.HandleX != NoVisHandle)
        SetMouseCaptureOrigin(
            EnvVisual.ClientToScreen(TPoint{static_cast<int>(v.HandleX), static_cast<int>(v.HandleY)}));
    }
    EndMouseCapture();
  }
  // Step drawing can leave points that are redundant for the shape. They go when the button is
  // released, unless Ctrl is held.
  if (StepEditing && Envelope && !(Shift & ssCtrl)) {
    const TUpdateScope update(*this, true, MEUpdate_Points);
    Envelope->RemoveRedundantPoints();
  }
  if (MouseIsDown) {
    MouseIsDown = false;
    InvalidateViews();
    UpdateScrollRange();
  }
  if (DragMode >= 0) {
    DragMode = DragNone;
    EnvVisual.Invalidate();
  }
  SetScrolling(false);
}

// ---- The waveform ----------------------------------------------------------------------------------

void TMEnvEditor::WaveMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A DragMode from 0 up means that a drag is running. A second button pressed during it is
  // ignored, so the drag keeps its mode and anchor.
  if (DragMode >= 0 || !Sample) return;
  // Scrolling and the menus come before the Frozen test below, so they work in a frozen view too,
  // where selecting and moving edges do not.
  if (Button == mbMiddle || (Button == mbLeft && (Shift & ssAlt))) {
    TimeScroller.StartDragFrom(EnvVisual, X, Y);
    return;
  }
  TPoint p{X, Y};
  HitTestRegions(p);
  const bool onEdge = HoverRegion != NoRegion;
  if (Button == mbRight) {
    PopupAtView(onEdge ? RegionMenu : WAVOptionsMenu, p);
    return;
  }
  if (Frozen || Button != mbLeft) return;

  // Ctrl or a double click on an edge selects the whole region, or clears the selection when it
  // already covers exactly that region.
  if (onEdge && (Shift & (ssCtrl | ssDouble))) {
    const TWAVRegion& r = Sample->GetRegion(HoverRegion);
    const int first = r.Start;
    // A region's last frame is included, while the selection ends at the time where the next frame
    // begins: frames 100 to 199 give the times of frames 100 and 200.
    const int last = Sample->RegionEnd(HoverRegion);
    int selFirst = 0;
    int selLast = 0;
    const bool covered = GetSelection(selFirst, selLast) && selFirst == first && selLast == last;
    const std::string name = Sample->RegionName(HoverRegion);
    if (!SaveUndo((covered ? "deselect " : "select ") + name, ufSelection)) return;
    {
      const TUpdateScope update(*this, false, MEUpdate_Selection);
      if (covered)
        SetSelection(-1, -1);
      else
        SetSelection(FrameToTime(first), FrameToTime(last + 1.0));
    }
    ShowSelectionHint();
    return;
  }
  if (onEdge) {
    const TWAVRegion& r = Sample->GetRegion(HoverRegion);
    if (!SaveUndo("move " + Sample->RegionName(HoverRegion), ufSampleInfo)) return;
    const double edge = HoverRegionEdge == 0 ? FrameToTime(r.Start) : FrameToTime(r.End + 1.0);
    // The anchor keeps the distance between mouse and edge, so the edge does not jump to the
    // mouse. An edge at 2.0 pressed at 2.1 gives 0.1, and moving to 2.6 puts the edge at 2.5
    // before snapping.
    DragAnchor = XToTime(X) - edge;
    DragMode = DragRegionEdge;
    WaveMouseMove(Shift, X, Y);
    SetScrolling(true);
    return;
  }
  if (Shift & ssShift) {
    // Shift with Ctrl shifts an existing selection. Shift alone, or with nothing selected, scrolls
    // the view, which changes no data and so saves no undo item.
    const bool shifting = (Shift & ssCtrl) && SelEnd != -1;
    if (shifting && !SaveUndo("shift selection", ufSelection)) return;
    DragMode = shifting ? DragShifting : DragScrolling;
    DragStartX = X;
    // What DragAnchor holds depends on the mode: here the selection's start or the scroll position
    // at the press, for selecting the end that stays, for a region edge the offset to the mouse.
    DragAnchor = shifting ? SelStart : TimeScroller.Position();
    SetViewCursor(crSizeWE);
    return;
  }
  if (!SaveUndo("select", ufSelection)) return;
  DragMode = DragSelecting;
  const double t = XToTime(X);
  // Ctrl, a double click or a missing selection starts a new one at the click. Otherwise the
  // present one is changed: with 2 to 6 selected, a click at 3 is nearer to 2, so 6 becomes the
  // anchor and 3 to 6 is selected.
  if ((Shift & (ssCtrl | ssDouble)) || SelEnd == -1)
    DragAnchor = SnapTime(Shift, t);
  else  // the end farther from the click stays, so a click moves the nearer end
    DragAnchor = std::fabs(t - SelStart) <= std::fabs(t - SelEnd) ? SelEnd : SelStart;
  WaveMouseMove(Shift, X, Y);
}

void TMEnvEditor::WaveMouseMove(TShiftState Shift, int X, int Y) {
  if (!Sample) return;
  switch (DragMode) {
    case DragSelecting: {
      // Snapping can lead beyond the sample, so the clamp comes after it.
      const double t = std::clamp(SnapTime(Shift, XToTime(X)), 0.0, TimeLength);
      // A click without movement selects nothing.
      if (t == DragAnchor && SelEnd == -1 && !(Shift & (ssCtrl | ssDouble))) return;
      {
        const TUpdateScope update(*this, false, MEUpdate_Selection);
        SetSelection(t, DragAnchor);
      }
      ShowSelectionHint();
      return;
    }
    case DragScrolling:
      // The position is worked out from the press and not from the previous move, so rounding does
      // not add up. Dragging 50 pixels to the left at 0.01 per pixel moves the view 0.5 later.
      TimeScroller.MoveTo(DragAnchor + (DragStartX - X) * TimePerPixel, true, true);
      return;
    case DragShifting: {
      const double length = SelEnd - SelStart;
      // It is the distance moved that is snapped, not the resulting start. The inner maximum keeps
      // the clamp's upper bound from falling below 0.
      const double s = std::clamp(DragAnchor - SnapTime(Shift, (DragStartX - X) * TimePerPixel), 0.0,
                                  std::max(TimeLength - length, 0.0));
      {
        const TUpdateScope update(*this, false, MEUpdate_Selection);
        SetSelection(s, s + length);
      }
      ShowSelectionHint();
      return;
    }
    case DragRegionEdge:
      MoveRegionEdge(Shift, X);
      return;
    default:
      break;
  }
  TPoint p{X, Y};
  HitTestRegions(p);
  if (HoverRegion != NoRegion)
    ShowRegionHint(HoverRegion);
  else
    ShowPositionHint(Shift, X, Y);
}

// Playback reads the loop and the regions: they change only inside the bracket.
void TMEnvEditor::MoveRegionEdge(TShiftState Shift, int X) {
  if (HoverRegion == NoRegion) return;
  const int length = SampleFrames();
  int f = std::max(TimeToFrame(SnapTime(Shift, XToTime(X) - DragAnchor)), 0);
  const bool whole = (Shift & ssShift) != 0;
  const TUpdateScope update(*this, false, MEUpdate_Region, true);
  TWAVRegion& r = Sample->GetRegion(HoverRegion);
  if (HoverRegionEdge == 0) {
    f = std::min(f, length - 1);
    if (whole && !r.IsMarker()) {
      // The region keeps its length: frames 100 to 199 of a sample with 1000 frames can start at
      // 1000 - 1 - 99 = 900 at the latest, which puts the end on 999.
      const int start = std::max(std::min(f, length - 1 - (r.End - r.Start)), 0);
      // End is changed first, because the shift is taken from the old Start.
      r.End += start - r.Start;
      r.Start = start;
    } else {
      r.Start = r.IsMarker() ? f : std::min(f, r.End);
    }
  } else if (!r.IsMarker()) {
    // f is the boundary after the region and End its last included frame, so one frame comes off.
    // This matches the 1.0 that WaveMouseDown adds when it sets the anchor.
    f = std::min(f - 1, length - 1);
    if (whole) {
      // The lower limit keeps Start from going below 0: a region from 100 to 199 cannot end before
      // frame 99.
      const int end = std::max(f, r.End - r.Start);
      r.Start += end - r.End;
      r.End = end;
    } else {
      r.End = std::max(f, r.Start);
    }
  }
  // Sorting comes last, since r refers to the region at its place before the sort. The loop is
  // left out of it.
  if (HoverRegion != LoopIndex) Sample->SortRegions(HoverRegion);
}

// ---- Envelopes -------------------------------------------------------------------------------------

void TMEnvEditor::EnvMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (MouseIsDown) return;
  TPoint p{X, Y};
  HitTestPoints(p);
  const bool alt = (Shift & ssAlt) != 0;
  // Alt with the left button scrolls just where no point or handle is hit, as on those it deletes
  // the point or resets the tension.
  if (!MapMode && (Button == mbMiddle || (Button == mbLeft && alt && HoverPoint < 0))) {
    TimeScroller.StartDragFrom(EnvVisual, X, Y);
    return;
  }
  if (Frozen) return;
  DragButton = Button;

  // In step editing a press draws wherever it lands, except on a tension handle, which can still
  // be dragged.
  if (StepEditing && !(HoverPoint >= 0 && HoverPart == HoverPartTension)) {
    BeginStepDrawing(Button, Shift, X, Y);
    return;
  }
  if (HoverPoint >= 0) {
    // False means that the press is finished: the menu was shown, or the undo item could not be
    // saved.
    if (!PressPoint(Button, alt)) return;
  } else if (Button == mbRight) {
    if (!AddPointAt(Shift, X, Y)) return;
  }

  if (Button == mbRight) EnvVisual.SetMouseCapture(true);
  if (HoverPoint >= 0) {
    // DragPoint measures the horizontal movement from this time.
    GrabTime = XToTime(HoverPointPos.X);
    ShowPointHint();
  }
}

void TMEnvEditor::BeginStepDrawing(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!SaveStateUndo("step editing", 0)) return;
  // These fields have to be set before the EnvMouseMove call below, which would hover and not draw
  // without MouseIsDown. NoColumn makes DrawSteps begin at X, so a press without movement draws a
  // step too.
  HoverPoint = -1;
  HoverPart = HoverPartStep;
  MouseIsDown = true;
  if (Button == mbRight) EnvVisual.SetMouseCapture(true);
  DragStartX = NoColumn;
  EnvMouseMove(Shift, X, Y);
  SetScrolling(true);
}

bool TMEnvEditor::PressPoint(TMouseButton Button, bool Alt) {
  const int i = HoverPoint;
  TMEnvPoint& point = Envelope->Points[static_cast<std::size_t>(i)];
  const bool onHandle = HoverPart == HoverPartTension;
  if (Button == mbRight && !onHandle) {
    InvalidateViews();
    // The menu's handlers work on MenuPoint, which keeps the index after HoverPoint is cleared.
    MenuPoint = i;
    const TPoint at{HoverPointPos.X + MenuOffset, HoverPointPos.Y + MenuOffset};
    HoverPoint = -1;
    PopupAtView(PointMenu, at);
    // The clicks that closed the menu are not the view's.
    if (HandleAllocated()) RemoveMouseMessage(Handle());
    return false;
  }
  if (onHandle && (Button == mbRight || (Button == mbLeft && Alt))) {
    if (!SaveStateUndo("default tension", 0)) return false;
    {
      const TUpdateScope update(*this, false, MEUpdate_Points);
      // Added points take LastTension, so the default applies to the next ones too.
      LastTension = 0;
      point.Tension = 0;
      Envelope->Changed();
    }
    ShowPointHint();
    // With MouseIsDown set and no hover point, mouse moves do nothing until the button is
    // released, so this press cannot turn into a drag.
    HoverPoint = -1;
    MouseIsDown = true;
    InvalidateViews();
  } else if (Button == mbLeft && Alt) {
    // The model refuses the fixed points; the undo item stands all the same.
    if (!SaveStateUndo("delete point", 0)) return false;
    {
      const TUpdateScope update(*this, true, MEUpdate_Points);
      Envelope->DeletePoint(i);
    }
    HoverPoint = -1;
    MouseIsDown = true;
    InvalidateViews();
  } else if (Button == mbLeft && onHandle) {
    if (!SaveStateUndo("move tension", 0)) return false;
    BeginMouseCapture(EnvVisual.ClientToScreen(HoverPointPos));
    // Records whether the capture took hold. If so, EnvVisualMouseUp ends it and puts the pointer
    // back on the handle.
    PointerCaptured = MouseCaptureActive();
    MouseIsDown = true;
    SetScrolling(true);
    InvalidateViews();
  } else if (Button == mbLeft) {
    if (!SaveStateUndo("move point", 0)) return false;
    const TPoint screen = EnvVisual.ClientToScreen(HoverPointPos);
    // The pointer is put on the point's centre. DragPoint takes the value straight from the
    // mouse's Y, so a press a few pixels off would otherwise make the point jump.
    SetCursorPos(screen.X, screen.Y);
    MouseIsDown = true;
    SetScrolling(true);
    InvalidateViews();
  }
  return true;
}

bool TMEnvEditor::AddPointAt(TShiftState Shift, int X, int Y) {
  if (!SaveStateUndo("add point", 0)) return false;
  {
    const TUpdateScope update(*this, true, MEUpdate_Points);
    double value = YToValue(Y);
    double t = XToTime(X);
    if (SnapOn && !(Shift & ssAlt)) {
      SnapValue(ValueAxis, value);
      t = SnapTime(Shift, t);
    }
    // The new point becomes the hover point, so the same press goes on to drag it. The index is
    // tested before it is used.
    HoverPoint = Envelope->InsertPoint(t, static_cast<float>(value));
    if (HoverPoint >= 0 && HoverPoint <= Envelope->Last()) {
      TMEnvPoint& added = Envelope->Points[static_cast<std::size_t>(HoverPoint)];
      added.Tension = LastTension;
      added.Curve = LastCurve;
    }
    Envelope->Changed();
  }
  HoverPart = HoverPartPoint;
  HoverPointPos = TPoint{X, Y};
  MouseIsDown = true;
  InvalidateViews();
  SetViewCursor(crGrabPoint);
  SetScrolling(true);
  return true;
}

void TMEnvEditor::EnvMouseMove(TShiftState Shift, int X, int Y) {
  if (Frozen) {
    const double t = std::clamp(static_cast<double>(static_cast<float>(XToTime(X))), 0.0, TimeLength);
    const double v = Envelope->ValueAt(t) + (Bipolar ? 0.5 : 0.0);
    DoShowHint("^^In: " + FormatValue(TimeAxis, t) + " out: " + FormatValue(ValueAxis, v) + "^");
    return;
  }
  if (MouseIsDown) {
    // HoverPoint is -1 after a press that has already done its work. A tension drag also needs an
    // index above 0, because DragTension reads the point before.
    const bool valid = HoverPoint >= 0 && HoverPoint <= Envelope->Last();
    if (HoverPart == HoverPartPoint && valid)
      DragPoint(Shift, X, Y);
    else if (HoverPart == HoverPartTension && valid && HoverPoint > 0)
      DragTension(Shift);
    else if (HoverPart == HoverPartStep && StepEditing)
      DrawSteps(Shift, X, Y);
    return;
  }
  TPoint p{X, Y};
  HitTestPoints(p);
  if (HoverPoint >= 0)
    ShowPointHint();
  else
    ShowPositionHint(Shift, X, Y);
}

// Shift alone moves the point in time, Ctrl alone changes its value. With neither or both, time
// and value follow the mouse, and with both held nothing snaps.
void TMEnvEditor::DragPoint(TShiftState Shift, int X, int Y) {
  const int i = HoverPoint;
  const bool ctrl = (Shift & ssCtrl) != 0;
  const bool shift = (Shift & ssShift) != 0;
  const bool both = ctrl && shift;
  const TMEnvPoint& point = Envelope->Points[static_cast<std::size_t>(i)];
  const double pointTime = Envelope->PointTime(i);
  double dt = 0;
  if (!ctrl || shift) {
    dt = XToTime(X) - GrabTime;
    // The target time is snapped, not the distance: a point at 1.0 dragged by 0.2 whose target
    // snaps to 1.25 moves by 0.25.
    if (SnapOn && !both) dt = SnapTime(Shift, pointTime + dt) - pointTime;
  }
  double v = point.Value;
  if (!shift || ctrl) {
    v = YToValue(Y);
    if (SnapOn && !both && !(Shift & ssAlt)) SnapValue(ValueAxis, v);
  }
  if (dt != 0 || static_cast<float>(v) != point.Value) {
    const TUpdateScope update(*this, true, MEUpdate_Points);
    Envelope->MovePoint(i, SlidePoints, point.Delta + dt, static_cast<float>(v));
    // GrabTime advances by what the point really moved. If MovePoint stops it short, the rest
    // stays in the next dt, so the point keeps its relation to the mouse.
    GrabTime += Envelope->PointTime(i) - pointTime;
  }
  InvalidateViews();
  ShowPointHint();
}

void TMEnvEditor::DragTension(TShiftState Shift) {
  const std::size_t i = static_cast<std::size_t>(HoverPoint);
  TMEnvPoint& point = Envelope->Points[i];
  // The sign flips on a falling stretch: a mouse delta of 20 takes a tension of 0.5 to 0.6 when
  // the curve rises to the point, and to 0.4 when it falls.
  const double direction = point.Value < Envelope->Points[i - 1].Value ? -1 : 1;
  GetMouseDelta();
  const double pixels = (Shift & ssCtrl) ? FineTensionPixels : TensionPixels;
  const float tension =
      static_cast<float>(std::clamp(point.Tension + MouseDelta().Y * direction / pixels, -1.0, 1.0));
  LastTension = tension;
  if (tension != point.Tension) {
    const TUpdateScope update(*this, false, MEUpdate_Points);
    point.Tension = tension;
    Envelope->Changed();
  }
  LastCurve = point.Curve;
  InvalidateViews();
  ShowPointHint();
}

// Handles each pixel column from the last one to X, so a fast mouse leaves no gaps. The left
// button without Alt draws; otherwise the points in the columns are removed.
void TMEnvEditor::DrawSteps(TShiftState Shift, int X, int Y) {
  const float v = static_cast<float>(YToValue(Y));
  if (DragStartX == NoColumn) {
    DragStartX = X;
    StepLastValue = v;
  }
  const bool alt = (Shift & ssAlt) != 0;
  const bool drawing = DragButton == mbLeft && !alt;
  const bool pulse = (Shift & ssShift) || (Shift & ssMiddle);
  // The reach to each side of a column: with a grid step of 0.25 it is 0.1875.
  const double window = StepWindow * Axes[TimeAxis].Step;
  const int from = DragStartX;
  const int direction = X >= from ? 1 : -1;
  {
    const TUpdateScope update(*this, true, MEUpdate_Points);
    for (int x = from;; x += direction) {
      double t = XToTime(x);
      if (t >= 0 && t <= TimeLength) {
        SnapValue(TimeAxis, t);
        // Columns in between lie on a line from the last value to the new one: from 0.2 at column
        // 10 to 0.6 at column 14, column 11 gets 0.3. Without movement the division would be by
        // zero, so v is taken directly.
        double value = X == from ? v : StepLastValue + (v - StepLastValue) * double(x - from) / (X - from);
        if (SnapOn && !alt) SnapValue(ValueAxis, value);
        // The points in the column's window, latest first so that deleting keeps the earlier indices.
        std::vector<int> inWindow;
        double time = 0;
        for (int j = 0; j <= Envelope->Last(); ++j) {
          time += Envelope->Points[static_cast<std::size_t>(j)].Delta;
          if (time > t - window && time < t + window) inWindow.push_back(j);
        }
        // What stays: the points the model may not delete and, while drawing, the first point at the
        // column's own time. That one takes the drawn value, else the last point that may not go; every
        // other point in the window goes, so no old value is left beside the drawn one.
        std::vector<bool> stays(inWindow.size());
        int atColumn = -1;
        int lastFixed = -1;
        for (std::size_t k = 0; k < inWindow.size(); ++k) {
          const int j = inWindow[k];
          const bool fixed = !Envelope->CanDelete(j);
          if (fixed) lastFixed = j;
          if (drawing && atColumn < 0 && std::fabs(Envelope->PointTime(j) - t) <= PointTimeTolerance) {
            atColumn = j;
            stays[k] = true;
          }
          if (fixed) stays[k] = true;
        }
        int reused = atColumn >= 0 ? atColumn : lastFixed;
        for (std::size_t k = inWindow.size(); k-- > 0;) {
          if (stays[k]) continue;
          Envelope->DeletePoint(inWindow[k]);
          // Deleting an earlier point moves the reused one down: with index 5 reused and 3 deleted
          // it becomes 4.
          if (reused > inWindow[k]) --reused;
        }
        if (drawing) {
          if (reused >= 0) {
            const TMEnvPoint& p = Envelope->Points[static_cast<std::size_t>(reused)];
            // Delta is passed unchanged, so the point takes the value and keeps its time, even
            // when it is a fixed point beside the column.
            Envelope->MovePoint(reused, false, p.Delta, static_cast<float>(value));
          } else {
            const int n = Envelope->InsertPoint(t, static_cast<float>(value));
            if (n >= 0 && n <= Envelope->Last()) {
              TMEnvPoint& added = Envelope->Points[static_cast<std::size_t>(n)];
              // A pulse is a flat step, so it ignores the remembered shape. This concerns inserted
              // points; a reused one keeps its own tension and curve.
              added.Tension = pulse ? 0.0f : LastTension;
              added.Curve = pulse ? pcHold : LastCurve;
            }
          }
        }
      }
      if (x == X) break;
    }
    Envelope->Changed();
  }
  InvalidateViews();
  HoverPoint = -1;
  // The next move starts again from this column and value, which joins the two pieces of the
  // stroke.
  DragStartX = X;
  StepLastValue = v;
}

}  // namespace orv
