// A child program for the tests that kill Kestavo: it does one step of Kestavo's work on the
// folders it is given and can be killed (SIGKILL) at any point of it.
//   book <data folder>           starts as the program does, books an appointment for Alice through the
//                                schedule and confirms it as "Save and Close" does, prints
//                                "booked" and waits to be killed
//   restore <data folder> <source>   restores the backup in <source>, prints "done"
//   compact <data folder>        compacts the databases in use, prints "done"
// The program folder is the user's application-data folder, as for the program itself.
#include <QApplication>
#include <QThread>
#include <cstdio>

#include "kestavo/backup/BackupRestore.h"
#include "kestavo/backup/Maintenance.h"
#include "kestavo/startup/AppFolders.h"
#include "kestavo/startup/StartUp.h"
#include "kestavo/windows/frmmain.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"

namespace {

void say(const char* text) {
  std::fprintf(stdout, "%s\n", text);
  std::fflush(stdout);
}

[[noreturn]] void waitToBeKilled() {
  for (;;) QThread::sleep(60);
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
    kestavo::StartUp startUp({QStringLiteral("kestavo"), folders.dataFolder});
    startUp.run();
    kestavo::frmmain* window = startUp.mainWindow();
    if (!window) return 3;
    CScheduleCol& items = *window->Schedule1()->ScheduleItems();
    const QDate day = QDate::currentDate();
    const auto item = items.Add(QString(), mv::OleDate::fromDate(day), QStringLiteral("Alice"),
                                mv::OleDate::fromTime(QTime(10, 30)), 45, QStringLiteral("Kill test"));
    if (!item) return 4;
    item->setSubject(QStringLiteral("Booked before the kill"));
    // What the appointment dialog's "Save and Close" reports.
    item->GoAfterEdit(nullptr);
    say("booked");
    waitToBeKilled();
  }
  try {
    if (mode == u"restore" && args.size() >= 4) {
      prompt.answer(mv::prYes);
      say("started");
      if (!kestavo::RunRestore(folders, args[3])) return 5;
    } else if (mode == u"compact") {
      say("started");
      kestavo::compactDatabases(folders);
    } else {
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 6;
  }
  say("done");
  return 0;
}
