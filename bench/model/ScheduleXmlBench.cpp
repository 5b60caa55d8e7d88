#include <benchmark/benchmark.h>

#include <QDate>
#include <algorithm>
#include <chrono>
#include <memory>
#include <pugixml.hpp>
#include <random>

#include "bench/BenchSupport.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "platform/OleDate.h"

namespace {

const double kFirstDay = mv::OleDate::fromDate(QDate(2026, 1, 1));

CXMLParameters options() {
  CXMLParameters p;
  p.setSaveDefaults(false);
  return p;
}

// Appointments as a schedule holds them: subject, notes, room, category, provider, name on some,
// over a year of working hours; two extra fields, filled in on every tenth item, which also
// carries an extra property.
std::unique_ptr<CScheduleCol> makeSchedule(int count) {
  auto col = std::make_unique<CScheduleCol>();
  col->ExtraFields()->Add(QStringLiteral("Budget"), sdtNumber);
  col->ExtraFields()->Add(QStringLiteral("Phone"), sdtText);
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> dayOf(0, 364), quarterOf(28, 76), lengthOf(1, 8), roomOf(1, 10), catOf(0, 4);
  for (int i = 0; i < count; ++i) {
    auto item = col->Add(QString(), kFirstDay + dayOf(rng), QStringLiteral("Room %1").arg(roomOf(rng)),
                         quarterOf(rng) / 96.0, lengthOf(rng) * 15, QString());
    item->setSubject(QStringLiteral("Meeting %1 with the project team").arg(i));
    item->setNotes(QStringLiteral("Agenda:\r\n1. Status\r\n2. Next steps"));
    item->setCategory(QStringLiteral("Category %1").arg(catOf(rng)));
    item->setProvider(QStringLiteral("Provider %1").arg(catOf(rng)));
    if (i % 3 == 0) item->setAlarm(true);
    if (i % 10 == 0) {
      item->ExtraFields()->Item(1)->setValue(QString::number(i));
      item->ExtraFields()->Item(2)->setValue(QStringLiteral("555 %1").arg(i));
      item->ExtraProperties()->Add(QStringLiteral("Floor"), QString::number(i % 7));
    }
  }
  return col;
}

QString scheduleText(int count) {
  auto col = makeSchedule(count);
  XmlDoc doc;
  col->SaveToFile(doc.RootElement(), options());
  return doc.XML();
}

// Loads the text into a new collection, as an import does; the collection is handed back so that
// its end is not timed.
std::unique_ptr<CScheduleCol> loadText(const QString& text) {
  auto col = std::make_unique<CScheduleCol>();
  XmlDoc doc;
  doc.Load(QString(), text);
  col->LoadFromFile(doc.RootElement().Children(), options());
  return col;
}

}  // namespace

// The writers of the collection and its items filling a new document. The document's text is
// XmlDoc's own work (BM_XmlDoc_*), the same for every collection.
static void BM_ScheduleXml_Save(benchmark::State& state) {
  keepFreedMemory();
  const auto col = makeSchedule(static_cast<int>(state.range(0)));
  {
    XmlDoc warmUp;  // the first document of this size takes its pages from the system
    col->SaveToFile(warmUp.RootElement(), options());
  }
  for (auto _ : state) {
    XmlDoc doc;
    col->SaveToFile(doc.RootElement(), options());
    benchmark::DoNotOptimize(doc.RootElement());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScheduleXml_Save)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor under BM_ScheduleXml_Save: the same tree of elements and texts built by pugixml alone
// (a deep copy of the saved tree into a new document). SaveToWrite is how many times longer one
// save of the collection takes.
static void BM_ScheduleXml_WriteOnly(benchmark::State& state) {
  keepFreedMemory();
  const auto col = makeSchedule(static_cast<int>(state.range(0)));
  pugi::xml_document source;
  {
    XmlDoc saved;
    col->SaveToFile(saved.RootElement(), options());
    const QByteArray utf8 = saved.XML().toUtf8();
    source.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), pugi::parse_default, pugi::encoding_utf8);
  }
  const pugi::xml_node tree = source.document_element();
  double saveSeconds = 0;
  for (int run = 0; run < 2; ++run) {  // the first run takes its pages from the system
    const auto saveStart = std::chrono::steady_clock::now();
    XmlDoc doc;
    col->SaveToFile(doc.RootElement(), options());
    saveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - saveStart).count();
  }
  const auto writeStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.append_copy(tree));
  }
  const double writeSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - writeStart).count() / state.iterations();
  state.counters["SaveToWrite"] = saveSeconds / writeSeconds;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScheduleXml_WriteOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An import: the text parsed into a document, then read into a new collection.
static void BM_ScheduleXml_Load(benchmark::State& state) {
  keepFreedMemory();
  const QString text = scheduleText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto col = loadText(text);
    state.PauseTiming();
    if (col->Count() != state.range(0)) state.SkipWithError("not every item was read");
    col.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScheduleXml_Load)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The parser alone over the same text: the floor under BM_ScheduleXml_Load. LoadToParse is how
// many times longer one full load of this text takes: the best of a few loads over the best of as
// many parses, timed in turns, so that a change of the CPU's speed between the two (this happens on
// shared machines) does not land on one side only.
static void BM_ScheduleXml_ParseOnly(benchmark::State& state) {
  keepFreedMemory();
  const QString text = scheduleText(static_cast<int>(state.range(0)));
  const QByteArray utf8 = text.toUtf8();
  const auto parse = [&] {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                                             pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8));
  };
  const auto secondsOf = [](auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  double loadSeconds = 1e9, parseSeconds = 1e9;
  for (int round = 0; round < 3; ++round) {
    std::unique_ptr<CScheduleCol> loaded;
    loadSeconds = std::min(loadSeconds, secondsOf([&] { loaded = loadText(text); }));
    loaded.reset();
    parseSeconds = std::min(parseSeconds, secondsOf(parse));
  }

  for (auto _ : state) parse();
  state.counters["LoadToParse"] = loadSeconds / parseSeconds;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScheduleXml_ParseOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

