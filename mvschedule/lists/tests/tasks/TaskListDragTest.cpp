/*
 * Plays whole drags between two task lists, and from or to outside data, without a real pointer. A
 * press held on the source list past its delay, measured on a fake clock, starts a drag; the
 * installed runner then delivers its data to the target list and returns the resulting action to
 * the source. Tests set permissions, keys or a callback first, run the drag, and then compare both
 * lists' tasks and their recorded events. A source removes its task after a confirmed move, while
 * a copy or a refused drop leaves it in place.
 */
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <optional>
#include <QTest>
#include <QUrl>

#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"
#include "mvschedule/lists/tests/support/TaskListFixture.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/xml/CXMLTaskParameters.h"
#include "platform/Clock.h"
#include "platform/testing/DragEvents.h"
#include "platform/testing/TipWindows.h"

using namespace Globals;

namespace {

using mv::deliver;

// The fixture's list is the source and target receives the drop; each has its own event log. The
// runner reads dropPoint, keys and beforeDrop when a drag runs, so a test can set them at any time
// before that.
class TaskListDrag : public TaskListFixture {
 protected:
  void SetUp() override {
    TaskListFixture::SetUp();
    target = std::make_unique<TaskList>();
    target->resize(400, 300);
    record(*target, targetEvents);
    for (TaskList* l : {list.get(), target.get()}) {
      l->Columns()->Add("Subject", ctText);
      l->Columns()->Add("Due", ctDate);
      l->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(l));
    }
    addTask(*list, {"first", ""});
    addTask(*list, {"second", ""});
    QObject::connect(target.get(), &TaskList::DragOverTask, target.get(),
                     [this](DragOperationConstants op, qint32, qint32, qint32& effect) {
                       targetEvents << QStringLiteral("DragOverTask %1 %2").arg(op).arg(effect);
                     });
    QObject::connect(target.get(), &TaskList::DragDropTask, target.get(),
                     [this](std::shared_ptr<CTaskEl> task, DragOperationConstants op, qint32, qint32, qint32& effect, bool&) {
                       // The dropped task may be null or have no cells, and is then logged as
                       // \"none\". The numbers after it are the operation and the effect; in
                       // DragComplete, 2 stands for a move, 1 for a copy and 0 for nothing.
                       targetEvents << QStringLiteral("DragDropTask %1 %2 %3").arg(task && task->TaskItems()->Count() > 0 ? (*task->TaskItems()->begin())->Text() : "none").arg(op).arg(effect);
                     });
    // Called in place of the system's drag loop. The action it returns is what the source list
    // learns about the outcome.
    runner.emplace([this](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      if (beforeDrop) beforeDrop();
      return deliver(target->canvas(), drag.mimeData(), offered, dropPoint, keys);
    });
  }
  void TearDown() override {
    // The runner goes first because its callback reaches into the target list, which is destroyed
    // next, before the fixture cleans up the source.
    runner.reset();
    target.reset();
    TaskListFixture::TearDown();
  }
  // The middle of a 1-based row: with a row height of 20, row 2 lies 20 + 10 = 30 below
  // TaskAreaTop. TopRow is not considered, so the list must not be scrolled.
  QPoint rowPoint(TaskList& l, qint32 row) {
    return QPoint(60, l.TaskAreaTop() + (row - 1) * l.RowHeight() + l.RowHeight() / 2);
  }
  // Holds the button on a task of the source list past the hold-to-drag delay.
  void holdToDrag(qint32 row) {
    QTest::mousePress(list->canvas(), Qt::LeftButton, {}, rowPoint(*list, row));
    // The drag runs to its end inside this call, so tests can check the result as soon as
    // holdToDrag returns.
    clock.advanceMs(200);
  }

  mv::FakeClock clock;
  // Declared after the clock it points to, so that it is destroyed before it.
  mv::ScopedClock clockScope{&clock};
  std::unique_ptr<TaskList> target;
  QStringList targetEvents;
  // Optional, so that a test can replace the runner with its own through emplace and TearDown can
  // end it early.
  std::optional<ScopedRunner> runner;
  std::function<void()> beforeDrop;
  QPoint dropPoint{100, 150};
  Qt::KeyboardModifiers keys = Qt::NoModifier;
};

