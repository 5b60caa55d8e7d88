/*
 * Maps between the summary's pixels and its dates and minutes by way of minor columns, which are
 * numbered on from day to day without the hidden night hours. The column widths and per-day counts
 * are derived afresh from the fields on each call, so changing a field takes effect at once.
 * Increments are held to at least 1 before they divide.
 */
#include "mvschedule/lists/summary/SummaryColumns.h"

#include <algorithm>
#include <cmath>

namespace {

qint32 roundEven(double value) { return static_cast<qint32>(std::nearbyint(value)); }

// Integer division that rounds toward minus infinity, so columns left of the grid stay left.
qint32 floorDiv(qint32 a, qint32 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

qint32 SummaryColumns::ratio() const {
  const qint32 sub = std::max(1, subIncrement);
  return std::max(1, scheduleIncrement / sub);
}

qint32 SummaryColumns::minorWidth() const { return std::max(1, majorWidth / ratio()); }

qint32 SummaryColumns::minorPerDay() const {
  // With 10 hours and a 30-minute step this is 10 * 2 = 20; a step over 60 makes the inner
  // quotient 0, so the result falls back to 1.
  const qint32 v = dayLength * (60 / std::max(1, subIncrement));
  return v > 0 ? v : 1;
}

qint32 SummaryColumns::majorPerDay() const {
  const qint32 v = dayLength * (60 / std::max(1, scheduleIncrement));
  return v > 0 ? v : 1;
}

qint32 SummaryColumns::dayCount() const {
  if (!bound) return 0;
  return std::max(0, static_cast<qint32>(std::floor(maxDate) - std::floor(minDate)) + 1);
}

qint32 SummaryColumns::dayMinutes() const { return std::max(1, dayLength * 60); }

qint32 SummaryColumns::columnAt(qint32 x) const { return floorDiv(x - leftMargin, minorWidth()) + firstMinor; }

double SummaryColumns::dateOfColumn(qint32 column) const {
  return std::floor(minDate) + floorDiv(column, minorPerDay());
}

qint32 SummaryColumns::minutesOfColumn(qint32 column) const {
  const qint32 perDay = minorPerDay();
  // Rounding down keeps the offset within the day even for negative columns: with 20 per day,
  // column -1 is offset 19 of the day before.
  return startMinutes + (column - floorDiv(column, perDay) * perDay) * std::max(1, subIncrement);
}

qint32 SummaryColumns::columnOf(double date, qint32 minutes) const {
  if (!bound) return -1;
  const double day = std::clamp(std::floor(date), std::floor(minDate), std::floor(maxDate));
  const qint32 first = std::max(0, static_cast<qint32>(day - std::floor(minDate)) * minorPerDay());
  // The upper clamp is the column count itself, so closing time on the last day gives one past the
  // last column.
  const qint32 within = std::clamp((minutes - startMinutes) / std::max(1, subIncrement), 0, minorPerDay());
  return first + within;
}

qint32 SummaryColumns::xOf(qint32 dayIndex, double minutesFromStart) const {
  const qint32 perDay = minorPerDay();
  return leftMargin + (dayIndex * perDay - firstMinor) * minorWidth() +
         roundEven(double(perDay) * minorWidth() * minutesFromStart / dayMinutes());
}

qint32 SummaryColumns::widthOf(double minutes) const {
  return roundEven(minutes / dayMinutes() * minorPerDay() * minorWidth());
}
