/*
 * Paints what lies beneath the items in the eight grid views: background, shaded areas, grid
 * lines, time lines and the selected cell. DrawGridLines picks a method by view mode; that method
 * sizes a Block (origin, cell size, first column, selector place) and paints from the bottom layer
 * up. The two views without time share DrawGridLinesNoTime, which puts the selector beneath the
 * lines instead of on top and has no time lines. A painted selector also has its cell stored in
 * the shared paint state as date, room and time.
 */
#include "mvschedule/grid/layout/paint/BackgroundPainter.h"

#include <algorithm>
#include <cmath>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/PaintSupport.h"
#include "mvschedule/grid/layout/paint/ScheduleAreaPainter.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/resources/CScheduleLineCol.h"
#include "mvschedule/model/resources/CScheduleLineEl.h"
#include "platform/DrawingGlobals.h"
#include "platform/Gdi.h"
#include "platform/Numeric.h"

using mv::gdi::line;
using mv::gdi::rect;
using mv::gdi::rectangle;

namespace {

constexpr quint32 kWhite = 0xFFFFFF;

// Whole days from the first visible day to MaxDate, that day included.
qint32 daysLeft(ScheduleContext& d) {
  // Both dates are floored first, so a time part cannot cost a day: 45010.5 and 45001 give 45010 -
  // 45001 + 1 = 10. The result is 0 or less when MaxDate lies before the first visible day;
  // DrawGridLinesTimeTop clamps the row count it builds from this.
  return static_cast<qint32>(std::floor(d.settings.MaxDate) - std::floor(d.geometry().firstVisibleDay()) + 1);
}

}  // namespace

BackgroundPainter::BackgroundPainter(ScheduleContext& context) : d_(context) {}

// The row becomes relative to the first drawn row, while the column stays absolute: code that
// draws the selector subtracts firstCol itself.
void BackgroundPainter::Block::place(const paint::SelectorPlace& selector, qint32 firstRow) {
  rel = selector.row - firstRow;
  selCol = selector.col;
  count = selector.count;
}

void BackgroundPainter::DrawGridLines(QPainter& painter) {
  paint::PaintingScope painting(d_);
  paint::run(d_, "DrawGridLines", [&] {
    const qint32 mode = d_.viewMode();
    // A room view with time but no rooms paints nothing, not even the background. The two views
    // without time are not tested here; with no rooms their column or row count comes out as 0.
    const bool needsRooms = mode == vmcNormalRoomTopTimeLeft || mode == vmcNormalDayRoomTopTimeLeft ||
                            mode == vmcNormalRoomLeftTimeTop || mode == vmcNormalDayRoomLeftTimeTop;
    if (needsRooms && d_.geometry().totalRoomCount() == 0) return;
    switch (mode) {
      case vmcNormalDayTopTimeLeft:
      case vmcNormalRoomTopTimeLeft:
      case vmcNormalDayRoomTopTimeLeft:
        DrawGridLinesTimeLeft(painter);
        break;
      case vmcNormalDayLeftTimeTop:
      case vmcNormalRoomLeftTimeTop:
      case vmcNormalDayRoomLeftTimeTop:
        DrawGridLinesTimeTop(painter);
        break;
      case vmcNormalDayLeftRoomTopNoTime:
        DrawGridLinesNoTimeDaysLeft(painter);
        break;
      case vmcNormalDayTopRoomLeftNoTime:
        DrawGridLinesNoTimeDaysTop(painter);
        break;
      default:
        break;
    }
  });
}

// Fills in what the views have in common. width, lower and the selector place are left to the
// caller, as they depend on its row and column counts.
BackgroundPainter::Block BackgroundPainter::startBlock(qint32 top) {
  GridGeometry& g = d_.geometry();
  Block b;
  b.colW = g.columnWidth();
  b.rowH = g.rowHeight();
  b.left = g.leftMarginCor();
  b.top = top;
  b.firstCol = g.firstVisibleColumn();
  return b;
}

// Columns count from 0 here. With 7 columns in total, 4 visible and the first at 5, 5 + 4 exceeds
// 7, so 2 are drawn. A first column past the end gives 0 rather than a negative count.
qint32 BackgroundPainter::columnsDrawn() {
  GridGeometry& g = d_.geometry();
  qint32 n = g.visibleColumnCount();
  const qint32 first = g.firstVisibleColumn();
  if (first + n > g.totalColumnCount()) n = g.totalColumnCount() - first;
  return std::max(n, 0);
}