TEST_F(TaskListDrag, AMovedTaskLandsInTheTargetAndLeavesTheSourceOnce) {
  target->setAllowMove(true);
  holdToDrag(2);
  ASSERT_EQ(target->Tasks()->Count(), 1);
  const auto landed = target->Tasks()->Item(1);
  EXPECT_EQ(cellsOf(*landed), QStringList({"second", ""}));
  // The task that landed is selected in the target and its editor is open, ready for typing.
  EXPECT_EQ(target->SelectedItem(), landed);
  EXPECT_TRUE(target->findChild<QLineEdit*>("txtBox")->isVisible());
  EXPECT_EQ(targetEvents.filter("Drag"), QStringList({"DragOverTask 2 2", "DragOverTask 2 2", "DragDropTask second 2 2"}));
  // The target confirmed the move: the source took its task out, and only that one.
  ASSERT_EQ(list->Tasks()->Count(), 1);
  EXPECT_EQ(cellsOf(*list->Tasks()->Item(1)), QStringList({"first", ""}));
  EXPECT_EQ(events.filter("DragComplete"), QStringList({"DragComplete 2"}));
  // The dragged task was the selected one; once it has left, the source must not go on holding it
  // as its selection.
  EXPECT_EQ(list->SelectedItem(), nullptr);
  // The temp file that carried the task is gone after the drop.
  EXPECT_TRUE(tempFiles().isEmpty());
}

// Resting on a task shows its cells in a tool tip, a window of its own that a drop over it would
// go to; the list shows it again on a move with the button held, before the hold delay is over.
// The drag starts with no tip window shown, and none shows until it is over.
TEST_F(TaskListDrag, NoTipWindowShowsWhileATaskIsDragged) {
  // A guard, because a failing ASSERT leaves the test at once and an open tip window would disturb
  // the tests after it.
  const auto closeTips = qScopeGuard([] { mv::hideTipWindows(); });
  target->setAllowMove(true);
  QWidget* canvas = list->canvas();
  const QPoint at = rowPoint(*list, 2);
  // A move over the task with the button held: what shows the list's tip.
  const auto heldMove = [&](QPoint point) {
    // The event names no button as its cause but the left one as held, which is what makes it a
    // move during a press.
    QMouseEvent held(QEvent::MouseMove, point, canvas->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &held);
  };
  std::vector<std::string> atStart, duringMoves;
  // Replaces the runner from SetUp to look at the tip windows as the drag starts and after each
  // move. It captures local variables by reference, which works because the drag ends before the
  // test body does.
  runner.emplace([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    atStart = mv::shownTipWindows();
    mv::DragSession session(target->canvas(), drag.mimeData(), offered);
    for (const QPoint point : {QPoint(100, 100), dropPoint}) {
      session.moveTo(point);
      // Should the list see the move at all, it shows no tip meanwhile.
      heldMove(at);
      for (const std::string& tip : mv::shownTipWindows()) duringMoves.push_back(tip);
    }
    return session.release();
  });
  mv::restPointer(canvas, at);
  const std::vector<std::string> resting = mv::shownTipWindows();
  ASSERT_EQ(resting.size(), 1u);
  // rfind with position 0 looks at the start of the string alone, so this tests for a prefix.
  EXPECT_EQ(resting.front().rfind("Subject: second", 0), 0u) << resting.front();

  QTest::mousePress(canvas, Qt::LeftButton, {}, at);
  // One pixel further is still the same task, and the clock has not moved, so the hold delay is
  // still running.
  heldMove(at + QPoint(1, 0));
  // A tip must be showing here, or finding none at the start of the drag would prove nothing.
  ASSERT_EQ(mv::shownTipWindows(), resting);
  clock.advanceMs(200);

  EXPECT_EQ(atStart, std::vector<std::string>());
  EXPECT_EQ(duringMoves, std::vector<std::string>());
  ASSERT_EQ(target->Tasks()->Count(), 1);
  EXPECT_EQ(cellsOf(*target->Tasks()->Item(1)), QStringList({"second", ""}));
  // Once the drag is over, resting on a task shows its tip again.
  mv::restPointer(canvas, rowPoint(*list, 1));
  const std::vector<std::string> again = mv::shownTipWindows();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again.front().rfind("Subject: first", 0), 0u) << again.front();
}

