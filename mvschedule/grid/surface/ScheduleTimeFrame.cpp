// The time frame and view properties: date range, grid day, increment, view mode, zoom, cell
// sizes, scroll switches, the selector, the selected item, the first day of the week and the tab.
#include <QScrollBar>
#include <cmath>

#include "mvschedule/grid/interaction/InPlaceEditor.h"
#include "mvschedule/grid/interaction/ScrollController.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/ScheduleTimeRules.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/Numeric.h"
#include "platform/OleDate.h"

namespace {

// Dates compare by whole days: the times of day do not count.
double wholeDay(double date) { return std::floor(date); }

constexpr qint32 kMinutesPerDay = 1440;

// Minutes from midnight to the time of day of a value, to the whole minute.
qint32 minutesOfDay(double value) {
  // Seconds are dropped: 0.3125 is 07:30 and gives 7 * 60 + 30 = 450.
  const QTime time = mv::OleDate::toTime(value);
  return time.hour() * 60 + time.minute();
}

}  // namespace

// ---- Date range ----

void Schedule::setMinDate(double value) {
  ScheduleContext& d = *d_;
  if (d.printing()) return;
  // Thrown before anything is stored, so a refused date leaves the range as it was. The same day
  // as MaxDate is accepted and makes a one-day range.
  if (wholeDay(value) > wholeDay(d.settings.MaxDate)) throw ResError(401);
  const double date = mv::model::datePart(value);
  if (mv::OleDate::equal(date, d.settings.MinDate)) return;
  d.report("MinDate", "[Let]", [&] {
    // Marked stale before the refresh below, so that the repaint does not rely on what was cached
    // for the old range.
    d.cache.SetDirty();
    d.settings.MinDate = date;
    if (d.month) d.month->SetMinMaxDate(d.settings.MinDate, d.settings.MaxDate);
    d.refresh();
    if (d.viewMode() == vmcList && d.dayPlanner) d.dayPlanner->SetMinMaxDate(d.settings.MinDate, d.settings.MaxDate);
  });
  d.notify("MinDate");
}

void Schedule::setMaxDate(double value) {
  ScheduleContext& d = *d_;
  if (d.printing()) return;
  if (wholeDay(value) < wholeDay(d.settings.MinDate)) throw ResError(403);
  // Compared by whole days, so a time of day on the last permitted date does not make it too late.
  if (wholeDay(value) > mv::model::kMaxDate) throw mv::model::maxDateError();
  const double date = mv::model::datePart(value);
  if (mv::OleDate::equal(date, d.settings.MaxDate)) return;
  d.report("MaxDate", "[Let]", [&] {
    d.cache.SetDirty();
    d.settings.MaxDate = date;
    if (HostedView* view = d.currentHostedView()) view->SetMinMaxDate(d.settings.MinDate, d.settings.MaxDate);
    d.refresh();
  });
  d.notify("MaxDate");
}

// Moves both ends in one step, comparing only the new pair with each other. With the single
// setters the order matters: while the range is 37257 to 37621, setMinDate(37622) throws, so a
// move to a later year has to set MaxDate first. Unlike those setters, this does its work even
// when the range is unchanged, and it calls no notify.
void Schedule::SetMinMaxDate(double dtMinDate, double dtMaxDate) {
  ScheduleContext& d = *d_;
  if (d.printing()) return;
  if (wholeDay(dtMaxDate) < wholeDay(dtMinDate)) throw ResError(400);
  // The same last date as MaxDate: later dates cannot be items' start dates.
  if (wholeDay(dtMaxDate) > mv::model::kMaxDate) throw mv::model::maxDateError();
  d.report("SetMinMaxDate", "", [&] {
    d.cache.SetDirty();
    d.settings.MinDate = mv::model::datePart(dtMinDate);
    d.settings.MaxDate = mv::model::datePart(dtMaxDate);
    if (d.month) d.month->SetMinMaxDate(d.settings.MinDate, d.settings.MaxDate);
    d.setupViewMode();
    d.refresh();
  });
}

// ---- Grid day ----

QString Schedule::StartTime() const {
  // 0.5625 reads "01:30 PM" with Hour12 and "13:30" otherwise; the AP in the pattern is what makes
  // Qt count hh in twelve hours.
  const QTime time = mv::OleDate::toTime(d_->settings.StartTime);
  return time.toString(d_->settings.TimeFormat == Hour12 ? QStringLiteral("hh:mm AP") : QStringLiteral("hh:mm"));
}

