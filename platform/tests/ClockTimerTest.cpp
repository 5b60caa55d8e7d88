/*
 * Checks that ClockTimer follows a fake clock instead of real time. Each test installs its
 * FakeClock through a ScopedClock before it makes a timer, then moves time with advanceMs, which
 * runs the due handlers before it returns. The handlers record tick counts, names or a number of
 * calls, and the test compares these afterwards.
 */
#include <gtest/gtest.h>

#include <QList>

#include "platform/Clock.h"
#include "platform/ClockTimer.h"

namespace mv {
namespace {

TEST(ClockTimer, FiresAtEachIntervalOfTheFakeClock) {
  FakeClock clock;
  ScopedClock scope(&clock);
  ClockTimer timer;
  QList<qint64> ticks;
  QObject::connect(&timer, &ClockTimer::timeout, [&] { ticks.append(clock.tickCount()); });
  timer.setInterval(100);
  timer.start();
  clock.advanceMs(350);
  EXPECT_EQ(ticks, (QList<qint64>{100, 200, 300}));
  EXPECT_EQ(clock.tickCount(), 350);
}

TEST(ClockTimer, NewIntervalInsideAHandlerCountsFromThatTick) {
  FakeClock clock;
  ScopedClock scope(&clock);
  ClockTimer timer;
  QList<qint64> ticks;
  QObject::connect(&timer, &ClockTimer::timeout, [&] {
    ticks.append(clock.tickCount());
    timer.setInterval(20);
  });
  timer.setInterval(400);
  timer.start();
  // The first tick comes at 400, the new 20 ms then give 420 and 440, and 460 lies past the end at
  // 445.
  clock.advanceMs(445);
  EXPECT_EQ(ticks, (QList<qint64>{400, 420, 440}));
}

TEST(ClockTimer, StoppedOrDestroyedTimersDoNotFire) {
  FakeClock clock;
  ScopedClock scope(&clock);
  int fired = 0;
  ClockTimer stopped;
  QObject::connect(&stopped, &ClockTimer::timeout, [&] { ++fired; });
  stopped.setInterval(10);
  stopped.start();
  stopped.stop();
  {
    // This timer is destroyed while still running, so its destruction alone must keep it from
    // firing.
    ClockTimer gone;
    QObject::connect(&gone, &ClockTimer::timeout, [&] { ++fired; });
    gone.setInterval(10);
    gone.start();
  }
  clock.advanceMs(100);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(stopped.isActive());
}

TEST(ClockTimer, ZeroIntervalStillLetsTheClockMoveOn) {
  FakeClock clock;
  ScopedClock scope(&clock);
  ClockTimer timer;
  int fired = 0;
  QObject::connect(&timer, &ClockTimer::timeout, [&] { ++fired; });
  // No interval is set here; one tick per millisecond lets advanceMs finish instead of firing
  // forever at one instant.
  timer.start();
  clock.advanceMs(5);
  EXPECT_EQ(fired, 5);
}

TEST(ClockTimer, TimersOfOneClockFireInTimeOrder) {
  FakeClock clock;
  ScopedClock scope(&clock);
  ClockTimer slow, fast;
  QList<QString> order;
  QObject::connect(&slow, &ClockTimer::timeout, [&] { order.append(QStringLiteral("slow")); });
  QObject::connect(&fast, &ClockTimer::timeout, [&] { order.append(QStringLiteral("fast")); });
  slow.setInterval(30);
  fast.setInterval(20);
  slow.start();
  fast.start();
  // Both timers are due at 60, and slow must come first.
  clock.advanceMs(60);
  EXPECT_EQ(order, (QList<QString>{"fast", "slow", "fast", "slow", "fast"}));
}

}  // namespace
}  // namespace mv
