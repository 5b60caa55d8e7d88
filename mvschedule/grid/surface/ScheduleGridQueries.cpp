// The grid's public questions: the visible range, the cell and the item under a pixel, the
// enabled areas, week numbers and the month view's day attributes. The answers come from the
// control's GridGeometry, PaintedItemIndex and EnabledAreas.
#include "mvschedule/grid/layout/EnabledAreas.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/PaintedItemIndex.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/text/ResStrings.h"

// Passes each question through d_->report together with the method's name and a neutral default,
// and asks the layout objects inside the lambda, so nothing about the layout is kept or worked out
// here. Range and pixel questions go to the context's geometry, hits to the painted items, enabled
// areas to an object made for the one call, and month attributes to the month view when there is
// one. Setting a month attribute is the one call here that writes, and it checks its value before
// report is entered.
double Schedule::GetFirstVisibleTime(qint32 lViewMode) {
  return d_->report("GetFirstVisibleTime", "", 0.0, [&] { return d_->geometry().firstVisibleTime(lViewMode); });
}

double Schedule::GetFirstVisibleDay(qint32 lViewMode) {
  return d_->report("GetFirstVisibleDay", "", 0.0, [&] { return d_->geometry().firstVisibleDay(lViewMode); });
}

// Rooms count from 1, so the default of 0 names no room.
qint32 Schedule::GetFirstVisibleRoom() {
  return d_->report("GetFirstVisibleRoom", "", qint32{0}, [&] { return d_->geometry().firstVisibleRoom(); });
}

qint32 Schedule::GetVisibleTimeCount() {
  return d_->report("GetVisibleTimeCount", "", qint32{0}, [&] { return d_->geometry().visibleTimeCount(); });
}

qint32 Schedule::GetVisibleRowCount() {
  return d_->report("GetVisibleRowCount", "", qint32{0}, [&] { return d_->geometry().visibleRowCount(); });
}

qint32 Schedule::GetVisibleDayCount() {
  return d_->report("GetVisibleDayCount", "", qint32{0}, [&] { return d_->geometry().visibleDayCount(); });
}

qint32 Schedule::GetVisibleRoomCount() {
  return d_->report("GetVisibleRoomCount", "", qint32{0}, [&] { return d_->geometry().visibleRoomCount(); });
}

bool Schedule::IsDayVisible(double pdtDate) {
  return d_->report("IsDayVisible", "", false, [&] { return d_->geometry().isDayVisible(pdtDate); });
}

bool Schedule::IsTimeVisible(double pdtTime) {
  return d_->report("IsTimeVisible", "", false, [&] { return d_->geometry().isTimeVisible(pdtTime); });
}

bool Schedule::IsRoomVisible(const QVariant& pvRoom) {
  return d_->report("IsRoomVisible", "", false, [&] { return d_->geometry().isRoomVisible(pvRoom); });
}

// Times are fractions of a day, so 0.0 would read as midnight; the default of -2.0 cannot be taken
// for a time of day.
double Schedule::GetTimeFromCor(qint32 X, qint32 Y, bool bInBounds) {
  return d_->report("GetTimeFromCor", "", -2.0, [&] { return d_->geometry().timeFromCor(X, Y, bInBounds); });
}

double Schedule::GetDayFromCor(qint32 X, qint32 Y, bool bInBounds) {
  return d_->report("GetDayFromCor", "", 0.0, [&] { return d_->geometry().dayFromCor(X, Y, bInBounds); });
}

qint32 Schedule::GetRoomFromCor(qint32 X, qint32 Y, bool bInBounds) {
  return d_->report("GetRoomFromCor", "", qint32{0}, [&] { return d_->geometry().roomFromCor(X, Y, bInBounds); });
}

std::shared_ptr<CScheduleEl> Schedule::HitTest(qint32 X, qint32 Y) {
  return d_->report("HitTest", "", std::shared_ptr<CScheduleEl>(), [&] {
    // Without an item collection there is nothing to look up, and the answer is a null pointer,
    // the same as the default.
    return d_->items ? d_->paintedItems().hit(X, Y, *d_->items) : nullptr;
  });
}

QVariant Schedule::GetWeekNum(double dtDate, qint32 lFirstDayOfWeek) {
  return d_->report("GetWeekNum", "", QVariant(),
                    [&] { return QVariant(Globals::GetWeekNumber(dtDate, lFirstDayOfWeek)); });
}

// With no month view the answer is an empty variant, so a caller must test for that before using
// it as a colour.
QVariant Schedule::GetMonthAttribute(qint32 lDayIndex, MonthStyleConstants lAttribute) {
  return d_->report("GetMonthAttribute", "", QVariant(), [&] {
    return d_->month ? d_->month->GetMonthAttribute(lDayIndex, lAttribute) : QVariant();
  });
}

void Schedule::SetMonthAttribute(qint32 lDayIndex, MonthStyleConstants lAttribute, const QVariant& Value) {
  // Colours are whole numbers; anything else reaches the caller.
  if (!Globals::IsLongText(Value.toString())) throw mv::MvError::plain(ResText(310));
  // Reached only by whole numbers: "red" throws above, before report is entered. With no month
  // view the value is dropped without an error.
  d_->report("SetMonthAttribute", "", [&] {
    if (d_->month) d_->month->SetMonthAttribute(lDayIndex, lAttribute, Value);
  });
}

bool Schedule::IsEnabledAreaByValues(double dtDate, qint32 lRoom, double dtTime, qint32 plLength,
                                     bool pbCheckTimeOnly) {
  // A new EnabledAreas is built on the context for each call, so no answer is carried over from an
  // earlier state.
  return d_->report("IsEnabledAreaByValues", "", false, [&] {
    return EnabledAreas(*d_).byValues(dtDate, lRoom, dtTime, plLength, pbCheckTimeOnly);
  });
}
