// Drag and drop of the Contacts control.
#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>

#include "mvschedule/grid/interaction/DragRun.h"
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/Contacts.h"
#include "mvschedule/lists/contacts/ContactsPrivate.h"
#include "mvschedule/lists/tasks/CTaskEl.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "platform/ErrorBox.h"
#include "platform/PromptService.h"

using namespace Globals;

namespace {

// The effects are bits of a mask: copy and move together make 3, and kNone has no bit set, so a
// bit test on it fails.
constexpr qint32 kNone = 0;
constexpr qint32 kCopy = 1;
constexpr qint32 kMove = 2;

// Null data counts as holding no format.
bool has(const QMimeData* data, int format) { return data && data->hasFormat(DragFormatMimeType(format)); }

// Translates the offered actions into effect bits and ignores other kinds: copy plus move gives 3,
// a link alone gives kNone.
qint32 effectsOf(Qt::DropActions actions) {
  return (actions.testFlag(Qt::CopyAction) ? kCopy : 0) | (actions.testFlag(Qt::MoveAction) ? kMove : 0);
}

// Move wins when both bits are set, so 3 becomes MoveAction.
Qt::DropAction actionOf(qint32 effect) {
  if (effect & kMove) return Qt::MoveAction;
  if (effect & kCopy) return Qt::CopyAction;
  return Qt::IgnoreAction;
}

}  // namespace

// Starts a drag of the selected contact. The drag data is made on demand by a callback, and
// completeDrag finishes the run. With no selection, a disabled control or a cancelled BeforeDrag
// there is no data, and nothing is marked or counted.
void Contacts::startDrag() {
  Private& s = *d_;
  d_->dragTimer->stop();
  // Shared by the data callback, which notes what a target has read, and completeDrag, which acts
  // on those notes.
  std::shared_ptr<DragTicket> ticket;
  DragMimeData* data = mv::reportErrors("Contacts", "Timer1_Timer", static_cast<DragMimeData*>(nullptr), [&] {
    const auto contact = s.selected;
    if (!contact || !s.Enabled) return static_cast<DragMimeData*>(nullptr);
    bool cancel = false;
    emit BeforeDrag(contact->Index(), dragMove, cancel);
    if (cancel) return static_cast<DragMimeData*>(nullptr);
    ticket = std::make_shared<DragTicket>();
    ticket->contact = contact;
    // The data is made when a target asks: the temp file only for a target that reads it.
    auto* mime = new DragMimeData([this, ticket](int format) -> QByteArray {
      // The ticket does not keep the contact alive. If it is gone by the time a target asks, the
      // target gets empty data.
      const auto dragged = ticket->contact.lock();
      if (!dragged || !d_->Enabled) return {};
      switch (format) {
        case ContactFileFormat: {
          const QString path = d_->tempFile->CreateTempFile(true);
          if (path.isEmpty()) return {};
          // A path noted here tells completeDrag that a target asked for the contact file, so
          // there is a temp file to confirm and delete.
          ticket->tempFile = path;
          d_->tempFile->SaveContactTempFile(*dragged);
          return CreateByteArrayInternal(TempFileRecord(path));
        }
        case ContactMarkerFormat: return CreateByteArrayInternal(MarkerRecord());
        case FileListFormat: {
          const QString path = getDragToFileName(*dragged);
          if (path.isEmpty()) return {};
          // Set only once a path exists, so a failed export does not count as a file list that was
          // read.
          ticket->fileListRead = true;
          return FileListData(path);
        }
        default: return {};
      }
    });
    // The marker is what dragOver looks for and the file format is what drop reads, so a contact
    // drag declares both. The file list is offered only if AllowDragToFile is on.
    mime->DeclareFormat(ContactFileFormat);
    mime->DeclareFormat(ContactMarkerFormat);
    if (s.AllowDragToFile) mime->DeclareFormat(FileListFormat);
    contact->IsDragged = true;
    // While this count is above 0, dragOver and drop take a drag over this control as its own.
    // completeDrag lowers it again.
    ++s.dragsPending;
    return mime;
  });
  if (!data) return;
  DragRun::start(s.surface, data, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction, s.dragLife.get(),
                 [this, ticket](Qt::DropAction action) { completeDrag(*ticket, action); });
}

