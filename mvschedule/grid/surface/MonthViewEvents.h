#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "mvschedule/grid/surface/ScheduleConstants.h"

class CContactEl;
class CScheduleEl;
class CTaskEl;

// The events the month view (view mode 8) raises to the control that hosts it, which relays them
// as its own. Days are day numbers of the shown month; coordinates are pixels of the view's grid;
// by-reference arguments are read back by the view after the host returned, so connect directly.
class MonthViewEvents : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 signals:
  void GotFocus();
  void BeforeCopy(std::shared_ptr<CScheduleEl> item, qint32 itemIndex, ViewModeConstants oldMode, double newDate,
                  ViewModeConstants newMode, bool& DoPrompt, bool& Cancel);
  void BeforeMove(std::shared_ptr<CScheduleEl> item, qint32 itemIndex, ViewModeConstants oldMode, double newDate,
                  ViewModeConstants newMode, bool& DoPrompt, bool& Cancel);
  void AfterCopy(std::shared_ptr<CScheduleEl> item);
  void AfterMove(std::shared_ptr<CScheduleEl> item);
  void SelectedItemChange(std::shared_ptr<CScheduleEl> item);
  void ScheduleItemDblClick(qint32 itemIndex, qint16 button, qint16 shift);
  void BeforeEditText(qint32 index, bool& Cancel);
  void AfterEditText(qint32 index, QString& DisplayText, bool& Cancel);
  void DayHeaderClick(qint32 day, qint16 button, qint16 shift, qint32 x, qint32 y);
  void DayClick(qint32 day, qint16 button, qint16 shift, qint32 x, qint32 y);
  void DayHeaderDblClick(qint32 day, qint16 button, qint16 shift);
  void DayDblClick(qint32 day, qint16 button, qint16 shift);
  void BeforeVerticalScroll(bool& Cancel);
  void AfterVerticalScroll();
  void SelectedDateChanged(double newDate);
  // The Delete key on the selected item; none when nothing is selected.
  void PromptDelete(std::shared_ptr<CScheduleEl> item);
  void ScheduleItemClick(qint32 itemIndex, qint16 button, qint16 shift);
  void KeyDown(qint16& KeyCode, qint16& Shift);
  void KeyUp(qint16& KeyCode, qint16& Shift);
  void KeyPress(qint16& KeyAscii);
  void MouseDown(qint16 button, qint16 shift, qint32 x, qint32 y);
  void MouseMove(qint16 button, qint16 shift, qint32 x, qint32 y);
  void MouseUp(qint16 button, qint16 shift, qint32 x, qint32 y);
  void Resize();
  void DblClick(qint32 itemIndex);
  void BeforeDrag(qint32 index, DragOperationConstants initialOperation, bool& Cancel);
  void DragComplete(qint32& Effect);
  void DragExitSchedule();
  void DragEnterSchedule(DragOperationConstants operation);
  void DragOverScheduleItem(double date, DragOperationConstants operation, qint32 x, qint32 y, qint32& Effect);
  void DragOverContact(double date, DragOperationConstants operation, qint32 x, qint32 y, qint32& Effect);
  void DragOverTask(double date, DragOperationConstants operation, qint32 x, qint32 y, qint32& Effect);
  void DragOverOtherObject(double date, qint32 room, double time, qint32& length, DragOperationConstants operation,
                           qint32 x, qint32 y, qint32& Effect);
  void DragDropSchedule(double date, qint32 room, double time, qint32& length, DragOperationConstants operation,
                        qint32 x, qint32 y, qint32& Effect, bool& Cancel);
  void DragDropContact(std::shared_ptr<CContactEl> contact, double date, qint32 room, double time, qint32& length,
                       DragOperationConstants operation, qint32 x, qint32 y, qint32& Effect, bool& Cancel);
  void DragDropTask(std::shared_ptr<CTaskEl> task, double date, qint32 room, double time, qint32& length,
                    DragOperationConstants operation, qint32 x, qint32 y, qint32& Effect, bool& Cancel);
  void DragDropOtherObject(double date, qint32 room, double time, qint32& length, DragOperationConstants operation,
                           qint32 x, qint32 y, qint32& Effect, bool& Cancel);
  // Before the drag tip shows; an emptied prompt shows none.
  void BeforeDragTip(QString& Prompt);
  // Before the conflict question; an emptied prompt asks nothing.
  void BeforeConflictPrompt(QString& Prompt);
};
