/*
 * Works out how the schedule grid is laid out and which cell lies under a pixel, for views that
 * put days, rooms and times on different axes. Fonts, zoom and settings give the margin and header
 * sizes, these leave a client area, and dividing that area by the cell size gives the visible
 * counts. The scroll positions count whole cells, so the first visible day, room and time come
 * from them, and the pixel conversions start from there. Many sizes are kept in a cache whose
 * stale flags live in the shared context: code that changes an input must raise the flag, and the
 * next query recomputes the value and clears it.
 */
#include "mvschedule/grid/layout/GridGeometry.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/common/ViewModeConstants.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "platform/Numeric.h"
#include "platform/OleDate.h"

namespace {

constexpr qint64 kMinutesPerDay = 1440;
constexpr qint64 kMsPerDay = 86400000;
constexpr double kAnyDay = -3;  // the day of a view without a day axis, or of a point before the days

// ceil(a / b) as the grid counts it: a \ b, plus 1 when b does not divide a; 0 for b = 0.
qint64 ceilDiv(qint64 a, qint64 b) {
  // A divisor of 0 is a normal case here: visibleDayCount passes 0 per day when there are no rooms
  // or the view has no such axis, and gets 0 days. With a = 25 and b = 10 the result is 3, with a
  // = 20 it is 2, so a partly visible cell counts as one.
  if (b == 0) return 0;
  return a / b + (a % b != 0 ? 1 : 0);
}

qint64 quot(qint64 a, qint64 b) { return mv::truncDiv(a, b); }

// a / b rounded down, for counts that go on past zero the same way; 0 for b = 0.
qint64 floorQuot(qint64 a, qint64 b) {
  if (b == 0) return 0;
  // C++ division cuts towards zero, so one is taken off when a remainder is left and the signs
  // differ. With b = 20, a = -1 gives -1, a = -20 gives -1 and a = -21 gives -2, while a = 19
  // gives 0.
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

qint32 clamp32(qint64 value) {
  // Holds the value at the 32-bit limits instead of letting it wrap, so products of days, rooms
  // and pixels are worked out in 64 bits and narrowed here last.
  return static_cast<qint32>(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                                std::numeric_limits<qint32>::max()));
}

qint32 rounded(double value) { return mv::roundToInt(value); }

// Whole days of a day count (dates here carry no time of day, or it does not count).
qint64 wholeDays(double date) { return static_cast<qint64>(std::floor(date)); }

// Whole minutes of a date value from day 0, as calendar arithmetic counts them.
qint64 minutesOf(double value) { return std::llround(value * kMinutesPerDay); }

bool noTime(qint32 mode) { return mode == vmcNormalDayLeftRoomTopNoTime || mode == vmcNormalDayTopRoomLeftNoTime; }

QStringList linesOf(const QString& text) {
  QString normal = text;
  // The pair must be replaced before the lone carriage return, or one Windows line end would
  // become two breaks. An empty text still yields one empty line, so linesHeight gives it one font
  // height.
  normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return normal.split(QLatin1Char('\n'));
}

}  // namespace

GridGeometry::GridGeometry(ScheduleContext& context) : d_(context) {}

GridGeometry::ScrollValues GridGeometry::scrollValues() const {
  // The thumb's position: while it is dragged the grid (and the scroll tip) follow it, and it is
  // the value at every other time.
  return {d_.hScroll ? d_.hScroll->sliderPosition() : 0, d_.vScroll ? d_.vScroll->sliderPosition() : 0};
}

qint32 GridGeometry::mode() const { return d_.settings.ViewMode; }

qint32 GridGeometry::rooms() const { return d_.rooms ? d_.rooms->Count() : 0; }

// ---- Grid counts ----

qint32 GridGeometry::totalTimeCount() {
  CDirtyCache& flags = d_.cache;
  if (!flags.IsDirtyTotalTimeCount) return cache_.totalTimeCount;
  // Slots per hour times the hours of the day: 10 hours at 15 minutes give 10 * 4 = 40. The
  // integer division needs an increment that is not 0 and that divides 60, or the slots would not
  // fill the hour.
  cache_.totalTimeCount = d_.q.DayLength() * (60 / d_.q.ScheduleIncrement());
  flags.IsDirtyTotalTimeCount = false;
  return cache_.totalTimeCount;
}

qint32 GridGeometry::totalDayCount() {
  CDirtyCache& flags = d_.cache;
  if (!flags.IsDirtyTotalDayCount) return cache_.totalDayCount;
  // Both end dates count, so equal dates give 1 day. Each is floored first, so a time of day in
  // either setting cannot change the count.
  cache_.totalDayCount = clamp32(wholeDays(d_.settings.MaxDate) - wholeDays(d_.settings.MinDate) + 1);
  flags.IsDirtyTotalDayCount = false;
  return cache_.totalDayCount;
}

qint32 GridGeometry::totalRoomCount() const { return rooms(); }

qint32 GridGeometry::totalColumnCount() {
  CDirtyCache& flags = d_.cache;
  // This flag stands apart from the day and time flags: raising only IsDirtyTotalDayCount leaves
  // the old column count in place. Whatever changes the days, rooms, times or view has to raise
  // this one too.
  if (!flags.IsDirtyTotalColumnCount) return cache_.totalColumnCount;
  qint64 count = 0;
  switch (mode()) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalDayTopRoomLeftNoTime:
      count = totalDayCount();
      break;
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayLeftRoomTopNoTime:
      count = rooms();
      break;
    case vmcNormalDayRoomTopTimeLeft:
      count = qint64(totalDayCount()) * rooms();
      break;
    case vmcNormalDayLeftTimeTop:
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop:
      count = totalTimeCount();
      break;
    default:
      break;
  }
  cache_.totalColumnCount = clamp32(count);
  flags.IsDirtyTotalColumnCount = false;
  return cache_.totalColumnCount;
}

qint32 GridGeometry::totalRowCount() {
  // The other axis of totalColumnCount, view by view. It keeps no cached value of its own, so it
  // follows the day and time counts as soon as they are recomputed.
  switch (mode()) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayRoomTopTimeLeft:
      return totalTimeCount();
    case vmcNormalDayLeftTimeTop:
    case vmcNormalDayLeftRoomTopNoTime:
      return totalDayCount();
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayTopRoomLeftNoTime:
      return rooms();
    case vmcNormalDayRoomLeftTimeTop:
      return clamp32(qint64(totalDayCount()) * rooms());
    default:
      return 0;
  }
}

qint32 GridGeometry::startMinutes() const {
  // The grid starts on a whole hour: a start of 8:45 is 525 minutes, and 525 / 60 * 60 gives 480,
  // which is 8:00. The first visible time, the end time and the slot numbers all build on this
  // value.
  return static_cast<qint32>(minutesOf(mv::model::timePart(d_.settings.StartTime)) / 60 * 60);
}

double GridGeometry::startTime() const { return startMinutes() / double(kMinutesPerDay); }

double GridGeometry::endTime() const {
  if (mode() == vmcMonth) return 0;
  // The end is not wrapped at midnight: a start of 20:00 with 6 hours gives 1560 / 1440, a value
  // above 1. Comparisons against it work in minutes that may also run past 1440.
  return (startMinutes() + qint64(d_.q.DayLength()) * 60) / double(kMinutesPerDay);
}

double GridGeometry::timeInGridDay(double time, qint32 length) const {
  // The negative special values (no time, whole day) pass through untouched, since they are not
  // places on the axis.
  if (time < 0) return time;
  const qint64 end = minutesOf(endTime());
  // The remainder matters when a fraction just below a full day rounds up to 1440 minutes; it then
  // counts as midnight.
  if (minutesOf(time - std::floor(time)) % kMinutesPerDay + length <= end) return time;
  // Moves the item back so that it ends with the grid's day. In a day from 8:00 to 18:00, 60
  // minutes at 17:30 would end at 1110 minutes, past 1080, so the start becomes 1020, or 17:00. An
  // item longer than the day starts at the day's start and still runs past the end.
  return std::max<qint64>(startMinutes(), end - length) / double(kMinutesPerDay);
}

