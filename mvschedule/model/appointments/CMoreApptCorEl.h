#pragma once

#include <QtGlobal>
#include <cstddef>

#include "mvschedule/model/common/CRectangleEl.h"
#include "mvschedule/model/common/LiveCount.h"

template <class T>
class PositionedList;

// One painted rectangle (edges included) and the day it belongs to.
class CMoreApptCorEl final : public CRectangleEl, public mv::LiveCount {
 public:
  double StartDate() const { return startDate_; }
  // Keeps the date part only.
  void setStartDate(double value);
  qint32 Width() const { return Right() - Left(); }
  qint32 Height() const { return Bottom() - Top(); }
  // Sets the four edges at once.
  void SetObject(qint32 left, qint32 top, qint32 right, qint32 bottom);

 private:
  template <class>
  friend class PositionedList;

  double startDate_ = 0;
  std::ptrdiff_t listPos_ = -1;
};
