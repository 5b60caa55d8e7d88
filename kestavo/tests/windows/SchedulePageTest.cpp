// The schedule page: display modes and ranges, loading and storing the appointments, the
// schedule's events, the settings, and the question at closing.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTextCharFormat>

#include "kestavo/tests/support/MainWindowFixture.h"
#include "kestavo/windows/SettingsPanel.h"
#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CMoreApptCorEl.h"
#include "platform/testing/DragEvents.h"

using namespace kestavo;

namespace {

// The fixture has already opened a window by the time a test body runs, so tests of the load state
// or of later actions use it as it stands. A test that changes stored settings or consultants
// calls open() afterwards, which starts the window again so that it reads them.
class SchedulePage : public MainWindowFixture {
 protected:
  // The text is pasted into the SQL as it is, so string values need their own quotes, as in
  // "daystart = '08:00'". There is no WHERE, so the change reaches whatever rows the table has.
  // The settings lie in the program folder's schedule file, apart from the appointments, which are
  // in the one dataFile() gives.
  void setSettings(const QString& values) {
    sql(programFile(DbKind::Schedule), "UPDATE data SET " + values);
  }
  // The texts come in the order of the grid's items. A test that compares the whole list therefore
  // also proves that nothing was lost, doubled or left over from an earlier load.
  QStringList subjects() const {
    QStringList texts;
    for (const auto& item : items()) texts << item->Subject();
    return texts;
  }
};

// Daily mode has a range of one day, so start and end are both today. The schedule must not be
// dirty either: filling the grid while loading is no change by the user, and a dirty flag here
// would make an untouched schedule look unsaved.
TEST_F(SchedulePage, TheLoadShowsTodayDailyAndCountsTheScheduleUnchanged) {
  EXPECT_EQ(window->DisplayMode(), frmmain::dmDaily);
  EXPECT_EQ(schedule().ViewMode(), vmcNormalDayRoomTopTimeLeft);
  EXPECT_EQ(schedule().BackColor(), 0x00C0FFFFu);
  EXPECT_EQ(window->RangeStart(), kToday);
  EXPECT_EQ(window->RangeEnd(), kToday);
  EXPECT_EQ(window->MonthView1()->selectedDate(), kToday);
  EXPECT_EQ(form().proposalDate()->date(), kToday);
  EXPECT_FALSE(window->PendingAppointment());
  EXPECT_FALSE(window->LoadingFlag());
  EXPECT_FALSE(schedule().IsDirty());
  EXPECT_FALSE(window->settingsPanel()->isVisible());
  EXPECT_EQ(window->TabStrip1()->count(), 3);
  EXPECT_EQ(window->TabStrip1()->tabText(2), "Weekly");
}

TEST_F(SchedulePage, EachModeShowsAndLoadsItsRange) {
  // Wednesday 6 March 2024; the week follows the system's first day.
  const int intoWeek = (kToday.dayOfWeek() - QLocale::system().firstDayOfWeek() + 7) % 7;
  // Adding 7 before the remainder keeps the count from going negative. Wednesday is day 3: with
  // Monday (1) as first day (3 - 1 + 7) % 7 = 2, so the week starts on 4 March; with Sunday (7) it
  // is (3 - 7 + 7) % 7 = 3, so it starts on 3 March.
  const QDate weekStart = kToday.addDays(-intoWeek);
  struct Case {
    int mode;
    QDate first, last;
  } cases[] = {
      {frmmain::dmDaily, kToday, kToday},
      {frmmain::dmWorkWeek, QDate(2024, 3, 4), QDate(2024, 3, 8)},
      {frmmain::dmWeekly, weekStart, weekStart.addDays(6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // For Daily, first and last are the same day, so two rows share one time and room and both
    // must still load. "after" lies one day past the range and catches an end that is taken one
    // day too far.
    storeAppointment(c.first, QTime(9, 0), "Room1", "first");
    storeAppointment(c.last, QTime(9, 0), "Room1", "last");
    storeAppointment(c.last.addDays(1), QTime(9, 0), "Room1", "after");
    // The first case sets Daily while the window is already in Daily. The rows were stored after
    // the window loaded, so the mode has to load again even when it does not change.
    window->setDisplayMode(c.mode);
    EXPECT_EQ(window->RangeStart(), c.first);
    EXPECT_EQ(window->RangeEnd(), c.last);
    EXPECT_EQ(mv::OleDate::toDate(schedule().MinDate()), c.first);
    EXPECT_EQ(mv::OleDate::toDate(schedule().MaxDate()), c.last);
    EXPECT_TRUE(subjects().contains("first"));
    EXPECT_TRUE(subjects().contains("last"));
    EXPECT_FALSE(subjects().contains("after"));
    EXPECT_TRUE(schedule().AutoRedraw());
    EXPECT_FALSE(schedule().IsDirty());
    // The rows must go before the next mode. The "after" row of Daily is on 7 March, inside the
    // work week, and would make the next case fail its check that no such item is shown.
    sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
  }
}

TEST_F(SchedulePage, ModesFromCodeKeepTheRangeAndSetTheirView) {
  // Starting from Weekly gives the range a start that is normally not today, so a List mode that
  // fell back to today instead of keeping the range would show up.
  window->setDisplayMode(frmmain::dmWeekly);
  const QDate first = window->RangeStart();
  window->setDisplayMode(frmmain::dmList);
  EXPECT_EQ(schedule().ViewMode(), vmcList);
  EXPECT_EQ(schedule().BackColor(), 0x00FFFFFFu);
  EXPECT_EQ(window->RangeStart(), first);
  window->setDisplayMode(frmmain::dmMonth);
  EXPECT_EQ(schedule().ViewMode(), vmcMonth);
  EXPECT_EQ(schedule().BackColor(), 0x00C0FFFFu);
}

TEST_F(SchedulePage, ARangeWithoutRowsClearsTheGrid) {
  storeAppointment(kToday, QTime(9, 0), "Room1", "today");
  window->RefreshForm();
  // Without this check the test could pass for the wrong reason: a grid that had never loaded the
  // row would also count 0 after the date changes.
  ASSERT_EQ(items().Count(), 1);
  window->MonthView1()->setSelectedDate(kToday.addDays(5));
  EXPECT_EQ(items().Count(), 0);
  EXPECT_EQ(prompt.messageCount(), 0);
}

TEST_F(SchedulePage, ChangingTheTabStoresUnsavedItemsFirst) {
  // The item exists in the grid alone and has no row yet. Changing the tab replaces the grid's
  // items with those read from the file, so the store has to come before the load or the item
  // would be gone.
  addItem(kToday, QTime(9, 0), "Room1")->setSubject("added today");
  window->TabStrip1()->setCurrentIndex(2);
  EXPECT_EQ(window->DisplayMode(), frmmain::dmWeekly);
  EXPECT_EQ(storedCount(), 1);
  // One subject, once: the item came back from its new row, and the one that was on the screen
  // before was not left beside it.
  EXPECT_EQ(subjects(), QStringList{"added today"});
}

TEST_F(SchedulePage, AFailedStoreKeepsTheRangeAndTheItems) {
  addItem(kToday, QTime(9, 0), "Room1")->setSubject("unsaved");
  // With the table gone the store that precedes the change of day must fail. Going on to load the
  // new day would then throw away the only copy of the unsaved item.
  sql(dataFile(DbKind::Schedule), "DROP TABLE schedule");
  window->MonthView1()->setSelectedDate(kToday.addDays(1));
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.lastMessage().title, "Error!");
  EXPECT_TRUE(prompt.lastMessage().text.contains("Procedure: MonthView1_DateClick"));
  // The calendar had already moved to the next day when the store failed, so it has to be set
  // back. Otherwise it would mark a day other than the one whose items the grid still shows.
  EXPECT_EQ(window->MonthView1()->selectedDate(), kToday);
  EXPECT_EQ(window->RangeStart(), kToday);
  EXPECT_EQ(subjects(), QStringList{"unsaved"});
  EXPECT_TRUE(schedule().AutoRedraw());
}

TEST_F(SchedulePage, MainWindowErrorsUseKestavosOwnErrorBox) {
  // Regression: the window's failures were shown in the library's box, without "App: Kestavo".
  sql(dataFile(DbKind::Schedule), "DROP TABLE schedule");
  // The grid holds no items, so there is nothing to store and the failure comes from reading the
  // week. That is why the box names RefreshForm, where the failed store on a date click names
  // MonthView1_DateClick.
  window->setDisplayMode(frmmain::dmWeekly);
  ASSERT_EQ(prompt.messageCount(), 1);
  const QStringList lines = prompt.lastMessage().text.split("\r\n");
  // The lines below are read by index, so a wrong number of them has to stop the test here, with
  // the whole text printed, before an index runs past the end.
  ASSERT_EQ(lines.size(), 5) << prompt.lastMessage().text.toStdString();
  EXPECT_TRUE(lines[0].startsWith("Error: ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains("loading the appointments")) << lines[1].toStdString();
  EXPECT_EQ(lines[2], "App: Kestavo");
  EXPECT_EQ(lines[3], "Module: frmmain");
  EXPECT_EQ(lines[4], "Procedure: RefreshForm");
  EXPECT_EQ(prompt.lastMessage().title, "Error!");
  EXPECT_EQ(prompt.lastMessage().flags, mv::pbOKOnly | mv::piExclamation);
}

TEST_F(SchedulePage, AFailedLoadRestoresDrawingAndTheLoadingFlag) {
  sql(dataFile(DbKind::Schedule), "DROP TABLE schedule");
  window->setDisplayMode(frmmain::dmWeekly);
  EXPECT_TRUE(prompt.lastMessage().text.contains("Procedure: RefreshForm"));
  // Drawing, the loading flag and the frozen events are states that belong to a load in progress.
  // An error leaves the load early, so they must be put back on that path too, or the schedule
  // would stay without redrawing or without events after the message.
  EXPECT_TRUE(schedule().AutoRedraw());
  EXPECT_FALSE(window->LoadingFlag());
  EXPECT_FALSE(schedule().EventsFrozen());
}

TEST_F(SchedulePage, StoringWritesNewItemsOnceAndUpdatesThemAfterwards) {
  const auto morning = addItem(kToday, QTime(9, 30), "Room1");
  const auto afternoon = addItem(kToday, QTime(14, 30), "Room2");
  // A negative Id counts as not stored yet, just like the 0 of a new item. Both must be inserted
  // and given a positive key; taking -4 for a real key would look for a row that does not exist.
  afternoon->setId(-4);
  EXPECT_EQ(morning->Id(), 0);
  window->UpdateSchedule();
  EXPECT_EQ(storedCount(), 2);
  EXPECT_GT(morning->Id(), 0);
  // The keys rise in the order in which the items were added, so the morning item was inserted
  // first.
  EXPECT_GT(afternoon->Id(), morning->Id());
  EXPECT_FALSE(schedule().IsDirty());
  EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT group_concat(StartTime, ',') FROM schedule").toString(),
            "09:30,14:30");
  // By now the item carries the key its insert gave it. The second store has to find the row by
  // that key and update it, so the count stays at 2.
  morning->setSubject("changed");
  window->UpdateSchedule();
  EXPECT_EQ(storedCount(), 2);
  EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT Subject FROM schedule WHERE scheduleid = ?", {morning->Id()})
                .toString(),
            "changed");
}

TEST_F(SchedulePage, StoringNothingLeavesTheDirtyStateAlone) {
  addItem(kToday, QTime(9, 0), "Room1");
  schedule().DeleteItem(1);
  ASSERT_EQ(items().Count(), 0);
  // Adding a room makes the schedule dirty without leaving an item to store. UpdateSchedule then
  // has nothing to write and must not clear the flag, because the change to the rooms has not been
  // saved by it.
  schedule().Rooms()->Add("Another");
  ASSERT_TRUE(schedule().IsDirty());
  window->UpdateSchedule();
  EXPECT_TRUE(schedule().IsDirty());
  EXPECT_EQ(storedCount(), 0);
}

TEST_F(SchedulePage, AStoreDoesNotBringBackARowDeletedElsewhere) {
  // Regression: a store inserted again the row of an item deleted meanwhile, undoing the delete.
  const auto kept = addItem(kToday, QTime(9, 0), "Room1");
  const auto gone = addItem(kToday, QTime(11, 0), "Room1");
  gone->setSubject("cancelled");
  window->UpdateSchedule();
  ASSERT_EQ(storedCount(), 2);
  // The row goes straight from the file, as another program would delete it, so the item in the
  // grid still carries its positive key. A key without a row is what sets a deleted appointment
  // apart from a new item, whose Id is 0 or less.
  sql(dataFile(DbKind::Schedule), "DELETE FROM schedule WHERE scheduleid = ?", {gone->Id()});
  // This change gives the store something to write for the other item. One missing row must not
  // stop the rest from being saved.
  kept->setSubject("still here");
  prompt.clear();
  window->UpdateSchedule();
  EXPECT_EQ(storedCount(), 1);
  EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT Subject FROM schedule").toString(), "still here");
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.contains("were not stored again")) << prompt.lastMessage().text.toStdString();
  // The message names the appointment by its subject, so the user can tell which one was dropped
  // from the grid and enter it again if it is still wanted.
  EXPECT_TRUE(prompt.lastMessage().text.contains("cancelled"));
  EXPECT_EQ(items().Count(), 1) << "the deleted appointment left the grid";
  EXPECT_FALSE(schedule().IsDirty());
}

TEST_F(SchedulePage, MovingAnItemOffersToUpdateTheCustomer) {
  const auto item = addItem(kToday, QTime(9, 0), "Room1");
  form().setText(0, "Mary Smith");
  // The signal is emitted directly in place of a real drag. Yes comes last on purpose: the checks
  // after the loop look at the form once, and the appointment time they expect is what the Yes
  // writes.
  for (const mv::PromptResult answer : {mv::prNo, mv::prYes}) {
    prompt.answer(answer);
    emit schedule().AfterMove(item);
    EXPECT_EQ(prompt.lastMessage().text, "Would you like to update the current Customer with this change?");
    EXPECT_EQ(prompt.lastMessage().title, "Add Appointment");
  }
  EXPECT_EQ(form().appointment()->value(), QDateTime(kToday, QTime(9, 0)));
  EXPECT_FALSE(window->PendingAppointment());
}

TEST_F(SchedulePage, AMoveAsksAboutTheCustomerOnlyWhenOneIsOnTheForm) {
  // Regression: the move asked to update the customer even with an empty form.
  const auto item = addItem(kToday, QTime(9, 0), "Room1");
  // Each case fills an emptied form and says whether a move should ask. A name of blanks counts as
  // no customer, while a key is enough by itself: the last case sets key 12 and no name.
  struct Case {
    const char* what;
    std::function<void()> fill;
    bool asks;
  };
  const Case cases[] = {
      {"empty form", [] {}, false},
      {"only blanks as name", [this] { form().setText(0, "   "); }, false},
      {"a name typed in", [this] { form().setText(0, "Mary Smith"); }, true},
      {"a stored proposal opened", [this] { form().setKey(12); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing first removes the appointment time an earlier Yes wrote. Without it the check on
    // the form's appointment could find the value of a previous case.
    form().ClearForm();
    c.fill();
    prompt.clear();
    // The answer is queued even for cases that should not ask. It is the same Yes throughout, so
    // one that stays unused cannot change the outcome of the next case.
    prompt.answer(mv::prYes);
    emit schedule().AfterMove(item);
    EXPECT_EQ(prompt.messageCount(), c.asks ? 1 : 0);
    // In a case that does not ask, the form must also stay without a time; writing the moved time
    // silently would be as wrong as asking.
    EXPECT_EQ(form().appointment()->value().has_value(), c.asks);
  }
}

TEST_F(SchedulePage, ACopyIsStoredWithAllItsColumnsAtOnce) {
  const auto original = addItem(kToday, QTime(9, 0), "Room1");
  window->UpdateSchedule();
  const auto copy = addItem(kToday, QTime(11, 0), "Room2", 60);
  // A copied item arrives with the Id of its original. Had the store trusted that Id, it would
  // have updated the original's row instead of adding one, so AfterCopy must end with two rows and
  // a new key on the copy.
  copy->setId(original->Id());
  copy->setSubject("Copied");
  copy->setNotes("Copied notes");
  copy->setDisplayText("Copied text");
  emit schedule().AfterCopy(copy);
  EXPECT_EQ(storedCount(), 2);
  EXPECT_NE(copy->Id(), original->Id());
  // In SQL, joining with || gives NULL as soon as one part is NULL, so a column left unwritten
  // fails the comparison as a whole. The display text appears twice at the end because it is
  // stored in both Description and Roomid.
  EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule),
                     "SELECT StartTime || '|' || Length || '|' || roomname || '|' || Subject || '|' || Notes || '|' || "
                     "Description || '|' || Roomid FROM schedule WHERE scheduleid = ?",
                     {copy->Id()})
                .toString(),
            "11:00|60|Room2|Copied|Copied notes|Copied text|Copied text");
}

