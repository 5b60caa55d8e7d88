/*
 * Drives the main window by its menu commands, its numbered buttons and quit requests, and checks
 * the messages, the stored rows and the columns and items on the grid that result. Tests that need
 * stored data write it to the database files and then call open(), which gives them a window that
 * has read it. A modal window holds up the call that opens it, so what is to happen inside it is
 * put on a timer before that call. Answers to questions are likewise queued in advance, except
 * where RealMessages is installed and real message boxes have to be worked.
 */
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "kestavo/backup/TransferWindow.h"
#include "kestavo/consultants/frmaddconsult.h"
#include "kestavo/data/CustomerDraft.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/data/ProposalDb.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/startup/QuitRequest.h"
#include "kestavo/startup/frmSplash.h"
#include "kestavo/tests/support/MainWindowFixture.h"
#include "kestavo/tests/support/RealMessages.h"
#include "kestavo/windows/frmAbout.h"
#include "kestavo/windows/frmmain.h"
#include "platform/DesktopHandler.h"

using namespace kestavo;

namespace {

// Adds to the fixture the means to reach a menu command by name, to act inside a modal window and
// to read a menu's captions.
class MainWindow : public MainWindowFixture {
 protected:
  // Looks the command up by its object name, so a changed caption does not matter here. A name
  // that no action bears gives null, and the callers use the result directly.
  QAction* action(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }
  // Runs `check` on the modal window the command opens, then closes that window.
  template <class Window>
  void onModal(const std::function<void(Window*)>& check) {
    // The timer fires once an event loop runs, which is the modal window's own, so onModal has to
    // be called before the command that opens the window. The check is copied into the lambda
    // because onModal has returned by the time it runs.
    QTimer::singleShot(0, [check] {
      auto* modal = qobject_cast<Window*>(QApplication::activeModalWidget());
      ASSERT_NE(modal, nullptr);
      check(modal);
      // Ends the modal loop so that the opening call can return. Where the check has already
      // pressed the window's own Close, that call is still waiting beneath this lambda, and
      // closing again changes nothing.
      modal->close();
    });
  }
  static QStringList captions(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) {
      // Separators have no caption to compare, and the ampersand that marks the access key is
      // dropped: "&Print" is listed as "Print".
      if (!a->isSeparator()) texts << QString(a->text()).remove('&');
    }
    return texts;
  }
};

TEST_F(MainWindow, TheMenusCarryTheCommandsInOrderWithTheDesktopsShortcuts) {
  const auto menus = window->menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
  const QMenu* file = window->findChild<QMenu*>("mnpfile");
  const QMenu* help = window->findChild<QMenu*>("mnphelp");
  ASSERT_TRUE(file && help);
  // The parentheses around the expected list are needed: the preprocessor does not treat braces as
  // grouping and would split the list at its commas into separate macro arguments.
  EXPECT_EQ(captions(file), (QStringList{"Open File", "Delete Appointments", "Export Appointments", "Print", "Backup", "Restore",
                                         "Compact Databases", "Repair Databases", "Exit"}));
  EXPECT_EQ(captions(help), (QStringList{"About", "Contents"}));
  // The expected key is looked up in the platform's own bindings, so the check holds on each
  // desktop. Where the platform binds no key to Quit, the expected sequence is empty and the
  // action must have no shortcut either.
  EXPECT_EQ(action("mnuexit")->shortcut(), QKeySequence(QKeySequence::Quit));
  EXPECT_EQ(action("mnuexit")->statusTip(), "Exit Program");
  EXPECT_EQ(action("mnuprint")->shortcut(), QKeySequence(QKeySequence::Print));
  EXPECT_EQ(action("mnucontents")->shortcut(), QKeySequence(QKeySequence::HelpContents));
  EXPECT_EQ(window->windowTitle(), "Kestavo");
}

