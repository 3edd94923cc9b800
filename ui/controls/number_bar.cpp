#include "ui/controls/number_bar.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "audio/base/float_math.h"
#include "ui/base/mouse_capture.h"

namespace orv {

namespace {

// The accumulator of a relative drag counts sixteenths of a value.
constexpr int AccumulatorShift = 4;
constexpr int DefaultMin = 0, DefaultMax = 100;

int Saturate(long long Value) {
  return static_cast<int>(
      std::clamp<long long>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

TNumBar::TNumBar() {
  SetKnob(std::make_unique<TKnob>(*this));
  SetRange(DefaultMin, DefaultMax);
}

std::unique_ptr<TBarArrowButton> TNumBar::MakeArrow() { return std::make_unique<TNumBarButton>(*this); }

void TNumBar::SetRange(int AMin, int AMax) { ApplyRange(AMin, AMax, true); }

void TNumBar::UpdateKnobSize() {
  if (!Parent()) {
    SetPosition(Position_);
    return;
  }
  // The divisor counts from Min: a narrowed move range keeps the knob of the whole range.
  long long size = TrackLength_ / (static_cast<long long>(MoveMax_) - Min_ + 1) + 2;
  const long long magnitude = std::max(std::llabs(Min_), std::llabs(Max_));
  size = std::max<long long>(size, MinimumKnobSize(magnitude));
  int width = Saturate(size);
  if (OnSetKnobWidth) OnSetKnobWidth(*this, width);
  ApplyKnobSize(width);
  MoveTo(Position_, true, true);
}

void TNumBar::PlaceKnob(int OldPosition) {
  int offset = TrackStart_;
  if (MoveMin_ != MoveMax_) {
    const int p = std::clamp(Position_, MoveMin_, MoveMax_);
    // At the ends the knob reaches one pixel beyond the track, over its frame.
    offset = Round((static_cast<double>(p) - MoveMin_) * (TrackLength_ - KnobTravel_) /
                   (static_cast<double>(MoveMax_) - MoveMin_)) +
             TrackStart_ - 1;
  }
  SetKnobStart(offset);
  if (Options() & nbShowNumber) {
    SetKnobText(std::to_string(Position_));
    if (Position_ != OldPosition) InvalidateKnob();
  }
}

// --- dragging --------------------------------------------------------------------------------------

void TNumBar::StartDrag(int Mode, int X, int Y) {
  if (Mode == mbRight || Mode == mbMiddle) {
    // The right button belongs to the pop-up menu when there is one.
    if (Mode == mbRight && PopupMenu()) return;
    BeginMouseCapture(ClientToScreen(TPoint{X, Y}));
    Accumulator_ = static_cast<long long>(Position_) << AccumulatorShift;
    if (TNumBar* linked = LinkedNumBar) {
      linked->Accumulator_ = static_cast<long long>(linked->Position_) << AccumulatorShift;
      linked->DragMode_ = LinkedBarDrag;
      linked->InvalidateKnob();
    }
  }
  BeginDrag(Mode);
  DragTo(X, Y);
}

void TNumBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TValueBar<int>::MouseDown(Button, Shift, X, Y);
  if (DragMode_ != NoBarDrag || !Knob().Visible()) return;
  GrabOffset_ = 0;
  StartDrag(Button, X, Y);
}

void TNumBar::KnobMouseDown(TMouseButton Button, TShiftState, int X, int Y) {
  const int along = Vertical() ? Y : X;
  GrabOffset_ = (Options() & nbSlideKnob) ? KnobTravel_ / 2 + 1 - along : 0;
  StartDrag(Button, Knob().Left() + X, Knob().Top() + Y);
}

void TNumBar::ArrowDrag(TMouseButton Button, TShiftState, int X, int Y) { StartDrag(Button, X, Y); }

void TNumBar::MouseMove(TShiftState Shift, int X, int Y) {
  TValueBar<int>::MouseMove(Shift, X, Y);
  if (DragMode_ >= 0) DragTo(X, Y);
}

void TNumBar::DragTo(int X, int Y) {
  const TFlagScope noWrap(EndlessSuspended_);
  if (Vertical()) std::swap(X, Y);
  if (DragMode_ == 0) {
    const int room = TrackLength_ - KnobTravel_;
    // A track no longer than its knob has no pixel for any other value.
    int value = Min_;
    const int knobCentre = KnobTravel_ / 2;  // in whole pixels
    if (room > 0)
      value = Round((static_cast<double>(X) + GrabOffset_ - TrackStart_ - knobCentre) *
                        (static_cast<double>(MoveMax_) - MoveMin_) / room +
                    MoveMin_);
    MoveTo(value, true, true);
    return;
  }
  GetMouseDelta();
  TPoint delta = MouseDelta();
  // Y becomes the motion along the bar, X the motion across it.
  if (!Vertical()) std::swap(delta.X, delta.Y);
  Accumulator_ -= static_cast<long long>(delta.Y) * MoveSpeed;
  MoveTo(Saturate(Accumulator_ >> AccumulatorShift), true, true);
  if (TNumBar* linked = LinkedNumBar) {
    linked->Accumulator_ -= static_cast<long long>(delta.X) * linked->MoveSpeed;
    linked->MoveTo(Saturate(linked->Accumulator_ >> AccumulatorShift), true, true);
  }
}

void TNumBar::EndDrag() {
  const bool relative = DragMode_ == mbRight || DragMode_ == mbMiddle;
  DragMode_ = NoBarDrag;
  InvalidateKnob();
  if (TNumBar* linked = LinkedNumBar) {
    linked->DragMode_ = NoBarDrag;
    linked->InvalidateKnob();
  }
  FireRelease(*this);
  if (relative) EndMouseCapture();
}

}  // namespace orv
