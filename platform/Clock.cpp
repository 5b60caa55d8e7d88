#include "platform/Clock.h"

#include <QElapsedTimer>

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
