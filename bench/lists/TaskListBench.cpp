#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include "bench/BenchSupport.h"
#include "mvschedule/lists/tasks/CTaskCol.h"
#include "mvschedule/lists/tasks/CTaskColumnCol.h"
#include "mvschedule/lists/tasks/CTaskItemCol.h"
#include "mvschedule/lists/tasks/TaskList.h"
#include "mvschedule/model/xml/CXMLTaskParameters.h"
#include "platform/ScriptedPrompt.h"

namespace {

mv::ScriptedPrompt& prompts() {
  static mv::ScriptedPrompt prompt;
  static mv::ScopedPromptService scope(&prompt);
  return prompt;
}

// A shown-size list with three columns.
std::unique_ptr<TaskList> makeList() {
  auto list = std::make_unique<TaskList>();
  list->resize(500, 400);
  list->Columns()->Add("Subject", ctText);
  list->Columns()->Add("Due", ctDate);
  list->Columns()->Add("At", ctTime);
  return list;
}

void fill(TaskList& list, int count) {
  const bool redraw = list.AutoRedraw();
  list.setAutoRedraw(false);
  for (int i = 0; i < count; ++i) {
    auto task = list.Tasks()->Add();
    task->TaskItems()->Item(1)->setText(QStringLiteral("Call customer %1 about the quote").arg(i));
    task->TaskItems()->Item(2)->setText(QStringLiteral("2026-03-04"));
    task->setPercentComplete(i % 3 == 0 ? 100 : 0);
  }
  list.setAutoRedraw(redraw);
}

// The document of count tasks as a list exports it.
QString documentOf(int count) {
  auto list = makeList();
  fill(*list, count);
  CXMLTaskParameters options;
  list->ExportXML(options);
  return options.XMLString();
}

}  // namespace

// An XML text of state.range(0) tasks read into an empty list. Items are tasks.
static void BM_TaskList_Import(benchmark::State& state) {
  benchApplication();
  keepFreedMemory();
  prompts();
  const int count = static_cast<int>(state.range(0));
  const QString text = documentOf(count);
  auto list = makeList();
  for (auto _ : state) {
    state.PauseTiming();
    list->Tasks()->Clear();
    state.ResumeTiming();
    CXMLTaskParameters options;
    options.setXMLString(text);
    list->ImportXML(options);
  }
  if (list->Tasks()->Count() != count) state.SkipWithError("not every task was read");
  if (prompts().messageCount() != 0) state.SkipWithError("a message box was shown");
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TaskList_Import)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Clear of a list of state.range(0) tasks. Items are tasks.
static void BM_TaskList_Clear(benchmark::State& state) {
  benchApplication();
  keepFreedMemory();
  prompts();
  const int count = static_cast<int>(state.range(0));
  auto list = makeList();
  for (auto _ : state) {
    state.PauseTiming();
    fill(*list, count);
    state.ResumeTiming();
    list->Tasks()->Clear();
  }
  if (list->Tasks()->Count() != 0) state.SkipWithError("tasks were left");
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TaskList_Clear)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Down and Up in turn on a task in the middle of a list of state.range(0) tasks: each key selects
// the next task, scrolls it into view and repaints. Items are keys.
static void BM_TaskList_KeyDown(benchmark::State& state) {
  benchApplication();
  keepFreedMemory();
  prompts();
  const int count = static_cast<int>(state.range(0));
  auto list = makeList();
  fill(*list, count);
  list->setSelectedItem(list->Tasks()->Item(count / 2));
  QWidget* canvas = list->canvas();
  bool down = true;
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(canvas, &press);
    down = !down;
  }
  if (!list->SelectedItem()) state.SkipWithError("the selection was lost");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TaskList_KeyDown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A repaint of a 1024 x 768 list whose 50 visible cells (25 tasks in two text columns) each hold
// state.range(0) characters of words on one line. Only the start of such a text can be seen, so a
// repaint costs about the same at every length. Items are cells drawn.
static void BM_TaskList_RepaintLongCells(benchmark::State& state) {
  benchApplication();
  keepFreedMemory();
  prompts();
  constexpr int kTasks = 25;
  constexpr int kColumns = 2;
  const int length = static_cast<int>(state.range(0));
  const QString words = QStringLiteral("Call the customer about the quote, the delivery date and the invoice. ");
  auto list = std::make_unique<TaskList>();
  list->resize(1024, 768);
  list->Columns()->Add("Subject", ctText, 450);
  list->Columns()->Add("Notes", ctText, 450);
  list->setAutoRedraw(false);
  for (int i = 0; i < kTasks; ++i) {
    auto task = list->Tasks()->Add();
    for (int column = 1; column <= kColumns; ++column) {
      // Each cell its own text, as a list read from a file has them.
      QString text = QStringLiteral("%1.%2 ").arg(i).arg(column);
      while (text.size() < length) text += words;
      text.truncate(length);
      task->TaskItems()->Item(column)->setText(text);
    }
  }
  list->setAutoRedraw(true);
  list->show();
  QApplication::processEvents();
  if (list->VisibleRows() < kTasks || list->VisibleCols() < kColumns) state.SkipWithError("not every cell is in view");
  for (auto _ : state) list->Refresh();
  state.SetItemsProcessed(state.iterations() * kTasks * kColumns);
}
BENCHMARK(BM_TaskList_RepaintLongCells)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
