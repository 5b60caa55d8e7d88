/*
 * Keeps the weekly step and seven day flags, and has the pattern refresh on real changes. The part
 * is valid with at least one day set.
 */
#include "mvschedule/model/CRecurrenceWeek.h"

#include <algorithm>

#include "mvschedule/model/CRecurrence.h"

void CRecurrenceWeek::setWeekInterval(qint32 value) {
  value = value > 0 ? value : 1;
  if (value == weekInterval_) return;
  weekInterval_ = value;
  changed();
}

void CRecurrenceWeek::setDay(int k, bool value) {
  // Days run from 0 to 6; another index is ignored.
  if (k < 0 || k >= 7 || days_[k] == value) return;
  days_[k] = value;
  changed();
}

bool CRecurrenceWeek::IsValid() const { return std::any_of(days_.begin(), days_.end(), [](bool b) { return b; }); }

void CRecurrenceWeek::changed() {
  if (parent_) parent_->notifyRefresh();
}
