#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>
#include <QtGlobal>

class ScheduleContext;

// The hour a label shows for a time of day in whole minutes: 0 to 23 with Hour24, else 1 to 12
// (midnight and noon are 12).
QString hourLabel(qint64 minutesOfDay, qint32 timeFormat);

// The time labels of the grid: a band down the left in views 0 to 2 (hour boundaries as full
// lines, slot boundaries as ticks on the right, the hour drawn large beside its minutes unless the
// layout is one line per slot) and a band across the top in views 3 to 5 (a cell per slot, the hour
// cells over the slot cells). With AllowTimeSelector an arrow points at the selector's first slot.
// Views 6 and 7 have no time margin.
class TimeMarginPainter {
 public:
  TimeMarginPainter(ScheduleContext& context, QPainter& painter);

  void DrawTimeMargin();

 private:
  void DrawTimeMarginLeft();
  void DrawTimeMarginTop();

  // The labels of slot i (counted from the grid day's start).
  QString hourText(qint32 slot) const;
  QString shownMinutes(qint32 slot) const;
  bool startsHour(qint32 slot) const;
  // A cell of the top band: a raised edge, or an outline in the text colour.
  void drawTopCell(const QRect& cell);
  void drawLabel(const QString& text, const QRect& r, unsigned align, const QFont& font);

  ScheduleContext& d_;
  QPainter& painter_;
  QFont font_;
  QColor fore_;
  qint32 increment_;
  qint32 perHour_;
  qint32 startMinutes_;
  qint32 first_;  // the first visible slot
  bool oneLine_;
};
