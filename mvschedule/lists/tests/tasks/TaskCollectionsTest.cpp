/*
 * Checks how a task collection, its columns and the cells that join them stay consistent, with no
 * TaskList created here. The fixture stands in for the control: its handlers answer the tasks'
 * requests for columns and text colour, and pass column changes on to the tasks. Tests change the
 * collections through their public calls, then read back positions, counts, dirty flags, signals
 * and error boxes. Positions start at 1, and 0 stands for no position in results such as NewIndex.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "mvschedule/lists/tasks/CTaskCol.h"
#include "mvschedule/lists/tasks/CTaskColumnCol.h"
#include "mvschedule/lists/tasks/CTaskItemCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/tests/support/ModelFixture.h"

namespace {

// A task list's two collections wired as the control wires them: the tasks ask for the columns and
// the text colour, and every column change reshapes the tasks' cells.
class TaskCollections : public ModelFixture {
 protected:
  // The first two handlers answer through reference parameters, so they must run before the emit
  // returns. Connecting without a receiver object gives direct calls, which ensures that.
  TaskCollections() {
    QObject::connect(&tasks, &CTaskCol::GetColumnObjectEvent, [this](CTaskColumnCol*& c) { c = &columns; });
    QObject::connect(&tasks, &CTaskCol::GetForeColorEvent, [this](quint32& color) { color = foreColor; });
    QObject::connect(&columns, &CTaskColumnCol::UpdateSubItems, [this] { tasks.UpdateSubItems(&columns); });
  }

  // The list's tasks as their Id values, in order.
  std::vector<qint32> ids() const {
    std::vector<qint32> out;
    for (const auto& task : tasks) out.push_back(task->Id());
    return out;
  }
  // Ids run from 1 to count on each call, so on an empty list a task's Id equals its position.
  void fill(int count) {
    for (int i = 1; i <= count; ++i) tasks.Add()->setId(i);
  }

  // Read when a task asks for its colour, and different from the 0x0000FF a test gives a loose
  // task, so the two can't be confused.
  quint32 foreColor = 0x00112233;
  CTaskColumnCol columns;
  CTaskCol tasks;
};

TEST_F(TaskCollections, AddPlacesTheTaskAndReportsItsRealPosition) {
  struct Case {
    const char* name;
    int existing;
    qint32 lIndex;
    bool added;
    qint32 position;  // where the new task (Id 99) sits, and NewIndex
  };
  // Accepted positions run from 0 to count + 1, where 0 appends. With three tasks, 4 still appends
  // and 5 is refused. The position in a refused row is never compared.
  const Case cases[] = {
      {"append to empty", 0, 0, true, 1},       {"index 1 on empty", 0, 1, true, 1},
      {"index 2 on empty", 0, 2, false, 0},     {"negative", 3, -1, false, 0},
      {"count + 1 appends", 3, 4, true, 4},     {"inside", 3, 2, true, 2},
      {"first", 3, 1, true, 1},                 {"past the end", 3, 5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tasks.Clear();
    fill(c.existing);
    // Boxes add up over the whole test, so each row compares against its own starting count.
    const int boxesBefore = boxes();
    // Created after fill, so the spy counts just the one Add under test.
    QSignalSpy validated(&tasks, &CTaskCol::ValidateAdd);
    const auto task = tasks.Add(c.lIndex);
    EXPECT_EQ(task != nullptr, c.added);
    EXPECT_EQ(boxes() - boxesBefore, c.added ? 0 : 1);
    EXPECT_EQ(tasks.Count(), c.existing + (c.added ? 1 : 0));
    // A refused add announces nothing and must not leave refreshing suppressed for whatever runs
    // next.
    if (!c.added) {
      EXPECT_EQ(validated.count(), 0);
      EXPECT_FALSE(tasks.SuppressRefresh());
      continue;
    }
    // Set after Add has placed the task; 99 can't clash with the Ids from fill, which go up to 3
    // here.
    task->setId(99);
    EXPECT_EQ(task->Index(), c.position);
    EXPECT_EQ(tasks.NewIndex(), c.position);
    // Stops the test here if no signal came, since first() on an empty spy is invalid.
    ASSERT_EQ(validated.count(), 1);
    EXPECT_EQ(validated.first().first().toInt(), c.position);
    // The vector counts from 0, so position 2 is read at ids()[1].
    EXPECT_EQ(ids()[c.position - 1], 99);
  }
}

TEST_F(TaskCollections, EveryTaskKeepsOneCellPerColumn) {
  columns.Add("Subject", ctText);
  columns.Add("Due", ctDate);
  columns.Add("At", ctTime);
  const auto first = tasks.Add();
  EXPECT_EQ(first->TaskItems()->Count(), 3);
  first->TaskItems()->Item(2)->setText("second");
  columns.Add("Extra", ctText);
  const auto second = tasks.Add();
  for (const auto& task : {first, second}) EXPECT_EQ(task->TaskItems()->Count(), 4);
  // Subject, Due, At, Extra lose Extra, then Due. At moves up to position 2, where the cell text
  // "second" has stayed.
  columns.Remove(4);
  columns.Remove(2);
  EXPECT_EQ(first->TaskItems()->Count(), 2);
  // Cells keep their texts by position: the last cell goes, the second column's text stays second.
  EXPECT_EQ(first->TaskItems()->Item(2)->Text(), "second");
  EXPECT_EQ(columns.Item(2)->Caption(), "At");
  columns.Clear();
  EXPECT_EQ(first->TaskItems()->Count(), 0);
}

TEST_F(TaskCollections, ColumnCaptionsAreTrimmedUniqueKeys) {
  const auto due = columns.Add("  Due  ", ctDate);
  EXPECT_EQ(due->Caption(), "Due");
  EXPECT_EQ(due->Width(), 100);
  struct Case {
    const char* caption;
    qint32 number;
    QString text;
  };
  // "due" differs from the existing "Due" only in case and still counts as a duplicate. The codes
  // exceed the positive range of qint32, so the casts make them negative.
  const Case refused[] = {
      {"due", qint32(0x8004019Cu), "The specified name is not unique."},
      {"", qint32(0x80040000u), "The name can not be an empty string."},
      {"   ", qint32(0x80040000u), "The name can not be an empty string."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.caption);
    try {
      columns.Add(c.caption, ctText);
      ADD_FAILURE() << "accepted";
    } catch (const mv::MvError& e) {
      EXPECT_EQ(e.Number(), c.number);
      EXPECT_EQ(e.Description(), c.text);
    }
  }
  // The refused captions left no column behind.
  EXPECT_EQ(columns.Count(), 1);
  EXPECT_EQ(columns.Item(QStringLiteral("DUE")), due);
  // Lookups fail in different ways: an empty caption gives null, an unknown one throws, and a
  // number past the end gives null.
  EXPECT_EQ(columns.Item(QString()), nullptr);
  EXPECT_THROW(columns.Item(QStringLiteral("Nope")), mv::MvError);
  EXPECT_EQ(columns.Item(7), nullptr);
  // Counted over the whole test: the refused captions reach the caller as exceptions, not as a box
  // each.
  EXPECT_EQ(boxes(), 1);
  // A type number that is not accepted falls back to ctNoEdit, and a negative width becomes 0;
  // neither setter throws.
  due->setColumnType(7);
  EXPECT_EQ(due->ColumnType(), ctNoEdit);
  due->setWidth(-5);
  EXPECT_EQ(due->Width(), 0);
}

TEST_F(TaskCollections, PercentCompleteIsClampedAndDirties) {
  const auto task = tasks.Add();
  // Cleared first, so the flag checked below can only come from setting the percentage.
  task->setIsDirty(false);
  task->setPercentComplete(150);
  EXPECT_EQ(task->PercentComplete(), 100);
  EXPECT_TRUE(task->IsDirty());
  task->setPercentComplete(-5);
  EXPECT_EQ(task->PercentComplete(), 0);
  // A cell text does not make its task dirty; notes do.
  columns.Add("Subject", ctText);
  // Comes after the column is added, so reshaping the cells can't affect the check on the cell
  // text.
  tasks.setIsDirty(false);
  EXPECT_FALSE(tasks.IsDirty());
  task->TaskItems()->Item(1)->setText("x");
  EXPECT_FALSE(task->IsDirty());
  task->setNotes("n");
  EXPECT_TRUE(tasks.IsDirty());
  // Clearing the collection's flag clears its tasks' flags as well.
  tasks.setIsDirty(false);
  EXPECT_FALSE(task->IsDirty());
}

TEST_F(TaskCollections, AnInsertedTaskTakesTheListsTextColour) {
  auto loose = CTaskEl::create();
  loose->setForeColor(0x0000FF);
  tasks.AddObject(loose, 0);
  EXPECT_EQ(loose->ForeColor(), foreColor);
  EXPECT_EQ(tasks.Add()->ForeColor(), foreColor);
}

TEST_F(TaskCollections, ClearRaisesValidateDeletePerTaskAndRefreshesOnce) {
  fill(3);
  QSignalSpy deleted(&tasks, &CTaskCol::ValidateDelete);
  QSignalSpy refreshed(&tasks, &CTaskCol::GoRefreshEvent);
  tasks.Clear();
  ASSERT_EQ(deleted.count(), 3);
  // Each signal carries position 1, not 1, 2, 3, so a handler can't use the number to tell the
  // tasks apart.
  for (const auto& args : deleted) EXPECT_EQ(args.first().toInt(), 1);
  EXPECT_EQ(refreshed.count(), 1);
  EXPECT_EQ(tasks.Count(), 0);
  EXPECT_TRUE(tasks.ItemsChanged());
}

TEST_F(TaskCollections, RemovedTaskLetsGoOfItsParts) {
  fill(2);
  // This handle keeps the task readable after the list drops it. Code holding a removed task must
  // expect null cells and extras.
  const auto task = tasks.Item(1);
  QSignalSpy deleted(&tasks, &CTaskCol::ValidateDelete);
  tasks.Remove(1);
  EXPECT_EQ(deleted.count(), 1);
  EXPECT_EQ(task->Parent(), nullptr);
  EXPECT_EQ(task->Index(), 0);
  EXPECT_EQ(task->TaskItems(), nullptr);
  EXPECT_EQ(task->ExtraFields(), nullptr);
  EXPECT_EQ(task->ExtraProperties(), nullptr);
  EXPECT_EQ(tasks.NewIndex(), 0);
  // A bad position raises ValidateDelete first, then the box.
  tasks.Remove(5);
  EXPECT_EQ(deleted.count(), 2);
  EXPECT_EQ(boxes(), 1);
  EXPECT_EQ(tasks.Count(), 1);
}

TEST_F(TaskCollections, UniqueKeysAreFoundAndCollisionsDrawnAgain) {
  fill(3);
  const auto second = tasks.Item(2);
  EXPECT_EQ(tasks.GetUniqueIndex(second->UniqueKey()), 2);
  EXPECT_EQ(tasks.GetUniqueIndex(-1), 0);
  // A task that comes in with a key the list already has gets another one.
  auto twin = CTaskEl::create();
  twin->setUniqueKey(second->UniqueKey());
  // Inserting at 1 pushes the task that owns the key from 2 to 3. It keeps its key; the newcomer's
  // is the one that changes.
  tasks.AddObject(twin, 1);
  EXPECT_NE(twin->UniqueKey(), second->UniqueKey());
  EXPECT_EQ(tasks.GetUniqueIndex(second->UniqueKey()), 3);
  EXPECT_EQ(tasks.GetUniqueIndex(twin->UniqueKey()), 1);
}

TEST_F(TaskCollections, ExtraFieldDefinitionsReachEveryTask) {
  fill(2);
  tasks.setIsDirty(false);
  tasks.ExtraFields()->Add("Done", sdtBoolean);
  tasks.ExtraFields()->Add("Cost", sdtNumber);
  EXPECT_TRUE(tasks.IsDirty());
  for (const auto& task : tasks) {
    ASSERT_EQ(task->ExtraFields()->Count(), 2);
    EXPECT_EQ(task->ExtraFields()->Item(2)->DataType(), sdtNumber);
  }
  // A task added later starts with the fields already defined, not just those defined after it.
  EXPECT_EQ(tasks.Add()->ExtraFields()->Count(), 2);
  tasks.ExtraFields()->Remove(1);
  for (const auto& task : tasks) EXPECT_EQ(task->ExtraFields()->Count(), 1);
}

TEST_F(TaskCollections, CloneCopiesCellsExtrasAndValues) {
  columns.Add("Subject", ctText);
  tasks.ExtraFields()->Add("Cost", sdtNumber);
  const auto task = tasks.Add();
  task->TaskItems()->Item(1)->setText("Call");
  task->ExtraProperties()->Add("k", "v");
  task->ExtraFields()->Item(1)->setValue(12);
  task->setNotes("n");
  task->setPercentComplete(40);
  const auto copy = task->Clone();
  // The copy belongs to no list and has its own key, yet keeps its cells and extra fields.
  EXPECT_EQ(copy->Parent(), nullptr);
  EXPECT_NE(copy->UniqueKey(), task->UniqueKey());
  EXPECT_EQ(copy->TaskItems()->Item(1)->Text(), "Call");
  EXPECT_EQ(copy->ExtraProperties()->Item(1)->Value(), "v");
  EXPECT_EQ(copy->ExtraFields()->Item(1)->Value().toInt(), 12);
  EXPECT_EQ(copy->PercentComplete(), 40);
  EXPECT_TRUE(copy->IsDirty());
}

TEST_F(TaskCollections, ToStringListsCaptionsAndFormatsDates) {
  columns.Add("Subject", ctText);
  columns.Add("Due", ctDate);
  const auto task = tasks.Add();
  task->TaskItems()->Item(1)->setText("Call back");
  // Lines are joined by CR LF with none at the end, and a date cell without text prints as
  // <Unassigned>.
  EXPECT_EQ(task->toString(&columns, "ddd m/d/yy", "hh:mm AM/PM"), "Subject: Call back\r\nDue: <Unassigned>");
  // The cell holds plain text; the date format passed to toString turns 2005-03-04 into
  // 2005.03.04.
  task->TaskItems()->Item(2)->setText("2005-03-04");
  EXPECT_EQ(task->toString(&columns, "yyyy.mm.dd", "hh:mm"), "Subject: Call back\r\nDue: 2005.03.04");
}

}  // namespace
