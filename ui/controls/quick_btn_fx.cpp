/*
 * Moves the buttons' effect level on one shared timer that is made at the first effect.
 * `AnimateFX` sets the direction and registers the button; each tick then changes the level by one
 * step and repaints, and the button leaves the timer once its step reports the end. The interval
 * is kept apart from the timer, so a timer made after `FinalizeButtonFX` starts with the last
 * interval set.
 */
#include <memory>

#include "ui/controls/quick_btn.h"

namespace orv {

namespace {

unsigned Interval = DefaultFXInterval;
std::unique_ptr<TQuickSharedTimer> Timer;
// The object whose first step runs inside `RegisterButtonFX`, and whether that step left at once.
const void* Registering = nullptr;
bool LeftWhileRegistering = false;

}  // namespace

void RegisterButtonFX(TQuickMethod Tick) {
  if (!Timer) {
    Timer = std::make_unique<TQuickSharedTimer>();
    Timer->SetInterval(Interval);
    Timer->SetNoOverflow(true);
  }
  // The step below may start another object's effect and so come back in here. Keeping the outer
  // pair on the stack lets the nested call finish without losing the outer object's mark.
  const void* outer = Registering;
  const bool outerLeft = LeftWhileRegistering;
  Registering = Tick.Data;
  LeftWhileRegistering = false;
  Tick.Code(Tick.Data);
  // A first step that already finished must not leave a handler behind.
  const bool left = LeftWhileRegistering;
  Registering = outer;
  LeftWhileRegistering = outerLeft;
  if (!left) Timer->AddHandler(Tick);
}

void UnregisterButtonFX(const void* Object) {
  if (Object == Registering) LeftWhileRegistering = true;
  if (Timer) Timer->RemoveHandler(Object);
}

unsigned FXInterval() { return Interval; }

void SetFXInterval(unsigned Ms) {
  Interval = Ms;
  if (Timer) Timer->SetInterval(Ms);
}

TQuickSharedTimer* ButtonFXTimer() { return Timer.get(); }

void FinalizeButtonFX() { Timer.reset(); }

// --- the buttons' effect ---------------------------------------------------------------------------

void TCustomQuickBtn::SetFXType(TFXType Value) {
  if (Value == FXType_) return;
  FXType_ = Value;
  UpdateGlyphLayout();
  Invalidate();
  if (Down_) FXLevel = FXLevelFull;
}

void TCustomQuickBtn::AnimateFX(bool On) {
  if (FXType_ == FX_None) return;
  FXOn = On;
  TWinControl* parent = Parent();
  const bool seen = Visible() && parent && parent->HandleAllocated() && IsWindowVisible(parent->Handle());
  if (seen || (Options_ & tbHiddenAnim)) {
    RegisterButtonFX(MakeQuickMethod<&TCustomQuickBtn::FXTick>(*this));
  } else {
    FXLevel = On ? FXLevelFull : 0;
    Invalidate();
  }
}

void TCustomQuickBtn::SetFXOn(bool Value) {
  if (Value != FXOn) AnimateFX(Value);
}

void TCustomQuickBtn::FlashFX() {
  FlashPending = true;
  AnimateFX(true);
}

// With the defaults a step rises by 85 * 24 = 2040, so the level goes from 0 to 12288 on the
// seventh step, and falls by 64 * 24 = 1536, which takes eight steps.
bool TCustomQuickBtn::FXStep() {
  const int interval = static_cast<int>(Interval);
  bool stay = true;
  if (FXOn) {
    FXLevel += FXAttack * interval;
    if (FXLevel >= FXLevelFull) {
      FXLevel = FXLevelFull;
      if ((FXBlink == FX_BlinkOnPress && Down_) || (FXBlink == FX_BlinkOnOver && MouseInside) ||
          FlashPending) {
        // Turning round keeps the button on the timer. The flash flag is used up here, so a flash
        // ends when the level is back at 0, while a blink goes on as long as its condition holds.
        FXOn = false;
        FlashPending = false;
      } else {
        stay = false;
      }
    }
  } else {
    FXLevel -= FXRelease * interval;
    if (FXLevel < 1) {
      FXLevel = 0;
      if ((FXBlink == FX_BlinkOnPress && Down_) || (FXBlink == FX_BlinkOnOver && MouseInside))
        FXOn = true;
      else
        stay = false;
    }
  }
  PaintNow();
  return stay;
}

void TCustomQuickBtn::FXTick() {
  if (!FXStep()) UnregisterButtonFX(this);
}

}  // namespace orv
