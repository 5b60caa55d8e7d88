// The grid's hot paths: what lies under the mouse (cell and item), whether a whole day of a room
// is free of no-drop areas, a whole repaint of a busy week, adding items to a shown grid and
// moving the pointer over it.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>

#include <QApplication>
#include <QImage>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <map>
#include <memory>

#include "bench/BenchSupport.h"
#include "mvschedule/grid/interaction/DragSource.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/tests/support/PaintedItems.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "platform/OleDate.h"

namespace {

const double kFirstDay = mv::OleDate::fromDate(QDate(2002, 1, 1));
constexpr int kRooms = 10;

// A control of 1920 x 1080 pixels in view 2 over the year 2002 with ten rooms, columns as wide as
// seven days of ten rooms need, scrolled to the middle of the year.
std::unique_ptr<Schedule> makeControl() {
  benchApplication();
  auto control = std::make_unique<Schedule>();
  ScheduleContext& d = ScheduleContext::of(*control);
  control->setAllowScrollBars(false);
  control->resize(1920, 1080);
  d.layoutChildren();
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  control->Rooms()->Clear();
  for (int i = 1; i <= kRooms; ++i) control->Rooms()->Add(QStringLiteral("Room%1").arg(i));
  d.cache.SetDirty();
  const qint32 client = d.geometry().clientWidth();
  control->setColumnWidth((client + 7 * kRooms - 1) / (7 * kRooms));
  d.cache.SetDirty();
  // The bars take their ranges from a refresh; then the middle of the year comes into view.
  control->Refresh();
  control->ShowDay(kFirstDay + 180);
  return control;
}

struct HitWorld {
  std::unique_ptr<Schedule> control;
  std::vector<QPoint> points;
  int inView = 0;
};

HitWorld& hitWorld(int items) {
  static std::map<int, HitWorld> worlds;
  HitWorld& world = worlds[items];
  if (world.control) return world;
  world.control = makeControl();
  ScheduleContext& d = ScheduleContext::of(*world.control);
  QRandomGenerator random(items);
  CScheduleCol& collection = *world.control->ScheduleItems();
  for (int i = 0; i < items; ++i) {
    const double date = kFirstDay + random.bounded(365);
    const QString room = QStringLiteral("Room%1").arg(1 + random.bounded(kRooms));
    const double start = random.bounded(46) * 30 / 1440.0;
    collection.Add(QString(), date, room, start, 30 * (1 + random.bounded(4)), QString());
  }
  world.inView = paintItemBoxes(d);
  GridGeometry& g = d.geometry();
  const int left = g.leftMarginCor();
  const int top = g.headerSize() + world.control->EventHeaderHeight();
  for (int i = 0; i < 4096; ++i)
    world.points.emplace_back(left + random.bounded(1920 - left), top + random.bounded(1080 - top));
  return world;
}

// One hit test: the day, room and time under a point and the item painted there.
void BM_Grid_HitTest(benchmark::State& state) {
  HitWorld& world = hitWorld(static_cast<int>(state.range(0)));
  Schedule& control = *world.control;
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const QPoint& p = world.points[i++ & 4095];
    benchmark::DoNotOptimize(control.GetDayFromCor(p.x(), p.y()));
    benchmark::DoNotOptimize(control.GetRoomFromCor(p.x(), p.y()));
    benchmark::DoNotOptimize(control.GetTimeFromCor(p.x(), p.y()));
    hits += control.HitTest(p.x(), p.y()) != nullptr;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["items_in_view"] = world.inView;
  state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Grid_HitTest)->Arg(10000)->Arg(100000);

// One question: is a whole day of room 1 free, at five-minute cells (288 of them), with the
// no-drop areas all in the other rooms.
void BM_Grid_EnabledArea(benchmark::State& state) {
  static std::map<int, std::unique_ptr<Schedule>> controls;
  const int count = static_cast<int>(state.range(0));
  std::unique_ptr<Schedule>& control = controls[count];
  if (!control) {
    control = makeControl();
    control->setScheduleIncrement(sch05Minute);
    QRandomGenerator random(count);
    for (int i = 0; i < count; ++i) {
      const QString room = QStringLiteral("Room%1").arg(2 + random.bounded(kRooms - 1));
      control->NoDropAreas()->Add(kFirstDay + random.bounded(365), room, random.bounded(1380) / 1440.0, 60);
    }
  }
  const double date = kFirstDay + 180;
  bool enabled = true;
  for (auto _ : state) enabled = control->IsEnabledAreaByValues(date, 1, -1, 0) && enabled;
  if (!enabled) state.SkipWithError("room 1 has no areas");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Grid_EnabledArea)->Arg(100)->Arg(1000);

// About 2000 items in the week of ten rooms in view (days 180 to 186) and the rest spread over the
// other days of the year.
void addWeekInView(CScheduleCol& collection, int items) {
  QRandomGenerator random(items);
  constexpr int kInView = 2000;
  for (int i = 0; i < items; ++i) {
    const int day = i < kInView ? 180 + random.bounded(7) : [&] {
      const int other = random.bounded(358);
      return other < 180 ? other : other + 7;
    }();
    const QString room = QStringLiteral("Room%1").arg(1 + random.bounded(kRooms));
    const double start = random.bounded(44) * 30 / 1440.0;
    collection.Add(QString(), kFirstDay + day, room, start, 30 * (1 + random.bounded(4)),
                   QStringLiteral("Customer %1\nFollow-up").arg(i));
  }
}

// Keeps the program on the CPU it runs on now. The virtual CPUs of the machines these run on
// differ in speed by up to two times, more by where the host places them than by what else runs on
// them: a week repainted at one size on one CPU and at the other size on another would compare
// the CPUs.
void stayOnThisCpu() {
  static const bool pinned = [] {
    const int cpu = sched_getcpu();
    if (cpu < 0) return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
  }();
  (void)pinned;
}

// A week of ten rooms in view holding the items of addWeekInView: a repaint should cost what is in
// view.
struct RepaintWorld {
  std::unique_ptr<Schedule> control;
  std::vector<QRect> boxes;  // the painted items' boxes after one repaint
};

RepaintWorld& repaintWorld(int items) {
  static std::map<int, RepaintWorld> worlds;
  RepaintWorld& world = worlds[items];
  if (world.control) return world;
  world.control = makeControl();
  addWeekInView(*world.control->ScheduleItems(), items);
  world.control->Refresh();
  for (const auto& item : *world.control->ScheduleItems()) {
    auto box = item->Coordinates().FirstObject();
    if (box && box->Left() != CMoreApptCorCol::kOffScreen)
      world.boxes.emplace_back(QPoint(box->Left(), box->Top()), QPoint(box->Right() - 1, box->Bottom() - 1));
  }
  return world;
}

// One whole repaint of the week: grid, bars, every item in view with its text; one item per
// repaint.
void BM_Grid_Repaint_Week(benchmark::State& state) {
  stayOnThisCpu();
  RepaintWorld& world = repaintWorld(static_cast<int>(state.range(0)));
  for (auto _ : state) world.control->Refresh();
  state.SetItemsProcessed(state.iterations());
  state.counters["items_in_view"] = double(world.boxes.size());
}
BENCHMARK(BM_Grid_Repaint_Week)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor under a repaint: the same item boxes filled with QPainter::fillRect alone, on an image
// of the surface's size.
// RepaintToFill is how many times longer one repaint of the same week takes than one such fill,
// the best of each: the two are timed in turns, so both see the machine as it is at that moment
// (a load that comes and goes, the caches another program left), and the first rounds, which
// find the caches holding another world, only warm up.
void BM_Grid_FillBaseline(benchmark::State& state) {
  stayOnThisCpu();
  RepaintWorld& world = repaintWorld(static_cast<int>(state.range(0)));
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  auto fill = [&] {
    QPainter painter(&image);
    for (const QRect& box : world.boxes) painter.fillRect(box, Qt::white);
  };
  auto seconds = [](auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  double repaintSeconds = 1e9;
  double bestFillSeconds = 1e9;
  for (int round = 0; round < 20; ++round) {
    repaintSeconds = std::min(repaintSeconds, seconds([&] { world.control->Refresh(); }));
    bestFillSeconds = std::min(bestFillSeconds, seconds(fill));
  }
  for (auto _ : state) fill();
  state.SetItemsProcessed(state.iterations());
  state.counters["items_in_view"] = double(world.boxes.size());
  state.counters["RepaintToFill"] = repaintSeconds / bestFillSeconds;
}
BENCHMARK(BM_Grid_FillBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- Interaction ----

// Items added one by one to a shown control that repaints for them (AutoRedraw on): the relays
// queue one repaint for the whole batch, so the cost per item stays flat as the count grows. The
// batch ends with that repaint; emptying the control between runs is not measured.
void BM_Grid_AddWithRedraw(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::unique_ptr<Schedule> control = makeControl();
  control->show();
  QCoreApplication::processEvents();
  CScheduleCol& collection = *control->ScheduleItems();
  QRandomGenerator random(count);
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      const double date = kFirstDay + random.bounded(365);
      const QString room = QStringLiteral("Room%1").arg(1 + random.bounded(kRooms));
      collection.Add(QString(), date, room, random.bounded(46) * 30 / 1440.0, 30 * (1 + random.bounded(4)),
                     QStringLiteral("Customer %1").arg(i));
    }
    QCoreApplication::processEvents();
    state.PauseTiming();
    collection.setSuppressEvents(true);
    collection.Clear();
    collection.setSuppressEvents(false);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Grid_AddWithRedraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A shown control with AutoHilite and bubble tips on and the keyboard focus on its grid, holding
// the items of addWeekInView.
struct HoverWorld {
  std::unique_ptr<Schedule> control;
  std::vector<QPoint> points;
};

HoverWorld& hoverWorld(int items) {
  // Never destroyed, like the application: a shown window cannot be closed once Qt is ending.
  static auto* worlds = new std::map<int, HoverWorld>;
  HoverWorld& world = (*worlds)[items];
  if (world.control) return world;
  world.control = makeControl();
  Schedule& control = *world.control;
  control.setAutoHilite(true);
  control.setAllowBubbleTips(true);
  control.show();
  QApplication::setActiveWindow(&control);
  ScheduleContext& d = ScheduleContext::of(control);
  d.picScreen->setFocus();
  addWeekInView(*control.ScheduleItems(), items);
  QCoreApplication::processEvents();
  QRandomGenerator random(items);
  GridGeometry& g = d.geometry();
  const int left = g.leftMarginCor();
  const int top = g.headerSize() + control.EventHeaderHeight();
  const QSize surface = d.picScreen->size();
  for (int i = 0; i < 4096; ++i)
    world.points.emplace_back(left + random.bounded(surface.width() - left), top + random.bounded(surface.height() - top));
  return world;
}

// One pointer move over the grid: the item under it, its tip, the highlight moving to it (or off
// the last one), the sizing pointer at its edges.
void BM_Grid_HoverMove(benchmark::State& state) {
  HoverWorld& world = hoverWorld(static_cast<int>(state.range(0)));
  QWidget* surface = ScheduleContext::of(*world.control).picScreen;
  std::size_t i = 0;
  for (auto _ : state) {
    const QPoint& p = world.points[i++ & 4095];
    QMouseEvent move(QEvent::MouseMove, p, surface->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Grid_HoverMove)->Arg(10000)->Arg(100000);

// One move of an item dragged over the grid: the drop effect, the enabled cells under the item,
// the drag tip and the outline at the would-be place.
void BM_Grid_DragOver(benchmark::State& state) {
  HoverWorld& world = hoverWorld(static_cast<int>(state.range(0)));
  ScheduleContext& d = ScheduleContext::of(*world.control);
  QWidget* surface = d.picScreen;
  // The drag of the first item, as the grid starts it; the data stay for every move.
  world.control->setSelectedItem(world.control->ScheduleItems()->Item(ItemKey(1)));
  Qt::DropActions allowed;
  static std::map<int, std::unique_ptr<QMimeData>> dragged;
  std::unique_ptr<QMimeData>& data = dragged[static_cast<int>(state.range(0))];
  if (!data) data.reset(d.dragSource().begin(allowed));
  QDragEnterEvent enter(world.points[0], Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(surface, &enter);
  std::size_t i = 0;
  for (auto _ : state) {
    const QPoint& p = world.points[i++ & 4095];
    QDragMoveEvent move(p, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Grid_DragOver)->Arg(10000)->Arg(100000);
