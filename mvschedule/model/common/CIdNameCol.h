#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "mvschedule/model/common/CIdNameEl.h"

// A list of id-name entries, positions from 1. An entry added with a non-empty name is keyed by
// that name (keys unique without regard to case); one with an empty name has no key. Raises no
// events; failures are shown in the error box under "CIdNameCol".
class CIdNameCol {
 public:
  using List = std::vector<std::shared_ptr<CIdNameEl>>;

  CIdNameCol() = default;
  ~CIdNameCol() { Clear(); }
  CIdNameCol(const CIdNameCol&) = delete;
  CIdNameCol& operator=(const CIdNameCol&) = delete;

  // Appends a new entry, keyed by sName when it is not empty; NewIndex becomes Count. A name that
  // is already a key (without regard to case) is refused with error 457 in the box: nullptr.
  std::shared_ptr<CIdNameEl> Add(const QString& sName, qint32 lId, const QString& sValue);
  // Empties the list; NewIndex stays.
  void Clear();
  qint32 Count() const { return static_cast<qint32>(items_.size()); }
  // bUseValue: whether an entry's Value equals sName; otherwise whether an entry's Name does;
  // both without regard to case.
  bool Exists(const QString& sName, bool bUseValue) const;
  // The entry at a 1-based position, or under a key (without regard to case). A failure is shown
  // in the box with "Index: " and the key, and gives nullptr.
  std::shared_ptr<CIdNameEl> Item(qint32 Index) const;
  std::shared_ptr<CIdNameEl> Item(const QString& Key) const;
  // Removes the entry at a position or under a key and sets NewIndex to 0; a failure is shown in
  // the box and changes nothing.
  void Remove(qint32 Index);
  void Remove(const QString& Key);
  // Count after the last Add, 0 after a Remove; 0 when new.
  qint32 NewIndex() const { return newIndex_; }

  List::const_iterator begin() const { return items_.begin(); }
  List::const_iterator end() const { return items_.end(); }

 private:
  void removeAt(std::size_t slot);

  List items_;
  std::vector<QString> keys_;  // per slot, case-folded; empty for entries without a key
  QHash<QString, std::shared_ptr<CIdNameEl>> byKey_;  // case-folded key -> entry
  qint32 newIndex_ = 0;
};
