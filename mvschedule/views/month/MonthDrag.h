#pragma once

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
};

struct ScheduleMonth::DragState {
  int pending = 0;                  // drags started in this view and not yet completed
  bool armed = false;               // the last left press selected a day
  qint32 operation = 2;             // chosen at the press: 2 move, 3 copy
  qint32 uniqueKey = 0;             // UniqueKey of the item last saved for a drag of this view
  int scroll = 0;                   // auto-scroll: -1 previous month, 1 next, 0 none
  qint32 outlineDay = 0;            // the framed day, 0 for none
  double tipShownAt = 0;
  LastDragMove lastMove;            // asked again after a month step under a resting pointer
};

// What data dropped at a point of the day grid would do, before the keys and the host have their
// say. The drag-over and the drop both ask here, so a drop lands only where a drag-over would let it.
struct ScheduleMonth::DropTarget {
  qint32 day = 0;        // the day under the point; 0 for none and for a day outside MinDate..MaxDate
  bool refused = false;  // the view takes no such data (a switch is off): nothing more is shown
  qint32 kind = 0;       // the drop kind of the events and tips
  qint32 operation = 0;  // dragMove (a copy with Ctrl), dragAdd, dragCopy for files, dragNone
  bool files = false;    // schedule files, read where they lie
  bool open = true;      // no no-drop area covers what the drop would place on the day
};
