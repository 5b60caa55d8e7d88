// The task list as a drag source and a drop target. A held task goes onto a data object whose
// formats are made only when a target asks: the task in a temp file of this list, the task marker,
// and, with AllowDragToFile, a ".qcf" task file. A target that took a moved task confirms it in the
// temp file, and the list then removes that very task. Dropped appointments, contacts, tasks, task
// files and other data each raise their event and, unless the host took the drop over, end with a
// new task whose first cell opens for editing.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "mvschedule/grid/interaction/DragRun.h"
#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/lists/tasks/TaskListPrivate.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "platform/ErrorBox.h"

using namespace Globals;

namespace {

constexpr qint32 kNone = 0;
constexpr qint32 kCopy = 1;
constexpr qint32 kMove = 2;

bool has(const QMimeData* data, int format) {
  if (!data) return false;
  if (format == FileListFormat) return data->hasUrls();
  return data->hasFormat(DragFormatMimeType(format));
}

// The first field of a private format, the path of a temp file.
QString firstField(const QMimeData* data, int format) {
  int position = 0;
  return GetNextFieldFromByteArray(data->data(DragFormatMimeType(format)), position);
}

Qt::DropAction actionOf(qint32 effect) {
  return effect == kCopy ? Qt::CopyAction : effect == kMove ? Qt::MoveAction : Qt::IgnoreAction;
}

}  // namespace

// ---- Source ----

void TaskList::Private::timer1Fired() {
  timer1->stop();
  mv::reportErrors("TaskList", "Timer1_Timer", [&] {
    if (!selected) return;
    bool cancel = false;
    emit q.BeforeDrag(selected->Index(), dragMove, cancel);
    if (!cancel) startDrag();
  });
}

void TaskList::Private::startDrag() {
  std::shared_ptr<CTaskEl> task = selected;
  if (!task) return;
  auto ticket = std::make_shared<DragTicket>();
  ticket->task = task;
  currentDrag = ticket;
  auto* data = new DragMimeData([this, ticket](int format) { return supply(*ticket, format); });
  data->DeclareFormat(TaskMarkerFormat);
  data->DeclareFormat(TaskFileFormat);
  if (allowDragToFile) data->DeclareFormat(FileListFormat);
  task->setIsDragged(true);
  pressed = false;
  DragRun::start(canvas, data, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction, dragLife.get(),
                 [this, ticket](Qt::DropAction action) { completeDrag(*ticket, action); });
}

QByteArray TaskList::Private::supply(DragTicket& ticket, int format) {
  if (!enabled) return QByteArray();
  return mv::reportErrors("TaskList", "picScreen_OLESetData", QByteArray(), [&] {
    const std::shared_ptr<CTaskEl> task = ticket.task.lock();
    switch (format) {
      case TaskFileFormat: {
        if (!task) return QByteArray();
        const QString path = tempFile.CreateTempFile(true);
        if (path.isEmpty()) return QByteArray();
        ticket.tempFile = path;
        tempFile.SaveTaskTempFile(*task);
        return CreateByteArrayInternal(TempFileRecord(path));
      }
      case TaskMarkerFormat:
        return CreateByteArrayInternal(MarkerRecord());
      case FileListFormat: {
        if (!task || task->Parent() != tasks.get()) return QByteArray();
        const QString path = file.GetDragToFileName(task->UniqueKey());
        if (path.isEmpty()) return QByteArray();
        exportedFiles.append(path);
        ticket.fileListRead = true;
        return FileListData(path);
      }
      default:
        return QByteArray();
    }
  });
}

void TaskList::Private::completeDrag(DragTicket& ticket, Qt::DropAction action) {
  const bool latest = currentDrag.get() == &ticket;
  qint32 effect = DragRun::deliveredEffect(action, false, false, ticket.fileListRead);
  mv::reportErrors("TaskList", "picScreen_OLECompleteDrag", [&] {
    const std::shared_ptr<CTaskEl> task = ticket.task.lock();
    if (ticket.tempFile.isEmpty()) return;
    tempFile.setFileName(ticket.tempFile);
    const bool placed = tempFile.ConfirmTempFile(false);
    effect = DragRun::deliveredEffect(action, true, placed, ticket.fileListRead);
    // The task itself, not whichever task holds its key now, and only while it is still here.
    if (task && task->Parent() == tasks.get() && (effect & kMove) && task->IsDragged()) {
      const bool suppressed = tasks->SuppressRefresh();
      tasks->setSuppressRefresh(true);
      tasks->Remove(task->Index());
      tasks->setSuppressRefresh(suppressed);
    }
    tempFile.DeleteTempFile();
  });
  if (const std::shared_ptr<CTaskEl> task = ticket.task.lock()) task->setIsDragged(false);
  if (latest) {
    currentDrag.reset();
    selected.reset();
  }
  q.Refresh();
  emit q.DragComplete(effect);
}

