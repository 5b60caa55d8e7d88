/*
 * Lets the user resize columns and rows by dragging their borders. Hovering and pressing use the
 * same region and zone tests, the region being the header strip or left margin and the zone a few
 * pixels around a border. A press on a border asks the host, shows a thin bar and sets SplitterTag
 * to C or R; dragTo moves only that bar, and apply turns its distance from the press point into
 * the new size. The tag and the press point are shared mouse state, and cancel drops the drag
 * without resizing.
 */
#include "mvschedule/grid/interaction/Splitters.h"

#include <QWidget>

#include "mvschedule/grid/interaction/MouseController.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/common/ViewModeConstants.h"
#include "platform/Numeric.h"

namespace {

constexpr int kBarThickness = 3;

}  // namespace

Splitters::Splitters(ScheduleContext& context) : d_(context) {}

const char* Splitters::procedure(const char* kind) const {
  // The procedure names of the error box, by gesture and by the view's layout.
  static const char* const names[4][3] = {
      {"SplitterColMoveTimeOnLeft", "SplitterColMoveTimeOnTop", "SplitterColMoveNoTime"},
      {"SplitterRowMoveTimeOnLeft", "SplitterRowMoveTimeOnTop", "SplitterRowMoveNoTime"},
      {"SplitterColDownTimeOnLeft", "SplitterColDownTimeOnTop", "SplitterColDownNoTime"},
      {"SplitterRowDownTimeOnLeft", "SplitterRowDownTimeOnTop", "SplitterRowDownNoTime"}};
  const QByteArray k(kind);
  // Any kind other than the first three falls to the last row, RowDown.
  const int row = k == "ColMove" ? 0 : k == "RowMove" ? 1 : k == "ColDown" ? 2 : 3;
  const qint32 mode = d_.viewMode();
  return names[row][isTimeLeftView(mode) ? 0 : isTimeTopView(mode) ? 1 : 2];
}

bool Splitters::inColumnRegion(qint32 x, qint32 y) {
  GridGeometry& g = d_.geometry();
  if (y < 0 || y > g.headerSize()) return false;
  // With time on top, the corner above the day and room headings is not part of the column header.
  return !isTimeTopView(d_.viewMode()) || x >= g.dayHeaderSize() + g.roomHeaderSize();
}

bool Splitters::inRowRegion(qint32 x) {
  const qint32 right = isTimeLeftView(d_.viewMode()) ? d_.state.layout.TimeMarginWidth : d_.geometry().leftMarginCor();
  return x >= 0 && x <= right;
}

bool Splitters::onColumnZone(qint32 x) {
  GridGeometry& g = d_.geometry();
  const qint32 mode = d_.viewMode();
  const qint32 gridLeft = isTimeTopView(mode) ? g.dayHeaderSize() + g.roomHeaderSize() : g.leftMarginCor();
  const qint32 colW = g.columnWidth();
  if (x >= gridLeft) {
    const qint32 position = (x - gridLeft) / colW;  // from the first visible column, from 0
    const qint64 column = qint64(g.firstVisibleColumn()) + position;
    const qint32 left = gridLeft + position * colW;
    const qint32 right = left + colW;
    // The first border of the grid (or of the visible time slots) is no splitter.
    const bool firstBorder = isTimeTopView(mode) ? position == 0 : column == 0;
    // A border can be taken from both sides. With gridLeft 60 and columns of 100, the one at 160
    // answers from 160 to 163 here, as a left edge, and from 157 to 159 below, as the right edge
    // of the column before.
    if (x - left >= 0 && x - left <= 3 && !firstBorder) return true;
    if (right - x >= 0 && right - x <= 3 && column < g.totalColumnCount()) return true;
  }
  const qint32 width = d_.state.layout.ScreenWidth;
  // The last pixels of the surface serve as the border of a column cut off there: at a width of
  // 800, x from 798 on. Where rooms or days run across the top, one must really lie under that
  // edge.
  if (width - x >= 3) return false;
  const qint32 cellsTop = g.headerSize() + d_.q.EventHeaderHeight();
  switch (mode) {
    case vmcNormalDayLeftTimeTop:
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop:
      return true;
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayLeftRoomTopNoTime:
      return g.roomFromCor(width, cellsTop) > 0;
    case vmcNormalDayRoomTopTimeLeft:
    case vmcNormalDayTopRoomLeftNoTime:
      return g.dayFromCor(width, cellsTop) != 0;
    default:
      return false;
  }
}

bool Splitters::onRowZone(qint32 y) {
  GridGeometry& g = d_.geometry();
  const qint32 mode = d_.viewMode();
  const qint32 top = isTimeLeftView(mode) ? g.headerSize() + d_.q.EventHeaderHeight() : g.headerSize();
  const qint32 offset = y - top;
  if (offset < 0) return false;
  const qint32 rowH = g.rowHeight();
  const qint32 row = offset / rowH;  // from the first visible row, from 0
  // Rows count from 1 in view 6; here from 0 in every view.
  const qint64 firstRow = g.firstVisibleRow() - (mode == vmcNormalDayLeftRoomTopNoTime ? 1 : 0);
  const qint64 absolute = firstRow + row;
  // The empty area below the last row has no borders to take.
  if (absolute >= g.totalRowCount()) return false;
  const qint32 border = (row + 1) * rowH;
  // The last three pixels of a row belong to its lower border: with a height of 20, offsets 17 to
  // 19 for the first visible row.
  if (offset >= border - 3 && offset <= border - 1) return true;
  // In the time views the border line itself (the lower row's first pixel) counts too.
  return isTimeLeftView(mode) && offset == row * rowH && absolute != 0;
}

