/*
 * Exercises the text box that opens over a schedule item for editing in place: what opens it, what
 * commits or discards the typed text, and what calls off a box still waiting for its delay. A test
 * adds items, opens the box by a click or by selecting an item and pressing F2, and moves a fake
 * clock past the delay. Signal handlers append lines to the fixture's event log, which take()
 * hands back, so the tests can compare both the item's text and the commits reported to the host.
 * Parameterized suites run one body over several ways to leave the grid, move on or lock the item.
 */
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "platform/Clock.h"

namespace {

// View 0 with the edit box's delay on a fake clock; the edit events logged.
class InPlaceEdit : public InteractionFixture {
 protected:
  InPlaceEdit() {
    record();
    Schedule* c = control.get();
    // Holds only the fixture pointer, so each handler can keep its own copy and still write to the
    // one shared log.
    auto log = [this](QString line) { events << line; };
    QObject::connect(c, &Schedule::BeforeEditText, c,
                     [log](qint32 i, bool&) { log(QStringLiteral("BeforeEditText %1").arg(i)); });
    // Text and flag come by reference; the handler leaves both as they are, so it records the
    // commit without altering it.
    QObject::connect(c, &Schedule::AfterEditText, c, [log](qint32 i, QString& text, bool&) {
      log(QStringLiteral("AfterEditText %1 %2").arg(i).arg(text));
    });
  }

  // The control ends (committing an open box) while the log and the clock still exist.
  ~InPlaceEdit() override { control.reset(); }

  // The same widget is there whether or not a box is open, so the tests ask for its visibility
  // rather than for null.
  QPlainTextEdit* editBox() { return context().txtBox; }
  // The target decides who sees the key first: the control for F2 and Tab, the box for Escape and
  // Ctrl+Enter.
  void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(target, k, modifiers);
    settle();
  }
  // F2 on the selected item, then the delay.
  void openOn(const std::shared_ptr<CScheduleEl>& item) {
    // A click would start a delayed opening of its own; selecting by call leaves F2 as the only
    // trigger.
    control->setSelectedItem(item);
    key(control.get(), Qt::Key_F2);
    // The fake clock stands still between such calls, so a box opens only once a test moves it on.
    // The tests take 300 ms as enough for the delay to run out.
    clock.advanceMs(300);
    settle();
  }
  void type(const QString& text) {
    // Selecting everything first makes the typed text replace what the box opened with; without it
    // "changed" would be mixed with "text".
    editBox()->selectAll();
    QTest::keyClicks(editBox(), text);
  }

  // Declared before clockScope, which takes its address: members end in reverse order, so the
  // scope is gone before the clock is.
  mv::FakeClock clock;
  mv::ScopedClock clockScope{&clock};
  static constexpr double kFirstDay = 37257;
};

TEST_F(InPlaceEdit, AClickOpensTheBoxOverTheItemAfterTheDelay) {
  auto item = add(kFirstDay, 2, 0, 60);
  click(box(*item).center());
  EXPECT_FALSE(editBox()->isVisible());
  clock.advanceMs(300);
  ASSERT_TRUE(editBox()->isVisible());
  EXPECT_TRUE(box(*item).contains(editBox()->geometry()));
  EXPECT_EQ(editBox()->toPlainText(), QStringLiteral("text"));
  EXPECT_TRUE(editBox()->hasFocus());
  // The filter matches BeforeEditText and AfterEditText alike, so this single line also shows that
  // nothing has been committed yet.
  EXPECT_EQ(take().filter("EditText"), (QStringList{"BeforeEditText 1"}));
}

TEST_F(InPlaceEdit, ADoubleClickOpensTheEditorAndNoBox) {
  auto item = add(kFirstDay, 2, 0, 60);
  doubleClick(box(*item).center());
  // Without running past the delay, the next check would pass even if a box were still pending.
  clock.advanceMs(300);
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(dialogs.edits.size(), 1u);
}

TEST_F(InPlaceEdit, EscClosesTheBoxWithoutSaving) {
  auto item = add(kFirstDay, 2, 0, 60);
  openOn(item);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("changed"));
  key(editBox(), Qt::Key_Escape);
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(item->DisplayText(), QStringLiteral("text"));
  EXPECT_TRUE(take().filter("AfterEditText").isEmpty());
}

