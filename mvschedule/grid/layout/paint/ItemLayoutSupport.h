#pragma once

#include <QtGlobal>
#include <cmath>
#include <memory>
#include <vector>

class CScheduleEl;
class ScheduleContext;

// What the item layouts and bars share: the time axis of a pass and the items a pass looks at.

// Whole days from one day count to another.
inline qint64 daysBetween(double from, double to) { return qint64(std::floor(to)) - qint64(std::floor(from)); }
// Whole minutes of a time of day (a day fraction).
inline qint32 minutesOf(double time) { return static_cast<qint32>(std::llround(time * 1440)); }

// The visible slots of the grid day and where an item lies on them, in whole minutes from the
// start of the grid day (StartTime) and slots of ScheduleIncrement minutes.
struct TimeAxis {
  qint32 increment = 30;
  qint32 dayStart = 0;  // StartTime in minutes of the day
  qint32 s0 = 0;  // the first visible slot
  qint32 s1 = 0;  // one past the last visible slot, at most the day's slot count
  qint32 minutesLeft = 0;  // from the first visible time to the end of the grid day

  struct Span {
    qint32 minutes = 0;  // from the start of the grid day to the item's start
    qint32 a = 0;        // its first slot
    qint32 b = 0;        // one past its last slot
  };

  static TimeAxis read(ScheduleContext& context);
  Span of(const CScheduleEl& item) const;
  // The item covers a visible slot.
  bool overlaps(const Span& span) const;
  // The cells left in the day from the first visible one, as pixels of cells `cell` long.
  qint32 pixelsLeft(qint32 cell) const;
};

// Where a pass cuts its items: at the grid's first pixels (`gridLeft`, `gridTop`) and the surface's
// right and bottom edges; while printing, at the edges of the printed stretch instead, so a frame
// cuts an item only where the stretch drawn in one piece would, not where the frame ends.
struct ClipBounds {
  qint32 left = 0;
  qint32 top = 0;
  qint32 right = 0;
  qint32 bottom = 0;

  static ClipBounds read(ScheduleContext& context, qint32 gridLeft, qint32 gridTop);
};

// The items that start on the days first to last (day counts) and the multi-day items reaching
// into them.
std::vector<std::shared_ptr<CScheduleEl>> itemsOverDays(ScheduleContext& context, double first, double last);
// The items that can lie in the cells first to last (from 0) of the axis that holds the days and
// rooms of a time view: days (views 0, 3), rooms (1, 4: every item, as these show every date) or
// each day's rooms (2, 5).
enum class CellAxis { Days, Rooms, DaysAndRooms };
std::vector<std::shared_ptr<CScheduleEl>> itemsOverCells(ScheduleContext& context, CellAxis axis, qint32 first,
                                                         qint32 last);
