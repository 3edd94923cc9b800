#include "ui/controls/wheels.h"

#include <algorithm>
#include <climits>

#include "platform/forms/system_colors.h"
#include "ui/base/frame_painters.h"
#include "ui/base/mouse_capture.h"
#include "ui/base/quick_timers.h"

namespace orv {

namespace {

// One wheel is pressed at a time, so the press state is shared by all of them.
int PressValue = NoDefaultValue;
bool DetentsOff = false;

int ClampToInt(std::int64_t V) { return static_cast<int>(std::clamp<std::int64_t>(V, INT_MIN, INT_MAX)); }

}  // namespace

int WheelPressValue() { return PressValue; }

TCustomWheel::TCustomWheel() {
  SetBounds(Left(), Top(), 29, 29);
  Max = 65536;
  SetParentColor(true);
}

TCustomWheel::~TCustomWheel() {
  if (InPress_) EndPress(false);
}

void TCustomWheel::SetHotSideX(int Value) {
  HotSideX_ = Value;
  CalcClientRect();
}

void TCustomWheel::SetHotSideY(int Value) {
  HotSideY_ = Value;
  CalcClientRect();
}

void TCustomWheel::CalcClientRect() {
  ClientRectRef() = TRect{-HotSideX_, -HotSideY_, Width() + HotSideX_, Height() + HotSideY_};
}

void TCustomWheel::SetSlowMotionDiv(int Value) {
  SlowMotionDiv_ = static_cast<TSlowMotionDiv>(std::clamp<int>(Value, SlowMotionDivMin, SlowMotionDivMax));
}

void TCustomWheel::SetOptions(TWheelOptions Value) {
  Options_ = Value;
  SetDefaultValue(DefaultValue_);
}

void TCustomWheel::SetMouseButton(TMouseButton Value) {
  MouseButton_ = Value;
  SlowMotionShift_ = Value == mbLeft ? (ssCtrl | ssRight) : (ssCtrl | ssLeft);
}

void TCustomWheel::SetDefaultValue(int V) {
  TCustomSelector::SetDefaultValue(V);
  if ((Options_ & wwPause) && V != NoDefaultValue) Detents_.assign(1, V);
}

void TCustomWheel::ChangeValue(int V, bool Notify) {
  V = std::clamp(V, Min, std::max(Min, Max));
  if (V == Value_) return;
  Value_ = V;
  ValueChanged();
  if (Notify && OnChange) OnChange(*this);
}

void TCustomWheel::SetDetents(std::span<const int> Values) { Detents_.assign(Values.begin(), Values.end()); }

bool TCustomWheel::IsAtDetent() const {
  return std::find(Detents_.begin(), Detents_.end(), Value_) != Detents_.end();
}

int TCustomWheel::GetRepeatInterval(bool) { return WheelRepeatInterval; }

float TCustomWheel::ValueFraction() const {
  // An empty range has no fraction: such a wheel shows its lowest position.
  if (Max <= Min) return 0.0f;
  return static_cast<float>(static_cast<double>(std::int64_t{Value_} - Min) /
                            static_cast<double>(std::int64_t{Max} - Min));
}

void TCustomWheel::DrawWheelBackground(const TRect& Area, TDIB& Image) {
  if (!(QuickFlags & qfCanvasBackground))
    FillRectColor(Image.GetDC(), Area, GetParentColor(*this, ColorToRGB(Color())));
  DrawParentBackground(Area, Image);
}

std::int64_t TCustomWheel::Travel(int V) const {
  return (std::int64_t{V} - Min) * SlowMotionDiv_ * WheelStepUnits;
}

std::int64_t TCustomWheel::DetentTravel() const {
  return std::int64_t{MoveSpeed} * WheelDetentPixels * SlowMotionDiv_;
}

void TCustomWheel::ResetTravel() {
  const std::int64_t at = Travel(Value_);
  Accumulator_ = at;
  AtDetent_ = false;
  if (DetentsOff) return;
  for (int d : Detents_) {
    const std::int64_t a = Travel(d);
    if (a > at) continue;
    Accumulator_ += DetentTravel();
    if (a == at) AtDetent_ = true;
  }
}

void TCustomWheel::MoveBy(int Delta, TShiftState Shift) {
  if (Delta == 0) return;
  std::int64_t step = std::int64_t{Delta} * MoveSpeed;
  if (!(Shift & SlowMotionShift_)) step *= SlowMotionDiv_;
  Accumulator_ += step;
  if (AtDetent_) {
    // Leaving a detent takes no travel in either direction.
    if (step < 0) Accumulator_ -= DetentTravel();
    AtDetent_ = false;
  }
  std::int64_t p = Accumulator_;
  if (!DetentsOff) {
    for (int d : Detents_) {
      const std::int64_t a = Travel(d);
      if (p < a + DetentTravel()) {
        if (a <= p) p = a;
        break;
      }
      p -= DetentTravel();
    }
  }
  ChangeValue(ClampToInt(p / (std::int64_t{SlowMotionDiv_} * WheelStepUnits) + Min), true);
}

void TCustomWheel::Step() {
  ChangeValue(ClampToInt(std::int64_t{Value_} + std::int64_t{std::max(MoveSpeed >> 4, 1)} * StepDirection_),
              true);
}

void TCustomWheel::RepeatTick(TObject&) {
  Step();
  if (TQuickTimer* timer = RepeatTimer()) timer->SetInterval(static_cast<unsigned>(GetRepeatInterval(false)));
}

void TCustomWheel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomSelector::MouseDown(Button, Shift, X, Y);
  if (Button == mbRight && PopupMenu()) return;
  if ((Shift & (ssAlt | ssMiddle)) && DefaultValue_ != NoDefaultValue) {
    ResetToDefault();
    MouseUp(Button, Shift, X, Y);
    SetMouseCapture(false);
    return;
  }
  if (Button == mbRight) SetMouseCapture(true);
  DetentsOff = (Shift & (ssShift | ssCtrl)) != 0;
  PressValue = Value_;
  InPress_ = true;
  SetPressed(true);
  BeginMouseCapture(ClientToScreen(TPoint{X, Y}));
  if (StepDirection_ == 0) {
    SetControlStyle(ControlStyle() | csDoubleClicks);
    ResetTravel();
    if (LinkedWheel) LinkedWheel->ResetTravel();
  } else {
    SetControlStyle(ControlStyle() & ~csDoubleClicks);
    StartRepeatTimer(static_cast<unsigned>(GetRepeatInterval(true)),
                     MakeNotifyMethod<&TCustomWheel::RepeatTick>(*this));
    Step();
  }
}

