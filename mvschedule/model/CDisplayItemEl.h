#pragma once

#include <QString>
#include <memory>

#include "mvschedule/model/CRectangleCol.h"
#include "mvschedule/model/LiveCount.h"

class CDisplayItemCol;
class CScheduleEl;

// One entry the month view drew for an appointment: its box, its text, and the further rectangles
// where the same entry continues.
class CDisplayItemEl final : public mv::LiveCount {
 public:
  // The appointment shown; none once the entry was removed.
  const std::shared_ptr<CScheduleEl>& ScheduleItem() const { return scheduleItem_; }
  // The list that made the entry; none once removed.
  CDisplayItemCol* Parent() const { return parent_; }
  const QString& Text() const { return text_; }
  void setText(const QString& value) { text_ = value; }
  qint32 Left() const { return left_; }
  void setLeft(qint32 v) { left_ = v; }
  qint32 Top() const { return top_; }
  void setTop(qint32 v) { top_ = v; }
  qint32 Right() const { return right_; }
  void setRight(qint32 v) { right_ = v; }
  qint32 Bottom() const { return bottom_; }
  void setBottom(qint32 v) { bottom_ = v; }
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
  qint32 left_ = 0;
  qint32 top_ = 0;
  qint32 right_ = 0;
  qint32 bottom_ = 0;
  CRectangleCol rectangles_;
};
