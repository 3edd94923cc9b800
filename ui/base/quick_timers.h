// User-interface timers on the system's multimedia timers. Their callbacks come on the system's timer
// thread and only post `WM_QUICKTIMER` to one hidden window (and, for `NoOverflow`, count the ticks
// that fall while one is still queued), so that every tick handler runs on the user-interface thread.
// A timer that is stopped or destroyed never receives a tick again: stopping waits until no callback
// of its runs any more and takes its queued ticks out of the queue. A handler may stop, restart or
// destroy its own timer. One shared auto-repeat timer serves the arrow buttons and wheels.
// User-interface thread only, apart from the fields that the callbacks share (atomic).
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "platform/forms/object.h"
#include "ui/base/quick_lists.h"

namespace orv {

// The tick message: wParam is the timer, lParam the number of the start that posted it.
inline constexpr UINT WM_QUICKTIMER = 0x8FFC;

// A method of an object as code and data, so that handlers can be compared: the same member function
// of any object has the same code.
struct TQuickMethod {
  void (*Code)(void* Data) = nullptr;
  void* Data = nullptr;
  friend bool operator==(const TQuickMethod&, const TQuickMethod&) = default;
};

template <auto Member, class T>
TQuickMethod MakeQuickMethod(T& Object) {
  return {[](void* Data) { (static_cast<T*>(Data)->*Member)(); }, &Object};
}

struct TNotifyMethod {
  void (*Code)(void* Data, TObject& Sender) = nullptr;
  void* Data = nullptr;
  friend bool operator==(const TNotifyMethod&, const TNotifyMethod&) = default;
};

template <auto Member, class T>
TNotifyMethod MakeNotifyMethod(T& Object) {
  return {[](void* Data, TObject& Sender) { (static_cast<T*>(Data)->*Member)(Sender); }, &Object};
}

inline constexpr unsigned DefaultTimerInterval = 100;
inline constexpr unsigned DefaultTimerResolution = 25;

class TQuickCustomTimer : public TComponent {
 public:
  TQuickCustomTimer();
  ~TQuickCustomTimer() override;

  // The multimedia timer's identifier, 0 when stopped.
  UINT TimerID() const { return TimerID_; }
  TNotifyEvent OnTimer;
  // Milliseconds between ticks; a change restarts a running timer.
  unsigned Interval() const { return Interval_; }
  void SetInterval(unsigned Value);
  // The multimedia timer's resolution in milliseconds; takes effect at the next start.
  unsigned Resolution() const { return Resolution_; }
  void SetResolution(unsigned Value) { Resolution_ = Value; }
  // Ticks skipped since the last posted one.
  int SkipCount() const { return SkipCount_.load(); }
  // Ticks skipped before the tick being handled: handlers read it to catch up.
  int SkippedTicks() const { return SkippedTicks_.load(); }
  // True starts the timer and stays True only when a multimedia timer could be made.
  bool Enabled() const { return Enabled_; }
  void SetEnabled(bool Value);
  // At most one tick queued at a time; the ticks that fall meanwhile are counted.
  bool NoOverflow() const { return NoOverflow_; }
  void SetNoOverflow(bool Value) { NoOverflow_ = Value; }
  // A tick is posted and not yet handled.
  bool Pending() const { return Pending_.load(); }

  // Stops, makes sure the timer window exists and starts a periodic multimedia timer; false when the
  // system gave none.
  bool Start();
  // Ends the multimedia timer and takes this timer's ticks out of the queue.
  void Stop();

 private:
  friend LRESULT CALLBACK TTimerWindowProc(HWND, UINT, WPARAM, LPARAM);
  friend void CALLBACK TimerTickCallback(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);
  friend void CALLBACK TimerTickCallbackNoOverflow(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);
  void PostTick();

  UINT TimerID_ = 0;
  unsigned Interval_ = DefaultTimerInterval;
  unsigned Resolution_ = DefaultTimerResolution;
  bool Enabled_ = false;
  bool NoOverflow_ = false;
  // The number of the current start, so that the window procedure can tell a tick of an earlier start.
  std::atomic<std::uint32_t> Serial_{0};
  std::atomic<bool> Pending_{false};
  std::atomic<int> SkipCount_{0};
  std::atomic<int> SkippedTicks_{0};
};

class TQuickTimer : public TQuickCustomTimer {};

// One timer for many handlers: it runs exactly while it has handlers.
class TQuickSharedTimer : public TQuickCustomTimer {
 public:
  TQuickSharedTimer();
  ~TQuickSharedTimer() override;
  // True at once when the same code and data are registered; else registers it and starts the timer.
  // When the timer cannot start, every handler is forgotten and the result is False.
  bool AddHandler(TQuickMethod Handler);
  // Forgets the first handler of that object; the timer stops with the last one.
  void RemoveHandler(const void* Data);
  int HandlerCount() const { return Handlers_.Count(); }
  // Calls every handler, from the last to the first; a handler may remove itself or others.
  void Dispatch();

 private:
  TQuickMethod& Handler(int Index);
  bool IsRegistered(const TQuickMethod& Method);
  TBufList Handlers_;
};

// The window procedure of the hidden timer window ("TTimerWindow").
LRESULT CALLBACK TTimerWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
void CALLBACK TimerTickCallback(UINT Id, UINT Msg, DWORD_PTR User, DWORD_PTR, DWORD_PTR);
void CALLBACK TimerTickCallbackNoOverflow(UINT Id, UINT Msg, DWORD_PTR User, DWORD_PTR, DWORD_PTR);
// The hidden timer window, made on first use; 0 when it could not be made.
HWND EnsureTimerWindow();
// Takes every queued tick of Timer out of the timer window's queue; other ticks and a quit message
// found on the way are posted again.
void PurgeTimerTicks(const TQuickCustomTimer& Timer);

// The auto-repeat timer: Handler takes its ticks at Interval milliseconds.
void StartRepeatTimer(unsigned Interval, TNotifyMethod Handler);
void StopRepeatTimer();
// Stops it only when its handler has the same code as Handler (any object).
void StopRepeatTimerFor(TNotifyMethod Handler);
// The auto-repeat timer, or nullptr before its first use.
TQuickTimer* RepeatTimer();

// Frees the auto-repeat timer, destroys the timer window and unregisters its class, so that the
// library can be unloaded; later use starts afresh.
void FinalizeQuickTimers();

}  // namespace orv
