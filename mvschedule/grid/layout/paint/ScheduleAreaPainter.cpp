/*
 * Fills the grid's coloured areas and writes their captions. The constructor copies the geometry
 * once, so a painter goes stale when the layout changes. An area's kind says which of date, room
 * and time it names: shownIn filters it for the view, each named axis narrows a rectangle that
 * starts as the whole block, and what sticks out is clipped. Three walks follow this scheme, for
 * time down, time across and no time. Areas are painted in collection order, so a later one covers
 * an earlier one where they overlap.
 */
#include "mvschedule/grid/layout/paint/ScheduleAreaPainter.h"

#include <algorithm>
#include <cmath>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/PaintSupport.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/resources/CScheduleAreaEl.h"
#include "platform/Gdi.h"
#include "platform/GdiText.h"

namespace {

// What an area names, by its kind (1 date, 2 room, 3 time, 4 date and room, 5 date and time, 6 room
// and time, 7 all three).
bool namesDate(qint32 kind) { return kind == 1 || kind == 4 || kind == 5 || kind == 7; }
bool namesRoom(qint32 kind) { return kind == 2 || kind == 4 || kind == 6 || kind == 7; }
bool namesTime(qint32 kind) { return kind == 3 || kind == 5 || kind == 6 || kind == 7; }

// The kinds each view shows.
bool shownIn(qint32 mode, qint32 kind) {
  switch (mode) {
    case vmcNormalDayTopTimeLeft:
      return kind == 1 || kind == 2 || kind == 3 || kind == 5;
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalRoomLeftTimeTop:
      return kind == 2 || kind == 3 || kind == 6;
    case vmcNormalDayRoomTopTimeLeft:
    case vmcNormalDayRoomLeftTimeTop:
      // Room and time without a date (6) is left out here. A kind outside 1 to 7 is refused in
      // every view.
      return kind >= 1 && kind <= 7 && kind != 6;
    case vmcNormalDayLeftTimeTop:
      return kind == 1 || kind == 3 || kind == 5;
    case vmcNormalDayLeftRoomTopNoTime:
    case vmcNormalDayTopRoomLeftNoTime:
      return kind == 1 || kind == 2 || kind == 4;
    default:
      return false;
  }
}

// Cuts a span that starts before the block's edge at that edge.
void clipToEdge(qint32& start, qint32& extent, qint32 edge) {
  // At edge 60, an extent of 50 from 40 becomes 30 from 60. A span that ends before the edge comes
  // out zero or negative, which the callers test for.
  if (start >= edge) return;
  extent -= edge - start;
  start = edge;
}

}  // namespace

ScheduleAreaPainter::ScheduleAreaPainter(ScheduleContext& context, QPainter& painter) : d_(context), painter_(painter) {
  GridGeometry& g = d_.geometry();
  mode_ = d_.viewMode();
  colW_ = g.columnWidth();
  rowH_ = g.rowHeight();
  rooms_ = g.totalRoomCount();
  textHeight_ = g.textHeight();
  firstDay_ = g.firstVisibleDay();
  lastDayOffset_ = g.visibleDayCount() - 1;
  firstMinutes_ = paint::minutesOfDay(g.firstVisibleTime());
  increment_ = d_.q.ScheduleIncrement();
}

qint32 ScheduleAreaPainter::roomOf(const CScheduleAreaEl& area) const { return d_.q.ResolveRoom(area.Room()); }

qint32 ScheduleAreaPainter::dayOffset(const CScheduleAreaEl& area) const {
  // Both dates lose their time of day first, so the difference counts calendar days; it is
  // negative for an area before the first visible day.
  return static_cast<qint32>(std::floor(area.StartDate()) - std::floor(firstDay_));
}

qint32 ScheduleAreaPainter::slotOffset(const CScheduleAreaEl& area) const {
  // Floor, not truncation: an area that starts inside the slot before the first visible one
  // begins a slot above the block and is cut at its edge, rather than shifted down into it.
  return static_cast<qint32>(paint::floorDiv(paint::minutesOfDay(area.GetStartTime()) - firstMinutes_, increment_));
}

