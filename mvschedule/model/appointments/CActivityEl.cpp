/*
 * Stores an activity's columns and tells the parent list about real changes, so rewriting an equal
 * value keeps its cached rows.
 */
#include "mvschedule/model/appointments/CActivityEl.h"

#include "mvschedule/model/appointments/CActivityCol.h"

void CActivityEl::setStartCol(ActivityColValue value) {
  if (start_ == value) return;
  start_ = value;
  if (parent_) parent_->touch();
}

void CActivityEl::setEndCol(ActivityColValue value) {
  if (end_ == value) return;
  end_ = value;
  if (parent_) parent_->touch();
}
