// Drag and drop of the notes list: a note dragged to another notes list (copy or move) through a
// temp file, to the file system as a ".qnf" file, and note files or other data dropped here.
#include <QDragEnterEvent>
#include <QListWidget>
#include <QMimeData>

#include "mvschedule/grid/interaction/DragRun.h"
#include "mvschedule/lists/notes/CNoteCol.h"
#include "mvschedule/lists/notes/Notes.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ErrorBox.h"
#include "platform/PromptService.h"

using namespace Globals;

namespace {

// Names the source module in reports; each guarded block adds the name of its own routine.
constexpr const char* kModule = "Notes";
// Operation codes handed to the host's events. They are not the effect bits below: dragCopy is 3,
// while the copy effect is kCopy, 1.
enum : qint32 { dragNone = 0, dragAdd = 1, dragMove = 2, dragCopy = 3 };
constexpr qint32 kCopy = 1;
constexpr qint32 kMove = 2;

// Effects are a bit mask and Qt wants one action, so move wins when both bits are set: 3 gives
// MoveAction, 1 gives CopyAction, 0 gives IgnoreAction.
Qt::DropAction toAction(qint32 effect) {
  if (effect & kMove) return Qt::MoveAction;
  if (effect & kCopy) return Qt::CopyAction;
  return Qt::IgnoreAction;
}

// Copy and move offered together become 1 | 2 = 3. A link action has no bit here and drops out.
qint32 toEffect(Qt::DropActions actions) {
  return (actions.testFlag(Qt::CopyAction) ? kCopy : 0) | (actions.testFlag(Qt::MoveAction) ? kMove : 0);
}

bool hasFormat(const QMimeData* data, int format) { return data && data->hasFormat(DragFormatMimeType(format)); }

// Sets the action and the accepted state together, so an effect of 0 leaves the event both ignored
// and without an action.
void answer(QDropEvent* event, qint32 effect) {
  event->setDropAction(toAction(effect));
  if (effect != 0)
    event->accept();
  else
    event->ignore();
}

}  // namespace

// ---- Source ----

void Notes::StartDrag() {
  // Shared by the supplier and the completion callback: what supplyDragData learns when a target
  // reads the data (temp file path, file list read) reaches completeDrag through this ticket.
  std::shared_ptr<DragTicket> ticket;
  DragMimeData* data = mv::reportErrors(kModule, "picScreen_OLEStartDrag", static_cast<DragMimeData*>(nullptr), [&] {
    const std::shared_ptr<CNoteEl> note = SelectedItem();
    if (!note) return static_cast<DragMimeData*>(nullptr);
    bool cancel = false;
    // Asked before anything is marked or counted, so a host that cancels leaves nothing to undo.
    emit BeforeDrag(note->Index(), dragMove, cancel);
    if (cancel) return static_cast<DragMimeData*>(nullptr);
    ticket = std::make_shared<DragTicket>();
    ticket->note = note;
    ticket->uniqueKey = note->UniqueKey();
    // The formats are only declared here. Their bytes are made by supplyDragData when a target
    // asks, so no temp file is written for a drag nobody reads.
    auto* mime = new DragMimeData([this, ticket](int format) { return supplyDragData(*ticket, format); });
    mime->DeclareFormat(NoteMarkerFormat);
    mime->DeclareFormat(NoteFileFormat);
    if (allowDragToFile_) mime->DeclareFormat(FileListFormat);
    // The mark and the count are set after the last early return, because only completeDrag takes
    // them back.
    note->setIsDragged(true);
    ++dragsPending_;
    return mime;
  });
  if (!data) return;
  DragRun::start(list_, data, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction, dragLife_.get(),
                 [this, ticket](Qt::DropAction action) { completeDrag(*ticket, action); });
}

QByteArray Notes::supplyDragData(DragTicket& ticket, int format) {
  return mv::reportErrors(kModule, "lvwNotes_OLESetData", QByteArray(), [&] {
    // The ticket holds the note weakly, so a note deleted during the drag shows up here as null
    // and supplies nothing.
    const std::shared_ptr<CNoteEl> note = ticket.note.lock();
    if (!enabled_ || !note) return QByteArray();
    switch (format) {
      case NoteFileFormat: {
        const QString path = tempFile_->CreateTempFile(true);
        if (path.isEmpty()) return QByteArray();
        // Kept on the ticket because tempFile_ may be pointed at another path before the drag
        // ends. A path that is not empty also tells completeDrag that a target read the note
        // itself.
        ticket.tempFile = path;
        ticket.uniqueKey = note->UniqueKey();
        tempFile_->SaveNoteTempFile(*note);
        return CreateByteArrayInternal(TempFileRecord(path));
      }
      case NoteMarkerFormat:
        return CreateByteArrayInternal(MarkerRecord());
      case FileListFormat: {
        const QString path = GetDragToFileName(*note);
        if (path.isEmpty()) return QByteArray();
        ticket.fileListRead = true;
        return FileListData(path);
      }
      default:
        return QByteArray();
    }
  });
}

