/*
 * Checks how the grid's scroll bars get their range and what a change of them sets off. The tests
 * move a bar, turn the wheel or call ShowDay, ShowRoom, ShowTime or ShowItem, then compare the
 * bar's value, the recorded event names or the number of repaints. take() hands over the names
 * recorded since its last call, so a test calls it once before the action to empty the record.
 */
#include <QLabel>

#include "mvschedule/grid/interaction/ScrollController.h"
#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"
#include "platform/Clock.h"

namespace {

class Scroll : public InteractionFixture {
 protected:
  Scroll() {
    record();
    // The count also runs through the set-up, so tests that check it put it back to 0 before the
    // action.
    QObject::connect(control.get(), &Schedule::Repaint, control.get(), [this] { ++repaints; });
    settle();
  }
  // Sizes the control so that `rows` slots of view 0 are in view (the last one partly).
  void showRows(int rows) {
    const int bars = control->height() - context().state.layout.ScreenHeight;
    const int bands = geometry().headerSize() + control->EventHeaderHeight();
    // Rows are 20 pixels high and the last one is cut in half: 20 rows give 390 pixels, which is
    // 19 full rows and 10 pixels of the twentieth.
    control->resize(800, bands + rows * 20 - 10 + bars);
    settle();
    control->Refresh();
  }
  int repaints = 0;
  static constexpr double kFirstDay = 37257;
};

TEST_F(Scroll, VerticalBarTakesItsRangeFromTheSlotsInView) {
  showRows(20);
  ASSERT_EQ(geometry().visibleTimeCount(), 20);
  // The grid day has 48 slots and 19 are fully in view, so at 48 - 19 = 29 the last slot is seen
  // whole; the cut row does not count.
  EXPECT_EQ(vbar()->maximum(), 29);
  EXPECT_EQ(vbar()->pageStep(), 19);
  EXPECT_EQ(vbar()->singleStep(), 1);
  EXPECT_TRUE(vbar()->isEnabled());
}

TEST_F(Scroll, AllSlotsFittingDisableTheBarAndBringTheFirstSlotBack) {
  // The bar has to leave 0 first to show the reset: a value of 10 kept on a disabled bar would put
  // the first ten slots out of reach.
  vbar()->setValue(10);
  const int bars = control->height() - context().state.layout.ScreenHeight;
  const int bands = geometry().headerSize() + control->EventHeaderHeight();
  control->resize(800, 2 * bands + 48 * 20 + bars + 10);
  settle();
  control->Refresh();
  EXPECT_EQ(vbar()->maximum(), 0);
  EXPECT_EQ(vbar()->value(), 0);
  EXPECT_FALSE(vbar()->isEnabled());
}

TEST_F(Scroll, LastDayColumnPartlyInViewLeavesOneStep) {
  control->SetMinMaxDate(kFirstDay, kFirstDay + 9);
  control->setColumnWidth(geometry().clientWidth() * 2 / 19);  // nine and a half columns fit
  control->Refresh();
  ASSERT_EQ(geometry().visibleColumnCount(), 10);
  // The cut tenth column does not count as in view; without this one step the last day could not
  // be scrolled fully into view.
  EXPECT_EQ(hbar()->maximum(), 1);
  EXPECT_TRUE(hbar()->isEnabled());
}

// Unlike the vertical bar when all its slots fit, the horizontal bar stays enabled here with a
// range of 0, as it was before the dates shrank to one day.
TEST_F(Scroll, SingleColumnTooWideHasNoRangeAndKeepsItsEnabledState) {
  control->SetMinMaxDate(kFirstDay, kFirstDay + 9);
  control->setColumnWidth(geometry().clientWidth() + 40);
  ASSERT_TRUE(hbar()->isEnabled());
  control->SetMinMaxDate(kFirstDay, kFirstDay);
  EXPECT_EQ(hbar()->maximum(), 0);
  EXPECT_TRUE(hbar()->isEnabled());
}

TEST_F(Scroll, FittedColumnsHideTheHorizontalBarUntilTheyReachTheirMinimum) {
  control->SetMinMaxDate(kFirstDay, kFirstDay + 6);
  control->setAutoColumnFit(true);
  settle();
  EXPECT_TRUE(hbar()->isHidden());
  EXPECT_EQ(hbar()->maximum(), 0);
  control->SetMinMaxDate(kFirstDay, kFirstDay + 300);
  settle();
  EXPECT_FALSE(hbar()->isHidden());
}

TEST_F(Scroll, AcceptedChangeRaisesBeforeAndAfterAndRepaints) {
  take();
  repaints = 0;
  vbar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(take(), (QStringList{"BeforeVerticalScroll", "AfterVerticalScroll"}));
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(geometry().firstVisibleRow(), 1);
}

TEST_F(Scroll, CancelledChangeSnapsBackWithoutAfterEventOrRepaint) {
  QObject::connect(control.get(), &Schedule::BeforeVerticalScroll, control.get(), [](bool& cancel) { cancel = true; });
  take();
  repaints = 0;
  vbar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  // Putting the old value back is itself a change of the bar, and it must not raise a second
  // BeforeVerticalScroll.
  EXPECT_EQ(vbar()->value(), 0);
  EXPECT_EQ(take(), QStringList{"BeforeVerticalScroll"});
  EXPECT_EQ(repaints, 0);
  // The bar works as before afterwards: the next change is asked about again.
  vbar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(take(), QStringList{"BeforeVerticalScroll"});
}

TEST_F(Scroll, FrozenEventsHoldBackBeforeAndAfterButNotWhileScrolling) {
  control->setEventsFrozen(true);
  int whiles = 0;
  QObject::connect(control.get(), &Schedule::WhileVerticalScrolling, control.get(), [&whiles] { ++whiles; });
  take();
  vbar()->setSliderDown(true);
  vbar()->setSliderPosition(5);
  vbar()->setSliderDown(false);
  EXPECT_EQ(whiles, 1);
  EXPECT_EQ(take(), QStringList());
  EXPECT_EQ(vbar()->value(), 5);
}

// Without DynamicScroll a dragged thumb shows the first time in view and paints nothing until it
// is let go; the tip goes at the first tick of Timer3 a whole second later.
TEST_F(Scroll, DraggedThumbShowsATipAndRepaintsOnlyWhenReleased) {
  mv::FakeClock clock(QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0, 200)));
  mv::ScopedClock useClock(&clock);
  repaints = 0;
  vbar()->setSliderDown(true);
  vbar()->setSliderPosition(5);
  QLabel* tip = context().lblToolTip;
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->text(), QStringLiteral("02:30 AM"));
  EXPECT_EQ(repaints, 0);
  clock.advanceMs(1000);
  EXPECT_FALSE(tip->isVisible());
  vbar()->setSliderDown(false);
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(geometry().firstVisibleRow(), 5);
}

