#pragma once

#include "mvschedule/grid/surface/HostedViewEvents.h"

// The events of the month view (view mode 8) besides those both views raise. Days are day numbers
// of the shown month.
class MonthViewEvents : public HostedViewEvents {
  Q_OBJECT

 public:
  using HostedViewEvents::HostedViewEvents;

 signals:
  void BeforeCopy(std::shared_ptr<CScheduleEl> item, qint32 itemIndex, ViewModeConstants oldMode, double newDate,
                  ViewModeConstants newMode, bool& DoPrompt, bool& Cancel);
  void BeforeMove(std::shared_ptr<CScheduleEl> item, qint32 itemIndex, ViewModeConstants oldMode, double newDate,
                  ViewModeConstants newMode, bool& DoPrompt, bool& Cancel);
  void DayHeaderClick(qint32 day, qint16 button, qint16 shift, qint32 x, qint32 y);
  void DayClick(qint32 day, qint16 button, qint16 shift, qint32 x, qint32 y);
  void DayHeaderDblClick(qint32 day, qint16 button, qint16 shift);
  void DayDblClick(qint32 day, qint16 button, qint16 shift);
  void SelectedDateChanged(double newDate);
  void DragOverScheduleItem(double date, DragOperationConstants operation, qint32 x, qint32 y, qint32& Effect);
  void DragOverContact(double date, DragOperationConstants operation, qint32 x, qint32 y, qint32& Effect);
  void DragOverTask(double date, DragOperationConstants operation, qint32 x, qint32 y, qint32& Effect);
  void DragDropSchedule(double date, qint32 room, double time, qint32& length, DragOperationConstants operation,
                        qint32 x, qint32 y, qint32& Effect, bool& Cancel);
  // Before the drag tip shows; an emptied prompt shows none.
  void BeforeDragTip(QString& Prompt);
};
