#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "bench/BenchSupport.h"
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/SqliteFile.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/windows/frmmain.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "platform/ScriptedPrompt.h"

using namespace kestavo;

namespace {

// Qt Sql finds its driver through the application object; the main window needs widgets.
void needApplication() {
  // Made once and never destroyed: a QApplication that dies with the static objects at exit
  // outlives Qt's own globals and crashes the program after the figures are printed.
  benchApplication();
}

// A day's appointments: ten consultants, booked from eight o'clock on.
QList<AppointmentRow> appointments(const QDate& firstDay, int days, int perDay) {
  QList<AppointmentRow> rows;
  rows.reserve(days * perDay);
  for (int d = 0; d < days; ++d) {
    for (int i = 0; i < perDay; ++i) {
      AppointmentRow r;
      r.startDate = firstDay.addDays(d);
      r.startTime = QTime(8, 0).addSecs(60 * 5 * (i / 10));
      r.length = 60;
      r.roomname = QStringLiteral("Consultant %1").arg(i % 10);
      r.description = QStringLiteral("Customer %1\n12 Elm Street\nSpringfield, IL 62701\n555-0100\n555-0101").arg(i);
      r.roomid = r.description;
      r.subject = QStringLiteral("Customer %1").arg(i);
      r.notes = QStringLiteral("Replacement furnace");
      rows << r;
    }
  }
  return rows;
}

}  // namespace

// Saving the schedule writes a week of appointments in one transaction.
static void BM_Kestavo_StoreWeek(benchmark::State& state) {
  needApplication();
  const int count = static_cast<int>(state.range(0));
  const QList<AppointmentRow> week = appointments(QDate(2024, 3, 4), 5, count / 5);
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir folder;
    ensureDatabase(folder.path(), DbKind::Schedule);
    QList<AppointmentRow> rows = week;
    state.ResumeTiming();
    ScheduleDb(folder.path()).store(rows);
    benchmark::DoNotOptimize(rows.last().key);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Kestavo_StoreWeek)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Showing a week reads its appointments out of the whole table through the date index.
