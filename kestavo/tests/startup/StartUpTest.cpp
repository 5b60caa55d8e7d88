#include <QElapsedTimer>
#include <QSysInfo>
#include <atomic>
#include <fcntl.h>
#include <optional>
#include <QScopeGuard>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <QProcess>
#include <QStandardPaths>
#include <QSignalSpy>
#include <csignal>
#include <cstring>

#include <QApplication>
#include <QCalendarWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "kestavo/backup/TransferWindow.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/data/RecoveryJournal.h"
#include "kestavo/startup/AppFolders.h"
#include "kestavo/startup/StartUp.h"
#include "kestavo/tests/support/KestavoFixture.h"
#include "kestavo/windows/frmmain.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "platform/Clock.h"
#include "platform/OleDate.h"
#include "platform/QtPromptService.h"
#include "platform/testing/FullDisk.h"
#include "platform/testing/MountNamespace.h"
#include "platform/testing/Snapshots.h"

using namespace kestavo;

namespace {

class StartUpTest : public KestavoFixture {
 protected:
  StartUpTest() : previousDataHome_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(makeFolder("xdg")));
  }
  ~StartUpTest() override { qputenv("XDG_DATA_HOME", previousDataHome_); }

  // A first start on the data folder, which makes its databases, closed with No to saving; the
  // program folder it used becomes the test's. False when no main window opened.
  bool startOnceAndClose() {
    StartUp first({"kestavo", folders.dataFolder});
    first.run();
    if (!first.mainWindow()) return false;
    folders.programFolder = first.mainWindow()->folders().programFolder;
    prompt.answer(mv::prNo);
    first.mainWindow()->close();
    return true;
  }

  void damageSchedule() {
    writeText(dataFile(DbKind::Schedule), "SQLite format 3" + QByteArray(1, '\0') + QByteArray(4000, 'x'));
  }

  // A backup whose schedule holds one appointment, and the data folder's schedule spoiled; the
  // backup's folder.
  QString backupAndDamagedSchedule() {
    const QString backup = makeFolder("backup");
    for (DbKind kind : allDatabases()) ensureDatabase(backup, kind);
    sql(dbPath(backup, DbKind::Schedule), "INSERT INTO schedule (StartDate, StartTime, Length, roomname, Subject) "
                                          "VALUES ('2024-03-06', '09:00', 30, 'Alice', 'from the backup')");
    damageSchedule();
    return backup;
  }

  // Answers the failed start's question with a restore from `backup`: the restore window opens on
  // its own; the office picks the backup, presses Restore and then Exit.
  void restoreAtStartFrom(const QString& backup) {
    prompt.answerChoice("Restore from a backup");
    QTimer::singleShot(0, [this, backup] {
      auto* window = qobject_cast<frminport*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      window->chooser()->setFolder(backup);
      prompt.answer(mv::prYes);
      window->vbtexport_Click(0);
      window->vbtexport_Click(1);
    });
  }

  // A start on the data folder whose lock was left as `leave` left it: the main window opens
  // without a word and the lock is a private file of its own.
  void expectTheStartTakesTheLock(const std::function<void()>& leave) {
    const QString lock = QDir(folders.dataFolder).filePath("kestavo.lock");
    leave();
    prompt.clear();
    StartUp startUp({"kestavo", folders.dataFolder});
    startUp.run();
    ASSERT_NE(startUp.mainWindow(), nullptr) << messages().join('\n').toStdString();
    EXPECT_EQ(prompt.messageCount(), 0) << messages().join('\n').toStdString();
    EXPECT_TRUE(durable::isRegularFile(lock));
    EXPECT_EQ(durable::modeOf(lock), 0600);
    prompt.answer(mv::prNo);
    startUp.mainWindow()->close();
  }

  // A start that ends without its main window; the text of the one message it gave.
  QString refusedStartSays() {
    StartUp refused({"kestavo", folders.dataFolder});
    QSignalSpy ended(&refused, &StartUp::Ended);
    refused.run();
    EXPECT_EQ(refused.mainWindow(), nullptr);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(prompt.messageCount(), 1) << messages().join('\n').toStdString();
    return prompt.lastMessage().text;
  }

  // What runInTheEventLoop gives when the event loop still ran after the start.
  static constexpr int kStillRunning = 7;
  // Runs the start from the program's own event loop, as the splash's timer runs it, and ends the
  // loop a moment after the start returned: kStillRunning, or 0 when the program ended by itself
  // first (1 when the start hangs).
  static int runInTheEventLoop(StartUp& startUp) {
    QTimer::singleShot(0, &startUp, [&startUp] {
      startUp.run();
      QTimer::singleShot(200, &startUp, [] { QCoreApplication::exit(kStillRunning); });
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(60000);
    return QApplication::exec();
  }

  // The environment of a child run: no display, the test's own application-data folder.
  QProcessEnvironment childEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
    env.insert("XDG_DATA_HOME", tempPath("xdg-child"));
    return env;
  }

 private:
  QByteArray previousDataHome_;
};

