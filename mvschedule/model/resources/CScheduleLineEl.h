#pragma once

#include <QPointer>
#include <QString>

#include "mvschedule/model/common/ElementList.h"

class CScheduleLineCol;

// A line drawn across the grid at a time of day.
class CScheduleLineEl final : public mv::detail::ListSlot {
 public:
  CScheduleLineEl() = default;

  // 1 to 5 pixels (values outside are brought inside); 4 at creation. No event.
  qint32 Thickness() const { return thickness_; }
  void setThickness(qint32 thickness);
  // 0 at creation; a change makes the parent raise Refresh.
  quint32 Color() const { return color_; }
  void setColor(quint32 color);
  // "hh:nn". The setter takes a text the locale reads as a date or time (its time of day is
  // stored, the parent raises Refresh); any other text raises 0x80040000 "Invalid property value!".
  QString StartTime() const;
  void setStartTime(const QString& text);

  // Library only.
  // The time of day of a day count; the parent raises Refresh.
  void setStartTimeValue(double time);
  // The time cut to whole minutes.
  double GetStartTime() const;
  CScheduleLineCol* Parent() const;
  void setParent(CScheduleLineCol* parent);

 private:
  void refreshParent();

  double startTime_ = 0;
  quint32 color_ = 0;
  qint32 thickness_ = 4;
  QPointer<CScheduleLineCol> parent_;
};
