/*
 * Stores the rectangle's edges as given, without ordering them, and passes the start through
 * Globals::GetDate.
 */
#include "mvschedule/model/CMoreApptCorEl.h"

#include "mvschedule/model/Globals.h"

void CMoreApptCorEl::setStartDate(double value) { startDate_ = Globals::GetDate(value); }

void CMoreApptCorEl::SetObject(qint32 left, qint32 top, qint32 right, qint32 bottom) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
}
