#pragma once

#include <QtGlobal>

// The column model of the schedule summary, in pixels and whole minutes: minor column c (0 is the
// first column of MinDate) belongs to day c / minorPerDay and starts SubIncrement minutes apart
// from the schedule's StartTime. Pure values, so the mapping can be tested alone; the widget fills
// it from its bound schedule at every repaint.
struct SummaryColumns {
  bool bound = false;
  double minDate = 0;
  double maxDate = 0;
  qint32 startMinutes = 0;  // the schedule's StartTime, minutes from midnight
  qint32 dayLength = 24;    // displayed hours per day
  qint32 scheduleIncrement = 60;
  qint32 subIncrement = 30;
  qint32 majorWidth = 30;
  qint32 leftMargin = 50;
  qint32 firstMinor = 0;  // first visible minor column

  // ScheduleIncrement / SubIncrement, at least 1.
  qint32 ratio() const;
  qint32 minorWidth() const;
  // DayLength x (60 / increment); 0 counts as 1.
  qint32 minorPerDay() const;
  qint32 majorPerDay() const;
  // Whole days from MinDate to MaxDate, plus 1; 0 without a schedule.
  qint32 dayCount() const;
  qint32 totalColumns() const { return dayCount() * minorPerDay(); }
  // Minutes of a displayed day (DayLength x 60), at least 1.
  qint32 dayMinutes() const;

  qint32 xOfColumn(qint32 column) const { return leftMargin + (column - firstMinor) * minorWidth(); }
  // The column under x; left of the grid gives columns before the first visible one.
  qint32 columnAt(qint32 x) const;
  // Day count of the column's day; minutes from midnight of the column's start.
  double dateOfColumn(qint32 column) const;
  qint32 minutesOfColumn(qint32 column) const;
  // Column of a date (held within MinDate..MaxDate) and a time of day in minutes from midnight: a
  // time at or after the day's end gives the first column of the next day. -1 without a schedule.
  qint32 columnOf(double date, qint32 minutes) const;
  // x of a moment dayIndex days after MinDate, minutesFromStart after StartTime.
  qint32 xOf(qint32 dayIndex, double minutesFromStart) const;
  qint32 widthOf(double minutes) const;
};
