#include "mvschedule/model/recurrence/RecurrenceSeries.h"

#include <QDate>

#include "mvschedule/model/recurrence/CRecurrence.h"
#include "platform/OleDate.h"

namespace RecurrenceSeries {
namespace {

using mv::OleDate::fromDate;
using mv::OleDate::toDate;

// Counts kept occurrences and tells when a count-ended series is complete.
class Counter {
 public:
  Counter(const CRecurrence& pattern, double templateDate, const Collect& collect)
      : counting_(pattern.EndType() == recEndByInterval),
        limit_(pattern.EndIterations()),
        templateDate_(templateDate),
        collect_(collect) {}

  bool counting() const { return counting_; }
  bool done() const { return counting_ && kept_ >= limit_; }
  void offer(const QDate& day) {
    const double date = fromDate(day);
    // The template already stands on this date: it is this occurrence of the series, so it is not
    // copied but counts, and "end after 4" gives four appointments in all.
    if (mv::OleDate::equal(date, templateDate_)) {
      ++kept_;
      return;
    }
    if (collect_(date)) ++kept_;
  }

 private:
  bool counting_;
  qint32 limit_;
  qint32 kept_ = 0;
  double templateDate_;
  const Collect& collect_;
};

bool isWeekend(const QDate& day) { return day.dayOfWeek() >= Qt::Saturday; }

// Months since year 0, so month arithmetic is plain addition.
qint64 monthNumber(const QDate& day) { return qint64(day.year()) * 12 + (day.month() - 1); }
QDate firstOfMonth(qint64 number) {
  const qint64 year = number >= 0 ? number / 12 : -((-number + 11) / 12);
  return QDate(int(year), int(number - year * 12) + 1, 1);
}

bool matches(qint32 dayPosition, const QDate& day) {
  switch (dayPosition) {
    case rmodDay:
      return true;
    case rmodWeekday:
      return !isWeekend(day);
    case rmodWeekendDay:
      return isWeekend(day);
    default:
      // 3..9 are Sunday..Saturday whatever the first day of the week.
      return day.dayOfWeek() % 7 == dayPosition - rmodSunday;
  }
}

// Walks the months first, first + step, ... and offers the day `pick` chooses in each. A month
// without a day still counts for the end test with its last day.
template <typename Pick>
void walkMonths(const CRecurrence& pattern, const QDate& baseMonth, double templateDate, double firstDate,
                double lastDate, const Collect& collect, Pick pick) {
  Counter counter(pattern, templateDate, collect);
  const qint64 step = pattern.RecurrenceMonth()->MonthInterval();
  const QDate first = toDate(firstDate);
  const QDate last = toDate(lastDate);
  for (qint64 k = 0;; ++k) {
    const QDate month = firstOfMonth(monthNumber(baseMonth) + k * step);
    if (!month.isValid()) return;
    const QDate candidate = pick(month);
    const QDate bound = candidate.isValid() ? candidate : month.addDays(month.daysInMonth() - 1);
    // A count-ended series tests the date only after its first step, like the other kinds.
    if ((k > 0 || !counter.counting()) && bound > last) return;
    if (counter.done()) return;
    // The first date yields no copy, but a template standing on it still counts.
    const bool templateOnFirst = candidate == first && mv::OleDate::equal(firstDate, templateDate);
    if (candidate.isValid() && (candidate > first || templateOnFirst)) counter.offer(candidate);
  }
}

}  // namespace

void expandDaily(const CRecurrence& pattern, double templateDate, double firstDate, double lastDate,
                 const Collect& collect) {
  Counter counter(pattern, templateDate, collect);
  const auto& part = *pattern.RecurrenceDay();
  const bool weekdays = part.RecurrenceMode() == rdcDayWeekdays;
  const qint64 step = weekdays ? 1 : part.DayInterval();
  const QDate last = toDate(lastDate);
  for (QDate day = toDate(firstDate); day.isValid() && day <= last && !counter.done(); day = day.addDays(step)) {
    if (weekdays && isWeekend(day)) continue;
    counter.offer(day);
  }
}

void expandWeekly(const CRecurrence& pattern, double templateDate, double firstDate, double lastDate,
                  Qt::DayOfWeek firstDayOfWeek, const Collect& collect) {
  Counter counter(pattern, templateDate, collect);
  const auto& part = *pattern.RecurrenceWeek();
  const QDate first = toDate(firstDate);
  const QDate last = toDate(lastDate);
  const qint64 step = qint64(part.WeekInterval()) * 7;
  QDate weekStart = first.addDays(-((first.dayOfWeek() - firstDayOfWeek + 7) % 7));
  // Without a count the weeks run while they start by the last date; a count runs the first week
  // and stops once a later week starts after it.
  if (!counter.counting() && weekStart > last) return;
  while (weekStart.isValid()) {
    for (int k = 0; k < 7; ++k) {
      if (counter.done()) return;
      const QDate day = weekStart.addDays(k);
      if (!part.UseDay(k) || day < first) continue;
      if (!counter.counting() && day > last) continue;
      counter.offer(day);
    }
    weekStart = weekStart.addDays(step);
    if (weekStart > last) return;
  }
}

void expandMonthly(const CRecurrence& pattern, double templateDate, double firstDate, double lastDate,
                   const Collect& collect) {
  const auto& part = *pattern.RecurrenceMonth();
  const QDate first = toDate(firstDate);
  if (!first.isValid()) return;
  const QDate firstMonth(first.year(), first.month(), 1);
  if (part.RecurrenceMode() == rmcMonthInterval) {
    // Day n of every m-th month counted from the first month; a month without day n is skipped,
    // so the 31st never drifts to an earlier day.
    const int n = part.DayInterval();
    const QDate base = first.day() <= n ? firstMonth : firstMonth.addMonths(part.MonthInterval());
    walkMonths(pattern, base, templateDate, firstDate, lastDate, collect,
               [n](const QDate& month) { return n <= month.daysInMonth() ? month.addDays(n - 1) : QDate(); });
  } else {
    const qint32 position = part.DayPosition();
    const qint32 ordinal = part.DayOrdinal();
    walkMonths(pattern, firstMonth, templateDate, firstDate, lastDate, collect, [=](const QDate& month) {
      const double day = GetMonthRecurrenceDate(position, ordinal, fromDate(month));
      return day == 0 ? QDate() : toDate(day);
    });
  }
}

bool expand(const CRecurrence& pattern, double templateDate, double firstDate, double lastDate,
            Qt::DayOfWeek firstDayOfWeek, const Collect& collect) {
  switch (pattern.RecurrenceInterval()) {
    case ricDaily:
      expandDaily(pattern, templateDate, firstDate, lastDate, collect);
      return true;
    case ricWeekly:
      expandWeekly(pattern, templateDate, firstDate, lastDate, firstDayOfWeek, collect);
      return true;
    case ricMonthly:
      expandMonthly(pattern, templateDate, firstDate, lastDate, collect);
      return true;
    default:
      return false;
  }
}

double lastDateFor(const CRecurrence& pattern, double maxDate) {
  switch (pattern.EndType()) {
    case recNoEnd:
    case recEndByInterval:
      return maxDate;
    case recEndByDate:
      return pattern.EndDate();
    default:
      return 0;
  }
}

double GetMonthRecurrenceDate(qint32 dayPosition, qint32 dayOrdinal, double date) {
  if (dayOrdinal < rmoFirst || dayOrdinal > rmoLast) return 0;
  if (dayPosition < rmodDay || dayPosition > rmodSaturday) return 0;
  const QDate any = toDate(date);
  if (!any.isValid()) return 0;
  const QDate month(any.year(), any.month(), 1);
  QDate found;
  int seen = 0;
  for (int i = 0; i < month.daysInMonth(); ++i) {
    const QDate day = month.addDays(i);
    if (!matches(dayPosition, day)) continue;
    found = day;
    if (++seen == dayOrdinal && dayOrdinal != rmoLast) break;
  }
  // The last match stands for ordinal 5; a shorter list has no 1st..4th beyond its end.
  if (dayOrdinal != rmoLast && seen != dayOrdinal) return 0;
  return found.isValid() ? fromDate(found) : 0;
}

bool IsRecurrenceViewmode(qint32 viewMode) {
  switch (viewMode) {
    case 0: case 2: case 3: case 5: case 6: case 7: case 8: case 9:
      return true;
    default:
      return false;
  }
}

}  // namespace RecurrenceSeries
