/*
 * Keeps the planner's rows in one list, with 1-based positions outside and 0-based ones inside.
 * Add links a new row to this list, and Remove undoes the link. Order by time holds only while
 * rows are added with index 0, since explicit positions are taken without looking at the time.
 */
#include "mvschedule/model/appointments/CListBoxCol.h"

#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CListBoxCol";
}

// Rows may outlive the list through shared pointers, so each must lose its parent pointer first.
CListBoxCol::~CListBoxCol() { Clear(); }

std::shared_ptr<CListBoxEl> CListBoxCol::Add(double dtStartTime, int lIndex) {
  int before = 0;  // 1-based position to insert before; 0 appends
  if (lIndex == 0) {
    before = GetInsertIndex(dtStartTime);
  } else if (lIndex == Count() + 1) {
    before = 0;
  } else if (lIndex >= 1 && lIndex <= Count()) {
    before = lIndex;
  } else {
    throw mv::model::subscriptOutOfRange();
  }
  auto row = std::make_shared<CListBoxEl>();
  row->startTime_ = dtStartTime;
  row->parent_ = this;
  if (before == 0) list_.append(row);
  else list_.insert(before - 1, row);
  newIndex_ = Count();
  return row;
}

bool CListBoxCol::Exists(double dtStartTime) const {
  for (const auto& row : list_) {
    if (Globals::DateMatch(row->startTime_, dtStartTime, 0)) return true;
  }
  return false;
}

std::shared_ptr<CListBoxEl> CListBoxCol::GetObject(double dtStartTime, bool bIsFree) const {
  for (const auto& row : list_) {
    if (Globals::DateMatch(row->startTime_, dtStartTime, 0) && (!bIsFree || !row->scheduleItem_)) return row;
  }
  return nullptr;
}

std::shared_ptr<CListBoxEl> CListBoxCol::GetObjectByScheduleItem(const CScheduleEl* oScheduleItem) const {
  for (const auto& row : list_) {
    // The first test keeps a null argument from matching a free row.
    if (row->scheduleItem_ && row->scheduleItem_.get() == oScheduleItem) return row;
  }
  return nullptr;
}

int CListBoxCol::GetInsertIndex(double dtTime) const {
  for (int i = 0; i < Count(); ++i) {
    const double t = list_.at(i)->startTime_;
    // The tolerance test skips equal times that differ by rounding. With rows 0.25, 0.5, 0.5, 0.75
    // and time 0.5, the result is 4, so Add inserts at list index 3, behind both equal rows.
    if (t > dtTime && !Globals::DateMatch(t, dtTime, 0)) return i + 1;
  }
  return 0;
}

void CListBoxCol::Remove(int position) {
  mv::reportErrors(kModule, "Remove", [&] {
    if (position < 1 || position > Count()) throw mv::model::subscriptOutOfRange();
    auto row = list_.take(position - 1);
    // The local pointer keeps the row alive while its links are cut.
    row->parent_ = nullptr;
    row->scheduleItem_.reset();
    newIndex_ = 0;
  });
}

void CListBoxCol::Clear() {
  while (Count() > 0) Remove(1);
}

std::shared_ptr<CListBoxEl> CListBoxCol::Item(int position) const {
  return mv::model::elementAt(position, Count(), kModule, [&](int i) { return list_.at(i); });
}