qint32 ScheduleAreaPainter::slotCount(const CScheduleAreaEl& area) const {
  // A started slot counts whole: 45 minutes at an increment of 30 take 2 slots.
  return static_cast<qint32>(paint::ceilDiv(area.Length(), increment_));
}

void ScheduleAreaPainter::DrawScheduleAreasPaint(quint32 colour, qint32 x, qint32 y, qint32 w, qint32 h) {
  // This run lies inside the caller's: if a fill fails, the walk still goes on to the caption and
  // the next area.
  paint::run(d_, "DrawScheduleAreasPaint", [&] {
    const QColor fill = paint::color(d_, colour);
    // On paper the outline takes the fill colour and so disappears; on screen it is ForeColor.
    paint::setPenFill(painter_, d_.printing() ? fill : paint::color(d_, d_.settings.ForeColor), fill);
    GridGeometry& g = d_.geometry();
    // These limits are on size, not position: at most the grid's width and height, measured from x
    // and y. Cutting to the visible block is left to the caller.
    const qint32 right = std::min(x + w, x + g.gridWidth());
    const qint32 bottom = std::min(y + h, y + g.gridHeight());
    mv::gdi::rectangle(painter_, mv::gdi::rect(x, y, right, bottom));
  });
}

void ScheduleAreaPainter::drawText(const CScheduleAreaEl& area, qint32 x, qint32 y, qint32 w) {
  const QString text = area.Text();
  if (text.isEmpty()) return;
  painter_.setFont(d_.font(FontRole::Font));
  // In the pen's colour: ForeColor on screen, the area's own colour on paper.
  paint::setPen(painter_, d_.printing() ? paint::color(d_, area.Color()) : paint::color(d_, d_.settings.ForeColor));
  paint::drawText(d_, painter_, text, mv::gdi::rect(x + 2, y, x + w - 2, y + textHeight_), mv::gdi::DtLeft);
}

void ScheduleAreaPainter::DrawScheduleAreasTimeLeft(const CScheduleAreaCol& areas, qint32 left, qint32 top,
                                                    qint32 width, qint32 bottom) {
  paint::run(d_, "DrawScheduleAreasTimeLeft", [&] {
    GridGeometry& g = d_.geometry();
    // Bottom of the last row, counting only the rows from the first visible one on: 48 rows, first
    // 16, rowH_ 20 and 60 pixels of headers give 700.
    const qint32 gridBottom =
        g.headerSize() + d_.q.EventHeaderHeight() + (g.totalRowCount() - g.firstVisibleRow()) * rowH_;
    const qint32 firstRoom = mode_ == vmcNormalDayTopTimeLeft ? 0 : g.firstVisibleRoom();
    const qint32 days = g.visibleDayCount();
    for (const auto& area : areas) {
      const qint32 kind = area->ObjectType();
      if (!shownIn(mode_, kind)) continue;
      // The area starts out as the whole block, so an axis it does not name stays full: time alone
      // gives a band across the block.
      qint32 x = left, y = top, w = width, h = bottom - top;
      bool placed = false;
      if (mode_ != vmcNormalRoomTopTimeLeft && namesDate(kind)) {
        const qint32 dayW = mode_ == vmcNormalDayTopTimeLeft ? colW_ : rooms_ * colW_;
        const qint32 offset = dayOffset(*area);
        // Only days after the view are dropped here; earlier ones have a negative offset and lose
        // their extent in clipToEdge.
        if (offset > lastDayOffset_) continue;
        x = left + offset * dayW;
        // The first visible column can be a later room of the first visible day.
        if (mode_ == vmcNormalDayRoomTopTimeLeft) x -= (firstRoom - 1) * colW_;
        w = dayW;
        placed = true;
      }
      if (mode_ != vmcNormalDayTopTimeLeft && namesRoom(kind)) {
        const qint32 r = roomOf(*area);
        if (r < 1) continue;  // its room is gone: no column is its own
        w = colW_;
        if (mode_ == vmcNormalRoomTopTimeLeft) {
          x += (r - firstRoom) * colW_;
        } else if (namesDate(kind)) {
          // With 3 rooms, colW_ 50 and firstRoom 2, room 1 of the second visible day lands at 150
          // - 50 + 0 = 100 from the left, the third visible column.
          x += (r - 1) * colW_;
        } else {
          // A room without a date: the room's column on every visible day.
          const qint32 height = std::min(h, gridBottom - top);
          for (qint32 i = 0; i < days && rooms_ > 0; ++i) {
            const qint32 column = left + (r - firstRoom) * colW_ + i * rooms_ * colW_;
            if (column < left || column >= left + width) continue;  // a column scrolled out of the block
            DrawScheduleAreasPaint(area->Color(), column, top, colW_, height + 1);
            drawText(*area, column, top, colW_);
          }
          // The days were painted one by one above, so the single rectangle below must not be
          // drawn as well.
          continue;
        }
        placed = true;
      }
      if (namesTime(kind)) {
        // Time sets the vertical span alone: 3 slots from offset 2 at rowH_ 20 give y = top + 40
        // and h = 60.
        h = slotCount(*area) * rowH_;
        y = top + rowH_ * slotOffset(*area);
        placed = true;
      }
      clipToEdge(x, w, left);
      if (x > left + width) continue;
      clipToEdge(y, h, top);
      // placed stays false when no named axis applies: in vmcNormalDayTopTimeLeft a room alone (2)
      // passes shownIn but has no column, and without this test it would fill the whole block.
      if (y > bottom || !placed) continue;
      if (w <= 0 || h <= 0) continue;  // it ends before the block
      h += 1;
      // The cap follows the extra pixel, so an area in the last row does not run past the grid.
      if (y + h > gridBottom) h = gridBottom - y;
      DrawScheduleAreasPaint(area->Color(), x, y, w, h);
      if (h >= textHeight_) drawText(*area, x, y, w);
    }
  });
}

