#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <memory>

#include "mvsubclass/CSubclassMessageEl.h"

namespace mv {

// The message filter of a subclass control: the message numbers that raise events while the
// control's AllEvents is False, in the order they were added, each at most once.
class CSubclassMessageCol : public QObject {
  Q_OBJECT
  Q_PROPERTY(int NewIndex READ NewIndex)

 public:
  using Element = std::shared_ptr<CSubclassMessageEl>;

  explicit CSubclassMessageCol(QObject* parent = nullptr);

  // Appends lMessage and raises Refresh; nullptr, with nothing changed and no Refresh, when the
  // message is already there.
  Q_INVOKABLE mv::CSubclassMessageCol::Element Add(int lMessage);
  // Removes every element, one Refresh per element.
  Q_INVOKABLE void Clear();
  Q_INVOKABLE int Count() const;
  Q_INVOKABLE bool Exists(int lMessage) const;
  // The element at 1-based Index; outside 1 to Count the error box reports it and nullptr comes back.
  Q_INVOKABLE mv::CSubclassMessageCol::Element Item(int Index) const;
  // Removes the element at 1-based Index, sets NewIndex to 0 and raises Refresh; outside 1 to
  // Count the error box reports it and nothing changes.
  Q_INVOKABLE void Remove(int Index);
  // Position of the element added last; 0 after a removal or before any Add.
  int NewIndex() const { return newIndex_; }

  // The elements in order (the enumerator).
  QList<Element>::const_iterator begin() const { return items_.cbegin(); }
  QList<Element>::const_iterator end() const { return items_.cend(); }

 signals:
  void Refresh();

 private:
  QList<Element> items_;
  QSet<int> index_;  // the messages of items_, for the per-message filter test
  int newIndex_ = 0;
};

}  // namespace mv
