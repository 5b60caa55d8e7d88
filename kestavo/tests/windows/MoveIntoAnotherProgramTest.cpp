// Appointments dragged out of the schedule into another program: moved there, they leave this
// folder's table as a delete does; copied, refused or moved inside the schedule, they stay.
#include <QDrag>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <array>
#include <optional>

#include "kestavo/tests/support/AnotherProgramFixture.h"
#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CMoreApptCorEl.h"
#include "platform/testing/DragEvents.h"

using namespace kestavo;

namespace {

class MoveIntoAnotherProgram : public AnotherProgramFixture {
 protected:
  static inline const QString kSeries = QStringLiteral("{0B7C9E21-4A3D-4F58-8E16-3D2A9C5B7E04}");

  // How the drag ends.
  enum class End {
    Yes,         // dropped on the other program, whose user answers Yes to "Move?" or "Copy?"
    No,          // dropped there, answered No
    Escape,      // the user lets go of nothing: the drag is called off
    Refused,     // the other program's own code refuses the drop
    InTheWeek,   // dropped on Bob's Thursday at 10:30 of this schedule
  };

  // Alice's appointment on Thursday at 09:00, and a series of Bob's on Thursday and Friday at 14:00,
  // stored; Kestavo started again on the Work Week tab.
  void startWithRows() {
    freshSchedule();
    alice = storeAppointment(kThursday, QTime(9, 0), "Alice", "Fitting at the Olsens");
    series.clear();
    for (const QDate& day : {kThursday, kFriday}) {
      AppointmentRow row;
      row.startDate = day;
      row.startTime = QTime(14, 0);
      row.length = 30;
      row.roomname = "Bob";
      row.subject = row.description = "Weekly survey";
      row.series = kSeries;
      QList<AppointmentRow> rows = {row};
      ScheduleDb(folders.dataFolder).store(rows);
      series << rows[0].key;
    }
    openOnWorkWeek();
  }
  // The week shown again, as after a look at another one.
  void showTheWeekAgain() {
    ASSERT_NO_FATAL_FAILURE(clickViewTab("Daily"));
    ASSERT_NO_FATAL_FAILURE(clickViewTab("Work Week"));
  }

  // The other program: a schedule control of its own on the same week, with a consultant of its own.
  void startOtherProgram() {
    makeOtherProgram(QStringLiteral("08:00"));
    ASSERT_NO_FATAL_FAILURE(showOtherProgram());
  }

  std::shared_ptr<CScheduleEl> shown(const QString& subject, const QDate& day) const {
    for (const auto& item : items()) {
      if (item->Subject() == subject && mv::OleDate::toDate(item->StartDate()) == day) return item;
    }
    return nullptr;
  }

  // The user presses on the item, holds it until the drag starts and lets go where `end` says,
  // holding Ctrl for a copy. The action the drop took.
  Qt::DropAction dragOut(const std::shared_ptr<CScheduleEl>& item, End end, bool copy) {
    ScheduleContext& own = ScheduleContext::of(schedule());
    const auto box = item ? item->Coordinates().FirstObject() : nullptr;
    EXPECT_TRUE(box && box->Left() != CMoreApptCorCol::kOffScreen);
    if (!box || box->Left() == CMoreApptCorCol::kOffScreen) return Qt::IgnoreAction;
    const QPoint pressed((box->Left() + box->Right()) / 2, (box->Top() + box->Bottom()) / 2);
    const Qt::KeyboardModifiers keys = copy ? Qt::ControlModifier : Qt::NoModifier;
    QWidget* target = ScheduleContext::of(*other).picScreen;
    GridGeometry& g = ScheduleContext::of(*other).geometry();
    QPoint at(g.columnLeft(2) + g.columnWidth() / 2, g.rowTop(6) + g.rowHeight() / 2);
    if (end == End::InTheWeek) {
      target = own.picScreen;
      at = cellCentre(kThursday, "Bob", QTime(10, 30));
      EXPECT_GE(at.y(), 0) << "Bob's Thursday at 10:30 is in view";
    }
    QMetaObject::Connection refusal;
    if (end == End::Refused) {
      refusal = QObject::connect(
          other.get(), &Schedule::BeforeMove, other.get(),
          [](std::shared_ptr<CScheduleEl>, qint32, ViewModeConstants, double, const QString&, double,
             ViewModeConstants, bool&, bool& cancel) { cancel = true; },
          Qt::DirectConnection);
    }
    const auto refusalGone = qScopeGuard([&] { QObject::disconnect(refusal); });
    Qt::DropAction answer = Qt::IgnoreAction;
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      if (end == End::Escape) return Qt::IgnoreAction;
      return answer = mv::deliver(target, drag.mimeData(), offered, at, keys);
    });
    QTest::mousePress(own.picScreen, Qt::LeftButton, keys, pressed);
    clock.advanceMs(1000);  // held past the hold-to-drag delay
    QTest::mouseRelease(own.picScreen, Qt::LeftButton, Qt::NoModifier, pressed);
    QApplication::processEvents();
    return answer;
  }

  bool stored(qint64 key) const {
    return sqlValue(dataFile(DbKind::Schedule), "SELECT count(*) FROM schedule WHERE scheduleid = ?", {key}).toInt() ==
           1;
  }
  // Bob's series stays as it was.
  void expectSeriesKept() const {
    for (qint64 key : series) EXPECT_TRUE(stored(key)) << key;
  }
  QString aliceAsTold() const {
    return QStringLiteral("%1 %2, Alice: Fitting at the Olsens")
        .arg(QLocale().toString(kThursday, QLocale::ShortFormat),
             QLocale().toString(QTime(9, 0), QLocale::ShortFormat));
  }

  qint64 alice = 0;
  QList<qint64> series;
};

