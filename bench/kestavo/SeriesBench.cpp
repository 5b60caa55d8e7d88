#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include "bench/BenchSupport.h"
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/SqliteFile.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/windows/frmmain.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/appointments/ItemKey.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"

using namespace kestavo;

// A daily appointment repeating up to a day `years` ahead, booked on the schedule page's Daily
// view: the control lays its occurrences out, the window keeps them for recovery, and the schedule
// is saved. Each iteration books it on an empty schedule.
static void BM_Kestavo_BookSeries(benchmark::State& state) {
  benchApplication();
  keepFreedMemory();
  const int years = static_cast<int>(state.range(0));
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scope(&prompt);
  const QDate today = QDate::currentDate();
  QTemporaryDir folder;
  const AppFolders paths{folder.filePath(QStringLiteral("program")), folder.filePath(QStringLiteral("data"))};
  for (const QString& f : {paths.programFolder, paths.dataFolder}) QDir().mkpath(f);
  ensureDatabase(paths.programFolder, DbKind::Users);
  UsersDb(paths.programFolder).addConsultant(QStringLiteral("Alice"));
  frmmain window(paths);
  window.Form_Load(nullptr);
  window.show();
  window.SSTab1()->setCurrentIndex(frmmain::pgSchedule);
  CScheduleCol& items = *window.Schedule1()->ScheduleItems();
  CRecurrence pattern;
  pattern.setStartDate(mv::OleDate::fromDate(today));
  pattern.setEndDate(mv::OleDate::fromDate(today.addYears(years)));
  pattern.setEndType(recEndByDate);
  qint64 booked = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SqliteFile(dbPath(paths.dataFolder, DbKind::Schedule)).run(QStringLiteral("DELETE FROM schedule"), {}, QString());
    window.RefreshForm();
    const std::shared_ptr<CScheduleEl> item =
        items.Add(QString(), mv::OleDate::fromDate(today), QStringLiteral("Alice"), mv::OleDate::fromTime(QTime(10, 0)),
                  60, QStringLiteral("Dana Whitfield"));
    QApplication::processEvents();
    state.ResumeTiming();

    // What the appointment dialog's "Save and Close" does with a pattern.
    item->GoAfterEdit(&pattern);
    items.AddRecurrence(ItemKey(item->Index()), &pattern);
    QApplication::processEvents();
    window.UpdateSchedule();

    state.PauseTiming();
    booked += items.Count();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(booked);
}
BENCHMARK(BM_Kestavo_BookSeries)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);