TEST_F(StartUpTest, TheProgramStartsOffscreenOnAnEmptyDataFolderAndClosesCleanlyOnRequest) {
  QProcessEnvironment env = childEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess program;
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QStringLiteral(KESTAVO_PROGRAM), {folders.dataFolder});
  ASSERT_TRUE(program.waitForStarted(10000));
  QByteArray output;
  QElapsedTimer waited;
  waited.start();
  while (!output.contains("main window open") && waited.elapsed() < 60000 && program.state() == QProcess::Running) {
    program.waitForReadyRead(500);
    output += program.readAll();
  }
  ASSERT_TRUE(output.contains("main window open")) << output.toStdString();
  for (DbKind kind : allDatabases()) EXPECT_TRUE(QFile::exists(dataFile(kind)));
  EXPECT_TRUE(QFile::exists(tempPath("xdg-child/Kestavo/users.mdb")));
  EXPECT_TRUE(QFile::exists(tempPath("xdg-child/Kestavo/schedule.mdb")));

  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  ASSERT_TRUE(program.waitForFinished(30000));
  output += program.readAll();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
}

TEST_F(StartUpTest, WithoutADisplayTheProgramAndItsRunCommandFailWithAClearMessage) {
  struct Case {
    const char* what;
    QString program;
    QStringList arguments;
  };
  const Case cases[] = {
      {"the program", QStringLiteral(KESTAVO_PROGRAM), {}},
      {"the run command", QStringLiteral("bash"), {QStringLiteral(KESTAVO_SOURCE_ROOT "/scripts/kestavo")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QProcess run;
    run.setProcessEnvironment(childEnvironment());
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(c.program, c.arguments);
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(output.contains("no display server was found")) << output.toStdString();
  }
  EXPECT_FALSE(QFile::exists(tempPath("xdg-child")));
}

TEST_F(StartUpTest, AFailureAtStartNamesTheFileAndTheStepAndEndsTheProgram) {
  const QString path = dataFile(DbKind::Appoint);
  writeText(path, "Not a database at all");
  StartUp startUp({"kestavo", folders.dataFolder});
  QSignalSpy ended(&startUp, &StartUp::Ended);
  startUp.run();
  EXPECT_EQ(startUp.mainWindow(), nullptr);
  ASSERT_EQ(ended.count(), 1);
  EXPECT_EQ(ended[0][0].toInt(), 1);
  ASSERT_EQ(prompt.asked().size(), 1);
  const auto& asked = prompt.asked()[0];
  EXPECT_EQ(asked.kind, mv::ScriptedPrompt::Asked::Choice);
  const QString text = asked.request.text;
  EXPECT_TRUE(text.contains("File: " + path)) << text.toStdString();
  EXPECT_TRUE(text.contains("Step: checking the database")) << text.toStdString();
  EXPECT_EQ(asked.request.icon(), mv::piCritical);
  EXPECT_EQ(asked.buttons.last(), "Cancel") << "Enter ends the start, as before";
  EXPECT_EQ(bytes(path), "Not a database at all");
}

TEST_F(StartUpTest, AFailureNamingNoDatabaseOffersRetryAndCancel) {
  // An application-data folder that cannot be made is no damaged database.
  QDir(tempPath("xdg")).removeRecursively();
  writeText(tempPath("xdg"), "a file where the application-data folder should be");
  StartUp startUp({"kestavo", folders.dataFolder});
  QSignalSpy ended(&startUp, &StartUp::Ended);
  startUp.run();
  ASSERT_EQ(ended.count(), 1);
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.lastMessage().flags, mv::pbRetryCancel | mv::piCritical | mv::pdDefaultButton2);
}

// The office sets the damaged file aside while the question is up, then answers Retry.
class SettingAside : public mv::ScriptedPrompt {
 public:
  explicit SettingAside(QString damaged) : damaged_(std::move(damaged)) {}
  int choose(const mv::PromptRequest& request, const QStringList& buttons) override {
    ScriptedPrompt::choose(request, buttons);
    QFile::rename(damaged_, damaged_ + ".aside");
    return static_cast<int>(buttons.indexOf("Retry"));
  }

 private:
  QString damaged_;
};

TEST_F(StartUpTest, AFailedStartIsOfferedAgainAndGoesOnOnceTheFileIsSetRight) {
  const QString path = dataFile(DbKind::Appoint);
  writeText(path, "Not a database at all");
  SettingAside office(path);
  mv::ScopedPromptService scope(&office);
  StartUp startUp({"kestavo", folders.dataFolder});
  QSignalSpy ended(&startUp, &StartUp::Ended);
  startUp.run();
  EXPECT_EQ(ended.count(), 0);
  ASSERT_NE(startUp.mainWindow(), nullptr);
  EXPECT_TRUE(startUp.mainWindow()->isVisible());
  EXPECT_EQ(office.asked().size(), 1);
  EXPECT_TRUE(QFile::exists(path));
  startUp.mainWindow()->close();
}

TEST_F(StartUpTest, ADamagedDatabaseAtStartCanBeRestoredFromABackupAndTheStartGoesOn) {
  // Regression: Repair and Restore were reachable only from the main window, which never opened.
  const QString backup = backupAndDamagedSchedule();
  const QString damaged = dataFile(DbKind::Schedule);
  restoreAtStartFrom(backup);
  StartUp startUp({"kestavo", folders.dataFolder});
  QSignalSpy ended(&startUp, &StartUp::Ended);
  startUp.run();
  EXPECT_EQ(ended.count(), 0);
  ASSERT_NE(startUp.mainWindow(), nullptr);
  ASSERT_GE(prompt.asked().size(), 1);
  EXPECT_EQ(prompt.asked()[0].kind, mv::ScriptedPrompt::Asked::Choice);
  EXPECT_EQ(prompt.asked()[0].buttons,
            (QStringList{"Repair", "Restore from a backup", "Retry", "Cancel"}));
  EXPECT_TRUE(messages().contains("Restore Completed"));
  EXPECT_EQ(sqlValue(damaged, "SELECT Subject FROM schedule").toString(), "from the backup");
  prompt.answer(mv::prNo);
  startUp.mainWindow()->close();
}

TEST_F(StartUpTest, ExitInTheRestoreWindowAtStartGoesBackToTheChoicesAndAfterARestoreGoesOnWithTheStart) {
  // Regression: Exit in the restore window the start had offered ended the program, before a
  // restore and after one, so restored files were seen only at the next start.
  const QString backup = backupAndDamagedSchedule();
  const QString damaged = dataFile(DbKind::Schedule);
  prompt.answerChoice("Restore from a backup");
  prompt.answerChoice("Restore from a backup");
  // The office leaves the first restore window with Exit; in the second it restores, then exits.
  int windows = 0;
  QTimer office;
  QObject::connect(&office, &QTimer::timeout, [&] {
    auto* window = qobject_cast<frminport*>(QApplication::activeModalWidget());
    if (!window || window->property("seen").toBool()) return;
    window->setProperty("seen", true);
    if (++windows == 2) {
      window->chooser()->setFolder(backup);
      prompt.answer(mv::prYes);
      window->vbtexport_Click(0);
    }
    window->vbtexport_Click(1);
  });
  office.start(10);
  StartUp startUp({"kestavo", folders.dataFolder});
  QSignalSpy ended(&startUp, &StartUp::Ended);
  EXPECT_EQ(runInTheEventLoop(startUp), kStillRunning) << "the program ended by itself";
  EXPECT_EQ(windows, 2);
  EXPECT_EQ(ended.count(), 0);
  QStringList choices;
  for (const auto& asked : prompt.asked()) {
    if (asked.kind == mv::ScriptedPrompt::Asked::Choice) choices << asked.buttons.join(u',');
  }
  EXPECT_EQ(choices.size(), 2);
  EXPECT_TRUE(messages().contains("Restore Completed"));
  ASSERT_NE(startUp.mainWindow(), nullptr);
  EXPECT_TRUE(startUp.mainWindow()->isVisible());
  EXPECT_EQ(sqlValue(damaged, "SELECT Subject FROM schedule").toString(), "from the backup");
  prompt.answer(mv::prNo);
  startUp.mainWindow()->close();
}

// The office's hand on the real windows: each tick it presses the button a box or the restore
// window asks for, once per window, from an event of its own (a click runs the window's command,
// which opens boxes of its own while the ticks go on).
class OfficeHand : public QObject {
 public:
  explicit OfficeHand(QString backup) : backup_(std::move(backup)) {
    connect(&tick_, &QTimer::timeout, this, &OfficeHand::look);
    tick_.start(20);
  }
  QStringList seen;  // the texts of the boxes pressed, in order

 private:
  void press(QAbstractButton* button) {
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
  }
  void look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal->property("pressed").toBool()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      modal->setProperty("pressed", true);
      seen << box->text();
      for (QAbstractButton* b : box->buttons()) {
        const QString text = b->text().remove(u'&');
        if (text == "Restore from a backup" || text == "Yes" || text == "OK") return press(b);
      }
      ADD_FAILURE() << "no button to press on: " << box->text().toStdString();
    } else if (auto* window = qobject_cast<frminport*>(modal)) {
      modal->setProperty("pressed", true);
      window->chooser()->setFolder(backup_);
      press(window->findChild<QPushButton*>("vbtexport_0"));
    }
  }

  QString backup_;
  QTimer tick_;
};

