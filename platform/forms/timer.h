// `TTimer`: ticks at an interval on the user-interface thread, from the system's timer messages to the
// application's hidden window. A timer that is stopped or destroyed never receives a tick again, even
// one already queued, and a handler may stop, change or destroy its own timer. User-interface thread
// only.
#pragma once

#include <windows.h>

#include "platform/forms/object.h"

namespace orv {

class TTimer : public TComponent {
 public:
  TTimer() = default;
  ~TTimer() override;

  // Runs while enabled with a non-zero interval and a handler.
  bool Enabled() const { return Enabled_; }
  void SetEnabled(bool Value);
  // Milliseconds; a change restarts a running timer.
  unsigned Interval() const { return Interval_; }
  void SetInterval(unsigned Value);
  // A change of the handler starts or stops the timer as the rule above says.
  void SetOnTimer(TNotifyEvent Value);
  const TNotifyEvent& OnTimer() const { return OnTimer_; }

  // The timer of a tick identifier, or nullptr (the application's window calls it).
  static TTimer* FromId(UINT_PTR Id);
  void Tick();

 private:
  void UpdateTimer();
  bool Enabled_ = true;
  unsigned Interval_ = 1000;
  TNotifyEvent OnTimer_;
  UINT_PTR Id_ = 0;
};

}  // namespace orv
