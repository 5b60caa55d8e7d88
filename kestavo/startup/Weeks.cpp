#include "kestavo/startup/Weeks.h"

namespace kestavo {
namespace {

// 1 Sunday ... 7 Saturday, as the weekday arguments count.
int weekdayNumber(Qt::DayOfWeek day) { return static_cast<int>(day) % 7 + 1; }

// Days from the start of the week beginning on `first` (1..7) to d.
int daysIntoWeek(const QDate& d, int first) { return (weekdayNumber(Qt::DayOfWeek(d.dayOfWeek())) - first + 7) % 7; }

QDate systemWeekStart(const QDate& d, Qt::DayOfWeek systemFirst) {
  return d.addDays(-daysIntoWeek(d, weekdayNumber(systemFirst)));
}

}  // namespace

QDate FirstDayOfWeek(const QDate& d, int firstWeekday, Qt::DayOfWeek systemFirst) {
  const int first = firstWeekday == 0 ? weekdayNumber(systemFirst) : firstWeekday;
  return d.addDays(-daysIntoWeek(d, first));
}

QDate LastDayOfWeek(const QDate& d, int lastWeekday, Qt::DayOfWeek systemFirst) {
  const QDate start = systemWeekStart(d, systemFirst);
  if (lastWeekday == 0) return start.addDays(6);
  // The weekday inside this week: under a Monday start, Friday is four days in, not the Friday
  // of the next week.
  return start.addDays((lastWeekday - weekdayNumber(systemFirst) + 7) % 7);
}

DateRange WorkWeek(const QDate& d, Qt::DayOfWeek systemFirst) {
  constexpr int kMonday = 2, kFriday = 6;
  const QDate start = systemWeekStart(d, systemFirst);
  const QDate monday = start.addDays((kMonday - weekdayNumber(systemFirst) + 7) % 7);
  return {monday, monday.addDays(kFriday - kMonday)};
}

DateRange WholeWeek(const QDate& d, Qt::DayOfWeek systemFirst) {
  return {FirstDayOfWeek(d, 0, systemFirst), LastDayOfWeek(d, 0, systemFirst)};
}

}  // namespace kestavo
