// A child program for the tests that kill Kestavo: it does one step of Kestavo's work on the
// folders it is given and can be killed (SIGKILL) at any point of it. Each change is reported on
// its own line once it is confirmed (the call that makes it returned).
//   book <data folder> [count] [save every]
//                                starts as the program does, books `count` appointments (1) for
//                                Alice through the schedule, each confirmed as "Save and Close"
//                                does ("confirmed <n>"), storing the schedule after every `save
//                                every` of them as "Save/Update Schedule" does ("saved <n>", 0:
//                                never), prints "booked" and waits to be killed
//   start <data folder>          starts as the program does, answering Yes to bringing back the
//                                changes a crash left, prints "done"
//   restore <data folder> <source>   restores the backup in <source> as the main window does (the
//                                changes kept for recovery go), prints "done"
//   compact <data folder>        compacts the databases in use, prints "done"
//   consultants <data folder> <count> [pause]   adds consultants w1, w2, ... ("added <name> <key>"
//                                each), `pause` ms apart (0), prints "done"
// The program folder is the user's application-data folder, as for the program itself.
#include <QApplication>
#include <QThread>
#include <cstdio>

#include "kestavo/backup/BackupRestore.h"
#include "kestavo/backup/Maintenance.h"
#include "kestavo/data/RecoveryJournal.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/startup/AppFolders.h"
#include "kestavo/startup/StartUp.h"
#include "kestavo/windows/frmmain.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"

namespace {

void say(const QString& text) {
  std::fprintf(stdout, "%s\n", qPrintable(text));
  std::fflush(stdout);
}

[[noreturn]] void waitToBeKilled() {
  for (;;) QThread::sleep(60);
}

int book(const kestavo::AppFolders& folders, int count, int saveEvery) {
  kestavo::StartUp startUp({QStringLiteral("kestavo"), folders.dataFolder});
  startUp.run();
  kestavo::frmmain* window = startUp.mainWindow();
  if (!window) return 3;
  CScheduleCol& items = *window->Schedule1()->ScheduleItems();
  const QDate day = QDate::currentDate();
  for (int n = 1; n <= count; ++n) {
    const QTime time = count == 1 ? QTime(10, 30) : QTime(8, 0).addSecs(60 * (n % 600));
    const auto item = items.Add(QString(), mv::OleDate::fromDate(day), QStringLiteral("Alice"),
                                mv::OleDate::fromTime(time), 45, QStringLiteral("Kill test"));
    if (!item) return 4;
    item->setSubject(count == 1 ? QStringLiteral("Booked before the kill") : QStringLiteral("booking %1").arg(n));
    // What the appointment dialog's "Save and Close" reports.
    item->GoAfterEdit(nullptr);
    say(QStringLiteral("confirmed %1").arg(n));
    if (saveEvery > 0 && n % saveEvery == 0) {
      window->UpdateSchedule();
      say(QStringLiteral("saved %1").arg(n));
    }
  }
  say(QStringLiteral("booked"));
  waitToBeKilled();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestavo"));
  const QStringList args = QApplication::arguments();
  if (args.size() < 3) return 2;
  // Every question is answered as Enter would, Yes to the replace questions.
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scope(&prompt);
  kestavo::AppFolders folders;
  folders.programFolder = kestavo::programFolder();
  folders.dataFolder = args[2];
  const QString mode = args[1];
  if (mode == u"book") {
    return book(folders, args.size() > 3 ? args[3].toInt() : 1, args.size() > 4 ? args[4].toInt() : 0);
  }
  try {
    say(QStringLiteral("started"));
    if (mode == u"start") {
      kestavo::StartUp startUp({QStringLiteral("kestavo"), folders.dataFolder});
      startUp.run();
      if (!startUp.mainWindow()) return 3;
    } else if (mode == u"restore" && args.size() >= 4) {
      prompt.answer(mv::prYes);
      // What the main window does once the files are back.
      const auto reload = [&] { kestavo::RecoveryJournal(folders.dataFolder).clear(); };
      if (!kestavo::RunRestore(folders, args[3], reload)) return 5;
    } else if (mode == u"compact") {
      kestavo::compactDatabases(folders);
    } else if (mode == u"consultants" && args.size() >= 4) {
      for (int n = 1; n <= args[3].toInt(); ++n) {
        const QString name = QStringLiteral("w%1").arg(n);
        try {
          const qint64 key = kestavo::UsersDb(folders.programFolder).addConsultant(name);
          say(QStringLiteral("added %1 %2").arg(name).arg(key));
        } catch (const std::exception& e) {
          say(QStringLiteral("failed %1: %2").arg(name, QString::fromLocal8Bit(e.what())));
        }
        if (args.size() > 4) QThread::msleep(args[4].toULong());
      }
    } else {
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 6;
  }
  say(QStringLiteral("done"));
  return 0;
}
