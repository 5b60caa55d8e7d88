#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "mvschedule/lists/contacts/CContactTabEl.h"

// The select tabs of a Contacts control, top to bottom. Only the control changes them.
class CContactTabCol {
 public:
  using ElementPtr = std::shared_ptr<CContactTabEl>;

  CContactTabCol() = default;
  ~CContactTabCol();
  CContactTabCol(const CContactTabCol&) = delete;
  CContactTabCol& operator=(const CContactTabCol&) = delete;

  qint32 Count() const { return qint32(tabs_.size()); }
  // The tab at a position from 1; nullptr outside 1..Count.
  ElementPtr Item(qint32 Index) const;

  // Library only.
  ElementPtr Add(const QString& text);
  void Remove(qint32 position);
  void Clear();

  QList<ElementPtr>::const_iterator begin() const { return tabs_.cbegin(); }
  QList<ElementPtr>::const_iterator end() const { return tabs_.cend(); }

 private:
  QList<ElementPtr> tabs_;
};
