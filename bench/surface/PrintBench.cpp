#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>
#include <QTime>
#include <memory>
#include <random>

#include "bench/surface/SurfaceBench.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/OleDate.h"
#include "platform/PropertyBag.h"

namespace {

const double kFirstDay = mv::OleDate::fromDate(QDate(2026, 1, 1));
constexpr int kDays = 31;

// View 0 over a month with ten rooms and `perDay` appointments a day in working hours.
std::unique_ptr<Schedule> monthControl(int perDay) {
  auto control = std::make_unique<Schedule>(mv::PropertyBag());
  control->resize(1000, 700);
  control->SetMinMaxDate(kFirstDay, kFirstDay + 364);
  for (int i = 1; i <= 10; ++i) control->Rooms()->Add(QStringLiteral("Room %1").arg(i));
  CScheduleCol& items = *control->ScheduleItems();
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> quarterOf(32, 68), lengthOf(1, 8), roomOf(1, 10);
  for (int d = 0; d < kDays; ++d)
    for (int i = 0; i < perDay; ++i)
      items.Add(QString(), kFirstDay + d, QStringLiteral("Room %1").arg(roomOf(rng)), quarterOf(rng) / 96.0,
                15 * lengthOf(rng), QStringLiteral("Visit %1/%2").arg(d).arg(i));
  return control;
}

void BM_Print_MonthToPdf(benchmark::State& state) {
  benchApplication();
  keepFreedMemory();
  prompts();
  const int perDay = int(state.range(0));
  auto control = monthControl(perDay);
  QTemporaryDir folder;
  CPrinterParameter parameters;
  parameters.setPaperSize(sppcA4);
  parameters.setOutputFileName(folder.filePath(QStringLiteral("month.pdf")));
  qint64 pages = 0;
  control->connect(control.get(), &Schedule::PrintPageDone,
                   [&pages](qint32, qint32, qint32, bool&) { ++pages; });
  const QVariant first(mv::OleDate::toDate(kFirstDay));
  const QVariant last(mv::OleDate::toDate(kFirstDay + kDays - 1));
  for (auto _ : state) {
    if (!control->GoPrint(first, last, QTime(8, 0), QTime(18, 0), &parameters)) state.SkipWithError("not printed");
  }
  if (prompts().messageCount() > 0) state.SkipWithError("an error box was shown");
  state.SetItemsProcessed(state.iterations() * perDay * kDays);
  state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
  state.counters["per_page"] =
      benchmark::Counter(double(pages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);  // seconds
}
BENCHMARK(BM_Print_MonthToPdf)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
