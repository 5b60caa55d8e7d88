/*
 * Holds a rectangle and its day as plain values, and a list position that PositionedList can reach
 * as a friend. Copying the edges does no checking, so their order is up to the caller.
 */
#pragma once

#include <QtGlobal>
#include <cstddef>

#include "mvschedule/model/LiveCount.h"

template <class T>
class PositionedList;

// One painted rectangle (edges included) and the day it belongs to.
class CMoreApptCorEl final : public mv::LiveCount {
 public:
  double StartDate() const { return startDate_; }
  // Keeps the date part only.
  void setStartDate(double value);

  qint32 Left() const { return left_; }
  void setLeft(qint32 v) { left_ = v; }
  qint32 Top() const { return top_; }
  void setTop(qint32 v) { top_ = v; }
  qint32 Right() const { return right_; }
  void setRight(qint32 v) { right_ = v; }
  qint32 Bottom() const { return bottom_; }
  void setBottom(qint32 v) { bottom_ = v; }
  // Plain difference of the edges: left 10 and right 14 give 4, and swapped edges give a negative
  // width.
  qint32 Width() const { return right_ - left_; }
  qint32 Height() const { return bottom_ - top_; }

  void SetObject(qint32 left, qint32 top, qint32 right, qint32 bottom);

 private:
  template <class>
  friend class PositionedList;

  double startDate_ = 0;
  qint32 left_ = 0;
  qint32 top_ = 0;
  qint32 right_ = 0;
  qint32 bottom_ = 0;
  // Starts at -1, which is no valid position.
  std::ptrdiff_t listPos_ = -1;
};
