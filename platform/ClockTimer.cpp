/*
 * Runs a repeating timer either on a QTimer or in the queue of a clock that keeps its own time,
 * chosen at each start. The queue holds plain pointers, so a timer takes itself out when it stops
 * or is destroyed.
 */
#include "platform/ClockTimer.h"

#include <QTimer>
#include <algorithm>

#include "platform/Clock.h"

namespace mv {

ClockTimer::ClockTimer(QObject* parent) : QObject(parent), qtimer_(new QTimer(this)) {
  connect(qtimer_, &QTimer::timeout, this, &ClockTimer::timeout);
}

ClockTimer::~ClockTimer() { stop(); }

void ClockTimer::setInterval(int ms) {
  interval_ = ms;
  if (isActive()) start();
}

void ClockTimer::start() {
  // The timer may still be queued with a clock installed earlier; leave that queue before choosing
  // again.
  stop();
  const Clock& clock = Clock::current();
  if (std::shared_ptr<ManualTimers> queue = clock.manualTimers()) {
    queue_ = queue;
    due_ = clock.tickCount() + std::max(interval_, 1);
    startOrder_ = queue->nextStartOrder();
    queued_ = true;
    queue->add(this);
    return;
  }
  qtimer_->start(interval_);
}

void ClockTimer::stop() {
  qtimer_->stop();
  if (!queued_) return;
  queued_ = false;
  // The weak pointer lets a timer outlive its clock: with the queue gone there is nothing to
  // leave.
  if (std::shared_ptr<ManualTimers> queue = queue_.lock()) queue->remove(this);
}

bool ClockTimer::isActive() const { return queued_ || qtimer_->isActive(); }

void ClockTimer::fire() {
  // Moved on before the signal, so that a start() in the handler has the last word. Counting from
  // the old due tick keeps the rhythm: 100, 200, 300.
  due_ += std::max(interval_, 1);
  emit timeout();
}

void ManualTimers::add(ClockTimer* timer) {
  if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
}

void ManualTimers::remove(ClockTimer* timer) { std::erase(timers_, timer); }

void ManualTimers::runUntil(qint64 target, const std::function<void(qint64)>& setTick) {
  // Searches afresh after each timeout, because a handler may have added, removed or rescheduled
  // timers.
  for (;;) {
    ClockTimer* next = nullptr;
    for (ClockTimer* timer : timers_) {
      if (timer->due_ > target) continue;
      if (!next || timer->due_ < next->due_ || (timer->due_ == next->due_ && timer->startOrder_ < next->startOrder_))
        next = timer;
    }
    if (!next) return;
    setTick(next->due_);
    next->fire();
  }
}

}  // namespace mv