TEST_F(StartUpTest, ARestoreAtStartThroughTheRealWindowsGoesOnIntoTheMainWindowOnTheRestoredData) {
  // Regression: OK on "Restore Completed" closed the last window that counted, so Qt ended the
  // program (status 0) while the start went on; the restored data was seen only at the next start.
  const QString backup = backupAndDamagedSchedule();
  mv::QtPromptService boxes;
  mv::ScopedPromptService real(&boxes);
  OfficeHand office(backup);
  StartUp startUp({"kestavo", folders.dataFolder});
  QSignalSpy ended(&startUp, &StartUp::Ended);
  EXPECT_EQ(runInTheEventLoop(startUp), kStillRunning) << "the program ended by itself";
  ASSERT_EQ(office.seen.size(), 3) << office.seen.join('\n').toStdString();
  EXPECT_TRUE(office.seen[0].startsWith("Kestavo could not start.")) << office.seen[0].toStdString();
  EXPECT_EQ(office.seen[1], "Do you wish to replace the existing data files for the schedule?");
  EXPECT_EQ(office.seen[2], "Restore Completed");
  EXPECT_EQ(ended.count(), 0);
  ASSERT_NE(startUp.mainWindow(), nullptr);
  EXPECT_TRUE(startUp.mainWindow()->isVisible());
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(qobject_cast<frminport*>(w) && w->isVisible()) << "the restore window closed by itself";
  }
  EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed()) << "closing the main window ends the program again";
  EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT Subject FROM schedule").toString(), "from the backup");
  prompt.answer(mv::prNo);
  mv::ScopedPromptService scripted(&prompt);
  startUp.mainWindow()->close();
}

