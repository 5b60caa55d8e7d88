#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

class CRoomCol;

// The positions of rooms by the names items carry: what CRoomCol::Exists and CRoomCol::Index give
// for a name, asked once per name. The painters ask it for every item on every repaint; an item's
// room is a free text, so a name no room has is kept as 0 too. Every answer is dropped when the
// list changes (a room added, removed, moved or renamed: CRoomCol::changeStamp) or another list
// is asked.
class RoomPositions {
 public:
  // The room's position from 1, 0 when no room has that name.
  qint32 of(const CRoomCol& rooms, const QString& room);

 private:
  // More names than this (items naming ever new rooms) start the table afresh.
  static constexpr qsizetype kMaxNames = 4096;

  const CRoomCol* list_ = nullptr;
  quint64 stamp_ = 0;
  QHash<QString, qint32> positions_;
  // The last answer: an item's start and end ask for the same room one after the other, and a
  // comparison of the name costs less than hashing it.
  QString lastName_;
  qint32 lastPosition_ = 0;
  bool hasLast_ = false;
};