// Settles the source side. Without a temp file only the drop action and the file list count; with
// one, the target's answer in that file decides whether the note was placed.
void Notes::completeDrag(DragTicket& ticket, Qt::DropAction action) {
  qint32 effect = DragRun::deliveredEffect(action, false, false, ticket.fileListRead);
  mv::reportErrors(kModule, "lvwNotes_OLECompleteDrag", [&] {
    if (!ticket.tempFile.isEmpty()) {
      tempFile_->setFileName(ticket.tempFile);
      // A missing or unreadable answer counts as "False": the note stays.
      const bool placed = tempFile_->ConfirmTempFile(false);
      effect = DragRun::deliveredEffect(action, true, placed, ticket.fileListRead);
      // The note is looked up again by its key, since positions may have shifted during the drag.
      // Position 0 covers both a note that was not placed and one no longer in the list.
      const qint32 position = placed ? notes_->GetUniqueIndex(ticket.uniqueKey) : 0;
      if (position > 0) {
        const std::shared_ptr<CNoteEl> note = noteAt(position);
        notes_->setSuppressEvents(true);
        if ((effect & kMove) && note->IsDragged()) notes_->Remove(position);
        notes_->setSuppressEvents(false);
      }
      tempFile_->DeleteTempFile();
    }
    // Runs for a refused drag too, so the note does not stay marked as dragged.
    if (const std::shared_ptr<CNoteEl> note = ticket.note.lock()) note->setIsDragged(false);
  });
  // Kept outside the guarded block, so the count taken in StartDrag is given back even when the
  // steps above fail. The selection is cleared only when no other drag is pending.
  --dragsPending_;
  Refresh();
  if (dragsPending_ == 0) setSelectedItem(nullptr);
  emit DragComplete(effect);
}

// ---- Target ----

qint32 Notes::noteCheck(const QMimeData* data, bool ctrl, qint32& operation) const {
  qint32 effect = 0;
  // For a note, Ctrl picks copy and its absence picks move. Other data can only be added, and only
  // when such drops are allowed; otherwise the result is 0 and operation stays as the caller set
  // it.
  if (hasFormat(data, NoteFileFormat)) {
    effect = ctrl ? kCopy : kMove;
    operation = ctrl ? dragCopy : dragMove;
  } else if (allowOtherDrops_) {
    effect = kCopy;
    operation = dragAdd;
  } else {
    return 0;
  }
  // While a drag from this list is pending the effect is a copy whatever the keys say; operation
  // still reports what the keys asked for.
  if (dragsPending_ > 0) effect = kCopy;
  return effect;
}

void Notes::onDragEnter(QDragEnterEvent* event) {
  mv::reportErrors(kModule, "lvwNotes_OLEDragOver", [&] {
    // Forgets the verdicts of an earlier drag. During this one IsNoteFile keeps one per path, so
    // the frequent move events need not parse the files again.
    checkedFiles_.clear();
    qint32 operation = dragNone;
    const qint32 effect = noteCheck(event->mimeData(), event->modifiers().testFlag(Qt::ControlModifier), operation);
    emit DragEnterNote(operation);
    event->setDropAction(toAction(effect));
    // Accepted so that the moves that follow decide the effect.
    event->accept();
  });
}

void Notes::onDragLeave() {
  checkedFiles_.clear();
  emit DragExitNote();
}

void Notes::onDragMove(QDragMoveEvent* event) {
  mv::reportErrors(kModule, "lvwNotes_OLEDragOver", [&] {
    const QMimeData* data = event->mimeData();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const qint32 offered = toEffect(event->possibleActions());
    const QPoint at = event->position().toPoint();
    qint32 effect = 0;
    qint32 operation = dragNone;
    // Masking with what the source offers can already give 0: Ctrl over a source that only moves
    // has no copy to grant.
    if (ctrl && allowCopy_) {
      effect = offered & kCopy;
      operation = dragCopy;
    } else if (dragsPending_ > 0) {
      // A plain drag inside the same list has nothing to move, so it is refused; only Ctrl with
      // copying allowed gets past this point.
      answer(event, 0);
      return;
    } else {
      effect = offered & kMove;
      operation = dragMove;
    }
    if (!allowCopy_) effect &= ~kCopy;
    if (dragsPending_ == 0 && !allowInterWindowDrop_) {
      answer(event, 0);
      return;
    }
    if (hasFormat(data, NoteMarkerFormat)) {
      emit DragOverNote(operation, at.x(), at.y(), effect);
      // A host that refuses the note keeps it refused; otherwise the note check decides.
      const bool refused = effect == 0;
      qint32 checked = dragNone;
      effect = noteCheck(data, ctrl && allowCopy_, checked);
      if (!allowCopy_) effect &= ~kCopy;
      // If the host sets the effect to 0 and noteCheck then answers kMove, the event is still
      // answered with 0.
      answer(event, refused ? 0 : effect);
      return;
    }
    if (allowDragFromFile_ && IsNoteFile(data, false)) {
      effect = kCopy;
      emit DragOverNote(dragCopy, at.x(), at.y(), effect);
      answer(event, effect);
      return;
    }
    if (!allowOtherDrops_) {
      answer(event, 0);
      return;
    }
    effect = kCopy;
    emit DragOverOtherObject(dragCopy, at.x(), at.y(), effect);
    answer(event, effect);
  });
}