// The office's choices as the real box shows them; every other message answered from the script.
class RealChoices : public mv::ScriptedPrompt {
 public:
  int choose(const mv::PromptRequest& request, const QStringList& buttons) override {
    return mv::QtPromptService().choose(request, buttons);
  }
};

TEST_F(StartUpTest, SnapshotsOfTheStartUpErrorAndTheRestoreWindow) {
  if (mv::snapshotFolder().isEmpty()) GTEST_SKIP() << "MV_SNAPSHOTS is not set";
  const QString backup = backupAndDamagedSchedule();
  RealChoices office;
  mv::ScopedPromptService real(&office);
  QTimer act;
  QObject::connect(&act, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      EXPECT_TRUE(mv::writeSnapshots(*box, "kestavo-startup-error"));
      for (QAbstractButton* b : box->buttons())
        if (b->text() == "Restore from a backup") b->click();
    } else if (auto* window = qobject_cast<frminport*>(modal); window && window->isVisible()) {
      window->chooser()->setFolder(backup);
      EXPECT_TRUE(mv::writeSnapshots(*window, "kestavo-import-at-start"));
      office.answer(mv::prYes);
      // The window closes itself after the restore, and the start goes on.
      window->vbtexport_Click(0);
    }
  });
  act.start(10);
  StartUp startUp({"kestavo", folders.dataFolder});
  startUp.run();
  ASSERT_NE(startUp.mainWindow(), nullptr);
  office.answer(mv::prNo);
  startUp.mainWindow()->close();
}

TEST_F(StartUpTest, ADamagedDatabaseAtStartCanBeRepairedAndTheStartGoesOn) {
  ASSERT_TRUE(startOnceAndClose());
  const QString schedule = dataFile(DbKind::Schedule);
  sql(schedule, "INSERT INTO schedule (StartDate, StartTime, Length, roomname, Subject) "
                "VALUES ('2024-03-06', '09:00', 30, 'Alice', 'Mary Smith')");
  // The index the start's first load reads, spoiled: the load fails, the rows are all there.
  spoilIndex(schedule, "schedule_startdate");
  prompt.clear();
  prompt.answerChoice("Repair");
  StartUp startUp({"kestavo", folders.dataFolder});
  startUp.run();
  ASSERT_NE(startUp.mainWindow(), nullptr);
  EXPECT_EQ(prompt.asked()[0].kind, mv::ScriptedPrompt::Asked::Choice);
  EXPECT_TRUE(prompt.asked()[1].request.text.contains("has been rebuilt")) << prompt.asked()[1].request.text.toStdString();
  // SQLite's own words are for the details, not the message.
  EXPECT_FALSE(prompt.asked()[1].request.text.contains("btree")) << prompt.asked()[1].request.text.toStdString();
  EXPECT_TRUE(prompt.asked()[1].request.details.contains("btreeInitPage()"))
      << prompt.asked()[1].request.details.toStdString();
  EXPECT_EQ(whyNotOurs(schedule, DbKind::Schedule, true), std::nullopt);
  EXPECT_EQ(sqlValue(schedule, "SELECT Subject FROM schedule").toString(), "Mary Smith");
  EXPECT_TRUE(QFile::exists(schedule + ".bak"));
  prompt.answer(mv::prNo);
  startUp.mainWindow()->close();
}

TEST_F(StartUpTest, ASaveCutShortByACrashIsUndoneAndTheNextStartOpens) {
  // Regression: the journal a kill during a save left beside a database stopped every later start
  // ("not a Kestavo database (attempt to write a readonly database)").
  ASSERT_TRUE(startOnceAndClose());
  struct Case {
    const char* what;
    QString file;
    const char* save;
    const char* rows;
  };
  const Case cases[] = {
      {"the appointments", dataFile(DbKind::Schedule),
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO schedule "
       "(StartDate, StartTime, Length, roomname, Subject) SELECT '2024-03-06', '09:00', 30, 'Alice', hex(randomblob(300)) "
       "FROM n",
       "SELECT count(*) FROM schedule"},
      {"the consultants in the application-data folder", programFile(DbKind::Users),
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO consult "
       "(consultant) SELECT hex(randomblob(300)) FROM n",
       "SELECT count(*) FROM consult"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    leaveHotJournal(c.file, c.save);
    prompt.clear();
    StartUp next({"kestavo", folders.dataFolder});
    next.run();
    ASSERT_NE(next.mainWindow(), nullptr) << messages().join('\n').toStdString();
    EXPECT_EQ(prompt.messageCount(), 0) << messages().join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(c.file + "-journal"));
    EXPECT_EQ(sqlValue(c.file, c.rows).toInt(), 0) << "the half-written save was undone";
    EXPECT_EQ(sqlValue(c.file, "PRAGMA integrity_check").toString(), "ok");
    prompt.answer(mv::prNo);
    next.mainWindow()->close();
  }
}

