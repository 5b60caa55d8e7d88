/*
 * Setters that normalise the day and replace the edges.
 */
#include "mvschedule/model/appointments/CMoreApptCorEl.h"

#include "mvschedule/model/common/Globals.h"

void CMoreApptCorEl::setStartDate(double value) { startDate_ = Globals::GetDate(value); }

void CMoreApptCorEl::SetObject(qint32 left, qint32 top, qint32 right, qint32 bottom) {
  // Assigning through the base leaves the date and list position untouched.
  static_cast<CRectangleEl&>(*this) = CRectangleEl(left, top, right, bottom);
}