void BackgroundPainter::drawBackground(QPainter& painter, const Block& block, qint32 outlineLeft) {
  const QPixmap& picture = d_.settings.Background;
  if (!picture.isNull()) {
    GridGeometry& g = d_.geometry();
    // The last two arguments are the pixels scrolled past: with the first column at 3 and columns
    // 100 wide, 300. A picture replaces both the back colour and the outline.
    Globals::DrawBackGroundImage(painter, picture, rect(block.left, block.top, block.left + block.width, block.lower),
                                 g.firstVisibleColumn() * block.colW, g.firstVisibleRow() * block.rowH);
    return;
  }
  // On screen the block has a one-pixel outline in the text colour.
  const QColor back = paint::color(d_, d_.settings.BackColor);
  // On paper the pen takes the back colour too, so the outline does not show.
  paint::setPenFill(painter, d_.printing() ? back : paint::color(d_, d_.settings.ForeColor), back);
  rectangle(painter, rect(outlineLeft, block.top, block.left + block.width, block.lower));
}

// Marks single times across the block, along rows or columns. The brush is left in the last line's
// colour, so callers clear it afterwards.
void BackgroundPainter::drawTimeLines(QPainter& painter, const Block& block, bool alongRows) {
  if (!d_.lines) return;
  GridGeometry& g = d_.geometry();
  const qint64 first = paint::minutesOfDay(g.firstVisibleTime());
  const qint32 increment = d_.q.ScheduleIncrement();
  const qint32 visible = g.visibleTimeCount();
  const qint32 cell = alongRows ? block.rowH : block.colW;
  for (const auto& timeLine : *d_.lines) {
    const qint64 minutes = paint::minutesOfDay(timeLine->GetStartTime());
    // A line before the first visible time is left out, not moved into the first slot.
    if (minutes < first) continue;
    // Slots count from 1. With the first visible time 8:00 (480), an increment of 30 and a line at
    // 9:15 (555), 75 / 30 + 1 gives slot 3, the one starting at 9:00.
    const qint64 slot = (minutes - first) / increment + 1;
    if (slot > visible) continue;
    // The place inside the slot, in pixels: for 9:15 with an increment of 30, 555 % 60 % 30 = 15,
    // half of the slot, so 10 pixels of a 20 pixel cell.
    const qint32 offset = mv::roundToInt(double(minutes % 60 % increment) / increment * cell);
    const qint32 thickness = timeLine->Thickness();
    paint::setFill(painter, paint::color(d_, timeLine->Color()));
    if (alongRows) {
      const qint32 y = block.top + qint32(slot - 1) * block.rowH + offset - 1;
      rectangle(painter, rect(block.left, y, block.left + block.width, y + thickness + 1));
    } else {
      const qint32 x = block.left + qint32(slot - 1) * block.colW + offset - 1;
      rectangle(painter, rect(x, block.top, x + thickness + 1, block.lower));
    }
  }
}

// The fill is cleared afterwards so that later shapes stay hollow, but the pen keeps the selection
// colour: set a pen before drawing anything else.
void BackgroundPainter::drawSelector(QPainter& painter, const QRect& r) {
  const QColor selected = paint::color(d_, d_.settings.SelectedColor);
  paint::setPenFill(painter, selected, selected);
  rectangle(painter, r);
  paint::setFill(painter, std::nullopt);
}

