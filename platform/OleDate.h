#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Dates travel as OLE day counts: days since 30 December 1899, the time of day as the
// fraction. Before the base day the fraction still counts forward from midnight
// (-1.25 is 29 December 1899, 06:00), which is how stored files and hosts use them.
namespace mv::OleDate {

inline constexpr double kTolerance = 1e-11;

// True when a and b differ by less than the library's tolerance.
bool equal(double a, double b);

// The base day, 30 December 1899.
QDate baseDate();

// Whole-day count of a date; an invalid date gives 0.
double fromDate(const QDate& date);
// Fraction of a day for a time of day; an invalid time gives 0.
double fromTime(const QTime& time);
// Day count with fraction; an invalid value gives 0.
double fromDateTime(const QDateTime& dateTime);
double fromDateAndTime(const QDate& date, const QTime& time);

// The calendar day of a day count (the fraction ignored, rounded to the millisecond first
// so 0.99999999999 counts as the next day).
QDate toDate(double oleDate);
// The time of day of a day count, to the millisecond; the date part is ignored.
QTime toTime(double oleDate);
// Local date and time of a day count.
QDateTime toDateTime(double oleDate);

}  // namespace mv::OleDate
