/*
 * Turns a press and the pointer moves after it into a run of whole cells for a new item, all kept
 * in the shared state.addDrag record. After begin has set the anchor, arm resets the search for
 * disabled cells, AppointmentSpaceMove snaps the end and draws the outline, and spanLength
 * converts the distance between the two into minutes. AppointmentSpaceMove reads End as a raw
 * pointer pixel and writes it back as a cell origin, so End must hold the new position before it
 * is called.
 */
#include "mvschedule/grid/interaction/AddDragGesture.h"

#include <QPainter>

#include "mvschedule/grid/layout/EnabledAreas.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/common/ViewModeConstants.h"
#include "platform/ClockTimer.h"
#include "platform/Gdi.h"
#include "platform/Numeric.h"

namespace {

// The origin of the cell a pixel lies in, along one axis.
qint32 cellOrigin(qint32 pixel, qint32 start, qint32 cell) {
  // With start 60 and cell 20, pixel 165 gives 60 + 5 * 20 = 160.
  return static_cast<qint32>(start + mv::truncDiv(pixel - start, cell) * cell);
}

}  // namespace

AddDragGesture::AddDragGesture(ScheduleContext& context) : d_(context) {}

void AddDragGesture::begin(qint32 x, qint32 y) {
  GridGeometry& g = d_.geometry();
  ScheduleState::AddDrag& s = d_.state.addDrag;
  const qint32 top = g.headerSize() + d_.q.EventHeaderHeight();
  s.Anchor = QPoint(cellOrigin(x, g.leftMarginCor(), g.columnWidth()), cellOrigin(y, top, g.rowHeight()));
  s.End = QPoint(-1, -1);
  if (d_.armAddDrag) d_.armAddDrag->start();
}

void AddDragGesture::arm() {
  ScheduleState::AddDrag& s = d_.state.addDrag;
  // Both count cells from the anchor, which is 0; a Limit of -1 means no disabled cell has been
  // met. Without this reset a new drag would stop at the previous one's limit.
  s.LastEnabled = 0;
  s.Limit = -1;
  s.Armed = true;
}

void AddDragGesture::disarm() {
  d_.state.addDrag.Armed = false;
  if (d_.picScreen && d_.picScreen->hasOverlay()) d_.picScreen->setOverlay({});
}

void AddDragGesture::AppointmentSpaceMove(bool dragOver) {
  mv::reportErrors("Schedule", "AppointmentSpaceMove", [&] {
    GridGeometry& g = d_.geometry();
    ScheduleState::AddDrag& s = d_.state.addDrag;
    const qint32 mode = d_.viewMode();
    const qint32 colW = g.columnWidth();
    const qint32 rowH = g.rowHeight();
    const qint32 top = g.headerSize() + d_.q.EventHeaderHeight();
    if (isTimeTopView(mode) || isTimeLeftView(mode)) {
      // Along the time axis: x across in views 3 to 5, y down in views 0 to 2.
      const bool across = isTimeTopView(mode);
      const qint32 cell = across ? colW : rowH;
      const qint32 anchor = across ? s.Anchor.x() : s.Anchor.y();
      qint32 end = across ? s.End.x() : s.End.y();
      if (s.Limit == -1) {
        EnabledAreas areas(d_);
        // Probes one cell past the pointer's and resumes after LastEnabled, so earlier cells are
        // not tested again. With anchor 100, cell 20 and end 165, reach is 85 / 20 = 4; if the
        // cell at 180 is disabled, Limit becomes 3.
        const auto reach = static_cast<qint32>(mv::truncDiv(end + cell - anchor, cell));
        for (qint32 i = s.LastEnabled + 1; i <= reach; ++i) {
          const bool enabled = across ? areas.cellByCor(anchor + i * cell, s.Anchor.y())
                                      : areas.cellByCor(s.Anchor.x(), anchor + i * cell);
          if (!enabled) {
            s.Limit = i - 1;
            break;
          }
          s.LastEnabled = i;
        }
      }
      // In that example (65 / 20 + 1) * 20 = 80 exceeds 3 * 20 = 60, so end moves to 160, the last
      // enabled cell.
      if (s.Limit != -1 && (mv::truncDiv(end - anchor, cell) + 1) * cell > qint64(s.Limit) * cell)
        end = anchor + s.Limit * cell;
      if (across) {
        s.End = QPoint(cellOrigin(end, g.leftMarginCor(), colW), cellOrigin(s.End.y(), top, rowH));
      } else {
        s.End = QPoint(cellOrigin(s.End.x(), g.leftMarginCor(), colW), cellOrigin(end, top, rowH));
      }
    } else {
      s.End = s.Anchor;
    }
    qint32 right = s.Anchor.x() + colW;
    qint32 bottom = s.Anchor.y() + rowH;
    if (isTimeTopView(mode)) {
      right = std::max(s.End.x() + colW, s.Anchor.x() + d_.q.ColumnWidth());
    } else if (isTimeLeftView(mode)) {
      bottom = std::max(s.End.y() + rowH, s.Anchor.y() + d_.q.RowHeight());
    }
    if (!d_.picScreen) return;
    const QRect outline = mv::gdi::rect(s.Anchor.x(), s.Anchor.y(), right, bottom);
    const QColor color = dragOver ? QColor(Qt::black) : QColor(0, 255, 0);
    d_.picScreen->setOverlay(ScheduleCanvas::dashedOutline(outline, color));
  });
}

qint32 AddDragGesture::spanLength() {
  GridGeometry& g = d_.geometry();
  const ScheduleState::AddDrag& s = d_.state.addDrag;
  const qint32 mode = d_.viewMode();
  const qint32 increment = d_.q.ScheduleIncrement();
  // Both end cells count: Anchor 100, End 160, width 20 and increment 15 give (3 + 1) * 15 = 60
  // minutes.
  if (isTimeTopView(mode))
    return static_cast<qint32>((mv::truncDiv(s.End.x() - s.Anchor.x(), g.columnWidth()) + 1) * increment);
  if (isTimeLeftView(mode))
    return static_cast<qint32>((mv::truncDiv(s.End.y() - s.Anchor.y(), g.rowHeight()) + 1) * increment);
  return increment;
}
