#include <benchmark/benchmark.h>

#include <QDate>
#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "bench/surface/CountingAllocator.h"
#include "bench/surface/SurfaceBench.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "platform/OleDate.h"
#include "platform/PropertyBag.h"

namespace {

const double kFirstDay = mv::OleDate::fromDate(QDate(2026, 1, 1));
// A schedule of 10000 appointments covers a year; larger ones cover more years at the same density,
// so the overlap groups an appointment joins stay the same size.
constexpr int kItemsPerYear = 10000;

constexpr int kSeries = 100;
constexpr int kPerSeries = 10;
// The import whose per-item time the larger ones are held against.
constexpr int kSmallImport = 10000;

int daysFor(int count) { return std::max(1, count / kItemsPerYear) * 365; }

// A control without design rooms, for the imports.
std::unique_ptr<Schedule> emptyControl(int count) {
  auto control = std::make_unique<Schedule>(mv::PropertyBag());
  control->SetMinMaxDate(kFirstDay, kFirstDay + daysFor(count) - 1);
  return control;
}

// Ten rooms, five categories, 100 weekly series of ten and single appointments up to count items
// in working hours.
std::unique_ptr<Schedule> filledControl(int count) {
  auto control = emptyControl(count);
  for (int i = 1; i <= 10; ++i) control->Rooms()->Add(QStringLiteral("Room %1").arg(i));
  for (int i = 0; i < 5; ++i) control->Categories()->Add(QStringLiteral("Category %1").arg(i), 0x102030u * (i + 1));
  CScheduleCol& items = *control->ScheduleItems();
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> dayOf(0, daysFor(count) - 1), quarterOf(28, 76), lengthOf(1, 8), roomOf(1, 10),
      catOf(0, 4);
  for (int s = 0; s < kSeries; ++s) {
    auto first = items.Add(QString(), kFirstDay + dayOf(rng) % 300, QStringLiteral("Room %1").arg(roomOf(rng)),
                           quarterOf(rng) / 96.0, 60, QStringLiteral("Weekly %1").arg(s));
    CRecurrence pattern;
    pattern.setRecurrenceInterval(ricWeekly);
    pattern.RecurrenceWeek()->setUseMon(true);
    pattern.RecurrenceWeek()->setUseThu(true);
    pattern.setStartDate(first->StartDate());
    pattern.setEndType(recEndByInterval);
    pattern.setEndIterations(kPerSeries);
    items.AddRecurrence(first, &pattern);
  }
  while (items.Count() < count) {
    const int i = items.Count();
    auto item = items.Add(QString(), kFirstDay + dayOf(rng), QStringLiteral("Room %1").arg(roomOf(rng)),
                          quarterOf(rng) / 96.0, lengthOf(rng) * 15, QStringLiteral("Meeting %1").arg(i));
    item->setSubject(QStringLiteral("Meeting %1 with the project team").arg(i));
    item->setNotes(QStringLiteral("Agenda:\r\n1. Status\r\n2. Next steps"));
    item->setCategory(QStringLiteral("Category %1").arg(catOf(rng)));
  }
  return control;
}

CXMLParameters wholeSchedule() {
  CXMLParameters options;
  options.UseAllCollections(true);
  options.setPropertyAll(true);
  options.setSaveDefaults(false);
  return options;
}

// The saved text of a filled control of that many items.
CXMLParameters savedText(int count) {
  CXMLParameters options = wholeSchedule();
  filledControl(count)->ExportXML(options);
  return options;
}

// Seconds of one import of that text into an empty control (the control made and ended untimed).
double importSeconds(const CXMLParameters& options, int count) {
  auto control = emptyControl(count);
  const auto start = std::chrono::steady_clock::now();
  const bool imported = control->ImportXML(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return imported ? seconds : 1e9;
}

}  // namespace

// The whole control written as the text of a saved schedule. Items are appointments.
static void BM_ScheduleFile_Export(benchmark::State& state) {
  benchApplication();
  prompts();
  keepFreedMemory();
  const auto control = filledControl(static_cast<int>(state.range(0)));
  {
    // The first text of this size takes its pages from the system.
    CXMLParameters warmUp = wholeSchedule();
    control->ExportXML(warmUp);
  }
  for (auto _ : state) {
    CXMLParameters options = wholeSchedule();
    if (!control->ExportXML(options)) state.SkipWithError("export failed");
    benchmark::DoNotOptimize(options.XMLString().size());
  }
  if (prompts().messageCount() != 0) state.SkipWithError("a message box was shown");
  state.SetItemsProcessed(state.iterations() * control->ScheduleItems()->Count());
}
BENCHMARK(BM_ScheduleFile_Export)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// That text read into a control without appointments, with overlap groups kept as they are read.
// Items are appointments. PerItemTo10000 (rows above 10000) is how many times longer an item takes
// here than in an import of 10000: the best of a few imports of each size, timed in turns, so that
// a change of the CPU's speed between the two (this happens on shared machines) does not land on
// one size only.
static void BM_ScheduleFile_Import(benchmark::State& state) {
  benchApplication();
  prompts();
  keepFreedMemory();
  const int size = static_cast<int>(state.range(0));
  CXMLParameters options = wholeSchedule();
  qint64 count = 0;
  {
    const auto source = filledControl(size);
    source->ExportXML(options);
    count = source->ScheduleItems()->Count();
  }
  // The first import of this size takes its pages from the system.
  emptyControl(size)->ImportXML(options);
  if (size > kSmallImport) {
    const CXMLParameters small = savedText(kSmallImport);
    importSeconds(small, kSmallImport);
    double largeSeconds = 1e9, smallSeconds = 1e9;
    for (int round = 0; round < 3; ++round) {
      largeSeconds = std::min(largeSeconds, importSeconds(options, size));
      smallSeconds = std::min(smallSeconds, importSeconds(small, kSmallImport));
    }
    state.counters["PerItemTo10000"] = (largeSeconds / double(count)) / (smallSeconds / double(kSmallImport));
  }
  std::size_t peak = 0, held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto control = emptyControl(static_cast<int>(state.range(0)));
    const std::size_t before = counting::heldBytes();
    counting::resetPeak();
    state.ResumeTiming();
    if (!control->ImportXML(options)) state.SkipWithError("import failed");
    state.PauseTiming();
    peak = counting::peakBytes() - before;
    held = counting::heldBytes() - before;
    if (control->ScheduleItems()->Count() != count) state.SkipWithError("not every appointment was read");
    control.reset();
    state.ResumeTiming();
  }
  if (prompts().messageCount() != 0) state.SkipWithError("a message box was shown");
  state.SetItemsProcessed(state.iterations() * count);
  // The heap at its highest during the import, and what the loaded schedule holds after it.
  state.counters["PeakBytes"] = double(peak);
  state.counters["HeldBytes"] = double(held);
  state.counters["PeakToHeld"] = held ? double(peak) / double(held) : 0.0;
}
BENCHMARK(BM_ScheduleFile_Import)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
