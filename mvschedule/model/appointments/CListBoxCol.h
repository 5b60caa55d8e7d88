#pragma once

#include <memory>

#include "mvschedule/model/appointments/CListBoxEl.h"
#include "mvschedule/model/common/PositionedList.h"

class CScheduleEl;

// The rows of the day planner, positions from 1. Private to the library.
class CListBoxCol {
 public:
  CListBoxCol() = default;
  ~CListBoxCol();
  CListBoxCol(const CListBoxCol&) = delete;
  CListBoxCol& operator=(const CListBoxCol&) = delete;

  // A new row with that time. lIndex 0 keeps the rows in time order (a row goes after the rows of
  // an equal time); 1 to Count inserts before that position; Count + 1 appends (on an empty list
  // only 1). Any other lIndex raises error 9 to the caller. NewIndex = Count.
  std::shared_ptr<CListBoxEl> Add(double dtStartTime, int lIndex = 0);
  // True when a row's time equals the time within 1e-11.
  bool Exists(double dtStartTime) const;
  // The first row of that time (within 1e-11) that, with bIsFree, has no appointment; or none.
  std::shared_ptr<CListBoxEl> GetObject(double dtStartTime, bool bIsFree) const;
  // The row that shows this very appointment, or none.
  std::shared_ptr<CListBoxEl> GetObjectByScheduleItem(const CScheduleEl* oScheduleItem) const;
  // The position of the first row whose time lies after the time (not equal within 1e-11); 0 when
  // none.
  int GetInsertIndex(double dtTime) const;
  // Clears the row's Parent and ScheduleItem and removes it; NewIndex = 0. A bad position shows
  // the error box.
  void Remove(int position);
  // Removes every row from the front.
  void Clear();
  int Count() const { return list_.size(); }
  // The row at a 1-based position; a bad position shows the error box and gives none.
  std::shared_ptr<CListBoxEl> Item(int position) const;
  // Count after the last Add, 0 after a Remove.
  int NewIndex() const { return newIndex_; }
  auto begin() const { return list_.begin(); }
  auto end() const { return list_.end(); }

 private:
  friend class CListBoxEl;
  PositionedList<CListBoxEl> list_;
  int newIndex_ = 0;
};