// Turns the selector's absolute row and column back into a date, room and time for the paint
// state. A part the view does not have gets a marker instead: -3 for the date, 0 for the room, -2
// for the time.
void BackgroundPainter::recordSelectorCell(qint32 row, qint32 col) {
  const qint32 mode = d_.viewMode();
  if (mode > vmcNormalDayTopRoomLeftNoTime) return;
  GridGeometry& g = d_.geometry();
  // At least 1, because the views that combine days and rooms divide by it.
  const qint32 rooms = std::max(g.totalRoomCount(), 1);
  // Which of row and column carries the days and which the rooms; views 2 and 5 hold every room
  // of every day on one axis.
  const bool daysOnColumns =
      mode == vmcNormalDayTopTimeLeft || mode == vmcNormalDayRoomTopTimeLeft || mode == vmcNormalDayTopRoomLeftNoTime;
  const bool roomsOnColumns =
      mode == vmcNormalRoomTopTimeLeft || mode == vmcNormalDayRoomTopTimeLeft || mode == vmcNormalDayLeftRoomTopNoTime;
  const bool both = mode == vmcNormalDayRoomTopTimeLeft || mode == vmcNormalDayRoomLeftTimeTop;
  const bool dates = mode != vmcNormalRoomTopTimeLeft && mode != vmcNormalRoomLeftTimeTop;
  const bool named = mode != vmcNormalDayTopTimeLeft && mode != vmcNormalDayLeftTimeTop;
  const qint32 day = daysOnColumns ? col : row;
  const qint32 room = roomsOnColumns ? col : row;
  ScheduleState::Paint& p = d_.state.paint;
  // In a combined view the index is split by the room count: with 3 rooms, column 7 is day 7 / 3 =
  // 2 after MinDate and room 7 % 3 + 1 = 2. Days count from 0, rooms from 1.
  p.SelectorCellDate = dates ? d_.settings.MinDate + (both ? day / rooms : day) : -3;
  p.SelectorCellRoom = named ? (both ? room % rooms : room) + 1 : 0;
  if (mode >= vmcNormalDayLeftRoomTopNoTime) {
    p.SelectorCellTime = -2;
  } else {
    const qint32 slot = mode <= vmcNormalDayRoomTopTimeLeft ? row : col;
    // Minutes become a fraction of a day: a start of 480, slot 3 and an increment of 30 give 570 /
    // 1440, which is 9:30.
    p.SelectorCellTime = (g.startMinutes() + double(slot) * qint32(d_.q.ScheduleIncrement())) / 1440.0;
  }
}

void BackgroundPainter::DrawGridLinesTimeLeft(QPainter& painter) {
  paint::run(d_, "DrawGridLinesTimeLeft", [&] {
    GridGeometry& g = d_.geometry();
    Block b = startBlock(g.headerSize() + d_.q.EventHeaderHeight());
    const qint32 nCols = columnsDrawn();
    b.width = paint::printedRight(d_, b.left + nCols * b.colW) - b.left;
    const qint32 firstRow = g.firstVisibleRow();
    const qint32 lastRow = std::min(firstRow + g.visibleTimeCount(), g.totalTimeCount());
    // The block ends at the last slot or at the client height, whichever comes first; the extra
    // pixel holds the line under the last row. 20 rows of 24 pixels in a height of 450 give top +
    // 451.
    b.lower = b.top + std::min((lastRow - firstRow) * b.rowH, g.clientHeight()) + 1;

    const paint::SelectorPlace selector = paint::placeSelector(d_, firstRow, b.firstCol, true, true);
    b.place(selector, firstRow);

    drawBackground(painter, b, b.left);
    ScheduleAreaPainter areas(d_, painter);
    // The no-drop areas come second and so lie over the outside areas where they overlap. Both go
    // down before the grid lines, which stay visible on top.
    for (const CScheduleAreaCol* collection : {d_.outsideAreas.get(), d_.noDropAreas.get()})
      if (collection) areas.DrawScheduleAreasTimeLeft(*collection, b.left, b.top, b.width, b.lower);
    // Without grid lines the method ends here: no time lines and no selector are drawn, and the
    // recorded selector cell is not updated.
    if (!d_.settings.GridLines) return;

    paint::setPen(painter, paint::color(d_, d_.settings.GridColor));
    // One more line than rows, so that the last row is closed as well: 10 rows take 11 lines.
    for (qint32 k = 0; k <= lastRow - firstRow; ++k) {
      const qint32 y = b.top + k * b.rowH;
      line(painter, {b.left, y}, {b.left + b.width, y});
    }
    // On paper the last slot's line under it lies past the picture: its last row of pixels is the
    // closing line instead, as its last column is (and as in the views with time across).
    if (const std::optional<qint32> bottom = paint::printedBottom(d_, b.lower - 1))
      line(painter, {b.left, *bottom - 1}, {b.left + b.width, *bottom - 1});
    // Between columns a white double line on screen; a plain line on paper and at the left edge.
    paint::setFill(painter, paint::color(d_, kWhite));
    for (qint32 i = 0; i < nCols; ++i) {
      const qint32 x = b.left + i * b.colW;
      if (i == 0 || d_.printing()) {
        line(painter, {x, b.top}, {x, b.lower});
      } else {
        rectangle(painter, rect(x - 2, b.top, x + 2, b.lower));
      }
    }
    line(painter, {b.left + b.width - 1, b.top}, {b.left + b.width - 1, b.lower});
    paint::setFill(painter, std::nullopt);

    drawTimeLines(painter, b, true);
    paint::setFill(painter, std::nullopt);

    if (d_.printing() || !d_.settings.AllowSelector) return;
    // The right side stops at the column's edge less 2, where the next column's double line
    // begins: with a width of 100 the rectangle runs from 1 to 98.
    const qint32 x = b.left + (b.selCol - b.firstCol) * b.colW + 1;
    const qint32 y0 = b.top + 1;
    drawSelector(painter, rect(x, y0 + b.rel * b.rowH, x + b.colW - 3, y0 + (b.rel + b.count) * b.rowH - 1));
    recordSelectorCell(selector.row, selector.col);
  });
}

