/*
 * Holds four edge values that are set independently: nothing sorts or compares them, so a right
 * edge smaller than the left one stays as given. A CRectangleCol shares its entries by pointer, so
 * a change made through one pointer shows through the others.
 */
#pragma once

#include <QtGlobal>

// One rectangle in pixels; plain values, all 0 when new.
class CRectangleEl {
 public:
  CRectangleEl() = default;
  CRectangleEl(qint32 left, qint32 top, qint32 right, qint32 bottom)
      : left_(left), top_(top), right_(right), bottom_(bottom) {}

  qint32 Left() const { return left_; }
  void setLeft(qint32 value) { left_ = value; }
  qint32 Top() const { return top_; }
  void setTop(qint32 value) { top_ = value; }
  qint32 Right() const { return right_; }
  void setRight(qint32 value) { right_ = value; }
  qint32 Bottom() const { return bottom_; }
  void setBottom(qint32 value) { bottom_ = value; }

 private:
  qint32 left_ = 0;
  qint32 top_ = 0;
  qint32 right_ = 0;
  qint32 bottom_ = 0;
};
