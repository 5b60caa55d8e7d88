#include "mvschedule/grid/interaction/AlarmClock.h"

#include <QScopeGuard>
#include <cmath>
#include <vector>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "platform/Clock.h"
#include "platform/ClockTimer.h"
#include "platform/OleDate.h"

namespace {

constexpr qint64 kMinutesPerDay = 1440;

// A day count as whole minutes since its origin.
qint64 minutesOf(double dayCount) { return std::llround(dayCount * kMinutesPerDay); }

}  // namespace

AlarmClock::AlarmClock(ScheduleContext& context) : d_(context) {}

void AlarmClock::attach() {
  if (d_.itemStart) QObject::connect(d_.itemStart, &mv::ClockTimer::timeout, &d_.q, [this] { tick(); });
}

void AlarmClock::tick() {
  const QDateTime now = mv::Clock::current().now();
  const QDateTime cut(now.date(), QTime(now.time().hour(), now.time().minute()));
  const qint64 minute = minutesOf(mv::OleDate::fromDateTime(cut));
  qint64& last = d_.state.alarms.LastMinute;
  // The first tick, and one after the clock was set back, check their own minute only.
  const qint64 from = std::max(last < 0 || minute < last ? minute : last + 1, minute - kMaxCatchUpMinutes + 1);
  // A minute whose check failed half-way is not checked again either.
  const auto done = qScopeGuard([&] { last = minute; });
  if (!d_.geometry().isUserMode()) return;
  mv::reportErrors("Schedule", "tmrItemStart_Timer", [&] {
    for (qint64 m = from; m <= minute; ++m) checkMinute(m);
  });
}

void AlarmClock::checkMinute(qint64 minute) {
  CScheduleCol* items = d_.items.get();
  if (!items) return;
  // A handler may remove items, which moves the later ones up: the walk goes over the items
  // themselves and raises each with its position of the moment.
  const std::vector<std::shared_ptr<CScheduleEl>> walk(items->begin(), items->end());
  for (const std::shared_ptr<CScheduleEl>& item : walk) {
    if (!item->Alarm() || item->Index() == 0) continue;
    const qint64 start = minutesOf(std::floor(item->StartDate())) + minutesOf(item->GetStartTime());
    if (start == minute) d_.events.raise<&Schedule::ScheduleItemStart>(item->Index());
    if (item->Index() == 0) continue;
    if (item->AlarmReminder() != 0 && start - item->AlarmReminder() == minute)
      d_.events.raise<&Schedule::ScheduleItemReminder>(item->Index());
  }
}