void BackgroundPainter::DrawGridLinesTimeTop(QPainter& painter) {
  paint::run(d_, "DrawGridLinesTimeTop", [&] {
    GridGeometry& g = d_.geometry();
    const qint32 mode = d_.viewMode();
    Block b = startBlock(g.headerSize());
    const qint32 nCols = columnsDrawn();
    b.width = nCols * b.colW;
    // Rounded up so that a partly visible last row is drawn too: a height of 250 with rows of 60
    // gives 5.
    const qint32 fitting = static_cast<qint32>(paint::ceilDiv(g.clientHeight(), b.rowH));
    qint32 nRows = 0;
    if (mode == vmcNormalDayLeftTimeTop) {
      nRows = std::min(fitting, daysLeft(d_));
    } else if (mode == vmcNormalRoomLeftTimeTop) {
      // Visible rooms count from 1 here; 0 means that none is visible.
      nRows = g.firstVisibleRoom() == 0 ? 0 : g.visibleRoomCount();
    } else {
      const qint32 rooms = g.totalRoomCount();
      // The rows left are all rooms of the remaining days, less the rooms of the first day already
      // scrolled past. 3 rooms, 2 days and a first visible room of 2 give 6 - 1 = 5.
      nRows = std::min(fitting, rooms * daysLeft(d_) - std::max(g.firstVisibleRoom() - 1, 0));
    }
    nRows = std::max(nRows, 0);
    b.lower = b.top + nRows * b.rowH;
    const qint32 firstSlot = b.firstCol;
    const qint32 lastSlot = std::min(firstSlot + g.visibleTimeCount(), g.totalTimeCount());

    const qint32 firstRow = g.firstVisibleRow();
    const paint::SelectorPlace selector = paint::placeSelector(d_, firstRow, b.firstCol, true, true);
    b.place(selector, firstRow);

    // The outline starts one pixel further left because the grid lines of this view sit on the
    // last pixel before each cell, not on its first.
    drawBackground(painter, b, b.left - 1);
    // The area painter for this view takes a height, where the one for time down the left takes
    // the bottom coordinate.
    const qint32 height = nRows * b.rowH;
    ScheduleAreaPainter areas(d_, painter);
    for (const CScheduleAreaCol* collection : {d_.outsideAreas.get(), d_.noDropAreas.get()})
      if (collection) areas.DrawScheduleAreasTimeTop(*collection, b.left, b.top, b.width, height);
    if (!d_.settings.GridLines) return;

    paint::setPen(painter, paint::color(d_, d_.settings.GridColor));
    for (qint32 k = 0; k <= nRows; ++k) {
      const qint32 y = b.top + k * b.rowH - 1;
      line(painter, {b.left, y}, {b.left + b.width, y});
    }
    // Column lines only inside the block (a scrolled view used to get lines past its end).
    for (qint32 i = 1; i <= lastSlot - firstSlot; ++i) {
      const qint32 x = b.left + i * b.colW - 1;
      line(painter, {x, b.top - 1}, {x, b.lower});
    }

    drawTimeLines(painter, b, false);
    paint::setFill(painter, std::nullopt);

    if (d_.printing() || !d_.settings.AllowSelector) return;
    // Time runs across here, so a selection of several slots widens the rectangle by count columns
    // and stays one row high.
    const qint32 x = b.left + (b.selCol - b.firstCol) * b.colW;
    const qint32 y = b.top + b.rel * b.rowH;
    drawSelector(painter, rect(x, y, x + b.colW * b.count - 1, y + b.rowH - 1));
    recordSelectorCell(selector.row, selector.col);
  });
}

void BackgroundPainter::DrawGridLinesNoTimeDaysLeft(QPainter& painter) {
  paint::run(d_, "DrawGridLinesNoTimeDaysLeft", [&] {
    GridGeometry& g = d_.geometry();
    const qint32 nCols = std::min(columnsDrawn(), g.totalRoomCount());
    qint32 nRows = g.totalDayCount();
    const qint32 fitting = static_cast<qint32>(paint::ceilDiv(g.clientHeight(), g.rowHeight()));
    nRows = std::min({nRows, fitting, g.visibleRowCount()});
    // The first visible row counts from 1 in this view.
    const qint32 firstRow = g.firstVisibleRow();
    // With 10 days, a first row of 8 and 5 rows, 8 + 5 - 1 = 12 exceeds 10, so 3 rows remain: 8, 9
    // and 10.
    if (g.totalDayCount() < firstRow + nRows - 1) nRows = g.totalDayCount() - firstRow + 1;
    DrawGridLinesNoTime(painter, nCols, nRows);
  });
}