// ---- Text and cell sizes ----

qint32 GridGeometry::textHeight(FontRole role) const { return rounded(QFontMetricsF(d_.font(role)).height()); }

qint32 GridGeometry::textWidth(const QString& text, FontRole role) const {
  const QFontMetricsF metrics(d_.font(role));
  qreal widest = 0;
  for (const QString& line : linesOf(text)) widest = std::max(widest, metrics.horizontalAdvance(line));
  return rounded(widest);
}

namespace {
// The height a text takes in a font: its lines, one font height each.
qreal linesHeight(const QFont& font, const QString& text) {
  return QFontMetricsF(font).height() * linesOf(text).size();
}
}  // namespace

qint32 GridGeometry::eventItemHeight() const { return textHeight() + 7; }

qint32 GridGeometry::zoomed(qint32 size) const {
  // A cell never shrinks to nothing: every count divides by it.
  return std::max(rounded(size * d_.settings.Zoom / 100.0), 1);
}

qint32 GridGeometry::columnWidth() { return zoomed(d_.q.ColumnWidth()); }

qint32 GridGeometry::rowHeight() { return zoomed(d_.q.RowHeight()); }

qint32 GridGeometry::minColumnWidth() {
  CDirtyCache& flags = d_.cache;
  if (!flags.IsDirtyMinColumnWidth) return cache_.minColumnWidth;
  // Twice the point size, halved where the columns are time slots: 9 points give 18 or 9 pixels.
  // Qt reports -1 for a font set by pixel size, and the lower limit of 2 then decides.
  qint32 width = rounded(2 * d_.font(FontRole::Font).pointSizeF());
  if (isTimeTopView(mode())) width /= 2;
  cache_.minColumnWidth = std::max(width, 2);
  flags.IsDirtyMinColumnWidth = false;
  return cache_.minColumnWidth;
}

qint32 GridGeometry::minRowHeight() {
  CDirtyCache& flags = d_.cache;
  if (!flags.IsDirtyMinRowHeight) return cache_.minRowHeight;
  const qint32 m = mode();
  // The row must fit the text drawn beside it, so the font follows what labels the rows. The
  // second test relies on the numeric order of the view constants: the grid views come up to
  // vmcNormalDayTopRoomLeftNoTime, and the views after it use the plain font.
  const FontRole role = isTimeLeftView(m) ? FontRole::TimeFont : m <= vmcNormalDayTopRoomLeftNoTime ? FontRole::DayRoomFont
                                                                                             : FontRole::Font;
  cache_.minRowHeight = std::max(rounded(QFontMetricsF(d_.font(role)).height() + 4), 2);
  flags.IsDirtyMinRowHeight = false;
  return cache_.minRowHeight;
}

// What the left margin leaves of the screen. The result is not held at 0, so a screen narrower
// than the margin gives a negative width.
qint32 GridGeometry::clientWidth() { return d_.state.layout.ScreenWidth - leftMarginCor(); }

qint32 GridGeometry::clientHeight() {
  return d_.state.layout.ScreenHeight - headerSize() - d_.q.EventHeaderHeight();
}

qint32 GridGeometry::gridWidth() {
  // Measures from the first visible column to the last one of the range, so columns scrolled off
  // the left do not count: 30 columns with 10 scrolled off at 50 pixels give 1000.
  return clamp32((qint64(totalColumnCount()) - firstVisibleColumn()) * columnWidth());
}

qint32 GridGeometry::gridHeight() { return clamp32((qint64(totalRowCount()) - firstVisibleRow()) * rowHeight()); }

// ---- Bands ----

qint32 GridGeometry::headerSize() {
  // Hiding is tested before the cache, so a hidden header reads as 0 while the stored size and its
  // stale flag stay as they are, ready for when it is shown again. leftMarginCor does the same
  // with its own switch.
  if (d_.state.layout.HideHeader) return 0;
  CDirtyCache& flags = d_.cache;
  if (!flags.IsDirtyTopCor) return cache_.headerSize;
  qint32 size = 0;
  switch (mode()) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalDayTopRoomLeftNoTime:
      size = dayHeaderSize();
      break;
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayLeftRoomTopNoTime:
      size = roomHeaderSize();
      break;
    case vmcNormalDayRoomTopTimeLeft:
      // Days and rooms share the top in this view, so their bands are stacked and the heights add
      // up.
      size = dayHeaderSize() + roomHeaderSize();
      break;
    case vmcNormalDayLeftTimeTop:
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop: {
      // The time labels: one line when each label is a whole slot, else the hour over the minutes.
      const qreal line = QFontMetricsF(d_.font(FontRole::Font)).height();
      const bool oneLine = d_.settings.TimeLayout == tiMinute || d_.q.ScheduleIncrement() == sch60Minute;
      size = oneLine ? rounded(line + 2) : rounded(2 * line + 4);
      break;
    }
    default:
      break;
  }
  cache_.headerSize = size;
  flags.IsDirtyTopCor = false;
  return size;
}

qint32 GridGeometry::leftMarginCor() {
  if (d_.state.layout.HideLeftMargin) return 0;
  CDirtyCache& flags = d_.cache;
  if (!flags.IsDirtyLeftCor) return cache_.leftMarginCor;
  qint32 size = 0;
  const qint32 m = mode();
  if (isTimeLeftView(m)) {
    size = d_.state.layout.TimeMarginWidth;
    // Tab 2 puts the provider bars between the time labels and the grid, other tabs the category
    // bars; group 0 asks for all further category groups together. The sum is cached apart from
    // its parts, so a change to a bar width must raise IsDirtyLeftCor as well as the part's own
    // flag.
    size += d_.q.SelTab() == 2 ? providerAvailableWidth() + providerScheduledWidth()
                               : categoryBarsSize() + categoryOtherBarsSize(0);
  } else if (isTimeTopView(m)) {
    // With the time across, both headers stand on the left. Each returns 0 in a view without its
    // axis, so one sum serves all three views.
    size = dayHeaderSize() + roomHeaderSize();
  } else if (m == vmcNormalDayLeftRoomTopNoTime) {
    size = dayHeaderSize();
  } else if (m == vmcNormalDayTopRoomLeftNoTime) {
    size = roomHeaderSize();
  }
  cache_.leftMarginCor = size;
  flags.IsDirtyLeftCor = false;
  return size;
}

qint32 GridGeometry::dayHeaderSize() {
  CDirtyCache& flags = d_.cache;
  // One cached number with two meanings: the height of the band when the days run across the top,
  // its width when they run down the left. A change of view therefore has to mark it stale.
  if (!flags.IsDirtyDayHeaderCor) return cache_.dayHeaderSize;
  qint32 size = 0;
  switch (mode()) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalDayRoomTopTimeLeft:
    case vmcNormalDayTopRoomLeftNoTime:
      size = dayHeaderTextHeight();
      break;
    case vmcNormalDayLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop:
    case vmcNormalDayLeftRoomTopNoTime: {
      // Dates run down the left: the widest of a week of headers, with room to spare.
      qint32 widest = 0;
      // Seven days in a row cover each weekday name once, so the widest name is among them. A text
      // of 50 pixels gives 50 * 1.2 + 4 = 64, and the 4 added after the loop make the margin 68.
      for (int i = 1; i <= 7; ++i) {
        const QString text = mv::model::formatDate(d_.settings.MinDate + i, d_.settings.HeaderDateFormat);
        widest = std::max(widest, rounded(textWidth(text) * 1.2 + 4));
      }
      size = widest + 4;
      break;
    }
    default:
      break;
  }
  cache_.dayHeaderSize = size;
  flags.IsDirtyDayHeaderCor = false;
  return size;
}

