/*
 * Plays whole drag and drop operations inside a test, between two contact lists, within one list,
 * and between a contact list and a task list. A press arms the source's drag timer, the timer
 * starts the drag, and a scoped runner receives the QDrag and hands its mime data to the chosen
 * widget. The tests then compare both collections, the prompt text and the events the hosts
 * received. The runner and the prompt answer have to be in place before the drag starts, because
 * the drop and its question are handled while the drag is still running.
 */
#include <gtest/gtest.h>

#include <QDrag>
#include <QSignalSpy>
#include <QTimer>

#include "mvschedule/grid/interaction/DragSource.h"
#include "mvschedule/lists/tasks/CTaskCol.h"
#include "mvschedule/lists/tasks/CTaskColumnCol.h"
#include "mvschedule/lists/tasks/CTaskEl.h"
#include "mvschedule/lists/tasks/CTaskItemCol.h"
#include "mvschedule/lists/tasks/TaskList.h"
#include "mvschedule/lists/tests/contacts/ContactsFixture.h"
#include "platform/Clock.h"
#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"

namespace {

class ContactDragTest : public ContactsFixture {
 protected:
  // Presses on the card, lets the drag timer run out and drops where the runner says.
  void dragFrom(Contacts& source, const std::shared_ptr<CContactEl>& contact) {
    // CardTop is read for the press position below, so the layout is brought up to date first; a
    // contact that was just added has not been through a refresh here.
    source.Refresh();
    auto* surface = source.findChild<QWidget*>("picScreen");
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(40, contact->CardTop + 3));
    auto* timer = source.findChild<QTimer*>("Timer1");
    // A failed assertion here leaves only this helper, not the test that called it, so the calling
    // test runs on and reports its own failures too.
    ASSERT_TRUE(timer->isActive());
    // Restarting with an interval of 0 makes the timer due at the next event pass, so no test
    // waits for the real delay. The loop stops after 20 passes even if the timer stays active.
    timer->start(0);
    for (int i = 0; i < 20 && timer->isActive(); ++i) QCoreApplication::processEvents();
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(40, contact->CardTop + 3));
  }
  // Returns a runner that delivers the drag at (60, 60) of the given widget and passes on the
  // action deliver reports. The lambda copies the pointer and the keys because it outlives this
  // call. Callers keep the result in a named variable, as the runner serves drags only while it is
  // in scope.
  ScopedRunner dropOn(QWidget* target, Qt::KeyboardModifiers keys = {}) {
    return ScopedRunner([target, keys](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return deliver(target, drag.mimeData(), offered, QPoint(60, 60), keys);
    });
  }

  // The receiving list in the tests between two controls; the source is the fixture's own control.
  Contacts target;
};

TEST_F(ContactDragTest, MoveToAnotherControlAsksThereAndLeavesTheSource) {
  target.resize(434, 300);
  target.show();
  auto berg = add("Berg", 1);
  // Taken before the drag so that the contact found in the target can be matched with the one that
  // left the source.
  const qint32 key = berg->UniqueKey();
  QList<qint32> complete;
  QObject::connect(&control, &Contacts::DragComplete, [&](qint32& effect) { complete << effect; });
  QSignalSpy moved(&target, &Contacts::AfterMove);
  prompt.answer(mv::prYes);
  {
    auto runner = dropOn(target.findChild<QWidget*>("picScreen"));
    dragFrom(control, berg);
  }
  expectedBoxes = 1;
  EXPECT_EQ(prompt.lastMessage().text, "Do you wish to move the item?");
  EXPECT_EQ(prompt.lastMessage().title, "Move?");
  EXPECT_EQ(col().Count(), 0);
  ASSERT_EQ(target.ContactsCollection()->Count(), 1);
  EXPECT_EQ(target.ContactsCollection()->Item(1)->UniqueKey(), key);
  EXPECT_EQ(target.ContactsCollection()->Item(1)->Address(), "Main St 1");
  ASSERT_EQ(complete.count(), 1);
  // The effect 2 stands for a move here, the same number BeforeDrag passes as its operation for a
  // plain drag.
  EXPECT_EQ(complete[0], 2);
  EXPECT_EQ(moved.count(), 1);
  EXPECT_EQ(control.SelectedItem(), nullptr);
}