void BackgroundPainter::DrawGridLinesNoTimeDaysTop(QPainter& painter) {
  paint::run(d_, "DrawGridLinesNoTimeDaysTop", [&] {
    GridGeometry& g = d_.geometry();
    const qint32 rooms = g.totalRoomCount();
    const qint32 nCols = std::min(columnsDrawn(), g.totalDayCount());
    const qint32 fitting = static_cast<qint32>(paint::ceilDiv(g.clientHeight(), g.rowHeight()));
    qint32 nRows = std::min({rooms, fitting, g.visibleRowCount()});
    const qint32 firstRow = g.firstVisibleRow();
    // The first row counts from 0 here, unlike in DrawGridLinesNoTimeDaysLeft: with 10 rooms, a
    // first row of 8 and 5 rows, 2 remain, 8 and 9.
    if (rooms < firstRow + nRows) nRows = rooms - firstRow;
    DrawGridLinesNoTime(painter, nCols, nRows);
  });
}

// Draws both views without time from the counts worked out by the caller, which may be negative
// after scrolling and are clamped to 0 here. Apart from that, the views differ just in the area
// painter they call.
void BackgroundPainter::DrawGridLinesNoTime(QPainter& painter, qint32 nCols, qint32 nRows) {
  GridGeometry& g = d_.geometry();
  const bool daysLeftView = d_.viewMode() == vmcNormalDayLeftRoomTopNoTime;
  Block b = startBlock(g.headerSize());
  nCols = std::max(nCols, 0);
  nRows = std::max(nRows, 0);
  b.width = nCols * b.colW;
  b.lower = b.top + nRows * b.rowH;

  // The selector stays where it is in these views, also outside the visible rows.
  const qint32 firstRow = g.scrollValues().v;
  // firstRow is the raw scroll value, which suits both views; firstVisibleRow counts from 1 in one
  // of them and from 0 in the other.
  const paint::SelectorPlace selector = paint::placeSelector(d_, firstRow, b.firstCol, false, false);
  b.place(selector, firstRow);

  drawBackground(painter, b, b.left);
  ScheduleAreaPainter areas(d_, painter);
  const qint32 height = nRows * b.rowH;
  for (const CScheduleAreaCol* collection : {d_.outsideAreas.get(), d_.noDropAreas.get()}) {
    if (!collection) continue;
    if (daysLeftView) {
      areas.DrawScheduleAreasNoTimeDaysLeft(*collection, b.left, b.top, b.width, height);
    } else {
      areas.DrawScheduleAreasNoTimeDaysTop(*collection, b.left, b.top, b.width, height);
    }
  }
  if (!d_.settings.GridLines) return;

  // Here the selector lies under the grid lines.
  if (!d_.printing() && d_.settings.AllowSelector) {
    // In the first visible column and row the selector moves in by one pixel, clear of the block's
    // outline. Other cells need no shift, as their dividing line lies on the pixel before them.
    const qint32 x = b.left + (b.selCol - b.firstCol) * b.colW + (b.selCol == b.firstCol ? 1 : 0);
    const qint32 y0 = b.top + (b.rel == 0 ? 1 : 0);
    drawSelector(painter, rect(x, y0 + b.rel * b.rowH, x + b.colW - 1, y0 + (b.rel + b.count) * b.rowH - 1));
    recordSelectorCell(selector.row, selector.col);
  }

  // The pen has to be set after the selector, since drawSelector leaves it in the selection
  // colour.
  paint::setPen(painter, paint::color(d_, d_.settings.GridColor));
  for (qint32 k = 0; k <= nRows; ++k) {
    const qint32 y = b.top + k * b.rowH - 1;
    line(painter, {b.left, y}, {b.left + b.width, y});
  }
  // Starts at 1, so no line is drawn at the left edge; on screen the background's outline marks it
  // when no picture is set.
  for (qint32 j = 1; j <= nCols; ++j) {
    const qint32 x = b.left + j * b.colW - 1;
    line(painter, {x, b.top - 1}, {x, b.lower});
  }
}
