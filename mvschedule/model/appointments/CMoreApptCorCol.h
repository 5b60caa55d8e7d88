#pragma once

#include <memory>

#include "mvschedule/model/appointments/CMoreApptCorEl.h"
#include "mvschedule/model/common/PositionedList.h"

// Rectangles remembered from the last paint: an appointment's painted box, or the month view's
// "more appointments" markers. Positions from 1. Private to the library.
class CMoreApptCorCol {
 public:
  // Left and Top of the placeholder an item off screen keeps (its Right and Bottom are 0).
  static constexpr qint32 kOffScreen = -9999999;

  // Appends a rectangle (its date reduced to the day) and returns it.
  std::shared_ptr<CMoreApptCorEl> Add(double dtStartDate, qint32 lLeft, qint32 lTop, qint32 lRight, qint32 lBottom);
  // The first / last rectangle, or none when the list is empty.
  std::shared_ptr<CMoreApptCorEl> FirstObject() const;
  std::shared_ptr<CMoreApptCorEl> LastObject() const;
  // The first rectangle holding the point, edges included, or none.
  std::shared_ptr<CMoreApptCorEl> IsInside(qint32 lX, qint32 lY) const;
  // True when some rectangle has Left <= lX <= Left + lEdgeSize.
  bool OnLeftEdge(qint32 lX, qint32 lEdgeSize) const;

  int Count() const { return list_.size(); }
  // The rectangle at a 1-based position; a bad position shows the error box and gives none.
  std::shared_ptr<CMoreApptCorEl> Item(int position) const;
  // Removes the rectangle at a 1-based position; a bad position shows the error box.
  void Remove(int position);
  void Clear() { list_.clear(); }
  auto begin() const { return list_.begin(); }
  auto end() const { return list_.end(); }

 private:
  PositionedList<CMoreApptCorEl> list_;
};