TEST_F(MainWindow, TheLoadMakesTheDatabasesAndTheConsultantsTheRooms) {
  for (DbKind kind : allDatabases()) EXPECT_TRUE(QFile::exists(dataFile(kind)));
  // Bob is stored before Alice on purpose: his key is then 1 although he comes second by name, so
  // the checks below tell the order of the columns from the key each room carries as its Id.
  UsersDb(folders.programFolder).addConsultant("Bob");
  UsersDb(folders.programFolder).addConsultant("Alice");
  frmSplash splash;
  splash.show();
  // A second window is loaded because the fixture's own was loaded before the consultants were
  // stored.
  frmmain second(folders);
  second.Form_Load(&splash);
  EXPECT_FALSE(splash.isVisible());
  QStringList rooms;
  for (const auto& room : second.Rooms()) rooms << room->Name();
  EXPECT_EQ(rooms, (QStringList{"Alice", "Bob"}));
  EXPECT_EQ(second.Rooms().Item("Bob")->Id(), 1);
}

TEST_F(MainWindow, AddSalesConsultantsOpensTheConsultantsWindowModally) {
  // Stored after the window was loaded, so the one room counted at the end shows that the rooms
  // are read again once the consultants window is left.
  UsersDb(folders.programFolder).addConsultant("Alice");
  onModal<frmaddconsult>([](frmaddconsult* w) { w->vbtuser_Click(frmaddconsult::btnClose); });
  window->vbtinfo_Click(15);
  EXPECT_EQ(window->Rooms().Count(), 1);
}

TEST_F(MainWindow, RenamingAConsultantTakesTheAppointmentsOnScreenAlong) {
  // Left by the Close button and by the close box: either way the next store keeps the new name.
  for (const bool byCloseButton : {true, false}) {
    SCOPED_TRACE(byCloseButton);
    // Both passes share the same database files, so the consultants and appointments of the first
    // are cleared before the second, which would otherwise meet two appointments and a Robert
    // already there.
    sql(programFile(DbKind::Users), "DELETE FROM consult");
    sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
    addConsultants({"Bob", "Carl"});
    // The row says "bob" while the consultant is "Bob": the rename has to find the appointment
    // without regard to case.
    storeAppointment(kToday, QTime(9, 0), "bob", "booked");
    open();
    ASSERT_EQ(items().Count(), 1);
    onModal<frmaddconsult>([byCloseButton](frmaddconsult* w) {
      auto* grid = w->findChild<QTableWidget*>("vsfsales");
      for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, 0)->text() == "Bob") grid->setCurrentCell(row, 0);
      }
      w->findChild<QLineEdit*>("txtuser_2")->setText("Robert");
      w->vbtuser_Click(frmaddconsult::btnUpdate);
      // In the second pass nothing is pressed here, and the close() in onModal leaves the window
      // as its close box would.
      if (byCloseButton) w->vbtuser_Click(frmaddconsult::btnClose);
    });
    window->vbtinfo_Click(15);
    EXPECT_EQ(prompt.messageCount(), 0);
    // Checked before anything is stored, so this is the item and the columns in memory; the row in
    // the file is checked after UpdateSchedule below.
    EXPECT_EQ((*items().begin())->Room(), "Robert");
    EXPECT_TRUE(window->Rooms().Exists("Robert"));
    EXPECT_FALSE(window->Rooms().Exists("Bob"));

    window->UpdateSchedule();
    EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT roomname FROM schedule").toString(), "Robert");
  }
}

