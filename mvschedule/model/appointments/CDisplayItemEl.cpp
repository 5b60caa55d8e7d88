/*
 * Index is recomputed from the parent list on each call, so removals elsewhere cannot leave it
 * stale.
 */
#include "mvschedule/model/appointments/CDisplayItemEl.h"

#include "mvschedule/model/appointments/CDisplayItemCol.h"

qint32 CDisplayItemEl::Index() const { return parent_ ? parent_->positionOf(this) : 0; }
