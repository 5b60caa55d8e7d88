/*
 * Sends simulated key strokes to a Schedule control and checks what they do to items, selection
 * and scroll bars, and which events the host receives. The fixture turns the control's key signals
 * into text lines in the same log as its other events. A test sets up its state, drains that log
 * with take(), presses keys through key() and then compares the log and the model. The log
 * accumulates, so setup noise has to be drained before any exact comparison.
 */
#include <QPlainTextEdit>

#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "platform/Clock.h"

namespace {

// View 0 in 15-minute rows 20 pixels high, the host's key events logged with the others.
class Keyboard : public InteractionFixture {
 protected:
  Keyboard() {
    control->setScheduleIncrement(sch15Minute);
    control->setAllowItemResizing(ircAll);
    record();
    Schedule* c = control.get();
    // The connected lambdas each hold a copy of this one, which captures only the fixture pointer,
    // so they stay valid after the constructor's locals are gone.
    auto log = [this](QString line) { events << line; };
    QObject::connect(c, &Schedule::KeyDown, c,
                     [log](qint16& code, qint16& shift) { log(QStringLiteral("KeyDown %1 %2").arg(code).arg(shift)); });
    QObject::connect(c, &Schedule::KeyPress, c, [log](qint16& ascii) { log(QStringLiteral("KeyPress %1").arg(ascii)); });
    QObject::connect(c, &Schedule::KeyUp, c,
                     [log](qint16& code, qint16& shift) { log(QStringLiteral("KeyUp %1 %2").arg(code).arg(shift)); });
    QObject::connect(c, &Schedule::BeforeDelete, c,
                     [log](qint32 i, QString&, bool&) { log(QStringLiteral("BeforeDelete %1").arg(i)); });
  }

  // With a modifier, QTest::keyClick also presses and releases the modifier key itself, which is
  // why a Shift stroke leaves two KeyUp lines: one for the key with shift state 1, then 16 for
  // Shift with state 0.
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(control.get(), k, modifiers);
    settle();
  }
  // Empties the log last, so a test sees only what its own key raises and not the events of adding
  // and selecting.
  std::shared_ptr<CScheduleEl> selected(double date, int hour, int minute, int length) {
    auto item = add(date, hour, minute, length);
    control->setSelectedItem(item);
    settle();
    take();
    return item;
  }
  static QStringList keyEvents(const QStringList& log) { return log.filter(QRegularExpression("^Key")); }
  // Dates count whole days and times are fractions of a day, so 02:30 is 150 / 1440.0.
  static constexpr double kFirstDay = 37257;
};

TEST_F(Keyboard, ShiftDownLengthensTheSelectedItemByOneIncrement) {
  auto item = selected(kFirstDay, 2, 0, 30);
  key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(item->Length(), 45);
  // Resizing ends the key (Shift itself too): no KeyDown; the releases still reach the host.
  EXPECT_EQ(take(), (QStringList{"BeforeItemResize 1", "AfterItemResize 1", "KeyUp 40 1", "KeyUp 16 0"}));
  // Across the time axis of view 0 nothing changes.
  key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(item->Length(), 45);
  EXPECT_EQ(take(), (QStringList{"KeyUp 39 1", "KeyUp 16 0"}));
}

// The item is a single 15-minute row, so one step shorter would leave a length of 0.
TEST_F(Keyboard, ShiftUpOnOneIncrementDoesNothing) {
  auto item = selected(kFirstDay, 2, 0, 15);
  key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(item->Length(), 15);
  EXPECT_TRUE(take().filter("Resize").isEmpty());
}

TEST_F(Keyboard, ShiftWithALetterRaisesNoKeyDownWhileAnItemIsSelected) {
  selected(kFirstDay, 2, 0, 30);
  key(Qt::Key_A, Qt::ShiftModifier);
  EXPECT_TRUE(take().filter("KeyDown").isEmpty());
}

