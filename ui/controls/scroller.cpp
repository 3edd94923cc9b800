/*
 * Turns mouse drags into a position or a selected span of a value range, and that span back into a
 * knob on the track. `StartDrag` picks the drag mode and sets the anchor and grab offset; `DragTo`
 * then runs once at the press and on each move until `EndDrag` clears the mode. Values go through
 * `ClampValue`, and `ValueToPixel` and `PixelToValue` convert between the range and the track.
 * With `nbCanSelect` the selection gives the knob its length; otherwise `UpdateKnobSize` works it
 * out.
 */
#include "ui/controls/scroller.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "audio/base/float_math.h"
#include "ui/base/mouse_capture.h"

namespace orv {

namespace {

constexpr double DefaultMin = 0, DefaultMax = 100;
// The widest edge zone of a selection knob, and the share of the knob it takes when shorter.
constexpr int MaxEdgeZone = 6;
constexpr int EdgeZoneDivisor = 3;
// A pan step of a zooming drag is at most this share of the range.
constexpr double PanRangeDivisor = 4;

// Value within Low..High; Low wins where the two cross.
double Limit(double Value, double Low, double High) { return std::max(Low, std::min(Value, High)); }

}  // namespace

void TScrollerKnob::MouseMove(TShiftState Shift, int X, int Y) {
  TBarKnob::MouseMove(Shift, X, Y);
  const auto& bar = static_cast<const TQuickScroller&>(Bar_);
  const int zone = bar.KnobZone(bar.Orientation() == trVertical ? Y : X);
  SetCursor(zone == KnobZoneStart || zone == KnobZoneEnd ? crSizeWE : crDefault);
}

TQuickScroller::TQuickScroller() {
  SetKnob(std::make_unique<TScrollerKnob>(*this));
  LineSize = 1.0;
  PageSize = 10.0;
  SetMinMax(DefaultMin, DefaultMax);
}

std::unique_ptr<TBarArrowButton> TQuickScroller::MakeArrow() {
  return std::make_unique<TQuickScrollerButton>(*this);
}

void TQuickScroller::SetMinMax(double AMin, double AMax) { ApplyRange(AMin, AMax, false); }

void TQuickScroller::SetSelMin(double Value) {
  if (Value == SelMin_) return;
  // The minimum can't exceed the range: 150 on a range of 0 to 100 is stored as 100. The length is
  // then set again so that it takes the new minimum into account.
  SelMin_ = std::min(Value, Max_ - Min_);
  SetSelLength(SelLength_);
}

double TQuickScroller::ClampValue(double Value) const {
  if (std::isnan(Value)) return Min_;
  const bool wrap = Endless() && std::isfinite(Value);
  // Both ends count as separate places, hence the + 1: with 0 to 9 the span is 10, so 12 wraps to
  // 2 and -1 to 9. Without wrapping, the selection must fit: with 0 to 100 and a length of 20, 95
  // becomes 80.
  const double span = Max_ - Min_ + 1;
  if (Value < Min_) {
    Value = wrap ? Value + std::ceil((Min_ - Value) / span) * span : Min_;
  } else if (Value > Max_ - SelLength_) {
    Value =
        wrap ? (Value > Max_ ? Value - std::ceil((Value - Max_) / span) * span : Value) : Max_ - SelLength_;
  }
  // A selection longer than the range (after the range shrank) still starts inside it.
  return Limit(Value, Min_, Max_);
}

void TQuickScroller::SetSelection(double Start, double Stop) {
  StopSmoothingNow();
  // `ClampValue` holds back by the selection length, so the old length must be gone before the two
  // ends are clamped. The start is clamped again with the new length: for 0 to 100 and a minimum
  // of 10, a selection of 95 to 98 becomes 90 to 100.
  SelLength_ = 0;
  Start = ClampValue(Start);
  Stop = ClampValue(Stop);
  if (Start > Stop) std::swap(Start, Stop);
  SelLength_ = Stop - Start <= SelMin_ ? SelMin_ : Stop - Start;
  SetPosition(ClampValue(Start));
  if (Options() & nbUpdateOnChange) Update();
  FireChange();
}

// --- pixels ----------------------------------------------------------------------------------------

int TQuickScroller::ValueToPixel(double Value) const {
  if (MoveMax_ == MoveMin_) return TrackStart_;
  // The knob's travel allowance is left out of the track. With a start of 10, a length of 200, a
  // travel of 20 and a range of 0 to 100, the value 50 gives 10 + 50 * 180 / 100 = 100, and
  // `PixelToValue` turns 100 back into 50.
  return TrackStart_ + Round((Value - MoveMin_) * (TrackLength_ - KnobTravel_) / (MoveMax_ - MoveMin_));
}

double TQuickScroller::PixelToValue(int X) const {
  const int room = TrackLength_ - KnobTravel_;
  // A bar of no length, or a knob as long as the track, has no pixel for any other value.
  if (room <= 0) return Min_;
  return MoveMin_ + (MoveMax_ - MoveMin_) * (X - TrackStart_) / room;
}

void TQuickScroller::PlaceKnob(double OldPosition) {
  int offset;
  int length = KnobLength_;
  if (!(Options() & nbCanSelect)) {
    offset = ValueToPixel(Limit(Position_, MoveMin_, MoveMax_));
  } else {
    const double last = MoveMax_ - SelLength_ > 0 ? MoveMax_ - SelLength_ : 0;
    const double p = Limit(std::min(Position_, last), MoveMin_, MoveMax_);
    offset = std::min(ValueToPixel(p), TrackStart_ + TrackLength_ - 1);
    const double e = std::min(p + SelLength_, MoveMax_);
    // The knob reaches one pixel beyond the selection on either side, and an empty selection still
    // gets one pixel between them. On a 200 pixel track from 0 for 0 to 100, a position of 25 with
    // a length of 50 gives an offset of 50, a length of 102 and a knob starting at 49.
    length = std::max(ValueToPixel(e) - offset, 1) + 2;
    KnobLength_ = length;
  }
  SetKnobSpan(offset - 1, length);
  KnobOffset_ = offset - TrackStart_;
  if (Options() & nbShowNumber) {
    SetKnobText(std::to_string(Round(Position_)));
    if (Position_ != OldPosition) InvalidateKnob();
  }
}

void TQuickScroller::UpdateKnobSize() {
  if (!Parent()) {
    SetPosition(Position_);
    return;
  }
  if (Options() & nbCanSelect) {
    // The selection gives the knob its length.
    KnobTravel_ = 0;
    UpdateKnobVisibility();
  } else {
    // One value's share of the track plus two border pixels: 300 pixels for 0 to 99 give 3 + 2 =
    // 5. The minimum is taken for the end of the range with the larger magnitude.
    int size = Round(TrackLength_ / (MoveMax_ - Min_ + 1)) + 2;
    const double magnitude = std::max(std::fabs(Min_), std::fabs(Max_));
    size = std::max(size, MinimumKnobSize(Round(magnitude)));
    if (OnSetKnobWidth) OnSetKnobWidth(*this, size);
    ApplyKnobSize(size);
  }
  MoveTo(Position_, true, true);
}

void TQuickScroller::FinishLayout() {
  SetPosition(Position_);
  UpdateKnobSize();
}

// --- dragging --------------------------------------------------------------------------------------

int TQuickScroller::KnobZone(int Along) const {
  if (!(Options() & nbCanSelect)) return KnobZoneMiddle;
  // A third of the knob, from 1 to 6 pixels, so a middle remains between the edges: a knob of 12
  // has edges of 4 pixels, one of 30 has edges of 6.
  const int e = std::min(MaxEdgeZone, std::max(KnobLength_ / EdgeZoneDivisor, 1));
  if (Along >= KnobLength_ - e) return KnobZoneEnd;
  if (Along < e) return KnobZoneStart;
  return KnobZoneMiddle;
}

// With `nbCanSelect`, the right button, or the left without Alt on a positive zone or with Ctrl,
// drags a selection edge. Otherwise any button but the left, or Alt, starts a relative drag, and a
// plain left press moves the knob. A right press with a pop-up menu starts nothing.
void TQuickScroller::StartDrag(TMouseButton Button, TShiftState Shift, int X, int Y, int Zone) {
  if (Button == mbRight && PopupMenu()) return;
  TakeMouse();
  const bool relative = Button != mbLeft || (Shift & ssAlt);
  const bool newSelection = Button == mbRight || (Shift & ssCtrl);
  if ((Options() & nbCanSelect) && (Button == mbRight || ((Zone > 0 || (Shift & ssCtrl)) && !relative))) {
    DragMode_ = ScrollerEdgeDrag;
    if (newSelection) {
      GrabOffset_ = 0;
      Anchor_ = PixelToValue(Vertical() ? Y : X);
    } else if (Zone == KnobZoneEnd) {
      // The start stays where it is.
      GrabOffset_ += KnobLength_ - 2;
      Anchor_ = Position_;
    } else {
      // The end stays where it is. Dragging the start past it is fine, since `SetSelection` swaps
      // ends given in the wrong order.
      Anchor_ = Position_ + SelLength_;
    }
  } else if (relative) {
    DragMode_ = ScrollerRelativeDrag;
    BeginMouseCapture(ClientToScreen(TPoint{X, Y}));
    Anchor_ = Position_;
    if (LinkedScroller) {
      LinkedScroller->Anchor_ = LinkedScroller->Position_;
    } else {
      SelLengthAtStart_ = SelLength_;
      Anchor_ = Position_ + SelLength_ / 2;
      ZoomAccumulator_ = 0;
    }
  } else {
    DragMode_ = ScrollerKnobDrag;
  }
  InvalidateKnob();
  DragTo(Shift, X, Y);
}

void TQuickScroller::StartDragFrom(TControl& Source, int X, int Y) {
  const TPoint p = ScreenToClient(Source.ClientToScreen(TPoint{X, Y}));
  StartDrag(mbMiddle, 0, p.X, p.Y, KnobZoneNone);
}

void TQuickScroller::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TValueBar<double>::MouseDown(Button, Shift, X, Y);
  if (DragMode_ != NoBarDrag || !Knob().Visible()) return;
  // The knob centres on the pointer.
  GrabOffset_ = -((KnobLength_ - 2) / 2);
  StartDrag(Button, Shift, X, Y, KnobZoneNone);
}