TEST_F(SchedulePage, ACopyThatCouldNotBeStoredLeavesItsOriginalsRowAlone) {
  const auto original = addItem(kToday, QTime(9, 0), "Room1");
  original->setSubject("original");
  window->UpdateSchedule();
  const auto copy = addItem(kToday, QTime(11, 0), "Room2");
  copy->setId(original->Id());
  copy->setSubject("copy");
  // Another program holds the file for a moment.
  sql(dataFile(DbKind::Schedule),
      "CREATE TRIGGER held BEFORE INSERT ON schedule BEGIN SELECT RAISE(ABORT, 'database is locked'); END");
  // The trigger stops inserts but lets updates through. Code that answered the failed insert by
  // updating under the Id the copy came with would therefore succeed, and overwrite the original.
  emit schedule().AfterCopy(copy);
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_EQ(storedCount(), 1);
  sql(dataFile(DbKind::Schedule), "DROP TRIGGER held");

  // With inserts possible again, an ordinary save has to store the copy. This works only if the
  // copy no longer counts as the original after the failure: still under the shared Id, it would
  // put "copy" into the original's row and the count would stay at 1.
  window->UpdateSchedule();
  EXPECT_EQ(storedCount(), 2);
  EXPECT_NE(copy->Id(), original->Id());
  EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT Subject FROM schedule WHERE scheduleid = ?", {original->Id()})
                .toString(),
            "original");
  EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT Subject FROM schedule WHERE scheduleid = ?", {copy->Id()})
                .toString(),
            "copy");
}

