#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "mvschedule/grid/surface/ScheduleConstants.h"

class CContactEl;
class CScheduleEl;
class CTaskEl;

// The events the month view and the day planner both raise to the control that hosts them, which
// relays them as its own. Coordinates are pixels of the view's surface; by-reference arguments
// are read back by the view after the host returned, so connect directly.
class HostedViewEvents : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 signals:
  void GotFocus();
  void AfterCopy(std::shared_ptr<CScheduleEl> item);
  void AfterMove(std::shared_ptr<CScheduleEl> item);
  void SelectedItemChange(std::shared_ptr<CScheduleEl> item);
  // The Delete key on the selected item; none when nothing is selected.
  void PromptDelete(std::shared_ptr<CScheduleEl> item);
  void ScheduleItemClick(qint32 itemIndex, qint16 button, qint16 shift);
  void ScheduleItemDblClick(qint32 itemIndex, qint16 button, qint16 shift);
  void BeforeEditText(qint32 index, bool& Cancel);
  void AfterEditText(qint32 index, QString& DisplayText, bool& Cancel);
  void BeforeVerticalScroll(bool& Cancel);
  void AfterVerticalScroll();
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
  void DragOverOtherObject(double date, qint32 room, double time, qint32& length, DragOperationConstants operation,
                           qint32 x, qint32 y, qint32& Effect);
  void DragDropContact(std::shared_ptr<CContactEl> contact, double date, qint32 room, double time, qint32& length,
                       DragOperationConstants operation, qint32 x, qint32 y, qint32& Effect, bool& Cancel);
  void DragDropTask(std::shared_ptr<CTaskEl> task, double date, qint32 room, double time, qint32& length,
                    DragOperationConstants operation, qint32 x, qint32 y, qint32& Effect, bool& Cancel);
  void DragDropOtherObject(double date, qint32 room, double time, qint32& length, DragOperationConstants operation,
                           qint32 x, qint32 y, qint32& Effect, bool& Cancel);
  // Before the conflict question; an emptied prompt asks nothing.
  void BeforeConflictPrompt(QString& Prompt);
};
