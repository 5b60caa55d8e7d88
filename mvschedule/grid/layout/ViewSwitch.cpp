/*
 * Brings the surface for the current view mode to the front and puts the other two away. run()
 * first rewrites the columns of the multi-day items and the drag delay, then takes one of three
 * paths: month, day planner or grid. The two hosted paths take the first visible day from the
 * previous view mode, retire the other hosted view, load settings and collections with redrawing
 * off, show the widget and then restore the control's own AutoRedraw. step_ is raised along the
 * way so that an exception caught in run() can be reported with the stage it came from.
 */
#include "mvschedule/grid/layout/ViewSwitch.h"

#include <QGuiApplication>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <cmath>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/PaintedItemIndex.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CActivityCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/CDirtyCache.h"
#include "platform/ClockTimer.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

namespace {
// Stands for the day planner's ItemLineColor, which is always black.
constexpr const char* kBlack = nullptr;
}  // namespace

ViewSwitch::ViewSwitch(ScheduleContext& context) : d_(context) {}

// The left name is read from the control and the right one written to the month view. Where they
// differ, a control-side variant feeds the plain name, as MonthHeaderBackColor feeds
// HeaderBackColor and ScheduleIncrement feeds DefaultLength. Both are looked up as strings at run
// time, so the compiler does not catch a misspelled one. The static list is built on the first
// call and shared afterwards.
const std::vector<ViewSwitch::Copy>& ViewSwitch::monthSettings() {
  static const std::vector<Copy> settings = {
      {"AllowAdd", "AllowAdd"},
      {"AllowAddDialog", "AllowAddDialog"},
      {"AllowCopy", "AllowCopy"},
      {"AllowContactDrops", "AllowContactDrops"},
      {"AllowDelete", "AllowDelete"},
      {"AllowDragFromFile", "AllowDragFromFile"},
      {"AllowDragToFile", "AllowDragToFile"},
      {"AllowEdit", "AllowEdit"},
      {"AllowInterWindowDrop", "AllowInterWindowDrop"},
      {"AllowInPlaceEdit", "AllowInPlaceEdit"},
      {"AllowMove", "AllowMove"},
      {"AllowOtherDrops", "AllowOtherDrops"},
      {"AllowRowColTips", "AllowRowColTips"},
      {"AllowScrollBars", "AllowScrollBars"},
      {"AllowTaskDrops", "AllowTaskDrops"},
      {"AllowWeekMargin", "AllowWeekMargin"},
      {"MonthAppointmentEventColor", "AppointmentEventColor"},
      {"Background", "Background"},
      {"BlackOutColor", "BlackOutColor"},
      {"ConflictWarn", "ConflictWarn"},
      {"StartTime", "DefaultStartTime"},
      {"ScheduleIncrement", "DefaultLength"},
      {"DisplayDragTip", "DisplayDragTip"},
      {"MonthDisplayTime", "DisplayTime"},
      {"DragFormatDate", "DragFormatDate"},
      {"Enabled", "Enabled"},
      {"FirstDayOfWeek", "FirstDayOfWeek"},
      {"MonthHeaderBackColor", "HeaderBackColor"},
      {"MonthHeaderForeColor", "HeaderForeColor"},
      {"DayRoomFont", "HeaderFont"},
      {"MarginColor", "MarginColor"},
      {"MonthEvenBackColor", "BackColor"},
      {"MonthEvenForeColor", "ForeColor"},
      {"MonthOddBackColor", "MonthOddBackColor"},
      {"MonthOddForeColor", "MonthOddForeColor"},
      {"AllowMonthRepeatClick", "NavRepeatClick"},
      {"RightToLeft", "RightToLeft"},
      {"TextDisplay", "TextDisplay"},
      {"TimeFormat", "TimeFormat"},
      {"ToolTipTextDisplay", "ToolTipTextDisplay"},
      {"UseUnicode", "UseUnicode"},
      {"WeekMarginCaption", "WeekMarginCaption"},
  };
  return settings;
}

