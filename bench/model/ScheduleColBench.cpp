/*
 * Times adding, finding, indexing, clearing and removing items in a CScheduleCol, and reports the
 * memory its items take. The benchmarks share fill, which builds a collection of n items; the
 * lookup benchmarks also draw their targets beforehand through randomPositions. Where a benchmark
 * changes the collection, each iteration starts from a new one, with setup and destruction kept
 * outside the timed part.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "mvschedule/model/appointments/CScheduleCol.h"

namespace {

constexpr double kDay = 45413;  // 1 May 2024

// Resident set size of the process in bytes, from /proc/self/statm.
long long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  // Both counts are in pages, hence the multiplication by the page size below. If the file can't
  // be read they stay 0, and so does the result.
  long long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Spreads the items over 365 days and the 96 quarter hours of a day. Item 400, for example, falls
// on day offset 35 at 16/96 of a day, which is 04:00.
void fill(CScheduleCol& col, int n) {
  for (int i = 0; i < n; ++i) col.Add(QString(), kDay + i % 365, QString(), (i % 96) / 96.0, 30, QString());
}

// Positions drawn once, so each iteration does only the lookup.
std::vector<int> randomPositions(int n, int count) {
  // The fixed seed gives the same positions on every run, so results can be compared.
  QRandomGenerator rng(7);
  std::vector<int> out(static_cast<std::size_t>(count));
  // bounded(n) yields 0 to n - 1, and adding 1 turns that into the positions 1 to n. n must be
  // above 0.
  for (int& p : out) p = static_cast<int>(rng.bounded(n)) + 1;
  return out;
}

// The memory 100000 default items take, measured when the program starts, before any benchmark
// has grown the heap (freed memory would otherwise be reused and hide the cost).
double measureMemoryMb() {
  const long long before = residentBytes();
  auto col = std::make_unique<CScheduleCol>();
  for (int i = 0; i < 100000; ++i) col->Add(QString(), 0, QString(), 0, 0, QString());
  // Read while col still holds its items; after its release the difference would no longer show
  // their cost.
  const double mb = static_cast<double>(residentBytes() - before) / (1024.0 * 1024.0);
  std::printf("Resident memory of 100000 default items: %.1f MB\n", mb);
  std::fflush(stdout);
  return mb;
}
const double kMemoryMb = measureMemoryMb();

void BM_ScheduleCol_Memory(benchmark::State& state) {
  // The loop measures nothing of interest; the result is the RSS_MB counter.
  for (auto _ : state) benchmark::DoNotOptimize(kMemoryMb);
  state.counters["RSS_MB"] = kMemoryMb;
}
BENCHMARK(BM_ScheduleCol_Memory)->Iterations(1);

void BM_ScheduleCol_Add(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto col = std::make_unique<CScheduleCol>();
    state.ResumeTiming();
    fill(*col, n);
    state.PauseTiming();
    col.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ScheduleCol_Add)->Arg(10000)->Arg(100000)->MinTime(2)->Unit(benchmark::kMillisecond);

void BM_ScheduleCol_ItemByGUID(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CScheduleCol col;
  fill(col, n);
  std::vector<QString> guids;
  for (int p : randomPositions(n, 4096)) guids.push_back(col.Item(p)->GUID());
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask wraps i from 4095 back to 0. It relies on guids holding exactly 4096 entries, a
    // power of two.
    benchmark::DoNotOptimize(col.Item(guids[i++ & 4095]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScheduleCol_ItemByGUID)->Arg(10000)->Arg(100000);

void BM_ScheduleCol_Index(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CScheduleCol col;
  fill(col, n);
  std::vector<std::shared_ptr<CScheduleEl>> items;
  for (int p : randomPositions(n, 4096)) items.push_back(col.Item(p));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(items[i++ & 4095]->Index());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScheduleCol_Index)->Arg(10000)->Arg(100000);

void BM_ScheduleCol_Clear(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto col = std::make_unique<CScheduleCol>();
    fill(*col, n);
    state.ResumeTiming();
    col->Clear();
    state.PauseTiming();
    col.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ScheduleCol_Clear)->Arg(10000)->Arg(100000)->MinTime(2)->Unit(benchmark::kMillisecond);

void BM_ScheduleCol_Remove(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  constexpr int kRemovals = 1000;
  QRandomGenerator rng(11);
  for (auto _ : state) {
    state.PauseTiming();
    auto col = std::make_unique<CScheduleCol>();
    fill(*col, n);
    std::vector<int> positions;
    // Each removal shortens the collection by one, so draw k must stay within 1 to n - k. With n =
    // 10000 the last draw is from 1 to 9001. n must be at least kRemovals.
    for (int k = 0; k < kRemovals; ++k) positions.push_back(static_cast<int>(rng.bounded(n - k)) + 1);
    state.ResumeTiming();
    for (int p : positions) col->Remove(p);
    state.PauseTiming();
    col.reset();
    state.ResumeTiming();
  }
  // Counts removals, not the n items filled in, so rates for different sizes compare directly.
  state.SetItemsProcessed(state.iterations() * kRemovals);
}
BENCHMARK(BM_ScheduleCol_Remove)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
