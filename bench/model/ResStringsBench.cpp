#include <benchmark/benchmark.h>

#include "mvschedule/model/text/ResStrings.h"

// Text lookups happen on every prompt and header paint.
static void BM_ResText_Lookup(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ResText(109));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResText_Lookup);