// Ends one drag on the source side. If a target read the contact file, its answer decides whether
// the original is removed. Then the drag mark is cleared, the list is laid out again and
// DragComplete reports the final effect.
void Contacts::completeDrag(DragTicket& ticket, Qt::DropAction action) {
  Private& s = *d_;
  // This value stands when no target read the contact file. Otherwise it is worked out again below
  // with the answer of ConfirmTempFile.
  qint32 effect = DragRun::deliveredEffect(action, false, false, ticket.fileListRead);
  mv::reportErrors("Contacts", "picScreen_OLECompleteDrag", [&] {
    // The dragged contact is the one held since the drag began, whatever keys changed meanwhile.
    const auto dragged = ticket.contact.lock();
    if (!ticket.tempFile.isEmpty()) {
      // The control's temp file object is shared: a drop on this control, or another drag, may
      // have pointed it at a different path. It must be set back to this drag's file before it is
      // confirmed and deleted.
      s.tempFile->setFileName(ticket.tempFile);
      const bool placed = s.tempFile->ConfirmTempFile(false);
      effect = DragRun::deliveredEffect(action, true, placed, ticket.fileListRead);
      s.contacts->setSuppressEvents(true);
      // The original goes only after a move, and only if it still exists, is still marked as
      // dragged and still belongs to this list. Its index is read now because the list may have
      // changed during the drag.
      if ((effect & kMove) && dragged && dragged->IsDragged && dragged->Parent() == s.contacts.get())
        s.contacts->Remove(dragged->Index(), QString());
      s.contacts->setSuppressEvents(false);
      s.tempFile->DeleteTempFile();
    }
    // Must follow the removal, which tests this mark. A contact that stays in the list would
    // otherwise keep it.
    if (dragged) dragged->IsDragged = false;
    s.layoutDirty = true;
    Refresh();
    // The count is lowered only further down, so 1 means that this is the last drag pending. With
    // others still running, the selection is left alone.
    if (s.dragsPending == 1) setSelectedItem(nullptr);
  });
  // A count left too high would make dragOver and drop treat later drags from elsewhere as this
  // control's own. It is lowered before DragComplete, so handlers run with this drag already off
  // the count.
  --s.dragsPending;
  mv::reportErrors("Contacts", "picScreen_OLECompleteDrag", [&] { emit DragComplete(effect); });
}

void ContactsSurface::dragEnterEvent(QDragEnterEvent* event) {
  const qint32 effect = q_.dragOver(event->mimeData(), event->possibleActions(),
                                    event->modifiers().testFlag(Qt::ControlModifier), event->position().toPoint().x(),
                                    event->position().toPoint().y(), 0);
  // Enter is accepted so that moves over the control keep asking.
  event->setDropAction(actionOf(effect));
  event->accept();
}

// Unlike enter, a move is ignored when dragOver returns kNone, so the pointer shows that this spot
// takes no drop.
void ContactsSurface::dragMoveEvent(QDragMoveEvent* event) {
  const qint32 effect = q_.dragOver(event->mimeData(), event->possibleActions(),
                                    event->modifiers().testFlag(Qt::ControlModifier), event->position().toPoint().x(),
                                    event->position().toPoint().y(), 2);
  if (effect == kNone) {
    event->ignore();
    return;
  }
  event->setDropAction(actionOf(effect));
  event->accept();
}

// State 1 returns before the data or the position is looked at, so null data and zeros will do.
void ContactsSurface::dragLeaveEvent(QDragLeaveEvent*) { q_.dragOver(nullptr, {}, false, 0, 0, 1); }

void ContactsSurface::dropEvent(QDropEvent* event) {
  const qint32 effect = q_.drop(event->mimeData(), event->possibleActions(),
                                event->modifiers().testFlag(Qt::ControlModifier), event->position().toPoint().x(),
                                event->position().toPoint().y());
  if (effect == kNone) {
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    return;
  }
  event->setDropAction(actionOf(effect));
  event->accept();
}