TEST_F(MainWindow, ARenamedConsultantsAppointmentNobodyTouchedChangesOnlyItsConsultantAtTheNextSave) {
  // Regression guard: a save leaves the rows of appointments nobody changed as they are stored,
  // and a rename that did not reach what the window keeps of those rows had every appointment of
  // the consultant written back at the next save: a length of 0 went back as 1, the seconds were
  // dropped, the printed text became the display text and a NULL note an empty text.
  addConsultants({"Bob", "Carl"});
  const QString file = dataFile(DbKind::Schedule);
  // Written by SQL so that the row holds values a save would not write back alike: seconds in the
  // time, a length of 0, a NULL note and a Roomid that differs from the Description.
  sql(file, "INSERT INTO schedule (StartDate, StartTime, Length, roomname, Description, Notes, Subject, Roomid) "
            "VALUES (?, '09:30:15', 0, 'bob', 'Dana Holm', NULL, 'Dana', 'Dana Holm, 1 Elm St')",
      {kToday.toString(Qt::ISODate)});
  const qint64 key = sqlValue(file, "SELECT max(scheduleid) FROM schedule").toLongLong();
  QString expected = rawRow(file, key);
  // The quoted name must occur once in the dumped row; the replacement below then changes the
  // consultant's column and nothing else, and the result can stand for the whole row after the
  // rename.
  ASSERT_EQ(expected.count("'bob'"), 1) << expected.toStdString();
  expected.replace("'bob'", "'Robert'");
  open();
  ASSERT_EQ(items().Count(), 1);
  renameConsultant("Bob", "Robert");
  // The rename writes the stored row itself, before any save. Checking it here separates a fault
  // of the rename from one of the save that follows.
  ASSERT_EQ(rawRow(file, key).toStdString(), expected.toStdString()) << "the rename itself";
  ASSERT_EQ((*items().begin())->Room(), "Robert");

  click(20);
  EXPECT_EQ(prompt.lastMessage().text, "Saved schedule.");
  EXPECT_EQ(rawRow(file, key).toStdString(), expected.toStdString());
}

TEST_F(MainWindow, AConsultantWithAppointmentsGoesOnlyAfterAQuestionNamingThemAndTheyKeepTheirColumn) {
  // Regression: the consultant was deleted without a word, and their appointments left the grid
  // with their column though schedule.mdb kept them.
  addConsultants({"Bob", "Carl"});
  storeAppointment(kToday, QTime(9, 0), "Bob", "today");
  // Spaces and lower case still count as Bob, and a date 30 days on is off the grid, so the
  // question has to count stored rows as well as the items on screen.
  storeAppointment(kToday.addDays(30), QTime(9, 0), " bob ", "next month");
  storeAppointment(kToday, QTime(10, 0), "Carl", "Carl's");
  open();
  // On screen and not stored yet: one new, and Carl's moved to Bob.
  addItem(kToday, QTime(11, 0), "Bob");
  // Only the item in memory is changed; its stored row still says Carl.
  for (const auto& item : items()) {
    if (item->Subject() == "Carl's") item->setRoom("Bob");
  }
  RealMessages office;
  mv::ScopedPromptService real(&office);
  // Four are counted: today's and next month's from the file, the new one that is not stored yet,
  // and Carl's, which was moved on screen. Counting the file alone would give 2, and the screen
  // alone 3.
  const QString question =
      "Bob has 4 appointments on the schedule. Delete Bob from the sales consultants all the same?\r\n\r\n"
      "The appointments stay on the schedule, in a column of their own, until they are moved to another consultant "
      "or deleted.";
  // No comes first because it leaves Bob in the list, so the same window and the same four
  // appointments serve for Yes.
  for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    SCOPED_TRACE(answer);
    QStringList boxes;
    QTimer::singleShot(0, [&] {
      auto* w = qobject_cast<frmaddconsult*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr);
      auto* grid = w->findChild<QTableWidget*>("vsfsales");
      for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, 0)->text() == "Bob") grid->setCurrentCell(row, 0);
      }
      // Must exist before the click on Delete, which does not return until the message box has
      // been answered.
      MessageBoxAnswers answers({answer});
      answers.takeSnapshots("kestavo-delete-consultant-with-appointments");
      QTest::mouseClick(w->findChild<QPushButton*>("vbtuser_6"), Qt::LeftButton);
      boxes = answers.texts;
      // Leaves the consultants window, without which click(15) below would not return; this test
      // does not go through onModal, which would close it.
      QTest::mouseClick(w->findChild<QPushButton*>("vbtuser_0"), Qt::LeftButton);
    });
    click(15);
    EXPECT_EQ(boxes, QStringList{question});
    // Two consultants remain after No and one, Carl, after Yes, while the columns checked next are
    // the same two after either answer.
    EXPECT_EQ(UsersDb(folders.programFolder).consultantsByName().size(), answer == QMessageBox::No ? 2 : 1);
    QStringList columns;
    for (const auto& room : window->Rooms()) columns << room->Name();
    EXPECT_EQ(columns, (QStringList{"Bob", "Carl"}));
  }
  EXPECT_FALSE(form().consultant()->findText("Bob") >= 0) << "no longer offered for a customer";

  // Stored and read again at the next start, Bob's column is there for them.
  window->UpdateSchedule();
  open();
  ASSERT_TRUE(window->Rooms().Exists("Bob"));
  // Three of the four: next month's appointment lies outside the days shown.
  EXPECT_EQ(items().Count(), 3);
  // Once none is left under Bob, the next start has no column for him.
  sql(dataFile(DbKind::Schedule), "UPDATE schedule SET roomname = 'Carl'");
  open();
  EXPECT_FALSE(window->Rooms().Exists("Bob"));
  EXPECT_TRUE(window->Rooms().Exists("Carl"));
}

