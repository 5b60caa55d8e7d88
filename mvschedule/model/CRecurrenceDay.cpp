#include "mvschedule/model/CRecurrenceDay.h"

#include "mvschedule/model/CRecurrence.h"

void CRecurrenceDay::setRecurrenceMode(qint32 value) {
  value = value == rdcDayWeekdays ? rdcDayWeekdays : rdcDayInterval;
  if (value == recurrenceMode_) return;
  recurrenceMode_ = value;
  changed();
}

void CRecurrenceDay::setDayInterval(qint32 value) {
  value = value > 0 ? value : 1;
  if (value == dayInterval_) return;
  dayInterval_ = value;
  changed();
}

bool CRecurrenceDay::IsValid() const { return recurrenceMode_ == rdcDayWeekdays || DayInterval() > 0; }

void CRecurrenceDay::changed() {
  if (parent_) parent_->notifyRefresh();
}