TEST_F(SchedulePage, DeletingAsksAndKeepsOrRemovesTheRow) {
  const auto item = addItem(kToday, QTime(9, 0), "Room1");
  window->UpdateSchedule();
  // The form gets the same day and time as the item, which is what ties the customer's booking to
  // this appointment. A confirmed delete must then clear the booking, and a refused one must leave
  // it.
  form().appointment()->setValue(QDateTime(kToday, QTime(9, 0)));
  prompt.answer(mv::prNo);
  // DeleteItem returns false when the question is answered with No, so callers can tell that the
  // item is still there. Grid, row and form all have to be unchanged.
  EXPECT_FALSE(schedule().DeleteItem(1));
  EXPECT_EQ(items().Count(), 1);
  EXPECT_EQ(storedCount(), 1);
  EXPECT_FALSE(form().appointment()->text().isEmpty());

  prompt.answer(mv::prYes);
  EXPECT_TRUE(schedule().DeleteItem(1));
  EXPECT_EQ(storedCount(), 0);
  EXPECT_TRUE(form().appointment()->text().isEmpty());
  EXPECT_EQ(prompt.messageCount(), 2);
}

// The customer is booked at 10:00, a time no appointment has or another appointment's: deleting
// the one at 09:00 leaves the booking, and the other appointment, as they were.
TEST_F(SchedulePage, DeletingAnotherItemKeepsTheCustomersAppointment) {
  for (const bool bookedAtAnother : {false, true}) {
    SCOPED_TRACE(bookedAtAnother ? "booked at another appointment" : "booked where no appointment is");
    sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
    // Opening again after the rows are deleted gives the second round an empty grid and a fresh
    // form; the items and the booking of the first round would otherwise still be on the screen.
    open();
    const auto deleted = addItem(kToday, QTime(9, 0), "Room1");
    const auto booked = bookedAtAnother ? addItem(kToday, QTime(10, 0), "Room1") : nullptr;
    window->UpdateSchedule();
    ASSERT_EQ(storedCount(), bookedAtAnother ? 2 : 1);
    // The key is noted now because the checks after the restart compare it with an item newly read
    // from the file. 0 stands for the round without a second appointment, where it is not used.
    const qint64 bookedKey = booked ? booked->Id() : 0;
    form().appointment()->setValue(QDateTime(kToday, QTime(10, 0)));
    // The form's appointment may be empty. value_or turns that into an invalid date, which prints
    // as an empty text, so a lost booking shows up as a failed comparison instead of reading a
    // value that is not there.
    auto booking = [this] {
      return form().appointment()->value().value_or(QDateTime()).toString(Qt::ISODate).toStdString();
    };
    prompt.clear();
    prompt.answer(mv::prYes);
    EXPECT_TRUE(schedule().DeleteItem(deleted->Index()));
    EXPECT_EQ(booking(), "2024-03-06T10:00:00");
    EXPECT_EQ(storedCount(), bookedAtAnother ? 1 : 0);

    // Saving comes after the delete to prove that the store neither writes the deleted appointment
    // back nor touches the booking or the other row.
    click(20);  // "Save/Update Schedule"
    EXPECT_EQ(booking(), "2024-03-06T10:00:00");
    EXPECT_EQ(storedCount(), bookedAtAnother ? 1 : 0);
    if (booked) {
      EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT StartTime FROM schedule WHERE scheduleid = ?", {bookedKey})
                    .toString(),
                "10:00");
    }
    open();
    ASSERT_EQ(items().Count(), bookedAtAnother ? 1 : 0) << "started again";
    if (booked) {
      EXPECT_EQ(items().Item(1)->Id(), bookedKey);
    }
  }
}

