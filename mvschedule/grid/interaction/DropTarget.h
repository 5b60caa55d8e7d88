#pragma once

#include <QObject>
#include <QRect>
#include <Qt>
#include <QtGlobal>

#include "mvschedule/grid/interaction/LastDragMove.h"

class QMimeData;
class ScheduleContext;

// The grid as a drop target: what anything dragged over the drawing surface may do there (the
// gates, the drop effect, the host's events, the drag tip, the outline of the item at its would-be
// place, scrolling one step per tick of tmrDrag while the pointer is near an edge) and what a drop
// does by its data: an appointment is rescheduled (Rescheduler), saved schedule files are
// imported, a dropped task and other data become a new item. Contacts are recognised over the grid.
//
// A path in the drag data is used only when it names a drag temp file of this program (CTempFile's
// checks); the answer goes into that file, and the drop never makes the control delete it later.
class DropTarget : public QObject {
 public:
  // The drag-over states.
  enum State { Enter = 0, Leave = 1, Over = 2 };
  // Drop effects (the values of Qt::DropAction).
  static constexpr qint32 kNone = 0;
  static constexpr qint32 kCopy = 1;
  static constexpr qint32 kMove = 2;

  explicit DropTarget(ScheduleContext& context);

  // Takes the surface's drag events and tmrDrag.
  void attach();

  // picScreen_OLEDragOver: the effect for data over a point of the surface (0 none, 1 copy, 2
  // move); offered are the effects the source allows, ctrl whether Ctrl is held.
  qint32 dragOver(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y, State state);
  // picScreen_OLEDragDrop: the effect the drop took.
  qint32 drop(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y);
  // tmrDrag: one scroll step toward the edge the pointer is near, then a repaint.
  void RefreshDragOver();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Kind { kNoKind = 0, kAppointment = 1, kContact = 2, kTask = 4, kOther = 5 };
  // The point lies on the grid proper (step 3 of a drag-over).
  bool overGrid(qint32 x, qint32 y);
  // With AllowEventDrag False an all-day item stays over the band and a timed item below it.
  bool eventGateOpen(qint32 y);
  // What the cell test finds where the drop would put the dragged object.
  enum class Cells {
    kEnabled,
    kDisabled,  // a no-drop area, or a cell off the grid
    kNoPlace,   // longer than the grid day, the item fits in it nowhere
  };
  // The cells the dragged object would take where the drop puts it (remembered for the same point).
  Cells cellsAt(qint32 x, qint32 y);
  // The point lies over the grid and the item's place (the point less the grab offset) on a day of
  // the range, in a room of the view and inside the grid day: the drag tip's test.
  bool validPosition(qint32 x, qint32 y);
  // What the drag-over asks of the place under the pointer, asked again by the drop: the point is
  // over the grid, the band admits the item, its cells are enabled and its place is valid.
  bool placeTakes(qint32 x, qint32 y);
  // The tip text of the point and the host's DragOver event; False for an invalid position, which
  // is also one where the item fits nowhere in the grid day (fits False, the cell test's finding).
  // A refused point (refused True) is called invalid in the tip but stays a position.
  bool ShowDragTip(qint32& length, qint32 operation, qint32& effect, qint32 x, qint32 y, Kind kind, bool fits,
                   bool refused = false);
  // Other data at a new point: its own length, then DragOverOtherObject, whose length and effect
  // stand for the point until the pointer moves on.
  void askOtherObject(const QMimeData& data, Qt::DropActions offered, qint32 x, qint32 y);
  // The outline of the dragged item at its would-be place; True when it did not change.
  bool DrawDragOverOutline(qint32 x, qint32 y, State state);
  QRect outlineAt(qint32 x, qint32 y);
  // The span a new item of other data would take, drawn with the drag-to-add outline.
  void markOtherSpan(qint32 x, qint32 y);
  void eraseOutline();
  // Reduces a point by the grab of the grid's own drag when its data is handled (held_): the
  // time-axis coordinate by the grab offset, the others by the cells from the dragged item's own
  // day and room to the ones pressed. Any other data is placed where the pointer is.
  void ungrab(qint32& x, qint32& y) const;
  // The grab offset and the cut start edge of the grid's own drag while its data is handled, else
  // none.
  qint32 grabOffset() const;
  bool cutStart() const;
  // The time the dragged item takes with the pointer here (placeTimeFromCor of its place).
  double placeTime(qint32 x, qint32 y);
  // Where the dragged object lands with the pointer here: the day and room of its place and its
  // time (dropTimeFromCor; -2 in the views without a time axis). The tip, the host's events, the
  // cell tests and an added item all take it.
  struct Place {
    double day = 0;
    qint32 room = 0;
    double time = -2;
  };
  Place placeAt(qint32 x, qint32 y, qint32 length);
  // The same for a new item made of the dragged object: none (day 0, room 0, time -2) where its
  // place is not in the grid proper (the all-day band, the headers, past the grid day).
  Place addPlaceAt(qint32 x, qint32 y, qint32 length);
  // A drop with the pointer here lands on the all-day band: its point without the grab offset,
  // as the drop takes it, lies in the band of a view with the time on the left.
  bool bandUnder(qint32 x, qint32 y);
  qint32 dropAppointment(const QMimeData* data, Qt::DropActions offered, bool ctrl, qint32 x, qint32 y);
  // Other data becomes a new item at the point, as long as DragLength says; the effect answered is
  // the host's, as far as the item stayed (AddedItemDropEffect).
  qint32 dropOther(Qt::DropActions offered, qint32 x, qint32 y);
  // A task from a task list (DropTargetTasks.cpp).
  qint32 dropTask(const QMimeData* data, Qt::DropActions offered, qint32 x, qint32 y);
  // A contact from a contact list (DropTargetContact.cpp): the item is named after it.
  qint32 dropContact(const QMimeData* data, Qt::DropActions offered, qint32 x, qint32 y);

  ScheduleContext& d_;
  Kind kind_ = kNoKind;
  bool held_ = false;  // the data handled is that of the drag this grid began last: its grab applies
  LastDragMove lastMove_;
  qint32 otherEffect_ = kNone;  // the host's effect for other data at the point it was asked for
};
