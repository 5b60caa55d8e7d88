#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "mvschedule/editors/appointment/ScheduleProperties.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/CAppointmentDetailCol.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/OleDate.h"

namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "bench_editors";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: Qt's own globals are gone by the time static objects die.
  static auto* app = new QApplication(argc, argv);
  return *app;
}

double date(int d) { return mv::OleDate::fromDate(QDate(2002, 3, 1).addDays(d)); }
double time(int h) { return mv::OleDate::fromTime(QTime(h, 0)); }

// A schedule control with listSize rooms, categories and providers, and an editor bound to them.
struct EditedSchedule {
  explicit EditedSchedule(int listSize) {
    control = std::make_unique<Schedule>();
    control->setViewMode(vmcNormalDayRoomTopTimeLeft);
    control->setAutoRedraw(false);
    for (int i = control->Rooms()->Count() + 1; i <= listSize; ++i) control->Rooms()->Add(QStringLiteral("Room %1").arg(i));
    for (int i = 1; i <= listSize; ++i) {
      control->Categories()->Add(QStringLiteral("Category %1").arg(i), 0xFF);
      control->Providers()->Add(QStringLiteral("Provider %1").arg(i));
    }
    editor = std::make_unique<ScheduleProperties>();
    editor->setViewMode(vmcNormalDayRoomTopTimeLeft);
    editor->setCategories(control->Categories());
    editor->setProviders(control->Providers());
    editor->setRooms(control->Rooms());
  }
  CScheduleCol& items() { return *control->ScheduleItems(); }

  std::unique_ptr<Schedule> control;
  std::unique_ptr<ScheduleProperties> editor;
};

}  // namespace

// Showing an item: the three lists are filled and the item's entries chosen, so the cost follows
// the size of the room, category and provider lists.
static void BM_Editor_LoadItem(benchmark::State& state) {
  application();
  const int size = static_cast<int>(state.range(0));
  EditedSchedule world(size);
  std::shared_ptr<CScheduleEl> shown[2] = {
      world.items().Add(QString(), date(0), QStringLiteral("Room2"), time(9), 30, QString()),
      world.items().Add(QString(), date(1), QStringLiteral("Room %1").arg(size), time(10), 60, QString())};
  shown[1]->setCategory(QStringLiteral("Category %1").arg(size));
  int next = 0;
  for (auto _ : state) {
    world.editor->setSelectedItem(shown[next]);
    next ^= 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Editor_LoadItem)->Arg(16)->Arg(4096)->Unit(benchmark::kMicrosecond);

// Saving a series edit: every item of the series is checked, then written; the cost per item must
// not grow with the series.
static void BM_Editor_SaveSeries(benchmark::State& state) {
  application();
  const int count = static_cast<int>(state.range(0));
  EditedSchedule world(16);
  auto keys = std::make_shared<CAppointmentDetailCol>();
  std::shared_ptr<CScheduleEl> first;
  for (int i = 0; i < count; ++i) {
    auto item = world.items().Add(QString(), date(i), QStringLiteral("Room1"), time(9), 30, QString());
    if (first)
      item->setGroupId(first->GroupId());
    else
      first = item;
    keys->Add(item->Index(), item->GroupId(), item->ClusterId(), item->UniqueKey());
  }
  world.editor->setUseRecurrentSeries(true);
  world.editor->setGroupApptKeys(keys);
  world.editor->setSelectedItem(first);
  auto* subject = world.editor->findChild<QLineEdit*>(QStringLiteral("txtSubject"));
  int round = 0;
  for (auto _ : state) {
    subject->setText(QStringLiteral("Series %1").arg(++round));
    if (!world.editor->Save()) state.SkipWithError("the series was not saved");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Editor_SaveSeries)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