// Returns the effect to show for a drag over the surface and raises the matching host event. The
// state is 0 on enter, 1 on leave and 2 on a move. An early return leaves kNone, which refuses the
// spot, unless an effect was already set.
qint32 Contacts::dragOver(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y, int state) {
  Private& s = *d_;
  qint32 effect = kNone;
  mv::reportErrors("Contacts", "picScreen_OLEDragOver", [&] {
    const bool fromHere = s.dragsPending > 0;
    // Ctrl copies only where copies are taken; elsewhere the drop moves, so the pointer says so.
    const bool copyByCtrl = ctrl && s.AllowCopy;
    // Sets the effect and the operation by data kind and key, and returns false if the data is not
    // taken. A contact from elsewhere without Ctrl gives kMove; one from this control gives kCopy,
    // as it can only be copied here.
    auto contactCheck = [&](qint32& operation) {
      if (has(data, ContactFileFormat)) {
        effect = copyByCtrl ? kCopy : kMove;
        operation = copyByCtrl ? dragCopy : dragMove;
      } else if (s.AllowOtherDrops) {
        effect = kCopy;
        operation = dragAdd;
      } else {
        effect = kNone;
        return false;
      }
      if (fromHere) effect = kCopy;
      return true;
    };
    if (state == 1) {
      s.checkedFiles.clear();
      emit DragExitContact();
      return;
    }
    if (state == 0) {
      s.checkedFiles.clear();
      qint32 operation = dragNone;
      if (contactCheck(operation)) emit DragEnterContact(operation);
      return;
    }
    if (s.geometry().overTabMargin(x)) return;
    // A contact dragged over its own control is taken only as a Ctrl copy. A drag from elsewhere
    // needs AllowInterWindowDrop.
    if (fromHere) {
      if (!copyByCtrl) return;
    } else if (!s.AllowInterWindowDrop) {
      return;
    }
    // Keeps only the wanted effect, and only if the source offers it: an offer of 3 gives 1 for a
    // Ctrl copy and 2 otherwise.
    qint32 offeredEffect = effectsOf(offered) & (copyByCtrl ? kCopy : kMove);
    if (!s.AllowCopy) offeredEffect &= ~kCopy;
    // The first format that matches decides. Appointments or tasks that are switched off are
    // refused here and do not fall through to AllowOtherDrops.
    if (has(data, ContactMarkerFormat)) {
      qint32 hostEffect = offeredEffect;
      emit DragOverContact(copyByCtrl ? -1 : 0, x, y, hostEffect);
      qint32 operation = dragNone;
      contactCheck(operation);
      // The pointer must not promise what the source does not offer: a move (2) against a source
      // that offers only copy (1) has no common bit and becomes kNone.
      if (effect != kNone && !(effect & effectsOf(offered))) effect = kNone;
    } else if (has(data, ScheduleItemDataFormat)) {
      if (!s.AllowScheduleDrops) return;
      effect = kCopy;
      emit DragOverScheduleItem(dragCopy, x, y, effect);
    } else if (has(data, TaskMarkerFormat)) {
      if (!s.AllowTaskDrops) return;
      effect = kCopy;
      emit DragOverTask(dragCopy, x, y, effect);
    } else if (s.AllowDragFromFile && isContactFile(data, false)) {
      effect = kCopy;
      emit DragOverContact(dragCopy, x, y, effect);
    } else if (s.AllowOtherDrops) {
      effect = kCopy;
      emit DragOverOtherObject(dragCopy, x, y, effect);
    }
  });
  return effect;
}