TEST_F(SchedulePage, ADeleteThatFailsAfterYesKeepsTheItem) {
  addItem(kToday, QTime(9, 0), "Room1");
  window->UpdateSchedule();
  sql(dataFile(DbKind::Schedule), "DROP TABLE schedule");
  prompt.answer(mv::prYes);
  // The user said Yes, but the row could not be deleted, so the call must report false and keep
  // the item. Removing it would leave the grid without an appointment that the failed delete had
  // not dealt with.
  EXPECT_FALSE(schedule().DeleteItem(1));
  EXPECT_EQ(items().Count(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.startsWith("Error Number 3000"));
  EXPECT_EQ(prompt.lastMessage().title, "Kestavo");
}

TEST_F(SchedulePage, LoadingDeletesWithoutAskingAndKeepsTheRows) {
  storeAppointment(kToday, QTime(9, 0), "Room1", "one");
  window->RefreshForm();
  // The second load has to clear the item the first one put in the grid. Clearing it through the
  // user's path would raise the delete question or remove the stored row, and not clearing it
  // would show "one" twice.
  window->RefreshForm();
  EXPECT_EQ(prompt.messageCount(), 0);
  EXPECT_EQ(storedCount(), 1);
  EXPECT_EQ(subjects(), QStringList{"one"});
}

TEST_F(SchedulePage, ARestoreShowsTheRestoredAppointmentsWithoutWritingWhatWasOnScreen) {
  addItem(kToday, QTime(9, 0), "Room1")->setSubject("on screen");
  window->ShowRestore();
  frminport* restore = nullptr;
  // ShowRestore hands back no pointer, so the restore window is looked for among the application's
  // top-level widgets and the first match is taken.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!restore) restore = qobject_cast<frminport*>(w);
  }
  ASSERT_NE(restore, nullptr);
  // No backup is really read: this row takes the place of what a restore would put into the file,
  // and emitting Restored tells the window that it has happened. The item on the screen belongs to
  // the old contents, so it must not be stored before the reload; one row afterwards proves that.
  storeAppointment(kToday, QTime(11, 0), "Room2", "restored");
  // A backup of an earlier version, without the series index: the restored file gains it.
  const QString indexed = "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'schedule_seriesid'";
  sql(dataFile(DbKind::Schedule), "DROP INDEX schedule_seriesid");
  emit restore->Restored();
  EXPECT_EQ(subjects(), QStringList{"restored"});
  EXPECT_EQ(storedCount(), 1);
  EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), indexed).toInt(), 1);
  EXPECT_FALSE(schedule().EventsFrozen());
  EXPECT_EQ(prompt.messageCount(), 0);
}

TEST_F(SchedulePage, AppointmentsNobodyChangedKeepTheirStoredRowsByteForByteThroughSaves) {
  // Regression: every save wrote every appointment back as its item had read it, changing rows
  // nobody touched: a length of 0 (an all-day appointment as versions before the all-day column
  // stored it) went back as 1, a row without a series gained one, a time lost its seconds, the
  // printed text became the display text and an empty note an empty text.
  struct Case {
    // A case with no function keeps the current table; the other two drop a column after the rows
    // are written, so that opening has to cope with a file that lacks it.
    const char* what;
    void (*older)(const QString&);  // what makes the file one of an earlier version
  };
  const Case cases[] = {{"a file of this version", nullptr},
                        {"a file from before the all-day column", dropAllDayColumn},
                        {"a file from before the series column", dropSeriesColumn}};
  const QString file = dataFile(DbKind::Schedule);
  const QDate day = kToday.addDays(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The window is closed before its file is removed and made anew, so that nothing is still
    // using the file while it is being replaced.
    window.reset();
    QFile::remove(file);
    ensureDatabase(folders.dataFolder, DbKind::Schedule);
    // Inserts a row for 7 March, the day after kToday, and returns its key; the highest scheduleid
    // is the row just added. Extra column names go in with their own leading comma, and their
    // values follow at the end of the value list.
    const auto insert = [&](const QString& columns, const QString& values) {
      sql(file, QString("INSERT INTO schedule (StartDate, StartTime, Length, roomname, Description, Notes, Subject, "
                        "Roomid%1) VALUES ('2024-03-07', %2)")
                    .arg(columns, values));
      return sqlValue(file, "SELECT max(scheduleid) FROM schedule").toLongLong();
    };
    // These rows hold values an item cannot give back as they were: a length of 0, a time with
    // seconds, a NULL note, and a Roomid that differs from Description. Their keys are kept for
    // the comparison at the end.
    QList<qint64> untouched = {
        insert("", "'14:00', 0, 'Room1', 'all day, stored before', 'n', 'zero', 'all day, stored before'"),
        insert("", "'09:30:15', 45, 'Room2', 'Dana Holm', NULL, 'seconds', 'Dana Holm, 1 Elm St'"),
    };
    // This row fills both seriesid and allday, and each of the older files lacks one of them, so
    // it belongs to the current version's case.
    if (!c.older) {
      untouched << insert(", seriesid, allday",
                          "'10:00', 30, 'Room2', 'offsite', '', 'all day', 'offsite', '{SERIES}', -1");
    }
    // This is the one row the test will edit, so its key is left out of the list. It is there to
    // make the saves do real work while the others must stay as they are.
    insert("", "'11:00', 30, 'Room1', 'changed', '', 'changed', 'changed'");
    if (c.older) c.older(file);
    open();
    window->MonthView1()->setSelectedDate(day);
    ASSERT_EQ(items().Count(), untouched.size() + 1);
    QStringList before;
    // The rows are read after the file was opened and its day loaded, so anything that opening
    // does to an older file is already included. What the comparison can find is a change made by
    // the saves or the reload.
    for (qint64 key : untouched) before << rawRow(file, key);
    std::shared_ptr<CScheduleEl> zero, changed;
    for (const auto& item : items()) {
      if (item->Subject() == "zero") zero = item;
      if (item->Subject() == "changed") changed = item;
    }
    ASSERT_TRUE(zero && changed);
    EXPECT_FALSE(zero->IsEvent()) << "a row of an earlier version reads as it did";
    // The row says 0 and the item says 1. This difference is why writing an unchanged item back
    // would alter its row.
    EXPECT_EQ(zero->Length(), 1);

    // A change is stored, and so is the change back after that.
    changed->setSubject("changed once");
    click(20);
    EXPECT_EQ(sqlValue(file, "SELECT count(*) FROM schedule WHERE Subject = 'changed once'").toInt(), 1);
    // The new subject equals what was first read from the file. A store that compared items with
    // that first reading would see no change and leave "changed once" in the row; it has to
    // compare with what was last stored.
    changed->setSubject("changed");
    click(20);
    EXPECT_EQ(sqlValue(file, "SELECT count(*) FROM schedule WHERE Subject = 'changed'").toInt(), 1);
    // Read again, and saved again.
    window->MonthView1()->setSelectedDate(day.addDays(7));
    // Going a week away and back makes the window read the rows into new items, so the last save
    // is tried on items that have just been loaded as well.
    window->MonthView1()->setSelectedDate(day);
    click(20);
    QStringList after;
    for (qint64 key : untouched) after << rawRow(file, key);
    EXPECT_EQ(after, before);
  }
}

