/*
 * Drives the alarm timer and the find command of a control and compares the events and dialogs
 * that result. The alarm tests move a fake clock, and each event is logged with the clock's
 * minute, so a list of strings shows both what was raised and when. The find tests first swap the
 * dialogs for a recorder that keeps the delete callback, then use the library's real dialogs to
 * see whose history they share and when they close.
 */
#include <QApplication>

#include "mvschedule/editors/find/frmFind.h"
#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"
#include "mvschedule/model/common/CIdNameCol.h"
#include "platform/Clock.h"
#include "platform/ClockTimer.h"
#include "platform/PropertyBag.h"

namespace {

// ---- Alarms ----

// A control whose alarm timer runs on a fake clock from 1 March 2024, 10:00, with one item at
// 10:30 that day with a 15-minute reminder. Start and reminder events are logged with the minute.
class Alarms : public InteractionFixture {
 protected:
  Alarms() {
    context().itemStart->start();  // under the fake clock from here on
    item = add(kToday, 10, 30, 30);
    item->setAlarm(true);
    item->setAlarmReminder(15);
    Schedule* c = control.get();
    QObject::connect(c, &Schedule::ScheduleItemStart, c, [this](qint32 i) { log("Start", i); });
    QObject::connect(c, &Schedule::ScheduleItemReminder, c, [this](qint32 i) { log("Reminder", i); });
  }
  // The control belongs to the base fixture and would outlive this class's members. Ending it here
  // stops its timer and its handlers while the fake clock and the log still exist.
  ~Alarms() override { control.reset(); }
  void log(const char* what, qint32 index) {
    events << QStringLiteral("%1 %2 %3").arg(clock.now().time().toString("HH:mm"), what).arg(index);
  }
  void advanceMinutes(int minutes) { clock.advanceMs(minutes * 60000LL); }
  // The event loop stalls: the next tick comes late, at the given time.
  void stallUntil(int hour, int minute) {
    // The clock jumps to one minute before the given time and then advances normally: for 10:40 it
    // is set to 10:39, and the tick comes at 10:40.
    clock.set(QDateTime(clock.now().date(), QTime(hour, minute).addSecs(-60)));
    advanceMinutes(1);
  }

