/*
 * Passes a change on to the parent as a refresh request; without a parent nothing happens.
 */
#include "mvschedule/model/RecurrencePart.h"

#include "mvschedule/model/CRecurrence.h"

void RecurrencePart::changed() {
  if (parent_) parent_->notifyRefresh();
}
