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

// A chain of nested elements, each holding a short value beside the next: a hostile or generated
// file, which must still be written in time and space linear in its size.
static void BM_XmlDoc_WriteDeep(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  XmlDoc doc;
  XmlElement e = doc.RootElement();
  e.setName(QStringLiteral("Level"));
  for (int i = 1; i < depth; ++i) {
    e.Children().Add(QStringLiteral("Value"), QString::number(i));
    e = e.Children().Add(QStringLiteral("Level"));
  }
  for (auto _ : state) benchmark::DoNotOptimize(doc.XML());
  state.SetItemsProcessed(state.iterations() * depth);
}
BENCHMARK(BM_XmlDoc_WriteDeep)->Arg(1000)->Arg(10000);
