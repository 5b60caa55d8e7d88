/*
 * Decides whether an appointment may be placed at a date, room and time. A place passes if its
 * values suit the current view and no no-drop area covers it. The checks by coordinates turn a
 * point into such values through GridGeometry and hand them to the checks by value: cellByCor to
 * cellByValues, bandByCor to byValues. areaByCor repeats cellByCor along the time axis. Negative
 * dates and times serve as markers, so they are tested before being used as real ones.
 */
#include "mvschedule/grid/layout/EnabledAreas.h"

#include <cmath>
#include <limits>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/common/ViewModeConstants.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "platform/OleDate.h"

namespace {

constexpr double kAnyDate = -3;
constexpr double kNoTime = -2;
constexpr double kWholeDay = -1;

bool isAnyDate(double date) { return mv::OleDate::equal(date, kAnyDate); }
bool isNoTime(double time) { return mv::OleDate::equal(time, kNoTime); }

}  // namespace

EnabledAreas::EnabledAreas(ScheduleContext& context) : d_(context) {}

// Tells by the markers alone whether the values have the shape the view needs. A day view wants
// room 0 and a real date, a room view wants a room and the any-date marker, and a view with both
// wants a room and a real date.
bool EnabledAreas::fitsView(double date, qint32 room, double time) const {
  switch (d_.viewMode()) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalDayLeftTimeTop:
    case vmcMonth:
    case vmcList:
      return room == 0 && !isAnyDate(date) && !isNoTime(time);
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalRoomLeftTimeTop:
      return room != 0 && isAnyDate(date) && !isNoTime(time);
    case vmcNormalDayRoomTopTimeLeft:
    case vmcNormalDayRoomLeftTimeTop:
      return room != 0 && !isAnyDate(date) && !isNoTime(time);
    default:  // views 6 and 7 have no time axis
      return room != 0 && !isAnyDate(date);
  }
}

bool EnabledAreas::byValues(double date, qint32 room, double time, qint32 length, bool) {
  // A whole day becomes midnight plus 1440 minutes, so each slot of the day is checked: 48 cells
  // with 30-minute slots.
  if (time == kWholeDay) {
    time = 0;
    length = 1440;
  }
  const qint32 increment = d_.q.ScheduleIncrement();
  qint64 cells = 1;
  // Rounds up, so a started slot counts: 45 minutes in 30-minute slots take 2 cells. Without a
  // time there is one cell whatever the length.
  if (time != kNoTime) cells = length / increment + (length % increment != 0 ? 1 : 0);
  if (cells <= 0) return true;
  // Every cell shares the date and the room, so only a cell whose time is "none" can differ in
  // shape from the others; the areas are then asked once for the whole span.
  qint64 noTimeCell = -1;
  if (time < kNoTime + mv::OleDate::kTolerance) {
    // Finds the cell that starts exactly on the no-time marker: from -2.5 in 30-minute steps that
    // is 0.5 * 1440 / 30 = cell 24, which counts only if the span has more than 24 cells.
    const qint64 k = std::llround((kNoTime - time) * 1440.0 / increment);
    if (k >= 0 && k < cells && isNoTime(time + k * increment / 1440.0)) noTimeCell = k;
  }
  if (noTimeCell >= 0 && !fitsView(date, room, kNoTime)) return false;
  const qint64 timedCells = noTimeCell >= 0 ? cells - 1 : cells;
  // Time 0 stands for all the other cells, since fitsView only asks whether a time is the no-time
  // marker.
  if (timedCells > 0 && !fitsView(date, room, 0)) return false;
  if (!d_.noDropAreas) return true;
  const qint32 count = static_cast<qint32>(std::min<qint64>(cells, std::numeric_limits<qint32>::max()));
  return !d_.noDropAreas->ExistsInSlots(date, QString::number(room), time, increment, count);
}

bool EnabledAreas::cellByValues(double date, qint32 room, double time, bool) {
  if (!fitsView(date, room, time)) return false;
  if (!d_.noDropAreas) return true;
  return !d_.noDropAreas->Exists(date, QString::number(room), time, d_.q.ScheduleIncrement());
}

bool EnabledAreas::cellByCor(qint32 x, qint32 y, bool checkTimeOnly) {
  GridGeometry& geometry = d_.geometry();
  const qint32 mode = d_.viewMode();
  double date = 0;
  qint32 room = 0;
  double time = 0;
  if (mode < vmcMonth) {
    date = geometry.dayFromCor(x, y);
    room = geometry.roomFromCor(x, y);
    // Views 6 and 7 have no time axis: their cells are whole days of a room.
    const bool timeAxis = mode != vmcNormalDayLeftRoomTopNoTime && mode != vmcNormalDayTopRoomLeftNoTime;
    time = timeAxis ? geometry.cellTimeFromCor(x, y) : kNoTime;
  }
  // The all-day band takes items only where they may be dragged into it.
  if (time == kWholeDay && !(d_.settings.AllowEventDrag && d_.q.AllowEventHeader())) return false;
  return cellByValues(date, room, time, checkTimeOnly);
}

bool EnabledAreas::bandByCor(qint32 x, qint32 y) {
  GridGeometry& geometry = d_.geometry();
  if (!isTimeLeftView(d_.viewMode()) || geometry.timeFromCor(x, y) != kWholeDay) return false;
  if (!(d_.settings.AllowEventDrag && d_.q.AllowEventHeader())) return false;
  // One blocked slot anywhere in the day is enough to close the band for that day and room.
  return byValues(geometry.placeDayFromCor(x, y), geometry.roomFromCor(x, y), kWholeDay, 1440);
}

bool EnabledAreas::areaByCor(qint32 x, qint32 y, qint32 cells, bool checkTimeOnly) {
  const qint32 mode = d_.viewMode();
  if (mode >= vmcMonth) return true;
  GridGeometry& geometry = d_.geometry();
  const bool across = mode >= vmcNormalDayLeftTimeTop && mode <= vmcNormalDayRoomLeftTimeTop;
  // Time runs across in these views, so the next slot is a column to the right; otherwise it is a
  // row down. Three cells from y 100 with 20-pixel rows are probed at 100, 120 and 140.
  const qint64 step = across ? geometry.columnWidth() : geometry.rowHeight();
  bool enabled = true;
  for (qint32 i = 0; i < cells; ++i) {
    const qint64 offset = i * step;
    constexpr qint64 kLast = std::numeric_limits<qint32>::max();
    // Added up in 64 bits and capped, so a long span can't overflow the coordinate.
    const qint32 cx = across ? static_cast<qint32>(std::min<qint64>(x + offset, kLast)) : x;
    const qint32 cy = across ? y : static_cast<qint32>(std::min<qint64>(y + offset, kLast));
    // The call stands first, so every cell is still asked after one has failed. With no cells the
    // answer stays true.
    enabled = cellByCor(cx, cy, checkTimeOnly) && enabled;
  }
  return enabled;
}
