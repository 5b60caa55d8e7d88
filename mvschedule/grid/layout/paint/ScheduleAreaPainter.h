#pragma once

#include <QPainter>
#include <QRect>
#include <QtGlobal>

class CScheduleAreaCol;
class CScheduleAreaEl;
class ScheduleContext;

// Paints schedule areas (outside areas, no-drop areas) over the grid's cell block: each area
// becomes one filled rectangle over the cells its date, room and time cover (a room without a date
// in views 2 and 5: one per visible day), outlined in ForeColor on screen, with its text in the top
// left corner. Which kinds show depends on the view; areas with a time never show in views 6 and 7.
// The block is the one the grid painter computed; everything is clipped to it.
class ScheduleAreaPainter {
 public:
  ScheduleAreaPainter(ScheduleContext& context, QPainter& painter);

  // Views 0 to 2: the block's lower edge is given.
  void DrawScheduleAreasTimeLeft(const CScheduleAreaCol& areas, qint32 left, qint32 top, qint32 width, qint32 bottom);
  // Views 3 to 5.
  void DrawScheduleAreasTimeTop(const CScheduleAreaCol& areas, qint32 left, qint32 top, qint32 width, qint32 height);
  // View 6 (days down, rooms across).
  void DrawScheduleAreasNoTimeDaysLeft(const CScheduleAreaCol& areas, qint32 left, qint32 top, qint32 width,
                                       qint32 height);
  // View 7 (days across, rooms down).
  void DrawScheduleAreasNoTimeDaysTop(const CScheduleAreaCol& areas, qint32 left, qint32 top, qint32 width,
                                      qint32 height);

 private:
  // One rectangle in the area's colour, cut to the columns and rows from the first visible one.
  void DrawScheduleAreasPaint(quint32 colour, qint32 x, qint32 y, qint32 w, qint32 h);
  void drawText(const CScheduleAreaEl& area, qint32 x, qint32 y, qint32 w);
  // Views 6 and 7: a date is a row (days down) or a column of the block, a room the other way.
  void drawWithoutTime(const CScheduleAreaCol& areas, const QRect& block, bool daysDown);
  // The area's room as a 1-based position, 0 when no room has its name.
  qint32 roomOf(const CScheduleAreaEl& area) const;
  // Whole days from the first visible day to the area's date.
  qint32 dayOffset(const CScheduleAreaEl& area) const;
  // Whole slots from the first visible time to the area's start (negative before it).
  qint32 slotOffset(const CScheduleAreaEl& area) const;
  qint32 slotCount(const CScheduleAreaEl& area) const;

  ScheduleContext& d_;
  QPainter& painter_;
  qint32 mode_;
  qint32 colW_;
  qint32 rowH_;
  qint32 rooms_;
  qint32 textHeight_;
  double firstDay_;
  qint32 lastDayOffset_;  // the last visible day, from the first
  qint64 firstMinutes_;
  qint32 increment_;
};
