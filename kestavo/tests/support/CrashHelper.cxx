// A child program for the tests that kill Kestavo: it does one step of Kestavo's work on the
// folders it is given and can be killed (SIGKILL) at any point of it. Each change is reported on
// its own line once it is confirmed (the call that makes it returned).
//   book <data folder> [count] [save every]
//                                starts as the program does, books `count` appointments (1) for
//                                Alice through the schedule, each confirmed as "Save and Close"
//                                does ("confirmed <n>"), storing the schedule after every `save
//                                every` of them as "Save/Update Schedule" does ("saved <n>", 0:
//                                never), prints "booked" and waits to be killed
//   bookfull <data folder> <count> <volume|limit>
//                                books `count` appointments as book does, never storing; booking
//                                count/2 gets long notes before it is confirmed while the disk is
//                                full ("failed <n>" once that was reported, "confirmed <n>" if it
//                                was not): with `volume` a file "filler" fills the data folder's
//                                small volume to less than the change needs, with `limit` a file
//                                size limit lets the journal grow by less. Then the disk is freed
//                                ("freed"), booking 1 is edited ("edit confirmed") and the rest are
//                                booked; prints "booked" and waits to be killed
//   series <data folder> <days>  starts as the program does, books an appointment for Alice
//                                ("confirmed 1"), then makes it repeat daily for `days` more days
//                                as the appointment dialog's "Save and Close" does, while a file
//                                size limit lets the recovery journal grow by less than the series
//                                needs: the system ends the program (SIGXFSZ) in the middle of that
//                                write, before the append can take it back; "series kept" only if
//                                it did not
//   start <data folder>          starts as the program does, answering Yes to bringing back the
//                                changes a crash left, prints "done"
//   restore <data folder> <source>   restores the backup in <source> as the main window does (the
//                                changes kept for recovery go), prints "done"
//   compact <data folder>        compacts the databases in use, prints "done"
//   consultants <data folder> <count> [pause]   adds consultants w1, w2, ... ("added <name> <key>"
//                                each), `pause` ms apart (0), prints "done"
//   type <data folder>           starts as the program does, quit requests handled as the program
//                                handles them, types a customer into the form without saving it,
//                                prints "typed" and runs until a quit request ends it
//   ask <data folder>            starts as the program does, quit requests handled as the program
//                                handles them and every question in a real message box; prints
//                                "asking" once one is shown and runs until a quit request ends it
//   say <line>...                prints the lines in one write and waits to be killed
//   customer <data folder> <move|add>   starts as the program does, every question in a real
//                                message box, types a customer's name into the form, then moves
//                                today's first appointment to 15:00 as a drop on the grid does, or
//                                with "Set Appointment" pressed adds one for Alice at 10:30; prints
//                                "asking" once the question about the customer is shown and waits
//                                to be killed
// The program folder is the user's application-data folder, as for the program itself.
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>
#include <QRadioButton>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kestavo/backup/BackupRestore.h"
#include "kestavo/backup/Maintenance.h"
#include "kestavo/data/RecoveryJournal.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/startup/AppFolders.h"
#include "kestavo/startup/QuitRequest.h"
#include "kestavo/startup/StartUp.h"
#include "kestavo/windows/CustomerForm.h"
#include "kestavo/windows/DateField.h"
#include "kestavo/windows/frmmain.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "platform/OleDate.h"
#include "platform/QtPromptService.h"
#include "platform/ScriptedPrompt.h"
#include "platform/testing/FullDisk.h"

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

int bookSeriesCutShort(kestavo::frmmain& window, int days) {
  CScheduleCol& items = *window.Schedule1()->ScheduleItems();
  const QDate day = QDate::currentDate();
  const auto item = items.Add(QString(), mv::OleDate::fromDate(day), QStringLiteral("Alice"),
                              mv::OleDate::fromTime(QTime(10, 0)), 60, QStringLiteral("Kill test"));
  if (!item) return 4;
  item->setSubject(QStringLiteral("Series cut short"));
  item->GoAfterEdit(nullptr);
  say(QStringLiteral("confirmed 1"));
  CRecurrence pattern;
  pattern.setStartDate(mv::OleDate::fromDate(day));
  pattern.setEndDate(mv::OleDate::fromDate(day.addDays(days)));
  pattern.setEndType(recEndByDate);
  // The signal ends the program where the write is cut; no core file is left behind.
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  std::signal(SIGXFSZ, SIG_DFL);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(QFileInfo(window.journal().path()).size() + 16 * 1024);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  item->GoAfterEdit(&pattern);
  items.AddRecurrence(ItemKey(item->Index()), &pattern);
  QCoreApplication::processEvents();
  say(QStringLiteral("series kept"));
  waitToBeKilled();
}

// Fills the folder's volume up to `room` bytes with the file "filler".
void fillUpTo(const QString& folder, qint64 room) {
  const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/filler")).constData(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const QByteArray block(1 << 16, 'f');
  while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
  }
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (::ftruncate(fd, size > room ? size - room : 0) != 0) say(QStringLiteral("the filler could not be cut"));
  ::fsync(fd);
  ::close(fd);
}

