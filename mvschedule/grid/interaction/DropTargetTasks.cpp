// A task dropped on the grid: it is read from the source list's temp file, offered to the host
// through DragDropTask, and becomes a new item of one increment at the point.
#include <QMimeData>

#include "mvschedule/grid/interaction/DropTarget.h"
#include "mvschedule/grid/interaction/ItemOperations.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/lists/tasks/CTaskEl.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"

using namespace Globals;

qint32 DropTarget::dropTask(const QMimeData* data, Qt::DropActions offered, qint32 x, qint32 y) {
  ScheduleState::Drag& s = d_.state.drag;
  Schedule& q = d_.q;
  s.DragLength = q.ScheduleIncrement();
  s.DragIsEvent = false;
  s.DragDayCount = 1;
  int position = 0;
  const QString path = GetNextFieldFromByteArray(data->data(DragFormatMimeType(TaskFileFormat)), position);
  // Only a drag temp file of this program is read; a record naming anything else is ignored.
  if (!CTempFile::IsDragTempFile(path)) return kNone;
  CTempFile file;
  file.setFileName(path);
  const std::shared_ptr<CTaskEl> task = file.LoadTaskTempFile(true);
  if (!task) return kNone;
  qint32 effect = kCopy;
  bool cancel = false;
  const Place place = addPlaceAt(x, y, s.DragLength);
  d_.events.raise<&Schedule::DragDropTask>(task, place.day, place.room, place.time, s.DragLength, dragAdd, x, y, effect,
                                           cancel);
  if (effect == kNone) return kNone;
  if (s.DragLength < 1) s.DragLength = 1;
  if (cancel) return kNone;
  task->setTempFileName(path);
  // A task gives the new item nothing beyond its place and length.
  const std::shared_ptr<CScheduleEl> added =
      d_.itemOps().MakeDefaultAppt(x, y, s.DragLength, false, ItemOperations::kDropped);
  if (added) file.ConfirmTempFile(true, true);
  d_.refresh();
  return AddedItemDropEffect(added.get(), effect, offered);
}
