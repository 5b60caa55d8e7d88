#pragma once

#include <QObject>
#include <QString>

#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/resources/RoomResolver.h"
#include "mvschedule/model/common/ViewModeConstants.h"

// A control with rooms A, B, C that answers the areas' questions, and the item collections'
// room lookup by name.
class FakeSchedule : public QObject, public RoomResolver {
  Q_OBJECT

 public:
  FakeSchedule() {
    for (const char* n : {"A", "B", "C"}) rooms.Add(n);
  }
  void own(CScheduleAreaCol& areas) {
    QObject::connect(&areas, &CScheduleAreaCol::GetParent, this, [this](QObject*& parent) { parent = this; });
    QObject::connect(&areas, &CScheduleAreaCol::GetViewMode, this, [this](qint32& mode) { mode = viewMode; });
  }
  Q_INVOKABLE qint32 ResolveRoom(const QString& room) const override { return rooms.Index(room); }

  CRoomCol rooms;
  qint32 viewMode = vmcNormalDayTopTimeLeft;
};