void ScheduleAreaPainter::DrawScheduleAreasTimeTop(const CScheduleAreaCol& areas, qint32 left, qint32 top, qint32 width,
                                                   qint32 height) {
  paint::run(d_, "DrawScheduleAreasTimeTop", [&] {
    GridGeometry& g = d_.geometry();
    const qint32 gridRight = g.leftMarginCor() + (g.totalColumnCount() - g.firstVisibleColumn()) * colW_;
    const qint32 firstRoom = mode_ == vmcNormalDayLeftTimeTop ? 0 : g.firstVisibleRoom();
    const qint32 days = g.visibleDayCount();
    for (const auto& area : areas) {
      const qint32 kind = area->ObjectType();
      if (!shownIn(mode_, kind)) continue;
      qint32 x = left, y = top, w = width, h = height;
      bool placed = false;
      if (mode_ != vmcNormalRoomLeftTimeTop && namesDate(kind)) {
        // This walk mirrors DrawScheduleAreasTimeLeft with rows and columns exchanged: a day is
        // one row, or rooms_ rows where the rooms are listed under each day.
        const qint32 dayH = mode_ == vmcNormalDayLeftTimeTop ? rowH_ : rooms_ * rowH_;
        const qint32 offset = dayOffset(*area);
        if (offset > lastDayOffset_) continue;
        y = top + offset * dayH;
        if (mode_ == vmcNormalDayRoomLeftTimeTop) y -= (firstRoom - 1) * rowH_;
        h = dayH;
        placed = true;
      }
      if (mode_ != vmcNormalDayLeftTimeTop && namesRoom(kind)) {
        const qint32 r = roomOf(*area);
        if (r < 1) continue;
        h = rowH_;
        if (mode_ == vmcNormalRoomLeftTimeTop) {
          y += (r - firstRoom) * rowH_;
        } else if (namesDate(kind)) {
          y += (r - 1) * rowH_;
        } else {
          // A room without a date: the room's row on every visible day, over the row line above.
          const qint32 rowWidth = std::min(w, gridRight - left);
          for (qint32 i = 0; i < days && rooms_ > 0; ++i) {
            // With 3 rooms, rowH_ 20 and firstRoom 2, room 1 comes to -20 on the first day, which
            // is skipped, and to 40 on the second.
            const qint32 row = top + (r - firstRoom) * rowH_ + i * rooms_ * rowH_;
            if (row < top || row >= top + height) continue;
            DrawScheduleAreasPaint(area->Color(), left, row - 1, rowWidth, rowH_ + 1);
            if (rowH_ >= textHeight_) drawText(*area, left, row - 1, rowWidth);
          }
          continue;
        }
        placed = true;
      }
      if (namesTime(kind)) {
        w = slotCount(*area) * colW_;
        x = left + colW_ * slotOffset(*area);
        placed = true;
      }
      clipToEdge(x, w, left);
      if (x > left + width) continue;
      clipToEdge(y, h, top);
      if (y > top + height || !placed) continue;
      if (w <= 0 || h <= 0) continue;
      // Cover the column line before it, unless it starts at the block's edge.
      if (x != left) {
        x -= 1;
        w += 1;
      }
      if (x + w > gridRight) w = gridRight - x;
      DrawScheduleAreasPaint(area->Color(), x, y - 1, w, h + 1);
      drawText(*area, x, y - 1, w);
    }
  });
}