static void BM_Kestavo_LoadRange(benchmark::State& state) {
  needApplication();
  const int total = static_cast<int>(state.range(0));
  constexpr int kPerDay = 100;
  static std::map<int, std::unique_ptr<QTemporaryDir>> tables;
  std::unique_ptr<QTemporaryDir>& folder = tables[total];
  const QDate first(2020, 1, 1);
  if (!folder) {
    folder = std::make_unique<QTemporaryDir>();
    ensureDatabase(folder->path(), DbKind::Schedule);
    QList<AppointmentRow> rows = appointments(first, total / kPerDay, kPerDay);
    ScheduleDb(folder->path()).store(rows);
  }
  const QDate monday = first.addDays(total / kPerDay / 2);
  qint64 loaded = 0;
  for (auto _ : state) {
    const QList<AppointmentRow> week = ScheduleDb(folder->path()).loadRange(monday, monday.addDays(6));
    loaded += week.size();
    benchmark::DoNotOptimize(week.data());
  }
  state.SetItemsProcessed(loaded);
  state.counters["rows_per_week"] = static_cast<double>(loaded) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Kestavo_LoadRange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The schedule page switched from a day to the week around it, which holds 200 of the stored
// appointments: the day's items are stored, the week's rows read, made items and drawn.
static void BM_Kestavo_ShowWeek(benchmark::State& state) {
  needApplication();
  const int total = static_cast<int>(state.range(0));
  constexpr int kWeek = 200, kPerDay = 100;
  const QDate wednesday(2024, 3, 6);
  static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
  std::unique_ptr<QTemporaryDir>& folder = folders[total];
  AppFolders paths;
  if (!folder) {
    folder = std::make_unique<QTemporaryDir>();
    paths.programFolder = folder->filePath(QStringLiteral("program"));
    paths.dataFolder = folder->filePath(QStringLiteral("data"));
    for (const QString& f : {paths.programFolder, paths.dataFolder}) QDir().mkpath(f);
    ensureDatabase(paths.dataFolder, DbKind::Schedule);
    ensureDatabase(paths.programFolder, DbKind::Users);
    for (int i = 0; i < 10; ++i) UsersDb(paths.programFolder).addConsultant(QStringLiteral("Consultant %1").arg(i));
    // Monday to Friday of the week hold 200, whatever day the week starts on; the rest lie on the
    // days before it.
    QList<AppointmentRow> rows = appointments(QDate(2024, 3, 4), 5, kWeek / 5);
    const int before = (total - kWeek) / kPerDay;
    rows += appointments(QDate(2024, 3, 2).addDays(1 - before), before, kPerDay);
    ScheduleDb(paths.dataFolder).store(rows);
  }
  paths.programFolder = folder->filePath(QStringLiteral("program"));
  paths.dataFolder = folder->filePath(QStringLiteral("data"));
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scope(&prompt);
  frmmain window(paths);
  window.Form_Load(nullptr);
  window.show();
  window.SSTab1()->setCurrentIndex(frmmain::pgSchedule);
  window.MonthView1()->setSelectedDate(wednesday);
  qint64 shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    window.TabStrip1()->setCurrentIndex(0);
    state.ResumeTiming();
    window.TabStrip1()->setCurrentIndex(2);
    QApplication::processEvents();
    shown += window.Schedule1()->ScheduleItems()->Count();
  }
  if (shown != state.iterations() * kWeek) state.SkipWithError("the week did not show its 200 appointments");
  state.SetItemsProcessed(shown);
}
BENCHMARK(BM_Kestavo_ShowWeek)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Opening a stored appointment first reads the stored occurrences of its series: one lookup by
// series id in a table where every row carries one (a single appointment is a series of its own).
// Here the rows come in series of five; each open asks for another series, in another case than
// stored, as the grid's GroupId may be.
static void BM_ScheduleDb_OpenStoredAppointment(benchmark::State& state) {
  needApplication();
  const int total = static_cast<int>(state.range(0));
  constexpr int kPerSeries = 5;
  static std::map<int, std::unique_ptr<QTemporaryDir>> tables;
  std::unique_ptr<QTemporaryDir>& folder = tables[total];
  const auto seriesId = [](int n) {
    return QStringLiteral("{%1-0000-4000-8000-%2}").arg(n, 8, 16, QChar(u'0')).arg(n, 12, 16, QChar(u'0'));
  };
  if (!folder) {
    folder = std::make_unique<QTemporaryDir>();
    ensureDatabase(folder->path(), DbKind::Schedule);
    // Made by SQLite in one statement: half a million rows in a second, not in minutes.
    SqliteFile file(dbPath(folder->path(), DbKind::Schedule));
    const QString step = QStringLiteral("filling the benchmark's schedule");
    SqliteFile::Transaction transaction(file, step);
    file.run(QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                 "INSERT INTO schedule (StartDate, StartTime, Length, roomname, Description, Notes, Subject, Roomid, "
                 "seriesid) SELECT date('2000-01-03', '+' || (i / 40) || ' days'), "
                 "printf('%02d:%02d', 8 + (i % 40) / 4, (i % 4) * 15), 60, 'Consultant ' || (i % 10), "
                 "'Customer ' || i || char(10) || '12 Elm Street', 'Replacement furnace', 'Customer ' || i, "
                 "'Customer ' || i, printf('{%08X-0000-4000-8000-%012X}', i / ?, i / ?) FROM n"),
             {total, kPerSeries, kPerSeries}, step);
    transaction.commit();
  }
  const int series = total / kPerSeries;
  qint64 opened = 0, found = 0;
  for (auto _ : state) {
    // Spread over the table, so no open finds its rows where the last one left them.
    const int n = static_cast<int>((opened * 7919) % series);
    const QList<AppointmentRow> rows = ScheduleDb(folder->path()).loadSeries(seriesId(n));
    found += rows.size();
    ++opened;
    benchmark::DoNotOptimize(rows.data());
  }
  if (found != opened * kPerSeries) state.SkipWithError("an open did not find the five rows of its series");
  state.SetItemsProcessed(opened);
}
BENCHMARK(BM_ScheduleDb_OpenStoredAppointment)->Arg(10000)->Arg(500000)->Unit(benchmark::kMicrosecond);
