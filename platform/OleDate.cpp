#include "platform/OleDate.h"

#include <cmath>

namespace mv::OleDate {
namespace {

constexpr qint64 kMsPerDay = 86'400'000;

// Splits a day count into whole days from the base and milliseconds into that day.
void split(double oleDate, qint64& days, qint64& ms) {
  double whole = std::trunc(oleDate);
  double fraction = std::fabs(oleDate - whole);
  days = static_cast<qint64>(whole);
  ms = static_cast<qint64>(std::nearbyint(fraction * kMsPerDay));
  if (ms >= kMsPerDay) {
    // Rounding reached the next midnight, which is the next calendar day on either side of the base.
    ms -= kMsPerDay;
    days += 1;
  }
}

}  // namespace

bool equal(double a, double b) { return std::fabs(a - b) < kTolerance; }

QDate baseDate() { return QDate(1899, 12, 30); }

double fromDate(const QDate& date) {
  if (!date.isValid()) return 0;
  return static_cast<double>(baseDate().daysTo(date));
}

double fromTime(const QTime& time) {
  if (!time.isValid()) return 0;
  return static_cast<double>(time.msecsSinceStartOfDay()) / kMsPerDay;
}

double fromDateAndTime(const QDate& date, const QTime& time) {
  if (!date.isValid()) return 0;
  double days = fromDate(date);
  double fraction = time.isValid() ? fromTime(time) : 0;
  // Before the base day the fraction is stored with the sign of the day count.
  return days < 0 ? days - fraction : days + fraction;
}

double fromDateTime(const QDateTime& dateTime) {
  if (!dateTime.isValid()) return 0;
  return fromDateAndTime(dateTime.date(), dateTime.time());
}

QDate toDate(double oleDate) {
  if (!std::isfinite(oleDate)) return {};
  qint64 days = 0, ms = 0;
  split(oleDate, days, ms);
  return baseDate().addDays(days);
}

QTime toTime(double oleDate) {
  if (!std::isfinite(oleDate)) return QTime(0, 0);
  qint64 days = 0, ms = 0;
  split(oleDate, days, ms);
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QDateTime toDateTime(double oleDate) { return QDateTime(toDate(oleDate), toTime(oleDate)); }

}  // namespace mv::OleDate