TEST_F(ContactDragTest, MovedContactIsRemovedByIdentityNotByItsKey) {
  target.show();
  auto berg = add("Berg");
  auto abel = add("Abel");
  const qint32 key = berg->UniqueKey();
  // While the drop is handled the dragged contact gets another key and another contact takes its old one.
  QObject::connect(&target, &Contacts::AfterMove, [&](std::shared_ptr<CContactEl>) {
    // Flipping the lowest bit gives a key that is sure to differ, for example 6 becomes 7. Abel
    // then carries the key Berg had when the drag began, so a source that removed by that key
    // would lose Abel instead of Berg.
    berg->setUniqueKey(key ^ 1);
    abel->setUniqueKey(key);
  });
  prompt.answer(mv::prYes);
  {
    auto runner = dropOn(target.findChild<QWidget*>("picScreen"));
    dragFrom(control, berg);
  }
  expectedBoxes = 1;
  ASSERT_EQ(col().Count(), 1);
  EXPECT_EQ(col().Item(1), abel);
}

// The drop reaches the target and the question is asked, but a No must stop both halves of the
// move: nothing is added to the target and nothing is taken from the source.
TEST_F(ContactDragTest, AnsweringNoKeepsTheContactInTheSourceOnly) {
  target.show();
  auto berg = add("Berg");
  prompt.answer(mv::prNo);
  {
    auto runner = dropOn(target.findChild<QWidget*>("picScreen"));
    dragFrom(control, berg);
  }
  expectedBoxes = 1;
  EXPECT_EQ(col().Count(), 1);
  EXPECT_EQ(target.ContactsCollection()->Count(), 0);
}

TEST_F(ContactDragTest, HostThatTurnsThePromptOffMovesWithoutAskingAndACancelKeepsBoth) {
  target.show();
  auto berg = add("Berg");
  auto abel = add("Abel");
  bool cancel = false;
  // The handler holds cancel by reference, so one connection serves both drags: Berg goes through
  // with false, then Abel is refused with true. No prompt answer is prepared, since doPrompt is
  // switched off each time.
  QObject::connect(&target, &Contacts::BeforeMove, [&](std::shared_ptr<CContactEl>, bool& doPrompt, bool& c) {
    doPrompt = false;
    c = cancel;
  });
  {
    auto runner = dropOn(target.findChild<QWidget*>("picScreen"));
    dragFrom(control, berg);
    cancel = true;
    dragFrom(control, abel);
  }
  EXPECT_EQ(col().Count(), 1);
  EXPECT_EQ(col().Item(1), abel);
  EXPECT_EQ(target.ContactsCollection()->Count(), 1);
}

TEST_F(ContactDragTest, OwnControlTakesOnlyACopyWithCtrlAndANewKey) {
  auto berg = add("Berg");
  {
    // Without Ctrl a drop on the list the contact came from changes nothing, so the count stays at
    // 1 and no question is expected.
    auto runner = dropOn(surface());
    dragFrom(control, berg);
  }
  EXPECT_EQ(col().Count(), 1);
  control.setAllowCopy(true);
  prompt.answer(mv::prYes);
  {
    auto runner = dropOn(surface(), Qt::ControlModifier);
    dragFrom(control, berg);
  }
  expectedBoxes = 1;
  EXPECT_EQ(prompt.lastMessage().text, "Do you wish to copy the item?");
  EXPECT_EQ(prompt.lastMessage().title, "Copy?");
  ASSERT_EQ(col().Count(), 2);
  // Both contacts now live in one collection, where a shared key would make lookups by key
  // ambiguous.
  EXPECT_NE(col().Item(1)->UniqueKey(), col().Item(2)->UniqueKey());
}

