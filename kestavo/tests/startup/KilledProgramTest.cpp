/*
 * Brings a helper process to a chosen point, ends it by a kill or a quit request, then runs
 * StartUp in the test process on the same data folder and checks which unsaved work comes back.
 * The work passes between the two through the folders on disk. Three orders matter: databases and
 * consultants are made before the helper starts, the helper is gone before the next start because
 * a live holder of the lock gets that start refused, and answers are queued before run(), which
 * asks its questions before it returns.
 */
#include <QSignalSpy>

#include "kestavo/data/CustomerDraft.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/startup/DataFolderLock.h"
#include "kestavo/startup/StartUp.h"
#include "kestavo/tests/support/ChildProgram.h"
#include "kestavo/tests/support/RealMessages.h"
#include "kestavo/windows/CustomerForm.h"
#include "kestavo/windows/DateField.h"
#include "kestavo/windows/frmmain.h"

using namespace kestavo;

namespace {

// The check below expects a Yes queued before run() and a booking for Alice, so its callers add
// her to the users database first.
class KilledProgram : public ChildProgramFixture {
 protected:
  // The start after the "book" helper was killed offers its one booking first; Yes stored it.
  void expectTheBookingOfferedAndStored() {
    // Stops before asked()[0] would read an empty list. A failed ASSERT leaves just this helper;
    // the calling test goes on and still closes its window.
    ASSERT_GE(prompt.messageCount(), 1);
    EXPECT_EQ(prompt.asked()[0].request.text,
              "Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?");
    // Read through a new ScheduleDb, so the row is proven to be in the file and not merely shown
    // in the window.
    const QList<AppointmentRow> rows =
        ScheduleDb(folders.dataFolder).loadRange(QDate::currentDate(), QDate::currentDate());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].subject, "Booked before the kill");
    EXPECT_EQ(rows[0].roomname, "Alice");
    EXPECT_EQ(rows[0].startTime, QTime(10, 30));
    EXPECT_EQ(rows[0].length, 45);
  }
};

TEST_F(KilledProgram, ABookingConfirmedRightBeforeAKillIsOfferedBackAndTheLockIsTakenOver) {
  makeDatabases();
  UsersDb(folders.programFolder).addConsultant("Alice");
  std::unique_ptr<QProcess> child = startHelper({"book", folders.dataFolder}, "booked");
  ASSERT_TRUE(child);

  // Regression: a second program on the same folder undid the first one's work. Now it is
  // refused, with the holder named, and may only quit.
  {
    StartUp second({"kestavo", folders.dataFolder});
    // Connected before run(), since the refusal emits Ended while run() is still going.
    QSignalSpy ended(&second, &StartUp::Ended);
    second.run();
    EXPECT_EQ(second.mainWindow(), nullptr);
    ASSERT_EQ(ended.count(), 1);
    ASSERT_EQ(prompt.messageCount(), 1);
    const QString text = prompt.lastMessage().text;
    EXPECT_TRUE(text.startsWith("Kestavo is already open on the data folder " + folders.dataFolder)) << text.toStdString();
    // The child's process number shows that the refusal read the real holder from the lock.
    EXPECT_TRUE(text.contains(QStringLiteral("process %1").arg(child->processId()))) << text.toStdString();
    EXPECT_EQ(prompt.lastMessage().flags, mv::pbOKOnly | mv::piExclamation);
  }

  // The holder has to die before the next start can take the lock. CrashExit confirms that it
  // ended by the signal, with no chance to save or to remove its lock.
  killNow(*child);
  EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
  EXPECT_TRUE(QFile::exists(QDir(folders.dataFolder).filePath(DataFolderLock::fileName())))
      << "the killed program left its lock";
  // No row was stored before the kill, so the one found after the restart can come only from the
  // restore.
  EXPECT_EQ(ScheduleDb(folders.dataFolder).loadRange(QDate::currentDate(), QDate::currentDate()).size(), 0);

  // Drops the refusal recorded above, so that asked()[0] is the restore question.
  prompt.clear();
  prompt.answer(mv::prYes);
  StartUp next({"kestavo", folders.dataFolder});
  next.run();
  ASSERT_NE(next.mainWindow(), nullptr) << "the stale lock was taken over";
  expectTheBookingOfferedAndStored();
  prompt.answer(mv::prNo);
  next.mainWindow()->close();
}