TEST_F(MainWindow, AFormerConsultantsColumnGoesOnceNoAppointmentIsLeftInIt) {
  // Regression: emptied on the grid, the column stayed until the next start.
  addConsultants({"Carl"});
  const auto remove = [this](const std::shared_ptr<CScheduleEl>& item) {
    // The answer is queued first because DeleteItem asks before it deletes.
    prompt.answer(mv::prYes);
    ASSERT_TRUE(schedule().DeleteItem(item->Index()));
  };
  const struct {
    const char* what;
    bool anotherStored;  // Bob has another appointment, on a day not shown
    std::function<void(const std::shared_ptr<CScheduleEl>&)> empty;
  } cases[] = {
      {"the last one deleted", false, remove},
      {"the last one moved to Carl, not stored yet",
       false,
       [this](const std::shared_ptr<CScheduleEl>& item) {
         item->setRoom("Carl");
         // setRoom changes the item without a drag on the grid, so the signal that reports a
         // finished move is sent by hand; the window learns from it that the column may have
         // become empty.
         emit schedule().AfterMove(item);
       }},
      {"one deleted, another stored next month", true, remove},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sql(dataFile(DbKind::Schedule), "DELETE FROM schedule");
    // Bob is not among the consultants, only Carl is, so Bob's column exists solely because of
    // this stored appointment.
    storeAppointment(kToday, QTime(9, 0), "Bob", "today");
    if (c.anotherStored) storeAppointment(kToday.addDays(30), QTime(9, 0), "Bob", "next month");
    open();
    ASSERT_TRUE(window->Rooms().Exists("Bob"));
    ASSERT_EQ(items().Count(), 1);
    c.empty(items().Item(1));
    // Lets work that was queued by the deletion or the move run before the columns are looked at.
    QCoreApplication::processEvents();
    // The moved case still has Bob in the file, so the unsaved change must outweigh the stored
    // row. The last case has nothing of Bob's on screen, so the file must be asked before the
    // column is dropped.
    EXPECT_EQ(window->Rooms().Exists("Bob"), c.anotherStored);
    EXPECT_TRUE(window->Rooms().Exists("Carl"));
  }
}