// The date format may yield several lines, so the height is taken per text, not per font. As with
// the width, a week of dates is tried and the tallest kept.
qint32 GridGeometry::dayHeaderTextHeight() {
  const QFont font = d_.font(FontRole::DayRoomFont);
  qint32 tallest = 0;
  for (int i = 1; i <= 7; ++i) {
    const QString text = mv::model::formatDate(d_.settings.MinDate + i, d_.settings.HeaderDateFormat);
    tallest = std::max(tallest, rounded(linesHeight(font, text) + 4));
  }
  return tallest;
}

qint32 GridGeometry::roomHeaderSize() {
  CDirtyCache& flags = d_.cache;
  // Like the day header, this is a height where the rooms stand across the top and a width where
  // they run down the left.
  if (!flags.IsDirtyRoomHeaderCor) return cache_.roomHeaderSize;
  qint32 size = 0;
  switch (mode()) {
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayRoomTopTimeLeft:
    case vmcNormalDayLeftRoomTopNoTime:
      size = roomHeaderTextHeight();
      break;
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop:
    case vmcNormalDayTopRoomLeftNoTime: {
      qint32 widest = 0;
      if (d_.rooms) {
        // Room names can hold line breaks, and textWidth returns the widest line of each. Without
        // rooms the width stays 0 and the band is just the 4 pixels added below.
        for (const auto& room : *d_.rooms) widest = std::max(widest, textWidth(room->Name(), FontRole::DayRoomFont));
      }
      size = widest + 4;
      break;
    }
    default:
      break;
  }
  cache_.roomHeaderSize = size;
  flags.IsDirtyRoomHeaderCor = false;
  return size;
}

qint32 GridGeometry::roomHeaderTextHeight() {
  const qint32 line = rounded(QFontMetricsF(d_.font(FontRole::DayRoomFont)).height() + 4);
  // All room headers share one height, taken from the line count of the whole collection; with no
  // collection one line is assumed. The 4 spare pixels are added for each line, not once for the
  // band.
  return line * (d_.rooms ? d_.rooms->LineCount() : 1);
}

qint32 GridGeometry::categoryBarsSize() {
  if (d_.state.layout.HideLeftMargin) return 0;
  CDirtyCache& flags = d_.cache;
  if (!flags.IsDirtyCategoryCor) return cache_.categoryBarsSize;
  qint32 size = 0;
  const qint32 count = d_.categories ? d_.categories->Count() : 0;
  if (d_.settings.CategoryBar && isTimeLeftView(mode()) && count > 0) {
    const qint32 bars = d_.settings.CategoryBarWidth * count;
    const qint32 caption = textWidth(d_.categories->Name(), FontRole::CategoryFont) + 4;
    // The block is as wide as its bars or its caption, whichever needs more, and 2 pixels part it
    // from what follows. Three bars of 10 under a caption of 46 give max(30, 50) + 2 = 52.
    size = std::max(bars, caption);
    if (size > 0) size += 2;
  }
  cache_.categoryBarsSize = size;
  flags.IsDirtyCategoryCor = false;
  return size;
}

qint32 GridGeometry::categoryOtherBarsSize(qint32 group) {
  if (d_.state.layout.HideLeftMargin) return 0;
  if (!d_.settings.CategoryBar || !d_.settings.UseOtherCategories || !isTimeLeftView(mode())) return 0;
  const CSchCategorySuperCol* groups = d_.items ? d_.items->Categories() : nullptr;
  if (!groups) return 0;
  qint64 sum = 0;
  qint32 position = 0;
  for (const auto& categories : *groups) {
    ++position;
    // Group 0 sums the groups, while a number picks one by its position from 1. The 2 pixel gap is
    // added once per call: groups of 30 and 50 give 82 together but 32 and 52 alone, so single
    // widths must not be added up to get the total.
    if (group != 0 && position != group) continue;
    const qint32 bars = categories->Count() * d_.settings.CategoryBarWidth;
    sum += std::max(bars, textWidth(categories->Name(), FontRole::CategoryFont) + 4);
  }
  if (sum > 0) sum += 2;
  return clamp32(sum);
}

qint32 GridGeometry::providerWidth(bool shown, const QString& caption) const {
  if (!shown || !isTimeLeftView(mode()) || !d_.providers) return 0;
  const qint32 width = d_.settings.ProviderBarWidth * d_.providers->Count();
  // No providers or a bar width of 0 gives 0, leaving no caption and no gap. Otherwise the caption
  // can widen the block: 2 bars of 10 with a caption of 40 give max(20, 44) + 2 = 46.
  return width > 0 ? std::max(width, textWidth(caption, FontRole::ProviderFont) + 4) + 2 : 0;
}

qint32 GridGeometry::providerAvailableWidth() {
  if (d_.state.layout.HideLeftMargin) return 0;
  CDirtyCache& flags = d_.cache;
  if (!flags.IsDirtyProviderAvailableWidth) return cache_.providerAvailableWidth;
  cache_.providerAvailableWidth = providerWidth(d_.settings.ShowProviderAvailableTime,
                                                d_.providers ? d_.providers->CaptionAvailable() : QString());
  flags.IsDirtyProviderAvailableWidth = false;
  return cache_.providerAvailableWidth;
}

qint32 GridGeometry::providerScheduledWidth() {
  if (d_.state.layout.HideLeftMargin) return 0;
  CDirtyCache& flags = d_.cache;
  if (!flags.IsDirtyProviderScheduledWidth) return cache_.providerScheduledWidth;
  cache_.providerScheduledWidth = providerWidth(d_.settings.ShowProviderScheduledTime,
                                                d_.providers ? d_.providers->CaptionScheduled() : QString());
  flags.IsDirtyProviderScheduledWidth = false;
  return cache_.providerScheduledWidth;
}

// The band follows what the view shows: the days in view, the items, the widths a column fit
// leaves, the fonts. Whatever changes one of them marks the band stale, and the next query works it
// out again here, so a paint and the queries after it never see the height of an earlier layout.
void GridGeometry::calculateEventHeaderHeight() {
  if (!d_.cache.IsDirtyEventHeaderHeight) return;
  ScheduleState::Layout& layout = d_.state.layout;
  // In the views that have the band, the day count comes from the client width alone. It must stay
  // that way: the client height has the band taken off it, so using it here would make the band
  // depend on itself.
  const qint32 days = visibleDayCount();
  qint32 rows = 0;
  if (days > 0 && bandShown()) {
    if (d_.printing() && layout.BandDaysSet) {
      // Counted once for the print job's whole stretch: every frame has the same band.
      rows = layout.BandEvents;
    } else {
      const auto [first, last] = bandDays();
      rows = bandEvents(first, last).value_or(0);
    }
  }
  // Half a row stays when no item needs one (and where no day is in view).
  const qint32 item = eventItemHeight();
  // Each row takes an item's height and a gap of 2. With items 20 high, two rows give 2 * 22 + 10
  // = 54, and no rows give 10.
  layout.EventHeaderHeight = rows * (item + 2) + item / 2;
  // With no day in view the result is provisional, so the flag stays up and the next query tries
  // again.
  if (days > 0) d_.cache.IsDirtyEventHeaderHeight = false;
}

qint32 GridGeometry::eventHeaderHeight() {
  // Views without the band answer 0 here and leave the flag alone, so the height is worked out
  // once a view with the band is shown.
  if (!bandShown()) return 0;
  calculateEventHeaderHeight();
  return d_.state.layout.EventHeaderHeight;
}

bool GridGeometry::bandShown() const { return isTimeLeftView(mode()) && d_.q.AllowEventHeader(); }

