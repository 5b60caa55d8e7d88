#pragma once

#include <memory>
#include <vector>

#include "mvschedule/model/appointments/CDisplayItemEl.h"

class CScheduleEl;

// The entries the month view drew for appointments, in drawing order, positions from 1. An entry
// may also sit in the lists GetObjectCollection hands out; it keeps the Parent that made it.
// Private to the library.
class CDisplayItemCol {
 public:
  CDisplayItemCol() = default;
  ~CDisplayItemCol();
  CDisplayItemCol(const CDisplayItemCol&) = delete;
  CDisplayItemCol& operator=(const CDisplayItemCol&) = delete;

  // A new entry for the appointment, appended; NewIndex = Count.
  std::shared_ptr<CDisplayItemEl> Add(const std::shared_ptr<CScheduleEl>& oScheduleItem);
  // Appends an existing entry unchanged (its Parent stays as it was).
  std::shared_ptr<CDisplayItemEl> AddObject(const std::shared_ptr<CDisplayItemEl>& entry);
  // The first entry showing this very appointment, or none.
  std::shared_ptr<CDisplayItemEl> GetObject(const CScheduleEl* oScheduleItem) const;
  // A new list of every entry showing the appointment, in order; empty, never none.
  std::unique_ptr<CDisplayItemCol> GetObjectCollection(const CScheduleEl* oScheduleItem) const;
  // The first entry whose box or one of whose further rectangles holds the point (edges
  // included), or none.
  std::shared_ptr<CDisplayItemEl> Contains(qint32 x, qint32 y) const;
  // Removes the entry; one this list made loses its ScheduleItem and Parent, a borrowed one is
  // left as it is. NewIndex = 0. A bad position shows the error box.
  void Remove(int position);
  // Removes every entry from the front.
  void Clear();
  int Count() const { return static_cast<int>(list_.size()); }
  // The entry at a 1-based position; a bad position shows the error box and gives none.
  std::shared_ptr<CDisplayItemEl> Item(int position) const;
  // Count after the last Add, 0 after a Remove.
  int NewIndex() const { return newIndex_; }
  auto begin() const { return list_.begin(); }
  auto end() const { return list_.end(); }

 private:
  friend class CDisplayItemEl;
  qint32 positionOf(const CDisplayItemEl* entry) const;

  std::vector<std::shared_ptr<CDisplayItemEl>> list_;
  int newIndex_ = 0;
};