TEST_F(MainWindow, TheCustomersConsultantListFollowsTheConsultantsWindowAtOnce) {
  // Regression: consultants added in the window were missing from the form's list until a restart.
  addConsultants({"Bob"});
  open();
  auto* box = form().consultant();
  box->setCurrentText("Bob");
  // The checks run while the consultants window is still open, so the form's list has to follow
  // each button press and not the closing of the window.
  onModal<frmaddconsult>([box](frmaddconsult* w) {
    auto* name = w->findChild<QLineEdit*>("txtuser_2");
    name->setText("Alice");
    w->vbtuser_Click(frmaddconsult::btnAdd);
    QStringList listed;
    for (int i = 0; i < box->count(); ++i) listed << box->itemText(i);
    EXPECT_EQ(listed, (QStringList{"Alice", "Bob"}));
    EXPECT_EQ(box->currentText(), "Bob") << "the customer's consultant stays chosen";
    auto* grid = w->findChild<QTableWidget*>("vsfsales");
    for (int row = 0; row < grid->rowCount(); ++row) {
      if (grid->item(row, 0)->text() == "Bob") grid->setCurrentCell(row, 0);
    }
    name->setText("Robert");
    w->vbtuser_Click(frmaddconsult::btnUpdate);
    // The chosen name follows the rename; were only the list refilled, the customer would be left
    // with a name that is no longer in it.
    EXPECT_EQ(box->currentText(), "Robert");
    w->findChild<QLineEdit*>("txtuser_4")->setText("1");  // Robert's key: he was added first
    w->vbtuser_Click(frmaddconsult::btnDelete);
    listed.clear();
    for (int i = 0; i < box->count(); ++i) listed << box->itemText(i);
    EXPECT_EQ(listed, QStringList{"Alice"});
  });
  window->vbtinfo_Click(15);
  EXPECT_EQ(prompt.messageCount(), 0);
}

TEST_F(MainWindow, ABackupRestoredOnAFreshMachineShowsTheConsultantsAndTheirAppointments) {
  const QString backup = makeFolder("backup");
  // The backup gets a file of each kind, as a full one has, and then a consultant and an
  // appointment that the running program lacks.
  for (DbKind kind : allDatabases()) ensureDatabase(backup, kind);
  UsersDb(backup).addConsultant("Alice");
  sql(dbPath(backup, DbKind::Schedule), "INSERT INTO schedule (StartDate, StartTime, Length, roomname, Subject) "
                                        "VALUES ('2024-03-06', '09:00', 30, 'Alice', 'Mary Smith')");
  ASSERT_EQ(window->Rooms().Count(), 0);
  // The restore window is modeless, so trigger() returns at once and the window is found among the
  // top-level widgets and worked from here without a timer.
  action("mnurestore")->trigger();
  frminport* restore = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* r = qobject_cast<frminport*>(w)) restore = r;
  }
  ASSERT_NE(restore, nullptr);
  restore->chooser()->setFolder(backup);
  prompt.answer(mv::prYes);
  restore->vbtexport_Click(0);
  EXPECT_EQ(messages().last(), "Restore Completed");
  // No open() comes between the restore and these checks: the running window has to read rooms,
  // consultant list and appointments again by itself.
  ASSERT_EQ(window->Rooms().Count(), 1);
  EXPECT_EQ(window->Rooms().Item("Alice")->Name(), "Alice");
  ASSERT_EQ(form().consultant()->count(), 1);
  EXPECT_EQ(form().consultant()->itemText(0), "Alice");
  ASSERT_EQ(items().Count(), 1);
  EXPECT_EQ((*items().begin())->Subject(), "Mary Smith");
}

