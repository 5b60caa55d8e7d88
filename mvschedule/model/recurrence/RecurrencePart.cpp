/*
 * Forwards a part's change to its pattern; without one, nothing happens.
 */
#include "mvschedule/model/recurrence/RecurrencePart.h"

#include "mvschedule/model/recurrence/CRecurrence.h"

void RecurrencePart::changed() {
  if (parent_) parent_->notifyRefresh();
}
