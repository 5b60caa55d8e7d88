/*
 * Turns the list's 0-based place into a 1-based position; 0 means no parent.
 */
#include "mvschedule/model/appointments/CListBoxEl.h"

#include "mvschedule/model/appointments/CListBoxCol.h"

qint32 CListBoxEl::Index() const { return parent_ ? parent_->list_.indexOf(this) + 1 : 0; }