void Schedule::setStartTime(const QString& value) {
  ScheduleContext& d = *d_;
  if (d.printing()) return;
  // Converted before anything is stored, so an error thrown here leaves the old start time in
  // place.
  const double startTime = mv::surface::checkedStartTime(value);
  if (mv::OleDate::equal(startTime, d.settings.StartTime)) return;
  d.report("StartTime", "[Let]", [&] {
    d.cache.SetDirty();
    d.settings.StartTime = startTime;
    // The grid day may not run past midnight. A start of 08:00 leaves 1440 - 480 = 960 minutes,
    // less than the 1440 of a 24-hour day, so the length becomes 16; 08:30 leaves 930 and gives
    // 15, the half hour being dropped. StartTime must be stored by now, because setDayLength
    // checks the new length against it.
    const qint32 minutesLeft = kMinutesPerDay - minutesOfDay(startTime);
    if (minutesLeft < d.settings.DayLength * 60) setDayLength(minutesLeft / 60);
    d.refresh();
    if (d.viewMode() == vmcMonth && d.month) d.month->setSetting("DefaultStartTime", startTime);
    if (d.viewMode() == vmcList && d.dayPlanner) d.dayPlanner->setSetting("StartTime", startTime);
  });
  d.notify("StartTime");
}

// A stored length of 0 or less reads as one hour, so callers never get an empty grid day.
qint32 Schedule::DayLength() const { return d_->settings.DayLength <= 0 ? 1 : d_->settings.DayLength; }

void Schedule::setDayLength(qint32 value) {
  ScheduleContext& d = *d_;
  if (d.printing()) return;
  mv::surface::checkDayLength(value, d.settings.StartTime);
  // Comes before the equality test, so setting the present length again still makes the cache
  // stale.
  d.cache.SetDirty();
  if (value == d.settings.DayLength) return;
  d.report("DayLength", "[Let]", [&] {
    if (d.viewMode() == vmcList && d.dayPlanner) d.dayPlanner->setSetting("DayLength", value);
    d.settings.DayLength = value;
    d.refresh();
  });
  d.notify("DayLength");
}

ScheduleIncrementConstants Schedule::ScheduleIncrement() const {
  // A stored increment of 0 or less reads as 30 minutes.
  const qint32 stored = d_->settings.ScheduleIncrement;
  return static_cast<ScheduleIncrementConstants>(stored <= 0 ? 30 : stored);
}

void Schedule::setScheduleIncrement(ScheduleIncrementConstants value) {
  ScheduleContext& d = *d_;
  if (d.printing()) return;
  // The adjusted increment is what gets compared and stored, so a value that adjusts to the
  // present one changes nothing.
  const auto increment = static_cast<ScheduleIncrementConstants>(Globals::GetScheduleIncrement(value, 30));
  if (increment == d.settings.ScheduleIncrement) return;
  d.report("ScheduleIncrement", "[Let]", [&] {
    d.settings.ScheduleIncrement = increment;
    // SetupFont writes layout values that the painters read, so it has to run before the refresh.
    d.setupFont();
    d.cache.SetDirty();
    d.refresh();
    if (d.viewMode() == vmcMonth && d.month) d.month->setSetting("DefaultLength", static_cast<qint32>(increment));
    if (d.viewMode() == vmcList && d.dayPlanner)
      d.dayPlanner->setSetting("ScheduleIncrement", static_cast<qint32>(increment));
  });
  d.notify("ScheduleIncrement");
}

// ---- View mode and zoom ----