TEST_F(Scroll, WheelMovesOneRowPerNotchAndAddsUpFinerTurns) {
  wheel(-120);
  EXPECT_EQ(vbar()->value(), 1);
  for (int i = 0; i < 3; ++i) wheel(-40);
  EXPECT_EQ(vbar()->value(), 2);
  // A turn the other way drops the unfinished part: the -60 is forgotten and 120 counts as a full
  // notch back. Added up they would give 60, and the bar would stay at 2.
  wheel(-60);
  wheel(120);
  EXPECT_EQ(vbar()->value(), 1);
}

TEST_F(Scroll, WheelAtTheEndDoesNothing) {
  vbar()->setValue(vbar()->maximum());
  take();
  repaints = 0;
  wheel(-120);
  EXPECT_EQ(vbar()->value(), vbar()->maximum());
  EXPECT_EQ(take(), QStringList());
  EXPECT_EQ(repaints, 0);
}

TEST_F(Scroll, WheelScrollsTheHostedViewInViewsEightAndNine) {
  control->setViewMode(vmcMonth);
  for (int delta : {-120, 120, 120}) {
    QWheelEvent event(QPointF(10, 10), control->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control.get(), &event);
  }
  EXPECT_EQ(views.month->scrolledDown, 1);
  EXPECT_EQ(views.month->scrolledUp, 2);
}

TEST_F(Scroll, ShowDayScrollsToTheDayWithinTheRange) {
  // The bar counts days from the first of the range, and the half day is dropped.
  EXPECT_TRUE(control->ShowDay(kFirstDay + 40.5));
  EXPECT_EQ(hbar()->value(), 40);
  EXPECT_EQ(control->GetFirstVisibleDay(), kFirstDay + 40);
  EXPECT_FALSE(control->ShowDay(kFirstDay - 1));
  EXPECT_EQ(hbar()->value(), 40);
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  EXPECT_FALSE(control->ShowDay(kFirstDay));
}

// False does not mean that nothing happened here: the month view has moved to May.
TEST_F(Scroll, ShowDayInTheHostedViewsMovesThemAndAnswersFalse) {
  control->setViewMode(vmcMonth);
  EXPECT_FALSE(control->ShowDay(day(2002, 5, 17)));
  EXPECT_EQ(views.month->month, 5);
}

TEST_F(Scroll, ShowRoomInViewTwoKeepsTheDayInView) {
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  control->Refresh();
  control->ShowDay(kFirstDay + 1);
  // The bar counts room columns, two to a day: the second day starts at 1 * 2 = 2, and its Room2
  // is at 3.
  ASSERT_EQ(hbar()->value(), 2);
  EXPECT_TRUE(control->ShowRoom(QStringLiteral("Room2")));
  EXPECT_EQ(hbar()->value(), 3);
  EXPECT_FALSE(control->ShowRoom(QStringLiteral("Room9")));
}

TEST_F(Scroll, ShowTimeAcceptsTheEndOfTheGridDayButNotAMinuteLater) {
  control->setStartTime(QStringLiteral("08:00"));
  control->setDayLength(12);
  showRows(10);
  // 20:00 would be slot 24, one past the last, so the bar stops at its maximum; 09:00 further down
  // is slot 2.
  EXPECT_TRUE(control->ShowTime(20 / 24.0));
  EXPECT_EQ(vbar()->value(), vbar()->maximum());
  EXPECT_FALSE(control->ShowTime((20 * 60 + 1) / 1440.0));
  EXPECT_TRUE(control->ShowTime(9 / 24.0));
  EXPECT_EQ(vbar()->value(), 2);
}

TEST_F(Scroll, ShowItemBringsItsDayAndTimeIntoView) {
  auto item = add(kFirstDay + 100, 20, 0, 60);
  EXPECT_TRUE(box(*item).isEmpty());
  EXPECT_TRUE(control->ShowItem(1));
  settle();
  EXPECT_FALSE(box(*item).isEmpty());
  EXPECT_FALSE(control->ShowItem(2));
}

TEST_F(Scroll, ShowItemWhilePrintingAnswersFalseAndLeavesTheShowFlag) {
  add(kFirstDay + 100, 20, 0, 60);
  context().state.flags.IsPrinting = true;
  EXPECT_FALSE(control->ShowItem(1));
  context().state.flags.IsPrinting = false;
  // The refused call must not leave ShowInProgress set, since no scroll follows that could end it.
  EXPECT_FALSE(context().state.scroll.ShowInProgress);
  EXPECT_EQ(hbar()->value(), 0);
}

}  // namespace
