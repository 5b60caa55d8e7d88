#pragma once

#include <QMimeData>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>

#include "mvschedule/grid/interaction/LastDragMove.h"
#include "mvschedule/views/month/ScheduleMonth.h"

// The month view's drag bookkeeping.
// One drag of this view, kept apart from a drag started after it.
struct ScheduleMonth::DragTicket {
  std::weak_ptr<CScheduleEl> item;  // the item dragged
  qint32 uniqueKey = 0;             // its UniqueKey when its data was made
  QString tempFile;                 // made when a target asked for the item
  bool fileListRead = false;
  QPointer<const QMimeData> data;   // what it carries, while the drag lives
};

struct ScheduleMonth::DragState {
  int pending = 0;                  // drags started in this view and not yet completed
  bool armed = false;               // the last left press selected a day
  qint32 operation = 2;             // chosen at the press: 2 move, 3 copy
  qint32 uniqueKey = 0;             // UniqueKey of the item last saved for a drag of this view
  int scroll = 0;                   // auto-scroll: -1 previous month, 1 next, 0 none
  qint32 outlineFirst = 0;          // the framed days of the shown month, 0 for none
  qint32 outlineLast = 0;
  double tipShownAt = 0;
  LastDragMove lastMove;            // asked again after a month step under a resting pointer
  // The entry the last left press took: an item over several days is listed on each of them.
  std::weak_ptr<CScheduleEl> pressedItem;
  double pressedDay = 0;
  // The drag this view runs: its data, the whole days from the item's start to the day of the
  // entry held, and the days the item reaches past its first. The item moves by the days the
  // pointer moves; data that leaves this view carries nothing of where it was held.
  QPointer<const QMimeData> held;
  qint32 heldDays = 0;
  qint32 spanDays = 0;
};

// What data dropped at a point of the day grid would do, before the keys and the host have their
// say. The drag-over and the drop both ask here, so a drop lands only where a drag-over would let it.
struct ScheduleMonth::DropTarget {
  qint32 day = 0;        // the day under the point; 0 for none and for a day outside MinDate..MaxDate
  double date = 0;       // where a dragged item starts when dropped there; the day's date for others
  qint32 first = 0;      // the days of the shown month it would be listed on (may lie outside 1-31)
  qint32 last = 0;
  bool refused = false;  // the view takes no such data (a switch is off): nothing more is shown
  qint32 kind = 0;       // the drop kind of the events and tips
  qint32 operation = 0;  // dragMove (a copy with Ctrl), dragAdd, dragCopy for files, dragNone
  bool files = false;    // schedule files, read where they lie
  bool open = true;      // no no-drop area covers what the drop would place on the day
};
