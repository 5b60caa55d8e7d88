#include <benchmark/benchmark.h>

#include <QPushButton>

#include "bench/surface/SurfaceBench.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/pages/pagRooms.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/PropertyBag.h"

// One click on the Rooms page's Add while the page holds state.range(0) rooms named "Room1" to
// "RoomN", so the new name is the one after all of them; the page is loaded again between clicks,
// untimed. A click costs time linear in the rooms held: items are those rooms.
static void BM_RoomsPage_Add(benchmark::State& state) {
  benchApplication();
  prompts();
  const int rooms = static_cast<int>(state.range(0));
  Schedule control{mv::PropertyBag()};
  control.setAutoRedraw(false);
  for (int n = 1; n <= rooms; ++n) control.Rooms()->Add(QStringLiteral("Room%1").arg(n));
  pagRooms page;
  auto* add = page.findChild<QPushButton*>(QStringLiteral("cmdAdd"));
  page.SelectionChanged({&control});
  bool added = true;
  for (auto _ : state) {
    add->click();
    state.PauseTiming();
    added = added && page.WorkingRooms().size() == rooms + 1;
    page.SelectionChanged({&control});
    state.ResumeTiming();
  }
  if (!added) state.SkipWithError("a click added no room");
  if (prompts().messageCount() != 0) state.SkipWithError("a message box was shown");
  state.SetItemsProcessed(state.iterations() * rooms);
}
BENCHMARK(BM_RoomsPage_Add)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
