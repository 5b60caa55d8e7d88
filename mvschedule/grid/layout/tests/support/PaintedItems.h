#pragma once

#include <algorithm>
#include <memory>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/PaintedItemIndex.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"

// Stands in for the item painters of the time-left views (0 to 2) until they exist: places every
// item in its column (side by side with its overlap group) over the slots it covers, records the
// boxes of the items in view and gives the others the off-screen placeholder, the way a paint
// leaves them. Returns the number of items in view.
inline int paintItemBoxes(ScheduleContext& d) {
  GridGeometry& g = d.geometry();
  PaintedItemIndex& index = d.paintedItems();
  index.beginPass(QSize(d.state.layout.ScreenWidth, d.state.layout.ScreenHeight));
  const qint32 firstColumn = g.firstVisibleColumn();
  const qint32 lastColumn = firstColumn + g.visibleColumnCount() - 1;
  const qint32 firstRow = g.firstVisibleRow();
  const qint32 lastRow = firstRow + g.visibleTimeCount() - 1;
  const qint32 colW = g.columnWidth();
  const qint32 increment = d.q.ScheduleIncrement();
  const qint32 dayStart = g.startMinutes();
  int inView = 0;
  for (const auto& item : *d.items) {
    CMoreApptCorCol& boxes = item->Coordinates();
    boxes.Clear();
    const qint32 column = g.apptPos(*item, true);
    const qint32 start = qint32(std::lround(item->StartTimeValue() * 1440)) - dayStart;
    const qint32 firstSlot = start / increment;
    const qint32 endSlot = (start + item->Length() + increment - 1) / increment;
    if (item->IsEvent() || column < firstColumn || column > lastColumn || endSlot <= firstRow || firstSlot > lastRow) {
      boxes.Add(-3, CMoreApptCorCol::kOffScreen, CMoreApptCorCol::kOffScreen, 0, 0);
      continue;
    }
    const qint32 width = colW / item->ColumnCount();
    const qint32 left = g.columnLeft(column) + width * (item->Column() - 1);
    boxes.Add(-3, left, g.rowTop(firstSlot), left + width, g.rowTop(endSlot));
    index.record(item);
    ++inView;
  }
  return inView;
}
