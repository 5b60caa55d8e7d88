#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace mv {

// The time as the system sees it. Alarms, seeds and "today" read it through here so tests can
// install a clock of their own.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
  // Milliseconds since some fixed start, for measuring intervals.
  virtual qint64 tickCount() const = 0;

  // The installed clock; the system clock when nobody installed one.
  static const Clock& current();
  // Installs a clock (not owned) and returns the previous one; nullptr restores the system clock.
  static const Clock* install(const Clock* clock);
};

// A clock for tests that shows a set time and moves only when told.
class FakeClock : public Clock {
 public:
  explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 3, 1), QTime(9, 0))) : now_(std::move(start)) {}
  QDateTime now() const override { return now_; }
  qint64 tickCount() const override { return ticks_; }
  void set(const QDateTime& when) { now_ = when; }
  void advanceMs(qint64 ms) {
    now_ = now_.addMSecs(ms);
    ticks_ += ms;
  }

 private:
  QDateTime now_;
  qint64 ticks_ = 0;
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