// Each case holds the item back as a mouse resize would; the host hears nothing.
TEST_F(Keyboard, KeyboardResizeObeysTheRulesOfAMouseResize) {
  struct Case {
    const char* name;
    Qt::Key key;
    std::function<void(Schedule&, CScheduleEl&)> setUp;
  };
  // Each limit lies just inside one 15-minute step from 30: growing gives 45, over the maximum of
  // 40; shrinking gives 15, under the minimum of 30; and the no-drop area covers 02:30 to 02:45,
  // exactly the row the item would grow into.
  const Case cases[] = {
      {"read-only", Qt::Key_Down, [](Schedule&, CScheduleEl& i) { i.setReadOnly(true); }},
      {"blackout", Qt::Key_Down, [](Schedule&, CScheduleEl& i) { i.setBlackOut(true); }},
      {"AllowEdit False", Qt::Key_Down, [](Schedule& c, CScheduleEl&) { c.setAllowEdit(false); }},
      {"MaxLength", Qt::Key_Down, [](Schedule&, CScheduleEl& i) { i.setMaxLength(40); }},
      {"MinLength", Qt::Key_Up, [](Schedule&, CScheduleEl& i) { i.setMinLength(30); }},
      {"no-drop area", Qt::Key_Down,
       [](Schedule& c, CScheduleEl&) { c.NoDropAreas()->Add(kFirstDay, QString(), (2 * 60 + 30) / 1440.0, 15); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one control, so whatever an earlier one changed on it is undone here. Flags
    // set on an item go away with the item.
    items().Clear();
    control->NoDropAreas()->Clear();
    control->setAllowEdit(true);
    auto item = selected(kFirstDay, 2, 0, 30);
    c.setUp(*control, *item);
    settle();
    take();
    key(c.key, Qt::ShiftModifier);
    EXPECT_EQ(item->Length(), 30);
    EXPECT_TRUE(take().filter("Resize").isEmpty());
  }
}

// By ordinal the items run 2, 3, 1. In tocOrdered Shift reverses the walk, and both directions
// wrap: 1 goes on to 2, and 2 goes back to 1. In tocAbsolute the Shift cases expect the forward
// step too, from 2 to 3. With nothing selected, either direction starts at item 2.
TEST_F(Keyboard, TabStepsFromItemToItemInBothOrders) {
  struct Case {
    TabOrderConstants order;
    Qt::KeyboardModifiers modifiers;
    int from;  // 0: nothing selected
    int to;
  };
  // Ordinals: item 1 is third, item 2 first, item 3 second.
  const Case cases[] = {
      {tocAbsolute, Qt::NoModifier, 0, 2},    {tocAbsolute, Qt::ShiftModifier, 0, 2},
      {tocAbsolute, Qt::NoModifier, 3, 1},    {tocAbsolute, Qt::ShiftModifier, 2, 3},
      {tocOrdered, Qt::NoModifier, 1, 2},     {tocOrdered, Qt::ShiftModifier, 1, 3},
      {tocOrdered, Qt::NoModifier, 3, 1},     {tocOrdered, Qt::ShiftModifier, 2, 1},
  };
  std::shared_ptr<CScheduleEl> added[] = {add(kFirstDay, 1, 0, 30), add(kFirstDay, 2, 0, 30), add(kFirstDay + 1, 1, 0, 30)};
  const int ordinals[] = {3, 1, 2};
  for (int i = 0; i < 3; ++i) added[i]->setOrderIndex(ordinals[i]);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << " shift " << (c.modifiers != Qt::NoModifier) << " from "
                                    << c.from);
    control->setTabOrder(c.order);
    // Item indexes count from 1 and the array from 0; a null item clears the selection.
    control->setSelectedItem(c.from ? added[c.from - 1] : nullptr);
    take();
    // Qt delivers Shift+Tab as Key_Backtab, not as Key_Tab with a modifier.
    key(c.modifiers == Qt::NoModifier ? Qt::Key_Tab : Qt::Key_Backtab, c.modifiers);
    ASSERT_TRUE(control->SelectedItem());
    EXPECT_EQ(control->SelectedItem()->Index(), c.to);
    EXPECT_TRUE(take().filter("KeyDown 9").isEmpty());
  }
}

// Nothing gives items ordinals unless the host does; Tab in the default ordered tab order used to
// stay on the item it started from. Without ordinals it walks by start, wrapping at both ends.
TEST_F(Keyboard, OrderedTabWithoutOrdinalsWalksByStart) {
  ASSERT_EQ(control->TabOrder(), tocOrdered);
  // Added out of order: by start they run 2, 3, 1.
  std::shared_ptr<CScheduleEl> added[] = {add(kFirstDay + 1, 1, 0, 30), add(kFirstDay, 1, 0, 30), add(kFirstDay, 3, 0, 30)};
  // The walk starts on item 1, the last by start, so the first Tab already wraps; the fourth wraps
  // again and ends on item 2.
  const int forward[] = {2, 3, 1, 2};
  control->setSelectedItem(added[0]);
  for (int expected : forward) {
    key(Qt::Key_Tab);
    ASSERT_TRUE(control->SelectedItem());
    EXPECT_EQ(control->SelectedItem()->Index(), expected);
  }
  // From item 2, the first by start, stepping back wraps to item 1, the last.
  key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(control->SelectedItem()->Index(), 1);
}