TEST_F(SchedulePage, TheCalendarBoldsTheDaysThatHoldItems) {
  // The day is two days after the one shown, and nothing is saved. The bold mark therefore has to
  // follow the grid's items and not the shown range or the stored rows.
  addItem(kToday.addDays(2), QTime(9, 0), "Room1");
  EXPECT_EQ(window->MonthView1()->dateTextFormat(kToday.addDays(2)).fontWeight(), QFont::Bold);
  EXPECT_NE(window->MonthView1()->dateTextFormat(kToday.addDays(3)).fontWeight(), QFont::Bold);
  prompt.answer(mv::prYes);
  schedule().DeleteItem(1);
  EXPECT_NE(window->MonthView1()->dateTextFormat(kToday.addDays(2)).fontWeight(), QFont::Bold);
}

TEST_F(SchedulePage, OverlappingAppointmentsOfTwoConsultantsFillTheirOwnColumnsFromTheStart) {
  addConsultants({"Alice", "Bob"});
  // Bob's row is stored before Alice's although his column is the second, so taking the columns
  // from the order of the rows would put both in the wrong place.
  storeAppointment(kToday, QTime(9, 0), "Bob", "Weekly check-in 'quote'");
  storeAppointment(kToday, QTime(9, 0), "Alice", "Site visit");
  open();
  window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
  QApplication::processEvents();
  ASSERT_EQ(items().Count(), 2);
  for (const auto& item : items()) {
    SCOPED_TRACE(item->Room().toStdString());
    // A count of 1 means the item does not share its column's width. Overlapping times split a
    // column only among appointments of the same consultant, and these two belong to different
    // ones.
    EXPECT_EQ(item->ColumnCount(), 1);
    ASSERT_GT(item->Coordinates().Count(), 0);
    const auto box = item->Coordinates().FirstObject();
    // Nearly the whole column, and in the consultant's own.
    EXPECT_GT(box->Width(), schedule().ColumnWidth() * 3 / 4);
    const QPoint centre((box->Left() + box->Right()) / 2, (box->Top() + box->Bottom()) / 2);
    // Rooms are numbered from 1 in the order the consultants were added: Alice 1, Bob 2. Asking at
    // the middle of the box tests the place where the item is drawn, not just the room it names.
    EXPECT_EQ(schedule().GetRoomFromCor(centre.x(), centre.y(), true), item->Room() == "Alice" ? 1 : 2);
  }
  snapshot("kestavo-overlapping-consultants");
}

// Regression: from the Daily tab, "Work Week" and "Weekly" left the all-day band half a row high,
// and the all-day boxes covered the 08:00 appointment below them.
TEST_F(SchedulePage, TheWeekTabsShowTheAllDayBandAboveTheFirstAppointment) {
  addConsultants({"Alice", "Bob"});
  setSettings("daystart = '08:00', dayend = '18:00', Length = 10, GridInterval = 30, AutosizeCol = 1");
  const QDate friday(2024, 3, 8);  // in this work week and this week
  QList<AppointmentRow> rows;
  for (const char* subject : {"trade fair", "training", "eight"}) {
    AppointmentRow row;
    row.startDate = friday;
    row.startTime = QTime(8, 0);
    row.length = 30;
    row.roomname = "Bob";
    row.subject = row.description = subject;
    // All three rows have the same day, time and consultant, and differ in this flag. Two belong
    // in the band above the grid and one in the first slot directly beneath it, where a band of
    // the wrong height would cover it.
    row.allDay = QLatin1String(subject) != "eight";
    rows << row;
  }
  ScheduleDb(folders.dataFolder).store(rows);
  open();
  window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
  QApplication::processEvents();
  GridGeometry& g = ScheduleContext::of(schedule()).geometry();
  // The order reaches both week tabs from Daily and from each other, starting from the Daily view
  // the window opens with. The band's height depends on what was shown before, so one visit to
  // each tab would not be enough.
  const char* steps[] = {"Work Week", "Daily", "Weekly", "Work Week", "Weekly"};
  for (const char* tab : steps) {
    SCOPED_TRACE(tab);
    // A failed ASSERT inside a helper returns from the helper alone. This wrapper ends the test as
    // well, so the checks below do not run against the wrong tab.
    ASSERT_NO_FATAL_FAILURE(clickViewTab(tab));
    // Daily shows Wednesday, which has no items; the rows are on Friday. It is visited just as a
    // starting point for the tab that follows.
    if (QLatin1String(tab) == "Daily") continue;
    ASSERT_EQ(items().Count(), 3);
    const int bandBottom = g.headerSize() + schedule().EventHeaderHeight();
    for (const auto& item : items()) {
      SCOPED_TRACE(item->Subject().toStdString());
      ASSERT_EQ(item->Coordinates().Count(), 1);
      const auto box = item->Coordinates().FirstObject();
      ASSERT_NE(box->Left(), CMoreApptCorCol::kOffScreen);
      if (item->IsEvent()) {
        EXPECT_LE(box->Bottom(), bandBottom);
      } else {
        EXPECT_EQ(box->Top(), bandBottom);
        // The point is 2 pixels below the top edge of the 08:00 item, the part an all-day box
        // hanging out of the band would hide first. A hit on nothing becomes an empty text, so it
        // fails the comparison without a null access.
        const auto hit = schedule().HitTest((box->Left() + box->Right()) / 2, box->Top() + 2);
        EXPECT_EQ(hit ? hit->Subject().toStdString() : std::string(), "eight");
      }
    }
  }
}

// An all-day appointment dragged from Wednesday to Monday's all-day band in the Work Week tab: the
// desk's grid starts at 08:00, and the band took no drop at all while it was asked about the rows
// from the first shown time down past the end of the day.
TEST_F(SchedulePage, AnAllDayAppointmentDraggedToMondaysBandIsAskedAboutAndStoredThere) {
  addConsultants({"Alice", "Bob"});
  const QDate monday(2024, 3, 4);
  AppointmentRow row;
  row.startDate = kToday;  // Wednesday
  // An all-day item still has a time and a length of its own. 10:00 and 45 minutes are chosen so
  // that the end of the test can show the move changed the day and kept both.
  row.startTime = QTime(10, 0);
  row.length = 45;
  row.roomname = "Bob";
  row.subject = row.description = "trade fair";
  row.allDay = true;
  QList<AppointmentRow> rows = {row};
  ScheduleDb(folders.dataFolder).store(rows);
  // store() takes the list and fills in the keys it gave, so the key can be read only after the
  // call. It later proves that the same row was moved, not a new one added.
  const qint64 key = rows[0].key;
  open();
  window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
  ASSERT_NO_FATAL_FAILURE(clickViewTab("Work Week"));
  ASSERT_EQ(window->DisplayMode(), frmmain::dmWorkWeek);
  EXPECT_EQ(schedule().StartTime().left(5), "08:00");

  ScheduleContext& d = ScheduleContext::of(schedule());
  GridGeometry& g = d.geometry();
  ASSERT_EQ(items().Count(), 1);
  const auto item = items().Item(ItemKey(1));
  const auto box = item->Coordinates().FirstObject();
  ASSERT_TRUE(box && box->Left() != CMoreApptCorCol::kOffScreen);
  const QPoint pressed((box->Left() + box->Right()) / 2, (box->Top() + box->Bottom()) / 2);
  // The middle of Bob's band on Monday.
  const qint32 bandMiddle = g.headerSize() + schedule().EventHeaderHeight() / 2;
  QPoint target(-1, bandMiddle);
  // The search goes right pixel by pixel until a place belongs to both Monday and Bob. That is the
  // left edge of his column, so half a column width is added to aim at its middle. The room is
  // raised to at least 1 because the list of rooms starts there.
  for (qint32 x = g.leftMarginCor(); x < d.picScreen->width() && target.x() < 0; ++x) {
    if (mv::OleDate::equal(g.dayFromCor(x, bandMiddle), mv::OleDate::fromDate(monday)) &&
        schedule().Rooms()->Item(std::max(1, g.roomFromCor(x, bandMiddle)))->Name() == "Bob")
      target.setX(x + g.columnWidth() / 2);
  }
  ASSERT_GE(target.x(), 0);

  // The drag goes as the desktop's does: a refused move over the band ends it with no drop.
  Qt::DropAction answer = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    // The pointer is moved down by the drag's grab offset, since the item was picked up at its
    // middle and not at its upper edge. The drop is thereby aimed at the middle of the band.
    const QPoint pointer = target + QPoint(0, d.state.drag.DragGrabOffset);
    return answer = mv::deliver(d.picScreen, drag.mimeData(), offered, pointer);
  });
  prompt.clear();
  QTest::mousePress(d.picScreen, Qt::LeftButton, Qt::NoModifier, pressed);
  // The test's own clock is moved on, so nothing really waits. It has to happen between press and
  // release, or the press would count as a click and no drag would start.
  clock.advanceMs(1000);  // held past the hold-to-drag delay
  QTest::mouseRelease(d.picScreen, Qt::LeftButton, Qt::NoModifier, pressed);
  // The variable began as IgnoreAction, so this fails both when the band refuses the drop and when
  // no drag took place.
  EXPECT_EQ(answer, Qt::MoveAction);
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.lastMessage().title, "Move?");
  EXPECT_TRUE(prompt.lastMessage().text.startsWith("Do you wish to move the scheduled item?"));

  click(20);  // "Save/Update Schedule"
  // Reading Monday to Friday covers the old day and the new one. One row in that range means the
  // appointment left Wednesday and did not stay there beside its copy on Monday.
  const QList<AppointmentRow> stored = ScheduleDb(folders.dataFolder).loadRange(monday, monday.addDays(4));
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0].key, key);
  EXPECT_EQ(stored[0].startDate, monday);
  EXPECT_EQ(stored[0].roomname, "Bob");
  EXPECT_TRUE(stored[0].allDay);
  EXPECT_EQ(stored[0].startTime, QTime(10, 0));
  EXPECT_EQ(stored[0].length, 45);
}

