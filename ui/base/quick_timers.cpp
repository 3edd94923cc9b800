#include "ui/base/quick_timers.h"

#include <mmsystem.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/forms/application.h"

namespace orv {
namespace {

constexpr wchar_t TimerWindowClass[] = L"TTimerWindow";

// Read by the callbacks on the timer thread.
std::atomic<HWND> TimerWindow{nullptr};
bool ClassRegistered = false;
// Numbers every start of every timer, so that a timer made where a destroyed one lived cannot take
// the old one's ticks for its own.
std::uint32_t LastSerial = 0;

// The timers that exist, so that the window procedure never reaches a destroyed one.
std::vector<const TQuickCustomTimer*>& LiveTimers() {
  static std::vector<const TQuickCustomTimer*> timers;
  return timers;
}

bool IsLive(const TQuickCustomTimer* Timer) {
  const auto& timers = LiveTimers();
  return std::find(timers.begin(), timers.end(), Timer) != timers.end();
}

std::unique_ptr<TQuickTimer> TheRepeatTimer;
TNotifyMethod RepeatHandler;

bool RegisterTimerClass(HINSTANCE Instance) {
  WNDCLASSEXW found{};
  found.cbSize = sizeof(found);
  if (GetClassInfoExW(Instance, TimerWindowClass, &found)) {
    if (found.lpfnWndProc == TTimerWindowProc) return true;
    // Left behind by an earlier load of the library, with a procedure that is gone.
    UnregisterClassW(TimerWindowClass, Instance);
  }
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = TTimerWindowProc;
  wc.hInstance = Instance;
  wc.lpszClassName = TimerWindowClass;
  return RegisterClassExW(&wc) != 0;
}

}  // namespace

HWND EnsureTimerWindow() {
  if (HWND window = TimerWindow.load()) return window;
  const HINSTANCE instance = Application().Instance();
  if (!RegisterTimerClass(instance)) return nullptr;
  ClassRegistered = true;
  HWND window = CreateWindowExW(0, TimerWindowClass, L"", 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  TimerWindow.store(window);
  return window;
}

void PurgeTimerTicks(const TQuickCustomTimer& Timer) {
  HWND window = TimerWindow.load();
  if (!window) return;
  std::vector<MSG> others;
  bool quit = false;
  WPARAM exitCode = 0;
  MSG msg;
  while (PeekMessageW(&msg, window, WM_QUICKTIMER, WM_QUICKTIMER, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      exitCode = msg.wParam;
    } else if (msg.message == WM_QUICKTIMER &&
               reinterpret_cast<const TQuickCustomTimer*>(msg.wParam) != &Timer) {
      others.push_back(msg);
    }
  }
  for (auto other = others.rbegin(); other != others.rend(); ++other)
    PostMessageW(window, WM_QUICKTIMER, other->wParam, other->lParam);
  if (quit) PostQuitMessage(static_cast<int>(exitCode));
}

void TQuickCustomTimer::PostTick() {
  HWND window = TimerWindow.load();
  if (window && PostMessageW(window, WM_QUICKTIMER, reinterpret_cast<WPARAM>(this), Serial_.load())) return;
  // A tick that could not be posted must not leave the timer waiting for it for ever.
  Pending_.store(false);
}

void CALLBACK TimerTickCallback(UINT, UINT, DWORD_PTR User, DWORD_PTR, DWORD_PTR) {
  reinterpret_cast<TQuickCustomTimer*>(User)->PostTick();
}

void CALLBACK TimerTickCallbackNoOverflow(UINT, UINT, DWORD_PTR User, DWORD_PTR, DWORD_PTR) {
  auto* timer = reinterpret_cast<TQuickCustomTimer*>(User);
  if (timer->Pending_.exchange(true)) {
    timer->SkipCount_.fetch_add(1);
    return;
  }
  timer->SkippedTicks_.store(timer->SkipCount_.exchange(0));
  timer->PostTick();
}

LRESULT CALLBACK TTimerWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg != WM_QUICKTIMER) return DefWindowProcW(Window, Msg, WParam, LParam);
  auto* timer = reinterpret_cast<TQuickCustomTimer*>(WParam);
  const auto serial = static_cast<std::uint32_t>(LParam);
  // A tick of a timer that is gone, or of a start that has ended, reaches nobody.
  if (!IsLive(timer) || timer->Serial_.load() != serial || timer->TimerID_ == 0) return 0;
  try {
    if (timer->OnTimer) {
      const TNotifyEvent handler = timer->OnTimer;
      handler(*timer);
    }
  } catch (...) {
    Application().HandleException(IsLive(timer) ? timer : nullptr);
  }
  // The handler may have destroyed or restarted the timer: a new start keeps its own state.
  if (IsLive(timer) && timer->Serial_.load() == serial) timer->Pending_.store(false);
  return 0;
}