std::optional<qint32> GridGeometry::bandEvents(double first, double last) {
  if (!d_.items) return std::nullopt;
  const qint32 m = mode();
  // In this view the columns are rooms, so the range passed is room numbers from 1 and the days
  // are ignored. In the other two views with a band the same call takes the first and last day.
  if (m == vmcNormalRoomTopTimeLeft) return d_.items->MaxEventsPerCol(1, rooms());
  if (m == vmcNormalDayTopTimeLeft || m == vmcNormalDayRoomTopTimeLeft) return d_.items->MaxEventsPerCol(first, last);
  return std::nullopt;
}

std::pair<double, double> GridGeometry::bandDays() {
  const ScheduleState::Layout& layout = d_.state.layout;
  // During a print job with fixed days the whole printed stretch is used, not the page's own days,
  // to match the row count taken in calculateEventHeaderHeight.
  if (d_.printing() && layout.BandDaysSet)
    return {layout.BandFirstDay, layout.BandLastDay};
  const double first = std::floor(firstVisibleDay());
  // The last day is part of the range: 5 visible days from day 100 give 100 to 104. With no
  // visible day the last lies before the first.
  return {first, first + visibleDayCount() - 1};
}

bool GridGeometry::tabsVisible() const {
  return d_.providers && d_.providers->Count() > 0 && d_.q.SelTab() > 0 &&
         (d_.settings.ShowProviderAvailableTime || d_.settings.ShowProviderScheduledTime);
}

bool GridGeometry::isUserMode() const {
  const QObject* container = d_.q.parent();
  const QVariant mode = container ? container->property("UserMode") : QVariant();
  // User mode is the default: with no parent, or a parent without this property, the variant is
  // invalid and the answer is true. A parent has to say false to leave it.
  return !mode.isValid() || mode.toBool();
}

void GridGeometry::setupFont() {
  // The rooms take the font size in tenths of a point, so 9 points are passed as 90.
  if (d_.rooms) d_.rooms->setFontSize(rounded(d_.font(FontRole::DayRoomFont).pointSizeF() * 10));
  const QFontMetricsF metrics(d_.font(FontRole::TimeFont));
  const bool oneLine = d_.settings.TimeLayout == tiMinute || d_.q.ScheduleIncrement() == sch60Minute;
  const QString sample = oneLine ? QStringLiteral("12:00W ") : QStringLiteral("1212 am");
  // Only ever raised: a smaller time font leaves the rows as they are.
  const qint32 smallest = rounded(metrics.height() + 4);
  if (d_.settings.RowHeight < smallest) d_.settings.RowHeight = smallest;
  qint32 margin = rounded(metrics.horizontalAdvance(sample) + 4);
  if (d_.q.AllowTimeSelector()) margin += 7;
  // The flag is raised only when the width really changed, so calling this again with the same
  // fonts does not force the left margin to be recomputed.
  if (margin != d_.state.layout.TimeMarginWidth) {
    d_.state.layout.TimeMarginWidth = margin;
    d_.cache.IsDirtyLeftCor = true;
  }
}

// ---- Visible range ----

double GridGeometry::firstVisibleTime(qint32 viewMode) {
  // A negative argument means the current view. The scroll position counts slots: with the grid
  // starting at 8:00 (480), 4 slots of 15 minutes scrolled off give 540 minutes, or 9:00. Views
  // without a time axis return -2.
  const qint32 m = viewMode < 0 ? mode() : viewMode;
  const ScrollValues scroll = scrollValues();
  qint64 slot = 0;
  if (isTimeTopView(m)) {
    slot = scroll.h;
  } else if (isTimeLeftView(m)) {
    slot = scroll.v;
  } else {
    return -2;
  }
  return (startMinutes() + slot * d_.q.ScheduleIncrement()) / double(kMinutesPerDay);
}

double GridGeometry::firstVisibleDay(qint32 viewMode) {
  const qint32 m = viewMode < 0 ? mode() : viewMode;
  const ScrollValues scroll = scrollValues();
  const double minDate = d_.settings.MinDate;
  const qint32 r = rooms();
  switch (m) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalDayTopRoomLeftNoTime:
      return minDate + scroll.h;
    case vmcNormalDayRoomTopTimeLeft:
      // The scroll position counts room columns here, so dividing by the rooms gives the days
      // passed. With 3 rooms, position 7 is day MinDate + 2, and the remainder 1 makes
      // firstVisibleRoom return 2. Without rooms the division is skipped.
      return r == 0 ? minDate : minDate + scroll.h / r;
    case vmcNormalDayLeftTimeTop:
    case vmcNormalDayLeftRoomTopNoTime:
      return minDate + scroll.v;
    case vmcNormalDayRoomLeftTimeTop:
      return r == 0 ? 0 : minDate + scroll.v / r;
    case vmcMonth:
      return d_.month ? mv::OleDate::fromDate(QDate(d_.month->Year(), d_.month->Month(), 1)) : 0;
    case vmcList:
      return d_.dayPlanner ? std::floor(d_.dayPlanner->DisplayDate()) : 0;
    default:
      return 0;
  }
}

qint32 GridGeometry::firstVisibleRoom() {
  const qint32 m = mode();
  const qint32 r = rooms();
  if (r == 0 || m == vmcNormalDayTopTimeLeft || m == vmcNormalDayLeftTimeTop || m >= vmcMonth) return 0;
  const ScrollValues scroll = scrollValues();
  // Rooms lie across the top in the views with the time on the left and in view 6, so the
  // horizontal bar counts them; in the others the vertical bar does.
  const qint32 v = isTimeLeftView(m) || m == vmcNormalDayLeftRoomTopNoTime ? scroll.h : scroll.v;
  // Here the axis holds the rooms just once, so a position past the last one is no room (0) and
  // does not wrap into another day as it does below.
  if (m == vmcNormalRoomTopTimeLeft || m == vmcNormalRoomLeftTimeTop) return v < r ? v % r + 1 : 0;
  return v % r + 1;
}

qint32 GridGeometry::firstVisibleColumn() {
  const qint32 m = mode();
  const double minDate = d_.settings.MinDate;
  switch (m) {
    case vmcNormalDayTopTimeLeft:
      return clamp32(wholeDays(firstVisibleDay()) - wholeDays(minDate));
    case vmcNormalRoomTopTimeLeft:
      return firstVisibleRoom() - 1;
    case vmcNormalDayRoomTopTimeLeft:
      // Puts day and room back into one column number from 0: room 2 on the third day with 3 rooms
      // gives 1 + 3 * 2 = 7, the scroll position both were taken from.
      return clamp32(firstVisibleRoom() - 1 +
                     qint64(rooms()) * (wholeDays(firstVisibleDay()) - wholeDays(minDate)));
    case vmcNormalDayLeftTimeTop:
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop:
      return clamp32(quot(minutesOf(firstVisibleTime()) - startMinutes(), d_.q.ScheduleIncrement()));
    case vmcNormalDayLeftRoomTopNoTime:
    case vmcNormalDayTopRoomLeftNoTime:
      return scrollValues().h;
    default:
      return 0;
  }
}

qint32 GridGeometry::firstVisibleRow() {
  const qint32 m = mode();
  const double minDate = d_.settings.MinDate;
  switch (m) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayRoomTopTimeLeft:
      return clamp32(quot(minutesOf(firstVisibleTime()) - startMinutes(), d_.q.ScheduleIncrement()));
    case vmcNormalDayLeftTimeTop:
      return clamp32(wholeDays(firstVisibleDay()) - wholeDays(minDate));
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayTopRoomLeftNoTime:
      return firstVisibleRoom() - 1;
    case vmcNormalDayRoomLeftTimeTop:
      return clamp32(firstVisibleRoom() - 1 +
                     qint64(rooms()) * (wholeDays(firstVisibleDay()) - wholeDays(minDate)));
    case vmcNormalDayLeftRoomTopNoTime:
      // Counted from 1 in this view, as its grid painter counts.
      return clamp32(wholeDays(firstVisibleDay()) - wholeDays(minDate) + 1);
    default:
      return 0;
  }
}

