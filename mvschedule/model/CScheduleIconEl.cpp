/*
 * Keeps an icon's name and its collection, which is asked for the position. A changed name is
 * stored before slotNameChanged runs.
 */
#include "mvschedule/model/CScheduleIconEl.h"

#include "mvschedule/model/CScheduleIconCol.h"

CScheduleIconCol* CScheduleIconEl::Parent() const { return parent_; }

void CScheduleIconEl::setParent(CScheduleIconCol* parent) { parent_ = parent; }

qint32 CScheduleIconEl::Index() const { return parent_ ? parent_->positionOf(this) : 0; }

void CScheduleIconEl::setName(const QString& name) {
  if (name_ == name) return;
  name_ = name;
  slotNameChanged();
}
