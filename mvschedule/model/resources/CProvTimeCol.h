#pragma once

#include <QObject>
#include <memory>

#include "mvschedule/model/resources/CProvTimeEl.h"
#include "mvschedule/model/common/ElementList.h"
#include "mvschedule/model/xml/XmlList.h"

class XmlElement;

// A provider's available time slots. Overlapping or touching slots are merged into one the next
// time the slots are counted or read by position (Refresh), also slots added after a merge.
class CProvTimeCol : public QObject {
  Q_OBJECT

 public:
  using ElementPtr = std::shared_ptr<CProvTimeEl>;

  explicit CProvTimeCol(QObject* parent = nullptr);
  ~CProvTimeCol() override;

  // Appends a slot at the time of day of pdtStartTime (the date dropped) for plLength minutes;
  // merged at the next Count or Item.
  ElementPtr Add(double pdtStartTime, qint32 plLength);
  // Removes every slot.
  void Clear();
  // Merges, then the number of slots.
  qint32 Count();
  // Merges, then the slot at a position; a bad one shows the box and gives nullptr.
  ElementPtr Item(qint32 Index);
  // Removes the slot at a position; a bad one shows the box.
  void Remove(qint32 Index);

  // Library only: merges meeting slots into the first of them until none meet. A failure shows
  // the box and leaves the slots to merge again next time.
  void Refresh();
  // Library only: names the element "ScheduleTimes" with one "Times" per slot, without merging.
  void SaveToFile(XmlElement element) const;
  // Library only: appends a slot per child (midnight, 60 minutes unless the child says
  // otherwise). True, or False after a failure.
  bool LoadFromFile(const XmlList<XmlElement>& children);

  // The slots in list order, without merging.
  using const_iterator = mv::detail::ElementList<CProvTimeEl>::const_iterator;
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 private:
  bool mergeOnce();

  mv::detail::ElementList<CProvTimeEl> list_{false};
  bool merged_ = false;
  bool merging_ = false;
};
