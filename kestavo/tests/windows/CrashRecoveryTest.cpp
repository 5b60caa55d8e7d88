#include <QCalendarWidget>

#include "kestavo/backup/BackupRestore.h"
#include "kestavo/data/CustomerDraft.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/tests/support/MainWindowFixture.h"
#include "kestavo/tests/support/RealMessages.h"
#include "kestavo/windows/frmprint.h"

using namespace kestavo;

namespace {

class CrashRecovery : public MainWindowFixture {
 protected:
  void SetUp() override {
    setPromptSave(1);
    MainWindowFixture::SetUp();
  }
  void setPromptSave(int value) {
    makeDatabases();
    sql(programFile(DbKind::Schedule), "UPDATE data SET PromptSave = ?", {value});
  }
  // The program ends without closing: what a crash or a kill leaves.
  void crashAndStartAgain(std::optional<mv::PromptResult> answer = std::nullopt) {
    window.reset();
    prompt.clear();
    if (answer) prompt.answer(*answer);
    open();
  }
  static QString recoveryQuestion(int n) {
    if (n == 1) {
      return QStringLiteral("Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?");
    }
    return QStringLiteral("Kestavo did not close properly. %1 changes to the schedule were not saved. Restore them?")
        .arg(n);
  }
  // One stored appointment, edited, and one added, both confirmed: two changes in the journal that
  // a kill leaves unstored. Returns the edited one.
  std::shared_ptr<CScheduleEl> twoChangesBeforeAKill() {
    window.reset();
    sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
    storeAppointment(kToday, QTime(8, 0), "Room1", "as stored");
    open();
    if (items().Count() != 1) return nullptr;
    const auto edited = *items().begin();
    edited->setSubject("edited before the kill");
    edited->GoAfterEdit(nullptr);
    const auto added = addItem(kToday, QTime(10, 0), "Room1");
    added->setSubject("added before the kill");
    added->GoAfterEdit(nullptr);
    return edited;
  }
  QStringList storedSubjects() const {
    QStringList subjects;
    kestavo::SqliteFile file(dataFile(DbKind::Schedule), kestavo::SqliteFile::Access::ReadOnly);
    QSqlQuery q = file.run("SELECT Subject FROM schedule ORDER BY scheduleid", {}, "test");
    while (q.next()) subjects << q.value(0).toString();
    return subjects;
  }
};

TEST_F(CrashRecovery, ABookingConfirmedBeforeACrashIsOfferedBackAndStoredOnYes) {
  // Regression: a booking confirmed with "Save and Close" was lost when the program died before
  // the schedule was stored.
  const auto item = addItem(kToday, QTime(10, 0), "Room1");
  item->setSubject("Mary Smith");
  item->GoAfterEdit(nullptr);  // the dialog's "Save and Close"
  EXPECT_TRUE(window->journal().exists());
  EXPECT_EQ(durable::modeOf(window->journal().path()), 0600);
  EXPECT_EQ(storedCount(), 0);

  crashAndStartAgain(mv::prYes);
  ASSERT_GE(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.asked()[0].request.text, recoveryQuestion(1));
  EXPECT_EQ(prompt.asked()[0].request.flags, mv::pbYesNo | mv::piQuestion);
  EXPECT_EQ(storedSubjects(), QStringList{"Mary Smith"});
  EXPECT_FALSE(window->journal().exists());
  ASSERT_EQ(items().Count(), 1) << "today's grid shows the recovered booking";
  EXPECT_EQ((*items().begin())->Subject(), "Mary Smith");

  // Asked once: the next start has nothing to offer.
  crashAndStartAgain();
  EXPECT_EQ(prompt.messageCount(), 0);
}

TEST_F(CrashRecovery, TheOfferCountsOneChangeInTheSingularAndMoreInThePlural) {
  // Regression: one change was offered as "1 changes to the schedule were not saved".
  addItem(kToday, QTime(10, 0), "Room1")->setSubject("first");
  crashAndStartAgain(mv::prNo);
  EXPECT_EQ(prompt.asked()[0].request.text,
            "Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?");
  addItem(kToday, QTime(11, 0), "Room1")->setSubject("second");
  addItem(kToday, QTime(12, 0), "Room1")->setSubject("third");
  crashAndStartAgain(mv::prNo);
  EXPECT_EQ(prompt.asked()[0].request.text,
            "Kestavo did not close properly. 2 changes to the schedule were not saved. Restore them?");
}

TEST_F(CrashRecovery, NoDropsTheChangesAndTheQuestionIsNotAskedAgain) {
  addItem(kToday, QTime(10, 0), "Room1")->setSubject("not wanted");
  crashAndStartAgain(mv::prNo);
  EXPECT_EQ(prompt.asked()[0].request.text, recoveryQuestion(1));
  EXPECT_EQ(storedCount(), 0);
  EXPECT_FALSE(window->journal().exists());
  crashAndStartAgain();
  EXPECT_EQ(prompt.messageCount(), 0);
}

TEST_F(CrashRecovery, EveryKindOfConfirmedChangeComesBack) {
  const qint64 moved = storeAppointment(kToday, QTime(8, 0), "Room1", "to be moved");
  const qint64 deleted = storeAppointment(kToday, QTime(9, 0), "Room1", "to be deleted");
  const qint64 resized = storeAppointment(kToday, QTime(13, 0), "Room1", "to be resized");
  window->RefreshForm();
  ASSERT_EQ(items().Count(), 3);
  auto find = [&](qint64 key) {
    for (const auto& item : items()) {
      if (item->Id() == key) return item;
    }
    return std::shared_ptr<CScheduleEl>();
  };
  const auto move = find(moved);
  move->setStartTimeValue(mv::OleDate::fromTime(QTime(15, 0)));
  emit schedule().AfterMove(move);
  const auto resize = find(resized);
  resize->setLength(90);
  emit schedule().AfterItemResize(resize->Index());
  prompt.answer(mv::prYes);
  schedule().ScheduleItems()->Remove(ItemKey(find(deleted)->Index()), QString(), false);
  const auto added = addItem(kToday, QTime(16, 0), "Room1");
  added->setSubject("added");
  added->GoAfterEdit(nullptr);
  // The copy is stored at once; its subject changed afterwards is not.
  const auto copy = addItem(kToday, QTime(17, 0), "Room1");
  emit schedule().AfterCopy(copy);
  copy->setSubject("copy, renamed");
  copy->GoAfterEdit(nullptr);

  crashAndStartAgain(mv::prYes);
  // The move, the resize, the add and the copy's edit; the delete and the copy were stored at once.
  EXPECT_EQ(prompt.asked()[0].request.text, recoveryQuestion(4));
  kestavo::ScheduleDb db(folders.dataFolder);
  const QList<AppointmentRow> rows = db.loadRange(kToday, kToday);
  QStringList seen;
  for (const AppointmentRow& r : rows) seen << r.startTime.toString("HH:mm") + " " + r.subject + " " + QString::number(r.length);
  EXPECT_EQ(seen, (QStringList{"13:00 to be resized 90", "15:00 to be moved 30", "16:00 added 30",
                               "17:00 copy, renamed 30"}));
}

TEST_F(CrashRecovery, StoringOrLeavingProperlyLetsTheJournalGo) {
  struct Case {
    const char* what;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"Save/Update Schedule", [this] { window->vbtinfo_Click(20); }},
      {"Exit answering No", [this] {
         prompt.answer(mv::prNo);
         window->close();
       }},
      {"Exit answering Yes", [this] {
         prompt.answer(mv::prYes);
         window->close();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    addItem(kToday, QTime(10, 0), "Room1");
    ASSERT_TRUE(window->journal().exists());
    c.leave();
    EXPECT_FALSE(window->journal().exists());
  }
}

TEST_F(CrashRecovery, AClosingThatCouldNotStoreKeepsTheJournalForTheNextStart) {
  const auto item = addItem(kToday, QTime(10, 0), "Room1");
  item->setSubject("kept for later");
  item->GoAfterEdit(nullptr);
  sql(dataFile(DbKind::Schedule), "ALTER TABLE schedule RENAME TO gone");
  prompt.answer(mv::prYes);
  prompt.answer(mv::prCancel);
  window->close();
  EXPECT_TRUE(window->journal().exists());
  sql(dataFile(DbKind::Schedule), "ALTER TABLE gone RENAME TO schedule");
  crashAndStartAgain(mv::prYes);
  EXPECT_EQ(storedSubjects(), QStringList{"kept for later"});
}

TEST_F(CrashRecovery, AChangeToAnAppointmentDeletedMeanwhileIsReportedNotStored) {
  const qint64 key = storeAppointment(kToday, QTime(8, 0), "Room1", "edited");
  window->RefreshForm();
  const auto item = *items().begin();
  item->setSubject("edited again");
  item->GoAfterEdit(nullptr);
  window.reset();
  sql(dataFile(DbKind::Schedule), "DELETE FROM schedule WHERE scheduleid = ?", {key});
  prompt.clear();
  prompt.answer(mv::prYes);
  open();
  ASSERT_EQ(prompt.messageCount(), 2);
  EXPECT_EQ(prompt.asked()[0].request.text, recoveryQuestion(1));
  EXPECT_TRUE(prompt.asked()[1].request.text.contains("were not stored again"));
  EXPECT_EQ(storedCount(), 0);
}

TEST_F(CrashRecovery, AKillAfterTheChangesWereStoredOffersNothingTwice) {
  // Regression: a kill after the changes were stored but before schedule.recovery was removed
  // had them offered again at the next start, and Yes stored every booking twice.
  struct Case {
    const char* what;
    std::function<void()> store;
  };
  const Case cases[] = {
      {"the replay at start", [this] { crashAndStartAgain(mv::prYes); }},
      {"Save/Update Schedule", [this] { window->vbtinfo_Click(20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
    crashAndStartAgain();
    const auto item = addItem(kToday, QTime(10, 0), "Room1");
    item->setSubject("booked once");
    item->GoAfterEdit(nullptr);
    const QByteArray journal = bytes(window->journal().path());
    c.store();
    ASSERT_EQ(storedSubjects(), QStringList{"booked once"});
    // What the kill left: the journal as it stood before it was removed.
    writeText(window->journal().path(), journal);
    crashAndStartAgain(mv::prYes);
    EXPECT_EQ(prompt.messageCount(), 0) << messages().join('\n').toStdString();
    EXPECT_EQ(storedSubjects(), QStringList{"booked once"});
    EXPECT_FALSE(window->journal().exists());
  }
}

TEST_F(CrashRecovery, TheQuestionClosedWithoutAnAnswerKeepsTheChangesForTheNextStart) {
  // Regression: when the question came back without an answer (the program was ending after a
  // restore at start), the changes were deleted unseen.
  const auto item = addItem(kToday, QTime(10, 0), "Room1");
  item->setSubject("kept for later");
  item->GoAfterEdit(nullptr);
  crashAndStartAgain(mv::prCancel);
  ASSERT_GE(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.asked()[0].request.text, recoveryQuestion(1));
  EXPECT_TRUE(window->journal().exists());
  EXPECT_EQ(storedCount(), 0);
  crashAndStartAgain(mv::prYes);
  ASSERT_GE(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.asked()[0].request.text, recoveryQuestion(1));
  EXPECT_EQ(storedSubjects(), QStringList{"kept for later"});
}

TEST_F(CrashRecovery, EscapeOrTheCloseButtonOnAQuestionWhoseNoDiscardsLosesNothing) {
  // Regression: Escape, or the close button of the box, counted as No: at "Would you like to save
  // your schedule?" Kestavo ended and the appointments not saved were gone with their journal; at
  // the restore question after a crash the kept changes were cleared, and so was the customer kept
  // at a quit request when the start offered it back.
  RealMessages office;
  mv::ScopedPromptService real(&office);
  struct Case {
    const char* what;
    BoxAnswer answer;
    bool closes;  // the window closes
    bool stored;  // the appointment is stored
    bool kept;    // its change is still kept for the next start
  };
  const Case quitCases[] = {
      {"Escape", BoxAnswer::escapeKey(), false, false, true},
      {"the close button", BoxAnswer::closeBox(), false, false, true},
      {"Yes", QMessageBox::Yes, true, true, false},
      {"No", QMessageBox::No, true, false, false},
  };
  for (const Case& c : quitCases) {
    SCOPED_TRACE(std::string("quit question: ") + c.what);
    sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
    open();
    addItem(kToday, QTime(10, 0), "Room1")->setSubject("not saved yet");
    MessageBoxAnswers answers({c.answer});
    window->close();
    EXPECT_EQ(answers.texts, QStringList{"Would you like to save your schedule?"});
    EXPECT_EQ(window->isVisible(), !c.closes);
    EXPECT_EQ(storedSubjects(), c.stored ? QStringList{"not saved yet"} : QStringList());
    EXPECT_EQ(window->journal().exists(), c.kept);
    if (!c.closes) {
      // Still open, with the appointment on the grid; a later Exit and Yes stores it.
      ASSERT_EQ(items().Count(), 1);
      EXPECT_EQ((*items().begin())->Subject(), "not saved yet");
      MessageBoxAnswers yes({QMessageBox::Yes});
      window->close();
      EXPECT_FALSE(window->isVisible());
      EXPECT_EQ(storedSubjects(), QStringList{"not saved yet"});
    }
  }
  const Case restoreCases[] = {
      {"Escape", BoxAnswer::escapeKey(), false, false, true},
      {"the close button", BoxAnswer::closeBox(), false, false, true},
      {"Yes", QMessageBox::Yes, false, true, false},
      {"No", QMessageBox::No, false, false, false},
  };
  for (const Case& c : restoreCases) {
    SCOPED_TRACE(std::string("restore question: ") + c.what);
    sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
    open();
    const auto item = addItem(kToday, QTime(10, 0), "Room1");
    item->setSubject("kept by the journal");
    item->GoAfterEdit(nullptr);
    window.reset();  // a crash
    {
      MessageBoxAnswers answers({c.answer});
      open();
      EXPECT_EQ(answers.texts, QStringList{recoveryQuestion(1)});
    }
    EXPECT_EQ(storedSubjects(), c.stored ? QStringList{"kept by the journal"} : QStringList());
    EXPECT_EQ(window->journal().exists(), c.kept);
    // Offered again at the next start exactly when it was kept.
    window.reset();
    MessageBoxAnswers answers({QMessageBox::Yes});
    open();
    EXPECT_EQ(answers.texts, c.kept ? QStringList{recoveryQuestion(1)} : QStringList());
    EXPECT_EQ(storedSubjects(), c.stored || c.kept ? QStringList{"kept by the journal"} : QStringList());
  }
  // "stored": the customer is back on the form.
  const Case customerCases[] = {
      {"Escape", BoxAnswer::escapeKey(), false, false, true},
      {"the close button", BoxAnswer::closeBox(), false, false, true},
      {"Yes", QMessageBox::Yes, false, true, false},
      {"No", QMessageBox::No, false, false, false},
  };
  const QString bringBack = "Kestavo was closed while the customer information of \"Mary Smith\" had changes that "
                            "were not saved. Bring them back to the form?";
  for (const Case& c : customerCases) {
    SCOPED_TRACE(std::string("customer question: ") + c.what);
    window.reset();
    CustomerDraft draft(folders.dataFolder);
    draft.keep({{"txtcust_0", "Mary Smith"}});
    {
      MessageBoxAnswers answers({c.answer});
      open();
      EXPECT_EQ(answers.texts, QStringList{bringBack});
    }
    EXPECT_EQ(form().text(0), c.stored ? "Mary Smith" : "");
    EXPECT_EQ(draft.exists(), c.kept);
    window.reset();
    MessageBoxAnswers answers({QMessageBox::No});
    open();
    EXPECT_EQ(answers.texts, c.kept ? QStringList{bringBack} : QStringList());
  }
}

TEST_F(CrashRecovery, ChangesKeptAtAnUnansweredRestoreQuestionOutlastEveryStoreUntilAnswered) {
  // Regression: after Escape or the close box at the restore question, the first store of the
  // schedule (a view tab, a day of the calendar, Print Schedule, Save/Update Schedule) cleared
  // the kept changes with the journal: they were never offered again.
  RealMessages office;
  mv::ScopedPromptService real(&office);
  // Closes the print dialog, as the user does, once it is up.
  const auto closePrintDialog = [this] {
    auto* closer = new QTimer(window.get());
    closer->setInterval(10);
    QObject::connect(closer, &QTimer::timeout, closer, [closer] {
      if (auto* dialog = qobject_cast<frmprint*>(QApplication::activeModalWidget())) {
        dialog->reject();
        closer->deleteLater();
      }
    });
    closer->start();
  };
  struct Case {
    const char* what;
    BoxAnswer answer;  // to the restore question
    std::function<void()> action;
    QStringList boxes;  // the message boxes the action shows
  };
  const Case cases[] = {
      {"Escape, then a view tab", BoxAnswer::escapeKey(), [this] {
         window->SSTab1()->setCurrentIndex(frmmain::pgSchedule);
         clickViewTab("Work Week");
       }, {}},
      {"the close button, then a day of the calendar", BoxAnswer::closeBox(),
       [this] { window->MonthView1()->setSelectedDate(kToday.addDays(1)); }, {}},
      {"Escape, then Save/Update Schedule", BoxAnswer::escapeKey(), [this] { window->vbtinfo_Click(20); },
       {"Saved schedule."}},
      {"the close button, then Print Schedule", BoxAnswer::closeBox(), [&] {
         closePrintDialog();
         window->vbtinfo_Click(16);
       }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(twoChangesBeforeAKill());
    window.reset();  // a kill
    {
      MessageBoxAnswers answers({c.answer});
      open();
      EXPECT_EQ(answers.texts, QStringList{recoveryQuestion(2)});
    }
    // This session's own change is stored by the action; the kept ones are not.
    const auto later = addItem(kToday, QTime(12, 0), "Room1");
    later->setSubject("added after the start");
    later->GoAfterEdit(nullptr);
    {
      MessageBoxAnswers boxes({});
      c.action();
      EXPECT_EQ(boxes.texts, c.boxes);
    }
    EXPECT_EQ(storedSubjects(), (QStringList{"as stored", "added after the start"}));
    EXPECT_TRUE(window->journal().exists());
    {
      MessageBoxAnswers none({});
      window->close();
      EXPECT_EQ(none.texts, QStringList());
    }
    // Offered again at the next start, without this session's stored change; Yes restores them.
    MessageBoxAnswers yes({QMessageBox::Yes});
    open();
    EXPECT_EQ(yes.texts, QStringList{recoveryQuestion(2)});
    EXPECT_EQ(storedSubjects(),
              (QStringList{"edited before the kill", "added after the start", "added before the kill"}));
    EXPECT_FALSE(window->journal().exists());
  }
}

TEST_F(CrashRecovery, AnUnansweredChangeIsNeverPlayedOverANewerChangeToTheSameAppointment) {
  // The change kept at an unanswered restore question is older than the one made to the same
  // appointment after the start: a store makes the newer one last, also when it is cut short.
  struct Case {
    const char* what;
    bool killedMidStore;  // the store fails after the journal was rewritten, as a kill leaves it
    int offered;          // changes offered at the next start
  };
  const Case cases[] = {
      {"stored", false, 1},
      // The older change, then the newer one, then the other kept change.
      {"killed while storing", true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(twoChangesBeforeAKill());
    crashAndStartAgain(mv::prCancel);
    ASSERT_EQ(prompt.messageCount(), 1);
    ASSERT_EQ(items().Count(), 1);
    const auto after = *items().begin();
    after->setSubject("edited after the start");
    after->GoAfterEdit(nullptr);
    if (c.killedMidStore) {
      sql(dataFile(DbKind::Schedule),
          "CREATE TRIGGER held BEFORE UPDATE ON schedule BEGIN SELECT RAISE(ABORT, 'database is locked'); END");
    }
    window->vbtinfo_Click(20);
    if (c.killedMidStore) {
      sql(dataFile(DbKind::Schedule), "DROP TRIGGER held");
      EXPECT_EQ(storedSubjects(), QStringList{"as stored"});
    } else {
      EXPECT_EQ(storedSubjects(), QStringList{"edited after the start"});
    }
    crashAndStartAgain(mv::prYes);
    ASSERT_GE(prompt.messageCount(), 1);
    EXPECT_EQ(prompt.asked()[0].request.text, recoveryQuestion(c.offered));
    EXPECT_EQ(storedSubjects(), (QStringList{"edited after the start", "added before the kill"}));
    EXPECT_FALSE(window->journal().exists());
  }
}

TEST_F(CrashRecovery, ChangesMadeBeforeARestoreAreSetAsideNotPlayedIntoTheRestoredFiles) {
  // Regression: a kill at the end of a restore, before its journal was removed, had the next start
  // overwrite a restored appointment with the edit made before the restore.
  storeAppointment(kToday, QTime(10, 0), "Room1", "as in the backup");
  const QString backup = makeFolder("backup");
  ASSERT_TRUE(RunBackup(folders, backup));
  window->RefreshForm();
  ASSERT_EQ(items().Count(), 1);
  const auto item = *items().begin();
  item->setSubject("edited before the restore");
  item->GoAfterEdit(nullptr);
  // The main window's restore, killed before its reload removed the journal.
  prompt.answer(mv::prYes);
  ASSERT_TRUE(RunRestore(folders, backup));
  const QString journal = window->journal().path();
  ASSERT_TRUE(QFile::exists(journal));

  crashAndStartAgain(mv::prYes);
  EXPECT_EQ(storedSubjects(), QStringList{"as in the backup"});
  ASSERT_EQ(prompt.messageCount(), 1);
  const QString text = prompt.lastMessage().text;
  EXPECT_TRUE(text.contains("have since been replaced")) << text.toStdString();
  EXPECT_TRUE(text.contains(journal + ".set-aside-1")) << text.toStdString();
  EXPECT_EQ(prompt.lastMessage().flags, mv::pbOKOnly | mv::piExclamation);
  EXPECT_FALSE(QFile::exists(journal));
  EXPECT_TRUE(durable::isRegularFile(journal + ".set-aside-1"));
  crashAndStartAgain();
  EXPECT_EQ(prompt.messageCount(), 0);
}

TEST_F(CrashRecovery, ADamagedLineIsReportedAndTheChangesAfterItAreStillOffered) {
  // Regression: a damaged line hid every later change without a word.
  for (const char* subject : {"first", "second", "third"}) {
    AppointmentRow row;
    row.startDate = kToday;
    row.startTime = QTime(10, 0);
    row.length = 30;
    row.roomname = "Room1";
    row.subject = subject;
    window->journal().record(JournalEntry{JournalEntry::Change::Added, QStringLiteral("{%1}").arg(subject), row});
  }
  writeText(window->journal().path(), bytes(window->journal().path()).replace("second", "sekond"));
  crashAndStartAgain(mv::prYes);
  ASSERT_GE(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.asked()[0].request.text,
            recoveryQuestion(2) + "\r\n\r\n1 line of " + window->journal().path() +
                " could not be read; the change in it cannot be restored.");
  EXPECT_EQ(storedSubjects(), (QStringList{"first", "third"}));
}

TEST_F(CrashRecovery, WhatTheAnswerToTheAddQuestionGaveTheItemComesBack) {
  struct Case {
    mv::PromptResult answer;
    QTime at;
    const char* subject;
  };
  const Case cases[] = {{mv::prYes, QTime(10, 0), "Mary Smith"}, {mv::prNo, QTime(11, 0), ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    form().setText(0, "Mary Smith");
    window->vbtinfo_Click(7);  // Set Appointment
    prompt.answer(c.answer);
    addItem(kToday, c.at, "Room1");
    ASSERT_EQ(prompt.lastMessage().text, "Would you like to add this to the current Customer?");
    crashAndStartAgain(mv::prYes);
    EXPECT_EQ(prompt.asked()[0].request.text, recoveryQuestion(1));
    EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT Subject FROM schedule WHERE StartTime = ?",
                       {c.at.toString("HH:mm")})
                  .toString(),
              c.subject);
  }
}

TEST_F(CrashRecovery, ACopyThatCouldNotBeStoredIsKeptBeforeTheErrorIsShown) {
  // Regression: the copy was kept for recovery only once the error box was closed; a kill while
  // it was open lost the copy the grid showed.
  class JournalAtMessage : public mv::ScriptedPrompt {
   public:
    explicit JournalAtMessage(const RecoveryJournal& journal) : journal_(journal) {}
    mv::PromptResult messageBox(const mv::PromptRequest& request) override {
      for (const AppointmentRow& row : replayOf(journal_.read().changesFrom(0)).writes) subjects << row.subject;
      return mv::ScriptedPrompt::messageBox(request);
    }
    QStringList subjects;

   private:
    const RecoveryJournal& journal_;
  };
  // The grid's copy carries its original's key and fields; the journal holds nothing before it.
  const auto copy = addItem(kToday, QTime(11, 0), "Room2");
  copy->setSubject("copy");
  window->UpdateSchedule();
  ASSERT_FALSE(window->journal().exists());
  // Another program holds the file for a moment.
  sql(dataFile(DbKind::Schedule),
      "CREATE TRIGGER held BEFORE INSERT ON schedule BEGIN SELECT RAISE(ABORT, 'database is locked'); END");
  JournalAtMessage boxes(window->journal());
  {
    mv::ScopedPromptService scope(&boxes);
    emit schedule().AfterCopy(copy);
  }
  ASSERT_EQ(boxes.messageCount(), 1) << "the error is shown";
  EXPECT_EQ(boxes.subjects, QStringList{"copy"});
  sql(dataFile(DbKind::Schedule), "DROP TRIGGER held");
  crashAndStartAgain(mv::prYes);
  EXPECT_EQ(storedSubjects(), (QStringList{"copy", "copy"}));
}

TEST_F(CrashRecovery, AJournalWhoseFirstLineIsDamagedIsSetAsideUnlessTheFilesPredateTheMark) {
  // Regression: with its first line damaged, a journal whose changes were stored already (a kill
  // before it was removed) was played again from its first change: every booking stored twice.
  const auto item = addItem(kToday, QTime(10, 0), "Room1");
  item->setSubject("booked once");
  item->GoAfterEdit(nullptr);
  const QString path = window->journal().path();
  const QByteArray journal = bytes(path);
  window->vbtinfo_Click(20);
  ASSERT_EQ(storedSubjects(), QStringList{"booked once"});
  // What the kill left, its first line (the journal's name) damaged since.
  QByteArray damaged = journal;
  damaged[20] = damaged[20] == 'x' ? 'y' : 'x';
  writeText(path, damaged);
  crashAndStartAgain(mv::prYes);
  EXPECT_EQ(storedSubjects(), QStringList{"booked once"});
  ASSERT_EQ(prompt.messageCount(), 1);
  const QString text = prompt.lastMessage().text;
  EXPECT_TRUE(text.contains(path + " could not be matched to the data files")) << text.toStdString();
  EXPECT_TRUE(text.contains("They are kept in " + path + ".set-aside-1.")) << text.toStdString();
  EXPECT_EQ(prompt.lastMessage().flags, mv::pbOKOnly | mv::piExclamation);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(bytes(path + ".set-aside-1"), damaged);

  // A journal of the version before the mark names no files, and its files know no mark: it is
  // played as it stands.
  window.reset();
  sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
  sql(dataFile(DbKind::Schedule), "DROP TABLE kestavo_recovery");
  writeText(path, journal.mid(journal.indexOf('\n') + 1));
  crashAndStartAgain(mv::prYes);
  ASSERT_GE(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.asked()[0].request.text, recoveryQuestion(1));
  EXPECT_EQ(storedSubjects(), QStringList{"booked once"});
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(CrashRecovery, AJournalTooLargeToReadIsSetAsideWithAMessageNotRemoved) {
  // Regression: a journal over 64 MB (long notes edited often) was removed at the next start
  // without a word, and its changes with it.
  const auto item = addItem(kToday, QTime(10, 0), "Room1");
  item->setSubject("long notes");
  item->GoAfterEdit(nullptr);
  const QString path = window->journal().path();
  // Far beyond any day's work: the file is not read, whatever it holds.
  ASSERT_TRUE(QFile::resize(path, qint64(300) * 1024 * 1024));
  crashAndStartAgain(mv::prYes);
  ASSERT_EQ(prompt.messageCount(), 1);
  const QString text = prompt.lastMessage().text;
  EXPECT_TRUE(text.contains(path + " could not be read in full (it is larger than 256 MB)")) << text.toStdString();
  EXPECT_TRUE(text.contains("They are kept in " + path + ".set-aside-1.")) << text.toStdString();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(QFileInfo(path + ".set-aside-1").size(), qint64(300) * 1024 * 1024);
  EXPECT_EQ(storedCount(), 0);
}

}  // namespace
