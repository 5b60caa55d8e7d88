/*
 * Works out the rectangles of items in a day-by-room grid where the time of day plays no part.
 * begin measures the visible range and has to come before candidates and place, which read what it
 * stored. Both views share one calculation: daysDown_ decides whether day or room counts the
 * columns, and the other counts the rows. place draws nothing; it returns the geometry, or no
 * value for an item that is not shown.
 */
#include "mvschedule/grid/layout/paint/NoTimeLayout.h"

#include <algorithm>
#include <cmath>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/ItemLayoutSupport.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CRoomCol.h"

NoTimeLayout::NoTimeLayout(ScheduleContext& context)
    : d_(context), daysDown_(context.viewMode() == vmcNormalDayLeftRoomTopNoTime) {}

const char* NoTimeLayout::name() const { return daysDown_ ? "DrawApptsNoTimeDaysLeft" : "DrawApptsNoTimeDaysTop"; }

bool NoTimeLayout::begin() {
  GridGeometry& g = d_.geometry();
  Schedule& q = d_.q;
  // Day numbers start at 1 on MinDate: a first visible day three days later is 4, and with 7 days
  // visible d1_ is 10 unless the grid ends sooner.
  d0_ = static_cast<qint32>(1 + daysBetween(d_.settings.MinDate, g.firstVisibleDay()));
  d1_ = std::min(d0_ + g.visibleDayCount() - 1, g.totalDayCount());
  if (d1_ < d0_) return false;
  p0_ = g.firstVisibleRoom();
  if (daysDown_) {
    // Without a room collection p1_ becomes 0, and place then turns every item away.
    p1_ = std::min(p0_ + g.visibleRoomCount() - 1, d_.rooms ? d_.rooms->Count() : 0);
  } else {
    p1_ = p0_ + g.visibleRowCount() - 1;
  }
  header_ = g.headerSize();
  band_ = q.EventHeaderHeight();
  left_ = g.leftMarginCor();
  rowH_ = g.rowHeight();
  colW_ = g.columnWidth();
  bar_ = q.SelTab() == 2 ? d_.settings.ProviderBarWidth : d_.settings.CategoryBarWidth;
  clip_ = ClipBounds::read(d_, left_, daysDown_ ? header_ : header_ + band_);
  return true;
}

std::vector<std::shared_ptr<CScheduleEl>> NoTimeLayout::candidates() {
  const double minDate = std::floor(d_.settings.MinDate);
  return itemsOverDays(d_, minDate + d0_ - 1, minDate + d1_ - 1);
}

std::optional<PlacedItem> NoTimeLayout::place(CScheduleEl& item, bool) {
  if (item.IsEvent() || item.IsActivity()) return std::nullopt;
  const qint32 day = static_cast<qint32>(1 + daysBetween(d_.settings.MinDate, item.StartDate()));
  if (day < d0_ || day > d1_) return std::nullopt;
  // View 6 places the room as the grid maps it; view 7 only by an existing room's position.
  const qint32 room = daysDown_ ? d_.geometry().apptPos(item, true) : d_.q.ResolveRoom(item.Room());
  if (room < 1 || room < p0_ || room > p1_) return std::nullopt;

  PlacedItem p;
  // Column counts from 1, and ColumnCount must not be 0. With colW_ 100 and three columns each
  // share is 33, the second starts 33 pixels in, and the cell's last pixel stays free.
  const qint32 share = colW_ / item.ColumnCount();
  const qint32 across = daysDown_ ? room - p0_ : day - d0_;
  const qint32 down = daysDown_ ? day - d0_ : room - p0_;
  p.left = left_ + across * colW_ + share * (item.Column() - 1);
  // Starting a pixel early covers the line above, and the extra pixel of height keeps the bottom
  // in place: header_ 40, rowH_ 20 and down 2 give 79 to 100.
  p.top = header_ + down * rowH_ - 1;
  p.width = share;
  p.height = rowH_ + 1;

  // Cut where the surface (or the printed stretch) ends.
  p.width = std::min(p.width, clip_.right - p.left);
  if (daysDown_ && p.left < clip_.left) {
    p.width -= clip_.left - p.left;
    p.left = clip_.left;
  }
  // What is cut off the top also comes off the height, so the bottom edge stays where it was.
  if (p.top < clip_.top) {
    p.height -= clip_.top - p.top;
    p.top = clip_.top;
  }
  p.origin = p.top;

  const qint32 r = p.left + p.width - d_.settings.AppointmentBorderWidth;
  const qint32 b = p.top + p.height;
  p.box = {p.left, p.top, r, b};
  p.clear = {p.left + 1, p.top + 1, r - 1, b - 1};
  p.corner = daysDown_ ? QSize(colW_ / 2, colW_ / 2) : QSize(rowH_, rowH_);
  p.itemBar = true;
  p.text = daysDown_ ? Edges{p.left + bar_ + 5, p.top + 5, r, b - 5} : Edges{p.left + bar_ + 5, p.top + 5, r - 5, b};
  p.textFlags = d_.settings.AllowWordWrap ? 16u : 0u;
  const qint32 narrow = d_.settings.AppointmentShape == asRounded ? 1 : 0;
  p.markStart = {p.left + narrow, p.top, r - narrow, p.top + 5};
  p.markEnd = {p.left + narrow, b - 5, r - narrow, b};
  return p;
}