qint32 GridGeometry::visibleTimeCount() {
  const qint32 m = mode();
  qint64 n = 0;
  if (isTimeTopView(m)) {
    n = ceilDiv(clientWidth(), columnWidth());
  } else if (isTimeLeftView(m)) {
    n = ceilDiv(clientHeight(), rowHeight());
  }
  // A slot partly in view counts. The limit is the number of slots in the whole day, not the
  // number left after the scroll position.
  return clamp32(std::min<qint64>(n, totalTimeCount()));
}

qint32 GridGeometry::visibleDayCount() {
  const qint32 m = mode();
  const qint64 r = rooms();
  qint64 available = 0;
  qint64 perDay = 0;
  switch (m) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalDayTopRoomLeftNoTime:
      available = clientWidth();
      perDay = columnWidth();
      break;
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayRoomTopTimeLeft:
      available = clientWidth();
      // A day is as wide as all its rooms. With no rooms this is 0, which ceilDiv turns into 0
      // visible days.
      perDay = columnWidth() * r;
      break;
    case vmcNormalDayLeftTimeTop:
    case vmcNormalDayLeftRoomTopNoTime:
      available = clientHeight();
      perDay = rowHeight();
      break;
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop:
      available = clientHeight();
      perDay = rowHeight() * r;
      break;
    default:
      break;
  }
  qint64 n = ceilDiv(available, perDay);
  // A first day cut by the room offset shows one more day at the far end.
  const bool byRooms = m == vmcNormalRoomTopTimeLeft || m == vmcNormalDayRoomTopTimeLeft ||
                       m == vmcNormalRoomLeftTimeTop || m == vmcNormalDayRoomLeftTimeTop;
  // With 3 rooms of 50 pixels, 300 pixels hold 2 whole days. Starting at room 2, the first day
  // fills 100 pixels and the second 150, and the last 50 show a third day, so one is added before
  // the limit of the range applies.
  if (byRooms && firstVisibleRoom() > 1) ++n;
  return clamp32(std::min<qint64>(n, totalDayCount()));
}

qint32 GridGeometry::visibleRoomCount() {
  const qint32 m = mode();
  const qint64 cap = rooms();
  switch (m) {
    case vmcNormalDayLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop:
    case vmcNormalDayTopRoomLeftNoTime:
      return clamp32(std::min(ceilDiv(clientHeight(), rowHeight()), cap));
    case vmcNormalRoomLeftTimeTop: {
      qint64 n = std::min(ceilDiv(clientHeight(), rowHeight()), cap);
      const qint32 first = firstVisibleRoom();
      // Near the end of the list fewer rooms remain than would fit: with 10 rooms, the first
      // visible 8 and space for 5, 8 + 5 - 1 is past 10, so 3 are counted.
      if (cap < first + n - 1) n = cap - first + 1;
      return clamp32(n);
    }
    case vmcNormalDayTopTimeLeft:
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayRoomTopTimeLeft:
    case vmcNormalDayLeftRoomTopNoTime:
      return clamp32(std::min(ceilDiv(clientWidth(), columnWidth()), cap));
    default:
      return 0;
  }
}

qint32 GridGeometry::visibleRowCount() {
  switch (mode()) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayRoomTopTimeLeft:
      return visibleTimeCount();
    case vmcNormalDayLeftRoomTopNoTime:
      return visibleDayCount();
    case vmcNormalDayTopRoomLeftNoTime:
      return visibleRoomCount();
    case vmcNormalDayLeftTimeTop:
      return clamp32(std::min<qint64>(ceilDiv(clientHeight(), rowHeight()), totalDayCount()));
    case vmcNormalRoomLeftTimeTop:
      return clamp32(std::min<qint64>(ceilDiv(clientHeight(), rowHeight()), totalRoomCount()));
    case vmcNormalDayRoomLeftTimeTop: {
      // The rows left from the first visible day to the end of the range.
      const qint64 daysLeft = wholeDays(d_.settings.MaxDate) - wholeDays(firstVisibleDay()) + 1;
      return clamp32(std::min(ceilDiv(clientHeight(), rowHeight()), qint64(rooms()) * daysLeft));
    }
    default:
      return 0;
  }
}

qint32 GridGeometry::visibleColumnCount() {
  const qint32 m = mode();
  switch (m) {
    case vmcNormalDayLeftTimeTop:
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop:
      return clamp32(ceilDiv(clientWidth(), columnWidth()));
    case vmcNormalDayTopTimeLeft:
    case vmcNormalDayTopRoomLeftNoTime: {
      const qint64 days = visibleDayCount();
      const qint64 width = clientWidth();
      const qint64 colW = columnWidth();
      // The days may not fill the width when the range is short, and then all of them show.
      // Otherwise a column cut at the right edge still counts: 230 pixels at 50 give 4 + 1 = 5.
      if (width >= days * colW) return clamp32(days);
      return clamp32(std::min(days, width / colW + 1));
    }
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayLeftRoomTopNoTime:
      return visibleRoomCount();
    case vmcNormalDayRoomTopTimeLeft:
      return clamp32(
          std::min(qint64(visibleDayCount()) * rooms(), ceilDiv(clientWidth(), columnWidth())));
    default:
      return 0;
  }
}

bool GridGeometry::isTimeVisible(double time) {
  const qint32 m = mode();
  const qint64 increment = d_.q.ScheduleIncrement();
  if (isTimeLeftView(m) || isTimeTopView(m)) {
    const qint64 first = minutesOf(firstVisibleTime());
    // The last value is the start of the last visible slot, not its end. From 8:00 with 4 slots of
    // 15 minutes it is 8:45.
    const double last = (first + (visibleTimeCount() - 1) * increment) / double(kMinutesPerDay);
    return first / double(kMinutesPerDay) <= time && time <= last;
  }
  if (m == vmcMonth) return true;
  if (m == vmcList && d_.dayPlanner) {
    // The planner's top row counts from 1, so row 1 stands for the start of the grid's day. The
    // comparisons below allow equality within the date tolerance, since both sides are fractions
    // of a day.
    const qint64 first = startMinutes() + (qint64(d_.dayPlanner->TopRow()) - 1) * increment;
    const double from = first / double(kMinutesPerDay);
    const double to = (first + (d_.dayPlanner->GetVisibleRowCount() - 1) * increment) / double(kMinutesPerDay);
    const bool afterFirst = mv::OleDate::equal(time, from) || from <= time;
    const bool beforeLast = mv::OleDate::equal(time, to) || time <= to;
    return afterFirst && beforeLast;
  }
  return false;
}

bool GridGeometry::isDayVisible(double date) {
  if (date < d_.settings.MinDate || date > d_.settings.MaxDate) return false;
  const qint32 m = mode();
  switch (m) {
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalRoomLeftTimeTop:
      // These views have rooms and times but no day axis, so no date is visible in them even when
      // it lies in the range.
      return false;
    case vmcMonth: {
      if (!d_.month) return false;
      const QDate day = mv::OleDate::toDate(date);
      return day.month() == d_.month->Month() && day.year() == d_.month->Year();
    }
    case vmcList:
      return d_.dayPlanner && mv::OleDate::equal(date, d_.dayPlanner->DisplayDate());
    default: {
      const qint64 first = wholeDays(firstVisibleDay());
      const qint64 last = first + visibleDayCount() - 1;
      const qint64 day = wholeDays(date);
      return day - first >= 0 && last - day >= 0;
    }
  }
}

