/*
 * Switches a control between view modes and checks what follows: which of the grid, the month view
 * and the day planner shows, and what each hosted view is given or loses. The usual path is to set
 * properties on the control, scroll the grid, call setViewMode, then read what arrived in the
 * fixture's views. Other cases follow the switch into the hold-to-drag timer, the columns of
 * multi-day items and a control restored from a property bag.
 */
#include <QGuiApplication>
#include <QScrollBar>
#include <QStyleHints>

#include "mvschedule/grid/layout/ViewSwitch.h"
#include "mvschedule/grid/layout/tests/support/GridFixture.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/model/appointments/CActivityCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "platform/ClockTimer.h"
#include "platform/PropertyBag.h"

namespace {

class ViewSwitchTest : public GridFixture {
 protected:
  // The bars must be allowed here because shown() expects them to appear and vanish together with
  // the grid.
  ViewSwitchTest() {
    control->setAllowScrollBars(true);
    control->setNoHorzScroll(false);
    control->setNoVertScroll(false);
  }

  // Which of the three surfaces are showing: the grid (with its scroll bars), the month view, the
  // day planner.
  std::vector<bool> shown() const {
    // isHidden asks about the widget's own state, whereas isVisible would also be false while a
    // parent is not on screen.
    ScheduleContext& d = ScheduleContext::of(*control);
    const bool grid = !d.picScreen->isHidden();
    EXPECT_EQ(!d.hScroll->isHidden(), grid);
    EXPECT_EQ(!d.vScroll->isHidden(), grid);
    return {grid, !views.month->widget()->isHidden(), !views.dayPlanner->widget()->isHidden()};
  }
  // Walks the switch's own table, so a setting added there is checked without touching the tests.
  // Only its presence is checked; the values are compared one by one in the tests.
  template <class View>
  static void expectEverySetting(const View& view, const std::vector<ViewSwitch::Copy>& settings) {
    for (const ViewSwitch::Copy& copy : settings)
      EXPECT_TRUE(view.settings.contains(copy.view)) << copy.view << " was not handed over";
  }
};

TEST_F(ViewSwitchTest, MonthViewAloneShowsWithEverySettingAndTheCollections) {
  control->setMonthAppointmentEventColor(0x112233);
  control->setAllowMonthRepeatClick(false);
  control->setStartTime(QStringLiteral("07:00"));
  control->setScheduleIncrement(sch15Minute);
  control->setMonthEvenBackColor(0x445566);
  scroll(40, 0);  // the grid shows 10 February first
  // Cleared by hand so that finding it set at the end proves the switch did it.
  views.month->cache.IsDirtyTopCor = false;
  control->setViewMode(vmcMonth);

  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  expectEverySetting(*views.month, ViewSwitch::monthSettings());
  const auto& s = views.month->settings;
  EXPECT_EQ(s.value("AppointmentEventColor"), 0x112233u);
  EXPECT_EQ(s.value("NavRepeatClick"), false);
  // Times arrive as fractions of a day: 07:00 is 7 / 24, about 0.29.
  EXPECT_EQ(s.value("DefaultStartTime"), 7 / 24.0);
  EXPECT_EQ(s.value("DefaultLength").toInt(), 15);
  EXPECT_EQ(s.value("BackColor"), 0x445566u);
  EXPECT_EQ(s.value("HeaderFont").value<QFont>(), control->DayRoomFont());
  EXPECT_EQ(s.value("Font").value<QFont>().family(), QStringLiteral("Arial"));
  EXPECT_EQ(s.value("AutoRedraw"), true);
  EXPECT_EQ(views.month->items, control->ScheduleItems());
  EXPECT_EQ(views.month->rooms, control->Rooms());
  EXPECT_EQ(views.month->noDropAreas, control->NoDropAreas());
  // The month comes from the first day the grid showed, 1 January plus 40 days, not from the start
  // of the date range.
  EXPECT_EQ(views.month->month, 2);
  EXPECT_EQ(views.month->minDate, control->MinDate());
  // The view that stays hidden gets no collections and has its redrawing off.
  EXPECT_EQ(views.dayPlanner->items, nullptr);
  EXPECT_EQ(views.dayPlanner->settings.value("AutoRedraw"), false);
  EXPECT_FALSE(context().state.layout.KeyPreview);
  EXPECT_TRUE(views.month->cache.IsDirtyTopCor) << "the month view measures itself again";
}

TEST_F(ViewSwitchTest, DayPlannerAloneShowsWithEverySettingAndTheFirstCellOfTheGrid) {
  control->setAllowEventHeader(false);
  control->setListHeaderTitleLeftText(QStringLiteral("Left"));
  control->setStartTime(QStringLiteral("06:00"));
  scroll(3, 4);  // 4 January, from 08:00
  views.dayPlanner->cache.IsDirtyItemHeight = false;
  control->setViewMode(vmcList);

  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  expectEverySetting(*views.dayPlanner, ViewSwitch::dayPlannerSettings());
  const auto& s = views.dayPlanner->settings;
  EXPECT_EQ(s.value("AllowEvents"), false);
  EXPECT_EQ(s.value("HeaderTitleLeftText"), QStringLiteral("Left"));
  EXPECT_EQ(s.value("ItemLineColor"), 0u);
  EXPECT_EQ(s.value("StartTime"), 6 / 24.0);
  EXPECT_EQ(s.value("Zoom"), 100);
  EXPECT_EQ(views.dayPlanner->displayDate, day(2002, 1, 4));
  // Four half-hour rows below the 06:00 start give 08:00, so the planner opens at the scrolled
  // time while StartTime stays 6 / 24.
  EXPECT_EQ(views.dayPlanner->topTime, 8 / 24.0);
  EXPECT_EQ(views.dayPlanner->items, control->ScheduleItems());
  EXPECT_EQ(views.dayPlanner->rooms, control->Rooms());
  EXPECT_EQ(views.month->items, nullptr);
  EXPECT_EQ(views.month->rooms, nullptr);
  EXPECT_TRUE(views.dayPlanner->cache.IsDirtyItemHeight) << "the planner measures itself again";
}

TEST_F(ViewSwitchTest, BackToTheGridHidesAndEmptiesTheHostedViews) {
  control->setViewMode(vmcMonth);
  control->setViewMode(vmcNormalDayTopTimeLeft);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(views.month->items, nullptr);
  EXPECT_EQ(views.month->noDropAreas, nullptr);
  EXPECT_EQ(views.month->settings.value("AutoRedraw"), false);
  EXPECT_TRUE(context().state.layout.KeyPreview);
  // With the bars disallowed, returning to the grid must not bring them back. shown() would fail
  // here, so the widgets are asked directly.
  control->setAllowScrollBars(false);
  control->setViewMode(vmcList);
  control->setViewMode(vmcNormalDayLeftTimeTop);
  EXPECT_TRUE(context().hScroll->isHidden());
  EXPECT_FALSE(context().picScreen->isHidden());
}

// The interval is taken over at a switch, so each new hint is followed by a change of mode. 500
// gives 550, while 0 gives 250 rather than 50.
TEST_F(ViewSwitchTest, HoldToDragWaitsTheDoubleClickTimeAndFiftyMilliseconds) {
  QStyleHints* hints = QGuiApplication::styleHints();
  const int before = hints->mouseDoubleClickInterval();
  hints->setMouseDoubleClickInterval(500);
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  EXPECT_EQ(context().holdToDrag->interval(), 550);
  hints->setMouseDoubleClickInterval(0);
  control->setViewMode(vmcNormalDayTopTimeLeft);
  EXPECT_EQ(context().holdToDrag->interval(), 250);
  // The hint belongs to the whole application, so it is put back for the tests that run later.
  hints->setMouseDoubleClickInterval(before);
}

TEST_F(ViewSwitchTest, MultiDayItemsTakeTheColumnsOfTheNewView) {
  // 3 x 1440 minutes from 4 March 09:00 end on 7 March 09:00, hence the end column of 7 March in
  // the views that use dates.
  auto item = control->ScheduleItems()->Add(QStringLiteral("trip"), day(2002, 3, 4), QStringLiteral("Room2"),
                                            9 / 24.0, 3 * 1440, QString());
  ASSERT_TRUE(item->IsActivity());
  const CActivityCol& activities = control->ScheduleItems()->Activities();
  ASSERT_EQ(activities.Count(), 1);
  // Fetched once and kept, so the checks below require each switch to update this same entry.
  const auto entry = activities.Item(1);
  struct Case {
    ViewModeConstants mode;
    ActivityColValue start, end;
  };
  const Case cases[] = {
      {vmcNormalRoomTopTimeLeft, ActivityColValue::number(2), ActivityColValue::number(2)},
      {vmcNormalDayRoomTopTimeLeft, ActivityColValue::date(day(2002, 3, 4)), ActivityColValue::date(day(2002, 3, 7))},
      {vmcNormalDayLeftTimeTop, ActivityColValue::number(0), ActivityColValue::number(0)},
      {vmcNormalDayTopRoomLeftNoTime, ActivityColValue::number(0), ActivityColValue::number(0)},
      {vmcList, ActivityColValue::date(day(2002, 3, 4)), ActivityColValue::date(day(2002, 3, 7))},
  };
  // Each case starts from the columns the previous one left: the planner, coming last, must
  // restore the dates after two views that set them to 0.
  for (const Case& c : cases) {
    control->setViewMode(c.mode);
    EXPECT_EQ(entry->StartCol(), c.start) << "view " << c.mode;
    EXPECT_EQ(entry->EndCol(), c.end) << "view " << c.mode;
  }
}

}  // namespace

// The setter hands the first day to the views, but a control read from a property bag never calls
// it: the switch must, or the month view and the planner count weeks from the system's first day.
TEST_F(ViewSwitchTest, AFirstDayOfTheWeekReadFromAPropertyBagReachesBothHostedViews) {
  control->setFirstDayOfWeek(1);
  mv::PropertyBag bag;
  ASSERT_TRUE(control->WriteProperties(bag));
  // The new control knows the first day only from the bag, as the setter was called on the one it
  // replaces.
  control = std::make_unique<Schedule>(bag);
  control->resize(800, 600);
  ASSERT_EQ(control->FirstDayOfWeek(), 1);

  control->setViewMode(vmcMonth);
  EXPECT_EQ(views.month->settings.value("FirstDayOfWeek").toInt(), 1);
  control->setViewMode(vmcList);
  EXPECT_EQ(views.dayPlanner->settings.value("FirstDayOfWeek").toInt(), 1);

  // No switch follows this time: the setter itself must reach the planner on show.
  control->setFirstDayOfWeek(2);
  EXPECT_EQ(views.dayPlanner->settings.value("FirstDayOfWeek").toInt(), 2) << "while the planner shows";
}
