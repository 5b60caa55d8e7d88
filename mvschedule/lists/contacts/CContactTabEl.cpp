/*
 * Finds a tab's position by searching its parent's list, so removals leave no stale number.
 */
#include "mvschedule/lists/contacts/CContactTabEl.h"

#include "mvschedule/lists/contacts/CContactTabCol.h"

qint32 CContactTabEl::Index() const {
  if (!parent_) return 0;
  for (qint32 i = 1; i <= parent_->Count(); ++i)
    if (parent_->Item(i).get() == this) return i;
  return 0;
}
