#include "mvschedule/grid/layout/paint/TimeLeftLayout.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/ItemLayoutSupport.h"
#include "mvschedule/grid/layout/paint/PaintSupport.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CActivityCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/Numeric.h"

bool TimeLeftLayout::begin() {
  GridGeometry& g = d_.geometry();
  Schedule& q = d_.q;
  mode_ = d_.viewMode();
  const qint32 rooms = d_.rooms ? d_.rooms->Count() : 0;
  switch (mode_) {
    case vmcNormalRoomTopTimeLeft:
      c0_ = g.firstVisibleRoom() - 1;
      c1_ = std::min(c0_ + g.visibleRoomCount() - 1, g.totalRoomCount() - 1);
      break;
    case vmcNormalDayTopTimeLeft:
      c0_ = static_cast<qint32>(daysBetween(d_.settings.MinDate, g.firstVisibleDay()));
      c1_ = std::min(c0_ + g.visibleDayCount() - 1, g.totalDayCount() - 1);
      break;
    default:
      c0_ = static_cast<qint32>(rooms * daysBetween(d_.settings.MinDate, g.firstVisibleDay()) + g.firstVisibleRoom() - 1);
      c1_ = std::min(c0_ + g.visibleColumnCount() - 1, g.totalColumnCount() - 1);
      break;
  }
  if (c1_ < c0_) return false;
  if (mode_ == vmcNormalDayTopTimeLeft) {
    std::tie(firstDay_, lastDay_) = g.bandDays();
    activityRows_ = d_.items->Activities().ActivityCount(ActivityColValue::date(-3), ActivityColValue::date(firstDay_),
                                                         ActivityColValue::date(lastDay_));
  } else {
    activityRows_ = 0;
  }
  eventRows_.assign(std::size_t(c1_ - c0_ + 1), 0);
  axis_ = TimeAxis::read(d_);
  header_ = g.headerSize();
  band_ = q.EventHeaderHeight();
  bandRow_ = g.eventItemHeight();
  left_ = g.leftMarginCor();
  rowH_ = g.rowHeight();
  colW_ = g.columnWidth();
  inset_ = d_.printing() ? 0 : 1;
  bar_ = q.SelTab() == 2 ? d_.settings.ProviderBarWidth : d_.settings.CategoryBarWidth;
  clip_ = ClipBounds::read(d_, left_, header_ + band_);
  firstCol_ = c0_;
  if (d_.printing() && !d_.state.layout.PrintStretch.isEmpty() && colW_ > 0)
    firstCol_ = c0_ + static_cast<qint32>(paint::floorDiv(clip_.left - left_, colW_));
  return true;
}

std::vector<std::shared_ptr<CScheduleEl>> TimeLeftLayout::candidates() {
  const CellAxis axis = mode_ == vmcNormalRoomTopTimeLeft ? CellAxis::Rooms : mode_ == vmcNormalDayTopTimeLeft ? CellAxis::Days : CellAxis::DaysAndRooms;
  qint32 first = c0_;
  qint32 last = c1_;
  if (!kept_.isEmpty() && axis != CellAxis::Rooms && colW_ > 0) {
    // A box lies in the column of the item's first day (the first visible one for an item begun
    // before it), an activity's from there on to the right: only the columns the kept part
    // touches count, and an item none of their days holds cannot reach them.
    if (kept_.right() < left_) return {};
    first = c0_ + std::max(0, (kept_.left() - left_) / colW_);
    last = std::min(c1_, c0_ + (kept_.right() - left_) / colW_);
    if (last < first) return {};
  }
  return itemsOverCells(d_, axis, first, last);
}