// A backup killed while it put its files in place, with a folder standing under its last file: the
// next start's recovery failed on that folder, and so did every start after it. The start says what
// to move away and goes on into the main window; the staged copy and the plan wait, and the start
// after the folder was moved away finishes the backup.
TEST_F(StartUpTest, ABackupCutShortThatCannotBeFinishedSaysWhatToMoveAwayAndTheStartGoesOn) {
  ASSERT_TRUE(startOnceAndClose());
  const QString stick = makeFolder("stick");
  QJsonArray files;
  for (DbKind kind : allDatabases()) {
    const QString target = dbPath(stick, kind);
    const QString staged = target + ".copying";
    ASSERT_TRUE(QFile::copy(kind == DbKind::Users ? programFile(kind) : dataFile(kind), staged));
    files.append(QJsonObject{{"staged", staged}, {"target", target}});
  }
  const QString blocked = dbPath(stick, DbKind::Exportsl);
  ASSERT_TRUE(QDir().mkdir(blocked));
  const QString plan = QDir(folders.dataFolder).filePath("kestavo.work");
  writeText(plan, QJsonDocument(QJsonObject{{"state", "swap"}, {"files", files}, {"keepBak", false}}).toJson());

  prompt.clear();
  {
    StartUp next({"kestavo", folders.dataFolder});
    next.run();
    ASSERT_NE(next.mainWindow(), nullptr) << messages().join('\n').toStdString();
    ASSERT_EQ(prompt.messageCount(), 1) << messages().join('\n').toStdString();
    const QString text = prompt.lastMessage().text;
    EXPECT_TRUE(text.contains(blocked)) << text.toStdString();
    EXPECT_TRUE(text.contains("it is a folder")) << text.toStdString();
    EXPECT_TRUE(text.contains("Move what stands under that name away")) << text.toStdString();
    prompt.answer(mv::prNo);
    next.mainWindow()->close();
  }
  EXPECT_EQ(whyNotOurs(dbPath(stick, DbKind::Appoint), DbKind::Appoint, true), std::nullopt);
  EXPECT_TRUE(durable::exists(blocked + ".copying"));
  EXPECT_TRUE(durable::exists(plan));

  ASSERT_TRUE(QDir().rmdir(blocked));
  prompt.clear();
  StartUp last({"kestavo", folders.dataFolder});
  last.run();
  ASSERT_NE(last.mainWindow(), nullptr);
  EXPECT_EQ(prompt.messageCount(), 0) << messages().join('\n').toStdString();
  EXPECT_EQ(whyNotOurs(blocked, DbKind::Exportsl, true), std::nullopt);
  EXPECT_FALSE(durable::exists(blocked + ".copying"));
  EXPECT_FALSE(durable::exists(plan));
  prompt.answer(mv::prNo);
  last.mainWindow()->close();
}

