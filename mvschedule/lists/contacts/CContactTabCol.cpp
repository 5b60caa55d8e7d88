/*
 * Keeps each held tab's raw parent pointer in step with the list: adding a tab sets it, and
 * removing the tab or destroying the list clears it.
 */
#include "mvschedule/lists/contacts/CContactTabCol.h"

CContactTabCol::~CContactTabCol() { Clear(); }

CContactTabCol::ElementPtr CContactTabCol::Item(qint32 Index) const {
  return Index >= 1 && Index <= Count() ? tabs_[Index - 1] : nullptr;
}

CContactTabCol::ElementPtr CContactTabCol::Add(const QString& text) {
  auto tab = std::make_shared<CContactTabEl>();
  tab->setText(text);
  tab->setParent(this);
  tabs_.append(tab);
  return tab;
}

void CContactTabCol::Remove(qint32 position) {
  if (position < 1 || position > Count()) return;
  tabs_[position - 1]->setParent(nullptr);
  tabs_.removeAt(position - 1);
}

void CContactTabCol::Clear() {
  // Callers may still hold a tab through its shared_ptr, so its parent pointer must not outlast
  // the list.
  for (const ElementPtr& tab : tabs_) tab->setParent(nullptr);
  tabs_.clear();
}