// The paths below leave their result in work, and the one answer at the end turns it into an
// accepted or an ignored drop.
void Notes::onDrop(QDropEvent* event) {
  qint32 work = 0;
  mv::reportErrors(kModule, "lvwNotes_OLEDragDrop", [&] {
    unsetCursor();
    const QMimeData* data = event->mimeData();
    if (dragsPending_ == 0 && !allowInterWindowDrop_) return;
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const QPoint at = event->position().toPoint();
    work = toEffect(event->possibleActions());
    if (!allowCopy_) work &= ~kCopy;
    if (hasFormat(data, NoteFileFormat)) {
      QString path;
      qint32 length = 0;
      QString room;
      double start = 0;
      bool flag = false;
      // Only the path is used here; the other values are filled because the call asks for them.
      ParseByteArray(*data, NoteFileFormat, path, length, room, start, flag);
      tempFile_->setFileName(path);
      // copyBit is what the user asked for and may have. copy is also true for a drag from this
      // list, and it selects the copy prompt and the copy events in dropNote.
      const bool copyBit = ctrl && (work & kCopy);
      const bool copy = dragsPending_ > 0 || copyBit;
      // A note that did not land (its user said No, or its host refused) answers no drop.
      if (!dropNote(copy, copyBit ? dragCopy : dragMove, at, work)) work = 0;
      // Reduces the offered mask to one bit: an offer of 3 without Ctrl is answered as kMove, 2.
      if (work != 0) work = copyBit ? kCopy : kMove;
      return;
    }
    // Files and other programs' data are copied, never moved: the source keeps what it offered.
    if (allowDragFromFile_ && IsNoteFile(data, false)) {
      // The test above only looked at the files; this call, with true, imports them.
      work = IsNoteFile(data, true) ? kCopy : 0;
      return;
    }
    if (!allowOtherDrops_) {
      work = 0;
      return;
    }
    qint32 effect = kCopy;
    bool cancel = false;
    emit DragDropOtherObject(dragAdd, at.x(), at.y(), effect, cancel);
    // Cancelling and setting the effect to 0 both decline. Otherwise the answer is a copy,
    // whatever other effect the host left, and a default note is made.
    if (cancel || effect == 0) {
      work = 0;
      return;
    }
    work = kCopy;
    makeDefaultNote();
  });
  checkedFiles_.clear();
  answer(event, work);
}

bool Notes::dropNote(bool copy, qint32 operation, const QPoint& at, qint32& effect) {
  return mv::reportErrors(kModule, "RescheduleNote", false, [&] {
    const std::shared_ptr<CNoteEl> note = tempFile_->LoadNoteTempFile();
    if (!note) {
      effect = 0;
      return false;
    }
    qint32 hostEffect = effect;
    bool cancel = false;
    emit DragDropNote(note, operation, at.x(), at.y(), hostEffect, cancel);
    if (cancel) effect = 0;
    bool doPrompt = true;
    bool refuse = false;
    if (copy)
      emit BeforeCopy(note, doPrompt, refuse);
    else
      emit BeforeMove(note, doPrompt, refuse);
    // Writes the refusal into the temp file, where the source's completeDrag reads it and keeps
    // its note.
    const auto decline = [&] {
      tempFile_->ConfirmTempFile(true, false);
      Refresh();
      return false;
    };
    if (refuse) return decline();
    // The question is asked unless the host switched it off in the event above. Any reply but Yes
    // declines.
    if (doPrompt) {
      const mv::PromptResult reply = copy ? mv::MsgBox(LoadResString(606), mv::pbYesNo | mv::piQuestion, LoadResString(341))
                                          : mv::MsgBox(LoadResString(607), mv::pbYesNo | mv::piQuestion, LoadResString(305));
      if (reply != mv::prYes) return decline();
    }
    // The dropped note is always a new one here: a note of this list that carries its key (a
    // copy made before, or one loaded from the same file) is another note and stays. The list
    // draws a new key where its key is held.
    if (!notes_->AddObject(note)) return decline();
    addListItem(note);
    // Confirmed only after the collection and the list both hold the note: the source may delete
    // its original on this answer, so confirming earlier could lose the note.
    tempFile_->ConfirmTempFile(true, true);
    Refresh();
    if (copy)
      emit AfterCopy(note);
    else
      emit AfterMove(note);
    return true;
  });
}