bool GridGeometry::isRoomVisible(const QVariant& room) {
  const qint32 r = rooms();
  const qint32 index = d_.rooms ? d_.rooms->GetIndex(room.toString()) : 0;
  // Rejects a room that has no position from 1 to the count, so the range tests below work with
  // real positions only.
  if (index < 1 || index > r) return false;
  const qint32 m = mode();
  const qint32 first = firstVisibleRoom();
  switch (m) {
    case vmcNormalDayRoomTopTimeLeft:
    case vmcNormalDayRoomLeftTimeTop: {
      const qint32 count = visibleRoomCount();
      if (count >= r) return true;
      // The rooms in view run on into the next day.
      if (first + count > r) return index >= first || index <= (first + count) % r - 1;
      return first <= index && index <= first + count - 1;
    }
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayLeftRoomTopNoTime:
    case vmcNormalDayTopRoomLeftNoTime:
      return first <= index && index <= first + visibleRoomCount() - 1;
    default:
      return false;
  }
}

// ---- Pixel to cell ----

double GridGeometry::timeOfMinutes(qint64 minutes) const {
  // A time of day, as a formatted time reads back.
  return ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay / double(kMinutesPerDay);
}

qint32 GridGeometry::timeSlotOffset(double from, double to) const {
  return clamp32(quot(minutesOf(to) - minutesOf(from), d_.q.ScheduleIncrement()));
}

double GridGeometry::timeFromCor(qint32 x, qint32 y, bool inBounds) {
  const qint32 m = mode();
  const qint64 margin = leftMarginCor();
  const qint64 header = headerSize();
  const qint64 band = d_.q.EventHeaderHeight();
  if (inBounds) {
    if (x < margin || y < header + band) return -2;
    // The time alone does not tell whether a point lies right of the last column, so that is
    // tested here. With the time across, the check against the end of the day covers that edge.
    if (isTimeLeftView(m) && firstVisibleColumn() + quot(x - margin, columnWidth()) >= totalColumnCount()) return -2;
  }
  const qint64 increment = d_.q.ScheduleIncrement();
  qint64 minutes = 0;
  if (isTimeTopView(m)) {
    minutes = minutesOf(firstVisibleTime()) + quot(x - margin, columnWidth()) * increment;
  } else if (isTimeLeftView(m)) {
    // The first row's top pixel still counts as the band. With a header of 20 and a band of 30, y
    // = 50 gives -1 and y = 51 the first visible slot. An inBounds call also lets y = 50 through,
    // as it rejects only smaller values.
    if (y <= header + band) return -1;
    minutes = minutesOf(firstVisibleTime()) + quot(y - header - band, rowHeight()) * increment;
  } else if (m == vmcList && d_.dayPlanner) {
    const double time = d_.dayPlanner->GetTimeFromCor(y);
    return time >= endTime() || mv::OleDate::equal(time, endTime()) ? -2 : time;
  } else {
    return -2;
  }
  // At or after the end of the grid day there is no time.
  if (minutes >= minutesOf(endTime())) return -2;
  return timeOfMinutes(minutes);
}

double GridGeometry::placeTimeFromCor(qint32 x, qint32 y, qint32 grab, bool cutStart) {
  const qint32 m = mode();
  const bool down = isTimeLeftView(m);
  if (!down && !isTimeTopView(m)) return timeFromCor(x, y);
  // x and y are where the item's box starts, and grab is how far the pointer lies from there along
  // the time axis, so y + grab or x + grab is the pointer itself.
  const qint64 cells = timeCellFromCor(x, y);
  // The pointer over the band (the first row's top pixel is a row), or an item not cut whose
  // start cell went above the first row shown, where its top edge lies in the band.
  const qint64 band = qint64(headerSize()) + d_.q.EventHeaderHeight();
  if (down && (qint64(y) + grab < band || (!cutStart && cells < 0))) return -1;
  const qint64 first = minutesOf(firstVisibleTime());
  const qint64 increment = d_.q.ScheduleIncrement();
  const qint64 end = minutesOf(endTime());
  // Cells before the first visible one are negative and lead to earlier times: from 9:00, -3 cells
  // of 15 minutes give 8:15. Midnight is the limit, so from 0:30 the same -3 cells give 0:00.
  qint64 minutes = std::max<qint64>(0, first + cells * increment);
  if (minutes >= end) {
    // Past the grid's day no time lies under the pointer. With the time across, an item held by
    // the pixel its box starts with (in the cell before its own) can have its place past the end
    // while the pointer is on the last cell: it ends with the day, as any item running past it.
    const qint64 pointer = down ? timeCellFromCor(x, y + grab) : timeCellFromCor(x + grab, y);
    if (first + pointer * increment >= end) return -2;
    // With a day from 8:00 to 18:00 unscrolled at 15 minutes, a box at cell 40 would start at
    // 1080, the end itself. If the pointer is still on cell 39, the start becomes 1065, or 17:45.
    minutes = end - increment;
  }
  return timeOfMinutes(minutes);
}

double GridGeometry::cellTimeFromCor(qint32 x, qint32 y) {
  // With the time on the left and no grab, placeTimeFromCor differs from timeFromCor at that pixel
  // only.
  return isTimeLeftView(mode()) ? placeTimeFromCor(x, y, 0, false) : timeFromCor(x, y);
}

double GridGeometry::dropTimeFromCor(qint32 x, qint32 y, qint32 grab, bool cutStart, qint32 length) {
  // First the place under the pointer, then the shift that keeps the item's length inside the day.
  // The values -1 and -2 come through unchanged, so callers must still test for them.
  return timeInGridDay(placeTimeFromCor(x, y, grab, cutStart), length);
}

qint64 GridGeometry::timeCellFromCor(qint32 x, qint32 y) {
  const bool down = isTimeLeftView(mode());
  const qint64 start = down ? qint64(headerSize()) + d_.q.EventHeaderHeight() : qint64(leftMarginCor());
  // Counts from the first visible cell. Rounding down keeps the cells before it apart from it: at
  // a row height of 20, the pixel just above the first row is cell -1 and the row's own top pixel
  // is cell 0.
  return floorQuot((down ? y : x) - start, down ? rowHeight() : columnWidth());
}

qint64 GridGeometry::timeCellOf(double time) {
  // Uses the same numbering as timeCellFromCor, so the two can be compared; a time scrolled off
  // before the first visible one gives a negative cell.
  return floorQuot(minutesOf(time) - minutesOf(firstVisibleTime()), d_.q.ScheduleIncrement());
}

bool GridGeometry::pointInGrid(qint32 x, qint32 y) {
  const qint32 m = mode();
  const qint64 margin = leftMarginCor();
  const qint64 header = headerSize();
  if (x < margin || y < header + d_.q.EventHeaderHeight()) return false;
  // Only -2 means outside. The -1 that timeFromCor gives for the first row's top pixel still
  // counts as a point in the grid.
  if (!noTime(m)) return timeFromCor(x, y, true) != -2;
  // Views without a time axis: the point must lie on a cell of the grid.
  const qint64 column = firstVisibleColumn() + quot(x - margin, columnWidth());
  qint64 row = firstVisibleRow() + quot(y - header, rowHeight());
  if (m == vmcNormalDayLeftRoomTopNoTime) --row;  // rows counted from 1 in this view
  return column < totalColumnCount() && row < totalRowCount();
}

double GridGeometry::dayFromCor(qint32 x, qint32 y, bool inBounds) {
  const qint32 m = mode();
  // A view with a room axis but no rooms has no cells to measure, so the first date stands in.
  // Returning here also keeps dayOnAxis from dividing by 0 rooms.
  if (m != vmcNormalDayTopTimeLeft && m != vmcNormalDayLeftTimeTop && rooms() == 0) return d_.settings.MinDate;
  if (inBounds && !pointInGrid(x, y)) return 0;
  const double date = dayOnAxis(x, y);
  if (date == kAnyDay) return date;
  const double maxDate = d_.settings.MaxDate;
  // A date equal to the last one within the tolerance is returned as exactly that date, so
  // rounding cannot push it over the limit. Dates truly past it become 0, the value for no day.
  if (mv::OleDate::equal(date, maxDate)) return maxDate;
  return date > maxDate ? 0 : date;
}