TEST_F(StartUpTest, ALockNobodyHoldsDoesNotBlockTheStartAndALinkIsNeverWrittenThrough) {
  // Regression: an empty (a power cut), garbage or linked kestavo.lock gave "already open" with no
  // holder and no way on.
  const QString lock = QDir(folders.dataFolder).filePath("kestavo.lock");
  const QString elsewhere = tempPath("elsewhere.txt");
  writeText(elsewhere, "not a lock");
  struct Case {
    const char* what;
    std::function<void()> leave;
  };
  const auto oldFile = [&](const QByteArray& text) {
    writeText(lock, text);
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
  };
  const Case cases[] = {
      {"an empty lock", [&] { oldFile(""); }},
      // Killed between making its lock and naming itself there, a moment ago.
      {"an empty lock a crash has just left", [&] { writeText(lock, ""); }},
      {"garbage", [&] { oldFile("\x01\x02 no process here\n\n"); }},
      {"a link to another file", [&] { ASSERT_TRUE(QFile::link(elsewhere, lock)); }},
      {"a link to nothing", [&] { ASSERT_TRUE(QFile::link(tempPath("missing"), lock)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectTheStartTakesTheLock(c.leave);
    EXPECT_EQ(bytes(elsewhere), "not a lock");
  }
}

TEST_F(StartUpTest, ALockThatIsAPipeOrAFolderIsALockNobodyHoldsAndTheStartNeverWaitsOnIt) {
  // Regression: a named pipe under the lock's name hung the start for good (no window, no
  // message: it waited in open()); a folder there was reported as "Kestavo is already open".
  const QString lock = QDir(folders.dataFolder).filePath("kestavo.lock");
  const QString pipe = tempPath("pipe");
  // Whoever opens a pipe to read it waits for a writer. Once the start has had ample time, one
  // comes now and then, so a start that waits on it ends (and fails here) instead of hanging.
  std::atomic<bool> done = false, released = false;
  std::thread writer([&] {
    QElapsedTimer waited;
    waited.start();
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (waited.elapsed() < 5000) continue;
      for (const QString& path : {lock, pipe}) {
        // Only a pipe someone waits on opens without blocking for writing.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) released = true;
        if (fd >= 0) ::close(fd);
      }
    }
  });
  const auto stopWriter = qScopeGuard([&] {
    done = true;
    writer.join();
  });
  struct Case {
    const char* what;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0); }},
      {"a link to a named pipe",
       [&] {
         ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
         ASSERT_TRUE(QFile::link(pipe, lock));
       }},
      {"an empty folder", [&] { ASSERT_TRUE(QDir().mkdir(lock)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectTheStartTakesTheLock(c.leave);
  }
  EXPECT_FALSE(released) << "the start opened the pipe and waited for a writer";

  // A folder that holds files is not removed: the start names it and what it is.
  ASSERT_TRUE(QDir().mkpath(lock));
  writeText(QDir(lock).filePath("kept.txt"), "the office's own");
  prompt.clear();
  const QString text = refusedStartSays();
  EXPECT_TRUE(text.contains("File: " + lock + "\r\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("it is a folder, not a lock file, and it could not be removed")) << text.toStdString();
  EXPECT_FALSE(text.contains("already open")) << text.toStdString();
  EXPECT_EQ(bytes(QDir(lock).filePath("kept.txt")), "the office's own");
}

// Brondel.ini is written at every start through QSettings, which opened a named pipe under its
// name and waited for someone to write into it: every start hung. It is refused as Kestavo's other
// small files are, naming the file and what it is, without being opened, and left as it is.
TEST_F(StartUpTest, ANamedPipeAtTheIniFileIsRefusedByNameAndTheStartNeverWaitsOnIt) {
  const QString ini = iniPath(programFolder());
  const QByteArray native = QFile::encodeName(ini);
  ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
  // The pipe itself, however its name fares, to let the writer below go.
  const int pipe = ::open(native.constData(), O_PATH | O_CLOEXEC);
  ASSERT_GE(pipe, 0);
  // A start that opens the pipe to read it lets this writer in, which writes a line and closes, so
  // such a start reads that line instead of hanging (and fails below). One that never opens it
  // leaves the writer waiting for a reader, which the test lets in at the end.
  std::atomic<bool> written = false;
  std::thread writer([&] {
    // A reader gone before the line is written fails the write, not the test program.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    const int fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
      const QByteArray line = "[Kestavo]\nField Length=7\n";
      [[maybe_unused]] const ssize_t sent = ::write(fd, line.constData(), std::size_t(line.size()));
      ::close(fd);
    }
    written = true;
  });
  const auto release = qScopeGuard([&] {
    const int reader = written ? -1 : ::open(("/proc/self/fd/" + QByteArray::number(pipe)).constData(),
                                             O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer.join();
    if (reader >= 0) ::close(reader);
    ::close(pipe);
  });
  const QString text = refusedStartSays();
  EXPECT_TRUE(text.contains("File: " + ini + "\r\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("it is a named pipe")) << text.toStdString();
  struct stat st {};
  ASSERT_EQ(::lstat(native.constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The ini file is opened without waiting, yet no test held it: the pipe above is refused before
// any open. A plain Brondel.ini that another program holds (a lease, as a file server takes one
// for its client) kept an open that waits until the system broke the hold, 45 seconds by default.
// The start never waits on it: it names the file it could not read and ends, leaving it as it was.
TEST_F(StartUpTest, AnIniFileAnotherProgramHoldsIsNotWaitedOn) {
  const QString ini = iniPath(programFolder());
  const QByteArray kept = "[Kestavo]\nField Length=200\n";
  writeText(ini, kept);
  // The break of the hold is told to its holder, this program, by SIGIO, which would end it.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGIO, &ignore, &previous), 0);
  int holder = ::open(QFile::encodeName(ini).constData(), O_RDONLY | O_CLOEXEC);
  const auto release = [&] {
    if (holder >= 0) {
      ::fcntl(holder, F_SETLEASE, F_UNLCK);
      ::close(holder);
    }
    holder = -1;
  };
  const auto restored = qScopeGuard([&] {
    release();
    ::sigaction(SIGIO, &previous, nullptr);
  });
  ASSERT_GE(holder, 0);
  if (::fcntl(holder, F_SETLEASE, F_WRLCK) != 0)
    GTEST_SKIP() << "the file system lets no program hold the file: " << std::strerror(errno);
  const QString text = refusedStartSays();
  EXPECT_TRUE(text.contains("File: " + ini + "\r\n")) << text.toStdString();
  // Let go first: the test's own read would wait on the hold too.
  release();
  EXPECT_EQ(bytes(ini), kept);
}

TEST_F(StartUpTest, WhileTheDiskIsFullAStartSaysSoInsteadOfAlreadyOpen) {
  // Regression: with the disk full, a start reported "Kestavo is already open (held by process
  // N)" for the lock of a program that had ended: Qt could not write beside the lock to remove it.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const QByteArray lockText =
      QByteArray::number(gone) + "\nkestavo\n" + QSysInfo::machineHostName().toUtf8() + "\n";
  const QString small = makeFolder("small");
  const bool volume = mountSmallVolume(small, 1024 * 1024);
  const auto unmount = qScopeGuard([&] {
    if (volume) unmountSmallVolume(small);
  });
  if (volume) folders.dataFolder = small;
  const QString lock = QDir(folders.dataFolder).filePath("kestavo.lock");
  writeText(lock, lockText);
  if (volume) {
    // Filled to the last byte.
    QFile filler(QDir(small).filePath("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
  }
  QString text;
  {
    std::optional<FileSizeLimit> full;
    // Without a volume of its own, no file may grow at all: every write fails as on a full disk.
    if (!volume) full.emplace(0);
    text = refusedStartSays();
  }
  EXPECT_FALSE(text.contains("already open")) << text.toStdString();
  EXPECT_TRUE(text.contains("File: " + lock + "\r\nStep: locking the data folder\r\n")) << text.toStdString();
  if (volume) {
    EXPECT_TRUE(text.contains("the disk is full")) << text.toStdString();
  }
  EXPECT_EQ(bytes(lock), lockText);
}

TEST_F(StartUpTest, AnOlderAppointmentsFileThatCanOnlyBeReadOpensAsItIsAndSaysWhyNothingCanBeStored) {
  // Regression: a schedule.mdb from before the series column, which the start must upgrade, stopped
  // the start when it could only be read ("upgrading the appointments' table — attempt to write a
  // readonly database"); before that version such a file opened for viewing.
  {
    StartUp first({"kestavo", folders.dataFolder});
    first.run();
    ASSERT_NE(first.mainWindow(), nullptr);
    // The office is asked at exit whether to save.
    sql(dbPath(first.mainWindow()->folders().programFolder, DbKind::Schedule), "UPDATE data SET PromptSave = 1");
    prompt.answer(mv::prNo);
    first.mainWindow()->close();
  }
  const QString schedule = dataFile(DbKind::Schedule);
  const QDate today = mv::Clock::current().now().date();
  dropSeriesColumn(schedule);
  sql(schedule, "INSERT INTO schedule (StartDate, StartTime, Length, roomname, Subject, Description) "
                "VALUES (?, '09:00', 30, 'Alice', 'Mary Smith', 'Mary Smith')",
      {today.toString(Qt::ISODate)});
  // A change an earlier run kept for recovery and never stored.
  RecoveryJournal journal(folders.dataFolder);
  AppointmentRow kept;
  kept.startDate = today;
  kept.startTime = QTime(11, 0);
  kept.length = 30;
  kept.roomname = "Alice";
  kept.subject = kept.description = "Kept for recovery";
  journal.record(JournalEntry{JournalEntry::Change::Added, "{kept}", kept});
  const QByteArray journalBefore = bytes(journal.path());
  const QByteArray before = bytes(schedule);
  ReadOnlyFile readOnly(schedule);
  if (!readOnly.holds()) GTEST_SKIP() << "the file cannot be made read-only here";

  {
    prompt.clear();
    StartUp startUp({"kestavo", folders.dataFolder});
    startUp.run();
    frmmain* window = startUp.mainWindow();
    ASSERT_NE(window, nullptr) << messages().join('\n').toStdString();
    ASSERT_EQ(prompt.messageCount(), 1) << messages().join('\n').toStdString();
    const QString why = prompt.asked()[0].request.text;
    EXPECT_TRUE(why.startsWith(schedule + " can only be read (attempt to write a readonly database)."))
        << why.toStdString();
    EXPECT_TRUE(why.contains("no appointment can be added, changed, moved or deleted until the file can be written"))
        << why.toStdString();
    EXPECT_TRUE(why.contains(journal.path() + " when it did not close properly stay there")) << why.toStdString();
    auto* label = window->findChild<QLabel*>("lblReadOnly");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isHidden());
    EXPECT_TRUE(label->toolTip().startsWith(schedule + " can only be read")) << label->toolTip().toStdString();

    // Shown as it is, and offered for no change.
    CScheduleCol& items = *window->Schedule1()->ScheduleItems();
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items.Item(1)->Subject(), "Mary Smith");
    EXPECT_TRUE(items.Item(1)->ReadOnly());
    EXPECT_FALSE(window->Schedule1()->AllowAdd());
    // Saving says why it cannot; the days shown may change.
    prompt.clear();
    window->vbtinfo_Click(20);
    ASSERT_EQ(prompt.messageCount(), 1);
    EXPECT_TRUE(prompt.lastMessage().text.startsWith("The schedule cannot be saved: " + schedule + " can only be read"))
        << prompt.lastMessage().text.toStdString();
    window->MonthView1()->setSelectedDate(today.addDays(1));
    EXPECT_EQ(window->RangeStart(), today.addDays(1));
    EXPECT_EQ(prompt.messageCount(), 1) << messages().join('\n').toStdString();
    window->close();
    EXPECT_EQ(prompt.messageCount(), 1) << "nothing to save is asked about: " << messages().join('\n').toStdString();
    EXPECT_EQ(bytes(schedule), before);
    EXPECT_EQ(bytes(journal.path()), journalBefore) << "the change kept for recovery waits for a file that takes it";
  }
  // Once the file can be written, the start brings it up to date and offers the kept change back.
  readOnly.release();
  prompt.clear();
  prompt.answer(mv::prYes);
  StartUp writable({"kestavo", folders.dataFolder});
  writable.run();
  ASSERT_NE(writable.mainWindow(), nullptr);
  ASSERT_GE(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.asked()[0].request.text,
            "Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?");
  EXPECT_EQ(sqlValue(schedule, "SELECT group_concat(Subject, '|') FROM (SELECT Subject FROM schedule ORDER BY StartTime)")
                .toString(),
            "Mary Smith|Kept for recovery");
  EXPECT_EQ(writable.mainWindow()->Schedule1()->ScheduleItems()->Count(), 2);
  EXPECT_TRUE(writable.mainWindow()->Schedule1()->AllowAdd());
  // With the index every open of an appointment reads its series through.
  EXPECT_EQ(sqlValue(schedule, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'schedule_seriesid'")
                .toInt(),
            1);
  prompt.answer(mv::prNo);
  writable.mainWindow()->close();
}

TEST_F(StartUpTest, ALockHeldOnAnotherComputerNamesItsHolderAndTheFileAndMayBeTakenOver) {
  const QString lock = QDir(folders.dataFolder).filePath("kestavo.lock");
  // What a Kestavo on another computer writes into the lock.
  const QByteArray theirs = "4242\nkestavo\nother-office-pc\n";
  writeText(lock, theirs);
  prompt.answer(mv::prNo);
  const QString text = refusedStartSays();
  EXPECT_TRUE(text.contains("held by process 4242 (kestavo) on other-office-pc")) << text.toStdString();
  EXPECT_TRUE(text.contains(lock)) << text.toStdString();
  EXPECT_TRUE(text.endsWith("Take the lock over? No closes this Kestavo.")) << text.toStdString();
  EXPECT_EQ(prompt.lastMessage().flags, mv::pbYesNo | mv::piExclamation | mv::pdDefaultButton2);
  EXPECT_EQ(bytes(lock), theirs);

  prompt.clear();
  prompt.answer(mv::prYes);
  StartUp taken({"kestavo", folders.dataFolder});
  taken.run();
  ASSERT_NE(taken.mainWindow(), nullptr);
  EXPECT_TRUE(bytes(lock).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + "\n"));
  prompt.answer(mv::prNo);
  taken.mainWindow()->close();
}

TEST_F(StartUpTest, ChangesACrashLeftAreOfferedForTheFilesRestoredAtStart) {
  const QString backup = makeFolder("backup");
  for (DbKind kind : allDatabases()) ensureDatabase(backup, kind);
  {
    StartUp crashed({"kestavo", folders.dataFolder});
    crashed.run();
    ASSERT_NE(crashed.mainWindow(), nullptr);
    CScheduleCol& items = *crashed.mainWindow()->Schedule1()->ScheduleItems();
    const auto item = items.Add(QString(), mv::OleDate::fromDate(QDate::currentDate()), "Alice",
                                mv::OleDate::fromTime(QTime(10, 0)), 30, QString());
    item->setSubject("booked before the crash");
    item->GoAfterEdit(nullptr);
  }
  const QString damaged = dataFile(DbKind::Schedule);
  damageSchedule();
  restoreAtStartFrom(backup);
  StartUp startUp({"kestavo", folders.dataFolder});
  startUp.run();
  ASSERT_NE(startUp.mainWindow(), nullptr);
  ASSERT_TRUE(messages().contains(
      "Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?"))
      << messages().join('\n').toStdString();
  EXPECT_EQ(sqlValue(damaged, "SELECT Subject FROM schedule").toString(), "booked before the crash");
  prompt.answer(mv::prNo);
  startUp.mainWindow()->close();
}

TEST_F(StartUpTest, EveryFileTheFirstStartWritesIsPrivate) {
  StartUp startUp({"kestavo", folders.dataFolder});
  startUp.run();
  ASSERT_NE(startUp.mainWindow(), nullptr);
  const QString program = startUp.mainWindow()->folders().programFolder;
  for (const QString& folder : {folders.dataFolder, program}) {
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_GE(names.size(), 2) << folder.toStdString();
    for (const QString& name : names) {
      EXPECT_EQ(durable::modeOf(QDir(folder).filePath(name)), 0600) << name.toStdString();
    }
  }
  prompt.answer(mv::prNo);
  startUp.mainWindow()->close();
}

TEST_F(StartUpTest, AStartOnAFreshInstallOpensTheMainWindowOnTheDataFolder) {
  StartUp startUp({"kestavo", folders.dataFolder});
  startUp.run();
  ASSERT_NE(startUp.mainWindow(), nullptr);
  EXPECT_TRUE(startUp.mainWindow()->isVisible());
  EXPECT_EQ(startUp.mainWindow()->folders().dataFolder, folders.dataFolder);
  EXPECT_EQ(startUp.mainWindow()->folders().programFolder,
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  EXPECT_EQ(prompt.messageCount(), 0);
  startUp.mainWindow()->close();
}

}  // namespace
