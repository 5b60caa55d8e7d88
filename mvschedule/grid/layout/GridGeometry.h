#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <utility>

#include "mvschedule/grid/surface/ScheduleSettings.h"

class CCategoryEl;
class CProviderEl;
class CScheduleEl;
class ScheduleContext;

// The grid of views 0 to 7 as numbers: counts, band and cell sizes, the visible range and the
// mapping between pixels of the drawing surface and dates, rooms, times, columns and rows. Every
// answer is a function of the control's settings, its private state and the two scroll values;
// the sizes that need text measuring are cached and recomputed only while their flag in the
// control's CDirtyCache is set. Nothing here paints, and nothing shows an error box: a zoomed cell
// is at least one pixel, so no count divides by zero.
//
// Conventions: pixels of the drawing surface; dates are day counts, times of day day fractions;
// a \ b truncates toward zero, ceil(a / b) is a \ b plus 1 when b does not divide a; rooms are
// 1-based. Special results: time -1 (the top header or the all-day band of views 0 to 2), time
// -2 (no time), date -3 (a view without a day axis), date 0 and room 0 (none).
class GridGeometry {
 public:
  explicit GridGeometry(ScheduleContext& context);

  // ---- Scroll values ----

  // The first visible column and row as the scroll bars' thumbs hold them (their meaning depends
  // on the view); 0 without bars. The one place the geometry reads them.
  struct ScrollValues {
    qint32 h = 0;
    qint32 v = 0;
  };
  ScrollValues scrollValues() const;

  // ---- Grid counts ----

  qint32 totalTimeCount();    // slots of the grid day
  qint32 totalDayCount();     // MinDate..MaxDate
  qint32 totalRoomCount() const;
  qint32 totalColumnCount();  // columns of the current view (8, 9: 0)
  qint32 totalRowCount();     // rows of the current view (8, 9: 0); never cached
  // The grid day: StartTime cut to its hour, and that plus DayLength hours (view 8: 0). The end
  // may be exactly 1.0.
  double startTime() const;
  double endTime() const;
  qint32 startMinutes() const;
  // Where a timed item of length minutes put at a time of day starts: that much earlier when it
  // would run past the end of the grid day, but not before the grid day starts. The band's time
  // (-1) and no time (-2) stay.
  double timeInGridDay(double time, qint32 length) const;

  // ---- Text and cell sizes ----

  qint32 textHeight(FontRole role = FontRole::Font) const;  // one line of "A", rounded
  qint32 textWidth(const QString& text, FontRole role = FontRole::Font) const;  // widest line, rounded
  qint32 eventItemHeight() const;  // one item row of the all-day band
  qint32 columnWidth();            // ColumnWidth zoomed, at least 1
  qint32 rowHeight();              // RowHeight zoomed, at least 1
  qint32 minColumnWidth();         // 2 x the point size of Font, halved in views 3 to 5; >= 2
  qint32 minRowHeight();           // a line of the time (0-2) or day/room (3-7) font + 4; >= 2
  qint32 clientWidth();            // the surface right of the left margin
  qint32 clientHeight();           // the surface below the header and the all-day band
  qint32 gridWidth();              // the columns from the first visible one on
  qint32 gridHeight();             // the rows from the first visible one on

  // ---- Bands ----

  qint32 headerSize();             // the band above the grid (0 while HideHeader)
  qint32 leftMarginCor();          // where the grid starts (0 while HideLeftMargin)
  qint32 dayHeaderSize();          // date headers: a height across, a width down
  qint32 roomHeaderSize();         // room headers: a height across, a width down
  qint32 dayHeaderTextHeight();
  qint32 roomHeaderTextHeight();
  qint32 categoryBarsSize();
  qint32 categoryOtherBarsSize(qint32 group);  // group 0: every category group
  qint32 providerAvailableWidth();
  qint32 providerScheduledWidth();
  // The all-day band's height in pixels (EventHeaderHeight), worked out again first when stale; 0
  // in the views without it and while AllowEventHeader is off.
  qint32 eventHeaderHeight();
  // Whether the view has the all-day band: views 0 to 2 with AllowEventHeader.
  bool bandShown() const;
  // The first and last day the all-day band is laid out for: the days in view, or while printing
  // the whole printed stretch.
  std::pair<double, double> bandDays();
  // The rows the all-day band needs for those days (views 0 to 2: activities and the most events
  // of one column); nothing in the views without the band.
  std::optional<qint32> bandEvents(double first, double last);
  bool tabsVisible() const;
  // Whether the control runs in a program rather than sitting in a form designer: the container's
  // "UserMode" property (a dynamic property of the control's parent widget); True when it has none.
  bool isUserMode() const;
  // Measures the time margin and raises RowHeight to the time font's line (the stored value,
  // without the setter's refresh and events); tells the rooms the day/room font size.
  void setupFont();

  // ---- Visible range (mode -1: the current view; the scroll values are the current ones) ----

  double firstVisibleTime(qint32 mode = -1);  // -2 where the view has no time axis
  double firstVisibleDay(qint32 mode = -1);   // 0 in views 1 and 4
  qint32 firstVisibleRoom();                  // 0 when none
  qint32 firstVisibleRow();
  qint32 firstVisibleColumn();
  qint32 visibleTimeCount();
  qint32 visibleDayCount();
  qint32 visibleRoomCount();
  qint32 visibleRowCount();
  qint32 visibleColumnCount();
  bool isTimeVisible(double time);
  bool isDayVisible(double date);
  bool isRoomVisible(const QVariant& room);

