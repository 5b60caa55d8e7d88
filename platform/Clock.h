#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <memory>

namespace mv {

class ManualTimers;

// The time as the system sees it. Alarms, seeds and "today" read it through here so tests can
// install a clock of their own.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
  // Milliseconds since some fixed start, for measuring intervals.
  virtual qint64 tickCount() const = 0;
  // The queue that runs the ClockTimers started under this clock; none for the system clock, whose
  // timers Qt's event loop runs.
  virtual std::shared_ptr<ManualTimers> manualTimers() const { return nullptr; }

  // The installed clock; the system clock when nobody installed one.
  static const Clock& current();
  // Installs a clock (not owned) and returns the previous one; nullptr restores the system clock.
  static const Clock* install(const Clock* clock);
};

// A clock for tests that shows a set time and moves only when told. The ClockTimers started while
// it is installed run on it: advancing fires each one at its due tick, in time order.
class FakeClock : public Clock {
 public:
  explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
  ~FakeClock() override;
  QDateTime now() const override { return now_; }
  qint64 tickCount() const override { return ticks_; }
  std::shared_ptr<ManualTimers> manualTimers() const override { return timers_; }
  void set(const QDateTime& when) { now_ = when; }
  void advanceMs(qint64 ms);

 private:
  QDateTime now_;
  qint64 ticks_ = 0;
  std::shared_ptr<ManualTimers> timers_;
};

class ScopedClock {
 public:
  explicit ScopedClock(const Clock* clock) : previous_(Clock::install(clock)) {}
  ~ScopedClock() { Clock::install(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  const Clock* previous_;
};

}  // namespace mv