void Schedule::setViewMode(ViewModeConstants value) {
  ScheduleContext& d = *d_;
  // There is no early return for an unchanged mode: setting the same one again still rebuilds the
  // view, resets the selector and raises ViewModeChange.
  if (d.printing()) return;
  // An unknown mode falls back to the first view without an error. The test relies on
  // vmcNormalDayTopTimeLeft and vmcList being the lowest and highest enumerators.
  const auto mode = value >= vmcNormalDayTopTimeLeft && value <= vmcList ? value : vmcNormalDayTopTimeLeft;
  // What was typed in the edit box is kept before the grid under it goes.
  d.inPlaceEditor().SaveDisplayText();
  d.report("ViewMode", "[Let]", [&] {
    d.cache.SetDirty();
    // Has to be saved before the next line overwrites ViewMode; the entering and leaving steps
    // below both depend on it.
    d.state.layout.PreviousViewMode = d.settings.ViewMode;
    d.settings.ViewMode = mode;
    d.setupViewMode();
    if (d.items) d.items->RecalculateConflicts();
    const bool entered = mode != d.state.layout.PreviousViewMode;
    // Entering a hosted view shows its own date again, moved into the range.
    if (entered && mode == vmcMonth && d.month) {
      // The month is represented by its first day. If the range starts on 15 January 2002 and the
      // view shows that January, the 1st is moved to the 15th, which still selects January.
      // std::clamp needs MinDate not to exceed MaxDate, which the date setters ensure.
      const double first = mv::OleDate::fromDate(QDate(d.month->Year(), d.month->Month(), 1));
      const QDate shown = mv::OleDate::toDate(std::clamp(first, d.settings.MinDate, d.settings.MaxDate));
      d.month->SetCurDate(shown.month(), shown.year());
    } else if (entered && mode == vmcList && d.dayPlanner) {
      d.dayPlanner->setDisplayDate(
          mv::model::datePart(std::clamp(d.dayPlanner->DisplayDate(), d.settings.MinDate, d.settings.MaxDate)));
    }
    // The minimum applies to the zoomed width: 60 at 50 percent is 30, so a minimum of 40 would
    // set the width to 40. That call raises AfterColumnResize, which a host therefore receives
    // before ViewModeChange.
    if (mode < vmcMonth && ColumnWidth() * d.settings.Zoom / 100 < d.minColumnWidth()) setColumnWidth(d.minColumnWidth());
    // The switch starts the selector over at the first cell.
    d.state.selection.SelectedRow = 0;
    d.state.selection.SelectedCol = 0;
    d.state.selection.SelectedRowColCount = 0;
    // Refresh returns at once while this is set, so it is cleared before the layout and ShowDay
    // steps that follow.
    d.state.flags.RefreshSuspended = false;
    d.layoutChildren();
    // Leaving the month view or the day planner, the grid opens at the first day that view showed.
    const qint32 left = d.state.layout.PreviousViewMode;
    // The view just left is passed explicitly, since ViewMode already holds the new one.
    if (entered && mode < vmcMonth && (left == vmcMonth || left == vmcList))
      d.scrolling().ShowDay(d.geometry().firstVisibleDay(left));
  });
  // Passes the stored mode, so a host that asked for an unknown mode is told the one actually
  // used.
  d.events.raise<&Schedule::ViewModeChange>(d.settings.ViewMode);
  d.notify("ViewMode");
}

void Schedule::setZoom(qint32 value) {
  ScheduleContext& d = *d_;
  if (d.printing()) return;
  // Rounds down to a step of 25: 110 becomes 100 and 199 becomes 175. Values outside 25 to 200,
  // such as 20 or 250, become 100.
  const qint32 zoom = value >= 25 && value <= 200 ? value / 25 * 25 : 100;
  d.report("Zoom", "[Let]", [&] {
    const bool wasFull = d.settings.Zoom == 100;
    d.settings.Zoom = zoom;
    if (zoom == 100) {
      FontSlot& main = d.fonts[static_cast<int>(FontRole::Font)];
      // Repairs a missing base size of the main font, but only when the zoom was 100 already.
      if (wasFull && main.baseSize <= 0) main.baseSize = 8;
      for (FontSlot& slot : d.fonts)
        if (slot.font) slot.font->setPointSize(std::max(slot.baseSize, 1));
      d.state.flags.FontsReady = true;
    } else {
      // Header and margin texts are drawn only while the scaled fonts really changed size; the
      // last font that is set decides, as the painters read one flag for all.
      for (FontSlot& slot : d.fonts) {
        if (!slot.font) continue;
        // Held at 1 or more because QFont does not accept a point size of 0; a base of 1 at 25
        // percent would otherwise round to 0.
        const qint32 size = std::max(mv::roundToInt(slot.baseSize * zoom / 100.0), 1);
        slot.font->setPointSize(size);
        // A base of 1 stays 1 at 50 percent and so clears the flag. If no slot holds a font, the
        // flag keeps its earlier value.
        d.state.flags.FontsReady = size != slot.baseSize;
      }
    }
    if (d.viewMode() == vmcList && d.dayPlanner) d.dayPlanner->setSetting("Zoom", zoom);
    d.cache.SetDirty();
    d.setupFont();
    d.refresh();
  });
  d.notify("Zoom");
}

// ---- Cell sizes ----

