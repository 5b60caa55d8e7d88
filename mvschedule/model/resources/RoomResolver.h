#pragma once

#include <QString>
#include <QtGlobal>

// What the area collections ask of the control that answers their GetParent: the position of the
// room a text names among the control's rooms, by name or by numeric position; 0 when none.
// (The control's answer is its room collection's Index of the text.)
class RoomResolver {
 public:
  virtual qint32 ResolveRoom(const QString& room) const = 0;

 protected:
  ~RoomResolver() = default;
};
