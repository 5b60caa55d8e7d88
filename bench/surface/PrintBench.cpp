#include <benchmark/benchmark.h>

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTime>
#include <memory>
#include <random>

#include "bench/surface/CountingAllocator.h"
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

// View 0 over `days` days from the first of 2026 with ten rooms and `perDay` appointments a day
// in working hours.
std::unique_ptr<Schedule> filledControl(int days, int perDay) {
  auto control = std::make_unique<Schedule>(mv::PropertyBag());
  control->resize(1000, 700);
  control->SetMinMaxDate(kFirstDay, kFirstDay + 364);
  for (int i = 1; i <= 10; ++i) control->Rooms()->Add(QStringLiteral("Room %1").arg(i));
  CScheduleCol& items = *control->ScheduleItems();
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> quarterOf(32, 68), lengthOf(1, 8), roomOf(1, 10);
  for (int d = 0; d < days; ++d)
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
  auto control = filledControl(kDays, perDay);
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

// View 2 with ten rooms over the whole day (24 hours) of every day of 2026.
std::unique_ptr<Schedule> yearControl(int perDay) {
  auto control = filledControl(365, perDay);
  control->setStartTime(QStringLiteral("00:00"));
  control->setDayLength(24);
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  return control;
}

// Prints `days` days from the first of the year to a PDF file; the pages printed, or -1.
qint64 printDays(Schedule& control, int days, const QString& file) {
  CPrinterParameter parameters;
  parameters.setPaperSize(sppcA4);
  parameters.setOutputFileName(file);
  qint64 pages = 0;
  QObject scope;
  QObject::connect(&control, &Schedule::PrintPageDone, &scope, [&pages](qint32, qint32, qint32, bool&) { ++pages; });
  const QVariant first(mv::OleDate::toDate(kFirstDay));
  const QVariant last(mv::OleDate::toDate(kFirstDay + days - 1));
  return control.GoPrint(first, last, QTime(0, 0), QTime(0, 0), &parameters) ? pages : -1;
}

// A year of view 2, ten rooms by 24 hours, printed to PDF: PeakBytes is the most the heap held
// above the loaded schedule while printing (the frames are drawn as their pages print, so it does
// not grow with the stretch: MonthPeakBytes is January's), PerPageToMonth the time per page
// against that of printing January.
void BM_Print_YearView2(benchmark::State& state) {
  benchApplication();
  keepFreedMemory();
  prompts();
  auto control = yearControl(int(state.range(0)));
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("year.pdf"));
  // A first day printed unmeasured, so January's figures carry no first-use costs (fonts, PDF).
  printDays(*control, 1, file);
  QElapsedTimer clock;
  const std::size_t loaded = counting::heldBytes();
  counting::resetPeak();
  clock.start();
  const qint64 monthPages = printDays(*control, 31, file);
  const double monthPerPage = double(clock.nsecsElapsed()) / double(std::max<qint64>(1, monthPages));
  const std::size_t monthPeak = counting::peakBytes() - loaded;
  qint64 pages = 0;
  std::size_t peak = 0;
  double yearPerPage = 0;
  for (auto _ : state) {
    const std::size_t before = counting::heldBytes();
    counting::resetPeak();
    clock.restart();
    pages = printDays(*control, 365, file);
    yearPerPage = double(clock.nsecsElapsed()) / double(std::max<qint64>(1, pages));
    peak = counting::peakBytes() - before;
    if (pages < 0) state.SkipWithError("not printed");
  }
  if (monthPages < 0) state.SkipWithError("January not printed");
  if (prompts().messageCount() > 0) state.SkipWithError("an error box was shown");
  state.SetItemsProcessed(state.iterations() * pages);
  state.counters["pages"] = double(pages);
  state.counters["PeakBytes"] = double(peak);
  state.counters["MonthPeakBytes"] = double(monthPeak);
  state.counters["per_page"] = yearPerPage / 1e9;  // seconds
  state.counters["PerPageToMonth"] = yearPerPage / monthPerPage;
}
BENCHMARK(BM_Print_YearView2)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
