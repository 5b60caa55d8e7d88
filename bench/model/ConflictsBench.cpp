/*
 * Times conflict checking in an item collection, and the expansion of a daily series against
 * no-drop areas. A World ties the collection to its control through signals, which the collection
 * uses to ask for its view mode and parent. The one-slot and series cases change the collection
 * they measure, so they build a new World in each iteration with the timer paused; the
 * recalculation repeats on one World filled beforehand.
 */
#include <benchmark/benchmark.h>

#include <QDate>
#include <random>
#include <vector>

#include "BenchSchedule.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "platform/OleDate.h"

namespace {

const double kFirstDay = mv::OleDate::fromDate(QDate(2026, 1, 1));

// A collection in view 0 with a control that answers MaxDate, AutoRedraw, NoDropAreas and rooms.
struct World {
  // The view mode and the parent are answered through reference arguments, so both connections
  // must be in place before the first item is added.
  World() {
    QObject::connect(&col, &CScheduleCol::GetViewMode, [](qint32& v) { v = 0; });
    QObject::connect(&col, &CScheduleCol::GetParent, [this](QObject*& p) { p = &control; });
    control.setProperty("AutoRedraw", true);
    control.setProperty("MaxDate", kFirstDay + 5 * 365);
  }
  // Declared before the collection and so destroyed after it: the collection is handed a plain
  // pointer to this control.
  BenchSchedule control;
  CScheduleCol col;
};

// Items of 15 minutes to 2 hours at quarter hours from 07:00 to 19:00, over a year and ten rooms.
void fillYear(CScheduleCol& col, int count) {
  std::mt19937 rng(7);
  // Quarters count from midnight, 96 to a day: 28 is 07:00 and 76 is 19:00. Lengths are 1 to 8
  // quarters.
  std::uniform_int_distribution<int> dayOf(0, 364), quarterOf(28, 76), lengthOf(1, 8), roomOf(1, 10);
  for (int i = 0; i < count; ++i)
    col.Add("", kFirstDay + dayOf(rng), QString::number(roomOf(rng)), quarterOf(rng) / 96.0, lengthOf(rng) * 15, "");
}

void BM_Conflicts_Recalculate(benchmark::State& state) {
  World w;
  fillYear(w.col, static_cast<int>(state.range(0)));
  // Switched on after the fill, just ahead of the timed recalculations.
  w.col.setConflictCheck(true);
  for (auto _ : state) w.col.RecalculateConflicts();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Conflicts_Recalculate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

std::vector<std::shared_ptr<CScheduleEl>> oneSlot(int count) {
  std::vector<std::shared_ptr<CScheduleEl>> items;
  for (int i = 0; i < count; ++i) {
    auto item = CScheduleEl::create();
    item->setStartDate(kFirstDay);
    item->setStartTimeValue(9 / 24.0);
    item->setLength(60);
    item->setRoom("1");
    items.push_back(item);
  }
  return items;
}

// Every item has the same hour and room, so each one added overlaps all those before it: the 100th
// meets 99.
void BM_Conflicts_OneSlot(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>();
    w->col.setConflictCheck(true);
    auto items = oneSlot(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    for (const auto& item : items) w->col.AddObject(item, 0, false);
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Conflicts_OneSlot)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The items go in untimed, then the first is removed until none is left, so each removal leaves
// one fewer item sharing the slot.
void BM_Conflicts_OneSlotRemove(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>();
    w->col.setConflictCheck(true);
    for (const auto& item : oneSlot(static_cast<int>(state.range(0)))) w->col.AddObject(item, 0, false);
    state.ResumeTiming();
    while (w->col.Count() > 0) w->col.Remove(1);
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Conflicts_OneSlotRemove)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A daily pattern without end over five years, each occurrence tested against the no-drop areas.
void BM_Recurrence_DailyFiveYears(benchmark::State& state) {
  qint64 occurrences = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>();
    // Areas lie 17 days apart from offset 3 and run from 08:00 to 10:00, across the 09:00
    // occurrence of their day. With 100 areas the last is at offset 1686, still before MaxDate at
    // 1825.
    for (int i = 0; i < state.range(0); ++i)
      w->control.noDropAreas.Add(kFirstDay + 17 * i + 3, QString(), 8 / 24.0, 120);
    w->col.setConflictCheck(true);
    auto tmpl = w->col.Add("", kFirstDay, "1", 9 / 24.0, 60, "");
    CRecurrence pattern;
    pattern.setStartDate(kFirstDay);
    state.ResumeTiming();
    w->col.AddRecurrence(tmpl, &pattern);
    state.PauseTiming();
    // The template is in the collection too, so it is taken off the count.
    occurrences += w->col.Count() - 1;
    w.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(occurrences);
}
BENCHMARK(BM_Recurrence_DailyFiveYears)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
