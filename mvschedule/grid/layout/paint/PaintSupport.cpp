/*
 * Gives the grid painters their common steps: stored colours turned into Qt ones, pen and fill,
 * label text, the limits of a printed stretch, slot arithmetic and the selector's place.
 * placeSelector also writes a moved selector back into the control's state, so whatever reads the
 * selection later in the same paint sees the new place.
 */
#include "mvschedule/grid/layout/paint/PaintSupport.h"

#include <QPen>
#include <algorithm>
#include <cmath>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/GridRenderer.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "platform/ColorRef.h"

namespace paint {

QColor color(const ScheduleContext& d, quint32 value) { return mv::ColorRef::toQColor(value, d.q.palette()); }

void setPen(QPainter& painter, const QColor& pen) { painter.setPen(QPen(pen, 1)); }

void setFill(QPainter& painter, const std::optional<QColor>& fill) {
  painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
}

bool greyedText(ScheduleContext& d) { return !d.settings.Enabled && d.geometry().isUserMode(); }

void drawText(ScheduleContext& d, QPainter& painter, const QString& text, QRect r, unsigned format) {
  d.renderer().labels().draw(painter, text, r, format, d.settings.RightToLeft, d.settings.UseUnicode);
}

// Rounding keeps a day fraction that falls just short of a minute from losing it: 8:00 stored a
// hair below one third is still 480, not 479.
qint64 minutesOfDay(double time) { return std::llround(mv::model::timePart(time) * 1440.0); }

qint32 printedRight(const ScheduleContext& d, qint32 right) {
  const QRect& stretch = d.state.layout.PrintStretch;
  if (!d.printing() || stretch.isEmpty()) return right;
  return std::min(right, stretch.x() + stretch.width());
}

std::optional<qint32> printedBottom(const ScheduleContext& d, qint32 bottom) {
  if (!d.printing()) return std::nullopt;
  const QRect& stretch = d.state.layout.PrintStretch;
  // With bottom 600, a stretch ending at 400 gives 400, one ending at 700 gives no value, and an
  // empty one gives 600.
  if (stretch.isEmpty()) return bottom;
  const qint32 end = stretch.y() + stretch.height();
  if (end > bottom) return std::nullopt;
  return end;
}

qint64 floorDiv(qint64 a, qint64 b) {
  if (b == 0) return 0;
  const qint64 q = a / b;
  // Dividing -10 by 30 gives 0 with a remainder and unlike signs, so the result is -1.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

qint64 ceilDiv(qint64 a, qint64 b) {
  if (b == 0) return 0;
  return a / b + (a % b != 0 ? 1 : 0);
}

SelectorPlace placeSelector(ScheduleContext& d, qint32 firstRow, qint32 firstCol, bool moveRow, bool moveCol) {
  ScheduleState::Selection& sel = d.state.selection;
  if (!d.geometry().isUserMode()) return {firstRow - 1, firstCol - 1, sel.SelectedRowColCount};
  bool moved = false;
  if (moveRow && sel.SelectedRow < firstRow) {
    sel.SelectedRow = firstRow;
    moved = true;
  }
  if (moveCol && sel.SelectedCol < firstCol) {
    sel.SelectedCol = firstCol;
    moved = true;
  }
  if (moved) {
    // The length the selector setters leave: it ends with the grid day.
    const qint32 mode = d.viewMode();
    const qint32 slotCount = d.geometry().totalTimeCount();
    // Time runs down the rows up to vmcNormalDayRoomTopTimeLeft and along the columns after it.
    // With 48 slots, a start moved to 44 cuts a length of 8 to 4.
    const qint32 start = mode <= vmcNormalDayRoomTopTimeLeft ? sel.SelectedRow : sel.SelectedCol;
    if (mode <= vmcNormalDayRoomLeftTimeTop && start + sel.SelectedRowColCount > slotCount)
      sel.SelectedRowColCount = std::max(slotCount - start, 0);
  }
  return {sel.SelectedRow, sel.SelectedCol, sel.SelectedRowColCount};
}

}  // namespace paint