double GridGeometry::placeDayFromCor(qint32 x, qint32 y) {
  if (mode() != vmcNormalDayTopTimeLeft || x >= leftMarginCor()) return dayFromCor(x, y);
  return placeDayOnAxis(x, y);
}

double GridGeometry::placeDayOnAxis(qint32 x, qint32 y) {
  const qint64 margin = leftMarginCor();
  if (mode() != vmcNormalDayTopTimeLeft || x >= margin) return dayOnAxis(x, y);
  // Left of the grid the days count back: at any column width, the pixel just before the margin is
  // the day before the first visible one. That day can lie before MinDate, which dayInRange is
  // there to tell.
  return firstVisibleDay() + floorQuot(x - margin, columnWidth());
}

bool GridGeometry::dayInRange(qint32 x, qint32 y) {
  const qint32 m = mode();
  // Where the view has no day axis, or no rooms to lay days out with, there is nothing to exceed,
  // so the answer is true.
  if (m == vmcNormalRoomTopTimeLeft || m == vmcNormalRoomLeftTimeTop) return true;
  if (m != vmcNormalDayTopTimeLeft && m != vmcNormalDayLeftTimeTop && rooms() == 0) return true;
  const double date = placeDayOnAxis(x, y);
  if (date == kAnyDay) return false;
  constexpr double kTolerance = mv::OleDate::kTolerance;
  return date > d_.settings.MinDate - kTolerance && date < d_.settings.MaxDate + kTolerance;
}

double GridGeometry::dayOnAxis(qint32 x, qint32 y) {
  const qint32 m = mode();
  const qint64 r = rooms();
  const qint64 margin = leftMarginCor();
  const qint64 header = headerSize();
  switch (m) {
    case vmcNormalDayTopTimeLeft:
      return firstVisibleDay() + quot(x - margin, columnWidth());
    case vmcNormalDayRoomTopTimeLeft: {
      const qint64 colW = columnWidth();
      // Adds the width of the first day's rooms that are scrolled off, so that days begin on
      // multiples of colW * r. With 3 rooms of 50, first column 7 and x 110 past the margin: 7 % 3
      // = 1 hidden column, (110 + 50) / 150 = 1, the next day.
      return firstVisibleDay() + quot(x + (firstVisibleColumn() % r) * colW - margin, colW * r);
    }
    case vmcNormalDayLeftTimeTop:
      return firstVisibleDay() + quot(y - header, rowHeight());
    case vmcNormalDayRoomLeftTimeTop: {
      const qint64 rowH = rowHeight();
      return firstVisibleDay() + quot(y + (firstVisibleRoom() - 1) * rowH - header, rowH * r);
    }
    case vmcNormalDayLeftRoomTopNoTime:
      if (y < header) return kAnyDay;
      return firstVisibleDay() + quot(y - header, rowHeight());
    case vmcNormalDayTopRoomLeftNoTime:
      if (x < margin) return kAnyDay;
      return firstVisibleDay() + quot(x - margin, columnWidth());
    case vmcMonth:
      // The pixel plays no part here: the answer is the day selected in the month control.
      return d_.month ? mv::OleDate::fromDate(QDate(d_.month->Year(), d_.month->Month(), d_.month->SelDay())) : 0;
    case vmcList:
      return d_.dayPlanner ? d_.dayPlanner->DisplayDate() : 0;
    default:
      return kAnyDay;
  }
}

qint32 GridGeometry::roomFromCor(qint32 x, qint32 y, bool inBounds) {
  const qint32 m = mode();
  const qint64 r = rooms();
  if (m == vmcNormalDayTopTimeLeft || m == vmcNormalDayLeftTimeTop || r == 0) return 0;
  if (inBounds && !pointInGrid(x, y)) return 0;
  const qint64 margin = leftMarginCor();
  const qint64 header = headerSize();
  const qint64 first = firstVisibleRoom();
  const qint64 rest = r - first + 1;
  qint64 room = 0;
  switch (m) {
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayLeftRoomTopNoTime:
      // The room number is not limited to the rooms there are, so right of the last column it runs
      // past the count unless the caller asks for inBounds.
      if (x >= margin) room = quot(x - margin, columnWidth()) + first;
      break;
    case vmcNormalDayRoomTopTimeLeft:
      if (x >= margin) {
        const qint64 colW = columnWidth();
        // Moves the origin back to room 1 of the first day, then wraps. With 3 rooms of 50 and
        // room 2 first, rest is 2: x 10 past the margin gives (10 + 150 - 100) / 50 = 1 and so
        // room 2, and x 110 gives 3 % 3 + 1 = room 1 of the next day.
        room = quot(x + r * colW - margin - rest * colW, colW) % r + 1;
      }
      break;
    case vmcNormalRoomLeftTimeTop:
      room = quot(y - header, rowHeight()) + first;
      break;
    case vmcNormalDayRoomLeftTimeTop:
      if (y >= header) {
        const qint64 rowH = rowHeight();
        room = quot(y + r * rowH - header - rest * rowH, rowH) % r + 1;
      }
      break;
    case vmcNormalDayTopRoomLeftNoTime:
      if (y >= header) room = quot(y - header, rowHeight()) + first;
      break;
    default:
      break;
  }
  return clamp32(room);
}

qint32 GridGeometry::columnFromCor(qint32 x, qint32 y) {
  const qint32 m = mode();
  const double minDate = d_.settings.MinDate;
  switch (m) {
    case vmcNormalDayLeftTimeTop:
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop:
      return timeSlotOffset(startTime(), timeFromCor(x, y)) + 1;
    case vmcNormalDayTopTimeLeft: {
      // A pixel just below the band is used in place of y, so the pointer's height does not affect
      // which day column is found.
      const qint32 below = clamp32(qint64(headerSize()) + d_.q.EventHeaderHeight() + 1);
      return clamp32(wholeDays(dayFromCor(x, below)) - wholeDays(minDate) + 1);
    }
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayLeftRoomTopNoTime:
      return roomFromCor(x, y);
    case vmcNormalDayRoomTopTimeLeft: {
      const qint64 r = rooms();
      if (r == 0) return 0;
      const qint64 colW = columnWidth();
      const qint64 day = wholeDays(firstVisibleDay()) +
                         quot(x + (firstVisibleColumn() % r) * colW - leftMarginCor(), colW * r);
      // Columns count from 1 across the whole range: room 2 on the third day with 3 rooms is 2 + 3
      // * 2 = 8.
      return clamp32(roomFromCor(x, y) + r * (day - wholeDays(minDate)));
    }
    case vmcNormalDayTopRoomLeftNoTime:
      return clamp32(wholeDays(dayFromCor(x, y)) - wholeDays(firstVisibleDay()) + 1);
    default:
      return 0;
  }
}

qint32 GridGeometry::rowFromCor(qint32 x, qint32 y) {
  const qint32 m = mode();
  const qint64 header = headerSize();
  qint64 offset = 0;
  switch (m) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayRoomTopTimeLeft:
      offset = timeSlotOffset(firstVisibleTime(), timeFromCor(x, y));
      break;
    case vmcNormalDayLeftTimeTop:
    case vmcNormalDayLeftRoomTopNoTime: {
      const double day = dayFromCor(x, y);
      // dayFromCor gives 0 past the last date; without this test the difference would be a huge
      // negative row. Such a point falls back to the first visible row.
      offset = day == 0 ? 0 : wholeDays(day) - wholeDays(firstVisibleDay());
      break;
    }
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayTopRoomLeftNoTime:
      // Keeps a point below the last room on the last row. With 10 rooms and first visible row 7
      // the offset is at most 2, and adding the scroll position below gives row 9, the last one
      // counted from 0.
      offset = std::min<qint64>(quot(y - header, rowHeight()), qint64(rooms()) - (firstVisibleRow() + 1));
      break;
    case vmcNormalDayRoomLeftTimeTop:
      offset = std::min<qint64>(quot(y - header, rowHeight()),
                                qint64(rooms()) * totalDayCount() - (firstVisibleRow() + 1));
      break;
    default:
      return 0;
  }
  return clamp32(offset + scrollValues().v);
}