// ---- Target ----

void TaskList::Canvas::dragEnterEvent(QDragEnterEvent* event) {
  Private& d = *list_.d_;
  d.dragOver(event->mimeData(), event->possibleActions(), event->modifiers(), event->position().toPoint(), 0);
  const qint32 effect =
      d.dragOver(event->mimeData(), event->possibleActions(), event->modifiers(), event->position().toPoint(), 2);
  if (effect == kNone) {
    event->ignore();
    return;
  }
  event->setDropAction(actionOf(effect));
  event->accept();
}

void TaskList::Canvas::dragMoveEvent(QDragMoveEvent* event) {
  const qint32 effect = list_.d_->dragOver(event->mimeData(), event->possibleActions(), event->modifiers(),
                                           event->position().toPoint(), 2);
  if (effect == kNone) {
    event->ignore();
    return;
  }
  event->setDropAction(actionOf(effect));
  event->accept();
}

void TaskList::Canvas::dragLeaveEvent(QDragLeaveEvent* event) {
  list_.d_->dragOver(nullptr, Qt::IgnoreAction, Qt::NoModifier, QPoint(), 1);
  event->accept();
}

void TaskList::Canvas::dropEvent(QDropEvent* event) {
  const qint32 effect =
      list_.d_->drop(event->mimeData(), event->possibleActions(), event->modifiers(), event->position().toPoint());
  if (effect == kNone) {
    event->ignore();
    return;
  }
  event->setDropAction(actionOf(effect));
  event->accept();
}

namespace {

// The operation of a task dragged over or onto the list, from what the source offers.
DragOperationConstants taskOperation(Qt::DropActions offered, Qt::KeyboardModifiers keys, bool allowCopy,
                                     bool allowMove, qint32& effect) {
  if (offered.testFlag(Qt::CopyAction) && keys.testFlag(Qt::ControlModifier) && allowCopy) {
    effect = kCopy;
    return dragCopy;
  }
  if (offered.testFlag(Qt::MoveAction) && allowMove) {
    effect = kMove;
    return dragMove;
  }
  effect = kNone;
  return dragNone;
}

}  // namespace

qint32 TaskList::Private::dragOver(const QMimeData* data, Qt::DropActions offered, Qt::KeyboardModifiers keys,
                                   QPoint at, int state) {
  qint32 effect = kNone;
  if (!enabled) return effect;
  mv::reportErrors("TaskList", "picScreen_OLEDragOver", [&] {
    if (state == 0) {
      file.forgetCheckedFiles();
      emit q.DragEnterTaskList();
      return;
    }
    if (state == 1) {
      file.forgetCheckedFiles();
      emit q.DragExitTaskList();
      return;
    }
    const qint32 x = at.x(), y = at.y();
    qint32 taskEffect = kNone;
    const DragOperationConstants operation = taskOperation(offered, keys, allowCopy, allowMove, taskEffect);
    if (has(data, ScheduleItemDataFormat) && allowScheduleDrops) {
      effect = kCopy;
      emit q.DragOverScheduleItem(dragAdd, x, y, effect);
    } else if (has(data, ContactMarkerFormat) && allowContactDrops) {
      effect = kCopy;
      emit q.DragOverContact(dragAdd, x, y, effect);
    } else if (has(data, TaskMarkerFormat)) {
      effect = taskEffect;
      emit q.DragOverTask(operation, x, y, effect);
    } else if (has(data, ScheduleItemDataFormat) || has(data, ContactMarkerFormat)) {
      effect = kNone;
    } else if (allowDragFromFile && file.IsTaskFile(data, false)) {
      // A file is copied: the program it came from keeps it.
      effect = kCopy;
      emit q.DragOverTask(dragCopy, x, y, effect);
    } else if (allowOtherDrops) {
      effect = kCopy;
      emit q.DragOverOtherObject(dragAdd, x, y, effect);
    }
  });
  return effect;
}