// The rows are applied from top to bottom, so moving one can change what the planner accepts. A
// row with kBlack on the left reads no property and hands over the colour 0.
const std::vector<ViewSwitch::Copy>& ViewSwitch::dayPlannerSettings() {
  static const std::vector<Copy> settings = {
      {"AllowActivities", "AllowActivities"},
      {"AllowAdd", "AllowAdd"},
      {"AllowAddDialog", "AllowAddDialog"},
      {"AllowCopy", "AllowCopy"},
      {"AllowContactDrops", "AllowContactDrops"},
      {"AllowDelete", "AllowDelete"},
      {"AllowDragFromFile", "AllowDragFromFile"},
      {"AllowDragToFile", "AllowDragToFile"},
      {"AllowEdit", "AllowEdit"},
      {"AllowInPlaceEdit", "AllowInPlaceEdit"},
      {"AllowEventHeader", "AllowEvents"},
      {"AllowInterWindowDrop", "AllowInterWindowDrop"},
      {"AllowMove", "AllowMove"},
      {"AllowOtherDrops", "AllowOtherDrops"},
      {"AllowScrollBars", "AllowScrollBars"},
      {"AllowTaskDrops", "AllowTaskDrops"},
      {"AllowWeekMargin", "AllowWeekMargin"},
      {"BackColor", "BackColor"},
      {"BlackOutColor", "BlackOutColor"},
      {"ConflictWarn", "ConflictWarn"},
      // The start first: it shortens the planner's day to fit, so the control's length (which
      // always fits its own start) is never refused against the planner's previous start.
      {"StartTime", "StartTime"},
      {"DayLength", "DayLength"},
      {"ListDisplayDayOfYear", "DisplayDayOfYear"},
      {"ListDisplayDoublePage", "DisplayDoublePage"},
      {"DisplayDragTip", "DisplayDragTip"},
      {"ListDisplayTimeScale", "DisplayTimeScale"},
      {"Enabled", "Enabled"},
      {"EventHeaderColor", "EventHeaderColor"},
      // The planner's week text numbers its day's week from the same first day as the month view.
      {"FirstDayOfWeek", "FirstDayOfWeek"},
      {"ForeColor", "ForeColor"},
      {"ListHeaderDateColor", "HeaderDateColor"},
      {"ListHeaderDayColor", "HeaderDayColor"},
      {"ListHeaderLineColor", "HeaderLineColor"},
      {"ListHeaderSubTitleColor", "HeaderSubTitleColor"},
      {"ListHeaderSubTitleText", "HeaderSubTitleText"},
      {"ListHeaderTitleColor", "HeaderTitleColor"},
      {"ListHeaderTitleLeftText", "HeaderTitleLeftText"},
      {"ListHeaderTitleRightText", "HeaderTitleRightText"},
      {"ListHilightBackColor", "HilightBackColor"},
      {kBlack, "ItemLineColor"},
      {"NoVertScroll", "NoVertScroll"},
      {"RightToLeft", "RightToLeft"},
      {"ScheduleIncrement", "ScheduleIncrement"},
      {"TextDisplay", "TextDisplay"},
      {"TimeFormat", "TimeFormat"},
      {"ToolTipTextDisplay", "ToolTipTextDisplay"},
      {"UseUnicode", "UseUnicode"},
      {"WeekMarginCaption", "WeekMarginCaption"},
      {"Zoom", "Zoom"},
  };
  return settings;
}

// pointSize() is a whole number, so a 9.5 point font loses its fraction here. CloneFont is told
// just bold or not bold, which cannot express weights such as DemiBold; setWeight puts the exact
// weight back.
QFont ViewSwitch::hostedFont(const QFont& font) {
  QFont clone = CloneFont(&font, font.bold(), font.pointSize());
  clone.setWeight(font.weight());
  return clone;
}

