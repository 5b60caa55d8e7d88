#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/ScheduleDb.h"

using namespace kestavo;

namespace {

// Qt Sql finds its driver through the application object.
void needApplication() {
  static int argc = 1;
  static char name[] = "bench_kestavo";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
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