  // ---- Pixel to cell ----

  // With inBounds the point must lie in the grid proper, else the none value.
  double timeFromCor(qint32 x, qint32 y, bool inBounds = false);
  // The time a dragged item takes with its place at (x, y): the pointer less grab (whole cells)
  // along the time axis. The place's cell is timeCellFromCor's, so an item lands the cells the
  // pointer moved from its own, whichever pixels were pressed and released on. The band (-1)
  // takes an item cut at its start edge (cutStart) only where the pointer itself is over it, an
  // item not cut also where its start cell lies above the first row shown. Never before midnight.
  double placeTimeFromCor(qint32 x, qint32 y, qint32 grab, bool cutStart);
  // The time of the cell a gesture at (x, y) takes: timeFromCor's, except that the first row's top
  // pixel, on which the band's lower edge is drawn, is that row's (a drop takes it so too).
  double cellTimeFromCor(qint32 x, qint32 y);
  // The time an object of length minutes dropped with its place at (x, y) takes: placeTimeFromCor's,
  // that much earlier where it would run past the end of the grid day (timeInGridDay). What the
  // drag tip shows and what a drop adds.
  double dropTimeFromCor(qint32 x, qint32 y, qint32 grab, bool cutStart, qint32 length);
  // The cell along the time axis that holds the point, counted from the first one shown: the
  // cell's first pixel belongs to it, and cells before the first shown count negative.
  qint64 timeCellFromCor(qint32 x, qint32 y);
  // The cell of a time of day, counted the same way (the cell a time inside it lies in).
  qint64 timeCellOf(double time);
  double dayFromCor(qint32 x, qint32 y, bool inBounds = false);
  qint32 roomFromCor(qint32 x, qint32 y, bool inBounds = false);
  // The day a dragged item's place at (x, y) lies on: dayFromCor's, but left of the grid of view 0
  // whole columns count on into the days before the first one shown (a multi-day item held by a
  // later day of its box starts there), where dayFromCor counts toward the first.
  double placeDayFromCor(qint32 x, qint32 y);
  // The point lies on a day from MinDate to MaxDate, the day taken as the axis counts it (dayFromCor
  // answers the zero date past MaxDate, which no range test sees) and left of the grid of view 0 as
  // placeDayFromCor counts it; True in the views without days.
  bool dayInRange(qint32 x, qint32 y);
  // The point lies in the grid proper (the in-bounds demand of the lookups above): right of the
  // margin, below the header and the all-day band, on a time of the grid day or (views 6, 7) a cell.
  bool pointInGrid(qint32 x, qint32 y);
  qint32 columnFromCor(qint32 x, qint32 y);  // 1-based absolute column
  qint32 rowFromCor(qint32 x, qint32 y);     // absolute selector row (0-based)
  qint32 colFromCor(qint32 x, qint32 y);     // absolute selector column (0-based)
  std::shared_ptr<CCategoryEl> categoryFromCor(qint32 x);
  std::shared_ptr<CProviderEl> providerAvailableFromCor(qint32 x);
  std::shared_ptr<CProviderEl> providerScheduledFromCor(qint32 x);
  // The column (views 0-2, 6, 7) or row (3-5) of an item's start or end in the current view; -1
  // when it has none. The end lies on the item's last day (lastDayOf).
  qint32 apptPos(const CScheduleEl& item, bool start) const;
  // The day (a whole day count) an item ends on: a multi-day item's end date, timed or all-day;
  // its start day for a one-day all-day item; for a timed one the day of its end, an end at
  // midnight counted to the day before.
  static qint64 lastDayOf(const CScheduleEl& item);
  // The days an item covers, from its start day to lastDayOf; at least 1.
  static qint32 daysOf(const CScheduleEl& item);

  // ---- Cell to pixel (the inverses of the mapping above) ----

  // The left edge of an absolute column and the top edge of an absolute row in views 0 to 7, both
  // counted from 0 as colFromCor and rowFromCor count them; a column or row before the first
  // visible one lies left of the grid or above it.
  qint32 columnLeft(qint32 column);
  qint32 rowTop(qint32 row);

 private:
  qint32 mode() const;
  qint32 rooms() const;
  qint32 zoomed(qint32 size) const;
  // The bars of every provider, widened to the caption over them; 0 when not shown.
  qint32 providerWidth(bool shown, const QString& caption) const;
  // The day under a point as the axis counts it, past MaxDate too; -3 where there is none.
  double dayOnAxis(qint32 x, qint32 y);
  // The same as placeDayFromCor counts it.
  double placeDayOnAxis(qint32 x, qint32 y);
  double timeOfMinutes(qint64 minutes) const;
  qint32 timeSlotOffset(double from, double to) const;
  // The all-day band of views 0 to 2 from the items of the visible days, when marked stale.
  void calculateEventHeaderHeight();

  ScheduleContext& d_;

  // The cached sizes, valid while their flag in the control's CDirtyCache is clear.
  struct MetricCache {
    qint32 totalTimeCount = 0;
    qint32 totalDayCount = 0;
    qint32 totalColumnCount = 0;
    qint32 headerSize = 0;
    qint32 leftMarginCor = 0;
    qint32 dayHeaderSize = 0;
    qint32 roomHeaderSize = 0;
    qint32 categoryBarsSize = 0;
    qint32 providerAvailableWidth = 0;
    qint32 providerScheduledWidth = 0;
    qint32 minColumnWidth = 0;
    qint32 minRowHeight = 0;
  } cache_;
};
