/*
 * Stores a changed name, then calls slotNameChanged; equal names do nothing.
 */
#include "mvschedule/model/CSchCategoryEl.h"

void CSchCategoryEl::setName(const QString& name) {
  if (name_ == name) return;
  name_ = name;
  slotNameChanged();
}
