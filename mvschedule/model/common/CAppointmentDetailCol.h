#pragma once

#include <QMultiHash>
#include <QString>
#include <memory>
#include <vector>

#include "mvschedule/model/common/CAppointmentDetailEl.h"

// A list of appointment key sets, positions from 1, no keys: the appointments of a series or a
// cluster, or the occurrences a user picked. Raises no events; failures are shown in the error box
// under "CAppointmentDetailCol".
class CAppointmentDetailCol {
 public:
  using List = std::vector<std::shared_ptr<CAppointmentDetailEl>>;

  qint32 Count() const { return static_cast<qint32>(items_.size()); }
  // The key set at 1-based Index; a bad position is shown in the box and gives nullptr.
  std::shared_ptr<CAppointmentDetailEl> Item(qint32 Index) const;
  // True when a key set has that UniqueKey.
  bool UniqueKeyExists(qint32 lUniqueKey) const;

  List::const_iterator begin() const { return items_.begin(); }
  List::const_iterator end() const { return items_.end(); }

  // For the library: appends a key set and returns it.
  std::shared_ptr<CAppointmentDetailEl> Add(qint32 lIndex, const QString& sGroupId, const QString& sClusterId,
                                            qint32 lUniqueKey);
  // For the library: removes the key set at 1-based Index; a bad position is shown in the box.
  void Remove(qint32 Index);
  void Clear();
  // True when one key set has this GroupId (without regard to case), position and UniqueKey.
  bool ItemExists(qint32 index, const QString& groupId, qint32 uniqueKey) const;
  // The same for an appointment, by its current Index(), GroupId() and UniqueKey().
  template <typename Appointment>
  bool ItemExists(const Appointment& appointment) const {
    return ItemExists(appointment.Index(), appointment.GroupId(), appointment.UniqueKey());
  }

 private:
  List items_;
  QMultiHash<qint32, const CAppointmentDetailEl*> byUniqueKey_;
};
