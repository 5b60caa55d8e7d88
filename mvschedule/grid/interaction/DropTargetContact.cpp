// A contact dropped on the grid.
#include "mvschedule/grid/interaction/DropTarget.h"
#include "mvschedule/grid/interaction/ItemOperations.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"

// Turns a dropped contact into a new item: the contact is loaded from the temp file named in the
// drag data, offered to the host through DragDropContact and, unless the host refuses, passed to
// MakeDefaultAppt at the drop point.
qint32 DropTarget::dropContact(const QMimeData* data, Qt::DropActions offered, qint32 x, qint32 y) {
  ScheduleState::Drag& s = d_.state.drag;
  Schedule& q = d_.q;
  s.DragLength = q.ScheduleIncrement();
  s.DragIsEvent = false;
  s.DragDayCount = 1;
  QString path, room;
  // Filled by the parser but not read again: the length comes from the grid increment, the place
  // from the pointer.
  qint32 length = 0;
  double start = 0;
  bool flag = false;
  Globals::ParseByteArray(*data, Globals::ContactFileFormat, path, length, room, start, flag);
  // Only a drag temp file of this program is read.
  if (!CTempFile::IsDragTempFile(path)) return kNone;
  CTempFile file;
  file.setFileName(path);
  const std::shared_ptr<CContactEl> contact = file.LoadContactTempFile();
  if (!contact) return kNone;
  qint32 effect = kCopy;
  bool cancel = false;
  // Goes only to the event; the item itself is placed from x and y.
  const Place place = addPlaceAt(x, y, s.DragLength);
  d_.events.raise<&Schedule::DragDropContact>(contact, place.day, place.room, place.time, s.DragLength, dragAdd, x, y,
                                              effect, cancel);
  if (effect == kNone) return kNone;
  // Tested after the event, so a length of 0 left there becomes 1 before the item is made.
  if (s.DragLength < 1) s.DragLength = 1;
  if (cancel) return kNone;
  contact->setTempFileName(path);
  // The source learns that its contact landed: without that answer it reports no drop.
  const std::shared_ptr<CScheduleEl> added = d_.itemOps().MakeDefaultAppt(x, y, s.DragLength, contact);
  if (added) file.ConfirmTempFile(true, true);
  d_.refresh();
  return Globals::AddedItemDropEffect(added.get(), effect, offered);
}
