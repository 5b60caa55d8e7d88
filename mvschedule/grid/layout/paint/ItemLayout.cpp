/*
 * Picks the layout for a view mode and holds the arithmetic that layouts share. TimeAxis::read()
 * turns the grid's visible range into slot numbers, of() puts an item on the same slots, and
 * overlaps() compares the two, so a span only has meaning against the axis that made it.
 * itemsOverCells() turns cell numbers into dates for the collection to search, except for room
 * cells, which give no date to narrow by.
 */
#include "mvschedule/grid/layout/paint/ItemLayout.h"

#include <cmath>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/ItemLayoutSupport.h"
#include "mvschedule/grid/layout/paint/NoTimeLayout.h"
#include "mvschedule/grid/layout/paint/TimeLeftLayout.h"
#include "mvschedule/grid/layout/paint/TimeTopLayout.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/Numeric.h"

std::unique_ptr<ItemLayout> ItemLayout::forView(ScheduleContext& context, qint32 viewMode) {
  switch (viewMode) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayRoomTopTimeLeft:
      return std::make_unique<TimeLeftLayout>(context);
    case vmcNormalDayLeftTimeTop:
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop:
      return std::make_unique<TimeTopLayout>(context);
    case vmcNormalDayLeftRoomTopNoTime:
    case vmcNormalDayTopRoomLeftNoTime:
      return std::make_unique<NoTimeLayout>(context);
    default:
      // ItemPainter::DrawAppts takes null as nothing to draw and returns before starting a pass.
      return nullptr;
  }
}

TimeAxis TimeAxis::read(ScheduleContext& context) {
  GridGeometry& g = context.geometry();
  TimeAxis axis;
  axis.increment = context.q.ScheduleIncrement();
  axis.dayStart = g.startMinutes();
  const qint32 first = minutesOf(g.firstVisibleTime());
  // With a day start of 480, a first visible time of 570 and 30-minute slots, s0 is 3.
  axis.s0 = (first - axis.dayStart) / axis.increment;
  axis.s1 = std::min(axis.s0 + g.visibleTimeCount(), g.totalTimeCount());
  axis.minutesLeft = axis.dayStart + context.q.DayLength() * 60 - first;
  return axis;
}

ClipBounds ClipBounds::read(ScheduleContext& context, qint32 gridLeft, qint32 gridTop) {
  const ScheduleState::Layout& layout = context.state.layout;
  const QRect& stretch = layout.PrintStretch;
  if (context.printing() && !stretch.isEmpty())
    return {stretch.x(), stretch.y(), stretch.x() + stretch.width(), stretch.y() + stretch.height()};
  return {gridLeft, gridTop, layout.ScreenWidth, layout.ScreenHeight};
}

TimeAxis::Span TimeAxis::of(const CScheduleEl& item) const {
  Span span;
  span.minutes = minutesOf(item.GetStartTime()) - dayStart;
  const qint32 length = item.Length();
  span.a = span.minutes / increment;
  // The end comes from the length, rounded up to whole slots: 45 minutes in 30-minute slots from
  // slot 2 gives b = 4.
  span.b = span.a + length / increment + (length % increment > 0 ? 1 : 0);
  return span;
}

bool TimeAxis::overlaps(const Span& span) const {
  // The end lies in view, the start does, or the item runs past both sides. As b is exclusive, an
  // item with b equal to s0 is out.
  return (s0 < span.b && span.b <= s1) || (s0 <= span.a && span.a < s1) || (span.a < s0 && span.b > s1);
}

qint32 TimeAxis::pixelsLeft(qint32 cell) const {
  // Halves go to the even count: 75 minutes left in 30-minute slots is 2.5, so 2 cells, while 105
  // gives 4.
  return static_cast<qint32>(mv::roundHalfEven(double(minutesLeft) / increment)) * cell;
}

std::vector<std::shared_ptr<CScheduleEl>> itemsOverDays(ScheduleContext& context, double first, double last) {
  if (!context.items) return {};
  return context.items->ItemsOverDays(first, last);
}

std::vector<std::shared_ptr<CScheduleEl>> itemsOverCells(ScheduleContext& context, CellAxis axis, qint32 first,
                                                         qint32 last) {
  if (!context.items) return {};
  const double minDate = std::floor(context.settings.MinDate);
  switch (axis) {
    case CellAxis::Rooms:
      return {context.items->begin(), context.items->end()};
    case CellAxis::Days:
      return itemsOverDays(context, minDate + first, minDate + last);
    case CellAxis::DaysAndRooms: {
      // At least 1, so that having no rooms doesn't divide by zero and each day is one cell.
      const qint32 rooms = std::max(context.rooms ? context.rooms->Count() : 0, 1);
      // The integer division drops the room: with 3 rooms, cells 4 to 7 are days 1 to 2.
      return itemsOverDays(context, minDate + first / rooms, minDate + last / rooms);
    }
  }
  return {};
}
