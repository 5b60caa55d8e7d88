#pragma once

#include <QtGlobal>
#include <cstddef>
#include <memory>

#include "mvschedule/model/common/LiveCount.h"

class CListBoxCol;
class CScheduleEl;
template <class T>
class PositionedList;

// One row of the day planner: a time slot, or the row of an appointment.
class CListBoxEl final : public mv::LiveCount {
 public:
  // The slot's time of day; -1 for the row of a multi-day activity.
  double StartTime() const { return startTime_; }
  void setStartTime(double value) { startTime_ = value; }
  // The appointment on the row, or none for a free row.
  const std::shared_ptr<CScheduleEl>& ScheduleItem() const { return scheduleItem_; }
  void setScheduleItem(std::shared_ptr<CScheduleEl> item) { scheduleItem_ = std::move(item); }
  // Top of the drawn row and where the appointment's text starts, in pixels.
  qint32 Top() const { return top_; }
  void setTop(qint32 value) { top_ = value; }
  qint32 ApptLeft() const { return apptLeft_; }
  void setApptLeft(qint32 value) { apptLeft_ = value; }
  CListBoxCol* Parent() const { return parent_; }
  // Position in Parent (O(1)); 0 without one.
  qint32 Index() const;

 private:
  friend class CListBoxCol;
  template <class>
  friend class PositionedList;

  double startTime_ = 0;
  std::shared_ptr<CScheduleEl> scheduleItem_;
  qint32 top_ = 0;
  qint32 apptLeft_ = 0;
  CListBoxCol* parent_ = nullptr;
  std::ptrdiff_t listPos_ = -1;
};
