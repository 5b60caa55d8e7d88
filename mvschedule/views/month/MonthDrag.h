#pragma once

#include <QRect>
#include <QString>
#include <memory>

#include "mvschedule/views/month/ScheduleMonth.h"

// The month view's drag bookkeeping.
struct ScheduleMonth::DragState {
  bool own = false;                 // the drag under way started in this view
  bool armed = false;               // the last left press selected a day
  qint32 operation = 2;             // chosen at the press: 2 move, 3 copy
  std::weak_ptr<CScheduleEl> item;  // the item this view is dragging
  qint32 uniqueKey = 0;             // its UniqueKey when its data was made
  QString tempFile;                 // the temp file of that drag, once a target asked for it
  qint32 length = 0;                // of the object over the view, in minutes
  int scroll = 0;                   // auto-scroll: -1 previous month, 1 next, 0 none
  qint32 outlineDay = 0;            // the framed day, 0 for none
  double tipShownAt = 0;
};