std::optional<PlacedItem> TimeLeftLayout::place(CScheduleEl& item, bool fullPass) {
  GridGeometry& g = d_.geometry();
  Schedule& q = d_.q;
  const bool band = item.IsEvent() || item.IsActivity();
  if (band) {
    if (!q.AllowEventHeader()) return std::nullopt;
    if (item.IsActivity() && (!d_.settings.AllowActivities || mode_ != vmcNormalDayTopTimeLeft)) return std::nullopt;
  }
  const qint32 start = g.apptPos(item, true);
  const qint32 end = g.apptPos(item, false);
  if (start > c1_ || end < c0_) return std::nullopt;
  const TimeAxis::Span span = axis_.of(item);
  if (!band && !axis_.overlaps(span)) return std::nullopt;
  const qint32 visibleCol = std::max(0, start - c0_);
  // An item begun before the drawn columns starts in the first of them; while printing, one that
  // reaches into the printed stretch starts in the stretch's first column, which may lie left of
  // the surface: every frame then draws the one box and caption the stretch has in one piece, not
  // a caption of its own at its left edge.
  const qint32 col = std::max(start, end >= firstCol_ ? firstCol_ : c0_) - c0_;

  PlacedItem p;
  p.band = band;
  if (band) {
    const qint32 pitch = bandRow_ + 2;
    qint32 row = fullPass ? eventRows_[std::size_t(visibleCol)] : item.EventRowIndex();
    if (fullPass) item.SetEventRowIndex(row);
    p.top = header_ + row * pitch + 2;
    if (item.IsActivity()) {
      const int ordinal = d_.items->Activities().OrdinalIndex(item, ActivityColValue::date(firstDay_),
                                                              ActivityColValue::date(lastDay_));
      p.top = header_ + std::max(0, ordinal - 1) * pitch + 2;
    } else {
      p.top = header_ + (activityRows_ + row) * pitch + 2;
    }
    p.height = bandRow_;
    const qint32 hidden = std::max(0, c0_ + col - start);
    if (item.IsActivity()) {
      const double lastOfItem = std::min(double(GridGeometry::lastDayOf(item)), std::floor(d_.settings.MaxDate));
      p.width = static_cast<qint32>((1 + daysBetween(item.StartDate(), lastOfItem) - hidden) * colW_ - 2 * inset_);
    } else {
      p.width = colW_ - 2 * inset_;
    }
    p.left = left_ + col * colW_ + inset_;
    if (item.IsEvent() && fullPass) ++eventRows_[std::size_t(visibleCol)];
  } else {
    const double partOfSlot = double(span.minutes % axis_.increment) / axis_.increment;
    // The part of a slot is rounded apart from the whole rows, so an item lies the same pixels
    // into its slot wherever the grid starts (a print frame starts it anywhere).
    p.top = header_ + band_ + (span.a - axis_.s0) * rowH_ + mv::roundToInt(partOfSlot * rowH_);
    p.height = mv::roundToInt(double(item.Length()) / axis_.increment * rowH_ + 1);
    p.width = (colW_ - 2 * inset_) / item.ColumnCount();
    p.left = left_ + col * colW_ + inset_ + p.width * (item.Column() - 1);
  }
  p.origin = p.top;

  // Cut where the surface (or the printed stretch) ends.
  p.width = std::min(p.width, clip_.right - p.left);
  const qint32 firstPixel = band ? header_ : clip_.top;
  if (p.top + 1 < firstPixel) {
    p.cutTop = true;
    p.height -= firstPixel - p.top;
    p.top = firstPixel;
  }
  const qint32 rowsLeft = axis_.pixelsLeft(rowH_);
  if (rowsLeft < p.top + p.height - header_ - band_ - 1) {
    p.height = header_ + band_ + rowsLeft - p.top;
    p.cutBottom = true;
  } else if (d_.printing()) {
    // On paper the box is closed by the picture's closing line, not left open at its edge; it
    // is cut only when it runs on past the stretch, not when it ends with it.
    if (p.top + p.height - 1 > clip_.bottom) p.cutBottom = true;
    if (p.top + p.height > clip_.bottom) p.height = clip_.bottom - p.top;
  } else if (p.top + p.height > clip_.bottom) {
    p.cutBottom = true;
  }

  const qint32 gap = band ? 0 : d_.settings.AppointmentBorderWidth;
  const qint32 r = p.left + p.width - gap;
  const qint32 b = p.top + p.height;
  p.box = {p.left, p.top, r, b};
  p.clear = band ? p.box : Edges{p.left + 1, p.top + 1, r - 1, b - 1};
  p.corner = QSize(rowH_, rowH_);
  p.clockMarks = item.IsActivity() && !item.IsEvent();
  p.itemBar = true;
  qint32 x = bar_, y = 0;
  if (p.clockMarks) {
    x = bar_ + 18;
    y = 18;
  } else if (item.IsEvent()) {
    x = 2 * bar_;
  }
  p.text = {p.left + x + 2, p.top + 5, r - y - 2, b};
  p.textFlags = !band && d_.settings.AllowWordWrap ? 16u : 0u;
  const qint32 narrow = d_.settings.AppointmentShape == asRounded ? 1 : 0;
  p.markStart = {p.left + narrow, p.top, r - narrow, p.top + 5};
  p.markEnd = {p.left + narrow, b - 5, r - narrow, b};
  return p;
}