TEST_F(TaskListDrag, ACopyWithCtrlKeepsTheSourceTaskAndClearsIsDragged) {
  target->setAllowCopy(true);
  // Set before the press, since the runner passes the keys on when it delivers the drop.
  keys = Qt::ControlModifier;
  holdToDrag(1);
  ASSERT_EQ(target->Tasks()->Count(), 1);
  EXPECT_EQ(targetEvents.filter("DragDropTask"), QStringList({"DragDropTask first 3 1"}));
  ASSERT_EQ(list->Tasks()->Count(), 2);
  // The source task is marked while it is dragged. As it stays after a copy, the mark has to be
  // taken off again.
  EXPECT_FALSE(list->Tasks()->Item(1)->IsDragged());
  EXPECT_EQ(events.filter("DragComplete"), QStringList({"DragComplete 1"}));
}

TEST_F(TaskListDrag, WithoutCopyOrMoveTheDropAddsNothing) {
  // The target allows neither copy nor move by default. The drag itself still runs and completes,
  // with effect 0.
  holdToDrag(1);
  EXPECT_EQ(target->Tasks()->Count(), 0);
  EXPECT_EQ(list->Tasks()->Count(), 2);
  EXPECT_EQ(events.filter("DragComplete"), QStringList({"DragComplete 0"}));
}

TEST_F(TaskListDrag, CancellingBeforeDragOrReleasingEarlyStartsNone) {
  bool cancel = true;
  // The handler is asked before the drag starts, with a move as the operation, and its cancel flag
  // stops it.
  QObject::connect(list.get(), &TaskList::BeforeDrag, list.get(), [&](qint32, DragOperationConstants op, bool& c) {
    EXPECT_EQ(op, dragMove);
    c = cancel;
  });
  holdToDrag(1);
  QTest::mouseRelease(list->canvas(), Qt::LeftButton, {}, rowPoint(*list, 1));
  // The extra delay keeps this press from being taken as the second half of a double click.
  QTest::mousePress(list->canvas(), Qt::LeftButton, {}, rowPoint(*list, 1), QApplication::doubleClickInterval() + 10);
  clock.advanceMs(150);
  QTest::mouseRelease(list->canvas(), Qt::LeftButton, {}, rowPoint(*list, 1));
  clock.advanceMs(100);
  EXPECT_TRUE(events.filter("DragComplete").isEmpty());
}

TEST_F(TaskListDrag, AHandlerThatAddsTheTaskItselfKeepsTheListFromAddingASecond) {
  target->setAllowMove(true);
  QObject::connect(target.get(), &TaskList::DragDropTask, target.get(),
                   [this](std::shared_ptr<CTaskEl>, DragOperationConstants, qint32, qint32, qint32&, bool&) {
                     // The handler adds an empty task of its own, so the one task counted below is
                     // this one and not the dragged one.
                     target->Tasks()->Add();
                   });
  holdToDrag(1);
  EXPECT_EQ(target->Tasks()->Count(), 1);
  // No confirmation from the list: the source keeps its task.
  EXPECT_EQ(list->Tasks()->Count(), 2);
}

TEST_F(TaskListDrag, TheMovedTaskIsRemovedByIdentityNotByItsKey) {
  target->setAllowMove(true);
  // Kept outside the callback so that the object itself can be compared after the drop.
  std::shared_ptr<CTaskEl> stranger;
  beforeDrop = [&] {
    // While the drag runs the host replaces the dragged task by another that carries its key.
    const auto dragged = list->Tasks()->Item(2);
    const qint32 key = dragged->UniqueKey();
    list->Tasks()->Remove(2);
    stranger = CTaskEl::create();
    stranger->setUniqueKey(key);
    // It was dragged out of here once before and still carries the mark.
    stranger->setIsDragged(true);
    // Position 0 appends, so the stranger takes the second place that the dragged task had.
    list->Tasks()->AddObject(stranger, 0);
  };
  holdToDrag(2);
  EXPECT_EQ(target->Tasks()->Count(), 1);
  // \"first\" and the stranger remain. Had the source looked for the key or the drag mark, it
  // would have removed the stranger after the confirmed move.
  ASSERT_EQ(list->Tasks()->Count(), 2);
  EXPECT_EQ(list->Tasks()->Item(2), stranger);
}

