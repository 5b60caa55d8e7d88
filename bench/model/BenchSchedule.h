#pragma once

#include <QObject>
#include <QString>

#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/resources/RoomResolver.h"

// A control for the benchmarks: ten rooms, its no-drop areas in the real area collection, and
// the room lookup both the areas and the item collections ask of it.
class BenchSchedule : public QObject, public RoomResolver {
  Q_OBJECT

 public:
  BenchSchedule() {
    for (int i = 1; i <= 10; ++i) rooms.Add(QStringLiteral("Room %1").arg(i));
    QObject::connect(&noDropAreas, &CScheduleAreaCol::GetParent, this, [this](QObject*& parent) { parent = this; });
    QObject::connect(&noDropAreas, &CScheduleAreaCol::GetViewMode, this, [](qint32& mode) { mode = 0; });
    setProperty("NoDropAreas", QVariant::fromValue<QObject*>(&noDropAreas));
  }
  Q_INVOKABLE qint32 ResolveRoom(const QString& room) const override { return rooms.Index(room); }

  CRoomCol rooms;
  CScheduleAreaCol noDropAreas;
};