void TQuickScroller::KnobMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (DragMode_ != NoBarDrag) return;
  const int along = Vertical() ? Y : X;
  // The knob starts one pixel before its value, so 1 - along leads from the pointer to the value's
  // pixel: a knob at 49 grabbed at 20 gives 69 - 19 = 50, and the value doesn't jump at the press.
  GrabOffset_ = (Options() & nbSlideKnob) ? 1 - along : -(KnobTravel_ / 2);
  StartDrag(Button, Shift, Knob().Left() + X, Knob().Top() + Y, KnobZone(along));
}

void TQuickScroller::ArrowDrag(TMouseButton Button, TShiftState Shift, int X, int Y) {
  StartDrag(Button, Shift, X, Y, KnobZoneNone);
}

void TQuickScroller::MouseMove(TShiftState Shift, int X, int Y) {
  TValueBar<double>::MouseMove(Shift, X, Y);
  if (DragMode_ != NoBarDrag) DragTo(Shift, X, Y);
}

void TQuickScroller::DragTo(TShiftState Shift, int X, int Y) {
  const TFlagScope noWrap(EndlessSuspended_);
  if (Vertical()) std::swap(X, Y);
  switch (DragMode_) {
    case ScrollerKnobDrag:
      MoveTo(PixelToValue(X + GrabOffset_), true, true);
      break;
    case ScrollerEdgeDrag:
      SetSelection(Anchor_, PixelToValue(X + GrabOffset_));
      break;
    case ScrollerRelativeDrag:
      RelativeDrag(Shift);
      break;
    default:
      break;
  }
}

