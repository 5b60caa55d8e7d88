#include <benchmark/benchmark.h>

#include "mvschedule/model/xml/XmlDoc.h"

namespace {

// A saved schedule shape: appointments of a few value elements each.
QString scheduleText(int elements) {
  XmlDoc doc;
  doc.RootElement().setName(QStringLiteral("MvSchedule"));
  XmlElement items = doc.RootElement().Children().Add(QStringLiteral("ScheduleItems"));
  for (int i = 0; i < elements / 4; ++i) {
    XmlElement item = items.Children().Add(QStringLiteral("Appointment"));
    item.Children().Add(QStringLiteral("Subject"), QStringLiteral("Meeting %1 & review").arg(i));
    item.Children().Add(QStringLiteral("StartDate"), QString::number(45352 + i % 30));
    item.Children().Add(QStringLiteral("Notes"), QStringLiteral("First line\r\nSecond line"));
  }
  return doc.XML();
}

}  // namespace

// Every import, paste and drop of a schedule starts with this.
static void BM_XmlDoc_LoadText(benchmark::State& state) {
  const QString text = scheduleText(static_cast<int>(state.range(0)));
  XmlDoc doc;
  for (auto _ : state) {
    doc.Load(QString(), text);
    benchmark::DoNotOptimize(doc.RootElement());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_XmlDoc_LoadText)->Arg(1000)->Arg(10000);
