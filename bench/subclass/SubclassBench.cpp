#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "mvsubclass/Subclass.h"

namespace {

// state.range(0) widgets, each hooked by a control that reports only the mouse wheel.
struct HookedWidgets {
  explicit HookedWidgets(int count) {
    for (int i = 0; i < count; ++i) {
      widgets.push_back(std::make_unique<QWidget>());
      controls.push_back(std::make_unique<mv::Subclass>());
      controls.back()->setAllEvents(false);
      controls.back()->Messages()->Add(mv::WM_MOUSEWHEEL);
      controls.back()->sethWnd(widgets.back().get());
    }
  }
  ~HookedWidgets() {
    for (auto& c : controls) c->sethWnd(nullptr);
  }
  std::vector<std::unique_ptr<QWidget>> widgets;
  std::vector<std::unique_ptr<mv::Subclass>> controls;
};

}  // namespace

// Every event of every hooked widget passes the filter: its cost must not grow with the hook table.
static void BM_Subclass_UnreportedMessage(benchmark::State& state) {
  benchApplication();
  HookedWidgets hooked(static_cast<int>(state.range(0)));
  QWidget* target = hooked.widgets.back().get();
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  for (auto _ : state) QCoreApplication::sendEvent(target, &move);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Subclass_UnreportedMessage)->Arg(10)->Arg(1000);

// A reported message: filter, generic event, decoding and the typed event.
static void BM_Subclass_ReportedMessage(benchmark::State& state) {
  benchApplication();
  HookedWidgets hooked(static_cast<int>(state.range(0)));
  mv::Subclass* control = hooked.controls.back().get();
  control->Messages()->Add(mv::WM_MOUSEMOVE);
  int moves = 0;
  QObject::connect(control, &mv::Subclass::MouseMove, [&moves](int, int, int, int) { ++moves; });
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  for (auto _ : state) QCoreApplication::sendEvent(hooked.widgets.back().get(), &move);
  benchmark::DoNotOptimize(moves);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Subclass_ReportedMessage)->Arg(10)->Arg(1000);
