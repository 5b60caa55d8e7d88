/*
 * Keeps the entries in two parallel arrays, the entry and its case-folded key per slot, plus a
 * hash from key to entry. Adding and removing must change all three together, or a lookup by key
 * and a lookup by position would disagree. Both forms of removal first find a slot and then share
 * one routine. Failures are thrown inside mv::reportErrors, before the list has been changed.
 */
#include "mvschedule/model/common/CIdNameCol.h"

#include <algorithm>

#include "mvschedule/model/common/ListPosition.h"
#include "platform/ErrorBox.h"

namespace {

constexpr const char* kClass = "CIdNameCol";

mv::MvError keyNotFound(const QString& key) {
  return mv::MvError(5, QStringLiteral("Invalid procedure call or argument\r\nIndex: ") + key);
}

}  // namespace

std::shared_ptr<CIdNameEl> CIdNameCol::Add(const QString& sName, qint32 lId, const QString& sValue) {
  return mv::reportErrors(kClass, "Add", std::shared_ptr<CIdNameEl>(), [&] {
    const QString key = sName.toCaseFolded();
    // Empty names skip this test, so several entries without a key can stand side by side.
    if (!key.isEmpty() && byKey_.contains(key))
      throw mv::MvError(457, QStringLiteral("This key is already associated with an element of this collection"));
    auto entry = std::make_shared<CIdNameEl>(sName, lId, sValue);
    items_.push_back(entry);
    // An empty key is stored too, so that keys_ and items_ keep the same length.
    keys_.push_back(key);
    if (!key.isEmpty()) byKey_.insert(key, entry);
    newIndex_ = Count();
    return entry;
  });
}

void CIdNameCol::Clear() {
  items_.clear();
  keys_.clear();
  byKey_.clear();
}

bool CIdNameCol::Exists(const QString& sName, bool bUseValue) const {
  // Names may have changed since their entries were added, so this reads them, not the keys.
  return std::any_of(items_.begin(), items_.end(), [&](const std::shared_ptr<CIdNameEl>& entry) {
    return QString::compare(bUseValue ? entry->Value() : entry->Name(), sName, Qt::CaseInsensitive) == 0;
  });
}

std::shared_ptr<CIdNameEl> CIdNameCol::Item(qint32 Index) const {
  return mv::reportErrors(kClass, "Item", std::shared_ptr<CIdNameEl>(), [&] {
    if (Index < 1 || Index > Count())
      throw mv::MvError(mv::MvError::kSubscriptOutOfRange,
                        QStringLiteral("Subscript out of range\r\nIndex: ") + QString::number(Index));
    return items_[static_cast<std::size_t>(Index - 1)];
  });
}

std::shared_ptr<CIdNameEl> CIdNameCol::Item(const QString& Key) const {
  return mv::reportErrors(kClass, "Item", std::shared_ptr<CIdNameEl>(), [&] {
    // An empty key is never put into byKey_, so asking for one gives a null entry here and ends in
    // the error.
    auto found = byKey_.value(Key.toCaseFolded());
    if (!found) throw keyNotFound(Key);
    return found;
  });
}

void CIdNameCol::Remove(qint32 Index) {
  mv::reportErrors(kClass, "Remove", [&] { removeAt(ListPosition::check(Index, items_.size())); });
}

void CIdNameCol::Remove(const QString& Key) {
  mv::reportErrors(kClass, "Remove", [&] {
    const QString key = Key.toCaseFolded();
    if (key.isEmpty() || !byKey_.contains(key)) throw keyNotFound(Key);
    // The hash gives the entry but not its position, so the slot is searched for. Keys are unique,
    // so the first match is the right one.
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    removeAt(static_cast<std::size_t>(it - keys_.begin()));
  });
}

void CIdNameCol::removeAt(std::size_t slot) {
  // The hash entry goes first, because the key text needed to find it is erased from keys_ below.
  if (!keys_[slot].isEmpty()) byKey_.remove(keys_[slot]);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(slot));
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(slot));
  newIndex_ = 0;
}
