// The next free slot in a busy month: ten rooms of April 2002 in view 2, booked to 95 % (most
// room-days keep one free half hour, one in ten two in a row, one in ten none), with the rest of
// the items held elsewhere in the year. Each call looks for an hour from a start spread over the
// month, so it scans about ten room-days; the items held outside the month must not slow it down.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <map>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/OleDate.h"

namespace {

constexpr int kRooms = 10;
constexpr int kMonthDays = 30;
constexpr int kSlots = 20;  // 08:00 to 18:00 in half hours
constexpr int kLongestItem = 10;
const double kYear = mv::OleDate::fromDate(QDate(2002, 1, 1));
const double kMonth = mv::OleDate::fromDate(QDate(2002, 4, 1));

QString roomName(int room) { return QStringLiteral("Room%1").arg(room); }
double slotTime(int slot) { return (8 * 60 + slot * 30) / 1440.0; }

struct SlotWorld {
  std::unique_ptr<Schedule> control;
  struct Start {
    double date;
    QString room;
  };
  std::vector<Start> starts;
  int monthItems = 0;
};

// Books the slots [from, to) of a room-day in items of at most kLongestItem slots.
int bookRun(CScheduleCol& items, double date, int room, int from, int to) {
  int made = 0;
  for (int slot = from; slot < to; slot += kLongestItem, ++made) {
    const int length = std::min(kLongestItem, to - slot);
    items.Add(QString(), date, roomName(room), slotTime(slot), length * 30, QString());
  }
  return made;
}

SlotWorld& slotWorld(int held) {
  static std::map<int, SlotWorld> worlds;
  SlotWorld& world = worlds[held];
  if (world.control) return world;
  if (!QCoreApplication::instance()) benchApplication();
  keepFreedMemory();
  world.control = std::make_unique<Schedule>();
  Schedule& control = *world.control;
  control.setViewMode(vmcNormalDayRoomTopTimeLeft);
  control.Rooms()->Clear();
  for (int room = 1; room <= kRooms; ++room) control.Rooms()->Add(roomName(room));
  control.setScheduleIncrement(sch30Minute);
  control.setStartTime(QStringLiteral("08:00"));
  control.setDayLength(10);
  CScheduleCol& items = *control.ScheduleItems();

  // The month is the same at every size.
  QRandomGenerator month(2002);
  for (int day = 0; day < kMonthDays; ++day) {
    for (int room = 1; room <= kRooms; ++room) {
      const int kind = month.bounded(10);
      const int gap = kind == 0 ? 2 : kind == 1 ? 0 : 1;
      const int at = month.bounded(kSlots - 1);
      world.monthItems += bookRun(items, kMonth + day, room, 0, gap ? at : kSlots);
      if (gap) world.monthItems += bookRun(items, kMonth + day, room, at + gap, kSlots);
    }
  }
  for (int i = 0; i < 64; ++i)
    world.starts.push_back({kMonth + month.bounded(kMonthDays), roomName(1 + month.bounded(kRooms))});

  // The rest of the items anywhere in the year but April.
  QRandomGenerator rest(held);
  for (int i = world.monthItems; i < held; ++i) {
    int day = rest.bounded(365 - kMonthDays);
    if (kYear + day >= kMonth) day += kMonthDays;
    items.Add(QString(), kYear + day, roomName(1 + rest.bounded(kRooms)), slotTime(rest.bounded(kSlots - 4)),
              30 * (1 + rest.bounded(4)), QString());
  }
  return world;
}

void BM_Grid_NextFreeSlot(benchmark::State& state) {
  SlotWorld& world = slotWorld(static_cast<int>(state.range(0)));
  std::size_t next = 0;
  qint64 found = 0;
  for (auto _ : state) {
    const SlotWorld::Start& start = world.starts[next++ % world.starts.size()];
    auto answer = world.control->GetNextFreeSlot(QString(), start.date, start.room, slotTime(0), 60);
    found += answer ? 1 : 0;
    benchmark::DoNotOptimize(answer);
  }
  if (found != static_cast<qint64>(state.iterations())) state.SkipWithError("a search found nothing");
  state.SetItemsProcessed(state.iterations());
  state.counters["month_items"] = world.monthItems;
}
BENCHMARK(BM_Grid_NextFreeSlot)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
