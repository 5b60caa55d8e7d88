#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "mvschedule/grid/surface/ScheduleConstants.h"

class CContactEl;
class CScheduleEl;
class CTaskEl;

// The events the day planner (view mode 9) raises to the control that hosts it, which relays them
// as its own. The planner has no rooms: the rooms it raises are 0. By-reference arguments are read
// back by the planner after the host returned, so connect directly.
class DayPlannerEvents : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 signals:
  void GotFocus();
  void DateChanged(double newDate);
  void BeforeEditText(qint32 index, bool& Cancel);
  void AfterEditText(qint32 index, QString& DisplayText, bool& Cancel);
  void BeforeEditNotes(qint32 index, bool& Cancel);
  void AfterEditNotes(qint32 index, QString& Notes, bool& Cancel);
  void BeforeDrag(qint32 index, DragOperationConstants initialOperation, bool& Cancel);
  void BeforeCopy(std::shared_ptr<CScheduleEl> item, qint32 itemIndex, ViewModeConstants oldMode, double newDate,
                  double newTime, ViewModeConstants newMode, bool& DoPrompt, bool& Cancel);
  void BeforeMove(std::shared_ptr<CScheduleEl> item, qint32 itemIndex, ViewModeConstants oldMode, double newDate,
                  double newTime, ViewModeConstants newMode, bool& DoPrompt, bool& Cancel);
  void AfterCopy(std::shared_ptr<CScheduleEl> item);
  void AfterMove(std::shared_ptr<CScheduleEl> item);
  void BeforeVerticalScroll(bool& Cancel);
  void AfterVerticalScroll();
  void SelectedItemChange(std::shared_ptr<CScheduleEl> item);
  // The Delete key on the selected item; none when nothing is selected.
  void PromptDelete(std::shared_ptr<CScheduleEl> item);
  void ScheduleItemClick(qint32 itemIndex, qint16 button, qint16 shift);
  void ScheduleItemDblClick(qint32 itemIndex, qint16 button, qint16 shift);
  void BackgroundClick(qint16 button, qint16 shift, double date, double time);
  void KeyDown(qint16& KeyCode, qint16& Shift);
  void KeyUp(qint16& KeyCode, qint16& Shift);
  void KeyPress(qint16& KeyAscii);
  void MouseDown(qint16 button, qint16 shift, qint32 x, qint32 y);
  void MouseMove(qint16 button, qint16 shift, qint32 x, qint32 y);
  void MouseUp(qint16 button, qint16 shift, qint32 x, qint32 y);
  void DblClick(qint32 itemIndex);
  void Resize();
  void DragOverScheduleItem(double date, double time, qint32& length, DragOperationConstants operation, qint32 x,
                            qint32 y, qint32& Effect);
  void DragOverContact(double date, double time, qint32& length, DragOperationConstants operation, qint32 x, qint32 y,
                       qint32& Effect);
  void DragOverTask(double date, double time, qint32& length, DragOperationConstants operation, qint32 x, qint32 y,
                    qint32& Effect);
  void DragOverOtherObject(double date, qint32 room, double time, qint32& length, DragOperationConstants operation,
                           qint32 x, qint32 y, qint32& Effect);
  void DragExitSchedule();
  void DragComplete(qint32& Effect);
  void DragEnterSchedule(DragOperationConstants operation);
  // The time comes before the room here; every other drop names the room first.
  void DragDropSchedule(double date, double time, qint32 room, qint32& length, DragOperationConstants operation,
                        qint32 x, qint32 y, qint32& Effect, bool& Cancel);
  void DragDropContact(std::shared_ptr<CContactEl> contact, double date, qint32 room, double time, qint32& length,
                       DragOperationConstants operation, qint32 x, qint32 y, qint32& Effect, bool& Cancel);
  void DragDropTask(std::shared_ptr<CTaskEl> task, double date, qint32 room, double time, qint32& length,
                    DragOperationConstants operation, qint32 x, qint32 y, qint32& Effect, bool& Cancel);
  void DragDropOtherObject(double date, qint32 room, double time, qint32& length, DragOperationConstants operation,
                           qint32 x, qint32 y, qint32& Effect, bool& Cancel);
  void BeforeConflictPrompt(QString& Prompt);
};
