#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "bench/BenchSupport.h"
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/print/KestavoReports.h"
#include "kestavo/print/Report.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/QPrinterTarget.h"

using namespace kestavo;

namespace {

// A data folder whose schedule holds `count` appointments in the week from Monday 4 March 2024,
// spread over ten consultants and the five working days.
const QString& week(int count) {
  static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
  static std::map<int, QString> paths;
  std::unique_ptr<QTemporaryDir>& folder = folders[count];
  if (!folder) {
    folder = std::make_unique<QTemporaryDir>();
    const QString data = folder->path();
    ensureDatabase(data, DbKind::Schedule);
    QList<AppointmentRow> rows;
    for (int i = 0; i < count; ++i) {
      AppointmentRow r;
      r.startDate = QDate(2024, 3, 4).addDays(i % 5);
      r.startTime = QTime(8, 0).addSecs(60 * 15 * ((i / 50) % 40));
      r.length = 60;
      r.roomname = QStringLiteral("Consultant %1").arg((i / 5) % 10);
      r.description = QStringLiteral("Customer %1\r\n12 Elm Street\r\nSpringfield, IL 62701\r\n555-0100\r\n555-0101").arg(i);
      r.roomid = r.description;
      r.subject = QStringLiteral("Customer %1").arg(i);
      rows << r;
    }
    ScheduleDb(data).store(rows);
    paths[count] = data;
  }
  return paths[count];
}

}  // namespace

// "Print All Consultants" for the week to a PDF: the rows read, laid out by consultant and day,
// and every page painted and written.
static void BM_Kestavo_PrintWeek(benchmark::State& state) {
  benchApplication();
  const int count = static_cast<int>(state.range(0));
  const QString& folder = week(count);
  const QString pdf = QDir(folder).filePath(QStringLiteral("week.pdf"));
  const ReportDesign design = scheduleReportDesign();
  CPrinterParameter settings;
  qint64 pages = 0, items = 0;
  for (auto _ : state) {
    const QList<AppointmentRow> rows = ScheduleDb(folder).loadForReport(QDate(2024, 3, 4), QDate(2024, 3, 10), std::nullopt);
    ReportLayout layout;
    if (printReport(design, scheduleReportRows(rows), *QPrinterTarget::forPdf(pdf), settings, {}, &layout) !=
        ReportOutcome::Printed) {
      state.SkipWithError("the week could not be printed");
      break;
    }
    if (rows.size() != count) {
      state.SkipWithError("the week did not print its appointments");
      break;
    }
    pages += layout.pageCount;
    items += layout.items.size();
  }
  // Report pages; the laid-out controls as a rate beside them.
  state.SetItemsProcessed(pages);
  state.counters["pages"] = static_cast<double>(pages) / static_cast<double>(std::max<qint64>(1, state.iterations()));
  state.counters["report_items_per_second"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Kestavo_PrintWeek)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
