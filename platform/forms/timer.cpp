#include "platform/forms/timer.h"

#include <map>

#include "platform/forms/application.h"

namespace orv {
namespace {

std::map<UINT_PTR, TTimer*>& Timers() {
  static std::map<UINT_PTR, TTimer*> timers;
  return timers;
}

UINT_PTR NextId() {
  static UINT_PTR next = 0;
  return ++next;
}

}  // namespace

TTimer::~TTimer() {
  Enabled_ = false;
  UpdateTimer();
}

void TTimer::SetEnabled(bool Value) {
  if (Value == Enabled_) return;
  Enabled_ = Value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
  if (Value == Interval_) return;
  Interval_ = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  OnTimer_ = std::move(Value);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (Id_ != 0) {
    KillTimer(Application().UtilityWindow(), Id_);
    // A tick of the old identifier that is still queued finds no timer.
    Timers().erase(Id_);
    Id_ = 0;
  }
  if (!Enabled_ || Interval_ == 0 || !OnTimer_) return;
  const UINT_PTR id = NextId();
  if (!SetTimer(Application().UtilityWindow(), id, Interval_, nullptr)) return;
  Id_ = id;
  Timers()[id] = this;
}

TTimer* TTimer::FromId(UINT_PTR Id) {
  const auto& timers = Timers();
  const auto found = timers.find(Id);
  return found == timers.end() ? nullptr : found->second;
}

void TTimer::Tick() {
  // The handler may free this timer: it runs from a copy and nothing is touched afterwards.
  const TNotifyEvent handler = OnTimer_;
  if (handler) handler(*this);
}

}  // namespace orv
