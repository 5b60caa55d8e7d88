/*
 * Hands out the time through one process-wide pointer: the installed clock, or a system clock
 * built on first use. A FakeClock moves through advanceMs, which lets its timer queue carry the
 * clock from one due tick to the next.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

#include "platform/ClockTimer.h"

namespace mv {
namespace {

class SystemClock : public Clock {
 public:
  SystemClock() { timer_.start(); }
  QDateTime now() const override { return QDateTime::currentDateTime(); }
  qint64 tickCount() const override { return timer_.elapsed(); }

 private:
  QElapsedTimer timer_;
};

}  // namespace

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)), timers_(std::make_shared<ManualTimers>()) {}

FakeClock::~FakeClock() = default;

void FakeClock::advanceMs(qint64 ms) {
  const qint64 target = ticks_ + ms;
  // With a 100 ms timer just started, advancing by 250 stops at 100 and 200, so handlers read the
  // time they were due at; the last 50 are added afterwards.
  timers_->runUntil(target, [this](qint64 tick) {
    // Needs the old ticks_, so it must run before the next line.
    now_ = now_.addMSecs(tick - ticks_);
    ticks_ = tick;
  });
  now_ = now_.addMSecs(target - ticks_);
  ticks_ = target;
}

namespace {

const Clock*& installed() {
  static const Clock* clock = nullptr;
  return clock;
}

}  // namespace

const Clock& Clock::current() {
  if (installed()) return *installed();
  static SystemClock system;
  return system;
}

const Clock* Clock::install(const Clock* clock) {
  const Clock* previous = installed();
  installed() = clock;
  return previous;
}

}  // namespace mv
