#include "platform/forms/timer.h"

#include <gtest/gtest.h>

#include <memory>

#include "forms_test_support.h"
#include "platform/forms/application.h"

namespace orv {
namespace {

TEST(Timer, TicksOnTheUserInterfaceThreadWhileEnabled) {
  TTimer timer;
  timer.SetEnabled(false);
  timer.SetInterval(10);
  int ticks = 0;
  const DWORD thread = GetCurrentThreadId();
  bool sameThread = true;
  timer.SetOnTimer([&](TObject&) {
    ++ticks;
    sameThread = sameThread && GetCurrentThreadId() == thread;
  });
  test::PumpUntil([] { return false; }, 60);
  EXPECT_EQ(ticks, 0);
  timer.SetEnabled(true);
  EXPECT_TRUE(test::PumpUntil([&] { return ticks >= 3; }));
  EXPECT_TRUE(sameThread);
  timer.SetEnabled(false);
  const int stopped = ticks;
  test::PumpUntil([] { return false; }, 60);
  EXPECT_EQ(ticks, stopped);
}

// A tick already queued for a stopped timer finds no timer; a handler may free its own timer.
TEST(Timer, NoTickReachesAStoppedOrFreedTimer) {
  auto timer = std::make_unique<TTimer>();
  timer->SetInterval(5);
  int ticks = 0;
  timer->SetOnTimer([&](TObject&) {
    ++ticks;
    timer.reset();
  });
  EXPECT_TRUE(test::PumpUntil([&] { return !timer; }));
  test::PumpUntil([] { return false; }, 50);
  EXPECT_EQ(ticks, 1);

  TTimer stopped;
  stopped.SetInterval(1000);
  int late = 0;
  stopped.SetOnTimer([&](TObject&) { ++late; });
  // The identifier the system would tick with; a tick queued before the stop arrives after it.
  UINT_PTR id = 0;
  for (UINT_PTR probe = 1; probe < 100000 && !id; ++probe)
    if (TTimer::FromId(probe) == &stopped) id = probe;
  ASSERT_NE(id, 0u);
  PostMessageW(Application().UtilityWindow(), WM_TIMER, id, 0);
  stopped.SetEnabled(false);
  test::Pump();
  EXPECT_EQ(late, 0);
}

TEST(Timer, ChangingTheIntervalFromItsOwnHandlerRestartsIt) {
  TTimer timer;
  timer.SetInterval(200);
  int ticks = 0;
  timer.SetOnTimer([&](TObject&) {
    if (++ticks == 1) timer.SetInterval(5);
  });
  EXPECT_TRUE(test::PumpUntil([&] { return ticks >= 4; }, 2000));
}

}  // namespace
}  // namespace orv