TEST_F(MainWindow, BackupAndRestoreOpenOneModelessWindowEach) {
  action("mnubackup")->trigger();
  // The second command must not make a second window, or the count below would be 2.
  action("mnubackup")->trigger();
  action("mnurestore")->trigger();
  int backups = 0, restores = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Qt lists hidden top-level widgets too, so they are left out of the count.
    if (!w->isVisible()) continue;
    backups += w->objectName() == "frmbackup";
    restores += w->objectName() == "frminport";
  }
  EXPECT_EQ(backups, 1);
  EXPECT_EQ(restores, 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindow, CompactAndRepairReportOnceWhenAllWent) {
  action("mnucompact")->trigger();
  action("mnurepair")->trigger();
  EXPECT_EQ(messages(), (QStringList{"All Database's Compacted", "All Database's Repaired"}));
  EXPECT_EQ(prompt.asked()[0].request.flags, mv::pbOKOnly);
  EXPECT_EQ(prompt.asked()[0].request.title, "Kestavo");
  // No file whose name begins with "new" may stay behind in the data folder.
  EXPECT_TRUE(QDir(folders.dataFolder).entryList({"new*"}).isEmpty());
}

TEST_F(MainWindow, CompactAndRepairTellWhatFailed) {
  // Text in place of a database: compacting and repairing both fail on this file, and each must
  // name it with its path.
  writeText(programFile(DbKind::Users), "not a database");
  action("mnucompact")->trigger();
  action("mnurepair")->trigger();
  ASSERT_EQ(prompt.messageCount(), 2);
  EXPECT_TRUE(messages()[0].contains(programFile(DbKind::Users)));
  EXPECT_TRUE(messages()[1].startsWith(QDir::toNativeSeparators(programFile(DbKind::Users)) +
                                       " is damaged and could not be repaired"));
  EXPECT_FALSE(messages().contains("All Database's Repaired"));
}

TEST_F(MainWindow, RepairSaysWhatHappenedInTheOfficesWordsAndKeepsSQLitesTextForTheDetails) {
  // Regression: the message read "appoint.mdb was damaged (*** in database main *** Page 6:
  // btreeInitPage() returns error code 11) and has been rebuilt".
  const QString appoint = dataFile(DbKind::Appoint);
  sql(appoint, "CREATE TABLE notes (word TEXT)");
  sql(appoint, "CREATE INDEX notes_word ON notes (word)");
  sql(appoint, "INSERT INTO notes VALUES ('kept')");
  // Only the index is spoilt. The table's own pages stay readable, which is why the word "kept"
  // can be expected after the rebuild.
  spoilIndex(appoint, "notes_word");
  RealMessages office;
  mv::ScopedPromptService real(&office);
  QString text, details;
  // Queued before the command because the real message box blocks it. The texts are copied out, as
  // the box is gone by the time they are compared.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text();
    details = box->detailedText();
    EXPECT_TRUE(mv::writeSnapshots(*box, "kestavo-repair-message"));
    // The details opened, as whoever looks into the damage sees them.
    for (QAbstractButton* b : box->buttons()) {
      // Qt gives its button that unfolds the detailed text the action role, so this finds it
      // without relying on its caption.
      if (box->buttonRole(b) == QMessageBox::ActionRole) b->click();
    }
    EXPECT_TRUE(mv::writeSnapshots(*box, "kestavo-repair-message-details"));
    box->defaultButton()->click();
  });
  action("mnurepair")->trigger();
  const QString named = QDir::toNativeSeparators(appoint);
  EXPECT_EQ(text, named + " was damaged and has been rebuilt from what could still be read in it; the damaged file is "
                          "kept as " + named + ".bak.\r\nAll Database's Repaired");
  // The details name the bare file, while the message itself gives the full path.
  EXPECT_TRUE(details.startsWith("appoint.mdb: ")) << details.toStdString();
  EXPECT_TRUE(details.contains("btreeInitPage() returns error code 11")) << details.toStdString();
  EXPECT_EQ(sqlValue(appoint, "SELECT word FROM notes").toString(), "kept");
}