bool Splitters::hover(bool column, qint32 x, qint32 y) {
  return mv::reportErrors("Schedule", procedure(column ? "ColMove" : "RowMove"), false, [&] {
    if (d_.viewMode() > vmcNormalDayTopRoomLeftNoTime) return false;
    const bool onZone = column ? inColumnRegion(x, y) && onColumnZone(x) : inRowRegion(x) && onRowZone(y);
    // A miss also sets the default pointer, so testing rows after a hit on a column would wipe out
    // the splitter pointer.
    if (!d_.state.mouse.Pressed && onZone) {
      d_.mouse().setPointer(MouseController::kSplitterPointer, column ? Qt::SplitHCursor : Qt::SplitVCursor);
      return true;
    }
    d_.mouse().setPointer(MouseController::kDefaultPointer);
    return false;
  });
}

bool Splitters::SplitterColMove(qint32 x, qint32 y) { return hover(true, x, y); }

bool Splitters::SplitterRowMove(qint32 x, qint32 y) { return hover(false, x, y); }

void Splitters::hideBar() {
  d_.state.mouse.SplitterTag = QChar();
  if (d_.picScroll) d_.picScroll->hide();
}

void Splitters::press(bool column, qint32 x, qint32 y) {
  mv::reportErrors("Schedule", procedure(column ? "ColDown" : "RowDown"), [&] {
    const qint32 mode = d_.viewMode();
    if (mode > vmcNormalDayTopRoomLeftNoTime) return;
    // Clears the bar and tag of an earlier drag first, so that a press that misses or is cancelled
    // leaves nothing for apply to act on.
    hideBar();
    GridGeometry& g = d_.geometry();
    // Rows are taken below the bands only.
    const bool inRegion = column ? inColumnRegion(x, y)
                                 : inRowRegion(x) && (isTimeTopView(mode) || y > g.headerSize() + d_.q.EventHeaderHeight());
    if (!inRegion) return;
    if (!(column ? onColumnZone(x) : onRowZone(y))) {
      // Reached only inside the header or margin but off a border; a press outside the region
      // leaves Pressed as it was.
      d_.state.mouse.Pressed = false;
      return;
    }
    bool cancel = false;
    if (column)
      d_.events.raise<&Schedule::BeforeColumnResize>(cancel);
    else
      d_.events.raise<&Schedule::BeforeRowResize>(cancel);
    if (cancel) return;
    d_.state.mouse.Pressed = true;
    if (!d_.picScroll || !d_.picScreen) return;
    if (column)
      d_.picScroll->setGeometry(x, 0, kBarThickness, d_.picScreen->height());
    else
      d_.picScroll->setGeometry(0, y, d_.picScreen->width(), kBarThickness);
    d_.picScroll->setCursor(column ? Qt::SplitHCursor : Qt::SplitVCursor);
    d_.picScroll->show();
    d_.picScroll->raise();
    // Set last, once the bar is in place; without the tag, dragTo and apply do nothing.
    d_.state.mouse.SplitterTag = QLatin1Char(column ? 'C' : 'R');
  });
}

void Splitters::SplitterColDown(qint32 x, qint32 y) { press(true, x, y); }

void Splitters::SplitterRowDown(qint32 x, qint32 y) { press(false, x, y); }

// isHidden tells whether the bar itself was hidden, whereas isVisible would also be False while a
// parent window is not shown.
bool Splitters::dragging() const { return d_.picScroll && !d_.picScroll->isHidden(); }

void Splitters::dragTo(qint32 x, qint32 y) {
  const QPoint press = d_.state.mouse.PressPoint;
  GridGeometry& g = d_.geometry();
  if (d_.state.mouse.SplitterTag == QLatin1Char('C')) {
    // Stops the bar before the size reaches zero: a press at 260 on a column of 100 lets it go no
    // further left than 161, which leaves a width of 1.
    if (x > press.x() - g.columnWidth()) d_.picScroll->move(x, 0);
  } else if (d_.state.mouse.SplitterTag == QLatin1Char('R')) {
    if (y > press.y() - g.rowHeight()) d_.picScroll->move(0, y);
  }
}

void Splitters::cancel() { hideBar(); }

void Splitters::apply() {
  // Tag and bar position are read before hideBar, which clears the tag.
  const QChar tag = d_.state.mouse.SplitterTag;
  const QPoint press = d_.state.mouse.PressPoint;
  const QPoint bar = d_.picScroll ? d_.picScroll->pos() : press;
  hideBar();
  Schedule& q = d_.q;
  // The new width is the old one plus the way the bar went: 100, pressed at 260 and released at
  // 300, gives 140. The permission to resize is asked only here, at the end of the drag.
  if (tag == QLatin1Char('C') && q.AllowColumnResizing()) q.setColumnWidth(q.ColumnWidth() + bar.x() - press.x());
  if (tag == QLatin1Char('R') && q.AllowRowResizing()) q.setRowHeight(q.RowHeight() + bar.y() - press.y());
}