qint32 TaskList::Private::drop(const QMimeData* data, Qt::DropActions offered, Qt::KeyboardModifiers keys,
                               QPoint at) {
  if (!enabled || !data) return kNone;
  qint32 effect = kNone;
  mv::reportErrors("TaskList", "picScreen_OLEDragDrop", [&] {
    const qint32 x = at.x(), y = at.y();
    qint32 taskEffect = kNone;
    const DragOperationConstants operation = taskOperation(offered, keys, allowCopy, allowMove, taskEffect);
    bool cancel = false;
    std::shared_ptr<CTaskEl> droppedTask;
    // The temp file of the dropped appointment, contact or task, answered once it landed here.
    QString sourcePath;
    if (has(data, ScheduleItemFileFormat) && allowScheduleDrops) {
      const QString path = firstField(data, ScheduleItemFileFormat);
      // Only a drag temp file of this program is read; a payload naming anything else is ignored.
      if (!CTempFile::IsDragTempFile(path)) return;
      sourcePath = path;
      CTempFile reader;
      reader.setFileName(path);
      qint32 viewMode = 0;
      const std::shared_ptr<CScheduleEl> appointment = reader.LoadScheduleTempFile(viewMode);
      effect = kCopy;
      tasks->setItemsChanged(false);
      emit q.DragDropScheduleItem(appointment, dragAdd, x, y, effect, cancel);
    } else if (has(data, ContactFileFormat) && allowContactDrops) {
      const QString path = firstField(data, ContactFileFormat);
      if (!CTempFile::IsDragTempFile(path)) return;
      sourcePath = path;
      CTempFile reader;
      reader.setFileName(path);
      const std::shared_ptr<CContactEl> contact = reader.LoadContactTempFile();
      if (!contact) return;
      effect = kCopy;
      tasks->setItemsChanged(false);
      emit q.DragDropContact(contact, dragAdd, x, y, effect, cancel);
    } else if (has(data, TaskFileFormat)) {
      sourcePath = firstField(data, TaskFileFormat);
      if (!CTempFile::IsDragTempFile(sourcePath)) return;
      CTempFile reader;
      reader.setFileName(sourcePath);
      droppedTask = reader.LoadTaskTempFile(true);
      if (!droppedTask) return;
      effect = taskEffect;
      tasks->setItemsChanged(false);
      emit q.DragDropTask(droppedTask, operation, x, y, effect, cancel);
    } else if (has(data, ScheduleItemFileFormat) || has(data, ContactFileFormat)) {
      return;
    } else if (allowDragFromFile && file.IsTaskFile(data, false)) {
      const bool redraw = autoRedraw;
      q.setAutoRedraw(false);
      file.IsTaskFile(data, true);
      q.setAutoRedraw(redraw);
      // The files stay where they are: the program they came from must not delete them.
      effect = kCopy;
      return;
    } else if (!allowOtherDrops) {
      return;
    } else {
      effect = kCopy;
      tasks->setItemsChanged(false);
      emit q.DragDropOtherObject(dragAdd, x, y, effect, cancel);
    }
    if (cancel || effect == kNone) {
      effect = kNone;
      return;
    }
    // The host's handler added, removed or cleared tasks: it took the drop over, and what it did
    // with the dropped object is its own matter, so the source is told nothing and keeps it.
    if (tasks->ItemsChanged()) return;
    // The source is told what landed here; a moved task's source then removes its own.
    if (MakeDefaultTask(droppedTask) && !sourcePath.isEmpty()) {
      CTempFile answer;
      answer.setFileName(sourcePath);
      answer.ConfirmTempFile(true, true);
    }
  });
  return effect;
}

bool TaskList::Private::MakeDefaultTask(const std::shared_ptr<CTaskEl>& task) {
  return mv::reportErrors("TaskList", "MakeDefaultTask", false, [&] {
    std::shared_ptr<CTaskEl> added;
    if (!task) {
      added = tasks->Add(0);
    } else {
      std::shared_ptr<CTaskEl> copy = task->Clone();
      if (!copy) return false;
      copy->setIsDragged(false);
      added = tasks->AddObject(copy, 0);
      tasks->GoRefresh(0, 0);
    }
    if (!added) return false;
    q.setSelectedItem(added);
    mv::ignoreErrors([&] { q.EditCell(1, added->Index()); });
    return true;
  });
}