TEST_F(MainWindow, RepairFromTheMenuNamesEachFileAndTheKeptDamagedOneWithTheirFolder) {
  // Regression: the message named "appoint.mdb.bak", which the office could not find.
  const QString appoint = dataFile(DbKind::Appoint);
  sql(appoint, "CREATE TABLE notes (word TEXT)");
  sql(appoint, "CREATE INDEX notes_word ON notes (word)");
  sql(appoint, "INSERT INTO notes VALUES ('kept')");
  spoilIndex(appoint, "notes_word");
  writeText(programFile(DbKind::Users), "not a database");
  action("mnurepair")->trigger();
  ASSERT_EQ(prompt.messageCount(), 1);
  const QStringList lines = messages()[0].split("\r\n");
  // Two lines, one for each damaged file; the line that says everything was repaired must be
  // missing, since one file could not be.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QDir::toNativeSeparators(programFile(DbKind::Users)) + " is damaged"))
      << lines[0].toStdString();
  // Takes what follows " is kept as " and cuts the final full stop: a line ending in "is kept as
  // /data/appoint.mdb.bak." gives "/data/appoint.mdb.bak".
  const QString kept = lines[1].section(" is kept as ", 1).chopped(1);
  EXPECT_EQ(kept, QDir::toNativeSeparators(appoint + ".bak")) << lines[1].toStdString();
  EXPECT_TRUE(durable::isRegularFile(QDir::fromNativeSeparators(kept)));
}

TEST_F(MainWindow, HelpContentsOpensTheHelpPageAndAboutShowsTheBox) {
  // Records what would be opened, so that no browser starts during the test.
  mv::RecordingDesktopHandler desktop;
  mv::ScopedDesktopHandler scope(&desktop);
  action("mnucontents")->trigger();
  EXPECT_EQ(desktop.opened(), QStringList{QDir(folders.programFolder).filePath("Tolvesk.html")});

  onModal<frmAbout>([this](frmAbout* about) {
    EXPECT_EQ(about->windowTitle(), "About Kestavo");
    EXPECT_EQ(about->findChild<QLabel*>("lblTitle")->text(), "Kestavo");
    EXPECT_EQ(about->findChild<QLabel*>("lblDescription")->text(), "Sales Consultant Kestavo");
    QTest::mouseClick(about->findChild<QPushButton*>("cmdSysInfo"), Qt::LeftButton);
    EXPECT_EQ(prompt.lastMessage().text, "System Information Is Unavailable At This Time");
  });
  action("mnuabout")->trigger();
  // The one message is that of the system information button; opening the help page gave none.
  EXPECT_EQ(prompt.messageCount(), 1);
}

TEST_F(MainWindow, ExitClosesTheWindowAndLeavesBackupOpen) {
  action("mnubackup")->trigger();
  action("mnuexit")->trigger();
  EXPECT_FALSE(window->isVisible());
  bool backupOpen = false;
  for (QWidget* w : QApplication::topLevelWidgets()) backupOpen |= w->objectName() == "frmbackup" && w->isVisible();
  EXPECT_TRUE(backupOpen);
}

TEST_F(MainWindow, AQuitRequestClosesAnOpenDialogAndThenTheWindows) {
  bool dialogClosed = false;
  QTimer::singleShot(0, [&] {
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    QuitRequest::closeEverything();
    // Read straight after the request, so the dialog must be closed before closeEverything
    // returns. The main window may follow later, which is why it is waited for below.
    dialogClosed = QApplication::activeModalWidget() == nullptr;
  });
  window->vbtinfo_Click(15);
  EXPECT_TRUE(dialogClosed);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
}

TEST_F(MainWindow, AQuitRequestSavesTheScheduleWithoutAskingForNobodyMayBeThere) {
  // With the question switched off, a close without a message would prove nothing, so the setting
  // is checked first.
  ASSERT_EQ(ScheduleDb(folders.programFolder).readSettings().promptSave, 1);
  addItem(kToday, QTime(9, 0), "Room1");
  QuitRequest::closeEverything();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
  EXPECT_EQ(prompt.messageCount(), 0);
  EXPECT_EQ(storedCount(), 1);
}

