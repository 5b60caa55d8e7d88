/*
 * Times the redraw of one month's view and shows whether items outside that month slow it. The
 * collection is filled and handed to the view before the loop, so only Refresh and the reading of
 * a count are timed. The rows {1000, 0} and {1000, 100000} differ only in the items outside March.
 */
#include <benchmark/benchmark.h>

#include <QDate>

#include "bench/BenchSupport.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/views/month/ScheduleMonth.h"
#include "platform/OleDate.h"

namespace {

double date(int y, int m, int d) { return mv::OleDate::fromDate(QDate(y, m, d)); }

// Redraws of March 2026 holding range(0) items, with range(1) more items in the other months of
// the year. Items per second count the shown month's items: the figures compare across sizes.
void BM_Month_Repaint(benchmark::State& state) {
  benchApplication();
  keepFreedMemory();
  const int shown = static_cast<int>(state.range(0));
  const int elsewhere = static_cast<int>(state.range(1));
  CScheduleCol items;
  items.setSuppressEvents(true);
  // Item 40 falls on 10 March (40 % 31 = 9) at 8:00 (40 % 10 = 0).
  for (int i = 0; i < shown; ++i)
    items.Add(QString(), date(2026, 3, 1) + i % 31, QString(), (8 + i % 10) / 24.0, 30,
              QStringLiteral("Visit %1").arg(i));
  // March is left out, and i % 28 keeps each date inside its month even in February: i = 29 gives
  // 2 February.
  const QDate others[] = {QDate(2026, 1, 1), QDate(2026, 2, 1), QDate(2026, 5, 1), QDate(2026, 9, 1)};
  for (int i = 0; i < elsewhere; ++i)
    items.Add(QString(), mv::OleDate::fromDate(others[i % 4]) + i % 28, QString(), (8 + i % 10) / 24.0, 30,
              QStringLiteral("Other %1").arg(i));
  items.setSuppressEvents(false);

  ScheduleMonth view;
  view.resize(900, 700);
  view.show();
  view.SetMinMaxDate(date(2026, 1, 1), date(2026, 12, 31));
  view.SetCurDate(3, 2026);
  view.setCollections(&items, nullptr, nullptr);
  for (auto _ : state) {
    view.Refresh();
    benchmark::DoNotOptimize(view.DisplayItems().Count());
  }
  state.SetItemsProcessed(state.iterations() * shown);
  view.setCollections(nullptr, nullptr, nullptr);
}
BENCHMARK(BM_Month_Repaint)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 100000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