TEST_F(InPlaceEdit, EnterIsANewLineAndCtrlEnterCommits) {
  // With this setting the typed text is looked for in Subject() instead of DisplayText().
  control->setTextDisplay(ttdcSubject);
  auto item = add(kFirstDay, 2, 0, 60);
  openOn(item);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("a"));
  key(editBox(), Qt::Key_Return);
  // Typed directly and not through type(), which would select and replace the "a" and the line
  // break before it.
  QTest::keyClicks(editBox(), QStringLiteral("b"));
  EXPECT_TRUE(editBox()->isVisible());
  key(editBox(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(item->Subject(), QStringLiteral("a\nb"));
  EXPECT_EQ(take().filter("AfterEditText"), (QStringList{"AfterEditText 1 a\nb"}));
}

TEST_F(InPlaceEdit, AKeyTypedInTheBoxReachesTheHostOnce) {
  Schedule* c = control.get();
  auto log = [this](QString line) { events << line; };
  QObject::connect(c, &Schedule::KeyDown, c,
                   [log](qint16& code, qint16&) { log(QStringLiteral("KeyDown %1").arg(code)); });
  QObject::connect(c, &Schedule::KeyPress, c, [log](qint16& ascii) { log(QStringLiteral("KeyPress %1").arg(ascii)); });
  QObject::connect(c, &Schedule::KeyUp, c, [log](qint16& code, qint16&) { log(QStringLiteral("KeyUp %1").arg(code)); });
  auto item = add(kFirstDay, 2, 0, 60);
  openOn(item);
  ASSERT_TRUE(editBox()->isVisible());
  // Empties the log, so that key events from opening the box with F2 cannot count below.
  take();
  // A letter the box takes, and a key it has no use for.
  key(editBox(), Qt::Key_X);
  key(editBox(), Qt::Key_F5);
  // X gives key code 88 and, unshifted, character 120 ("x"); F5 has no character and so no
  // KeyPress. A key passed on by both the box and the control would show up twice here.
  EXPECT_EQ(take().filter(QRegularExpression("^Key")),
            (QStringList{"KeyDown 88", "KeyPress 120", "KeyUp 88", "KeyDown 116", "KeyUp 116"}));
  EXPECT_TRUE(editBox()->toPlainText().contains(QLatin1Char('x')));
}

TEST_F(InPlaceEdit, TheWheelCommitsTheBoxBeforeTheGridMovesUnderIt) {
  auto item = add(kFirstDay, 2, 0, 60);
  openOn(item);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("wheeled"));
  // A disabled bar could not scroll, and the test would say nothing about the order of commit and
  // scroll.
  ASSERT_TRUE(vbar()->isEnabled());
  // Qt counts 120 for one usual wheel notch; this single notch down must leave the bar at 1.
  wheel(-120);
  settle();
  EXPECT_EQ(vbar()->value(), 1);
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(item->DisplayText(), QStringLiteral("wheeled"));
  EXPECT_EQ(take().filter("AfterEditText"), (QStringList{"AfterEditText 1 wheeled"}));
}

TEST_F(InPlaceEdit, TheHostsRefreshCommitsTheBoxFirst) {
  auto item = add(kFirstDay, 2, 0, 60);
  openOn(item);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("refreshed"));
  // No settle() follows: the commit has to be done by the time Refresh() returns.
  control->Refresh();
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(item->DisplayText(), QStringLiteral("refreshed"));
  EXPECT_EQ(take().filter("AfterEditText"), (QStringList{"AfterEditText 1 refreshed"}));
}

TEST_F(InPlaceEdit, ResizingTheWindowKeepsWhatWasTypedInTheBox) {
  auto item = add(kFirstDay, 2, 0, 60);
  openOn(item);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("kept"));
  control->resize(700, 500);
  settle();
  // It is the text that survives a resize, not the box: the box closes and commits.
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(item->DisplayText(), QStringLiteral("kept"));
  EXPECT_EQ(take().filter("AfterEditText"), (QStringList{"AfterEditText 1 kept"}));
}

TEST_F(InPlaceEdit, ANarrowItemGetsNoBox) {
  // Four items side by side share one column.
  for (int i = 0; i < 4; ++i) add(kFirstDay, 2, 0, 60);
  auto item = items().Item(1);
  // Guards the precondition: should the layout ever give the four items more room, the test stops
  // here instead of blaming the box.
  ASSERT_LT(box(*item).width(), 16);
  openOn(item);
  EXPECT_FALSE(editBox()->isVisible());
}

