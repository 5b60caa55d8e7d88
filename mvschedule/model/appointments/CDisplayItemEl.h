#pragma once

#include <QString>
#include <memory>

#include "mvschedule/model/common/CRectangleCol.h"
#include "mvschedule/model/common/CRectangleEl.h"
#include "mvschedule/model/common/LiveCount.h"

class CDisplayItemCol;
class CScheduleEl;

// One entry the month view drew for an appointment: its box (the rectangle it is), its text, and
// the further rectangles where the same entry continues.
class CDisplayItemEl final : public CRectangleEl, public mv::LiveCount {
 public:
  // The appointment shown; none once the entry was removed.
  const std::shared_ptr<CScheduleEl>& ScheduleItem() const { return scheduleItem_; }
  // The list that made the entry; none once removed.
  CDisplayItemCol* Parent() const { return parent_; }
  const QString& Text() const { return text_; }
  void setText(const QString& value) { text_ = value; }
  // Position in Parent, found by a scan; 0 without one.
  qint32 Index() const;
  // Further boxes of the same entry.
  CRectangleCol& Rectangles() { return rectangles_; }
  const CRectangleCol& Rectangles() const { return rectangles_; }

 private:
  friend class CDisplayItemCol;

  std::shared_ptr<CScheduleEl> scheduleItem_;
  CDisplayItemCol* parent_ = nullptr;
  QString text_;
  CRectangleCol rectangles_;
};