void TCustomWheel::MouseMove(TShiftState Shift, int X, int Y) {
  if (MouseCapture() && StepDirection_ == 0) {
    if (MouseCaptureActive()) {
      GetMouseDelta();
      const TPoint delta = MouseDelta();
      MoveBy(delta.Y, Shift);
      if (LinkedWheel) LinkedWheel->MoveBy(-delta.X, Shift);
    }
  } else if (!MouseCapture() && (Options_ & wwIncMode)) {
    const TRect r = GetClientRect();
    const int direction = Y < r.Top + WheelIncZone ? 1 : Y >= r.Bottom - WheelIncZone ? -1 : 0;
    // Back in the middle the pointer shows the plain up-and-down cursor again.
    if (direction != 0 || Cursor() == crSelUp || Cursor() == crSelDown) SetCursor(crSelUpDown + direction);
    StepDirection_ = direction;
  }
  TCustomSelector::MouseMove(Shift, X, Y);
}

void TCustomWheel::EndPress(bool Notify) {
  if (InPress_) EndMouseCapture();
  InPress_ = false;
  if (StepDirection_ != 0) {
    if (Notify) SetCursor(crSelUpDown + StepDirection_);
    StopRepeatTimerFor(MakeNotifyMethod<&TCustomWheel::RepeatTick>(*this));
    StepDirection_ = 0;
  }
  if (PressValue != NoDefaultValue) {
    const int pressed = PressValue;
    PressValue = NoDefaultValue;
    if (Notify && OnRelease && (Value_ != pressed || (Options_ & wwNeedRelease))) OnRelease(*this);
  }
}

void TCustomWheel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  EndPress(true);
  SetMouseCapture(false);
  SetPressed(false);
  TCustomSelector::MouseUp(Button, Shift, X, Y);
}

}  // namespace orv