qint32 GridGeometry::colFromCor(qint32 x, qint32 y) {
  const qint32 m = mode();
  const qint64 margin = leftMarginCor();
  qint64 offset = 0;
  switch (m) {
    case vmcNormalDayTopTimeLeft:
    case vmcNormalDayTopRoomLeftNoTime:
      offset = wholeDays(dayFromCor(x, y)) - wholeDays(firstVisibleDay());
      break;
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalDayLeftRoomTopNoTime:
      offset = quot(x - margin, columnWidth());
      break;
    case vmcNormalDayRoomTopTimeLeft:
      offset = dayFromCor(x, y) == 0 ? 0 : quot(x - margin, columnWidth());
      break;
    case vmcNormalDayLeftTimeTop:
    case vmcNormalRoomLeftTimeTop:
    case vmcNormalDayRoomLeftTimeTop:
      offset = timeSlotOffset(firstVisibleTime(), timeFromCor(x, y));
      break;
    default:
      return 0;
  }
  // The offset counts from the first visible column, so the scroll position makes it a column of
  // the whole grid. It counts from 0, while columnFromCor counts from 1.
  return clamp32(offset + scrollValues().h);
}

std::shared_ptr<CCategoryEl> GridGeometry::categoryFromCor(qint32 x) {
  if (!d_.settings.CategoryBar || d_.q.SelTab() != 1 || !d_.categories) return nullptr;
  const qint64 start = d_.state.layout.TimeMarginWidth;
  const qint64 width = d_.settings.CategoryBarWidth;
  if (x < start || width <= 0) return nullptr;
  // A pixel on the border between two bars belongs to the left one.
  const qint64 position = std::max<qint64>(1, ceilDiv(x - start, width));
  if (position > d_.categories->Count()) return nullptr;
  return d_.categories->Item(QVariant(static_cast<qint32>(position)));
}

namespace {
std::shared_ptr<CProviderEl> providerAt(const CProviderCol& providers, qint64 x, qint64 start, qint64 width) {
  if (width <= 0 || x < start) return nullptr;
  const qint64 position = std::max<qint64>(1, ceilDiv(x - start, width));
  // The block can be wider than its bars when the caption needs the space, so a pixel inside it
  // may belong to no provider.
  if (position > providers.Count()) return nullptr;
  return providers.Item(QVariant(static_cast<qint32>(position)));
}
}  // namespace

std::shared_ptr<CProviderEl> GridGeometry::providerAvailableFromCor(qint32 x) {
  if (!isTimeLeftView(mode()) || !d_.settings.ShowProviderAvailableTime || d_.q.SelTab() != 2 || !d_.providers)
    return nullptr;
  const qint64 start = d_.state.layout.TimeMarginWidth;
  if (x < start || x > leftMarginCor() || x > start + providerAvailableWidth()) return nullptr;
  return providerAt(*d_.providers, x, start, d_.settings.ProviderBarWidth);
}

std::shared_ptr<CProviderEl> GridGeometry::providerScheduledFromCor(qint32 x) {
  if (!isTimeLeftView(mode()) || !d_.settings.ShowProviderScheduledTime || d_.q.SelTab() != 2 || !d_.providers)
    return nullptr;
  // The scheduled bars follow the available ones. When those are not shown their width is 0, and
  // this block starts right after the time labels.
  const qint64 start = qint64(d_.state.layout.TimeMarginWidth) + providerAvailableWidth();
  if (x < start || x > leftMarginCor() || x > start + providerScheduledWidth()) return nullptr;
  return providerAt(*d_.providers, x, start, d_.settings.ProviderBarWidth);
}

qint64 GridGeometry::lastDayOf(const CScheduleEl& item) {
  // A multi-day item ends on its end date, the day its list entry and its drawn box end on; an
  // all-day one too, as its stored length still spans its days while its Length reads 0.
  if (item.IsActivity()) return wholeDays(item.EndDate());
  qint64 day = wholeDays(item.StartDate());
  if (item.IsEvent()) return day;
  // The end instant, to the millisecond; an end at midnight belongs to the day before.
  const qint64 endMs = std::llround(item.StartTimeValue() * kMsPerDay) + qint64(item.Length()) * 60000;
  // An item at 23:00 for 120 minutes ends 25 hours after its day began, which adds 1 day. One at
  // 22:00 for 120 minutes ends on exactly 24 hours: 1 is added here and taken off again below, so
  // it stays on its own day.
  day += endMs / kMsPerDay;
  if (endMs % kMsPerDay == 0) day -= 1;
  return day;
}

qint32 GridGeometry::daysOf(const CScheduleEl& item) {
  // The lower limit covers an item of length 0 at midnight, whose last day comes out as the day
  // before its start; it still counts as 1 day.
  return clamp32(std::max<qint64>(1, lastDayOf(item) - wholeDays(item.StartDate()) + 1));
}

qint32 GridGeometry::apptPos(const CScheduleEl& item, bool start) const {
  // Gives the item's place along the axis of days and rooms for its first or last day, or -1 where
  // it has none. The base differs by view: the two views without a time axis count from 1, the
  // others from 0.
  const qint64 day = start ? wholeDays(item.StartDate()) : lastDayOf(item);
  const qint64 days = day - wholeDays(d_.settings.MinDate);
  const qint32 m = mode();
  if (m == vmcNormalDayTopTimeLeft || m == vmcNormalDayLeftTimeTop) return clamp32(days);
  if (m == vmcNormalDayTopRoomLeftNoTime) return clamp32(days + 1);
  if (m >= vmcMonth) return -1;
  // ResolveRoom's answer, asked of its table directly: this runs twice per item per repaint.
  const qint32 room = d_.rooms ? d_.roomPositions.of(*d_.rooms, item.Room()) : 0;
  if (room == 0) return -1;
  switch (m) {
    case vmcNormalRoomTopTimeLeft:
    case vmcNormalRoomLeftTimeTop:
      return room - 1;
    case vmcNormalDayRoomTopTimeLeft:
    case vmcNormalDayRoomLeftTimeTop:
      // The same numbering as the scroll position: room 2 of 3, two days after MinDate, gives 1 +
      // 3 * 2 = 7.
      return clamp32(room - 1 + qint64(rooms()) * days);
    default:  // view 6
      return room;
  }
}

// ---- Cell to pixel ----

qint32 GridGeometry::columnLeft(qint32 column) {
  // With a margin of 60, first visible column 7 and columns of 50, column 9 starts at 60 + 2 * 50
  // = 160. A column scrolled off gets a pixel left of the grid, so callers have to clip.
  return clamp32(qint64(leftMarginCor()) + (qint64(column) - firstVisibleColumn()) * columnWidth());
}

qint32 GridGeometry::rowTop(qint32 row) {
  // Rows from 0 as the selector counts them, also in view 6 where the first visible row is 1-based.
  const qint64 first = firstVisibleRow() - (mode() == vmcNormalDayLeftRoomTopNoTime ? 1 : 0);
  // With a header of 20, a band of 30, first row 3 and rows of 20, row 5 starts at 50 + 2 * 20 =
  // 90.
  return clamp32(qint64(headerSize()) + d_.q.EventHeaderHeight() + (qint64(row) - first) * rowHeight());
}
