#pragma once

#include "mvschedule/grid/surface/HostedViewEvents.h"

// The events of the day planner (view mode 9) besides those both views raise. The planner has no
// rooms: the rooms it raises are 0.
class DayPlannerEvents : public HostedViewEvents {
  Q_OBJECT

 public:
  using HostedViewEvents::HostedViewEvents;

 signals:
  void DateChanged(double newDate);
  void BeforeEditNotes(qint32 index, bool& Cancel);
  void AfterEditNotes(qint32 index, QString& Notes, bool& Cancel);
  void BeforeCopy(std::shared_ptr<CScheduleEl> item, qint32 itemIndex, ViewModeConstants oldMode, double newDate,
                  double newTime, ViewModeConstants newMode, bool& DoPrompt, bool& Cancel);
  void BeforeMove(std::shared_ptr<CScheduleEl> item, qint32 itemIndex, ViewModeConstants oldMode, double newDate,
                  double newTime, ViewModeConstants newMode, bool& DoPrompt, bool& Cancel);
  void BackgroundClick(qint16 button, qint16 shift, double date, double time);
  void DragOverScheduleItem(double date, double time, qint32& length, DragOperationConstants operation, qint32 x,
                            qint32 y, qint32& Effect);
  void DragOverContact(double date, double time, qint32& length, DragOperationConstants operation, qint32 x, qint32 y,
                       qint32& Effect);
  void DragOverTask(double date, double time, qint32& length, DragOperationConstants operation, qint32 x, qint32 y,
                    qint32& Effect);
  // The time comes before the room here; every other drop names the room first.
  void DragDropSchedule(double date, double time, qint32 room, qint32& length, DragOperationConstants operation,
                        qint32 x, qint32 y, qint32& Effect, bool& Cancel);
};