  mv::FakeClock clock{QDateTime(QDate(2024, 3, 1), QTime(10, 0))};
  mv::ScopedClock clockScope{&clock};
  std::shared_ptr<CScheduleEl> item;
  static inline const double kToday = day(2024, 3, 1);
};

TEST_F(Alarms, TheReminderComesAtTenFifteenAndTheStartAtTenThirty) {
  advanceMinutes(60);
  EXPECT_EQ(take(), (QStringList{"10:15 Reminder 1", "10:30 Start 1"}));
}

TEST_F(Alarms, ALateTickRaisesWhatItMissedOnce) {
  advanceMinutes(16);
  EXPECT_EQ(take(), (QStringList{"10:15 Reminder 1"}));
  stallUntil(10, 40);
  // The start was due at 10:30 and is raised ten minutes late, once; the reminder was already
  // raised at 10:15 and does not come again.
  EXPECT_EQ(take(), (QStringList{"10:40 Start 1"}));
  advanceMinutes(10);
  EXPECT_TRUE(take().isEmpty());
}

TEST_F(Alarms, ALateTickLooksBackOneHourAtMost) {
  auto later = add(kToday, 11, 30, 30);
  later->setAlarm(true);
  advanceMinutes(1);
  // From 12:00 the look back reaches 11:00. The 11:30 start falls inside it, while the first
  // item's reminder at 10:15 and start at 10:30 are too old and are dropped.
  stallUntil(12, 0);
  EXPECT_EQ(take(), (QStringList{"12:00 Start 2"}));
}

TEST_F(Alarms, NothingIsRaisedWithoutAlarmWhileFrozenOrAtDesignTime) {
  item->setAlarm(false);
  advanceMinutes(31);
  item->setAlarm(true);
  // Each phase moves the start to a time the next advance passes: 10:45 while events are frozen
  // until 10:46, then 11:00 at design time until 11:01.
  item->setStartTimeValue((10 * 60 + 45) / 1440.0);
  control->setEventsFrozen(true);
  advanceMinutes(15);
  control->setEventsFrozen(false);
  QWidget designer;
  designer.setProperty("UserMode", false);
  control->setParent(&designer);
  item->setStartTimeValue((11 * 60) / 1440.0);
  advanceMinutes(15);
  // A parent widget deletes its children, so the control has to leave the designer before that
  // local goes out of scope.
  control->setParent(nullptr);
  EXPECT_TRUE(take().isEmpty());
}

TEST_F(Alarms, AHostThatRemovesAStartedItemStillHearsOfTheNextOneDue) {
  auto second = add(kToday, 10, 30, 30);
  second->setSubject(QStringLiteral("second"));
  second->setAlarm(true);
  Schedule* c = control.get();
  // A one-shot alarm: the host takes each started item away.
  QObject::connect(c, &Schedule::ScheduleItemStart, c, [this](qint32 i) {
    events << items().Item(i)->Subject();
    items().Remove(i);
  });
  item->setSubject(QStringLiteral("first"));
  advanceMinutes(30);
  // Removing the first item moves the second down to index 1, so both starts are logged as 1. The
  // fixture's handler was connected first, which puts each Start line before the subject.
  EXPECT_EQ(take(), (QStringList{"10:15 Reminder 1", "10:30 Start 1", "first", "10:30 Start 1", "second"}));
  EXPECT_EQ(items().Count(), 0);
}

// ---- Find ----

// Records the find dialogs asked for instead of opening them.
class FindDialogs : public FakeDialogs {
 public:
  void Find(Schedule&, std::function<bool(qint32)> deleteItem) override { finds.push_back(std::move(deleteItem)); }
  void CloseAllFindWindows(Schedule&) override { ++closes; }
  std::vector<std::function<bool(qint32)>> finds;
  int closes = 0;
};

class Find : public InteractionFixture {
 protected:
  Find() {
    control->setAllowFind(true);
    QObject::connect(control.get(), &Schedule::BeforeFind, control.get(), [this](bool& cancel) {
      events << QStringLiteral("BeforeFind");
      cancel = cancelFind;
    });
  }
  FindDialogs finds;
  ScopedDialogs findsScope{&finds};
  bool cancelFind = false;
};

TEST_F(Find, GoFindAsksTheHostThenOpensTheDialogWithDeleteItem) {
  control->GoFind();
  EXPECT_EQ(take(), (QStringList{"BeforeFind"}));
  ASSERT_EQ(finds.finds.size(), 1u);
  // The item is added after the dialog was asked for, so the callback has to work on the current
  // items and not on a copy taken at opening.
  add(37257, 2, 0, 30);
  prompt_.answer(mv::prYes);
  EXPECT_TRUE(finds.finds.front()(1));
  EXPECT_EQ(items().Count(), 0);

  cancelFind = true;
  control->GoFind();
  EXPECT_EQ(finds.finds.size(), 1u);
  control->setAllowFind(false);
  control->GoFind();
  // One BeforeFind for two calls: the cancelled one still asked the host, while the one with
  // AllowFind off stopped before asking.
  EXPECT_EQ(take(), (QStringList{"BeforeFind"}));
  EXPECT_EQ(finds.finds.size(), 1u);
}

TEST_F(Find, CtrlFOpensTheFindDialogAndCloseAllReachesTheDialogs) {
  QTest::keyClick(control.get(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(finds.finds.size(), 1u);
  control->CloseAllFindWindows();
  EXPECT_EQ(finds.closes, 1);
}

// The library's own find dialogs: the history belongs to the control that opened them.
class FindHistory : public ScheduleFixture {
 protected:
  static QList<frmFind*> openFinds() {
    QList<frmFind*> found;
    // Windows that are closed but not yet destroyed are still in this list, so hidden ones are
    // left out of the count.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<frmFind*>(w); f && f->isVisible()) found.append(f);
    return found;
  }
  ScheduleDialogs library;
  ScopedDialogs scope{&library};
};

TEST_F(FindHistory, EveryDialogOfAControlSharesItsUnsavedHistoryAndClosesWithIt) {
  auto other = std::make_unique<Schedule>();
  control->setAllowFind(true);
  other->setAllowFind(true);
  control->GoFind();
  control->GoFind();
  other->GoFind();
  const QList<frmFind*> finds = openFinds();
  // Two calls on one control open two dialogs; the second does not reuse the first.
  ASSERT_EQ(finds.size(), 3);
  CIdNameCol* mine = context().searchStrings.get();
  CIdNameCol* theirs = ScheduleContext::of(*other).searchStrings.get();
  EXPECT_NE(mine, theirs);
  int sharing = 0;
  for (frmFind* f : finds) sharing += f->SearchStrings() == mine ? 1 : 0;
  EXPECT_EQ(sharing, 2);
  mine->Add(QStringLiteral("Lunch"), 0, QString());
  mv::PropertyBag bag;
  control->WriteProperties(bag);
  Schedule reloaded(bag);
  // The entry added above is in the control's memory only, so a control built from the written
  // properties starts with an empty history.
  EXPECT_EQ(ScheduleContext::of(reloaded).searchStrings->Count(), 0);

  // A control that ends closes its own find dialogs, not another control's.
  control.reset();
  // Runs the event loop once so that work posted while the control ended is done before the
  // dialogs are counted.
  QTest::qWait(0);
  ASSERT_EQ(openFinds().size(), 1);
  EXPECT_EQ(openFinds().front()->SearchStrings(), theirs);
  other->CloseAllFindWindows();
  EXPECT_TRUE(openFinds().isEmpty());
  QTest::qWait(0);
}

}  // namespace