TQuickCustomTimer::TQuickCustomTimer() { LiveTimers().push_back(this); }

TQuickCustomTimer::~TQuickCustomTimer() {
  Stop();
  std::erase(LiveTimers(), this);
}

void TQuickCustomTimer::SetInterval(unsigned Value) {
  if (Value == Interval_) return;
  Stop();
  Interval_ = Value;
  if (Enabled_) Enabled_ = Start();
}

void TQuickCustomTimer::SetEnabled(bool Value) {
  if (Value == Enabled_) return;
  if (Value) {
    Pending_.store(false);
    Enabled_ = Start();
  } else {
    Stop();
    Enabled_ = false;
  }
}

bool TQuickCustomTimer::Start() {
  Stop();
  if (!EnsureTimerWindow()) return false;
  SkipCount_.store(0);
  Serial_.store(++LastSerial);
  // Synchronous kill: once `timeKillEvent` returns, no callback of this timer runs any more.
  constexpr UINT Flags = TIME_PERIODIC | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS;
  TimerID_ =
      timeSetEvent(Interval_, Resolution_, NoOverflow_ ? TimerTickCallbackNoOverflow : TimerTickCallback,
                   reinterpret_cast<DWORD_PTR>(this), Flags);
  return TimerID_ != 0;
}

void TQuickCustomTimer::Stop() {
  if (TimerID_ == 0) return;
  timeKillEvent(TimerID_);
  TimerID_ = 0;
  PurgeTimerTicks(*this);
  Pending_.store(false);
  SkipCount_.store(0);
  SkippedTicks_.store(0);
}

TQuickSharedTimer::TQuickSharedTimer() : Handlers_(sizeof(TQuickMethod), false) {
  OnTimer = [this](TObject&) { Dispatch(); };
}

TQuickSharedTimer::~TQuickSharedTimer() { Stop(); }

TQuickMethod& TQuickSharedTimer::Handler(int Index) {
  return *static_cast<TQuickMethod*>(Handlers_.Get(Index));
}

bool TQuickSharedTimer::AddHandler(TQuickMethod Handler) {
  if (IsRegistered(Handler)) return true;
  *static_cast<TQuickMethod*>(Handlers_.NewItem()) = Handler;
  SetEnabled(true);
  if (Enabled()) return true;
  Handlers_.SetCount(0);
  return false;
}

void TQuickSharedTimer::RemoveHandler(const void* Data) {
  for (int i = 0; i < Handlers_.Count(); ++i) {
    if (Handler(i).Data != Data) continue;
    Handlers_.Delete(i);
    if (Handlers_.Count() == 0) SetEnabled(false);
    return;
  }
}

void TQuickSharedTimer::Dispatch() {
  // A handler may remove itself or others: each handler of the start of the round runs once, and only
  // while it is still registered.
  std::vector<TQuickMethod> round;
  round.reserve(static_cast<std::size_t>(Handlers_.Count()));
  for (int i = 0; i < Handlers_.Count(); ++i) round.push_back(Handler(i));
  for (auto handler = round.rbegin(); handler != round.rend(); ++handler) {
    if (!IsRegistered(*handler)) continue;
    if (handler->Code) handler->Code(handler->Data);
  }
}

bool TQuickSharedTimer::IsRegistered(const TQuickMethod& Method) {
  for (int i = 0; i < Handlers_.Count(); ++i)
    if (Handler(i) == Method) return true;
  return false;
}

void StartRepeatTimer(unsigned Interval, TNotifyMethod Handler) {
  if (!TheRepeatTimer) {
    TheRepeatTimer = std::make_unique<TQuickTimer>();
    TheRepeatTimer->SetNoOverflow(true);
  }
  RepeatHandler = Handler;
  TheRepeatTimer->OnTimer = [Handler](TObject& Sender) {
    if (Handler.Code) Handler.Code(Handler.Data, Sender);
  };
  TheRepeatTimer->SetInterval(Interval);
  TheRepeatTimer->SetEnabled(true);
}

void StopRepeatTimer() {
  if (TheRepeatTimer) TheRepeatTimer->SetEnabled(false);
}

void StopRepeatTimerFor(TNotifyMethod Handler) {
  if (TheRepeatTimer && RepeatHandler.Code == Handler.Code) TheRepeatTimer->SetEnabled(false);
}

TQuickTimer* RepeatTimer() { return TheRepeatTimer.get(); }

void FinalizeQuickTimers() {
  TheRepeatTimer.reset();
  RepeatHandler = {};
  if (HWND window = TimerWindow.exchange(nullptr)) DestroyWindow(window);
  if (ClassRegistered) UnregisterClassW(TimerWindowClass, Application().Instance());
  ClassRegistered = false;
}

}  // namespace orv
