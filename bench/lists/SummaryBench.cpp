/*
 * Times whole repaints of a summary over a schedule that is filled once, before the loop, so
 * Refresh alone is measured. The checks around the loop mark the run as failed if the appointment
 * count or the day range is off or a message box was shown, so a figure stands for the intended
 * load.
 */
#include <benchmark/benchmark.h>

#include <QDate>
#include <memory>

#include "bench/BenchSupport.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/lists/summary/ScheduleSummary.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CRoomEl.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"

namespace {

// Both objects are static, so the prompt service stays installed until the program ends. The scope
// points to the prompt and is built after it, so it is also destroyed first.
mv::ScriptedPrompt& prompts() {
  static mv::ScriptedPrompt prompt;
  static mv::ScopedPromptService scope(&prompt);
  return prompt;
}

// A year of 08:00-17:00 days, 200 providers and `count` appointments spread evenly over the days
// and providers, each 30 to 120 minutes long.
std::unique_ptr<Schedule> busySchedule(int count) {
  auto schedule = std::make_unique<Schedule>();
  schedule->setAutoRedraw(false);
  const double first = mv::OleDate::fromDate(QDate(2026, 1, 1));
  // The last day is included: offsets 0 to 364 make the 365 days that are checked after the loop.
  schedule->SetMinMaxDate(first, first + 364);
  schedule->setStartTime(QStringLiteral("08:00"));
  schedule->setDayLength(9);
  for (int p = 1; p <= 200; ++p) schedule->Providers()->Add(QStringLiteral("Provider %1").arg(p));
  const QString room = schedule->Rooms()->Count() > 0 ? schedule->Rooms()->Item(1)->Name() : QString();
  for (int i = 0; i < count; ++i) {
    // 7919 shares no factor with 365, so 365 appointments in a row land on 365 different days; i =
    // 1 gives offset 254.
    const double day = first + (i * 7919) % 365;
    // Starts run from 08:00 to 15:30 in half hours; with the lengths paired to them below, none
    // ends after 16:30.
    const double time = (8 * 60 + 30 * ((i * 31) % 16)) / 1440.0;
    auto item = schedule->ScheduleItems()->Add(QString(), day, room, time, 30 * (1 + i % 4), QStringLiteral("busy"));
    if (item) item->setProvider(QStringLiteral("Provider %1").arg(1 + (i * 13) % 200));
  }
  return schedule;
}

}  // namespace

// One whole repaint of a summary of 1200 x 800 pixels over the schedule. Items are appointments.
static void BM_Summary_Repaint(benchmark::State& state) {
  benchApplication();
  keepFreedMemory();
  prompts();
  const int count = static_cast<int>(state.range(2));
  const std::unique_ptr<Schedule> schedule = busySchedule(count);
  if (schedule->ScheduleItems()->Count() != count) state.SkipWithError("not every appointment was added");
  ScheduleSummary summary;
  summary.resize(1200, 800);
  summary.setScheduleObject(schedule.get());
  for (auto _ : state) summary.Refresh();
  if (summary.Columns().dayCount() != state.range(0)) state.SkipWithError("the range is not a year");
  if (prompts().messageCount() != 0) state.SkipWithError("a message box was shown");
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Summary_Repaint)->Args({365, 200, 2000})->Args({365, 200, 20000})->Unit(benchmark::kMillisecond);
