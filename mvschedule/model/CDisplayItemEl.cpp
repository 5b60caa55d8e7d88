/*
 * Looks up an entry's position through its list instead of storing it.
 */
#include "mvschedule/model/CDisplayItemEl.h"

#include "mvschedule/model/CDisplayItemCol.h"

qint32 CDisplayItemEl::Index() const { return parent_ ? parent_->positionOf(this) : 0; }