// A std::exception from any stage ends the switch and is reported here. Nothing is rolled back:
// what the earlier steps changed stays changed.
void ViewSwitch::run() {
  try {
    step_ = 1;
    setActivityColumns();
    step_ = 2;
    const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // The delay lies 50 ms past the double-click time, so a second click can still arrive before
    // the hold counts as a drag: 400 gives 450. An interval below 1 gives 250.
    if (d_.holdToDrag) d_.holdToDrag->setInterval(doubleClick < 1 ? 250 : doubleClick + 50);
    step_ = 3;
    switch (d_.viewMode()) {
      case vmcMonth:
        showMonth();
        break;
      case vmcList:
        showDayPlanner();
        break;
      default:
        showGrid();
        break;
    }
  } catch (const std::exception& e) {
    const auto [number, description] = mv::describeException(e);
    mv::showErrorBox(number, description + QStringLiteral("\r\nDebug: ") + QString::number(step_),
                     QStringLiteral("Schedule"), QStringLiteral("SetupViewMode"));
  }
}

// StartCol and EndCol change meaning with the view: dates in the two day-column views with time
// down the left and in both hosted views, the room's number in the room-column view with time down
// the left, and 0 in the rest. They are therefore rewritten on every switch, before a surface is
// shown.
void ViewSwitch::setActivityColumns() {
  if (!d_.items) return;
  CActivityCol& activities = d_.items->Activities();
  const qint32 mode = d_.viewMode();
  const bool dated = mode == vmcNormalDayTopTimeLeft || mode == vmcNormalDayRoomTopTimeLeft || mode >= vmcMonth;
  for (const auto& entry : activities) {
    if (!dated && mode != vmcNormalRoomTopTimeLeft) {
      entry->setStartCol(ActivityColValue::number(0));
      entry->setEndCol(ActivityColValue::number(0));
      continue;
    }
    const ItemKey key(entry->UniqueKey());
    // An entry whose key finds no item keeps the columns it had.
    if (!d_.items->Exists(key)) continue;
    const std::shared_ptr<CScheduleEl> item = d_.items->Item(key);
    if (dated) {
      entry->setStartCol(ActivityColValue::date(item->StartDate()));
      entry->setEndCol(ActivityColValue::date(item->EndDate()));
    } else {
      // An item names one room, so its first and last column are the same number.
      const double room = d_.q.ResolveRoom(item->Room());
      entry->setStartCol(ActivityColValue::number(room));
      entry->setEndCol(ActivityColValue::number(room));
    }
  }
}

void ViewSwitch::copySettings(HostedView& view, const std::vector<Copy>& settings) {
  for (const Copy& copy : settings) {
    QVariant value;
    // This compares the pointer, not text: kBlack is null and has to be caught before the name is
    // used to look up a property.
    if (copy.control == kBlack) {
      value = quint32(0);
    } else if (qstrcmp(copy.control, "StartTime") == 0) {
      value = d_.geometry().startTime();  // the time value, not its text
    } else {
      value = d_.q.property(copy.control);
      // An enum property arrives as a QVariant of its own enum type. It is passed on as a plain
      // int, so the view does not need to know that type.
      if (value.metaType().flags() & QMetaType::IsEnumeration) value = value.toInt();
    }
    view.setSetting(copy.view, value);
  }
}

void ViewSwitch::hideGrid() {
  if (d_.hScroll) d_.hScroll->hide();
  if (d_.vScroll) d_.vScroll->hide();
  if (d_.picScreen) d_.picScreen->hide();
  // Nothing of the grid can be hit while it is hidden.
  d_.paintedItems().beginPass(QSize());
}

void ViewSwitch::showHosted(HostedView& view) {
  hideGrid();
  // The hosted widget fills the control from its top left corner. raise() is needed because
  // showing a widget does not move it above overlapping siblings.
  view.widget()->setGeometry(0, 0, d_.q.width(), d_.q.height());
  view.widget()->show();
  view.widget()->raise();
}

