#pragma once

#include <QString>

// The keys of one appointment when a CAppointmentDetailCol was made: its 1-based position in its
// collection, series, cluster and unique key. Read-only; the list sets them when it adds the entry.
class CAppointmentDetailEl {
 public:
  CAppointmentDetailEl(qint32 index, QString groupId, QString clusterId, qint32 uniqueKey)
      : index_(index), groupId_(std::move(groupId)), clusterId_(std::move(clusterId)), uniqueKey_(uniqueKey) {}

  const QString& ClusterId() const { return clusterId_; }
  qint32 Index() const { return index_; }
  const QString& GroupId() const { return groupId_; }
  qint32 UniqueKey() const { return uniqueKey_; }

 private:
  qint32 index_;
  QString groupId_;
  QString clusterId_;
  qint32 uniqueKey_;
};
