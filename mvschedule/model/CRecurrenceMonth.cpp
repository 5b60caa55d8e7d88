/*
 * Corrects each monthly setting to an allowed value and hands it to store, which writes it and has
 * the pattern refresh if it changed.
 */
#include "mvschedule/model/CRecurrenceMonth.h"

#include "mvschedule/model/CRecurrence.h"

void CRecurrenceMonth::setRecurrenceMode(qint32 value) {
  store(recurrenceMode_, value == rmcMonthOrdinal ? rmcMonthOrdinal : rmcMonthInterval);
}

void CRecurrenceMonth::setMonthInterval(qint32 value) { store(monthInterval_, value > 0 ? value : 1); }

void CRecurrenceMonth::setDayInterval(qint32 value) { store(dayInterval_, value > 0 ? value : 1); }

void CRecurrenceMonth::setDayPosition(qint32 value) {
  // A position outside rmodDay to rmodSaturday becomes rmodWeekday.
  store(dayPosition_, value >= rmodDay && value <= rmodSaturday ? value : rmodWeekday);
}

void CRecurrenceMonth::setDayOrdinal(qint32 value) {
  // An ordinal outside rmoFirst to rmoLast becomes rmoFourth.
  store(dayOrdinal_, value >= rmoFirst && value <= rmoLast ? value : rmoFourth);
}

void CRecurrenceMonth::store(qint32& field, qint32 value) {
  if (field == value) return;
  field = value;
  if (parent_) parent_->notifyRefresh();
}
