/*
 * Checks a schedule control through its whole life: the state it starts in, the child widgets and
 * timers it owns, what fills its area in each view, and what is left after teardown. The control
 * and the hosted views come from the fixture, while one test builds a Schedule of its own in an
 * inner scope to count objects before and after. Children are found by their Qt object names, so
 * renaming one inside the control breaks the lookups here. Tests that look at visibility show the
 * control first, because a child of a hidden parent is never visible.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "mvschedule/grid/surface/ImageList.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/common/LiveCount.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "platform/ClockTimer.h"

namespace {

class ScheduleLifeCycle : public ScheduleFixture {};

TEST_F(ScheduleLifeCycle, NewControlHasTheDesignDefaults) {
  // Rooms are numbered from 1. The assertion ends the test on a wrong count, before the lines
  // below dereference items 1 and 2.
  ASSERT_EQ(control->Rooms()->Count(), 2);
  EXPECT_EQ(control->Rooms()->Item(1)->Name(), "Room1");
  EXPECT_EQ(control->Rooms()->Item(2)->Name(), "Room2");
  EXPECT_EQ(control->MinDate(), day(2002, 1, 1));
  EXPECT_EQ(control->MaxDate(), day(2002, 12, 31));
  EXPECT_EQ(control->ViewMode(), vmcNormalDayTopTimeLeft);
  EXPECT_EQ(control->ColumnWidth(), 60);
  EXPECT_EQ(control->Categories()->Name(), "Categories");
  EXPECT_EQ(control->Providers()->Name(), "Providers");
  EXPECT_EQ(control->NoDropAreas()->DefaultColor(), 0x0000FFu);
  EXPECT_EQ(control->OutsideAreas()->DefaultColor(), 0x00FF00u);
  EXPECT_EQ(control->ScheduleItems()->Rooms(), control->Rooms());
  EXPECT_NE(control->Conflicts(), nullptr);
  EXPECT_TRUE(control->ScheduleItems()->ConflictCheck());
  // Fonts: "Arial" at 10 points, the time font bold at 12.
  EXPECT_EQ(control->Font().family(), "Arial");
  EXPECT_EQ(control->Font().pointSize(), 10);
  EXPECT_EQ(control->TimeFont().pointSize(), 12);
  EXPECT_TRUE(control->TimeFont().bold());
  EXPECT_EQ(control->DayRoomFont().pointSize(), 10);
  // Twice the font size, raised to what the time font needs.
  EXPECT_GE(control->RowHeight(), 20);
  EXPECT_EQ(boxes(), 0);
}

TEST_F(ScheduleLifeCycle, ChildWidgetsAndTimersCarryTheirNames) {
  for (const char* name : {"picScreen", "picScroll", "lblToolTip", "txtBox", "HScroll", "VScroll"})
    EXPECT_NE(control->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  struct Timer {
    const char* name;
    int interval;
    bool active;
  };
  // In a new control only tmrItemStart may already be running; the others must exist with their
  // interval set but stay idle.
  for (const Timer& t : {Timer{"tmrDrag", 200, false}, Timer{"Timer3", 1000, false}, Timer{"Timer4", 300, false},
                         Timer{"Timer5", 300, false}, Timer{"Timer6", 250, false}, Timer{"tmrResize", 200, false},
                         Timer{"tmrItemStart", 60000, true}}) {
    auto* timer = control->findChild<mv::ClockTimer*>(QString::fromLatin1(t.name));
    // A wrong name or type gives null here, and the assertion then ends the whole test, not just
    // this entry.
    ASSERT_NE(timer, nullptr) << t.name;
    EXPECT_EQ(timer->interval(), t.interval) << t.name;
    EXPECT_EQ(timer->isActive(), t.active) << t.name;
  }
}

TEST_F(ScheduleLifeCycle, TeardownTwiceIsSafeAndStopsEveryTimer) {
  // Starts every timer first, since a new control has just one running and the check after
  // Terminate would prove nothing for the rest.
  for (mv::ClockTimer* timer : control->findChildren<mv::ClockTimer*>()) timer->start();
  control->ScheduleItems()->Add(QString(), day(2002, 3, 4), "Room1", 0.375, 30, "a");
  control->Terminate();
  for (mv::ClockTimer* timer : control->findChildren<mv::ClockTimer*>())
    EXPECT_FALSE(timer->isActive()) << timer->objectName().toStdString();
  EXPECT_EQ(control->ScheduleItems()->Count(), 0);
  EXPECT_EQ(control->Rooms()->Count(), 0);
  // The second call meets emptied collections and stopped timers, and reset() then runs the
  // destructor on the same control. After that control is null, so only fixture members may be
  // used.
  control->Terminate();
  control.reset();
  EXPECT_EQ(boxes(), 0);
}

TEST_F(ScheduleLifeCycle, DestroyingAControlWithRunningTimersLeavesNothingBehind) {
  // The baseline includes whatever the fixture already holds, so the comparison at the end
  // measures the inner control alone.
  const int live = mv::LiveCount::live();
  {
    Schedule other;
    for (mv::ClockTimer* timer : other.findChildren<mv::ClockTimer*>()) {
      // The short interval and the wait below let timeouts arrive while the control lives. It is
      // then destroyed with its timers running and without a call to Terminate.
      timer->setInterval(1);
      timer->start();
    }
    other.ScheduleItems()->Add(QString(), day(2002, 3, 4), "Room1", 0.375, 30, "a");
    other.Categories()->Add("Red", 0xFF);
    QTest::qWait(5);
  }
  EXPECT_EQ(mv::LiveCount::live(), live);
}

TEST_F(ScheduleLifeCycle, ScrollBarsTakeNoSpaceWhenSwitchedOff) {
  control->show();
  auto* canvas = control->findChild<ScheduleCanvas*>("picScreen");
  auto* hBar = control->findChild<QScrollBar*>("HScroll");
  ASSERT_NE(canvas, nullptr);
  EXPECT_LT(canvas->width(), control->width());
  EXPECT_LT(canvas->height(), control->height());
  EXPECT_GT(hBar->height(), 0);

  // The bars take their space from the canvas, so switching them off must make it exactly as large
  // as the control.
  control->setAllowScrollBars(false);
  EXPECT_EQ(canvas->size(), control->size());
  EXPECT_FALSE(hBar->isVisible());

  // Fitting columns keeps the bar while the columns are at their smallest width.
  control->setAllowScrollBars(true);
  // Width 1 is raised to the smallest width, twice the font size: 2 * 10 = 20. It is assigned
  // again after fitting is switched on, so the check starts from that width whatever fitting did.
  control->setColumnWidth(1);
  control->setAutoColumnFit(true);
  control->setColumnWidth(1);
  EXPECT_GT(hBar->height(), 0);
}

TEST_F(ScheduleLifeCycle, HostedViewReplacesTheGridInViewsEightAndNine) {
  control->show();
  auto* canvas = control->findChild<ScheduleCanvas*>("picScreen");
  QSignalSpy resized(control.get(), &Schedule::Resize);
  control->setViewMode(vmcMonth);
  EXPECT_TRUE(views.month->widget()->isVisible());
  EXPECT_FALSE(views.dayPlanner->widget()->isVisible());
  EXPECT_FALSE(canvas->isVisible());
  // Only the view on display holds the control's items; leaving it sets its items back to null, as
  // the switch to vmcList shows.
  EXPECT_EQ(views.month->items, control->ScheduleItems());
  EXPECT_EQ(views.dayPlanner->items, nullptr);

  // Drops signals from the view switch so that only the resize below counts. In a hosted view the
  // widget takes the full new size and Resize stays silent; in the grid it is raised once.
  resized.clear();
  control->resize(640, 480);
  EXPECT_EQ(views.month->widget()->size(), QSize(640, 480));
  EXPECT_EQ(resized.count(), 0);

  control->setViewMode(vmcList);
  EXPECT_TRUE(views.dayPlanner->widget()->isVisible());
  EXPECT_FALSE(views.month->widget()->isVisible());
  EXPECT_EQ(views.month->items, nullptr);

  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  EXPECT_TRUE(canvas->isVisible());
  EXPECT_FALSE(views.dayPlanner->widget()->isVisible());
  resized.clear();
  control->resize(700, 500);
  EXPECT_EQ(resized.count(), 1);
}

TEST_F(ScheduleLifeCycle, CloneFontKeepsTheStyleWithTheFaceArial) {
  QFont source(QStringLiteral("DejaVu Serif"), 14);
  source.setItalic(true);
  source.setUnderline(true);
  source.setStrikeOut(true);
  source.setWeight(QFont::DemiBold);
  // Size 0 selects the default of 10 points, not the 14 of the source, and false for bold leaves
  // the DemiBold weight as it is.
  const QFont clone = CloneFont(&source, false, 0);
  EXPECT_EQ(clone.family(), "Arial");
  EXPECT_EQ(clone.pointSize(), 10);
  EXPECT_TRUE(clone.italic());
  EXPECT_TRUE(clone.underline());
  EXPECT_TRUE(clone.strikeOut());
  EXPECT_EQ(clone.weight(), QFont::DemiBold);
  EXPECT_TRUE(CloneFont(&source, true, 12).bold());
  EXPECT_EQ(CloneFont(&source, false, 9).pointSize(), 9);
}

TEST_F(ScheduleLifeCycle, RecurrenceThroughTheControlSkipsADayBlockedInItsRoom) {
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  auto first = control->ScheduleItems()->Add(QString(), day(2002, 3, 4), "Room2", 0.375, 60, "daily");
  ASSERT_TRUE(first);
  // Blocked in Room2 on the 6th; a block in Room1 on the 7th does not concern the series.
  control->NoDropAreas()->Add(day(2002, 3, 6), "Room2", 0.375, 60);
  control->NoDropAreas()->Add(day(2002, 3, 7), "Room1", 0.375, 60);
  CRecurrence pattern;
  pattern.setRecurrenceInterval(ricDaily);
  pattern.setStartDate(day(2002, 3, 4));
  pattern.setEndType(recEndByDate);
  pattern.setEndDate(day(2002, 3, 8));
  // The daily pattern covers five days, the 4th to the 8th. The 6th drops out, leaving four dates,
  // and the first item counts as the 4th without being doubled.
  ASSERT_TRUE(control->ScheduleItems()->AddRecurrence(first, &pattern));
  QList<double> dates;
  for (const auto& item : *control->ScheduleItems()) dates.append(item->StartDate());
  EXPECT_EQ(dates, (QList<double>{day(2002, 3, 4), day(2002, 3, 5), day(2002, 3, 7), day(2002, 3, 8)}));
}

TEST_F(ScheduleLifeCycle, ImageListTakesOnlyImageLists) {
  mv::ImageList plain;
  mv::ImageList masked;
  masked.setUseMaskColor(true);
  masked.Add("bell", QPixmap(16, 16));
  control->setImageList(&plain);
  EXPECT_EQ(control->ImageList(), &plain);
  control->setImageList(&masked);
  EXPECT_EQ(control->ImageList(), &masked);
  QObject other;
  // A refused object raises the plain base error and leaves the previous list in place.
  EXPECT_EQ(raisedNumber([&] { control->setImageList(&other); }), mv::MvError::kBase);
  EXPECT_EQ(control->ImageList(), &masked);
  // Null is accepted and clears the list. It also detaches the control from the local lists, which
  // are destroyed before the fixture's control.
  control->setImageList(nullptr);
  EXPECT_EQ(control->ImageList(), nullptr);
}

}  // namespace
