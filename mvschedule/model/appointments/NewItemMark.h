#pragma once

#include <memory>

#include "mvschedule/model/appointments/CScheduleEl.h"

// Marks an item new (IsNew) for the add that made it, and for no longer: the dialog that add opens
// takes it as new, so a cancel there takes it out again (a modeless dialog keeps its own mark). Once
// the add is over the item is one that exists, also when no dialog opened for it, so no later
// dialog removes it on a cancel.
class NewItemMark {
 public:
  explicit NewItemMark(std::shared_ptr<CScheduleEl> item) : item_(std::move(item)) { item_->setIsNew(true); }
  ~NewItemMark() { item_->setIsNew(false); }
  NewItemMark(const NewItemMark&) = delete;
  NewItemMark& operator=(const NewItemMark&) = delete;

 private:
  std::shared_ptr<CScheduleEl> item_;
};
