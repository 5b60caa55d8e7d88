/*
 * Keeps key sets in an ordered list that owns them, beside a hash from unique key to raw pointers
 * to the same objects, so whatever changes the list must change the hash too, or a lookup could
 * follow a dangling pointer.
 */
#include "mvschedule/model/common/CAppointmentDetailCol.h"

#include "mvschedule/model/common/ListPosition.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kClass = "CAppointmentDetailCol";
}

std::shared_ptr<CAppointmentDetailEl> CAppointmentDetailCol::Item(qint32 Index) const {
  // The check turns a position from 1 into an offset from 0: Index 3 reads items_[2].
  return mv::reportErrors(kClass, "Item", std::shared_ptr<CAppointmentDetailEl>(),
                          [&] { return items_[ListPosition::check(Index, items_.size())]; });
}

bool CAppointmentDetailCol::UniqueKeyExists(qint32 lUniqueKey) const { return byUniqueKey_.contains(lUniqueKey); }

std::shared_ptr<CAppointmentDetailEl> CAppointmentDetailCol::Add(qint32 lIndex, const QString& sGroupId,
                                                                 const QString& sClusterId, qint32 lUniqueKey) {
  auto entry = std::make_shared<CAppointmentDetailEl>(lIndex, sGroupId, sClusterId, lUniqueKey);
  items_.push_back(entry);
  // Duplicates are accepted: key sets sharing a unique key each get their own hash entry.
  byUniqueKey_.insert(lUniqueKey, entry.get());
  return entry;
}

void CAppointmentDetailCol::Remove(qint32 Index) {
  mv::reportErrors(kClass, "Remove", [&] {
    const auto slot = items_.begin() + static_cast<std::ptrdiff_t>(ListPosition::check(Index, items_.size()));
    // Must come before the erase, which may free the key set; passing the pointer too spares
    // others with the same key.
    byUniqueKey_.remove((*slot)->UniqueKey(), slot->get());
    items_.erase(slot);
  });
}

void CAppointmentDetailCol::Clear() {
  items_.clear();
  byUniqueKey_.clear();
}

bool CAppointmentDetailCol::ItemExists(qint32 index, const QString& groupId, qint32 uniqueKey) const {
  // Looked up by unique key, so an editor can test every appointment of a collection cheaply.
  for (auto it = byUniqueKey_.constFind(uniqueKey); it != byUniqueKey_.cend() && it.key() == uniqueKey; ++it) {
    const CAppointmentDetailEl* entry = it.value();
    // The cluster id plays no part; a mismatch moves on to the next key set under this key.
    if (entry->Index() == index && QString::compare(entry->GroupId(), groupId, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}
