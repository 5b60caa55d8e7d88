#pragma once

#include <functional>
#include <memory>

#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/PositionNow.h"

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

  // Opens the add's dialog through open(position) for the item this add made, at the position it
  // holds now in the collection it was added to. The host's AfterAdd may have added items of its
  // own or taken this one out: the last position is not this item's, and an item taken out gets no
  // dialog.
  void openDialog(const CScheduleCol* items, const std::function<void(qint32)>& open) const {
    if (const qint32 position = positionNow(item_, items)) open(position);
  }

 private:
  std::shared_ptr<CScheduleEl> item_;
};
