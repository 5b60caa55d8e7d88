#include "mvschedule/grid/layout/RoomPositions.h"

#include "mvschedule/model/resources/CRoomCol.h"

qint32 RoomPositions::of(const CRoomCol& rooms, const QString& room) {
  if (list_ != &rooms || stamp_ != rooms.changeStamp() || positions_.size() >= kMaxNames) {
    positions_.clear();
    hasLast_ = false;
    list_ = &rooms;
    stamp_ = rooms.changeStamp();
  }
  if (hasLast_ && room == lastName_) return lastPosition_;
  auto it = positions_.constFind(room);
  if (it != positions_.constEnd()) {
    lastName_ = room;
    lastPosition_ = *it;
    hasLast_ = true;
    return *it;
  }
  const qint32 position = rooms.Exists(room) ? rooms.Index(room) : 0;
  // Exists and Index may show an error box and so run other code: the answer is kept only while
  // the list is still the one asked.
  if (stamp_ == rooms.changeStamp()) positions_.insert(room, position);
  return position;
}