// With the desk's default settings the columns fill the width but for a strip narrower than one
// column, right of Friday. A release in that strip lay past the last day: it was asked about as a
// move to 30 Dec 1899 and stored there, out of every week. It is refused now and asks nothing.
TEST_F(SchedulePage, AReleaseInTheStripRightOfFridayAsksNothingAndTheRowStaysOnFriday) {
  addConsultants({"Alice"});
  const QDate friday(2024, 3, 8);
  const qint64 key = storeAppointment(friday, QTime(14, 0), "Alice", "follow-up call");
  open();
  window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
  ASSERT_NO_FATAL_FAILURE(clickViewTab("Work Week"));
  ASSERT_EQ(window->DisplayMode(), frmmain::dmWorkWeek);
  ASSERT_TRUE(schedule().AutoColumnFit());

  ScheduleContext& d = ScheduleContext::of(schedule());
  GridGeometry& g = d.geometry();
  // A function and not a stored number, because the column width changes whenever the window is
  // resized and the right edge has to be worked out again.
  const auto end = [&] { return g.leftMarginCor() + g.totalColumnCount() * g.columnWidth(); };
  // A window a few pixels wider or narrower than one whose width the five columns divide.
  for (int grow = 0; grow < 10 && d.state.layout.ScreenWidth - end() < 3; ++grow) {
    // One consultant and five days make five columns, so the width left over by the division is 0
    // to 4 pixels. From 0 it takes three steps to reach a strip of 3; ten steps are more than
    // enough. The events are processed so that the new layout is in place before it is measured.
    window->resize(window->width() + 1, window->height());
    QApplication::processEvents();
  }
  ASSERT_GE(d.state.layout.ScreenWidth - end(), 3) << "a strip right of Friday";
  ASSERT_EQ(items().Count(), 1);
  const auto item = items().Item(ItemKey(1));
  const auto box = item->Coordinates().FirstObject();
  ASSERT_TRUE(box && box->Left() != CMoreApptCorCol::kOffScreen);
  const QPoint pressed((box->Left() + box->Right()) / 2, (box->Top() + box->Bottom()) / 2);
  // One pixel past the last column is inside the strip, which was just checked to be at least 3
  // pixels wide. The height is that of the item itself, so the day is the one thing wrong with the
  // place.
  const QPoint inTheStrip(end() + 1, pressed.y());

  // It starts as MoveAction, the opposite of what is expected, so a drag that never ran cannot
  // pass for a refused one.
  Qt::DropAction answer = Qt::MoveAction;
  QString tip;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    mv::DragSession session(d.picScreen, drag.mimeData(), offered);
    session.moveTo(inTheStrip);
    // The tip has to be read while the drag is over the strip, before release() ends it. If the
    // label is hidden the text is taken as empty, so an old text left in it does not count.
    tip = d.lblToolTip->isVisible() ? d.lblToolTip->text() : QString();
    return answer = session.release();
  });
  prompt.clear();
  QTest::mousePress(d.picScreen, Qt::LeftButton, Qt::NoModifier, pressed);
  clock.advanceMs(1000);  // held past the hold-to-drag delay
  QTest::mouseRelease(d.picScreen, Qt::LeftButton, Qt::NoModifier, pressed);
  EXPECT_EQ(tip.toStdString(), "Invalid!");
  EXPECT_EQ(answer, Qt::IgnoreAction);
  EXPECT_EQ(prompt.messageCount(), 0);

  click(20);  // "Save/Update Schedule"
  // The range begins at 30 December 1899, the zero of OLE dates, so a row stored under an empty
  // date would be found here and reported with its wrong day.
  const QList<AppointmentRow> stored = ScheduleDb(folders.dataFolder).loadRange(QDate(1899, 12, 30), friday);
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0].key, key);
  EXPECT_EQ(stored[0].startDate, friday);
  EXPECT_EQ(stored[0].startTime, QTime(14, 0));
  EXPECT_EQ(stored[0].roomname, "Alice");
}

TEST_F(SchedulePage, SnapshotOfConsultantNamesTooLongForTheirColumns) {
  // The test has no checks of its own; it makes a picture for someone to look at. Without a folder
  // for it there is nothing to do, so it is skipped and not counted as passed.
  if (mv::snapshotFolder().isEmpty()) GTEST_SKIP() << "MV_SNAPSHOTS is not set";
  addConsultants({"Bob O'Neil \"Bobby\" Bartholomew", QString(40, u'x') + "Longname", "Ann"});
  open();
  window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
  snapshot("kestavo-long-consultant-names");
}

TEST_F(SchedulePage, TheHeaderFormatFollowsTheColumnWidth) {
  // The widths stand on both sides of each limit: from 166 the full month name is used, from 126
  // to 165 the short one, and up to 125 just weekday and day.
  const std::pair<int, const char*> cases[] = {
      {200, "dddd, mmmm dd"}, {166, "dddd, mmmm dd"}, {165, "dddd, mmm dd"}, {126, "dddd, mmm dd"},
      {125, "ddd dd"},        {46, "ddd dd"},
  };
  // With automatic fitting on, the schedule would work out the column width itself and the widths
  // set below would not hold.
  schedule().setAutoColumnFit(false);
  for (const auto& [width, format] : cases) {
    SCOPED_TRACE(width);
    schedule().setColumnWidth(width);
    // The schedule may refuse a narrow width and keep a larger one. Such a case is left out, since
    // the expected format belongs to the width asked for.
    if (schedule().ColumnWidth() != width) continue;  // below the view's smallest width
    window->RefreshHeaderFormat();
    EXPECT_EQ(window->HeaderDateFormat(), format);
    EXPECT_EQ(schedule().HeaderDateFormat(), format);
  }
}

