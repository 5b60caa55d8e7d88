#pragma once

#include <QtGlobal>

class ScheduleContext;

// The once-a-minute alarm check (tmrItemStart, on the installed clock): for each item with Alarm
// set, ScheduleItemStart in the minute it starts and ScheduleItemReminder AlarmReminder minutes
// before, in collection order. A tick that comes late checks every minute since the last one (at
// most the last 60), so a stalled event loop loses no start or reminder; a minute is checked once.
// Nothing is raised at design time.
class AlarmClock {
 public:
  static constexpr qint32 kMaxCatchUpMinutes = 60;

  explicit AlarmClock(ScheduleContext& context);

  // Takes the timer's ticks, once the control's timers exist.
  void attach();
  // One tick (tmrItemStart_Timer).
  void tick();

 private:
  void checkMinute(qint64 minute);

  ScheduleContext& d_;
};