// The grid lets an appointment the other program took by a move go without a delete event: its row
// stayed, so the week shown again, or Kestavo started again, brought it back and the consultant
// stayed booked. The customer's booking goes with it only where it was that appointment's.
TEST_F(MoveIntoAnotherProgram, OnlyAMoveTheOtherProgramTookDeletesTheRowAndTheCustomersBooking) {
  struct Case {
    const char* what;
    End end;
    bool copy;
    Qt::DropAction dropped;
    int otherGets;  // appointments the other program holds afterwards
    QTime booked = QTime(9, 0);  // the customer's booked time on Thursday: Alice's, or Bob's survey
  };
  const Case cases[] = {
      {"moved, Yes to \"Move?\"", End::Yes, false, Qt::MoveAction, 1},
      {"moved, No to \"Move?\"", End::No, false, Qt::IgnoreAction, 0},
      {"moved, called off with Escape", End::Escape, false, Qt::IgnoreAction, 0},
      {"moved, refused by the other program", End::Refused, false, Qt::IgnoreAction, 0},
      {"copied, Yes to \"Copy?\"", End::Yes, true, Qt::CopyAction, 1},
      {"moved inside the week, Yes to \"Move?\"", End::InTheWeek, false, Qt::MoveAction, 0},
      {"moved, Yes to \"Move?\", the customer booked at Bob's survey", End::Yes, false, Qt::MoveAction, 1,
       QTime(14, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startWithRows());
    ASSERT_NO_FATAL_FAILURE(startOtherProgram());
    const QDateTime booking(kThursday, c.booked);
    form().appointment()->setValue(booking);
    const auto item = shown("Fitting at the Olsens", kThursday);
    ASSERT_TRUE(item);
    prompt.clear();
    prompt.answer(c.end == End::No ? mv::prNo : mv::prYes);
    EXPECT_EQ(dragOut(item, c.end, c.copy), c.dropped);
    EXPECT_EQ(other->ScheduleItems()->Count(), c.otherGets);
    const bool gone = c.end == End::Yes && !c.copy;
    // The booking goes with Alice's appointment only where it was hers.
    const std::string kept = gone && c.booked == QTime(9, 0) ? "none" : booking.toString(Qt::ISODate).toStdString();
    auto onTheForm = [this] {
      const std::optional<QDateTime> value = form().appointment()->value();
      return value ? value->toString(Qt::ISODate).toStdString() : std::string("none");
    };
    for (const auto& asked : prompt.asked()) {
      EXPECT_FALSE(asked.request.text.startsWith("Error")) << asked.request.text.toStdString();
      EXPECT_NE(asked.request.text, "Do you wish to delete this entry?") << "a move out asks nothing of its own";
    }
    // Deleted at once, as a delete by the user is.
    EXPECT_EQ(stored(alice), !gone);
    EXPECT_EQ(onTheForm(), kept);

    prompt.clear();
    click(20);  // "Save/Update Schedule"
    EXPECT_EQ(messages().join(" | ").toStdString(), "Saved schedule.");
    EXPECT_EQ(stored(alice), !gone);
    expectSeriesKept();
    EXPECT_EQ(onTheForm(), kept);
    ASSERT_NO_FATAL_FAILURE(showTheWeekAgain());
    const auto back = shown("Fitting at the Olsens", kThursday);
    EXPECT_EQ(back != nullptr, !gone);
    if (back) {
      EXPECT_EQ(back->Room(), c.end == End::InTheWeek ? "Bob" : "Alice");
    }
    ASSERT_NO_FATAL_FAILURE(openOnWorkWeek());
    EXPECT_EQ(shown("Fitting at the Olsens", kThursday) != nullptr, !gone) << "started again";
    EXPECT_TRUE(shown("Weekly survey", kThursday)) << "started again";
    EXPECT_EQ(items().Count(), gone ? 2 : 3);
  }
}

// The other program asks about a move while the user drags a second appointment into it; each
// drag ends on its own answer, whichever comes first.
TEST_F(MoveIntoAnotherProgram, TwoDragsWaitingForTheOtherProgramEachEndOnItsOwnAnswer) {
  struct Case {
    const char* what;
    bool secondLandsFirst;
    mv::PromptResult first, second;  // the answers to the first drag and the second
  };
  const Case cases[] = {
      {"the second lands first, Yes to the first", true, mv::prYes, mv::prNo},
      {"the second lands first, Yes to it", true, mv::prNo, mv::prYes},
      {"the first lands first, Yes to it", false, mv::prYes, mv::prNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startWithRows());
    ASSERT_NO_FATAL_FAILURE(startOtherProgram());
    QList<QPointer<QDrag>> drags;
    Qt::DropActions offered;
    // As Qt under X11 for a drop into another program: the drag waits for its answer.
    ScopedRunner runner(
        [&](QDrag& d, Qt::DropActions o, Qt::DropAction) {
          drags << &d;
          offered = o;
          return Qt::MoveAction;
        },
        ScopedRunner::KeepDrag);
    ScheduleContext& own = ScheduleContext::of(schedule());
    for (const auto& item : {shown("Fitting at the Olsens", kThursday), shown("Weekly survey", kFriday)}) {
      ASSERT_TRUE(item);
      schedule().setSelectedItem(nullptr);
      const auto box = item->Coordinates().FirstObject();
      const QPoint pressed((box->Left() + box->Right()) / 2, (box->Top() + box->Bottom()) / 2);
      QTest::mousePress(own.picScreen, Qt::LeftButton, {}, pressed);
      clock.advanceMs(1000);
      QTest::mouseRelease(own.picScreen, Qt::LeftButton, {}, pressed);
    }
    ASSERT_EQ(drags.size(), 2);
    GridGeometry& g = ScheduleContext::of(*other).geometry();
    const std::array<int, 2> order = c.secondLandsFirst ? std::array{1, 0} : std::array{0, 1};
    for (int i : order) {
      ASSERT_TRUE(drags[i]);
      prompt.answer(i == 0 ? c.first : c.second);
      mv::deliver(ScheduleContext::of(*other).picScreen, drags[i]->mimeData(), offered,
                  QPoint(g.columnLeft(2) + g.columnWidth() / 2, g.rowTop(6 + 4 * i) + g.rowHeight() / 2));
      delete drags[i].data();
      QApplication::processEvents();
    }
    EXPECT_EQ(stored(alice), c.first != mv::prYes);
    EXPECT_EQ(stored(series[1]), c.second != mv::prYes);
    EXPECT_TRUE(stored(series[0]));
    ASSERT_NO_FATAL_FAILURE(showTheWeekAgain());
    EXPECT_EQ(shown("Fitting at the Olsens", kThursday) != nullptr, c.first != mv::prYes);
    EXPECT_EQ(shown("Weekly survey", kFriday) != nullptr, c.second != mv::prYes);
  }
}

// One occurrence of a series taken by the other program goes as a delete of that occurrence does:
// the series' other days stay.
TEST_F(MoveIntoAnotherProgram, AnOccurrenceMovedOutLeavesTheRestOfItsSeries) {
  ASSERT_NO_FATAL_FAILURE(startWithRows());
  ASSERT_NO_FATAL_FAILURE(startOtherProgram());
  prompt.answer(mv::prYes);
  ASSERT_EQ(dragOut(shown("Weekly survey", kFriday), End::Yes, false), Qt::MoveAction);
  click(20);
  EXPECT_TRUE(stored(series[0]));
  EXPECT_FALSE(stored(series[1]));
  EXPECT_TRUE(stored(alice));
  ASSERT_NO_FATAL_FAILURE(openOnWorkWeek());
  EXPECT_TRUE(shown("Weekly survey", kThursday));
  EXPECT_FALSE(shown("Weekly survey", kFriday));
}

// Kestavo killed after the move and before Save/Update: the start after it brings nothing back and
// asks nothing, as after a delete; also for an appointment added since the last save, which the
// journal held as added.
TEST_F(MoveIntoAnotherProgram, AfterACrashAnAppointmentMovedOutStaysGone) {
  for (const bool added : {false, true}) {
    SCOPED_TRACE(added ? "added since the last save" : "stored");
    ASSERT_NO_FATAL_FAILURE(startWithRows());
    ASSERT_NO_FATAL_FAILURE(startOtherProgram());
    if (added) {
      const auto item = addItem(kThursday, QTime(11, 0), "Alice");
      item->setSubject("Walk-in");
    }
    const auto item = shown(added ? "Walk-in" : "Fitting at the Olsens", kThursday);
    prompt.clear();
    prompt.answer(mv::prYes);
    ASSERT_EQ(dragOut(item, End::Yes, false), Qt::MoveAction);
    ASSERT_EQ(other->ScheduleItems()->Count(), 1);
    window.reset();

    prompt.clear();
    ASSERT_NO_FATAL_FAILURE(openOnWorkWeek());
    EXPECT_EQ(prompt.messageCount(), 0) << prompt.lastMessage().text.toStdString();
    EXPECT_FALSE(window->journal().exists());
    EXPECT_EQ(storedCount(), added ? 3 : 2);
    EXPECT_EQ(stored(alice), added);
    EXPECT_FALSE(shown(added ? "Walk-in" : "Fitting at the Olsens", kThursday));
  }
}

// A row that cannot be deleted is named to the user, and the appointment stays booked and shown,
// with the changes not yet saved, which the next save stores.
TEST_F(MoveIntoAnotherProgram, ARowThatCannotBeDeletedIsNamedAndTheAppointmentStaysBooked) {
  ASSERT_NO_FATAL_FAILURE(startWithRows());
  ASSERT_NO_FATAL_FAILURE(startOtherProgram());
  sql(dataFile(DbKind::Schedule),
      "CREATE TRIGGER kept BEFORE DELETE ON schedule BEGIN SELECT RAISE(ABORT, 'the row is locked'); END");
  const auto item = shown("Fitting at the Olsens", kThursday);
  ASSERT_TRUE(item);
  item->setNotes("Bring the samples");
  form().appointment()->setValue(QDateTime(kThursday, QTime(9, 0)));
  prompt.clear();
  prompt.answer(mv::prYes);
  ASSERT_EQ(dragOut(item, End::Yes, false), Qt::MoveAction);
  EXPECT_EQ(other->ScheduleItems()->Count(), 1);
  ASSERT_EQ(prompt.messageCount(), 2);
  const QString told = prompt.lastMessage().text;
  EXPECT_TRUE(told.startsWith("Error Number 3000")) << told.toStdString();
  EXPECT_TRUE(told.contains("the row is locked")) << told.toStdString();
  EXPECT_TRUE(told.endsWith("The appointment moved to another program could not be deleted here, so it is still "
                            "booked in this schedule:\r\n" +
                            aliceAsTold()))
      << told.toStdString();
  EXPECT_TRUE(stored(alice));
  EXPECT_EQ(form().appointment()->value(), QDateTime(kThursday, QTime(9, 0)));
  EXPECT_EQ(shown("Fitting at the Olsens", kThursday), item) << "shown again";

  prompt.clear();
  click(20);
  EXPECT_EQ(messages().join(" | ").toStdString(), "Saved schedule.");
  ASSERT_NO_FATAL_FAILURE(showTheWeekAgain());
  const auto back = shown("Fitting at the Olsens", kThursday);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Notes(), "Bring the samples");
  EXPECT_EQ(back->Room(), "Alice");
  expectSeriesKept();
}

}  // namespace