// ---- Settings ----

TEST_F(SchedulePage, TheStoredSettingsReachThePanelAndTheSchedule) {
  setSettings("daystart = '08:00', dayend = '17:00', Length = 9, GridInterval = 30, AutosizeRow = 1, "
              "AutosizeCol = 1, PromptSave = 1, ShowSubject = 1");
  open();
  EXPECT_EQ(schedule().StartTime(), "08:00 AM");
  EXPECT_EQ(schedule().DayLength(), 9);
  EXPECT_EQ(schedule().ScheduleIncrement(), 30);
  EXPECT_TRUE(schedule().AutoRowFit());
  EXPECT_TRUE(schedule().AutoColumnFit());
  EXPECT_FALSE(schedule().AllowRowResizing());
  EXPECT_FALSE(schedule().AllowColumnResizing());
  EXPECT_EQ(schedule().TextDisplay(), ttdcSubject);
  SettingsPanel* panel = window->settingsPanel();
  EXPECT_EQ(panel->hour(0)->value(), 8);
  // The panel works with twelve hours: 17:00 is shown as 5, and the box beside it says whether it
  // is morning or afternoon.
  EXPECT_EQ(panel->hour(1)->value(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(panel->check(i)->isChecked()) << i;
}

TEST_F(SchedulePage, SwitchesAndIntervalsThatDoNotApplyLeaveTheScheduleAsItWas) {
  setSettings("daystart = '07:00', dayend = '19:00', Length = 12, GridInterval = 25, AutosizeRow = 0, "
              "AutosizeCol = 0, ShowSubject = 2");
  // Taken from the window that is already open, before the new settings are read. An interval of
  // 25 minutes is not one the schedule takes, so the new window has to come up with this same
  // value.
  const ScheduleIncrementConstants before = schedule().ScheduleIncrement();
  open();
  EXPECT_EQ(schedule().ScheduleIncrement(), before);
  // The panel still shows the stored 25, so the user sees what the file says even though the
  // schedule did not take it over.
  EXPECT_EQ(window->settingsPanel()->combo(2)->currentText(), "25");
  EXPECT_FALSE(schedule().AutoRowFit());
  EXPECT_TRUE(schedule().AllowRowResizing());
  EXPECT_TRUE(schedule().AllowColumnResizing());
  // ShowSubject is 2 here. The subject is shown for 1, and this other value selects the display
  // text.
  EXPECT_EQ(schedule().TextDisplay(), ttdcDisplayText);
}

TEST_F(SchedulePage, WithRowsFittedTheScrollBarFollowsWhetherTheDayFits) {
  // Regression: with Autosize Rows, a grid of 8:00 to 18:00 changed on the panel from 30 to 15
  // minutes showed 8:00 to 14:00 and no scroll bar until the consultants changed: the bar had been
  // given no room; changed back so the day fits, the room stayed.
  struct Case {
    const char* what;
    int interval;  // at the start
    int changed;   // then set on the settings panel and saved; 0: left as it is
  };
  const Case cases[] = {
      {"15 minutes from the start", 15, 0},
      {"30 minutes, then 15 on the panel", 30, 15},
      {"15 minutes, then an hour on the panel", 15, 60},
  };
  addConsultants({"Alice", "Bob"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setSettings(QStringLiteral("daystart = '08:00', dayend = '18:00', Length = 10, GridInterval = %1, "
                               "AutosizeRow = 1, AutosizeCol = 1")
                    .arg(c.interval));
    open();
    window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
    ScheduleContext& d = ScheduleContext::of(schedule());
    GridGeometry& g = d.geometry();
    QScrollBar* bar = d.vScroll;
    // What the user sees: a bar in its own room exactly when the day does not fit.
    const auto expectBarAsTheDayFits = [&](bool fits) {
      QTest::qWait(20);
      // The day runs for 10 hours, or 600 minutes: 40 slots at 15 minutes, 20 at 30 and 10 at an
      // hour. Checking this first shows that the interval has arrived before the bar is judged by
      // it.
      ASSERT_EQ(g.totalTimeCount(), 600 / schedule().ScheduleIncrement());
      if (fits) {
        EXPECT_FALSE(bar->isVisibleTo(window.get()));
        EXPECT_EQ(d.picScreen->width(), schedule().width()) << "no room is kept for a bar that is not there";
        EXPECT_GE(g.visibleTimeCount(), g.totalTimeCount());
        return;
      }
      ASSERT_TRUE(bar->isVisibleTo(window.get()));
      EXPECT_GT(bar->width(), 0);
      EXPECT_LE(d.picScreen->width() + bar->width(), schedule().width()) << "the grid leaves the bar its room";
      EXPECT_LT(g.visibleTimeCount(), g.totalTimeCount());
      // Dragged to its end, the bar brings the day's last slot, 17:45, into view.
      bar->setValue(bar->maximum());
      QCoreApplication::processEvents();
      // The first shown row plus the number of shown rows must reach the number of slots, 40 at 15
      // minutes. If the bar's range were too short, its end would stop before that.
      EXPECT_GE(g.firstVisibleRow() + g.visibleTimeCount(), g.totalTimeCount())
          << g.firstVisibleRow() << " + " << g.visibleTimeCount();
      bar->setValue(0);
    };
    // At this window size 30 minutes or more fit and 15 do not. The same rule is used for the
    // opening state and after the change on the panel.
    expectBarAsTheDayFits(c.interval >= 30);
    if (c.changed == 0) continue;
    // This goes the way a user does: open the settings, choose the interval, save. Changing the
    // schedule directly would miss the path on which the bar has to be worked out again.
    click(22);
    window->settingsPanel()->combo(2)->setCurrentText(QString::number(c.changed));
    click(3);
    ASSERT_EQ(prompt.messageCount(), 0) << prompt.lastMessage().text.toStdString();
    expectBarAsTheDayFits(c.changed >= 30);
  }
}

TEST_F(SchedulePage, TheAmPmBoxesShowTheStoredTimes) {
  setSettings("daystart = '09:00', dayend = '21:00', Length = 12");
  open();
  EXPECT_EQ(window->settingsPanel()->combo(0)->currentText(), "AM");
  // 21:00 has to appear as 9 with PM. Start and end both show 9 here, so the AM and PM boxes alone
  // tell them apart.
  EXPECT_EQ(window->settingsPanel()->hour(1)->value(), 9);
  EXPECT_EQ(window->settingsPanel()->combo(1)->currentText(), "PM");
}

TEST_F(SchedulePage, ADayTheScheduleRefusesIsReportedAndTheLoadGoesOn) {
  // A day of 9 hours from 20:00 would end at 05:00 the next morning, which the schedule refuses.
  // One bad setting must not keep the window from opening.
  setSettings("daystart = '20:00', Length = 9");
  open();
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.contains("DayLength value can not cause overlap into the next day."));
  EXPECT_TRUE(window->isVisible());
}

TEST_F(SchedulePage, SaveSettingsStoresAndAppliesTheDay) {
  window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
  click(22);
  SettingsPanel* panel = window->settingsPanel();
  EXPECT_TRUE(panel->isVisible());
  // Twelve is the hour at which the halves are easily mixed up: 12 AM must be stored as 00:00, not
  // 12:00. The end, 11 PM, is 23:00, which makes the length 23 hours.
  panel->hour(0)->setValue(12);
  panel->combo(0)->setCurrentText("AM");
  panel->hour(1)->setValue(11);
  panel->combo(1)->setCurrentText("PM");
  panel->combo(2)->setCurrentText("15");
  panel->check(SettingsPanel::ShowSubject)->setChecked(true);
  snapshot("kestavo-settings");
  click(3);
  EXPECT_EQ(prompt.messageCount(), 0);
  const SettingsRow row = ScheduleDb(folders.programFolder).readSettings();
  EXPECT_EQ(row.dayStart, "00:00");
  EXPECT_EQ(row.dayEnd, "23:00");
  EXPECT_EQ(row.length, 23);
  EXPECT_EQ(row.gridInterval, 15);
  EXPECT_EQ(row.showSubject, 1);
  EXPECT_EQ(schedule().DayLength(), 23);
  EXPECT_EQ(schedule().ScheduleIncrement(), 15);
  EXPECT_EQ(schedule().TextDisplay(), ttdcSubject);
  // Saving applies the settings but leaves the panel open. It closes with a button of its own,
  // clicked next.
  EXPECT_TRUE(panel->isVisible());
  click(23);
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(SchedulePage, SaveSettingsRefusesWhatDoesNotFormADay) {
  struct Case {
    int start;
    const char* startHalf;
    int end;
    const char* endHalf;
    const char* interval;
    const char* message;
  } cases[] = {
      {8, "AM", 8, "AM", "30", "End time must be later than Start time!"},
      {8, "PM", 6, "AM", "30", "End time must be later than Start time!"},
      {8, "AM", 12, "AM", "30", "End time must be later than Start time!"},
      {8, "AM", 5, "PM", "half", "Grid Interval must be a whole number of minutes."},
  };
  const SettingsRow before = ScheduleDb(folders.programFolder).readSettings();
  SettingsPanel* panel = window->settingsPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    panel->hour(0)->setValue(c.start);
    panel->combo(0)->setCurrentText(c.startHalf);
    panel->hour(1)->setValue(c.end);
    panel->combo(1)->setCurrentText(c.endHalf);
    panel->combo(2)->setCurrentText(c.interval);
    // The button's handler is called directly, since this test does not open the panel and there
    // is no button to click on the screen.
    window->vbtinfo_Click(3);
    EXPECT_EQ(prompt.lastMessage().text, c.message);
    // A refused save must write nothing. The start is compared with the value read before the
    // first case, so a write by any of the cases would show.
    EXPECT_EQ(ScheduleDb(folders.programFolder).readSettings().dayStart, before.dayStart);
  }
  EXPECT_EQ(prompt.asked()[0].request.title, "Day Length");
  EXPECT_EQ(prompt.asked()[0].request.icon(), mv::piCritical);
}

// ---- Closing ----

TEST_F(SchedulePage, ClosingAsksToSaveOnlyWhenTheSettingsSaySo) {
  // Without the setting there is no question and the unsaved item is lost at closing; with it, the
  // answer decides. The one case that stores a row comes last, so its row cannot disturb the
  // counts of the others.
  struct Case {
    int promptSave;
    std::optional<mv::PromptResult> answer;
    qint64 stored;
  } cases[] = {{0, std::nullopt, 0}, {1, mv::prNo, 0}, {1, mv::prYes, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.promptSave);
    setSettings(QStringLiteral("PromptSave = %1").arg(c.promptSave));
    open();
    // Messages from opening are dropped here, so the count below belongs to the closing alone.
    prompt.clear();
    addItem(kToday, QTime(9, 0), "Room1");
    if (c.answer) prompt.answer(*c.answer);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(prompt.messageCount(), c.answer ? 1 : 0);
    if (c.answer) {
      EXPECT_EQ(prompt.lastMessage().text, "Would you like to save your schedule?");
    }
    EXPECT_EQ(storedCount(), c.stored);
  }
}

TEST_F(SchedulePage, ExitWithAnUnsavedCustomerAsksToSaveIt) {
  // Regression: Exit dropped a customer typed into the form without a word.
  setSettings("PromptSave = 0");
  struct Case {
    mv::PromptResult answer;
    bool stillOpen;
    qint64 proposals;
  } cases[] = {{mv::prCancel, true, 0}, {mv::prNo, false, 0}, {mv::prYes, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The table is emptied so that the number of proposals belongs to this case. The window that
    // Cancel left open is replaced by the open() that follows.
    sql(dataFile(DbKind::Appoint), "DELETE FROM proposal");
    open();
    prompt.clear();
    type("txtcust_0", "Mary Smith");
    prompt.answer(c.answer);
    window->close();
    // Answering Yes starts a save, which may show messages of its own, so more than one is
    // allowed. The question about the customer has to be the first, and it is read from there.
    ASSERT_GE(prompt.messageCount(), 1);
    EXPECT_EQ(prompt.asked()[0].request.text,
              "The customer information has changed. Would you like to save the changes?");
    EXPECT_EQ(prompt.asked()[0].request.flags, mv::pbYesNoCancel | mv::piQuestion);
    EXPECT_EQ(window->isVisible(), c.stillOpen);
    EXPECT_EQ(sqlValue(dataFile(DbKind::Appoint), "SELECT count(*) FROM proposal").toLongLong(), c.proposals);
  }
}

TEST_F(SchedulePage, ExitAfterTheCustomerWasSavedOrClearedAsksNothingAboutIt) {
  setSettings("PromptSave = 0");
  // One of these buttons saves the customer and the other clears the form. After either there is
  // nothing unsaved left, although the form was typed into.
  for (const int button : {11, 21}) {
    SCOPED_TRACE(button);
    open();
    type("txtcust_0", "Mary Smith");
    click(button);
    // Whatever the button itself reported is removed, so the count covers the closing alone.
    prompt.clear();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(prompt.messageCount(), 0);
  }
  // The appointment time a booking wrote is a change of the form too.
  open();
  form().appointment()->setValue(QDateTime(kToday, QTime(10, 0)));
  prompt.clear();
  prompt.answer(mv::prCancel);
  // No name is typed in this time; the appointment time by itself has to bring up the question.
  // Cancel keeps the window open, which shows that it was asked.
  window->close();
  EXPECT_TRUE(window->isVisible());
}

TEST_F(SchedulePage, AClosingThatCannotSaveIsOfferedAgainAndStillLetsTheUserLeave) {
  setSettings("PromptSave = 1");
  open();
  addItem(kToday, QTime(9, 0), "Room1");
  // Renaming the table makes every attempt to store fail, the retry included.
  sql(dataFile(DbKind::Schedule), "ALTER TABLE schedule RENAME TO gone");
  // The answers are used in order: Yes to saving the schedule, Retry after the first failure,
  // Cancel after the second. Here Cancel closes the window without saving, while in the question
  // about the customer it keeps the window open.
  prompt.answer(mv::prYes);
  prompt.answer(mv::prRetry);
  prompt.answer(mv::prCancel);
  window->close();
  EXPECT_FALSE(window->isVisible());
  ASSERT_EQ(prompt.messageCount(), 3);
  EXPECT_TRUE(prompt.asked()[1].request.text.startsWith("The schedule could not be saved."));
  EXPECT_TRUE(prompt.asked()[2].request.text.contains("Cancel to close Kestavo without saving the schedule."));
}

}  // namespace