// Redrawing is switched off first, so the collections are taken away with painting already
// stopped. A null view is accepted and ignored.
void ViewSwitch::retire(HostedView* view) {
  if (!view) return;
  view->setSetting("AutoRedraw", false);
  view->setCollections(nullptr, nullptr, nullptr);
  view->widget()->hide();
}

void ViewSwitch::showMonth() {
  // The mode has already changed by now, so the day has to be worked out with the previous one.
  const double first = d_.geometry().firstVisibleDay(d_.state.layout.PreviousViewMode);
  d_.state.layout.KeyPreview = false;
  step_ = 4;
  retire(d_.dayPlanner.get());
  HostedMonthView* month = d_.month.get();
  // Without a month view the grid is hidden all the same and no surface stays visible; the day
  // planner was retired just above.
  if (!month) return hideGrid();
  month->setSetting("AutoRedraw", false);
  month->DirtyCache().SetDirty();
  copySettings(*month, monthSettings());
  step_ = 5;
  month->Refresh();
  month->SetMinMaxDate(d_.settings.MinDate, d_.settings.MaxDate);
  // Just the month and year are handed over, so a first visible day of 17 March opens March.
  const QDate shown = mv::OleDate::toDate(first);
  month->SetCurDate(shown.month(), shown.year());
  step_ = 6;
  month->setSetting("Font", hostedFont(d_.font(FontRole::Font)));
  month->setCollections(d_.items.get(), d_.rooms.get(), d_.noDropAreas.get());
  step_ = 7;
  showHosted(*month);
  month->setSetting("AutoRedraw", d_.settings.AutoRedraw);
}

void ViewSwitch::showDayPlanner() {
  GridGeometry& geometry = d_.geometry();
  const qint32 previous = d_.state.layout.PreviousViewMode;
  const double first = geometry.firstVisibleDay(previous);
  d_.state.layout.KeyPreview = false;
  step_ = 4;
  retire(d_.month.get());
  HostedDayPlanner* planner = d_.dayPlanner.get();
  if (!planner) return hideGrid();
  planner->setSetting("AutoRedraw", false);
  planner->DirtyCache().SetDirty();
  // The items are attached before the settings are copied, and the rooms follow in a second call.
  // That call passes the items again because setCollections takes all three collections at once.
  planner->setCollections(d_.items.get(), nullptr, nullptr);
  copySettings(*planner, dayPlannerSettings());
  step_ = 5;
  planner->setCollections(d_.items.get(), d_.rooms.get(), nullptr);
  planner->SetMinMaxDate(d_.settings.MinDate, d_.settings.MaxDate);
  // floor drops the time part, 45000.75 becoming 45000; the time of day goes separately through
  // setTopTime.
  planner->setDisplayDate(std::floor(first));
  planner->setTopTime(geometry.firstVisibleTime(previous));
  step_ = 6;
  planner->setSetting("Font", hostedFont(d_.font(FontRole::Font)));
  step_ = 7;
  showHosted(*planner);
  // The widget has just been given its geometry, so anything cached since the first SetDirty is
  // dropped before the children are laid out and redrawing resumes.
  planner->DirtyCache().SetDirty();
  d_.layoutChildren();
  planner->setSetting("AutoRedraw", d_.settings.AutoRedraw);
}

// Both hosted views are retired, whichever one was showing, and the grid's cached values are
// dropped because they may belong to another mode. The scroll bars come back subject to
// AllowScrollBars, while picScreen is shown regardless. The painted-item index emptied by hideGrid
// fills again as items are painted.
void ViewSwitch::showGrid() {
  d_.state.layout.KeyPreview = true;
  step_ = 4;
  retire(d_.month.get());
  retire(d_.dayPlanner.get());
  step_ = 5;
  d_.cache.SetDirty();
  if (d_.hScroll) d_.hScroll->setVisible(d_.settings.AllowScrollBars);
  if (d_.vScroll) d_.vScroll->setVisible(d_.settings.AllowScrollBars);
  if (d_.picScreen) d_.picScreen->show();
}
