/*
 * Checks that pressing on a cell, holding and dragging adds one item over the cells spanned, and
 * what cuts or stops that. The fixture puts a fake clock in place, and span() plays the whole
 * gesture: press, hold, drag, release. The tests then look at the item count, the item's length
 * and start, the overlay and the logged events. The hold has to come before the drag, because the
 * span arms by time and not by movement.
 */
#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "platform/Clock.h"

namespace {

// Drag-to-add on a clock the test moves: 300 ms after the press the span is armed.
class AddDrag : public InteractionFixture {
 protected:
  // With the add dialog off, the release adds the item directly, so the tests can read it at once.
  AddDrag() {
    control->setAllowAddDialog(false);
    record();
  }
  // Presses on a cell, waits for the arming, drags over to another and releases there.
  void span(QPoint from, QPoint to, qint64 holdMs = 300) {
    press(from);
    // Moving the fake clock brings the arming without a real wait; a hold of 200 ms stays short of
    // it.
    clock.advanceMs(holdMs);
    drag(to);
    release(to);
  }
  mv::FakeClock clock;
  // Declared after the clock it points to, so it is destroyed first and the fake clock outlives
  // its use.
  mv::ScopedClock useClock{&clock};
  static constexpr double kFirstDay = 37257;
};

struct SpanCase {
  ViewModeConstants view;
  int fromColumn, fromRow, toColumn, toRow;
  int length;
  int startMinutes;
};

class AddDragSpan : public AddDrag, public testing::WithParamInterface<SpanCase> {};

TEST_P(AddDragSpan, ReleaseAddsAnItemOverTheCellsSpanned) {
  const SpanCase& c = GetParam();
  control->setViewMode(c.view);
  span(cell(c.fromColumn, c.fromRow), cell(c.toColumn, c.toRow));
  ASSERT_EQ(items().Count(), 1);
  auto item = items().Item(ItemKey(1));
  EXPECT_EQ(item->Length(), c.length);
  EXPECT_EQ(qRound(item->StartTimeValue() * 1440), c.startMinutes);
  // The list is compared whole, so the order of the three events and the absence of a second add
  // are checked too.
  EXPECT_EQ(take().filter("Add"), (QStringList{QStringLiteral("BeforeAdd %1").arg(c.length), "ValidateAdd 1", "AfterAdd 1"}));
}

// A row or column stands for 30 minutes from midnight: row 10 starts at 10 * 30 = 300, and rows 10
// to 12 make 90. Dragging upwards keeps just the pressed cell, 12 * 30 = 360.
INSTANTIATE_TEST_SUITE_P(Views, AddDragSpan,
                         testing::Values(SpanCase{vmcNormalDayTopTimeLeft, 1, 10, 1, 12, 90, 300},    // three rows
                                         SpanCase{vmcNormalDayLeftTimeTop, 10, 1, 12, 1, 90, 300},    // three columns
                                         SpanCase{vmcNormalDayLeftRoomTopNoTime, 0, 1, 0, 3, 30, 0},  // one cell
                                         SpanCase{vmcNormalDayTopTimeLeft, 1, 12, 1, 10, 30, 360}));  // upwards

TEST_F(AddDrag, ADisabledCellCutsTheSpanBeforeIt) {
  // Six o'clock is row 12 and kFirstDay + 1 is column 1, so a span from row 10 to 14 keeps rows 10
  // and 11, 60 minutes.
  control->NoDropAreas()->Add(kFirstDay + 1, QString(), 6 / 24.0, 30);
  span(cell(1, 10), cell(1, 14));
  ASSERT_EQ(items().Count(), 1);
  EXPECT_EQ(items().Item(ItemKey(1))->Length(), 60);
}

TEST_F(AddDrag, ReleaseBeforeTheArmingCreatesNothing) {
  span(cell(1, 10), cell(1, 12), 200);
  EXPECT_EQ(items().Count(), 0);
}

// Esc used to take effect only at the next move: a release without a move in between added the
// item. Esc before the arming keeps the span from arming at all.
struct EscCase {
  const char* name;
  bool beforeArming;
  bool moveAfterEsc;
  friend void PrintTo(const EscCase& c, std::ostream* os) { *os << c.name; }
};

class AddDragEsc : public AddDrag, public testing::WithParamInterface<EscCase> {};

TEST_P(AddDragEsc, EscCancelsTheSpanAtOnce) {
  const EscCase& c = GetParam();
  press(cell(1, 10));
  if (!c.beforeArming) {
    clock.advanceMs(300);
    drag(cell(1, 11));
    EXPECT_TRUE(context().picScreen->hasOverlay());
  }
  QTest::keyClick(surface(), Qt::Key_Escape);
  EXPECT_FALSE(context().picScreen->hasOverlay());
  // The full arming time passes after Esc, which shows that a press already cancelled does not arm
  // later.
  clock.advanceMs(300);
  EXPECT_FALSE(context().state.addDrag.Armed);
  if (c.moveAfterEsc) drag(cell(1, 12));
  EXPECT_FALSE(context().picScreen->hasOverlay());
  release(c.moveAfterEsc ? cell(1, 12) : cell(1, 11));
  EXPECT_EQ(items().Count(), 0);
  EXPECT_EQ(take().filter("Add"), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Esc, AddDragEsc,
                         testing::Values(EscCase{"ThenRelease", false, false}, EscCase{"ThenMoveAndRelease", false, true},
                                         EscCase{"BeforeArmingThenRelease", true, false}),
                         [](const testing::TestParamInfo<EscCase>& info) { return std::string(info.param.name); });

TEST_F(AddDrag, PressOnADisabledCellArmsNothing) {
  control->NoDropAreas()->Add(kFirstDay + 1, QString(), 5 / 24.0, 30);
  span(cell(1, 10), cell(1, 12));
  EXPECT_EQ(items().Count(), 0);
  EXPECT_FALSE(context().state.addDrag.Armed);
}

}  // namespace