TEST_F(KilledProgram, AMoveOrAnAddKilledWhileTheCustomerQuestionIsOpenIsOfferedBack) {
  // Regression: the change was kept for recovery only once the question about the customer was
  // answered, so a kill while it was open lost what the grid already showed.
  makeDatabases();
  // Consultants are kept in the program folder, so one Alice serves both rounds although each
  // round gets a data folder of its own.
  UsersDb(folders.programFolder).addConsultant("Alice");
  struct Case {
    const char* change;
    QStringList restored;  // start time and consultant of today's rows after the restore
  };
  // Each round starts from one stored row, 09:00 for Alice. The move takes that row to 15:00 and
  // leaves one; the add keeps it and puts 10:30 beside it, giving two. Both count as 1 change in
  // the question.
  const Case cases[] = {
      {"move", {"15:00 Alice"}},
      {"add", {"09:00 Alice", "10:30 Alice"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Gives data-move and data-add, so no lock or journal of the first round can reach the second.
    folders.dataFolder = makeFolder(QStringLiteral("data-") + c.change);
    makeDatabases();
    AppointmentRow stored;
    stored.startDate = QDate::currentDate();
    stored.startTime = QTime(9, 0);
    stored.length = 30;
    stored.roomname = "Alice";
    QList<AppointmentRow> rows = {stored};
    ScheduleDb(folders.dataFolder).store(rows);

    std::unique_ptr<QProcess> child = startHelper({"customer", folders.dataFolder, c.change}, "asking");
    ASSERT_TRUE(child);
    killNow(*child);

    prompt.clear();
    prompt.answer(mv::prYes);
    StartUp next({"kestavo", folders.dataFolder});
    next.run();
    ASSERT_NE(next.mainWindow(), nullptr);
    // With no message the text is empty and the comparison fails, where indexing the empty list
    // would end the test program.
    EXPECT_EQ(prompt.messageCount() > 0 ? prompt.asked()[0].request.text : QString(),
              "Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?");
    QStringList seen;
    for (const AppointmentRow& r : ScheduleDb(folders.dataFolder).loadRange(QDate::currentDate(), QDate::currentDate()))
      seen << r.startTime.toString("HH:mm") + " " + r.roomname;
    // Compared in order: the add round needs 09:00 listed before 10:30.
    EXPECT_EQ(seen, c.restored);
    prompt.answer(mv::prNo);
    next.mainWindow()->close();
  }
}

TEST_F(KilledProgram, AQuitRequestKeepsTheCustomerBeingTypedAndTheNextStartOffersItBack) {
  // Regression: SIGTERM dropped the customer being typed without a word, while the schedule was
  // saved on the same path.
  makeDatabases();
  std::unique_ptr<QProcess> child = startHelper({"type", folders.dataFolder}, "typed");
  ASSERT_TRUE(child);
  requestQuit(*child);
  EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
  const QString kept = CustomerDraft(folders.dataFolder).path();
  EXPECT_TRUE(durable::isRegularFile(kept));
  EXPECT_EQ(durable::modeOf(kept), 0600);
  EXPECT_EQ(sqlValue(dataFile(DbKind::Appoint), "SELECT count(*) FROM proposal").toInt(), 0)
      << "nothing is stored without the user";

  // From here questions go to real message boxes instead of the scripted prompt. The scope holds a
  // pointer to office, so office is declared first and outlives it.
  RealMessages office;
  mv::ScopedPromptService real(&office);
  StartUp next({"kestavo", folders.dataFolder});
  {
    MessageBoxAnswers answers({QMessageBox::Yes});
    answers.takeSnapshots("kestavo-unsaved-customer-offered");
    next.run();
    // Comparing the whole list also proves that no second box appeared during the start.
    EXPECT_EQ(answers.texts, QStringList{"Kestavo was closed while the customer information of \"Mary Smith\" had "
                                         "changes that were not saved. Bring them back to the form?"});
  }
  ASSERT_NE(next.mainWindow(), nullptr);
  ASSERT_EQ(office.messageCount(), 1);
  EXPECT_EQ(office.asked()[0].request.flags, mv::pbYesNo | mv::piQuestion);
  const CustomerForm& form = *next.mainWindow()->form();
  // Plain text, notes of two lines, a date typed as words, a number and the third of eight
  // equipment flags: a kind of field lost on the way through the draft shows up here.
  EXPECT_EQ(form.text(0), "Mary Smith");
  EXPECT_EQ(form.text(1), "1 Oak Lane");
  EXPECT_EQ(form.notes(), "Call after 5\nSide door");
  EXPECT_EQ(form.appointment()->text(), "next Tuesday at three");
  EXPECT_EQ(form.row().typjob, 2);
  EXPECT_EQ(form.row().equipment, (std::array<int, 8>{0, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(form.isModified()) << "closing asks about it again";
  EXPECT_FALSE(durable::exists(kept)) << "offered once";
  // The restored form counts as modified, so closing has a question about it; both answers are No.
  MessageBoxAnswers leaving({QMessageBox::No, QMessageBox::No});
  next.mainWindow()->close();
}

TEST_F(KilledProgram, AQuitRequestWhileTheStartOffersUnsavedCustomerWorkLeavesItForTheNextStart) {
  // Regression: the request closed the question as if No had been pressed, and the work was gone.
  makeDatabases();
  CustomerDraft draft(folders.dataFolder);
  // Writes the draft directly, so the start in the child has something to offer without an earlier
  // run.
  draft.keep({{"txtcust_0", "Mary Smith"}});
  std::unique_ptr<QProcess> child = startHelper({"ask", folders.dataFolder}, "asking");
  ASSERT_TRUE(child);
  requestQuit(*child);
  // Checked first, because the next line reaches through fields, which needs a draft that could be
  // read.
  ASSERT_TRUE(durable::isRegularFile(draft.path()));
  EXPECT_EQ(draft.read().fields->value("txtcust_0").toString(), "Mary Smith");
}

TEST_F(KilledProgram, AQuitRequestWhileTheStartOffersUnsavedScheduleChangesLeavesThemForTheNextStart) {
  // Regression: the request closed the restore question as if No had been pressed, and the
  // journal of changes was removed with them.
  makeDatabases();
  UsersDb(folders.programFolder).addConsultant("Alice");
  std::unique_ptr<QProcess> booking = startHelper({"book", folders.dataFolder}, "booked");
  ASSERT_TRUE(booking);
  // The first child leaves the unsaved booking and must be dead before the second, which only
  // opens the question, can start on the folder.
  killNow(*booking);
  std::unique_ptr<QProcess> asking = startHelper({"ask", folders.dataFolder}, "asking");
  ASSERT_TRUE(asking);
  requestQuit(*asking);

  // The first answer the restore question gets: the quit request ended the second child without
  // one.
  prompt.answer(mv::prYes);
  StartUp next({"kestavo", folders.dataFolder});
  next.run();
  ASSERT_NE(next.mainWindow(), nullptr);
  expectTheBookingOfferedAndStored();
  prompt.answer(mv::prNo);
  next.mainWindow()->close();
}

// Here the lock's holder is the asking process itself, so the refusal must not depend on the
// holder being a different process.
TEST_F(KilledProgram, ASecondStartInTheSameProcessIsRefusedAndTheFirstKeepsTheFolder) {
  StartUp first({"kestavo", folders.dataFolder});
  first.run();
  ASSERT_NE(first.mainWindow(), nullptr);
  StartUp second({"kestavo", folders.dataFolder});
  QSignalSpy ended(&second, &StartUp::Ended);
  second.run();
  EXPECT_EQ(ended.count(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.contains(QStringLiteral("process %1").arg(QCoreApplication::applicationPid())));
  EXPECT_TRUE(prompt.lastMessage().text.contains(QDir(folders.dataFolder).filePath(DataFolderLock::fileName())))
      << "the refusal names the lock file";
  EXPECT_TRUE(first.mainWindow()->isVisible());
  // After the refusal the lock file is still there, readable and writable by its owner alone.
  EXPECT_EQ(durable::modeOf(QDir(folders.dataFolder).filePath(DataFolderLock::fileName())), 0600);
  prompt.answer(mv::prNo);
  first.mainWindow()->close();
}

}  // namespace