void ScheduleAreaPainter::DrawScheduleAreasNoTimeDaysLeft(const CScheduleAreaCol& areas, qint32 left, qint32 top,
                                                          qint32 width, qint32 height) {
  paint::run(d_, "DrawScheduleAreasNoTimeDaysLeft",
             [&] { drawWithoutTime(areas, QRect(left, top, width, height), true); });
}

void ScheduleAreaPainter::DrawScheduleAreasNoTimeDaysTop(const CScheduleAreaCol& areas, qint32 left, qint32 top,
                                                         qint32 width, qint32 height) {
  paint::run(d_, "DrawScheduleAreasNoTimeDaysTop",
             [&] { drawWithoutTime(areas, QRect(left, top, width, height), false); });
}

void ScheduleAreaPainter::drawWithoutTime(const CScheduleAreaCol& areas, const QRect& block, bool daysDown) {
  // Positions are worked out in day and room terms first and turned into x and y at the end, so
  // one body serves both views.
  const qint32 firstRoom = d_.geometry().firstVisibleRoom();
  // Along the day axis and across it: rows and columns with days down, exchanged with days across.
  const qint32 dayStart = daysDown ? block.top() : block.left();
  const qint32 roomStart = daysDown ? block.left() : block.top();
  const qint32 daySize = daysDown ? rowH_ : colW_;
  const qint32 roomSize = daysDown ? colW_ : rowH_;
  for (const auto& area : areas) {
    const qint32 kind = area->ObjectType();
    if (!shownIn(mode_, kind)) continue;
    // In the two views without time shownIn lets through kinds 1, 2 and 4, so at least one axis is
    // narrowed; the other keeps the block's full extent.
    qint32 dayAt = dayStart, dayExtent = daysDown ? block.height() : block.width();
    qint32 roomAt = roomStart, roomExtent = daysDown ? block.width() : block.height();
    if (namesDate(kind)) {
      dayAt = dayStart + dayOffset(*area) * daySize;
      dayExtent = daySize;
    }
    if (namesRoom(kind)) {
      const qint32 r = roomOf(*area);
      if (r < 1) continue;
      roomAt = roomStart + (r - firstRoom) * roomSize;
      roomExtent = roomSize;
    }
    qint32 x = daysDown ? roomAt : dayAt, w = daysDown ? roomExtent : dayExtent;
    qint32 y = daysDown ? dayAt : roomAt, h = daysDown ? dayExtent : roomExtent;
    clipToEdge(x, w, block.left());
    clipToEdge(y, h, block.top());
    // Days and rooms beyond the far side of the block are dropped only here, since neither branch
    // above tests for them.
    if (x >= block.left() + block.width() || y >= block.top() + block.height() || w <= 0 || h <= 0) continue;
    // Over the grid line before the day: the row line above (days down) or the column line left.
    if (daysDown) {
      // This has to follow the clipping, which would take the pixel off again at the block's top
      // edge.
      y -= 1;
      h += 1;
    } else {
      x -= 1;
      w += 1;
    }
    DrawScheduleAreasPaint(area->Color(), x, y, w, h);
    if (h >= textHeight_) drawText(*area, x, y, w);
  }
}