void TQuickScroller::RelativeDrag(TShiftState Shift) {
  GetMouseDelta();
  TPoint delta = MouseDelta();
  // X becomes the motion across the bar, Y the motion along it.
  if (!Vertical()) std::swap(delta.X, delta.Y);
  const double across = delta.X, along = delta.Y;
  if (TQuickScroller* linked = LinkedScroller) {
    linked->Anchor_ -= across * linked->MoveSpeed;
    linked->MoveTo(linked->Anchor_, true, true);
  } else if (Options() & nbCanSelect) {
    // Up zooms in, down zooms out; unless Ctrl is held, motion along the bar pans.
    ZoomAccumulator_ -= delta.X;
    // The length comes from the total motion and the length at the start, so moving back restores
    // it without drift. With a `MoveSpeed` of 0.01, a total of 100 doubles the selection and -100
    // halves it.
    const double factor = std::exp2(ZoomAccumulator_ * static_cast<double>(MoveSpeed));
    double length = factor * SelLengthAtStart_;
    if (!(length > SelMin_)) length = SelMin_;
    const double half = length / 2;
    if (!(Shift & ssCtrl)) {
      // Panning slows as the selection gets shorter: each unit moves by half its length times
      // `MoveSpeed`, with that half capped at a quarter of the range.
      const double step = std::min((Max_ - Min_) / PanRangeDivisor, half);
      Anchor_ = Limit(Anchor_ - along * step * MoveSpeed, Min_ - half, Max_ + half);
    }
    // The anchor may run past the ends by half a length, but the centre may not. If the length
    // exceeds the range, the low limit wins and `SetSelection` cuts the end: 160 on 0 to 100
    // selects 0 to 100.
    const double centre = Limit(Anchor_, Min_ + half, Max_ - half);
    SetSelection(centre - half, centre + half);
    return;
  }
  Anchor_ -= along * MoveSpeed;
  MoveTo(Anchor_, true, true);
}

void TQuickScroller::EndDrag() {
  const bool relative = DragMode_ == ScrollerRelativeDrag;
  // Cleared before the release event, so a handler finds no drag in progress; the mode is
  // remembered above because the capture is ended last.
  DragMode_ = NoBarDrag;
  InvalidateKnob();
  if (Options() & nbUpdateOnChange) Update();
  FireRelease(*this);
  if (relative) EndMouseCapture();
}

}  // namespace orv