TEST_F(ContactDragTest, NoDropFromElsewhereWithoutInterWindowDrops) {
  target.show();
  // The switch is set on the receiving list, while the source keeps its settings; the contact must
  // stay where it was.
  target.setAllowInterWindowDrop(false);
  auto berg = add("Berg");
  {
    auto runner = dropOn(target.findChild<QWidget*>("picScreen"));
    dragFrom(control, berg);
  }
  EXPECT_EQ(col().Count(), 1);
  EXPECT_EQ(target.ContactsCollection()->Count(), 0);
}

TEST_F(ContactDragTest, BeforeDragCancelStartsNoDrag) {
  auto berg = add("Berg");
  QObject::connect(&control, &Contacts::BeforeDrag, [](qint32, qint32 operation, bool& cancel) {
    EXPECT_EQ(operation, 2);
    cancel = true;
  });
  bool ran = false;
  // Only records that a drag got this far. The press still arms the timer, which dragFrom asserts,
  // so the cancel must take effect between the press and the start of the drag.
  ScopedRunner runner([&](QDrag&, Qt::DropActions, Qt::DropAction) {
    ran = true;
    return Qt::IgnoreAction;
  });
  dragFrom(control, berg);
  EXPECT_FALSE(ran);
}

}  // namespace

// Between the two lists each host gets the dragged object itself.
namespace {

class ContactAndTaskDrags : public ContactDragTest {
 protected:
  ContactAndTaskDrags() {
    tasks.resize(400, 300);
    tasks.Columns()->Add("Subject", ctText);
    tasks.show();
  }
  // The order of these members matters: the scope keeps a pointer to the clock, and the task list
  // is built after the scope, so it lives entirely under the fake clock and is destroyed before
  // it.
  mv::FakeClock clock;
  mv::ScopedClock clockScope{&clock};
  TaskList tasks;
};

TEST_F(ContactAndTaskDrags, ATaskDroppedOnTheContactsReachesTheHostWithTheTask) {
  auto task = tasks.Tasks()->Add();
  task->TaskItems()->Item(1)->setText("Call Berg");
  QStringList dropped;
  QObject::connect(&control, &Contacts::DragDropTask,
                   [&](std::shared_ptr<CTaskEl> t, qint32, qint32, qint32, qint32&, bool& cancel) {
                     // A missing task or one without items is recorded as "none", so a bad drop
                     // shows up as a failed comparison and not as a crash.
                     dropped << (t && t->TaskItems()->Count() > 0 ? (*t->TaskItems()->begin())->Text() : "none");
                     // The host takes the task; the list opens no editor for a contact of its own.
                     cancel = true;
                   });
  {
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return deliver(surface(), drag.mimeData(), offered, QPoint(60, 60), {});
    });
    // Presses at mid-height of the first row: with an area top of 40 and a row height of 20 that
    // is y = 50.
    QTest::mousePress(tasks.canvas(), Qt::LeftButton, {},
                      QPoint(60, tasks.TaskAreaTop() + tasks.RowHeight() / 2));
    // The task list takes its drag delay from the fake clock, so moving it by 200 ms starts the
    // drag; this has to happen while the runner is in scope.
    clock.advanceMs(200);
  }
  EXPECT_EQ(dropped, QStringList{"Call Berg"});
}

TEST_F(ContactAndTaskDrags, AContactDroppedOnATaskListReachesItsHostWithTheContact) {
  auto berg = add("Berg", 1);
  QStringList dropped;
  QObject::connect(&tasks, &TaskList::DragDropContact,
                   [&](std::shared_ptr<CContactEl> c, DragOperationConstants, qint32, qint32, qint32&, bool&) {
                     dropped << (c ? c->NameLast() : QStringLiteral("none"));
                   });
  {
    auto runner = dropOn(tasks.canvas());
    dragFrom(control, berg);
  }
  EXPECT_EQ(dropped, QStringList{"Berg"});
  // The host only looked at the contact and left the effect alone, so the source must not treat
  // the drop as a move.
  EXPECT_EQ(col().Count(), 1);
}

}  // namespace
