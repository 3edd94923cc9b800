/*
 * Runs real timers whose ticks are posted as WM_QUICKTIMER messages to a timer window and reach
 * their handlers only when messages are handled. The tests therefore wait in two ways: PumpUntil
 * handles messages and lets handlers run, while sleeping lets ticks pile up in the queue. With the
 * second they check that stopping, restarting or freeing a timer also drops its waiting ticks. The
 * shared timer, which runs only while it has handlers, the single repeat timer and a timer that
 * cannot start are tested the same way.
 */
#include "ui/base/quick_timers.h"

#include <gtest/gtest.h>

#include <memory>

#include "../../platform/forms/forms_test_support.h"
#include "platform/forms/application.h"

namespace orv {
namespace {

// The WM_QUICKTIMER messages waiting for Timer, taken out of the queue and put back in their order.
int QueuedTicks(const TQuickCustomTimer& Timer) {
  HWND window = EnsureTimerWindow();
  std::vector<MSG> all;
  MSG msg;
  while (PeekMessageW(&msg, window, WM_QUICKTIMER, WM_QUICKTIMER, PM_REMOVE))
    if (msg.message == WM_QUICKTIMER) all.push_back(msg);
  int mine = 0;
  for (const MSG& m : all) {
    // The message carries the address of its timer. It is only compared, so a tick of a timer that
    // is gone does no harm here.
    mine += reinterpret_cast<const TQuickCustomTimer*>(m.wParam) == &Timer;
    // Ticks of other timers are posted back as well, so counting one timer takes nothing from the
    // rest.
    PostMessageW(window, m.message, m.wParam, m.lParam);
  }
  return mine;
}

// Sleeps without handling messages, so that ticks pile up in the queue.
void SleepUntilQueued(const TQuickCustomTimer& Timer, int Ticks) {
  // Gives up after 500 x 10 ms, about five seconds, without reporting it; the checks that follow
  // have to notice.
  for (int i = 0; i < 500 && QueuedTicks(Timer) < Ticks; ++i) Sleep(10);
}

TEST(QuickTimers, TickOnTheUserInterfaceThreadThroughTheTimerWindow) {
  TQuickTimer timer;
  EXPECT_EQ(timer.Interval(), 100u);
  EXPECT_EQ(timer.Resolution(), 25u);
  EXPECT_FALSE(timer.Enabled());
  timer.SetInterval(5);
  int ticks = 0;
  bool sameThread = true;
  const DWORD thread = GetCurrentThreadId();
  timer.OnTimer = [&](TObject& Sender) {
    ++ticks;
    sameThread = sameThread && GetCurrentThreadId() == thread && &Sender == &timer;
  };
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_NE(timer.TimerID(), 0u);
  EXPECT_TRUE(test::PumpUntil([&] { return ticks >= 3; }));
  EXPECT_TRUE(sameThread);
  // Two ticks are waiting when the timer stops, so the check below covers ticks already posted and
  // not just new ones.
  SleepUntilQueued(timer, 2);
  timer.SetEnabled(false);
  EXPECT_EQ(timer.TimerID(), 0u);
  const int stopped = ticks;
  // The condition is never true, so messages are handled for the full time and a late tick would
  // get its chance to run.
  test::PumpUntil([] { return false; }, 60);
  EXPECT_EQ(ticks, stopped);
}

TEST(QuickTimers, NoOverflowQueuesOneTickAndCountsTheRest) {
  TQuickTimer timer;
  timer.SetInterval(10);
  timer.SetNoOverflow(true);
  int ticks = 0;
  int skipped = -1;
  // Starts at -1 so that a handler that never got this far is not mistaken for an empty queue.
  int queuedWhileBusy = -1;
  timer.OnTimer = [&](TObject&) {
    if (++ticks == 1) {
      // A slow handler: the ticks that fall meanwhile are counted, none is queued.
      const int before = timer.SkipCount();
      // The handler holds the thread until three more ticks have been skipped, so they fall while
      // it is certainly still running.
      for (int i = 0; i < 500 && timer.SkipCount() < before + 3; ++i) Sleep(10);
      queuedWhileBusy = QueuedTicks(timer);
    } else if (ticks == 2) {
      // Read during the second tick, which is the first one able to report what was missed during
      // the slow one.
      skipped = timer.SkippedTicks();
    }
  };
  timer.SetEnabled(true);
  ASSERT_TRUE(test::PumpUntil([&] { return ticks >= 2; }));
  EXPECT_EQ(queuedWhileBusy, 0);
  EXPECT_GE(skipped, 2);
}

TEST(QuickTimers, StoppingOneTimerLeavesTheOthersTicksAndAQuitQueued) {
  TQuickTimer first;
  TQuickTimer second;
  int firstTicks = 0, secondTicks = 0;
  first.OnTimer = [&](TObject&) { ++firstTicks; };
  second.OnTimer = [&](TObject&) { ++secondTicks; };
  // Both timers share one window and one queue, so dropping the ticks of one has to pick them out
  // by timer.
  for (auto* timer : {&first, &second}) {
    timer->SetInterval(5);
    timer->SetEnabled(true);
  }
  SleepUntilQueued(first, 2);
  SleepUntilQueued(second, 2);
  // The exit code 7 lets the test recognise its own quit message after the first timer has cleared
  // its ticks.
  PostQuitMessage(7);
  first.SetEnabled(false);
  MSG quit;
  // Taken out before QueuedTicks is called again, because a range filter does not hold WM_QUIT
  // back and those peeks could meet it.
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 7u);
  EXPECT_EQ(QueuedTicks(first), 0);
  EXPECT_GE(QueuedTicks(second), 2);
  second.SetEnabled(false);
  second.SetEnabled(true);
  EXPECT_TRUE(test::PumpUntil([&] { return secondTicks >= 1; }));
  // No message was handled while the first timer ran, so its ticks existed only in the queue and
  // were all dropped.
  EXPECT_EQ(firstTicks, 0);
}

TEST(QuickTimers, AHandlerMayStopOrFreeItsOwnTimer) {
  // The two modes queue ticks differently while the handler sleeps, so each has to survive a stop
  // and a free.
  for (const bool noOverflow : {false, true}) {
    SCOPED_TRACE(noOverflow ? "no overflow" : "every tick");
    TQuickTimer stopped;
    stopped.SetInterval(5);
    stopped.SetNoOverflow(noOverflow);
    int stoppedTicks = 0;
    stopped.OnTimer = [&](TObject&) {
      ++stoppedTicks;
      Sleep(40);  // more ticks fall meanwhile
      stopped.SetEnabled(false);
    };
    stopped.SetEnabled(true);
    EXPECT_TRUE(test::PumpUntil([&] { return stoppedTicks >= 1; }));
    test::PumpUntil([] { return false; }, 60);
    // At 5 ms, several periods pass during the 40 ms sleep, yet none of those ticks may run after
    // the stop.
    EXPECT_EQ(stoppedTicks, 1);

    auto freed = std::make_unique<TQuickTimer>();
    freed->SetInterval(5);
    freed->SetNoOverflow(noOverflow);
    int freedTicks = 0;
    freed->OnTimer = [&](TObject&) {
      ++freedTicks;
      Sleep(40);
      freed.reset();
      // A timer made where the old one lived must not take its place in the window procedure.
      freed = std::make_unique<TQuickTimer>();
    };
    freed->SetEnabled(true);
    EXPECT_TRUE(test::PumpUntil([&] { return freedTicks >= 1; }));
    test::PumpUntil([] { return false; }, 60);
    // Queued ticks are known by address, so a second call would mean that one meant for the old
    // timer had run again.
    EXPECT_EQ(freedTicks, 1);
    // The new timer was never started, so it must not have taken over any state from the tick
    // under way.
    EXPECT_FALSE(freed->Pending());
    EXPECT_FALSE(freed->Enabled());
  }
}

TEST(QuickTimers, ChangingTheIntervalFromTheHandlerRestartsAndDropsTheQueuedTick) {
  TQuickTimer timer;
  timer.SetInterval(5);
  int ticks = 0;
  timer.OnTimer = [&](TObject&) {
    if (++ticks == 1) {
      // Waits until a second tick is in the queue, so the change of interval has something to
      // drop.
      SleepUntilQueued(timer, 1);
      timer.SetInterval(60000);
    }
  };
  timer.SetEnabled(true);
  EXPECT_TRUE(test::PumpUntil([&] { return ticks >= 1; }));
  test::PumpUntil([] { return false; }, 80);
  // A tick left in the queue would make this 2; the new period of 60000 is far too long to add one
  // itself.
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_NE(timer.TimerID(), 0u);
  timer.SetInterval(5);
  // The change alone restarts the running timer, without another SetEnabled, and two more ticks
  // arrive.
  EXPECT_TRUE(test::PumpUntil([&] { return ticks >= 3; }));
}

// Counts its calls and can remove handlers, its own included, from within a call. Timer must be
// set before ToRemove is filled.
struct TListener {
  int Calls = 0;
  TQuickSharedTimer* Timer = nullptr;
  std::vector<TListener*> ToRemove;
  void Tick() {
    ++Calls;
    for (TListener* other : ToRemove) Timer->RemoveHandler(other);
  }
};

TEST(QuickTimers, SharedTimerRunsWhileItHasHandlers) {
  TQuickSharedTimer timer;
  timer.SetInterval(5);
  TListener a, b, c;
  for (auto* l : {&a, &b, &c}) l->Timer = &timer;
  EXPECT_TRUE(timer.AddHandler(MakeQuickMethod<&TListener::Tick>(a)));
  // Adding the same handler twice succeeds but leaves one entry, so one RemoveHandler is enough.
  EXPECT_TRUE(timer.AddHandler(MakeQuickMethod<&TListener::Tick>(a)));
  EXPECT_EQ(timer.HandlerCount(), 1);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_TRUE(timer.AddHandler(MakeQuickMethod<&TListener::Tick>(b)));
  EXPECT_TRUE(timer.AddHandler(MakeQuickMethod<&TListener::Tick>(c)));
  EXPECT_TRUE(test::PumpUntil([&] { return a.Calls >= 2 && b.Calls >= 2 && c.Calls >= 2; }));

  // The handler called first removes itself and the two others: none of them runs again.
  timer.SetEnabled(false);
  // With the timer stopped, Dispatch is called by hand, so exactly one round is counted.
  a.Calls = b.Calls = c.Calls = 0;
  // The handler added last is called first, so c has removed a and b before their turn comes.
  c.ToRemove = {&c, &a, &b};
  timer.Dispatch();
  EXPECT_EQ(c.Calls, 1);
  EXPECT_EQ(a.Calls, 0);
  EXPECT_EQ(b.Calls, 0);
  EXPECT_EQ(timer.HandlerCount(), 0);
  // Removing the last handler leaves the timer stopped, even from inside a round.
  EXPECT_FALSE(timer.Enabled());

  // The first handler added to an empty shared timer starts it without a call to SetEnabled.
  EXPECT_TRUE(timer.AddHandler(MakeQuickMethod<&TListener::Tick>(a)));
  timer.RemoveHandler(&b);  // not registered: nothing changes
  EXPECT_TRUE(timer.Enabled());
  timer.RemoveHandler(&a);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.TimerID(), 0u);
}

