/*
 * Emits the signal only when the changed flag really flips.
 */
#include "mvschedule/grid/surface/pages/SchedulePropertyPage.h"

void SchedulePropertyPage::setChanged(bool changed) {
  if (changed == changed_) return;
  changed_ = changed;
  emit ChangedChanged(changed);
}
