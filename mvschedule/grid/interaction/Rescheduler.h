#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class CScheduleEl;
class CTempFile;
class ScheduleContext;

// An appointment dropped on the grid: read back from the drag temp file, given the day, room and
// time under the drop point as the view allows, checked with the host (DragDropScheduleItem,
// BeforeMove or BeforeCopy), the conflict question and the From/To question, then placed; the
// answer for the drag source goes back into the temp file and AfterMove or AfterCopy follows.
//
// A drop is a move inside the grid only when this control started the drag and the item is the
// one it saved; any other drop appends the item (a colliding UniqueKey is drawn again), so a
// foreign item never replaces a local one. A copy leaves its series and gets new keys (UKey,
// GUID, GroupId, UniqueKey).
class Rescheduler {
 public:
  // file names the temp file of the drop (checked by the caller); the answer is written there.
  // grab and cutStart: the grab offset and cut start edge of the grid's own drag when its data is
  // dropped (the point below is already reduced by the grab), else none.
  Rescheduler(ScheduleContext& context, CTempFile& file, qint32 grab = 0, bool cutStart = false);

  // RescheduleAppt: x and y already reduced by the grab offset; operation 2 move or 3 copy;
  // effect may be changed by the host. True when the item was placed. Failures are shown in the
  // error box and the answer still goes back (True only once the item was placed); a copy whose
  // old position the host pointed at another item raises error 0x8004019E to the caller instead,
  // without an answer.
  bool RescheduleAppt(qint32 x, qint32 y, bool copy, qint32 operation, qint32& effect);

 private:
  struct Target;
  // The host's answer pointed a copy at another item.
  struct RefusedCopy {};
  // The call up to the answer: False when nothing is to be answered (nothing changed, or the file
  // did not load); placed is the item once it was placed.
  bool run(qint32 x, qint32 y, bool copy, qint32 operation, qint32& effect, std::shared_ptr<CScheduleEl>& placed);
  // Appends the item (from another window), or replaces the dragged item (a move) or adds the
  // copy beside it. Throws RefusedCopy when the item at oldIndex is not the dragged one.
  std::shared_ptr<CScheduleEl> place(const std::shared_ptr<CScheduleEl>& loaded, qint32 oldIndex, bool copy);
  // The drop lands on the item this control is dragging.
  bool isOwnDrag(const CScheduleEl& loaded) const;
  QString confirmation(const CScheduleEl& item, const Target& target, bool copy) const;
  QString timeText(double time) const;

  ScheduleContext& d_;
  CTempFile& file_;
  qint32 grab_ = 0;
  bool cutStart_ = false;
  qint32 sourceMode_ = 0;
};