int bookThroughAFullDisk(kestavo::frmmain& window, const mv::ScriptedPrompt& prompt, int count, const QString& way) {
  CScheduleCol& items = *window.Schedule1()->ScheduleItems();
  const QDate day = QDate::currentDate();
  const QString dataFolder = window.folders().dataFolder;
  const QString journal = kestavo::RecoveryJournal(dataFolder).path();
  // Less room than the long notes take: the journal's line is cut short part way.
  constexpr qint64 kRoom = 64 * 1024;
  std::shared_ptr<CScheduleEl> first;
  for (int n = 1; n <= count; ++n) {
    const auto item = items.Add(QString(), mv::OleDate::fromDate(day), QStringLiteral("Alice"),
                                mv::OleDate::fromTime(QTime(8, 0).addSecs(600 * n)), 30, QStringLiteral("Kill test"));
    if (!item) return 4;
    if (n == 1) first = item;
    item->setSubject(QStringLiteral("booking %1").arg(n));
    if (n != count / 2) {
      item->GoAfterEdit(nullptr);
      say(QStringLiteral("confirmed %1").arg(n));
      continue;
    }
    item->setNotes(QString(256 * 1024, u'n'));
    const int messages = prompt.messageCount();
    if (way == u"volume") {
      fillUpTo(dataFolder, kRoom);
      item->GoAfterEdit(nullptr);
      QFile::remove(dataFolder + QStringLiteral("/filler"));
    } else {
      const FileSizeLimit limit(QFileInfo(journal).size() + kRoom);
      item->GoAfterEdit(nullptr);
    }
    say(QString::fromLatin1(prompt.messageCount() > messages ? "failed %1" : "confirmed %1").arg(n));
    say(QStringLiteral("freed"));
    // One change of one line: appended to what the failed one left, it was lost.
    first->setSubject(QStringLiteral("edited after the disk was freed"));
    first->GoAfterEdit(nullptr);
    say(QStringLiteral("edit confirmed"));
  }
  say(QStringLiteral("booked"));
  waitToBeKilled();
}

int typeCustomer(const kestavo::AppFolders& folders) {
  const kestavo::QuitRequest quitRequest;
  kestavo::StartUp startUp({QStringLiteral("kestavo"), folders.dataFolder});
  startUp.run();
  kestavo::frmmain* window = startUp.mainWindow();
  if (!window) return 3;
  kestavo::CustomerForm& form = *window->form();
  form.setText(0, QStringLiteral("Mary Smith"));
  form.setText(1, QStringLiteral("1 Oak Lane"));
  form.setText(24, QStringLiteral("Call after 5\nSide door"));
  form.appointment()->setText(QStringLiteral("next Tuesday at three"));
  window->findChild<QCheckBox*>(QStringLiteral("chkinfo_2"))->setChecked(true);
  window->findChild<QRadioButton*>(QStringLiteral("optinfo_1"))->setChecked(true);
  say(QStringLiteral("typed"));
  return QApplication::exec();
}

// Prints "asking" once a real message box is shown.
void sayOnceAsking(QTimer& asking) {
  QObject::connect(&asking, &QTimer::timeout, [&asking] {
    if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return;
    asking.stop();
    say(QStringLiteral("asking"));
  });
  asking.start(20);
}

int startAsking(const kestavo::AppFolders& folders) {
  const kestavo::QuitRequest quitRequest;
  mv::QtPromptService boxes;
  mv::ScopedPromptService scope(&boxes);
  QTimer asking;
  sayOnceAsking(asking);
  kestavo::StartUp startUp({QStringLiteral("kestavo"), folders.dataFolder});
  QTimer::singleShot(0, [&startUp] { startUp.run(); });
  return QApplication::exec();
}

int askAboutCustomer(const kestavo::AppFolders& folders, const QString& change) {
  kestavo::StartUp startUp({QStringLiteral("kestavo"), folders.dataFolder});
  startUp.run();
  kestavo::frmmain* window = startUp.mainWindow();
  if (!window) return 3;
  window->form()->setText(0, QStringLiteral("Mary Smith"));
  mv::QtPromptService boxes;
  mv::ScopedPromptService scope(&boxes);
  QTimer asking;
  sayOnceAsking(asking);
  Schedule& schedule = *window->Schedule1();
  CScheduleCol& items = *schedule.ScheduleItems();
  if (change == u"move") {
    if (items.Count() < 1) return 4;
    const std::shared_ptr<CScheduleEl> item = *items.begin();
    item->setStartTimeValue(mv::OleDate::fromTime(QTime(15, 0)));
    emit schedule.AfterMove(item);
  } else {
    window->vbtinfo_Click(7);
    items.Add(QString(), mv::OleDate::fromDate(QDate::currentDate()), QStringLiteral("Alice"),
              mv::OleDate::fromTime(QTime(10, 30)), 45, QStringLiteral("Kill test"));
  }
  // The question holds the program above while it is open: here none was asked.
  return 5;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestavo"));
  const QStringList args = QApplication::arguments();
  if (args.size() < 3) return 2;
  if (args[1] == u"say") {
    // One write: the lines reach the reader together, its first among them.
    QByteArray lines;
    for (const QString& line : args.mid(2)) lines += line.toUtf8() + '\n';
    std::fwrite(lines.constData(), 1, static_cast<size_t>(lines.size()), stdout);
    std::fflush(stdout);
    waitToBeKilled();
  }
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
  if (mode == u"type") return typeCustomer(folders);
  if (mode == u"ask") return startAsking(folders);
  if (mode == u"customer" && args.size() >= 4) return askAboutCustomer(folders, args[3]);
  if ((mode == u"bookfull" && args.size() >= 5) || (mode == u"series" && args.size() >= 4)) {
    kestavo::StartUp startUp({QStringLiteral("kestavo"), folders.dataFolder});
    startUp.run();
    if (!startUp.mainWindow()) return 3;
    if (mode == u"series") return bookSeriesCutShort(*startUp.mainWindow(), args[3].toInt());
    return bookThroughAFullDisk(*startUp.mainWindow(), prompt, args[3].toInt(), args[4]);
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