TEST_F(Keyboard, EnterAddsAnItemOverTheSelector) {
  control->setScheduleIncrement(sch30Minute);
  click(cell(0, 4));  // 02:00 on the first day
  // No item is selected, so Shift+Down extends the selector instead of resizing: one row grows to
  // three, and 3 x 30 minutes gives the length of 90 below.
  key(Qt::Key_Down, Qt::ShiftModifier);
  key(Qt::Key_Down, Qt::ShiftModifier);
  ASSERT_EQ(control->SelectorCellLength(), 3);
  take();
  key(Qt::Key_Return);
  ASSERT_EQ(items().Count(), 1);
  auto item = items().Item(1);
  EXPECT_EQ(item->Length(), 90);
  EXPECT_EQ(qRound(item->GetStartTime() * 1440), 120);
  EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay);
  EXPECT_EQ(control->SelectorCellLength(), 0);
  EXPECT_EQ(keyEvents(take()), (QStringList{"KeyDown 13 0", "KeyPress 13", "KeyUp 13 0"}));
}

TEST_F(Keyboard, DeleteAsksAndRemovesButLeavesAReadOnlyItem) {
  auto locked = selected(kFirstDay, 1, 0, 30);
  locked->setReadOnly(true);
  // A read-only item is only deselected; the user is not asked.
  key(Qt::Key_Delete);
  EXPECT_EQ(items().Count(), 1);
  EXPECT_FALSE(control->SelectedItem());
  EXPECT_EQ(boxes(), 0);

  auto open = selected(kFirstDay, 3, 0, 30);
  // The answer has to be in place before the key, because the question comes up while the key is
  // being handled.
  prompt_.answer(mv::prYes);
  key(Qt::Key_Delete);
  EXPECT_EQ(items().Count(), 1);
  EXPECT_EQ(items().Item(1), locked);
  EXPECT_EQ(boxes(), 1);
  EXPECT_EQ(keyEvents(take()), (QStringList{"KeyDown 46 0", "KeyUp 46 0"}));
}

TEST_F(Keyboard, EndAndHomeMoveTheBarsAndCtrlTheOtherOneToo) {
  // Without a scroll range the maximum would be 0 and the comparisons below would pass even if no
  // bar moved.
  ASSERT_GT(vbar()->maximum(), 0);
  ASSERT_GT(hbar()->maximum(), 0);
  key(Qt::Key_End);
  EXPECT_EQ(hbar()->value(), hbar()->maximum());
  EXPECT_EQ(vbar()->value(), 0);
  key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(vbar()->value(), vbar()->maximum());
  key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(hbar()->value(), 0);
  EXPECT_EQ(vbar()->value(), 0);
}

TEST_F(Keyboard, ArrowsMoveTheSelectorAndScrollAtTheLastVisibleRow) {
  click(cell(0, 0));
  key(Qt::Key_Up);
  EXPECT_EQ(context().state.selection.SelectedRow, 0);
  key(Qt::Key_Right);
  key(Qt::Key_Down);
  EXPECT_EQ(context().state.selection.SelectedCol, 1);
  EXPECT_EQ(context().state.selection.SelectedRow, 1);
  // The bar counts in rows and rows start at 0. With a page of 20 rows the last visible one is 19;
  // the selector is already on row 1, so 18 presses reach it without scrolling and the next one
  // scrolls by a single row.
  const int lastVisible = vbar()->pageStep() - 1;
  for (int row = 1; row < lastVisible; ++row) key(Qt::Key_Down);
  ASSERT_EQ(vbar()->value(), 0);
  key(Qt::Key_Down);
  EXPECT_EQ(vbar()->value(), 1);
  EXPECT_EQ(context().state.selection.SelectedRow, lastVisible + 1);
}

TEST_F(Keyboard, KeysReachTheHostInOrderAndF1IsSwallowed) {
  take();
  key(Qt::Key_A);
  key(Qt::Key_F1);
  // The host sees F1's KeyDown with code 0, while its KeyUp still carries 112. F1 yields no
  // character, hence no KeyPress; the unshifted A gives key code 65 but character 97.
  EXPECT_EQ(keyEvents(take()), (QStringList{"KeyDown 65 0", "KeyPress 97", "KeyUp 65 0", "KeyDown 0 0", "KeyUp 112 0"}));
  // A disabled control, and the hosted views, raise nothing.
  control->setViewMode(vmcMonth);
  key(Qt::Key_A);
  EXPECT_TRUE(keyEvents(take()).isEmpty());
}

}  // namespace
