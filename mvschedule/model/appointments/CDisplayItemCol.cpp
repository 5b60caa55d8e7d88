/*
 * Keeps the drawn entries of schedule items in order and finds them by item, by point or by
 * position. Add makes entries that belong to this list, while AddObject and GetObjectCollection
 * share entries that may belong to another. The parent_ pointer records that difference, and
 * Remove relies on it to decide whether an entry is taken apart or just let go.
 */
#include "mvschedule/model/appointments/CDisplayItemCol.h"

#include <algorithm>

#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "platform/ErrorBox.h"

namespace {

constexpr const char* kModule = "CDisplayItemCol";

// All four edges count as inside: with Left 10 and Right 20, both 10 and 20 hit.
bool holds(const CRectangleEl& r, qint32 x, qint32 y) {
  return r.Left() <= x && x <= r.Right() && r.Top() <= y && y <= r.Bottom();
}

}  // namespace

CDisplayItemCol::~CDisplayItemCol() { Clear(); }

std::shared_ptr<CDisplayItemEl> CDisplayItemCol::Add(const std::shared_ptr<CScheduleEl>& oScheduleItem) {
  auto entry = std::make_shared<CDisplayItemEl>();
  entry->parent_ = this;
  entry->scheduleItem_ = oScheduleItem;
  list_.push_back(entry);
  newIndex_ = Count();
  return entry;
}

std::shared_ptr<CDisplayItemEl> CDisplayItemCol::AddObject(const std::shared_ptr<CDisplayItemEl>& entry) {
  // Leaves parent_ alone, so the entry still belongs to the list that made it; a null entry is not
  // stored.
  if (entry) list_.push_back(entry);
  return entry;
}

std::shared_ptr<CDisplayItemEl> CDisplayItemCol::GetObject(const CScheduleEl* oScheduleItem) const {
  for (const auto& entry : list_) {
    // Items match by identity, and the first entry in list order wins.
    if (entry->scheduleItem_.get() == oScheduleItem) return entry;
  }
  return nullptr;
}

std::unique_ptr<CDisplayItemCol> CDisplayItemCol::GetObjectCollection(const CScheduleEl* oScheduleItem) const {
  auto result = std::make_unique<CDisplayItemCol>();
  for (const auto& entry : list_) {
    if (entry->scheduleItem_.get() == oScheduleItem) result->AddObject(entry);
  }
  return result;
}

std::shared_ptr<CDisplayItemEl> CDisplayItemCol::Contains(qint32 x, qint32 y) const {
  for (const auto& entry : list_) {
    // The entry's own rectangle is tried before its further ones. Where entries overlap, the
    // earliest in the list is returned.
    if (holds(*entry, x, y)) return entry;
    for (const auto& r : entry->rectangles_) {
      if (holds(*r, x, y)) return entry;
    }
  }
  return nullptr;
}

void CDisplayItemCol::Remove(int position) {
  mv::reportErrors(kModule, "Remove", [&] {
    if (position < 1 || position > Count()) throw mv::model::subscriptOutOfRange();
    // Moved out first, so the entry stays alive for the detaching below after its slot is erased.
    auto entry = std::move(list_[static_cast<std::size_t>(position - 1)]);
    list_.erase(list_.begin() + (position - 1));
    // An entry borrowed through GetObjectCollection still belongs to the list that made it, which
    // goes on drawing and hit-testing it.
    if (entry->parent_ == this) {
      entry->scheduleItem_.reset();
      entry->parent_ = nullptr;
      entry->rectangles_.Clear();
    }
    // Erasing shifts the later positions, so the position noted by Add may no longer fit.
    newIndex_ = 0;
  });
}

// Goes through Remove so that each entry this list owns is detached, and borrowed ones stay
// intact.
void CDisplayItemCol::Clear() {
  while (!list_.empty()) Remove(1);
}

std::shared_ptr<CDisplayItemEl> CDisplayItemCol::Item(int position) const {
  return mv::model::elementAt(position, Count(), kModule,
                              [&](int i) { return list_[static_cast<std::size_t>(i)]; });
}

qint32 CDisplayItemCol::positionOf(const CDisplayItemEl* entry) const {
  auto it = std::find_if(list_.begin(), list_.end(), [&](const auto& e) { return e.get() == entry; });
  // Positions count from 1, which leaves 0 free to mean that the entry is not in this list.
  return it == list_.end() ? 0 : static_cast<qint32>(it - list_.begin()) + 1;
}
