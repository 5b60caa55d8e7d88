#include <benchmark/benchmark.h>

#include "bench/surface/SurfaceBench.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/SchedulePropertyBag.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/PropertyBag.h"

namespace {

mv::PropertyBag bagWithRooms(int count) {
  mv::PropertyBag bag;
  bag.WriteProperty(QStringLiteral("RoomCount"), count);
  for (int n = 1; n <= count; ++n)
    bag.WriteProperty(QStringLiteral("RoomName(%1)").arg(n), QStringLiteral("Treatment room %1").arg(n));
  return bag;
}

}  // namespace

// A loaded control reads its bag again: every key of the table, then state.range(0) rooms in
// place of those it had. Items are rooms.
static void BM_PropertyBag_ReadRooms(benchmark::State& state) {
  benchApplication();
  prompts();
  const int rooms = static_cast<int>(state.range(0));
  const mv::PropertyBag bag = bagWithRooms(rooms);
  Schedule control(bag);
  for (auto _ : state) SchedulePropertyBag(ScheduleContext::of(control)).read(bag);
  if (control.Rooms()->Count() != rooms) state.SkipWithError("not every room was read");
  if (prompts().messageCount() != 0) state.SkipWithError("a message box was shown");
  state.SetItemsProcessed(state.iterations() * rooms);
}
BENCHMARK(BM_PropertyBag_ReadRooms)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);