// Takes the drop and returns the effect to answer the source with, kNone for a refusal. A contact
// is added by rescheduleContact. Appointments, tasks and other data go to the host through an
// event, after which a default contact is opened for editing.
qint32 Contacts::drop(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y) {
  Private& s = *d_;
  qint32 result = kNone;
  mv::reportErrors("Contacts", "picScreen_OLEDragDrop", [&] {
    const bool fromHere = s.dragsPending > 0;
    if (!fromHere && !s.AllowInterWindowDrop) return;
    // What the drag-over refused is refused here too: a contact dropped on its own control is a copy
    // by Ctrl or nothing.
    if (fromHere && !(ctrl && s.AllowCopy)) return;
    qint32 working = effectsOf(offered);
    if (!s.AllowCopy) working &= ~kCopy;
    if (has(data, ContactFileFormat)) {
      QString path, room;
      qint32 length = 0;
      double start = 0;
      bool flag = false;
      ParseByteArray(*data, ContactFileFormat, path, length, room, start, flag);
      // Only a drag temp file of this program is read or answered.
      if (!CTempFile::IsDragTempFile(path)) return;
      s.tempFile->setFileName(path);
      // Ctrl counts only if copying is allowed and offered. With AllowCopy off, an offer of 3
      // shrinks to 2, so a contact dropped from elsewhere with Ctrl is handled as a move.
      const bool byCtrl = ctrl && (working & kCopy);
      const bool copy = fromHere || byCtrl;
      qint32 effect = working;
      // A contact that did not land (its user said No, or its host refused) answers no drop.
      if (!rescheduleContact(x, y, copy, byCtrl ? dragCopy : dragMove, effect))
        effect = kNone;
      result = effect == kNone ? kNone : byCtrl || copy ? kCopy : kMove;
      return;
    }
    // Files and data of other kinds are copied: the source keeps what it offered.
    if (has(data, ScheduleItemDataFormat)) {
      if (!s.AllowScheduleDrops) return;
      QString path, room;
      qint32 length = 0;
      double start = 0;
      bool flag = false;
      ParseByteArray(*data, ScheduleItemFileFormat, path, length, room, start, flag);
      if (!CTempFile::IsDragTempFile(path)) return;
      // A local object, so the control's own temp file keeps its path.
      CTempFile file;
      file.setFileName(path);
      qint32 viewMode = 0;
      const auto item = file.LoadScheduleTempFile(viewMode);
      if (!item) return;
      qint32 effect = kCopy;
      bool cancel = false;
      emit DragDropScheduleItem(item, dragAdd, x, y, effect, cancel);
      result = kCopy;
      // The source learns that its item landed: without that answer it reports no drop.
      if (!cancel && effect != kNone && makeDefaultContact()) file.ConfirmTempFile(true, true);
      return;
    }
    if (has(data, TaskMarkerFormat)) {
      if (!s.AllowTaskDrops) return;
      int position = 0;
      // The marker only tells the kind of data; the path is the first field of the separate file
      // format.
      const QString path = GetNextFieldFromByteArray(data->data(DragFormatMimeType(TaskFileFormat)), position);
      // Only a drag temp file of this program is read; a payload naming anything else is ignored.
      if (!CTempFile::IsDragTempFile(path)) return;
      CTempFile file;
      file.setFileName(path);
      const std::shared_ptr<CTaskEl> task = file.LoadTaskTempFile(true);
      if (!task) return;
      qint32 effect = kCopy;
      bool cancel = false;
      emit DragDropTask(task, dragAdd, x, y, effect, cancel);
      result = kCopy;
      if (!cancel && effect != kNone && makeDefaultContact()) file.ConfirmTempFile(true, true);
      return;
    }
    if (isContactFile(data, false)) {
      if (!s.AllowDragFromFile) return;
      const bool redraw = s.AutoRedraw;
      // Redrawing is held back during the import, so that the list is laid out and painted once at
      // the end. The earlier setting is put back before Refresh.
      s.AutoRedraw = false;
      isContactFile(data, true);
      s.AutoRedraw = redraw;
      s.layoutDirty = true;
      Refresh();
      result = kCopy;
      return;
    }
    if (!s.AllowOtherDrops) return;
    qint32 effect = kCopy;
    bool cancel = false;
    emit DragDropOtherObject(dragAdd, x, y, effect, cancel);
    result = kCopy;
    if (!cancel && effect != kNone) makeDefaultContact();
  });
  // A drop ends the drag.
  s.checkedFiles.clear();
  return result;
}

// Loads the contact from the temp file that drop has set, asks the host and, unless told not to,
// the user, then adds it to the list. Returns true only if it was added.
bool Contacts::rescheduleContact(qint32 x, qint32 y, bool copy, qint32 operation, qint32& effect) {
  Private& s = *d_;
  bool confirmed = false;
  std::shared_ptr<CContactEl> contact;
  const bool redraw = s.AutoRedraw;
  mv::reportErrors("Contacts", "RescheduleContact", [&] {
    contact = s.tempFile->LoadContactTempFile();
    if (!contact) return;
    s.AutoRedraw = false;
    bool cancel = false;
    emit DragDropContact(contact, operation, x, y, effect, cancel);
    if (cancel) effect = kNone;
    bool doPrompt = true;
    cancel = false;
    if (copy) emit BeforeCopy(contact, doPrompt, cancel);
    else emit BeforeMove(contact, doPrompt, cancel);
    if (cancel) return;
    if (doPrompt && mv::MsgBox(ResText(copy ? 606 : 607), mv::pbYesNo | mv::piQuestion, ResText(copy ? 341 : 305)) !=
                        mv::prYes)
      return;
    // The dropped contact is always a new one here: a contact of this list that carries its key (a
    // copy made before, or one loaded from the same file) is another contact and stays. The list
    // draws a new key where its key is held.
    s.contacts->AddObject(contact);
    s.contacts->RaiseGoRefresh(0);
    confirmed = true;
  });
  // Reached after a cancel or a No as well, so the answer in the temp file is given either way and
  // carries whether the contact landed.
  mv::ignoreErrors([&] { s.tempFile->ConfirmTempFile(true, confirmed); });
  s.AutoRedraw = redraw;
  s.layoutDirty = true;
  Refresh();
  // Raised after the redraw setting is restored and the list refreshed, so handlers find the new
  // contact already in place.
  if (confirmed) {
    if (copy) emit AfterCopy(contact);
    else emit AfterMove(contact);
  }
  return confirmed;
}