qint32 Schedule::ColumnWidth() const {
  // Although const, this getter writes to the settings: a width below the minimum is raised in
  // place and stays raised, even if the minimum falls later.
  ScheduleContext& d = *d_;
  const qint32 smallest = d.minColumnWidth();
  if (d.settings.ColumnWidth < smallest) d.settings.ColumnWidth = smallest;
  return d.settings.ColumnWidth;
}

void Schedule::setColumnWidth(qint32 value) {
  ScheduleContext& d = *d_;
  if (d.printing()) return;
  d.report("ColumnWidth", "[Let]", [&] {
    // The event below carries this corrected width, not the argument. It is raised even when the
    // width did not change.
    d.settings.ColumnWidth = std::max(value, d.minColumnWidth());
    d.cache.SetDirty();
    d.refresh();
    d.events.raise<&Schedule::AfterColumnResize>(d.settings.ColumnWidth);
  });
  d.notify("ColumnWidth");
}

qint32 Schedule::RowHeight() const {
  ScheduleContext& d = *d_;
  const qint32 smallest = d.minRowHeight();
  // The same repair on reading as in ColumnWidth.
  if (d.settings.RowHeight < smallest) d.settings.RowHeight = smallest;
  return d.settings.RowHeight;
}

void Schedule::setRowHeight(qint32 value) {
  ScheduleContext& d = *d_;
  if (d.printing()) return;
  d.report("RowHeight", "[Let]", [&] {
    d.settings.RowHeight = std::max(value, d.minRowHeight());
    d.cache.SetDirty();
    d.refresh();
    d.events.raise<&Schedule::AfterRowResize>(d.settings.RowHeight);
  });
  d.notify("RowHeight");
}

void Schedule::setAllowScrollBars(bool value) {
  ScheduleContext& d = *d_;
  if (d.printing() || value == d.settings.AllowScrollBars) return;
  d.report("AllowScrollBars", "[Let]", [&] {
    d.settings.AllowScrollBars = value;
    d.cache.SetDirty();
    d.layoutChildren();
    // A hosted view receives the switch as a setting, and the grid's own bars keep their present
    // visibility.
    if (HostedView* view = d.currentHostedView()) {
      view->setSetting("AllowScrollBars", value);
    } else {
      d.hScroll->setVisible(value);
      d.vScroll->setVisible(value);
    }
    // Laid out again because the first pass ran before the bars were shown or hidden.
    d.layoutChildren();
  });
  d.notify("AllowScrollBars");
}

// ---- Week and tabs ----

void Schedule::setFirstDayOfWeek(qint32 value) {
  ScheduleContext& d = *d_;
  // 0 to 7 are kept; 9 or -1 becomes 1.
  const qint32 day = value >= 0 && value <= 7 ? value : 1;
  if (day == d.settings.FirstDayOfWeek) return;
  d.report("FirstDayOfWeek", "[Let]", [&] {
    d.settings.FirstDayOfWeek = day;
    if (d.month) d.month->setSetting("FirstDayOfWeek", day);
    if (d.dayPlanner) d.dayPlanner->setSetting("FirstDayOfWeek", day);
    // Both hosted views have the new day by now, but only a month view on show is repainted.
    if (d.viewMode() == vmcMonth && d.month) d.month->Refresh();
  });
  d.notify("FirstDayOfWeek");
}

qint32 Schedule::SelTab() const {
  const ScheduleSettings& s = d_->settings;
  // With both provider displays off there is no tab to select, hence 0. Otherwise 1 and 2 read as
  // stored and anything else reads as 1.
  if (!s.ShowProviderAvailableTime && !s.ShowProviderScheduledTime) return 0;
  return s.SelTab == 1 || s.SelTab == 2 ? s.SelTab : 1;
}

void Schedule::setSelTab(qint32 value) {
  ScheduleContext& d = *d_;
  // Compares with the stored value, not the getter's: on a new control SelTab already reads 1, yet
  // setting 1 replaces the stored 0 and repaints. The value is stored unchecked, as the getter
  // corrects it.
  if (value == d.settings.SelTab) return;
  d.report("SelTab", "[Let]", [&] {
    d.settings.SelTab = value;
    d.cache.SetDirty();
    d.refresh();
  });
  d.notify("SelTab");
}

// Asks the geometry rather than returning the height kept in the layout state.
qint32 Schedule::EventHeaderHeight() const { return d_->geometry().eventHeaderHeight(); }
