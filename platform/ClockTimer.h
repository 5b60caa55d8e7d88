#pragma once

#include <QObject>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace mv {

class ManualTimers;

// A repeating timer on the installed clock (mv::Clock). Under the system clock it is a QTimer; under
// a clock that runs its own timers (FakeClock) it fires when a test advances that clock past its due
// tick. The clock installed at each start decides which.
class ClockTimer : public QObject {
  Q_OBJECT

 public:
  explicit ClockTimer(QObject* parent = nullptr);
  ~ClockTimer() override;

  // Milliseconds between timeouts (0). As with QTimer, a running timer counts a new interval from now.
  int interval() const { return interval_; }
  void setInterval(int ms);
  // (Re)starts the timer: the first timeout comes one interval from now.
  void start();
  void stop();
  bool isActive() const;

 signals:
  void timeout();

 private:
  friend class ManualTimers;
  // A clock's queue reached the due tick.
  void fire();

  int interval_ = 0;
  QTimer* qtimer_;
  std::weak_ptr<ManualTimers> queue_;
  qint64 due_ = 0;
  quint64 startOrder_ = 0;
  bool queued_ = false;
};

// The running timers of a clock that keeps its own time. A timer whose interval is below 1 ms counts
// as 1 ms, so advancing always ends.
class ManualTimers {
 public:
  void add(ClockTimer* timer);
  void remove(ClockTimer* timer);
  // Fires every running timer due at or before target, earliest first (ties in start order), after
  // telling setTick the tick it fires at. A timer started or stopped by a handler counts at once.
  void runUntil(qint64 target, const std::function<void(qint64)>& setTick);
  quint64 nextStartOrder() { return ++starts_; }

 private:
  std::vector<ClockTimer*> timers_;
  quint64 starts_ = 0;
};

}  // namespace mv
