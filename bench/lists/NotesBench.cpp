// The notes list: a host adding notes one at a time to a shown control, each appended to the list
// and made its selected item. Every note should cost the same at 1000 and at 10000 notes.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchSupport.h"
#include "mvschedule/lists/notes/CNoteCol.h"
#include "mvschedule/lists/notes/Notes.h"

namespace {

void BM_Notes_Add(benchmark::State& state) {
  keepFreedMemory();
  benchApplication();
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto control = std::make_unique<Notes>();
    control->resize(400, 300);
    control->show();
    QApplication::processEvents();
    CNoteCol& notes = *control->NoteCollection();
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) notes.Add(QStringLiteral("Call customer %1 about the quote").arg(i));
    // Whatever the list put off until the window system asks for a picture.
    QApplication::processEvents();
    state.PauseTiming();
    if (notes.Count() != n || !control->SelectedItem() || control->SelectedItem()->Index() != n)
      state.SkipWithError("the last note added is not the selected one");
    control.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Notes_Add)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
