// The find dialog's search: one pass over every item of a control, testing the words or the
// criteria and making a result row for each found item, as each slice of a search does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <map>
#include <memory>
#include <vector>

#include "mvschedule/editors/find/FindConditions.h"
#include "mvschedule/editors/find/FindRun.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/OleDate.h"

namespace {

QApplication& application() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_editors";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

const QDate kFirstDay(2024, 1, 1);
const QDate kToday(2024, 6, 12);
constexpr int kRooms = 10;

// A control with ten rooms and n items spread evenly over a year, in the working hours of the
// rooms; every tenth item is a lunch.
struct Filled {
  std::unique_ptr<Schedule> control;
  std::vector<std::shared_ptr<CScheduleEl>> items;
};

Filled& filled(int n) {
  static std::map<int, Filled> cache;
  auto found = cache.find(n);
  if (found != cache.end()) return found->second;
  application();
  Filled f;
  f.control = std::make_unique<Schedule>();
  f.control->setAutoRedraw(false);
  CRoomCol* rooms = f.control->Rooms();
  while (rooms->Count() > 0) rooms->Remove(1);
  for (int r = 1; r <= kRooms; ++r) rooms->Add(QStringLiteral("Room %1").arg(r));
  CScheduleCol& col = *f.control->ScheduleItems();
  for (int i = 0; i < n; ++i) {
    const double date = mv::OleDate::fromDate(kFirstDay.addDays(static_cast<qint64>(i) * 366 / n));
    const double time = mv::OleDate::fromTime(QTime(8 + i % 8, 0));
    const QString text = i % 10 == 0 ? QStringLiteral("Lunch with customer %1").arg(i) : QStringLiteral("Visit %1").arg(i);
    auto item = col.Add(QString(), date, QStringLiteral("Room %1").arg(1 + (i / 8) % kRooms), time, 45, text);
    item->setSubject(QStringLiteral("Subject %1").arg(i));
    item->setNotes(QStringLiteral("Notes of the visit"));
  }
  f.items.assign(col.begin(), col.end());
  return cache.emplace(n, std::move(f)).first->second;
}

// Args: item count, 0 for a word search ("lunch" in the four text fields), 1 for a date
// condition ("Date" "this week").
void BM_Find_Search(benchmark::State& state) {
  Filled& f = filled(static_cast<int>(state.range(0)));
  FindQuery query;
  if (state.range(1) == 0) {
    query.words = FindQuery::GetTexts(QStringLiteral("lunch"));
  } else {
    query.criteria.append({FindConditions::fldDate, 12, QVariant()});
  }
  CRoomCol* rooms = f.control->Rooms();
  const FindRun::RowMaker makeRow = [rooms](const CScheduleEl& item) {
    return FindResultRow::of(item, ttdcDisplayText, Hour12, rooms);
  };
  std::size_t found = 0;
  for (auto _ : state) {
    std::vector<FindResultRow> rows;
    FindRun::search(f.items, 0, f.items.size(), query, kToday, makeRow, rows, f.control->ScheduleItems());
    found = rows.size();
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["found"] = static_cast<double>(found);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.items.size()));
}

BENCHMARK(BM_Find_Search)
    ->ArgNames({"items", "date"})
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
