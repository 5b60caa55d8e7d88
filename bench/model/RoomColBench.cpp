#include <benchmark/benchmark.h>

#include <QStringList>
#include <QVariant>

#include "mvschedule/model/resources/CRoomCol.h"

namespace {

QStringList roomNames(int count) {
  QStringList names;
  names.reserve(count);
  for (int i = 0; i < count; ++i) names << QStringLiteral("Room %1").arg(i);
  return names;
}

}  // namespace

// Appointments, areas and the views find their room by name on every paint and hit test.
static void BM_RoomCol_ItemByName(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const QStringList names = roomNames(count);
  CRoomCol rooms;
  for (const QString& name : names) rooms.Add(name);
  QVariantList keys;
  for (const QString& name : names) keys << QVariant(name.toUpper());
  int next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rooms.Item(keys[next]));
    if (++next == count) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoomCol_ItemByName)->Arg(512)->Arg(4096);

// Filling the rooms, as a control does when it reads its properties or a file.
static void BM_RoomCol_Add(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const QStringList names = roomNames(count);
  for (auto _ : state) {
    CRoomCol rooms;
    for (const QString& name : names) rooms.Add(name);
    benchmark::DoNotOptimize(rooms.Count());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoomCol_Add)->Arg(512)->Arg(4096);
