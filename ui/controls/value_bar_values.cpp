#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "audio/base/float_math.h"
#include "ui/controls/value_bar.h"

namespace orv {

namespace {

// The smoother of every bar: one pole that leaves a ratio this close to 1.
constexpr double SmoothRatio = 0.999;
// Steps that one tick may catch up after the timer skipped ticks (a long modal pause).
constexpr int MaxCatchUpSteps = 4096;

int Saturate(long long Value) {
  return static_cast<int>(
      std::clamp<long long>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Wraps Value round Min..Max as often as a whole range (Max - Min + 1) fits.
int WrapRound(int Value, int Min, int Max) {
  const long long span = static_cast<long long>(Max) - Min + 1;
  long long r = (static_cast<long long>(Value) - Min) % span;
  if (r < 0) r += span;
  return Saturate(Min + r);
}

double WrapRound(double Value, double Min, double Max) {
  const double span = Max - Min + 1;
  if (Value < Min) Value += std::ceil((Min - Value) / span) * span;
  if (Value > Max) Value -= std::ceil((Value - Max) / span) * span;
  // A range shorter than one wrap leaves a gap above Max that wrapping can land in.
  return std::clamp(Value, Min, Max);
}

}  // namespace

template <class V>
TValueBar<V>::~TValueBar() {
  if (Smoothing_) UnregisterButtonFX(this);
}

// --- range -----------------------------------------------------------------------------------------

template <class V>
void TValueBar<V>::SetMin(V Value) {
  if (Value != Min_) ChangeRange(Value, Max_);
}

template <class V>
void TValueBar<V>::SetMax(V Value) {
  if (Value != Max_) ChangeRange(Min_, Value);
}

template <class V>
void TValueBar<V>::ApplyRange(V AMin, V AMax, bool ResetSmootherAlways) {
  if constexpr (std::is_floating_point_v<V>) {
    if (!std::isfinite(AMin)) AMin = 0;
  }
  Min_ = AMin;
  Max_ = AMax >= AMin ? AMax : AMin;
  MoveMin_ = Min_;
  MoveMax_ = Max_;
  SetMoveRange(Min_, Max_);
  if (Smoothing_) {
    const bool outside = Shown_ < Min_ || Shown_ > Max_;
    Shown_ = std::clamp(Shown_, Min_, Max_);
    if (outside || ResetSmootherAlways) ResetSmoother(SmoothState_, static_cast<double>(Shown_));
  }
  SetEnabled(Min_ < Max_);
}

template <class V>
void TValueBar<V>::SetMoveRange(V AMin, V AMax) {
  // Both ends inside the range and in order, so that every span below is at least empty.
  MoveMin_ = std::clamp(AMin >= Min_ ? AMin : Min_, Min_, Max_);
  MoveMax_ = std::clamp(AMax <= Max_ ? AMax : Max_, MoveMin_, Max_);
  UpdateKnobSize();
}

// --- value -----------------------------------------------------------------------------------------

template <class V>
V TValueBar<V>::ClampValue(V Value) const {
  if constexpr (std::is_floating_point_v<V>) {
    if (std::isnan(Value)) return Min_;
    if (!std::isfinite(Value)) return Value < 0 ? Min_ : Max_;
  }
  if (Value >= Min_ && Value <= Max_) return Value;
  if (Endless()) return WrapRound(Value, Min_, Max_);
  return Value < Min_ ? Min_ : Max_;
}

template <class V>
void TValueBar<V>::SetPosition(V Value) {
  const V old = Position_;
  Position_ = ClampValue(Value);
  PlaceKnob(old);
}

template <class V>
void TValueBar<V>::MoveTo(V Value, bool Notify, bool Smooth) {
  const V old = Position_;
  SetPosition(Value);
  if (Position_ == old) return;
  if (SmoothingTime() != 0 && Smooth) {
    if (!Smoothing_) {
      Shown_ = old;
      RecomputeSmoother();
      ResetSmoother(SmoothState_, static_cast<double>(old));
      Smoothing_ = true;
      // The timer runs the first step at once.
      RegisterButtonFX(MakeQuickMethod<&TValueBar::SmoothTick>(*this));
    }
  } else {
    StopSmoothingNow();
  }
  if (Options() & nbUpdateOnChange) Update();
  if (Notify) FireChange();
}

template <class V>
V TValueBar<V>::GetShownPosition() const {
  return Smoothing_ ? std::clamp(Shown_, Min_, Max_) : Position_;
}

template <class V>
V TValueBar<V>::Offset(V Value, V Delta, int Sign) {
  if constexpr (std::is_floating_point_v<V>) {
    return Value + Sign * Delta;
  } else {
    return Saturate(static_cast<long long>(Value) + Sign * static_cast<long long>(Delta));
  }
}

template <class V>
void TValueBar<V>::ArrowClick(TBarArrowButton& Button) {
  MoveTo(Offset(Position_, LineSize, &Button == SecondArrow() ? 1 : -1), true, true);
}

template <class V>
bool TValueBar<V>::KeyStep(WORD Key) {
  V value;
  switch (Key) {
    case VK_PRIOR:
      value = Offset(Position_, PageSize, -1);
      break;
    case VK_NEXT:
      value = Offset(Position_, PageSize, 1);
      break;
    case VK_END:
      value = Max_;
      break;
    case VK_HOME:
      value = Min_;
      break;
    case VK_LEFT:
      value = Offset(Position_, LineSize, -1);
      break;
    case VK_RIGHT:
      value = Offset(Position_, LineSize, 1);
      break;
    case VK_INSERT:
      if constexpr (std::is_floating_point_v<V>)
        value = (Min_ + Max_) / 2;
      else
        value = static_cast<V>((static_cast<long long>(Min_) + Max_) / 2);
      break;
    default:
      return false;
  }
  MoveTo(value, true, true);
  return true;
}

// --- smoothing -------------------------------------------------------------------------------------

template <class V>
V TValueBar<V>::FromSmoothed(double Value) {
  if constexpr (std::is_floating_point_v<V>)
    return Value;
  else
    return Round(Value);
}

template <class V>
void TValueBar<V>::RecomputeSmoother() {
  const double ticks = SmoothingTime() / static_cast<double>(std::max(FXInterval(), 1u));
  if (ticks == SmoothTicks_) return;
  SmoothTicks_ = ticks;
  InitSmoother(Smoother_, SmoothOnePole, ticks, SmoothRatio);
}

template <class V>
void TValueBar<V>::SmoothingTimeChanged() {
  RecomputeSmoother();
}

template <class V>
void TValueBar<V>::StopSmoothingNow() {
  if (!Smoothing_) return;
  Smoothing_ = false;
  UnregisterButtonFX(this);
  Shown_ = NoShownPosition;
}

template <class V>
void TValueBar<V>::SmoothTick() {
  RecomputeSmoother();
  const TQuickSharedTimer* timer = ButtonFXTimer();
  const int steps = 1 + std::clamp(timer ? timer->SkippedTicks() : 0, 0, MaxCatchUpSteps);
  const double target = static_cast<double>(Position_);
  const double before = SmoothState_.Output;
  double out = before;
  for (int i = 0; i < steps; ++i) out = SmoothValue(Smoother_, SmoothState_, target);
  V shown = FromSmoothed(out);
  // A step that no longer moves the output has arrived as near as the arithmetic allows: close
  // to zero, denormal steps would otherwise keep the timer running for ever.
  if (out == before) shown = Position_;
  const bool changed = shown != Shown_;
  Shown_ = shown;
  if (changed) FireChange();
  if (Smoothing_ && Shown_ == Position_) StopSmoothingNow();
}

template class TValueBar<int>;
template class TValueBar<double>;

}  // namespace orv
