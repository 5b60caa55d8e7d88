/*
 * Turns items into pixel boxes for the views where time runs across and days, rooms or both run
 * down. begin() works out the visible rows and reads the grid's sizes into members; candidates()
 * and place() use those, so they need a begin() that returned true. place() drops items outside
 * the rows or the time axis, cuts the box to the visible part and derives the text and mark
 * rectangles from the cut box.
 */
#include "mvschedule/grid/layout/paint/TimeTopLayout.h"

#include <algorithm>
#include <cmath>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/ItemLayoutSupport.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/Numeric.h"

bool TimeTopLayout::begin() {
  GridGeometry& g = d_.geometry();
  mode_ = d_.viewMode();
  const qint32 rooms = d_.rooms ? d_.rooms->Count() : 0;
  switch (mode_) {
    case vmcNormalRoomLeftTimeTop:
      r0_ = g.firstVisibleRoom() - 1;
      r1_ = std::min(r0_ + g.visibleRoomCount() - 1, g.totalRoomCount() - 1);
      break;
    case vmcNormalDayLeftTimeTop:
      r0_ = static_cast<qint32>(daysBetween(d_.settings.MinDate, g.firstVisibleDay()));
      r1_ = std::min(r0_ + g.visibleDayCount() - 1, g.totalDayCount() - 1);
      break;
    default:
      // Rows run through a day's rooms before the next day: with 4 rooms, a first visible day 2
      // days after MinDate and first visible room 3, r0_ is 4 * 2 + 3 - 1 = 10.
      r0_ = static_cast<qint32>(rooms * daysBetween(d_.settings.MinDate, g.firstVisibleDay()) + g.firstVisibleRoom() - 1);
      r1_ = std::min(r0_ + g.visibleRowCount() - 1, g.totalRowCount() - 1);
      break;
  }
  if (r1_ < r0_) return false;
  axis_ = TimeAxis::read(d_);
  header_ = g.headerSize();
  left_ = g.leftMarginCor();
  rowH_ = g.rowHeight();
  colW_ = g.columnWidth();
  clip_ = ClipBounds::read(d_, left_, header_);
  return true;
}

std::vector<std::shared_ptr<CScheduleEl>> TimeTopLayout::candidates() {
  // The axis has to match the unit in which begin() counted r0_ and r1_.
  const CellAxis axis = mode_ == vmcNormalRoomLeftTimeTop ? CellAxis::Rooms : mode_ == vmcNormalDayLeftTimeTop ? CellAxis::Days : CellAxis::DaysAndRooms;
  return itemsOverCells(d_, axis, r0_, r1_);
}

std::optional<PlacedItem> TimeTopLayout::place(CScheduleEl& item, bool) {
  if (item.IsEvent() || item.IsActivity()) return std::nullopt;
  GridGeometry& g = d_.geometry();
  const qint32 start = g.apptPos(item, true);
  const qint32 end = g.apptPos(item, false);
  if (start > r1_ || end < r0_) return std::nullopt;
  const TimeAxis::Span span = axis_.of(item);
  if (!axis_.overlaps(span)) return std::nullopt;

  PlacedItem p;
  // A 40-pixel row shared by 3 items gives bands of 13; the extra pixel of height lets neighbours
  // overlap on their border.
  const qint32 bandH = rowH_ / item.ColumnCount();
  p.top = header_ + rowH_ * (start - r0_) + bandH * (item.Column() - 1) - 1;
  p.height = bandH + 1;
  const double partOfSlot = double(span.minutes % axis_.increment) / axis_.increment;
  // The part of a slot is rounded apart from the whole cells, so an item lies the same pixels
  // into its slot wherever the grid starts (a print frame starts it anywhere).
  p.left = left_ + (span.a - axis_.s0) * colW_ - 1 + mv::roundToInt(partOfSlot * colW_);
  p.width = mv::roundToInt(double(item.Length()) / axis_.increment * colW_ + 1);
  p.origin = p.left;

  // Cut where the surface (or the printed stretch) ends.
  p.width = std::min(p.width, clip_.right - p.left);
  // The width shrinks by as much as the left edge moves, so the right edge stays put. cutTop
  // stands for the start of the time, here the left side; origin keeps the uncut left.
  if (p.left + 1 < clip_.left) {
    p.width -= clip_.left - p.left;
    p.left = clip_.left;
    p.cutTop = true;
  }
  if (p.top + 1 < clip_.top) {
    p.height -= clip_.top - p.top;
    p.top = clip_.top;
  }
  // A width in pixels from left_, in spite of its name, so it is compared with the box's right
  // edge measured from left_.
  const qint32 slotsLeft = axis_.pixelsLeft(colW_);
  if (slotsLeft < p.width + p.left - left_) {
    p.width = slotsLeft + left_ - p.left;
    p.cutBottom = true;
  }

  const qint32 r = p.left + p.width;
  const qint32 b = p.top + p.height - d_.settings.AppointmentBorderWidth;
  p.box = {p.left, p.top, r, b};
  p.clear = {p.left + 1, p.top + 1, r - 1, b - 1};
  p.corner = QSize(colW_ / 2, colW_ / 2);
  p.text = {p.left + 5, p.top, r - 5, b};
  p.textFlags = d_.settings.AllowWordWrap ? 16u : 0u;
  const qint32 narrow = d_.settings.AppointmentShape == asRounded ? 1 : 0;
  p.markStart = {p.left, p.top + narrow, p.left + 5, b - narrow};
  p.markEnd = {r - 5, p.top + narrow, r, b - narrow};
  p.foldEdgeIsBottom = true;
  return p;
}
