#pragma once

#include <QDate>
#include <QLocale>

// The week arithmetic of the schedule's date ranges. Weekday arguments count 0 for the first day
// of the week by the system's settings, 1 Sunday, 2 Monday, ... 7 Saturday.
namespace kestavo {

struct DateRange {
  QDate first;
  QDate last;
  friend bool operator==(const DateRange&, const DateRange&) = default;
};

inline Qt::DayOfWeek systemFirstDay() { return QLocale::system().firstDayOfWeek(); }

// The first day of the week that starts on `firstWeekday` and holds d.
QDate FirstDayOfWeek(const QDate& d, int firstWeekday, Qt::DayOfWeek systemFirst = systemFirstDay());
// With 0, the last day of the system week that holds d; with another weekday, that weekday
// within the same system week.
QDate LastDayOfWeek(const QDate& d, int lastWeekday, Qt::DayOfWeek systemFirst = systemFirstDay());

// Monday to Friday of the system week that holds d, whatever day that week starts on.
DateRange WorkWeek(const QDate& d, Qt::DayOfWeek systemFirst = systemFirstDay());
// The whole system week that holds d.
DateRange WholeWeek(const QDate& d, Qt::DayOfWeek systemFirst = systemFirstDay());

}  // namespace kestavo