TEST_F(MainWindow, AQuitRequestKeepsChangedCustomerWorkWhichTheNextStartBringsBackOrDrops) {
  const QString kept = CustomerDraft(folders.dataFolder).path();
  ProposalRow dana;
  dana.name = "Dana Whitfield";
  dana.city = "Salem";
  const qint64 key = AppointDb(folders.dataFolder).insert(dana);
  struct Case {
    const char* what;
    bool edited;               // the stored proposal opened and its city changed before the request
    mv::PromptResult answer;   // to the next start's question
    QString name, city;        // on the form after that start
    bool keptAfter;
  };
  // The order matters: each case needs a start with nothing kept, and the last one leaves the file
  // behind for the steps after the loop.
  const Case cases[] = {
      {"nothing changed", false, mv::prYes, "", "", false},
      {"brought back", true, mv::prYes, "Dana Whitfield", "Eugene", false},
      {"dropped", true, mv::prNo, "", "", false},
      {"nobody answered", true, mv::prCancel, "", "", true},
  };
  // Each case starts on the window the one before it opened, with nothing kept.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(durable::exists(kept));
    if (c.edited) {
      form().fill(*AppointDb(folders.dataFolder).find(key));
      // Field 3 is the city. The form now says Eugene while the stored proposal still says Salem,
      // which makes it changed work.
      form().setText(3, "Eugene");
    }
    prompt.clear();
    QuitRequest::closeEverything();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    EXPECT_EQ(prompt.messageCount(), 0) << "nobody may be there to answer";
    EXPECT_EQ(durable::exists(kept), c.edited);

    prompt.clear();
    // An answer is queued only where a question is due; with nothing kept, the start has to pass
    // without one.
    if (c.edited) prompt.answer(c.answer);
    open();
    EXPECT_EQ(prompt.messageCount(), c.edited ? 1 : 0);
    EXPECT_EQ(form().text(0), c.name);
    EXPECT_EQ(form().text(3), c.city);
    // Yes and No both settle the matter and remove the file, while Cancel decides nothing and must
    // leave it for another start.
    EXPECT_EQ(durable::exists(kept), c.keptAfter);
    EXPECT_EQ(AppointDb(folders.dataFolder).find(key)->city, "Salem") << "nothing is stored without the user";
  }
  // A quit request that closes the question answers it no more than "nobody answered" does.
  {
    RealMessages office;
    mv::ScopedPromptService real(&office);
    // open() does not return while its question is up, so a repeating timer looks every 10 ms
    // until a message box is the active modal window.
    QTimer request;
    QObject::connect(&request, &QTimer::timeout, [&] {
      if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return;
      // Stopped before the request, so that it cannot fire again for the same box while the
      // windows are being closed.
      request.stop();
      QuitRequest::closeEverything();
    });
    request.start(10);
    open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    EXPECT_EQ(office.messageCount(), 1);
  }
  EXPECT_TRUE(durable::exists(kept)) << "Regression: the quit request's closing of the question dropped it";

  // What was brought back is the stored proposal, changed: Update rewrites it.
  prompt.answer(mv::prYes);
  open();
  // The form must have its key back along with the text, since Update needs it to find the row to
  // rewrite.
  ASSERT_EQ(form().key(), QString::number(key));
  click(14);
  EXPECT_EQ(prompt.lastMessage().text, "Appointment Updated!");
  EXPECT_EQ(AppointDb(folders.dataFolder).find(key)->city, "Eugene");

  // A file that holds no customer is reported and left where it is.
  writeText(kept, "{ not ours");
  prompt.clear();
  open();
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.lastMessage().text,
            "The customer information kept when Kestavo was last closed could not be read (it holds no customer "
            "information of Kestavo); it is left in " + kept + ".");
  // The unreadable file must be byte for byte what it was, and the form must stay empty and not be
  // filled in part.
  EXPECT_EQ(bytes(kept), "{ not ours");
  EXPECT_EQ(form().text(0), "");
}

}  // namespace
