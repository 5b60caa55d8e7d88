#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/views/dayplanner/ScheduleList.h"

// The day planner rebuilds the shown day's rows from its collection and paints them: state.range(0)
// items on the shown day, state.range(1) more held on the other days of the year. Items are the
// items of the shown day.
static void BM_DayPlanner_Repaint(benchmark::State& state) {
  benchApplication();
  keepFreedMemory();
  const int onDay = static_cast<int>(state.range(0));
  const int elsewhere = static_cast<int>(state.range(1));
  constexpr double kFirst = 45292;  // 1 January 2024
  constexpr double kShown = kFirst + 100;
  CScheduleCol items;
  for (int n = 0; n < onDay; ++n)
    items.Add(QString(), kShown, QString(), (8 * 60 + (n * 15) % 600) / 1440.0, 30,
              QStringLiteral("Visit %1").arg(n));
  for (int n = 0; n < elsewhere; ++n) {
    const double date = kFirst + (n % 365 >= 100 ? n % 365 + 1 : n % 365);
    items.Add(QString(), date, QString(), (8 * 60 + (n * 15) % 600) / 1440.0, 30,
              QStringLiteral("Other %1").arg(n));
  }
  ScheduleList planner;
  planner.resize(1000, 700);
  planner.SetMinMaxDate(kFirst, kFirst + 365);
  planner.setDisplayDate(kShown);
  planner.setCollections(&items, nullptr, nullptr);
  for (auto _ : state) planner.ReloadDisplayItems();
  if (planner.DayItemCount() != onDay) state.SkipWithError("not every item of the day was placed");
  state.SetItemsProcessed(state.iterations() * onDay);
}
BENCHMARK(BM_DayPlanner_Repaint)
    ->Args({50, 0})
    ->Args({500, 0})
    ->Args({50, 100000})
    ->Unit(benchmark::kMillisecond);
