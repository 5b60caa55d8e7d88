#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <csignal>
#include <functional>
#include <memory>

#include "kestavo/startup/StartUp.h"
#include "kestavo/tests/support/KestavoFixture.h"
#include "kestavo/windows/frmmain.h"

// Folders shared with child programs: the application-data folder (the program folder) is the
// test's own, under the name the program gives it, in this process and in the children.
class ChildProgramFixture : public KestavoFixture {
 protected:
  ChildProgramFixture()
      : previousDataHome_(qgetenv("XDG_DATA_HOME")), previousName_(QCoreApplication::applicationName()) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(makeFolder("xdg")));
    QCoreApplication::setApplicationName(QStringLiteral("Kestavo"));
    folders.programFolder = makeFolder("xdg/Kestavo");
  }
  ~ChildProgramFixture() override {
    qputenv("XDG_DATA_HOME", previousDataHome_);
    QCoreApplication::setApplicationName(previousName_);
  }

  // Starts the crash helper and waits until it prints the line `line`; nullptr (after a test
  // failure) when it ended or stayed silent. Only its lines up to that one are read: what it prints
  // after it stays in its own QProcess for takeOutput(), whatever other helpers start meanwhile.
  std::unique_ptr<QProcess> startHelper(const QStringList& arguments, const QByteArray& line) {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", tempPath("xdg"));
    child->setProcessEnvironment(env);
    child->start(QStringLiteral(KESTAVO_CRASH_HELPER), arguments);
    if (!child->waitForStarted(30000)) {
      ADD_FAILURE() << "the helper did not start";
      return nullptr;
    }
    const QByteArray ready = line.endsWith('\n') ? line : line + '\n';
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      while (child->canReadLine()) {
        const QByteArray next = child->readLine();
        if (next == ready) return child;
        said += next;
      }
      if (waited.elapsed() >= 120000 || child->state() != QProcess::Running) break;
      child->waitForReadyRead(200);
    }
    ADD_FAILURE() << "the helper never said " << line.toStdString() << ": " << said.toStdString()
                  << child->readAllStandardOutput().toStdString() << child->readAllStandardError().toStdString();
    return nullptr;
  }
  // What the helper printed after the line startHelper() waited for, up to now, that was not taken
  // before.
  static QByteArray takeOutput(QProcess& child) { return child.readAllStandardOutput(); }
  // Sends the child a quit request (SIGTERM), as a logout does, and waits until it has ended.
  static void requestQuit(QProcess& child) {
    // A process id of 0 would be the whole process group, this test among it.
    ASSERT_GT(child.processId(), 0);
    ::kill(static_cast<pid_t>(child.processId()), SIGTERM);
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  }
  static void killNow(QProcess& child) {
    // A process id of 0 would be the whole process group, this test among it.
    if (child.state() != QProcess::NotRunning && child.processId() > 0) {
      ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    }
    child.waitForFinished(30000);
  }

  // How long the helper's work takes from `ready` until it prints `end` or ends; a helper that
  // waits to be killed is killed then.
  qint64 workTime(const QStringList& arguments, const QByteArray& ready, const QByteArray& end) {
    std::unique_ptr<QProcess> child = startHelper(arguments, ready);
    if (!child) return 0;
    QElapsedTimer timer;
    timer.start();
    QByteArray output;
    while (!output.contains(end) && child->state() == QProcess::Running && timer.elapsed() < 120000) {
      child->waitForReadyRead(50);
      output += takeOutput(*child);
    }
    const qint64 elapsed = timer.elapsed();
    if (child->state() == QProcess::Running) killNow(*child);
    EXPECT_TRUE(output.contains(end)) << output.toStdString() << child->readAllStandardError().toStdString();
    return elapsed;
  }

  struct KillRun {
    int run = 0;
    int delay = 0;       // ms after the helper said it was ready
    QByteArray output;   // what it printed after that
  };
  // Kills the helper twenty times at random moments: each run resets the folders, starts it,
  // waits until it says `ready`, then kills it within `window` ms (a run that ends first is left
  // to end); `check` judges what is left. Every failure names the seed: KESTAVO_KILL_SEED=<seed>
  // runs the same moments again.
  void killAtRandom(const QStringList& arguments, const QByteArray& ready, qint64 window,
                    const std::function<void()>& reset, const std::function<void(const KillRun&)>& check) {
    const quint32 seed = qEnvironmentVariableIsSet("KESTAVO_KILL_SEED")
                             ? qEnvironmentVariable("KESTAVO_KILL_SEED").toUInt()
                             : QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (int run = 0; run < 20; ++run) {
      reset();
      KillRun k{run, static_cast<int>(random.bounded(qMax<qint64>(window, 1))), {}};
      SCOPED_TRACE(QStringLiteral("KESTAVO_KILL_SEED=%1, run %2, killed %3 ms into the work")
                       .arg(seed)
                       .arg(run)
                       .arg(k.delay)
                       .toStdString());
      std::unique_ptr<QProcess> child = startHelper(arguments, ready);
      ASSERT_TRUE(child);
      if (!child->waitForFinished(k.delay)) killNow(*child);
      k.output = takeOutput(*child);
      check(k);
    }
  }

  // The start after a kill, answering as Enter would (Yes to bringing back what the killed
  // program confirmed). It ends as a kill would, without closing; True when the main window opened.
  bool nextStartOpens() {
    kestavo::StartUp next({QStringLiteral("kestavo"), folders.dataFolder});
    next.run();
    return next.mainWindow() != nullptr;
  }

  // What finished work never leaves in the two folders: temporary copies, SQLite journals, plans,
  // locks and the recovery journal once it was answered.
  QStringList leftovers() const {
    static const QStringList patterns = {"*.tmp-*",      "*.new-*",      "new*.mdb",       "repair*.mdb",
                                         "*.restoring",  "*.copying",    "*-journal",      "*.bak",
                                         "kestavo.work", "kestavo.lock*", "schedule.recovery"};
    QStringList found;
    for (const QString& folder : {folders.dataFolder, folders.programFolder}) {
      found << QDir(folder).entryList(patterns, QDir::Files | QDir::Hidden | QDir::System);
    }
    return found;
  }

  // The names and keys the consultants helper said it added.
  static QMap<QString, qint64> addedConsultants(const QByteArray& output) {
    QMap<QString, qint64> added;
    for (const QByteArray& line : output.split('\n')) {
      const QList<QByteArray> words = line.split(' ');
      if (words.size() == 3 && words[0] == "added") added.insert(QString::fromLatin1(words[1]), words[2].toLongLong());
    }
    return added;
  }
  // The names the consultants helper said it could not add, in its order, with the reason it gave.
  static QList<std::pair<QString, QString>> failedConsultants(const QByteArray& output) {
    QList<std::pair<QString, QString>> failed;
    for (const QByteArray& line : output.split('\n')) {
      if (!line.startsWith("failed ")) continue;
      const qsizetype colon = line.indexOf(": ");
      failed.append({QString::fromUtf8(line.mid(7, colon - 7)), QString::fromUtf8(line.mid(colon + 2))});
    }
    return failed;
  }

 private:
  QByteArray previousDataHome_;
  QString previousName_;
};
