#pragma once

#include <Qt>
#include <QtGlobal>
#include <functional>

class CRecurrence;

// The dates a recurrence pattern produces, apart from any item collection. Each expansion offers
// its candidate dates in order to `collect`, which answers whether it kept the occurrence (false
// when a no-drop area refused it); only kept occurrences count toward EndIterations. A candidate on
// the template's own date is never offered: the template is that occurrence and counts as one, so a
// count-ended series holds EndIterations items when the template stands on one of its dates (and
// EndIterations copies beside the template otherwise). Every expansion ends at lastDate, also when
// counting.
namespace RecurrenceSeries {

using Collect = std::function<bool(double date)>;

void expandDaily(const CRecurrence& pattern, double templateDate, double firstDate, double lastDate,
                 const Collect& collect);
// firstDayOfWeek decides where a week starts and so which day each of UseSun..UseSat names.
void expandWeekly(const CRecurrence& pattern, double templateDate, double firstDate, double lastDate,
                  Qt::DayOfWeek firstDayOfWeek, const Collect& collect);
void expandMonthly(const CRecurrence& pattern, double templateDate, double firstDate, double lastDate,
                   const Collect& collect);

// The kind the pattern's RecurrenceInterval selects; false for an unknown kind (nothing offered).
bool expand(const CRecurrence& pattern, double templateDate, double firstDate, double lastDate,
            Qt::DayOfWeek firstDayOfWeek, const Collect& collect);

// The last date of an expansion: the control's last date without an end or when counting, the
// pattern's EndDate for an end by date, 0 (nothing) for an unknown end type.
double lastDateFor(const CRecurrence& pattern, double maxDate);

// The DayOrdinal-th (5: last) day of the month of `date` that matches DayPosition (0 any day,
// 1 weekday, 2 weekend day, 3..9 Sunday..Saturday); 0 when nothing matches.
double GetMonthRecurrenceDate(qint32 dayPosition, qint32 dayOrdinal, double date);

// Whether a view offers recurrences: every view but 1 and 4, which show rooms for one undated day.
bool IsRecurrenceViewmode(qint32 viewMode);

}  // namespace RecurrenceSeries