TEST_F(TaskListDrag, APayloadNamingAPathOutsideOurTempFolderIsIgnored) {
  target->setAllowMove(true);
  const QString outside = outsideFolder() + "/sch1.tmp";
  write(outside, "<Task><TaskItems><TaskItem><Text>evil</Text></TaskItem></TaskItems></Task>");
  QMimeData data;
  // Built by hand from the same two parts as the list's own drag, a record with the file's path
  // and a marker. Moves are allowed on the target, so the path is the reason for the refusal.
  data.setData(DragFormatMimeType(TaskFileFormat), CreateByteArrayInternal(TempFileRecord(outside)));
  data.setData(DragFormatMimeType(TaskMarkerFormat), CreateByteArrayInternal(MarkerRecord()));
  EXPECT_EQ(deliver(target->canvas(), &data, Qt::MoveAction, dropPoint), Qt::IgnoreAction);
  EXPECT_EQ(target->Tasks()->Count(), 0);
  EXPECT_TRUE(targetEvents.filter("DragDropTask").isEmpty());
  // The refused file must also be left alone: neither changed nor deleted as a used temp file
  // would be. No message is shown either.
  EXPECT_EQ(contentOf(outside), QByteArray("<Task><TaskItems><TaskItem><Text>evil</Text></TaskItem></TaskItems></Task>"));
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(TaskListDrag, DroppedTaskFilesAreCopiedNeverMoved) {
  target->setAllowDragFromFile(true);
  const QString path = outsideFolder() + "/tasks.qcf";
  CXMLTaskParameters options;
  options.setFileName(path);
  ASSERT_TRUE(list->ExportXML(options));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  targetEvents.clear();
  // Both actions are offered and copy must be the answer, since a source that is told of a move
  // may delete the original file. Both tasks of the source list arrive.
  EXPECT_EQ(deliver(target->canvas(), &data, Qt::MoveAction | Qt::CopyAction, dropPoint), Qt::CopyAction);
  EXPECT_EQ(target->Tasks()->Count(), 2);
  EXPECT_TRUE(targetEvents.filter("XMLImport").isEmpty());
  EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(TaskListDrag, OtherDataIsCopiedAndBecomesAnEmptyTask) {
  QMimeData data;
  data.setText("hello");
  // Foreign data is ignored until AllowOtherDrops is set; the same drop then adds one task and
  // selects it.
  EXPECT_EQ(deliver(target->canvas(), &data, Qt::MoveAction | Qt::CopyAction, dropPoint), Qt::IgnoreAction);
  target->setAllowOtherDrops(true);
  EXPECT_EQ(deliver(target->canvas(), &data, Qt::MoveAction | Qt::CopyAction, dropPoint), Qt::CopyAction);
  ASSERT_EQ(target->Tasks()->Count(), 1);
  EXPECT_EQ(target->SelectedItem(), target->Tasks()->Item(1));
  // A disabled list refuses the drop although the setting is still on.
  target->setEnabled(false);
  EXPECT_EQ(deliver(target->canvas(), &data, Qt::MoveAction | Qt::CopyAction, dropPoint), Qt::IgnoreAction);
  EXPECT_EQ(target->Tasks()->Count(), 1);
}

TEST_F(TaskListDrag, ATaskDraggedToTheFileSystemLeavesAQcfFile) {
  list->setAllowDragToFile(true);
  QString path;
  // Acts as a file manager: it takes the file's address from the drag data and reports a copy. If
  // there is not exactly one address, path stays empty and the check for .qcf below fails.
  runner.emplace([&](QDrag& drag, Qt::DropActions, Qt::DropAction) {
    const QList<QUrl> urls = drag.mimeData()->urls();
    if (urls.size() == 1) path = urls.first().toLocalFile();
    return Qt::CopyAction;
  });
  events.clear();
  holdToDrag(2);
  ASSERT_TRUE(path.endsWith(".qcf"));
  EXPECT_TRUE(QString::fromUtf8(contentOf(path)).contains("<Text>second</Text>"));
  // The order matters: the file is fully written before the drag is reported as complete. As a
  // copy, it leaves both tasks in the list.
  EXPECT_EQ(events.filter(QRegularExpression("XML|DragComplete")),
            QStringList({"XMLExportStart", "XMLExportDone", "DragComplete 1"}));
  EXPECT_EQ(list->Tasks()->Count(), 2);
  // The list deletes the files it left for the file system when it ends.
  list.reset();
  EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