// Restarts the repeat timer from inside its own first tick, as a handler does that turns a long
// first delay into short repeats.
struct TRepeater {
  int Ticks = 0;
  void Repeat(TObject&) {
    if (++Ticks == 1) StartRepeatTimer(5, MakeNotifyMethod<&TRepeater::Repeat>(*this));
  }
  // Another method of the same object, so that object and code can be told apart when stopping.
  void Other(TObject&) {}
};

TEST(QuickTimers, TheRepeatTimerStopsOnlyForItsOwnHandlersCode) {
  TRepeater first, second;
  StartRepeatTimer(20, MakeNotifyMethod<&TRepeater::Repeat>(first));
  ASSERT_NE(RepeatTimer(), nullptr);
  EXPECT_TRUE(RepeatTimer()->NoOverflow());
  EXPECT_TRUE(test::PumpUntil([&] { return first.Ticks >= 3; }));
  // The start of 20 was replaced by 5 during the first tick, and the ticks went on after that
  // restart.
  EXPECT_EQ(RepeatTimer()->Interval(), 5u);
  // The object matches but the method does not, so the timer keeps running.
  StopRepeatTimerFor(MakeNotifyMethod<&TRepeater::Other>(first));
  EXPECT_TRUE(RepeatTimer()->Enabled());
  // The same method of another object has the same code.
  StopRepeatTimerFor(MakeNotifyMethod<&TRepeater::Repeat>(second));
  // Only the method is compared: the handler belonged to first, yet naming second stops it.
  EXPECT_FALSE(RepeatTimer()->Enabled());
  StartRepeatTimer(5, MakeNotifyMethod<&TRepeater::Repeat>(second));
  EXPECT_TRUE(test::PumpUntil([&] { return second.Ticks >= 2; }));
  StopRepeatTimer();
  EXPECT_FALSE(RepeatTimer()->Enabled());
  FinalizeQuickTimers();
  // Finalizing removes the repeat timer itself, whereas stopping it only disables it.
  EXPECT_EQ(RepeatTimer(), nullptr);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(QuickTimers, ATimerWindowClassLeftBehindIsReplaced) {
  // Clears what earlier tests set up, so that the class name is free and the registration below
  // can succeed.
  FinalizeQuickTimers();
  // As an earlier load of the library would leave it: the class name with another procedure.
  WNDCLASSEXW stale{};
  stale.cbSize = sizeof(stale);
  // The default procedure ignores WM_QUICKTIMER, so a tick can arrive only if the class has been
  // replaced.
  stale.lpfnWndProc = DefWindowProcW;
  // Window classes are told apart by module as well as name, so the leftover must use the same
  // instance to collide.
  stale.hInstance = Application().Instance();
  stale.lpszClassName = L"TTimerWindow";
  ASSERT_NE(RegisterClassExW(&stale), 0);
  TQuickTimer timer;
  timer.SetInterval(5);
  int ticks = 0;
  timer.OnTimer = [&](TObject&) { ++ticks; };
  timer.SetEnabled(true);
  EXPECT_TRUE(test::PumpUntil([&] { return ticks >= 1; }));
}

// The system makes no multimedia timer beyond its longest period.
TEST(QuickTimers, ATimerThatCannotStartStaysDisabled) {
  // One more than a million, just past the longest period.
  constexpr unsigned TooLong = 1000001;
  TQuickTimer timer;
  timer.SetInterval(TooLong);
  timer.SetEnabled(true);
  // The failure is not reported by SetEnabled; it shows in Enabled and in a TimerID of zero.
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.TimerID(), 0u);
  timer.SetInterval(5);
  // A failed start leaves nothing behind that blocks a later one, but the timer has to be enabled
  // again.
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Enabled());
  // A running timer whose new interval cannot start is no longer enabled.
  timer.SetInterval(TooLong);
  EXPECT_FALSE(timer.Enabled());

  TQuickSharedTimer shared;
  shared.SetInterval(TooLong);
  TListener listener;
  EXPECT_FALSE(shared.AddHandler(MakeQuickMethod<&TListener::Tick>(listener)));
  // When the timer cannot start, the handler is not kept, so the rule that a shared timer with
  // handlers is running still holds.
  EXPECT_EQ(shared.HandlerCount(), 0);
  EXPECT_FALSE(shared.Enabled());
}

}  // namespace
}  // namespace orv
