/*
 * Drives the day planner's drag and drop from mouse press to stored item without a real pointer,
 * timer or message box. A fake clock fires the press timer, an installed runner stands in for the
 * system's drag loop and plays the drop target, and a scripted prompt answers the questions. The
 * tests then compare the appointment collection, the logged control events, the returned drop
 * action and the outlined row. Order matters: the runner and the prompt's answers must be in place
 * before holdToDrag, because drag, drop and completion all run inside its last clock step.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "mvschedule/grid/interaction/DragSource.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/tasks/CTaskEl.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "mvschedule/views/dayplanner/PlannerDrag.h"
#include "mvschedule/views/dayplanner/ScheduleList.h"
#include "platform/Clock.h"
#include "platform/ClockTimer.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"
#include "platform/testing/DragEvents.h"
#include "platform/testing/TipWindows.h"
#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"

using namespace Globals;

namespace {

using mv::deliver;

// Times are fractions of a day: hm(9, 0) is 540 / 1440 = 0.375. Hours are not wrapped, so hm(24,
// 0) is 1.0, the end of the day, and not midnight at its start.
double hm(int h, int m) { return (h * 60 + m) / 1440.0; }
// Rounds instead of truncating, because most minutes have no exact binary fraction of a day. The
// list's special times come through as whole days below zero: -1, the activity row, gives -1440,
// and -2, no row, gives -2880.
int minutesOf(double t) { return int(std::lround(t * 1440.0)); }

// The effect a drag move over a point answers. Qt hands moves only to the widget that took the
// drag's enter, so a drag that has not entered yet enters first.
Qt::DropAction hover(QWidget* surface, const QMimeData* data, Qt::DropActions offered, QPoint at,
                     bool entered = false) {
  // With entered set, a bare move goes to the surface, so a hover on the same surface must have
  // gone before it. Tests use that to carry one drag over several points.
  if (!entered) return mv::over(surface, data, offered, at);
  QDragMoveEvent move(at, offered, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(surface, &move);
  // A refused move can still carry a proposed action in the event, so the action counts only when
  // the event was accepted.
  return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
}

// A control in view 9 showing 12 March 2024, its planner's day from 00:00 to 24:00 in half hours.
std::unique_ptr<Schedule> makeControl() {
  auto control = std::make_unique<Schedule>();
  control->resize(800, 600);
  control->setMaxDate(mv::OleDate::fromDate(QDate(2024, 12, 31)));
  control->setMinDate(mv::OleDate::fromDate(QDate(2024, 1, 1)));
  control->setAllowAddDialog(false);
  // This mode is the 9 that closes the logged BeforeMove lines.
  control->setViewMode(vmcList);
  control->show();
  return control;
}

// The cast is unchecked and relies on the control having its day planner in place. The control
// keeps ownership, so the reference is good only as long as the control lives.
ScheduleList& plannerOf(Schedule& control) {
  return *static_cast<ScheduleList*>(ScheduleContext::of(control).dayPlanner.get());
}

// Gives a test one visible control on 12 March 2024, with its clock, prompt and event log. Tests
// add items, install a runner, call holdToDrag and then read the collection and the log.
class PlannerDragDrop : public ::testing::Test {
 protected:
  PlannerDragDrop() {
    SetResLanguage(QStringLiteral("en"));
    control = makeControl();
    planner().setDisplayDate(kDay);
    // The handlers below each hold a copy of this lambda, which writes to the fixture's own list.
    // Tests compare the whole list, so an extra event or a wrong order fails them as well as a
    // missing one.
    auto log = [this](const QString& line) { events << line; };
    Schedule* c = control.get();
    // Logs the item's index, the target time in minutes and the view mode: the first item dropped
    // on 14:00 gives "BeforeMove 1 840 9". This handler is connected first, so it logs before a
    // handler that a test adds to the same signal.
    QObject::connect(c, &Schedule::BeforeMove, c,
                     [log](std::shared_ptr<CScheduleEl>, qint32 index, ViewModeConstants, double, const QString&,
                           double time, ViewModeConstants mode, bool&, bool&) {
                       log(QStringLiteral("BeforeMove %1 %2 %3").arg(index).arg(minutesOf(time)).arg(mode));
                     });
    QObject::connect(c, &Schedule::AfterMove, c, [log](std::shared_ptr<CScheduleEl> item) {
      log(QStringLiteral("AfterMove %1").arg(item->Index()));
    });
    // The index is the source's, and the time is where the copy goes. AfterCopy then reports the
    // index of the copy itself, so a copy of item 1 dropped on noon reads "BeforeCopy 1 720",
    // "AfterCopy 2".
    QObject::connect(c, &Schedule::BeforeCopy, c,
                     [log](std::shared_ptr<CScheduleEl>, qint32& index, ViewModeConstants, double, const QString&,
                           double time, ViewModeConstants, bool&, bool&) {
                       log(QStringLiteral("BeforeCopy %1 %2").arg(index).arg(minutesOf(time)));
                     });
    QObject::connect(c, &Schedule::AfterCopy, c, [log](std::shared_ptr<CScheduleEl> item) {
      log(QStringLiteral("AfterCopy %1").arg(item->Index()));
    });
    // The effect has the same values as Qt's drop actions: 0 for nothing dropped, 1 for a copy, 2
    // for a move.
    QObject::connect(c, &Schedule::DragComplete, c,
                     [log](qint32& effect) { log(QStringLiteral("DragComplete %1").arg(effect)); });
    // No expected list in these tests holds this line. It is logged so that a move which raised
    // delete events would show up in the comparison.
    QObject::connect(c, &Schedule::AfterDelete, c, [log](qint32 index) { log(QStringLiteral("AfterDelete %1").arg(index)); });
  }
  // The language is global and would outlive the fixture, so it is set back for whatever test runs
  // next.
  ~PlannerDragDrop() override { SetResLanguage(QString()); }

  ScheduleList& planner() { return plannerOf(*control); }
  QWidget* surface() { return planner().surface(); }
  CScheduleCol& items() { return *control->ScheduleItems(); }

  // The length is in minutes. The date defaults to the day on show; an item on another date has no
  // row until the planner shows that date.
  std::shared_ptr<CScheduleEl> add(int h, int m, int length, const QString& text, double date = kDay) {
    return items().Add(QString(), date, QString(), hm(h, m), length, text);
  }

  // A point on the row of a time (the first row of that time), scrolled into view.
  QPoint rowPoint(ScheduleList& p, double time) {
    // Scrolls first and looks the row up afterwards, because Top is a position on the surface and
    // changes with scrolling. Two hours of rows stay above the target, so 14:00 puts 12:00 at the
    // top; near midnight the top is held at 00:00. A point from an earlier call is stale once
    // another call has scrolled.
    p.setTopTime(std::max(0.0, time - hm(2, 0)));
    const auto row = p.DisplayItems().GetObject(time, false);
    // A function that returns a value cannot use ASSERT, so a missing row is recorded as a failure
    // and the caller goes on with a null point.
    EXPECT_TRUE(row) << minutesOf(time);
    return row ? QPoint(40, row->Top() + p.ItemHeight() / 2) : QPoint();
  }
  QPoint rowPoint(double time) { return rowPoint(planner(), time); }

  // The time (in minutes) of the row the drag-over outline frames; -1 when none is drawn.
  int outlinedRow() {
    // The outline is a rectangle, so its row is found by comparing top edges. The -1 for no
    // outline cannot be mistaken for a row: times from 00:00 up give 0 or more, and the activity
    // row gives -1440.
    const QRect outline = planner().drag().DragOverOutline();
    int outlined = -1;
    for (const auto& row : planner().DisplayItems())
      if (!outline.isNull() && row->Top() == outline.top()) outlined = minutesOf(row->StartTime());
    return outlined;
  }
  // The planner's day: 00:00 to 24:00, or 08:00 to 17:00, set so that it never runs past midnight.
  void useDay(bool wholeDay) {
    // Each branch sets first the value that keeps start plus length within 24 hours. Coming from
    // 00:00 with 24 hours, a start of 08:00 set first would reach 32:00; coming from 08:00 with 9
    // hours, a length of 24 set first would do the same.
    if (wholeDay) {
      control->setStartTime(QStringLiteral("00:00"));
      control->setDayLength(24);
    } else {
      control->setDayLength(9);
      control->setStartTime(QStringLiteral("08:00"));
    }
  }

  // Presses an appointment's row and holds it until Timer1 fires: the installed runner takes the drag.
  void holdToDrag(const std::shared_ptr<CScheduleEl>& item) {
    ScheduleList& p = planner();
    // Selecting can change the date and the rows shown, so the row and the point to press are
    // looked up after it.
    p.setSelectedItem(item);
    const auto row = p.DisplayItems().GetObjectByScheduleItem(item.get());
    // An ASSERT here leaves only this helper, not the test, so the test's own checks still run
    // after it.
    ASSERT_TRUE(row);
    const QPoint at(row->ApptLeft() + 10, row->Top() + p.ItemHeight() / 2);
    QTest::mousePress(surface(), Qt::LeftButton, {}, at);
    // Stops one millisecond short of the 200 ms press time to show that the timer is still waiting
    // and no drag has begun early.
    clock.advanceMs(199);
    ASSERT_TRUE(p.drag().startTimer()->isActive());
    // Timer1 fires in this step. The runner, the drop and DragComplete have all finished by the
    // time it returns, so callers can check results right away. No mouse release is sent.
    clock.advanceMs(1);
  }

  // Answers the confirmation of a move or copy without a box.
  void noConfirmation() {
    // Both handlers write through the doPrompt reference and stay connected for the life of the
    // control. They do not touch the conflict question, which has its own event. In a drop between
    // two windows the target asks, so there the handler has to be on the other control.
    QObject::connect(control.get(), &Schedule::BeforeMove, control.get(),
                     [](std::shared_ptr<CScheduleEl>, qint32, ViewModeConstants, double, const QString&, double,
                        ViewModeConstants, bool& doPrompt, bool&) { doPrompt = false; });
    QObject::connect(control.get(), &Schedule::BeforeCopy, control.get(),
                     [](std::shared_ptr<CScheduleEl>, qint32&, ViewModeConstants, double, const QString&, double,
                        ViewModeConstants, bool& doPrompt, bool&) { doPrompt = false; });
  }

  // Hands out the log and empties it, so the next case in a loop starts from nothing.
  QStringList take() {
    QStringList out = events;
    events.clear();
    return out;
  }

  static constexpr double kDay = 45363;  // 12 March 2024
  // Members are destroyed in reverse order, so the control goes before the prompt service and the
  // clock it was built with. Keep the control declared after them.
  mv::FakeClock clock;
  mv::ScopedClock useClock{&clock};
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scope{&prompt};
  std::unique_ptr<Schedule> control;
  QStringList events;
};

TEST_F(PlannerDragDrop, MoveWithinThePlannerAsksFromToAndRaisesTheControlsMoveEvents) {
  auto item = add(9, 0, 60, QStringLiteral("Visit"));
  const qint32 key = item->UniqueKey();
  // One answer for the one question expected. The count is checked below, so a second box would
  // fail the test.
  prompt.answer(mv::prYes);
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    // rowPoint runs inside the drag because holdToDrag selects the item and may scroll; a point
    // taken before it could lie on another row.
    return deliver(surface(), drag.mimeData(), offered, rowPoint(hm(14, 0)));
  });
  holdToDrag(item);
  ASSERT_EQ(items().Count(), 1);
  // Fetched again from the collection, because a move stores a new object under the old unique
  // key. The handle from add still refers to the object that was dragged.
  const auto moved = items().Item(ItemKey(1));
  EXPECT_EQ(moved->UniqueKey(), key);
  EXPECT_EQ(minutesOf(moved->StartTimeValue()), 14 * 60);
  EXPECT_DOUBLE_EQ(moved->StartDate(), kDay);
  EXPECT_EQ(take(), (QStringList{"BeforeMove 1 840 9", "AfterMove 1", "DragComplete 2"}));
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.lastMessage().title, QStringLiteral("Move?"));
  // The date comes from the system locale's short format, so the expected text follows the
  // machine, while the times are fixed 12-hour text. The single arg call fills both places marked
  // %1.
  EXPECT_EQ(prompt.lastMessage().text,
            QStringLiteral("Do you wish to move the scheduled item?\r\n\r\nFrom: \r\nDate: %1\r\nTime: 09:00 AM\r\n\r\n"
                           "To: \r\nDate: %1\r\nTime: 02:00 PM")
                .arg(QLocale::system().toString(QDate(2024, 3, 12), QLocale::ShortFormat)));
  EXPECT_FALSE(planner().drag().IsDraggingOut());
}

// Resting on an appointment's row shows its text as the surface's tool tip, a window of its own
// that a drop over it would go to. A drag from the row starts with no tip window shown, and none
// shows until the drag is over, whatever asks for one.
TEST_F(PlannerDragDrop, NoTipWindowShowsWhileAnAppointmentIsDragged) {
  // Tip windows belong to the application, not to the fixture, so they are hidden even when an
  // ASSERT leaves the test early.
  const auto closeTips = qScopeGuard([] { mv::hideTipWindows(); });
  auto item = add(10, 0, 30, QStringLiteral("Visit"));
  prompt.answer(mv::prYes);
  ScheduleList& p = planner();
  // Shows both the 10:00 and the 10:30 row from the start, so the points taken below hold through
  // the whole drag.
  p.setTopTime(hm(8, 0));
  const auto row = p.DisplayItems().GetObjectByScheduleItem(item.get());
  const auto next = p.DisplayItems().GetObject(hm(10, 30), false);
  ASSERT_TRUE(row && next);
  const QPoint at(row->ApptLeft() + 10, row->Top() + p.ItemHeight() / 2);
  const QPoint below(at.x(), next->Top() + p.ItemHeight() / 2);
  mv::restPointer(surface(), at);
  // Proves that a tip is open before the press. Without this the later checks for no tips would
  // pass even if none had ever been shown.
  ASSERT_EQ(mv::shownTipWindows(), std::vector<std::string>{"Visit"});

  std::vector<std::string> atStart, duringMoves;
  Qt::DropAction answer = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    // Read before the session sends anything, so it shows the state in which the drag itself
    // starts.
    atStart = mv::shownTipWindows();
    mv::DragSession session(surface(), drag.mimeData(), offered);
    for (const QPoint point : {at, (at + below) / 2, below}) {
      session.moveTo(point);
      // Asks for a tip after each move, at the start, halfway and at the end. Merely seeing none
      // appear would not show that requests are turned down.
      mv::askForToolTip(surface(), point);
      for (const std::string& tip : mv::shownTipWindows()) duringMoves.push_back(tip);
    }
    return answer = session.release();
  });
  // Presses at the very point where the tip was opened and waits the full 200 ms in one step,
  // without the selecting that holdToDrag does first.
  QTest::mousePress(surface(), Qt::LeftButton, {}, at);
  clock.advanceMs(200);

  EXPECT_EQ(atStart, std::vector<std::string>());
  EXPECT_EQ(duringMoves, std::vector<std::string>());
  EXPECT_EQ(answer, Qt::MoveAction);
  EXPECT_EQ(prompt.lastMessage().title, QStringLiteral("Move?"));
  ASSERT_EQ(items().Count(), 1);
  EXPECT_EQ(minutesOf(items().Item(ItemKey(1))->StartTimeValue()), 10 * 60 + 30);
  // Once the drag is over, resting on the row shows its tip again.
  mv::restPointer(surface(), below);
  EXPECT_EQ(mv::shownTipWindows(), std::vector<std::string>{"Visit"});
}

// The host removes an appointment listed before the dragged one in BeforeMove: the move used to
// remove the appointment that took the dragged one's place and keep the dragged one beside its copy.
TEST_F(PlannerDragDrop, RegressionAMoveAfterAnEarlierItemLeftInBeforeMoveRemovesNoOtherItem) {
  auto earlier = add(8, 0, 30, QStringLiteral("Earlier"));
  auto dragged = add(9, 0, 60, QStringLiteral("Visit"));
  auto later = add(11, 0, 30, QStringLiteral("Later"));
  const qint32 key = dragged->UniqueKey();
  noConfirmation();
  // The items start as Earlier 1, Visit 2, Later 3. Removing Earlier in the middle of the move
  // makes them Visit 1, Later 2, so an index of 2 remembered from before the event would now
  // remove Later. The move has to find the dragged item again after the host has been called.
  QObject::connect(control.get(), &Schedule::BeforeMove, control.get(),
                   [&](std::shared_ptr<CScheduleEl>, qint32, ViewModeConstants, double, const QString&, double,
                       ViewModeConstants, bool&, bool&) { items().Remove(earlier->Index()); });
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(surface(), drag.mimeData(), offered, rowPoint(hm(14, 0)));
  });
  holdToDrag(dragged);
  ASSERT_EQ(items().Count(), 2);
  // The moved item is added at the end and the old one removed, so Later comes to be first and
  // Visit second.
  EXPECT_EQ(items().Item(ItemKey(1)), later);
  const auto moved = items().Item(ItemKey(2));
  EXPECT_EQ(moved->UniqueKey(), key);
  EXPECT_EQ(moved->DisplayText(), QStringLiteral("Visit"));
  EXPECT_EQ(minutesOf(moved->StartTimeValue()), 14 * 60);
}

TEST_F(PlannerDragDrop, DroppedOnItsOwnRowNothingHappensAndTheSourceKeepsIt) {
  auto item = add(9, 0, 60, QStringLiteral("Visit"));
  // Starts with an action the test does not expect, so that a runner which was not called cannot
  // pass for a refusal.
  Qt::DropAction answer = Qt::CopyAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return answer = deliver(surface(), drag.mimeData(), offered, rowPoint(hm(9, 0)));
  });
  holdToDrag(item);
  EXPECT_EQ(answer, Qt::IgnoreAction);
  EXPECT_EQ(items().Count(), 1);
  // The drag still completes, with effect 0, but no BeforeMove is raised and no question asked:
  // the drop is turned down before the host hears of a move.
  EXPECT_EQ(take(), QStringList{"DragComplete 0"});
  EXPECT_EQ(prompt.messageCount(), 0);
}

TEST_F(PlannerDragDrop, NinetyMinutesDroppedOnTheLastHalfHourEndWithTheDay) {
  auto item = add(9, 0, 90, QStringLiteral("Long"));
  noConfirmation();
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(surface(), drag.mimeData(), offered, rowPoint(hm(23, 30)));
  });
  holdToDrag(item);
  ASSERT_EQ(items().Count(), 1);
  // 90 minutes from 23:30 would end at 01:00. The start is moved back to 24:00 less 90 minutes,
  // 22:30, and the length is kept.
  EXPECT_EQ(minutesOf(items().Item(ItemKey(1))->StartTimeValue()), 22 * 60 + 30);
  EXPECT_EQ(items().Item(ItemKey(1))->Length(), 90);
}

TEST_F(PlannerDragDrop, ActivityRowMakesAnAllDayEventWhichBackOnATimeRowLastsOneIncrement) {
  control->setAllowActivities(true);
  // Runs from 08:00 on the day before for 4380 minutes, three days and an hour, so the planner's
  // day has an activity to show. Being added first it is item 1, and Visit is item 2.
  auto fair = items().Add(QString(), kDay - 1, QString(), hm(8, 0), 3 * 1440 + 60, QStringLiteral("Fair"));
  auto item = add(9, 0, 90, QStringLiteral("Visit"));
  noConfirmation();
  // With activities allowed the first row stands for no time of day and carries -1.
  ASSERT_EQ(planner().DisplayItems().Item(1)->StartTime(), -1.0);
  {
    // Each drag has its own block, so its runner is gone before the next one is made.
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      // Scrolls right to the top, since the activity row lies above the row of 00:00 and its Top
      // is of use only once it is in view.
      planner().ScrollUpBy(true);
      const QPoint activityRow(40, planner().DisplayItems().Item(1)->Top() + 2);
      return deliver(surface(), drag.mimeData(), offered, activityRow);
    });
    holdToDrag(item);
  }
  // Item 2 again: the moved object takes the last place, behind Fair. The handle is replaced
  // because the next drag needs the object now in the collection.
  auto event = items().Item(ItemKey(2));
  EXPECT_TRUE(event->IsEvent());
  EXPECT_DOUBLE_EQ(event->StartDate(), kDay);
  {
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return deliver(surface(), drag.mimeData(), offered, rowPoint(hm(11, 0)));
    });
    holdToDrag(event);
  }
  event = items().Item(ItemKey(2));
  EXPECT_FALSE(event->IsEvent());
  // The 90 minutes from before are not brought back. An all-day event dropped on a time row gets
  // one increment, here 30 minutes.
  EXPECT_EQ(event->Length(), 30);
  EXPECT_EQ(minutesOf(event->StartTimeValue()), 11 * 60);
  // An activity over several days lands on a time row as its part of a day.
  {
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return deliver(surface(), drag.mimeData(), offered, rowPoint(hm(13, 0)));
    });
    holdToDrag(fair);
  }
  // Looked up by its unique key, because removing and adding in a move changes the index.
  const auto part = items().Item(ItemKey(items().GetUniqueIndex(fair->UniqueKey())));
  // What is left of 4380 minutes after three whole days of 1440 is 60.
  EXPECT_EQ(part->Length(), 60);
  // Selecting it showed its first day, where it was dropped.
  EXPECT_DOUBLE_EQ(part->StartDate(), kDay - 1);
  EXPECT_EQ(minutesOf(part->StartTimeValue()), 13 * 60);
}

TEST_F(PlannerDragDrop, CtrlCopyKeepsTheSourceAndGivesTheCopyNewKeys) {
  auto item = add(9, 0, 60, QStringLiteral("Visit"));
  const qint32 key = item->UniqueKey();
  const QString group = item->GroupId();
  const QString ukey = item->UKey();
  noConfirmation();
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    // Ctrl turns the drop into a copy although the drag would otherwise move. The modifier goes
    // with the delivered events; the press itself was made without it.
    return deliver(surface(), drag.mimeData(), offered, rowPoint(hm(12, 0)), Qt::ControlModifier);
  });
  holdToDrag(item);
  ASSERT_EQ(items().Count(), 2);
  // A copy must leave the source as the same object in the same place, not swap it for an equal
  // one.
  EXPECT_EQ(items().Item(ItemKey(1)), item);
  EXPECT_EQ(item->UniqueKey(), key);
  EXPECT_EQ(minutesOf(item->StartTimeValue()), 9 * 60);
  const auto copy = items().Item(ItemKey(2));
  EXPECT_EQ(minutesOf(copy->StartTimeValue()), 12 * 60);
  // All three keys must be new, or a later lookup by key could find either item.
  EXPECT_NE(copy->UniqueKey(), key);
  EXPECT_NE(copy->GroupId(), group);
  EXPECT_NE(copy->UKey(), ukey);
  EXPECT_EQ(take(), (QStringList{"BeforeCopy 1 720", "AfterCopy 2", "DragComplete 1"}));
}

TEST_F(PlannerDragDrop, AnAllDayItemCopiedOrMovedKeepsTheTimeAndLengthItGoesBackTo) {
  // Regression: the item came back from the drag's file at midnight, and the drop stored the
  // length it reads, 0, as 1: made timed again, it lasted a minute from 00:00. Without a time scale
  // and without the From/To question it takes its own start, which for an all-day item is none:
  // it stays all-day, not a timed item at the time it keeps.
  struct Case {
    const char* what;
    bool copy;
    bool timeScale;
  };
  const Case cases[] = {
      {"copied to the activity row of the next day", true, true},
      {"moved to the activity row of the next day", false, true},
      {"moved onto an appointment's row of the next day, no time scale", false, false},
  };
  control->setAllowActivities(true);
  noConfirmation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    items().Clear();
    planner().setDisplayDate(kDay);
    control->setListDisplayTimeScale(c.timeScale);
    // Fair runs over both days, so the activity row exists on the day dragged from and on the next
    // one. Visit supplies the 11:00 row that the case without a time scale drops on.
    items().Add(QString(), kDay - 1, QString(), hm(8, 0), 3 * 1440 + 60, QStringLiteral("Fair"));
    add(11, 0, 60, QStringLiteral("Visit"), kDay + 1);
    auto item = add(10, 0, 30, QStringLiteral("Training"));
    item->setIsEvent(true);
    // Making the item all-day moves it to another row. The list is rebuilt so that holdToDrag
    // finds the item where it now stands.
    planner().ReloadDisplayItems();
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      // Turns the page in the middle of the drag, as a hover over a page corner would, so the item
      // is dropped on a day other than its own.
      planner().setDisplayDate(kDay + 1);
      QPoint at;
      if (c.timeScale) {
        planner().ScrollUpBy(true);
        at = QPoint(40, planner().DisplayItems().Item(1)->Top() + 2);
      } else {
        at = rowPoint(hm(11, 0));
      }
      return deliver(surface(), drag.mimeData(), offered, at, c.copy ? Qt::ControlModifier : Qt::NoModifier);
    });
    holdToDrag(item);
    // Gathers the source as well as the copy, so the checks below also show that copying did not
    // change the source. New items go to the end of the collection, which makes the last one found
    // the one dropped.
    std::vector<std::shared_ptr<CScheduleEl>> training;
    for (const auto& each : items())
      if (each->DisplayText() == QStringLiteral("Training")) training.push_back(each);
    ASSERT_EQ(training.size(), c.copy ? 2u : 1u);
    const auto placed = training.back();
    // A new object even after a move, so what follows is read from what the drop stored and not
    // from the dragged original.
    EXPECT_NE(placed, item);
    EXPECT_DOUBLE_EQ(placed->StartDate(), kDay + 1);
    for (const auto& each : training) {
      EXPECT_TRUE(each->IsEvent());
      // Still 10:00 in the third case too, although the item was dropped on the row of 11:00.
      EXPECT_EQ(minutesOf(each->StartTimeValue()), 10 * 60);
      EXPECT_EQ(each->GetLength(), 30);
    }
    // Makes the item timed again to show that the length was kept underneath: 30 minutes, not 1.
    placed->setIsEvent(false);
    EXPECT_EQ(placed->Length(), 30);
  }
}

TEST_F(PlannerDragDrop, ConflictQuestionAndConfirmationFollowTheHost) {
  // The answer goes to the conflict question. The confirmation, where it comes at all, always gets
  // a no from the second scripted answer, so the second case shows two boxes and no move.
  struct Case {
    const char* name;
    bool emptyPrompt;
    bool doPrompt;
    mv::PromptResult answer;
    int boxes;
    bool moved;
  };
  const Case cases[] = {
      {"conflict refused", false, false, mv::prNo, 1, false},
      {"conflict accepted, confirmation refused", false, true, mv::prYes, 2, false},
      {"prompt emptied, no confirmation", true, false, mv::prYes, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items().Clear();
    // A case may leave an answer unused, as the third does with both. Left in place, it would
    // answer the next case's first question.
    prompt.clear();
    auto item = add(9, 0, 60, QStringLiteral("Visit"));
    add(14, 0, 60, QStringLiteral("Busy"));
    // The handlers are tied to this object, so they are disconnected at the end of the pass. Tied
    // to the control they would pile up, each with a reference to a case that is over.
    QObject guard;
    QObject::connect(control.get(), &Schedule::BeforeConflictPrompt, &guard, [&](QString& text) {
      // Text made of blanks counts as empty, and an empty conflict text means the drop goes ahead
      // without asking.
      if (c.emptyPrompt) text = QStringLiteral("  ");
    });
    QObject::connect(control.get(), &Schedule::BeforeMove, &guard,
                     [&](std::shared_ptr<CScheduleEl>, qint32, ViewModeConstants, double, const QString&, double,
                         ViewModeConstants, bool& doPrompt, bool&) { doPrompt = c.doPrompt; });
    prompt.answer(c.answer);
    prompt.answer(mv::prNo);
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return deliver(surface(), drag.mimeData(), offered, rowPoint(hm(14, 0)));
    });
    holdToDrag(item);
    EXPECT_EQ(prompt.messageCount(), c.boxes);
    if (c.boxes > 0) {
      // The conflict question comes before the confirmation: one box is the conflict question
      // alone, and with two the last is "Move?".
      EXPECT_EQ(prompt.lastMessage().title, c.boxes == 1 ? QStringLiteral("Continue?") : QStringLiteral("Move?"));
    }
    ASSERT_EQ(items().Count(), 2);
    // The index depends on whether the item was moved to the end, while its unique key holds in
    // both outcomes.
    const auto now = items().Item(ItemKey(items().GetUniqueIndex(item->UniqueKey())));
    EXPECT_EQ(minutesOf(now->StartTimeValue()), c.moved ? 14 * 60 : 9 * 60);
  }
}

TEST_F(PlannerDragDrop, BeforeDragCancelledStartsNoDrag) {
  auto item = add(9, 0, 60, QStringLiteral("Visit"));
  QObject::connect(control.get(), &Schedule::BeforeDrag, control.get(),
                   [](qint32, DragOperationConstants, bool& cancel) { cancel = true; });
  int drags = 0;
  ScopedRunner runner([&](QDrag&, Qt::DropActions, Qt::DropAction) {
    ++drags;
    return Qt::IgnoreAction;
  });
  holdToDrag(item);
  EXPECT_EQ(drags, 0);
  // A release before Timer1 fires starts nothing either.
  QObject::disconnect(control.get(), &Schedule::BeforeDrag, nullptr, nullptr);
  const auto row = planner().DisplayItems().GetObjectByScheduleItem(item.get());
  QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(row->ApptLeft() + 10, row->Top() + 2));
  // Waits past the 200 ms at which Timer1 would have fired had the release not stopped it.
  clock.advanceMs(250);
  EXPECT_EQ(drags, 0);
}

// A press held on an appointment started a drag whatever AllowMove said, and also for a read-only
// appointment, so either could be moved by dragging it to another row.
TEST_F(PlannerDragDrop, MovingSwitchedOffOrAReadOnlyAppointmentStartsNoDrag) {
  auto item = add(9, 0, 60, QStringLiteral("Visit"));
  int drags = 0;
  ScopedRunner runner([&](QDrag&, Qt::DropActions, Qt::DropAction) {
    ++drags;
    return Qt::IgnoreAction;
  });
  // Presses by hand because holdToDrag requires a running timer after 199 ms, which a press that
  // may not drag need not have. It also releases and waits, so one hold is over before the next
  // begins.
  auto holdOn = [&] {
    planner().setSelectedItem(item);
    const auto row = planner().DisplayItems().GetObjectByScheduleItem(item.get());
    QTest::mousePress(surface(), Qt::LeftButton, {}, QPoint(row->ApptLeft() + 10, row->Top() + 2));
    clock.advanceMs(200);
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, QPoint(row->ApptLeft() + 10, row->Top() + 2));
    clock.advanceMs(400);
  };
  control->setAllowMove(false);
  holdOn();
  EXPECT_EQ(drags, 0);
  // Switched on again before the item is made read-only, so each check has just one cause for
  // starting no drag.
  control->setAllowMove(true);
  item->setReadOnly(true);
  holdOn();
  EXPECT_EQ(drags, 0);
  item->setReadOnly(false);
  holdOn();
  // The same hold does start a drag once both bars are lifted, which shows that the two zeros
  // above came from the settings and not from a press that missed.
  EXPECT_EQ(drags, 1);
}

// The item leaves as from the grid and the month view: without delete events, which a host could
// cancel after the target had placed it. The host hears of the move through DragComplete.
TEST_F(PlannerDragDrop, MoveIntoAnotherWindowLeavesWithoutDeleteEvents) {
  auto other = makeControl();
  plannerOf(*other).setDisplayDate(kDay);
  QStringList otherLog;
  // The target raises the move events and asks the question, so the handler sits on the other
  // control. An item from another window has no index in this collection, hence the 0 in the log.
  QObject::connect(other.get(), &Schedule::BeforeMove, other.get(),
                   [&](std::shared_ptr<CScheduleEl>, qint32 index, ViewModeConstants, double, const QString&, double,
                       ViewModeConstants, bool& doPrompt, bool&) {
                     doPrompt = false;
                     otherLog << QStringLiteral("BeforeMove %1").arg(index);
                   });
  QObject::connect(other.get(), &Schedule::AfterMove, other.get(),
                   [&](std::shared_ptr<CScheduleEl>) { otherLog << QStringLiteral("AfterMove"); });
  auto item = add(9, 0, 60, QStringLiteral("Visit"));
  const qint32 key = item->UniqueKey();
  QSignalSpy beforeDelete(control.get(), &Schedule::BeforeDelete);
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    return deliver(plannerOf(*other).surface(), drag.mimeData(), offered, rowPoint(plannerOf(*other), hm(15, 0)));
  });
  holdToDrag(item);
  EXPECT_EQ(items().Count(), 0);
  EXPECT_EQ(beforeDelete.count(), 0);
  // The source hears only of the completed move. An "AfterDelete" line here, or a BeforeDelete
  // counted above, would mean that the item had been removed through the delete events.
  EXPECT_EQ(take(), (QStringList{"DragComplete 2"}));
  EXPECT_EQ(otherLog, (QStringList{"BeforeMove 0", "AfterMove"}));
  ASSERT_EQ(other->ScheduleItems()->Count(), 1);
  // The unique key travels with the item, so a host can follow an appointment from one window to
  // the other.
  EXPECT_EQ(other->ScheduleItems()->Item(ItemKey(1))->UniqueKey(), key);
  EXPECT_EQ(minutesOf(other->ScheduleItems()->Item(ItemKey(1))->StartTimeValue()), 15 * 60);
}

TEST_F(PlannerDragDrop, RefusedOrCopiedIntoAnotherWindowTheSourceKeepsItsItem) {
  auto other = makeControl();
  plannerOf(*other).setDisplayDate(kDay);
  QObject::connect(other.get(), &Schedule::BeforeCopy, other.get(),
                   [](std::shared_ptr<CScheduleEl>, qint32&, ViewModeConstants, double, const QString&, double,
                      ViewModeConstants, bool& doPrompt, bool&) { doPrompt = false; });
  auto item = add(9, 0, 60, QStringLiteral("Visit"));
  struct Case {
    const char* name;
    bool interWindow;
    Qt::KeyboardModifiers keys;
    Qt::DropAction answer;
    int targetCount;
  };
  // The refused case comes first and leaves both collections as they were, so the second can use
  // the same item and the same window, where one copy is then expected.
  const Case cases[] = {{"refused", false, Qt::NoModifier, Qt::IgnoreAction, 0},
                        {"copied", true, Qt::ControlModifier, Qt::CopyAction, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    other->setAllowInterWindowDrop(c.interWindow);
    // Set to the action neither case expects, so that a drag which did not run fails the check.
    Qt::DropAction answer = Qt::MoveAction;
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return answer = deliver(plannerOf(*other).surface(), drag.mimeData(), offered,
                              rowPoint(plannerOf(*other), hm(15, 0)), c.keys);
    });
    holdToDrag(item);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(items().Count(), 1);
    // The item is marked while it is dragged. The mark has to come off after a refusal and after a
    // copy, since the source stays in its window.
    EXPECT_FALSE(item->IsDragged());
    EXPECT_EQ(other->ScheduleItems()->Count(), c.targetCount);
  }
}

TEST_F(PlannerDragDrop, GridItemDroppedOnThePlannerMovesToTheRow) {
  auto grid = std::make_unique<Schedule>();
  grid->resize(800, 600);
  grid->show();
  auto source = grid->ScheduleItems()->Add(QString(), kDay - 3, QStringLiteral(""), hm(8, 0), 45, "From grid");
  grid->setSelectedItem(source);
  Qt::DropActions allowed;
  // Uses the grid's drag source directly, without a runner. begin fills in the allowed actions and
  // hands over the data, which the test then owns; complete must follow to end the drag.
  std::unique_ptr<QMimeData> data(ScheduleContext::of(*grid).dragSource().begin(allowed));
  ASSERT_TRUE(data);
  noConfirmation();
  EXPECT_EQ(deliver(surface(), data.get(), allowed, rowPoint(hm(10, 30))), Qt::MoveAction);
  ASSERT_EQ(items().Count(), 1);
  const auto placed = items().Item(ItemKey(1));
  EXPECT_EQ(placed->UniqueKey(), source->UniqueKey());
  // The item was three days earlier at 08:00. The planner's day and row replace both, while the 45
  // minutes are kept even though they are no multiple of the half-hour rows.
  EXPECT_DOUBLE_EQ(placed->StartDate(), kDay);
  EXPECT_EQ(minutesOf(placed->StartTimeValue()), 10 * 60 + 30);
  EXPECT_EQ(placed->Length(), 45);
  // The drop adds the item to the planner, but it leaves the grid only when the grid's own source
  // is told that the drag ended in a move.
  ScheduleContext::of(*grid).dragSource().complete(Qt::MoveAction);
  EXPECT_EQ(grid->ScheduleItems()->Count(), 0);
}

TEST_F(PlannerDragDrop, PlannerItemDroppedOnTheGridLeavesThePlanner) {
  auto grid = std::make_unique<Schedule>();
  grid->resize(800, 600);
  grid->show();
  QObject::connect(grid.get(), &Schedule::BeforeMove, grid.get(),
                   [](std::shared_ptr<CScheduleEl>, qint32, ViewModeConstants, double, const QString&, double,
                      ViewModeConstants, bool& doPrompt, bool&) { doPrompt = false; });
  auto item = add(9, 0, 45, QStringLiteral("To the grid"));
  const qint32 key = item->UniqueKey();
  Qt::DropAction answer = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    // Any point well inside the 800 by 600 grid will do, because the test checks only that the
    // item arrives with its key and length, not its date or time.
    return answer = deliver(ScheduleContext::of(*grid).picScreen, drag.mimeData(), offered, QPoint(400, 300));
  });
  holdToDrag(item);
  EXPECT_EQ(answer, Qt::MoveAction);
  ASSERT_EQ(grid->ScheduleItems()->Count(), 1);
  EXPECT_EQ(grid->ScheduleItems()->Item(ItemKey(1))->UniqueKey(), key);
  EXPECT_EQ(grid->ScheduleItems()->Item(ItemKey(1))->Length(), 45);
  EXPECT_EQ(items().Count(), 0);
  EXPECT_EQ(take(), (QStringList{"DragComplete 2"}));
}

TEST_F(PlannerDragDrop, ForeignDragDataIsRefusedWhereItMustBe) {
  auto item = add(9, 0, 60, QStringLiteral("Visit"));
  // A directory under the working directory, outside the place where the drag files are made. The
  // planted file has a name like theirs and a genuine item copied into it, so what is left to
  // refuse is where it lies.
  QTemporaryDir outside(QDir::currentPath() + QStringLiteral("/dragXXXXXX"));
  ASSERT_TRUE(outside.isValid());
  const QString planted = outside.filePath(QStringLiteral("sch1A2B.tmp"));
  {
    CTempFile own;
    own.CreateTempFile(true);
    own.SaveScheduleTempFile(*item, 0);
    ASSERT_TRUE(QFile::copy(own.FileName(), planted));
  }
  QMimeData outsidePath;
  outsidePath.setData(DragFormatMimeType(ScheduleItemFileFormat),
                      CreateByteArrayInternal(ScheduleItemFileRecord(planted, 60, false)));
  outsidePath.setData(DragFormatMimeType(ScheduleItemDataFormat),
                      CreateByteArrayInternal(ScheduleItemDataRecord(60, QString(), hm(9, 0), false)));
  // A full-day, all-day record held over the noon row gets no drop action, so a hover is enough to
  // show it.
  QMimeData allDay;
  allDay.setData(DragFormatMimeType(ScheduleItemDataFormat),
                 CreateByteArrayInternal(ScheduleItemDataRecord(1440, QString(), 0, true)));
  QMimeData text;
  text.setText(QStringLiteral("plain words"));
  const QPoint at = rowPoint(hm(12, 0));
  EXPECT_EQ(deliver(surface(), &outsidePath, Qt::CopyAction | Qt::MoveAction, at), Qt::IgnoreAction);
  EXPECT_EQ(hover(surface(), &allDay, Qt::CopyAction | Qt::MoveAction, at), Qt::IgnoreAction);
  // Other data only while the host allows it.
  EXPECT_EQ(deliver(surface(), &text, Qt::CopyAction | Qt::MoveAction, at), Qt::IgnoreAction);
  EXPECT_EQ(items().Count(), 1);
  QFile after(planted);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  // The refused file must not have been written to: it would end in "True" if the planner had
  // marked it as taken.
  EXPECT_FALSE(after.readAll().trimmed().endsWith("True"));
}

TEST_F(PlannerDragDrop, OtherDataBecomesACopyOfItsLengthAfterTheHostsEvent) {
  control->setAllowOtherDrops(true);
  QStringList log;
  QObject::connect(control.get(), &Schedule::DragDropOtherObject, control.get(),
                   [&](double date, qint32 room, double time, qint32& length, DragOperationConstants op, qint32, qint32,
                       qint32&, bool&) {
                     // Records the arguments in order: date, room, minutes, length and operation.
                     // For 45 minutes dropped on 16:00 that is the date, 0, 960, 45 and 1, where 1
                     // is a copy.
                     log << QStringLiteral("%1 %2 %3 %4 %5").arg(date).arg(room).arg(minutesOf(time)).arg(length).arg(op);
                   });
  QMimeData data;
  data.setText(QStringLiteral("from a mail"));
  // Data from elsewhere can name its own length as text in this format. Without it the new item
  // gets 30 minutes here, as a later test shows.
  data.setData(DragFormatMimeType(ObjectLengthFormat), CreateByteArrayInternal(QStringLiteral("45")));
  // A mail program offers only a move: the planner still only copies.
  EXPECT_EQ(deliver(surface(), &data, Qt::CopyAction | Qt::MoveAction, rowPoint(hm(16, 0))), Qt::CopyAction);
  EXPECT_EQ(log, QStringList{QStringLiteral("%1 0 960 45 1").arg(kDay)});
  ASSERT_EQ(items().Count(), 1);
  EXPECT_EQ(items().Item(ItemKey(1))->Length(), 45);
  EXPECT_EQ(minutesOf(items().Item(ItemKey(1))->StartTimeValue()), 16 * 60);
}

TEST_F(PlannerDragDrop, ContactBecomesAnAppointmentNamedFirstLast) {
  control->setAllowContactDrops(true);
  CContactCol contacts;
  // The middle name is empty, and the subject must still come out with a single space between the
  // names.
  auto contact = contacts.Add("Ann", "", "Berg");
  contact->setNotes(QStringLiteral("call first"));
  CTempFile source;
  const QString path = source.CreateTempFile(true);
  source.SaveContactTempFile(*contact);
  QMimeData data;
  // The data names a temp file that holds the contact, and a marker says what kind of data it is.
  // The temp file object has to live until after the drop, which reads the file and answers
  // through it.
  data.setData(DragFormatMimeType(ContactFileFormat), CreateByteArrayInternal(TempFileRecord(path)));
  data.setData(DragFormatMimeType(ContactMarkerFormat), CreateByteArrayInternal(MarkerRecord()));
  const QPoint at = rowPoint(hm(11, 30));
  EXPECT_EQ(hover(surface(), &data, Qt::CopyAction | Qt::MoveAction, at), Qt::CopyAction);
  // hover has already entered and moved; deliver then sends a drag of its own with the same data,
  // so the hover must not have used it up.
  EXPECT_EQ(deliver(surface(), &data, Qt::CopyAction | Qt::MoveAction, at), Qt::CopyAction);
  ASSERT_EQ(items().Count(), 1);
  const auto made = items().Item(ItemKey(1));
  EXPECT_EQ(made->Subject(), QStringLiteral("Ann Berg"));
  EXPECT_EQ(made->Notes(), QStringLiteral("call first"));
  EXPECT_EQ(made->Length(), 30);
  EXPECT_EQ(minutesOf(made->StartTimeValue()), 11 * 60 + 30);
  // The confirmation goes through the shared temp file, which is how the source learns of the drop
  // without a direct link to the planner.
  EXPECT_TRUE(source.ConfirmTempFile(false)) << "the contact list hears that its contact landed";
  // Switched off, the contact shows no effect and is not taken.
  control->setAllowContactDrops(false);
  EXPECT_EQ(deliver(surface(), &data, Qt::CopyAction | Qt::MoveAction, at), Qt::IgnoreAction);
  EXPECT_EQ(items().Count(), 1);
}

TEST_F(PlannerDragDrop, TaskBecomesAnAppointmentAtTheRow) {
  control->setAllowTaskDrops(true);
  QStringList log;
  QObject::connect(control.get(), &Schedule::DragDropTask, control.get(),
                   [&](std::shared_ptr<CTaskEl> task, double, qint32, double time, qint32& length,
                       DragOperationConstants, qint32, qint32, qint32&, bool&) {
                     // By the time the host is asked, the task has been read back from its file,
                     // so the handler can see its notes.
                     log << QStringLiteral("%1 %2").arg(task->Notes()).arg(minutesOf(time));
                     // The length is passed by reference, so the host can change it before the
                     // item is made. The final 60 minutes come from here.
                     length = 60;
                   });
  auto task = CTaskEl::create();
  task->setNotes(QStringLiteral("call"));
  CTempFile source;
  const QString path = source.CreateTempFile(true);
  source.SaveTaskTempFile(*task);
  QMimeData data;
  data.setData(DragFormatMimeType(TaskFileFormat), CreateByteArrayInternal(TempFileRecord(path)));
  data.setData(DragFormatMimeType(TaskMarkerFormat), CreateByteArrayInternal(MarkerRecord()));
  EXPECT_EQ(deliver(surface(), &data, Qt::CopyAction | Qt::MoveAction, rowPoint(hm(8, 0))), Qt::CopyAction);
  EXPECT_EQ(log, QStringList{QStringLiteral("call 480")});
  ASSERT_EQ(items().Count(), 1);
  EXPECT_EQ(items().Item(ItemKey(1))->Length(), 60);
  EXPECT_EQ(minutesOf(items().Item(ItemKey(1))->StartTimeValue()), 8 * 60);
  EXPECT_TRUE(source.ConfirmTempFile(false)) << "the task list hears that its task landed";
}

TEST_F(PlannerDragDrop, SavedScheduleFileIsImportedAsACopyAndDraggingOutOffersOne) {
  auto other = makeControl();
  other->setAllowDragToFile(true);
  plannerOf(*other).setSetting("AllowDragToFile", true);
  auto saved = other->ScheduleItems()->Add(QString(), kDay, QString(), hm(7, 0), 90, "saved");
  // The planner's own drag offers the item as a saved schedule file made by its host.
  ScheduleList& source = plannerOf(*other);
  source.setSelectedItem(saved);
  Qt::DropActions allowed;
  std::unique_ptr<QMimeData> dragged(source.drag().begin(allowed));
  ASSERT_TRUE(dragged);
  const QList<QUrl> urls = dragged->urls();
  ASSERT_EQ(urls.size(), 1);
  EXPECT_TRUE(urls.first().toLocalFile().endsWith(QStringLiteral(".qsf")));
  // Ends the drag as refused, so the source keeps its item. The written file must still be
  // readable afterwards, because the drops below import it.
  source.drag().complete(Qt::IgnoreAction);
  QMimeData files;
  files.setUrls(urls);
  // Dropping files is off until the host allows it, so the same data is first refused and, after
  // the setting changes, taken.
  EXPECT_EQ(deliver(surface(), &files, Qt::CopyAction | Qt::MoveAction, rowPoint(hm(12, 0))), Qt::IgnoreAction);
  control->setAllowDragFromFile(true);
  EXPECT_EQ(hover(surface(), &files, Qt::CopyAction | Qt::MoveAction, rowPoint(hm(12, 0))), Qt::CopyAction);
  EXPECT_EQ(deliver(surface(), &files, Qt::CopyAction | Qt::MoveAction, rowPoint(hm(12, 0))), Qt::CopyAction);
  ASSERT_EQ(items().Count(), 1);
  EXPECT_EQ(items().Item(ItemKey(1))->Length(), 90);
  // Checks that the import has a row in the list on show and is not merely in the collection. The
  // start time is not compared.
  EXPECT_TRUE(planner().DisplayItems().GetObjectByScheduleItem(items().Item(ItemKey(1)).get()));
  EXPECT_EQ(other->ScheduleItems()->Count(), 1);
}

TEST_F(PlannerDragDrop, DragOverDrawsTheRowOutlineScrollsAtTheEdgesAndTurnsPagesAtTheCorners) {
  auto item = add(9, 0, 60, QStringLiteral("Visit"));
  ScheduleList& p = planner();
  QSignalSpy exits(control.get(), &Schedule::DragExitSchedule);
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    QMimeData* data = drag.mimeData();
    const QPoint at = rowPoint(hm(3, 0));
    // A planner item over a free row gets a move. This call also enters the surface, so the hovers
    // below pass true and send bare moves.
    EXPECT_EQ(hover(surface(), data, offered, at), Qt::MoveAction);
    const auto row = p.DisplayItems().GetObject(hm(3, 0), false);
    const QRect outline = p.drag().DragOverOutline();
    EXPECT_EQ(outline.top(), row->Top());
    EXPECT_EQ(outline.height(), p.ItemHeight());
    // The outline runs from 6 pixels in to just left of the scroll bar.
    EXPECT_EQ(outline.left(), 6);
    EXPECT_EQ(outline.right(), p.scrollBar()->x() - 1);
    // At the bottom edge the rows scroll one step a tick.
    const int top = p.scrollBar()->value();
    // This y is the bottom line itself, one pixel below the client area, which counts as the
    // scrolling edge.
    hover(surface(), data, offered, QPoint(40, p.ClientTop() + p.ClientHeight()), true);
    clock.advanceMs(200);
    // The clock moves in steps of one timer period so that single ticks can be counted: one row
    // after 200 ms, two after 400 ms.
    EXPECT_EQ(p.scrollBar()->value(), top + 1);
    clock.advanceMs(200);
    EXPECT_EQ(p.scrollBar()->value(), top + 2);
    // Over the right page corner the next day shows.
    const QPoint corner = p.RightCorner().center();
    // The corner turns the page but takes no drop, so the answer is a refusal while the page timer
    // runs.
    EXPECT_EQ(hover(surface(), data, offered, corner, true), Qt::IgnoreAction);
    clock.advanceMs(250);
    EXPECT_DOUBLE_EQ(p.DisplayDate(), kDay + 1);
    QDragLeaveEvent leave;
    // Leaving must clear the outline and stop the timer. The half second after it shows that no
    // further page is turned once the drag has gone.
    QApplication::sendEvent(surface(), &leave);
    EXPECT_TRUE(p.drag().DragOverOutline().isNull());
    EXPECT_FALSE(p.drag().scrollTimer()->isActive());
    clock.advanceMs(500);
    EXPECT_DOUBLE_EQ(p.DisplayDate(), kDay + 1);
    return Qt::IgnoreAction;
  });
  holdToDrag(item);
  EXPECT_EQ(exits.count(), 1);
  EXPECT_EQ(items().Count(), 1);
}

// Qt sends no move while the pointer rests at an edge: the rows scrolled under it, but the answer,
// the outline and the host's DragOver event stayed with the row the move had seen, and the release
// landed, unchecked, on the row that had come there, also inside a no-drop area. The point on the
// upper edge lies on the first row shown; the lower edge lies below the rows and takes nothing.
TEST_F(PlannerDragDrop, ReleaseAfterTheRowsScrolledUnderTheRestingPointerLandsWhereTheDragOverSays) {
  struct Case {
    const char* what;
    bool top;        // the upper edge, else the lower one
    int topMinutes;  // the first row shown when the drag arrives
    int steps;       // Timer2's ticks that move the rows
    int ticks;       // the ticks waited
    bool noDrop;     // a no-drop area on the row that scrolls under the pointer
  };
  const Case cases[] = {
      {"three rows up at the upper edge", true, 8 * 60, 3, 3, false},
      {"up to the first row and no further", true, 60, 2, 4, false},
      {"up onto a no-drop area", true, 8 * 60, 3, 3, true},
      {"three rows down at the lower edge, below the rows", false, 2 * 60, 3, 3, false},
  };
  // The time of no row, and no outline.
  constexpr int kNoRow = -2 * 1440;
  ScheduleList& p = planner();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Items, areas, scripted answers and log from the previous case are cleared, since the counts
    // below are for one case alone.
    items().Clear();
    control->NoDropAreas()->Clear();
    prompt.clear();
    take();
    // Starts at 04:00, away from the rows the cases land on, so that a drop on the item's own row
    // does not come into it.
    auto item = add(4, 0, 60, QStringLiteral("Visit"));
    const qint32 key = item->UniqueKey();
    prompt.answer(mv::prYes);
    // The upper edge moves one half hour up per step: from 08:00 with three steps it lands on
    // 08:00 less 90 minutes, 06:30. From 01:00 two steps reach 00:00, and the other two ticks
    // waited change nothing.
    const int landing = c.top ? c.topMinutes - 30 * c.steps : kNoRow;
    QObject guard;
    struct Over {
      int minutes;
      qint32 effect;
    };
    QList<Over> overs;
    QObject::connect(control.get(), &Schedule::DragOverScheduleItem, &guard,
                     [&](double, qint32, double time, qint32&, DragOperationConstants, qint32, qint32, qint32& effect) {
                       overs << Over{minutesOf(time), effect};
                     });
    int drops = 0;
    QObject::connect(control.get(), &Schedule::DragDropScheduleItem, &guard,
                     [&](double, qint32, double, qint32&, DragOperationConstants, qint32, qint32, qint32&, bool&) {
                       ++drops;
                     });
    int outlined = kNoRow;
    Qt::DropAction answer = Qt::CopyAction;
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      p.setTopTime(c.topMinutes / 1440.0);
      const int first = p.scrollBar()->value();
      // The two edges differ in kind: the top of the client area is the first row's own first
      // pixel, while the bottom line is one pixel below the area and belongs to no row.
      const QPoint at(40, c.top ? p.ClientTop() : p.ClientTop() + p.ClientHeight());
      mv::DragSession session(surface(), drag.mimeData(), offered);
      EXPECT_EQ(session.moveTo(at), c.top ? Qt::MoveAction : Qt::IgnoreAction);
      EXPECT_EQ(overs.size(), 1);
      // The row that will come under the pointer refuses the drop; the one there now does not.
      if (c.noDrop)
        control->NoDropAreas()->Add(CScheduleAreaEl::kAnyDate, QString(), landing / 1440.0, 30);
      // Time passes without another move, as with a pointer at rest. What changes from here to the
      // release is the timer's doing.
      for (int i = 0; i < c.ticks; ++i) clock.advanceMs(200);
      EXPECT_EQ(p.scrollBar()->value(), first + (c.top ? -c.steps : c.steps));
      const QRect outline = p.drag().DragOverOutline();
      for (const auto& row : p.DisplayItems())
        if (!outline.isNull() && row->Top() == outline.top()) outlined = minutesOf(row->StartTime());
      return answer = session.release();
    });
    holdToDrag(item);
    // The drag-over was asked again after each step that moved the rows, about the row now there.
    EXPECT_EQ(overs.size(), 1 + c.steps);
    ASSERT_FALSE(overs.isEmpty());
    EXPECT_EQ(overs.first().minutes, c.top ? c.topMinutes : kNoRow);
    EXPECT_EQ(overs.last().minutes, landing);
    ASSERT_EQ(items().Count(), 1);
    const auto now = items().Item(ItemKey(1));
    EXPECT_EQ(now->UniqueKey(), key);
    if (c.noDrop || !c.top) {
      EXPECT_EQ(overs.last().effect, PlannerDrag::kNone);
      EXPECT_EQ(outlined, kNoRow);
      EXPECT_EQ(answer, Qt::IgnoreAction);
      EXPECT_EQ(drops, 0);
      EXPECT_EQ(prompt.messageCount(), 0);
      // A refused release leaves the item at 04:00 and asks nothing. The log holds just the
      // completed drag with effect 0.
      EXPECT_EQ(minutesOf(now->StartTimeValue()), 4 * 60);
      EXPECT_EQ(take(), QStringList{"DragComplete 0"});
    } else {
      EXPECT_EQ(overs.last().effect, PlannerDrag::kMove);
      EXPECT_EQ(outlined, landing);
      EXPECT_EQ(answer, Qt::MoveAction);
      EXPECT_EQ(drops, 1);
      EXPECT_EQ(prompt.messageCount(), 1);
      EXPECT_EQ(minutesOf(now->StartTimeValue()), landing);
      EXPECT_EQ(take(), (QStringList{QStringLiteral("BeforeMove 1 %1 9").arg(landing), "AfterMove 1", "DragComplete 2"}));
    }
  }
}

// The outline shows only where a release drops: a move from a row that takes the item onto one a
// no-drop area covers, or beside the page, takes the outline away, and the release there drops
// nothing; back on a free row the outline and the drop are there again.
TEST_F(PlannerDragDrop, AMoveOntoAPointThatTakesNothingLeavesNoOutline) {
  auto item = add(9, 0, 30, QStringLiteral("Visit"));
  ScheduleList& p = planner();
  control->NoDropAreas()->Add(CScheduleAreaEl::kAnyDate, QString(), hm(11, 0), 30);
  p.setTopTime(hm(8, 0));
  // Finds rows without scrolling, unlike rowPoint. All three points are used in one drag and must
  // hold at the same time, and a scroll between them would shift the earlier ones.
  const auto rowAt = [&](double time) {
    const auto row = p.DisplayItems().GetObject(time, false);
    EXPECT_TRUE(row) << minutesOf(time);
    return row ? QPoint(40, row->Top() + p.ItemHeight() / 2) : QPoint();
  };
  const QPoint free = rowAt(hm(10, 0));
  const QPoint covered = rowAt(hm(11, 0));
  // To the right of the page but level with the free row, so what refuses the drop is the
  // horizontal position alone.
  const QPoint beside(p.PageWidth() + 20, free.y());
  prompt.answer(mv::prYes);
  Qt::DropAction first = Qt::CopyAction;
  Qt::DropAction last = Qt::CopyAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    {
      mv::DragSession session(surface(), drag.mimeData(), offered);
      EXPECT_EQ(session.moveTo(free), Qt::MoveAction);
      EXPECT_FALSE(p.drag().DragOverOutline().isNull());
      EXPECT_EQ(session.moveTo(covered), Qt::IgnoreAction);
      EXPECT_TRUE(p.drag().DragOverOutline().isNull()) << "an outline over the no-drop row";
      // Goes back to the free row between the two refusals, so that the second check starts with
      // an outline that has to disappear.
      EXPECT_EQ(session.moveTo(free), Qt::MoveAction);
      EXPECT_EQ(session.moveTo(beside), Qt::IgnoreAction);
      EXPECT_TRUE(p.drag().DragOverOutline().isNull()) << "an outline beside the page";
      // Releases where the last move was refused. Nothing may be dropped, even though an earlier
      // point of the same drag was accepted.
      first = session.release();
    }
    // Compares the exact value, with no rounding to minutes, because an item that was not touched
    // keeps the very number it was added with.
    EXPECT_EQ(items().Item(ItemKey(1))->StartTimeValue(), hm(9, 0));
    mv::DragSession again(surface(), drag.mimeData(), offered);
    EXPECT_EQ(again.moveTo(free), Qt::MoveAction);
    EXPECT_FALSE(p.drag().DragOverOutline().isNull());
    return last = again.release();
  });
  holdToDrag(item);
  EXPECT_EQ(first, Qt::IgnoreAction);
  EXPECT_EQ(last, Qt::MoveAction);
  // One question for two releases: the refused one asked nothing.
  EXPECT_EQ(prompt.messageCount(), 1);
  EXPECT_EQ(minutesOf(items().Item(ItemKey(1))->StartTimeValue()), 10 * 60);
}

// An appointment dropped so late that it would run past the end of the planner's day starts that
// much earlier, on a row above the one under the pointer, though not before the day starts. The
// outline frames the row that holds that time, the one the question names and the drop stores, not
// the row under the pointer; where the item fits, the row under the pointer. A length that is not a
// whole number of rows starts within a row: 45 minutes on the last row of 08:00 to 17:00 start at
// 16:15, on the 16:00 row, where no outline was drawn. A no-drop area where the item lands refuses
// it, outline and all.
TEST_F(PlannerDragDrop, AnItemMovedBackToEndWithTheDayIsOutlinedWhereItLands) {
  // A landing time is the end of the day less the length, unless the pointer's row is earlier, and
  // not before the day starts. 50 minutes against 17:00 start at 16:10, framed on 16:00 with rows
  // of 30 or 20 minutes and on 16:10 with rows of 10. 600 minutes would need 07:00 and are held at
  // 08:00.
  struct Case {
    const char* what;
    bool wholeDay;  // 00:00 to 24:00 scrolled to its end, else 08:00 to 17:00
    int length;
    int pointer;  // the row under the pointer, in minutes
    int lands;    // the start the drop takes, in minutes; -1: refused
    const char* asked;
    int framed;  // the row the outline frames, in minutes
    ScheduleIncrementConstants increment = sch30Minute;
  };
  constexpr int kRefused = -1;
  const Case cases[] = {
      {"60 minutes on the last row of 08:00 to 17:00", false, 60, 17 * 60, 16 * 60, "04:00 PM", 16 * 60},
      {"60 minutes on 16:30", false, 60, 16 * 60 + 30, 16 * 60, "04:00 PM", 16 * 60},
      {"120 minutes on the last row of 08:00 to 17:00", false, 120, 17 * 60, 15 * 60, "03:00 PM", 15 * 60},
      {"120 minutes on 16:30", false, 120, 16 * 60 + 30, 15 * 60, "03:00 PM", 15 * 60},
      {"60 minutes on 16:00, where it fits", false, 60, 16 * 60, 16 * 60, "04:00 PM", 16 * 60},
      {"60 minutes on the last row of a whole day", true, 60, 24 * 60, 23 * 60, "11:00 PM", 23 * 60},
      {"60 minutes on 23:30", true, 60, 23 * 60 + 30, 23 * 60, "11:00 PM", 23 * 60},
      {"120 minutes on the last row of a whole day", true, 120, 24 * 60, 22 * 60, "10:00 PM", 22 * 60},
      {"120 minutes on 23:30", true, 120, 23 * 60 + 30, 22 * 60, "10:00 PM", 22 * 60},
      {"45 minutes on the last row of 08:00 to 17:00", false, 45, 17 * 60, 16 * 60 + 15, "04:15 PM", 16 * 60},
      {"50 minutes on 16:30", false, 50, 16 * 60 + 30, 16 * 60 + 10, "04:10 PM", 16 * 60},
      {"50 minutes on the last row, 20-minute rows", false, 50, 17 * 60, 16 * 60 + 10, "04:10 PM", 16 * 60,
       sch20Minute},
      {"50 minutes on the last row, 10-minute rows", false, 50, 17 * 60, 16 * 60 + 10, "04:10 PM", 16 * 60 + 10,
       sch10Minute},
      {"45 minutes on the last row of a whole day", true, 45, 24 * 60, 23 * 60 + 15, "11:15 PM", 23 * 60},
      {"600 minutes on 16:00 of 08:00 to 17:00, held at the day's start", false, 600, 16 * 60, 8 * 60, "08:00 AM",
       8 * 60},
      {"120 minutes on the last row, a no-drop area at 15:00", false, 120, 17 * 60, kRefused, "", 0},
  };
  ScheduleList& p = planner();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    items().Clear();
    control->NoDropAreas()->Clear();
    prompt.clear();
    take();
    // Day and increment are set in every pass, since a case with 10-minute rows would otherwise
    // leave them to the next one.
    useDay(c.wholeDay);
    control->setScheduleIncrement(c.increment);
    if (c.lands == kRefused) control->NoDropAreas()->Add(CScheduleAreaEl::kAnyDate, QString(), hm(15, 0), 30);
    auto item = add(c.wholeDay ? 20 : 10, 0, c.length, QStringLiteral("Visit"));
    prompt.answer(mv::prYes);
    QRect outline;
    int outlined = -1;
    Qt::DropAction over = Qt::CopyAction, answer = Qt::CopyAction;
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      // Scrolls to the end of the list so that the last row, which stands for the end of the day
      // itself, is drawn and can be pointed at.
      p.ScrollDownBy(true);
      const auto last = p.DisplayItems().Item(p.DisplayItems().Count());
      EXPECT_EQ(minutesOf(last->StartTime()), c.wholeDay ? 24 * 60 : 17 * 60);
      EXPECT_TRUE(last->Top() >= p.ClientTop() && last->Top() + p.ItemHeight() <= p.ClientTop() + p.ClientHeight())
          << "the last row is drawn";
      if (c.wholeDay) {
        EXPECT_EQ(p.scrollBar()->value(), p.scrollBar()->maximum());
      }
      const auto row = p.DisplayItems().GetObject(c.pointer / 1440.0, false);
      EXPECT_TRUE(row);
      // The lambda returns a value and cannot use ASSERT, so it leaves by hand instead of using a
      // missing row.
      if (!row) return Qt::IgnoreAction;
      mv::DragSession session(surface(), drag.mimeData(), offered);
      over = session.moveTo(QPoint(40, row->Top() + p.ItemHeight() / 2));
      outline = p.drag().DragOverOutline();
      // Worked out before the release, because the drop changes the list and takes the outline
      // away.
      outlined = outlinedRow();
      return answer = session.release();
    });
    holdToDrag(item);
    ASSERT_EQ(items().Count(), 1);
    const auto now = items().Item(ItemKey(1));
    if (c.lands == kRefused) {
      EXPECT_EQ(over, Qt::IgnoreAction);
      EXPECT_TRUE(outline.isNull()) << "outlined at " << outlined;
      EXPECT_EQ(answer, Qt::IgnoreAction);
      EXPECT_EQ(prompt.messageCount(), 0);
      // A refused drop leaves the very same object in the collection; a move would have put a new
      // one there.
      EXPECT_EQ(now.get(), item.get());
      EXPECT_EQ(minutesOf(now->StartTimeValue()), 10 * 60);
      continue;
    }
    EXPECT_EQ(over, Qt::MoveAction);
    EXPECT_EQ(outlined, c.framed);
    EXPECT_EQ(outline.height(), p.ItemHeight());
    EXPECT_EQ(answer, Qt::MoveAction);
    ASSERT_EQ(prompt.messageCount(), 1);
    EXPECT_EQ(prompt.lastMessage().title, QStringLiteral("Move?"));
    // The question lists From and then To, so the text ends with the target time. Comparing the
    // end leaves out the date, whose form depends on the machine.
    EXPECT_TRUE(prompt.lastMessage().text.endsWith(QStringLiteral("Time: ") + QString::fromLatin1(c.asked)))
        << prompt.lastMessage().text.toStdString();
    EXPECT_EQ(take(), (QStringList{QStringLiteral("BeforeMove 1 %1 9").arg(c.lands), "AfterMove 1", "DragComplete 2"}));
    EXPECT_EQ(minutesOf(now->StartTimeValue()), c.lands);
    EXPECT_EQ(now->Length(), c.length);
  }
}

// A contact, a task or other data dropped on the last row, which shows the end of the day, becomes
// an item that ends with the day, framed on its row before the release; on the rows above, an item
// at the row's time. On "12:00a" it was added at 00:00 of the same day, off the page, under an
// outline on "12:00a".
TEST_F(PlannerDragDrop, ANewItemDroppedOnTheLastRowEndsWithTheDay) {
  enum Kind { Contact, Task, Other };
  struct Case {
    const char* what;
    Kind kind;
    bool wholeDay;
    int pointer;  // the row under the pointer, in minutes
    int lands;    // the new item's start, and the row framed
  };
  const Case cases[] = {
      {"a contact on 12:00a", Contact, true, 24 * 60, 23 * 60 + 30},
      {"a task on 12:00a", Task, true, 24 * 60, 23 * 60 + 30},
      {"other data on 12:00a", Other, true, 24 * 60, 23 * 60 + 30},
      {"a contact on 5:00p of 08:00 to 17:00", Contact, false, 17 * 60, 16 * 60 + 30},
      {"a contact on 11:30p, the row above", Contact, true, 23 * 60 + 30, 23 * 60 + 30},
      {"other data on 11:00p", Other, true, 23 * 60, 23 * 60},
  };
  control->setAllowContactDrops(true);
  control->setAllowTaskDrops(true);
  control->setAllowOtherDrops(true);
  ScheduleList& p = planner();
  CContactCol contacts;
  auto contact = contacts.Add("Ann", "", "Berg");
  auto task = CTaskEl::create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    items().Clear();
    useDay(c.wholeDay);
    CTempFile source;
    const QString path = source.CreateTempFile(true);
    QMimeData data;
    // A contact and a task each need their own file and marker formats. Other data is plain text
    // with no length of its own and needs no file.
    if (c.kind == Contact) {
      source.SaveContactTempFile(*contact);
      data.setData(DragFormatMimeType(ContactFileFormat), CreateByteArrayInternal(TempFileRecord(path)));
      data.setData(DragFormatMimeType(ContactMarkerFormat), CreateByteArrayInternal(MarkerRecord()));
    } else if (c.kind == Task) {
      source.SaveTaskTempFile(*task);
      data.setData(DragFormatMimeType(TaskFileFormat), CreateByteArrayInternal(TempFileRecord(path)));
      data.setData(DragFormatMimeType(TaskMarkerFormat), CreateByteArrayInternal(MarkerRecord()));
    } else {
      data.setText(QStringLiteral("call back"));
    }
    p.ScrollDownBy(true);
    // Looked up after scrolling to the end, so that Top is the place where the row is now drawn.
    const auto row = p.DisplayItems().GetObject(c.pointer / 1440.0, false);
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->Top() >= p.ClientTop() && row->Top() + p.ItemHeight() <= p.ClientTop() + p.ClientHeight())
        << "the row is drawn";
    mv::DragSession session(surface(), &data, Qt::CopyAction | Qt::MoveAction);
    EXPECT_EQ(session.moveTo(QPoint(40, row->Top() + p.ItemHeight() / 2)), Qt::CopyAction);
    EXPECT_EQ(outlinedRow(), c.lands);
    EXPECT_EQ(session.release(), Qt::CopyAction);
    ASSERT_EQ(items().Count(), 1);
    const auto made = items().Item(ItemKey(1));
    EXPECT_EQ(made->StartDate(), kDay);
    EXPECT_EQ(minutesOf(made->StartTimeValue()), c.lands);
    EXPECT_EQ(made->Length(), 30);
    // The new item ends up selected, which shows that it has a place on the page and did not go to
    // a time off it.
    EXPECT_EQ(p.SelectedItem().get(), made.get());
  }
}

// Whole rows seldom fill the client height: below the last drawn row a strip is left above the
// rows' bottom line. It stood for the undrawn row below it: a click there selected that row and
// paged, a double-click added there, the drag-over outlined it across the bottom line and the drop
// moved the item to its time.
class PlannerStrip : public PlannerDragDrop {
 protected:
  PlannerStrip() {
    ScheduleList& p = planner();
    // Grows the control a pixel at a time until at least 3 pixels are left below the last whole
    // row. With rows of 20 pixels, a client height of 483 would do: 24 rows and 3 left over. Two
    // row heights are enough to run through the possible remainders, and 3 pixels keep the strip's
    // first and last pixel apart.
    for (int h = 560; h < 560 + 2 * p.ItemHeight(); ++h) {
      control->resize(800, h);
      if (p.ClientHeight() % p.ItemHeight() >= 3) break;
    }
  }

  // Shows the rows from 08:00 and answers the last one drawn (rows lie below it).
  std::shared_ptr<CListBoxEl> lastDrawnRow() {
    ScheduleList& p = planner();
    p.setTopTime(hm(8, 0));
    // Rows are counted from 1 and TopRow is itself drawn, hence the minus 1: with top row 17 and
    // 20 rows visible the last is 36. The row after it must exist, because that is the row the
    // strip could be mistaken for.
    const auto last = p.DisplayItems().Item(p.TopRow() + p.VisibleRows() - 1);
    EXPECT_TRUE(p.DisplayItems().Item(p.TopRow() + p.VisibleRows()));
    EXPECT_GE(p.ClientTop() + p.ClientHeight() - (last->Top() + p.ItemHeight()), 3) << "no strip";
    return last;
  }
  // The first y below the client area, so one less is the strip's last pixel.
  int bottomLine() { return planner().ClientTop() + planner().ClientHeight(); }
};

TEST_F(PlannerStrip, AClickOrADoubleClickThereSelectsNothingAndAddsNothing) {
  const struct {
    const char* what;
    bool twice;
    bool aboveLine;  // the strip's last pixel, else its first
  } cases[] = {{"a click on the strip's first pixel", false, false},
               {"a click just above the bottom line", false, true},
               {"a double-click on the strip's first pixel", true, false},
               {"a double-click just above the bottom line", true, true}};
  ScheduleList& p = planner();
  QSignalSpy clicks(p.events(), &DayPlannerEvents::BackgroundClick);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto last = lastDrawnRow();
    // Top plus the row's height is the first pixel below the row, so these are the two ends of the
    // strip.
    const QPoint at(40, c.aboveLine ? bottomLine() - 1 : last->Top() + p.ItemHeight());
    // The host's time there: none, as on the bottom line.
    EXPECT_EQ(control->GetTimeFromCor(at.x(), at.y()), -2);
    // Remembered as they are and compared after the click: the strip must change nothing, whatever
    // was selected before.
    const auto selected = p.SelectedDisplayItem();
    const int top = p.TopRow();
    if (c.twice)
      QTest::mouseDClick(surface(), Qt::LeftButton, {}, at);
    else
      QTest::mouseClick(surface(), Qt::LeftButton, {}, at);
    EXPECT_EQ(p.SelectedDisplayItem(), selected);
    EXPECT_EQ(p.TopRow(), top);
    EXPECT_EQ(clicks.count(), 0);
    // An item added here would open the host's editor at the next double-click.
    ASSERT_EQ(items().Count(), 0);
  }
  // The last drawn row answers down to its last pixel and takes the double-click there.
  const auto last = lastDrawnRow();
  // One pixel above the strip. This shows that the strip begins exactly where the row ends and
  // takes nothing from the row.
  const QPoint lastPixel(40, last->Top() + p.ItemHeight() - 1);
  EXPECT_EQ(minutesOf(control->GetTimeFromCor(lastPixel.x(), lastPixel.y())), minutesOf(last->StartTime()));
  QTest::mouseDClick(surface(), Qt::LeftButton, {}, lastPixel);
  ASSERT_EQ(items().Count(), 1);
  EXPECT_EQ(minutesOf(items().Item(ItemKey(1))->StartTimeValue()), minutesOf(last->StartTime()));
}

TEST_F(PlannerStrip, ADragThereShowsNoOutlineAndItsReleaseDropsNothing) {
  enum Where { kLastRowsLastPixel, kStripsFirstPixel, kJustAboveTheBottomLine };
  struct Case {
    const char* what;
    Where where;
    bool lands;
  };
  const Case cases[] = {
      {"the last drawn row's last pixel", kLastRowsLastPixel, true},
      {"the strip's first pixel", kStripsFirstPixel, false},
      {"the strip's last pixel, just above the bottom line", kJustAboveTheBottomLine, false},
  };
  constexpr int kNoRow = -2 * 1440;
  ScheduleList& p = planner();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    items().Clear();
    prompt.clear();
    take();
    auto item = add(4, 0, 60, QStringLiteral("Visit"));
    prompt.answer(mv::prYes);
    QObject guard;
    QList<int> overs;
    QObject::connect(control.get(), &Schedule::DragOverScheduleItem, &guard,
                     [&](double, qint32, double time, qint32&, DragOperationConstants, qint32, qint32, qint32&) {
                       overs << minutesOf(time);
                     });
    int drops = 0;
    QObject::connect(control.get(), &Schedule::DragDropScheduleItem, &guard,
                     [&](double, qint32, double, qint32&, DragOperationConstants, qint32, qint32, qint32&, bool&) {
                       ++drops;
                     });
    int lastMinutes = 0;
    QRect lastRow;
    QRect outline;
    Qt::DropAction over = Qt::CopyAction;
    Qt::DropAction answer = Qt::CopyAction;
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      // Looked up within the drag, because holdToDrag selects the item at 04:00 and can scroll the
      // list there. lastDrawnRow brings 08:00 back to the top.
      const auto last = lastDrawnRow();
      lastMinutes = minutesOf(last->StartTime());
      lastRow = QRect(0, last->Top(), 1, p.ItemHeight());
      // The bottom of a QRect is its last row of pixels, so bottom() still lies on the row and
      // bottom() + 1 on the strip.
      const int y = c.where == kLastRowsLastPixel  ? lastRow.bottom()
                    : c.where == kStripsFirstPixel ? lastRow.bottom() + 1
                                                   : bottomLine() - 1;
      mv::DragSession session(surface(), drag.mimeData(), offered);
      over = session.moveTo(QPoint(40, y));
      outline = p.drag().DragOverOutline();
      return answer = session.release();
    });
    holdToDrag(item);
    ASSERT_EQ(items().Count(), 1);
    const int now = minutesOf(items().Item(ItemKey(1))->StartTimeValue());
    // The host is asked about the strip too, and is told of no row: -2 days, which is -2880
    // minutes.
    ASSERT_FALSE(overs.isEmpty());
    if (c.lands) {
      EXPECT_EQ(overs.last(), lastMinutes);
      EXPECT_EQ(over, Qt::MoveAction);
      EXPECT_EQ(outline.top(), lastRow.top());
      EXPECT_EQ(outline.bottom(), lastRow.bottom());
      EXPECT_EQ(answer, Qt::MoveAction);
      EXPECT_EQ(drops, 1);
      EXPECT_EQ(prompt.messageCount(), 1);
      // The last pixel of the row counts as the whole row: the item gets the row's time and the
      // outline covers the row from top to bottom.
      EXPECT_EQ(now, lastMinutes);
    } else {
      EXPECT_EQ(overs.last(), kNoRow);
      EXPECT_EQ(over, Qt::IgnoreAction);
      EXPECT_TRUE(outline.isNull()) << "outlined from " << outline.top() << " to " << outline.bottom()
                                    << ", the bottom line at " << bottomLine();
      EXPECT_EQ(answer, Qt::IgnoreAction);
      EXPECT_EQ(drops, 0);
      EXPECT_EQ(prompt.messageCount(), 0);
      EXPECT_EQ(now, 4 * 60);
      EXPECT_EQ(take(), QStringList{"DragComplete 0"});
    }
  }
}

// The last drawn row is a row like any other: a click on it, on its middle or its last pixel,
// selects it where it is, and a double-click there adds an item at its time. The click used to
// page the list, so that the double-click found another row under the pointer, or none.
TEST_F(PlannerStrip, AClickOnTheLastDrawnRowKeepsThePageAndADoubleClickThereAddsAnItem) {
  const struct {
    const char* what;
    bool twice;
    bool lastPixel;  // else its middle
  } cases[] = {{"a click on its middle", false, false},
               {"a click on its last pixel", false, true},
               {"a double-click on its middle", true, false},
               {"a double-click on its last pixel", true, true}};
  ScheduleList& p = planner();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    items().Clear();
    // Clears the selection left by the case before, so that the one checked below can only come
    // from this click.
    p.setSelectedDisplayItem(nullptr);
    const auto last = lastDrawnRow();
    const int top = p.TopRow();
    // Kept as a time, because adding an item can rebuild the rows. After a double-click the
    // selected row is therefore compared by its time, and by identity only after a plain click.
    const int minutes = minutesOf(last->StartTime());
    const QPoint at(40, last->Top() + (c.lastPixel ? p.ItemHeight() - 1 : p.ItemHeight() / 2));
    // As Qt delivers a double-click: a press and its release, then the double-click and its release.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, at);
    if (c.twice) {
      QTest::mouseDClick(surface(), Qt::LeftButton, {}, at);
      QTest::mouseRelease(surface(), Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(p.TopRow(), top);
    EXPECT_TRUE(p.SelectedDisplayItem());
    // Moves on to the next case instead of leaving the test, so that one failure does not hide the
    // others.
    if (!p.SelectedDisplayItem()) continue;
    EXPECT_EQ(minutesOf(p.SelectedDisplayItem()->StartTime()), minutes);
    if (!c.twice) {
      EXPECT_EQ(p.SelectedDisplayItem(), last);
      EXPECT_EQ(items().Count(), 0);
      continue;
    }
    EXPECT_EQ(items().Count(), 1);
    if (items().Count() != 1) continue;
    EXPECT_EQ(minutesOf(items().Item(ItemKey(1))->StartTimeValue()), minutes);
    EXPECT_EQ(p.SelectedItem().get(), items().Item(ItemKey(1)).get());
  }
}

// The arrow keys page as before: Down onto the last drawn row selects it where it is, Down past
// it brings the row it selects to the top of the page.
TEST_F(PlannerStrip, DownOntoTheLastDrawnRowKeepsThePageAndDownPastItPages) {
  ScheduleList& p = planner();
  const auto last = lastDrawnRow();
  const int top = p.TopRow();
  p.setSelectedDisplayItem(p.DisplayItems().Item(last->Index() - 1));
  ASSERT_EQ(p.TopRow(), top);
  QTest::keyClick(surface(), Qt::Key_Down);
  EXPECT_EQ(p.SelectedDisplayItem(), last);
  EXPECT_EQ(p.TopRow(), top);
  QTest::keyClick(surface(), Qt::Key_Down);
  ASSERT_TRUE(p.SelectedDisplayItem());
  EXPECT_EQ(p.SelectedDisplayItem()->Index(), last->Index() + 1);
  // Rows count from 1 and the scroll bar from 0, so the highest possible top row is the bar's
  // maximum plus 1. Near the end of the list the page stops there and the selected row stands
  // lower down.
  const int paged = std::min(last->Index() + 1, p.scrollBar()->maximum() + 1);
  // Had the list moved by a single row, the top would be top + 1. The target must lie beyond that,
  // or paging could not be told from scrolling by one.
  ASSERT_GT(paged, top + 1) << "no room to page";
  EXPECT_EQ(p.TopRow(), paged);
}

TEST_F(PlannerDragDrop, LengthsFromOutsideAreHeldToOneDay) {
  QMimeData data;
  // Two thousand million minutes still fit a 32-bit integer, whose limit is 2147483647, but would
  // overflow it if added to something similar or multiplied.
  data.setData(DragFormatMimeType(ScheduleItemDataFormat),
               CreateByteArrayInternal(ScheduleItemDataRecord(2000000000, QString(), hm(9, 0), false)));
  data.setData(DragFormatMimeType(ScheduleItemFileFormat),
               CreateByteArrayInternal(ScheduleItemFileRecord(QStringLiteral("/nowhere"), 2000000000, false)));
  qint32 seen = 0;
  QObject::connect(control.get(), &Schedule::DragOverScheduleItem, control.get(),
                   [&](double, qint32, double, qint32& length, DragOperationConstants, qint32, qint32, qint32&) {
                     seen = length;
                   });
  hover(surface(), &data, Qt::CopyAction | Qt::MoveAction, rowPoint(hm(12, 0)));
  // The host's event and the drag's own state must show the same limit of 24 times 60 minutes,
  // since the drop works on from that state.
  EXPECT_EQ(seen, 1440);
  EXPECT_EQ(planner().drag().DragLength(), 1440);
}

// ---- Members ----

TEST(PlannerMembers, DragFormatEncodingConflictsHandleAndCleanUp) {
  SetResLanguage(QStringLiteral("en"));
  // A list on its own, without a Schedule around it. This test therefore sets the language itself
  // and sets it back at the end.
  ScheduleList planner;
  planner.resize(600, 400);
  EXPECT_EQ(planner.OLEDragFormat(), 23729);
  EXPECT_EQ(planner.CreateByteArray(QStringLiteral("ab")), CreateByteArrayInternal(QStringLiteral("ab")));
  // Decoding does not give back quite what was encoded: the text comes out with a field separator
  // behind it, which code that splits the fields has to expect.
  EXPECT_EQ(DecodeDragData(planner.CreateByteArray(QStringLiteral("ab"))), QStringLiteral("ab") + kDragFieldSeparator);
  EXPECT_EQ(planner.Conflicts(), nullptr);
  CScheduleCol items;
  // 1 January to 31 December 2024, 366 days with both ends counted. The range is set before the
  // display date, which lies within it.
  planner.SetMinMaxDate(45292, 45657);  // 2024
  planner.setCollections(&items, nullptr, nullptr);
  planner.setDisplayDate(45363);
  items.Add(QString(), 45363, QString(), hm(9, 0), 30, "x");
  // The planner keeps no conflict list of its own but hands out the collection's, so both calls
  // give the same pointer. Before a collection was set it was null.
  EXPECT_EQ(planner.Conflicts(), items.Conflicts());
  planner.show();
  EXPECT_EQ(planner.hwnd(), planner.surface());
  // The handle is the surface widget itself, and asking for it must not turn the surface into a
  // native window.
  EXPECT_FALSE(planner.surface()->testAttribute(Qt::WA_NativeWindow));
  planner.setSelectedItem(items.Item(ItemKey(1)));
  ASSERT_TRUE(planner.SelectedItem());
  planner.CleanUp();
  // CleanUp lets go of the selection, the rows and the conflicts, although the collection still
  // exists and still holds its item.
  EXPECT_EQ(planner.SelectedItem(), nullptr);
  EXPECT_EQ(planner.DisplayItems().Count(), 0);
  EXPECT_EQ(planner.Conflicts(), nullptr);
  QFont title(QStringLiteral("DejaVu Serif"), 13);
  planner.setHeaderTitleFont(title);
  EXPECT_EQ(planner.HeaderTitleFont(), title);
  // The title font also answers for index 2 of the header fonts, and it can still be set after
  // CleanUp.
  EXPECT_EQ(planner.HeaderFont(2), title);
  SetResLanguage(QString());
}

}  // namespace