TEST_F(InPlaceEdit, TheTextGoesToTheItemTheBoxWasOpenedFor) {
  auto first = add(kFirstDay, 1, 0, 30);
  auto edited = add(kFirstDay, 2, 0, 60);
  auto other = add(kFirstDay, 4, 0, 60);
  openOn(edited);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("mine"));
  // The host removes an item before it: the positions shift while the box is open.
  items().Remove(first->Index());
  // The edited item had index 2 when the box opened and has 1 now, while the other item moved from
  // 3 to 2. A box that remembered the number 2 would write "mine" into the wrong item, so the
  // event must say 1.
  control->setSelectedItem(other);
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(edited->DisplayText(), QStringLiteral("mine"));
  EXPECT_EQ(other->DisplayText(), QStringLiteral("text"));
  EXPECT_EQ(take().filter("AfterEditText"), (QStringList{"AfterEditText 1 mine"}));
}

TEST_F(InPlaceEdit, TheBoxOfARemovedItemSavesNothing) {
  auto edited = add(kFirstDay, 2, 0, 60);
  auto other = add(kFirstDay, 4, 0, 60);
  openOn(edited);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("lost"));
  items().Remove(edited->Index());
  // The other item has taken over index 1, which the removed one had when its box opened. The
  // commit must close the box without writing there or raising AfterEditText.
  key(editBox(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(other->DisplayText(), QStringLiteral("text"));
  EXPECT_TRUE(take().filter("AfterEditText").isEmpty());
}

// What takes the grid away from under an open box: a switch to each kind of view, and a print.
struct LeaveCase {
  const char* name;
  std::function<void(Schedule&)> leave;
  // GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
  // of the object's bytes.
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class InPlaceEditLeavingTheGrid : public InPlaceEdit, public testing::WithParamInterface<LeaveCase> {};

TEST_P(InPlaceEditLeavingTheGrid, CommitsTheBoxFirst) {
  auto item = add(kFirstDay, 2, 0, 60);
  openOn(item);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("typed"));
  GetParam().leave(*control);
  settle();
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(item->DisplayText(), QStringLiteral("typed"));
  EXPECT_EQ(take().filter("AfterEditText"), (QStringList{"AfterEditText 1 typed"}));
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, InPlaceEditLeavingTheGrid,
    testing::Values(LeaveCase{"ToViewThree", [](Schedule& c) { c.setViewMode(vmcNormalDayLeftTimeTop); }},
                    LeaveCase{"ToViewSix", [](Schedule& c) { c.setViewMode(vmcNormalDayLeftRoomTopNoTime); }},
                    LeaveCase{"ToTheMonthView", [](Schedule& c) { c.setViewMode(vmcMonth); }},
                    LeaveCase{"ToTheDayPlanner", [](Schedule& c) { c.setViewMode(vmcList); }},
                    LeaveCase{"ToAPrint",
                              [](Schedule& c) {
                                // The folder and the PDF in it are deleted when this lambda
                                // returns, after the print has finished.
                                QTemporaryDir folder;
                                CPrinterParameter parameters;
                                parameters.setOutputFileName(folder.filePath(QStringLiteral("day.pdf")));
                                // A print that fails also fails the case, which would otherwise
                                // not show what printing does to an open box.
                                EXPECT_TRUE(c.GoPrint(QDate(2002, 1, 1), QDate(2002, 1, 1), QTime(0, 0), QTime(4, 0),
                                                      &parameters));
                              }}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// What comes within the box's delay after a click on the first item: the box is called off.
class PendingBox;
// The class is only declared so far, which is enough for a reference in the callback's signature;
// the lambdas that use its members come after its definition.
struct MoveOnCase {
  const char* name;
  std::function<void(PendingBox&, const std::shared_ptr<CScheduleEl>& other)> moveOn;
  // Whether the other item must be the selected one at the end; if false, nothing may be selected.
  bool otherSelected;
  friend void PrintTo(const MoveOnCase& c, std::ostream* os) { *os << c.name; }
};

// The cases' lambdas stand outside the class, so the inherited helpers they call are made public
// here.
class PendingBox : public InPlaceEdit, public testing::WithParamInterface<MoveOnCase> {
 public:
  using InPlaceEdit::cell;
  using InPlaceEdit::click;
  using InPlaceEdit::control;
  using InPlaceEdit::key;
};

TEST_P(PendingBox, IsCalledOffByARefusalANewSelectionOrAClickElsewhere) {
  const MoveOnCase& c = GetParam();
  auto first = add(kFirstDay, 2, 0, 60);
  auto other = add(kFirstDay, 4, 0, 60);
  // The host lets no box open on the other item.
  QObject::connect(control.get(), &Schedule::BeforeEditText, control.get(),
                   [other](qint32 index, bool& cancel) { cancel = index == other->Index(); });
  click(box(*first).center());
  // Still within the delay: the move comes 100 ms after the click. The 300 ms after it bring the
  // total to 400, past the first item's delay and also past that of a box asked for by the move
  // itself.
  clock.advanceMs(100);
  c.moveOn(*this, other);
  clock.advanceMs(300);
  settle();
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(control->SelectedItem(), c.otherSelected ? other : nullptr);
  EXPECT_TRUE(take().filter("AfterEditText").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    MovingOn, PendingBox,
    testing::Values(MoveOnCase{"TabToTheNextItemAndARefusedF2",
                               [](PendingBox& t, const std::shared_ptr<CScheduleEl>&) {
                                 t.key(t.control.get(), Qt::Key_Tab);
                                 // The host refuses this box, and the refusal must not let the
                                 // first item's pending box through.
                                 t.key(t.control.get(), Qt::Key_F2);
                               },
                               true},
                    MoveOnCase{"TheHostSelectsAnotherItem",
                               [](PendingBox& t, const std::shared_ptr<CScheduleEl>& other) {
                                 // A changed selection has to be enough by itself, with no key or
                                 // click.
                                 t.control->setSelectedItem(other);
                               },
                               true},
                    MoveOnCase{"AClickOnAnEmptyCell",
                               [](PendingBox& t, const std::shared_ptr<CScheduleEl>&) { t.click(t.cell(3, 10)); },
                               false}),
    [](const testing::TestParamInfo<MoveOnCase>& info) { return std::string(info.param.name); });

// The host makes the item read-only or blacks it out when it is clicked, or while its box is open.
struct LockCase {
  const char* name;
  // True blacks the item out, false makes it read-only.
  bool blackOut;
  // False locks from the click's own signal, before the delay has run; true locks after typing,
  // just before Ctrl+Enter.
  bool whileOpen;
  friend void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
};

class LockedItem : public InPlaceEdit, public testing::WithParamInterface<LockCase> {};

TEST_P(LockedItem, GetsNoBoxAndKeepsItsText) {
  const LockCase& c = GetParam();
  auto item = add(kFirstDay, 2, 0, 60);
  auto lock = [&] {
    if (c.blackOut) item->setBlackOut(true);
    else item->setReadOnly(true);
  };
  if (!c.whileOpen)
    QObject::connect(control.get(), &Schedule::ScheduleItemClick, control.get(), [&](qint32, qint16, qint16) { lock(); });
  click(box(*item).center());
  clock.advanceMs(300);
  settle();
  if (c.whileOpen) {
    ASSERT_TRUE(editBox()->isVisible());
    type(QStringLiteral("typed"));
    lock();
    // The box was allowed when it opened, so the lock has to be noticed at the commit: the box
    // closes and the typed text is dropped.
    key(editBox(), Qt::Key_Return, Qt::ControlModifier);
  }
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(item->DisplayText(), QStringLiteral("text"));
  EXPECT_TRUE(take().filter("AfterEditText").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Locking, LockedItem,
                         testing::Values(LockCase{"ReadOnlyAtTheClick", false, false},
                                         LockCase{"BlackedOutAtTheClick", true, false},
                                         LockCase{"ReadOnlyWhileOpen", false, true},
                                         LockCase{"BlackedOutWhileOpen", true, true}),
                         [](const testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(InPlaceEdit, ADoubleClickInABoxOpenedWithF2OpensTheEditorOfTheItemUnderTheBox) {
  auto clicked = add(kFirstDay, 2, 0, 60);
  auto edited = add(kFirstDay, 4, 0, 60);
  // Makes this item the last one clicked; the box opened next with F2 belongs to another. An
  // editor that went by the last click would show the wrong item.
  click(box(*clicked).center());
  clock.advanceMs(300);
  ASSERT_TRUE(editBox()->isVisible());
  key(editBox(), Qt::Key_Escape);
  openOn(edited);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("typed"));
  take();
  // A text edit gets its mouse events through its viewport, so the double click is sent there.
  QTest::mouseDClick(editBox()->viewport(), Qt::LeftButton, Qt::NoModifier, editBox()->viewport()->rect().center());
  settle();
  ASSERT_EQ(dialogs.edits.size(), 1u);
  EXPECT_EQ(dialogs.edits.front().item, edited);
  // What was typed reached its item before the editor showed it.
  EXPECT_EQ(edited->DisplayText(), QStringLiteral("typed"));
  // The order matters: commit, double click, editor. The space after "BeforeEdit" keeps
  // BeforeEditText lines out of the match.
  EXPECT_EQ(take().filter(QRegularExpression("DblClick|BeforeEdit |AfterEditText")),
            (QStringList{"AfterEditText 2 typed", "ScheduleItemDblClick 2", "BeforeEdit 2"}));
}

}  // namespace
