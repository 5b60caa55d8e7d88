#pragma once

#include <QString>
#include <QtGlobal>

// The value rules of the StartTime and DayLength setters, so that an editor can refuse a value
// with the setter's own error before it touches the control.
namespace mv::surface {

// The time of day a StartTime text stands for. Not a date or time raises "Invalid property
// value!"; minutes or seconds raise text 402.
double checkedStartTime(const QString& text);

// Outside 1 to 24 raises error 9 with text 404; a day of that many hours that would run past
// midnight after startTime (its whole hour counts) raises text 405.
void checkDayLength(qint32 hours, double startTime);

}  // namespace mv::surface
