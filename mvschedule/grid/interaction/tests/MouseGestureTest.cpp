#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>

#include "mvschedule/grid/interaction/AddDragGesture.h"
#include "mvschedule/grid/interaction/MouseController.h"
#include "mvschedule/grid/interaction/tests/support/DragDropFixture.h"
#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/transfer/DragData.h"
#include "platform/Clock.h"
#include "platform/testing/DragEvents.h"

namespace {

class MouseGesture : public InteractionFixture {
 protected:
  MouseGesture() { record(); }
  static constexpr double kFirstDay = 37257;  // 1 January 2002, the first day in view
};

// A click on an item in each grid view: press, release and click in that order; no drag starts.
TEST_F(MouseGesture, ClickOnAnItemRaisesDownUpAndItemClickInEveryGridView) {
  for (ViewModeConstants view : {vmcNormalDayTopTimeLeft, vmcNormalRoomTopTimeLeft, vmcNormalDayRoomTopTimeLeft,
                                 vmcNormalDayLeftTimeTop, vmcNormalRoomLeftTimeTop, vmcNormalDayRoomLeftTimeTop,
                                 vmcNormalDayLeftRoomTopNoTime, vmcNormalDayTopRoomLeftNoTime}) {
    SCOPED_TRACE(testing::Message() << "view " << view);
    control->setViewMode(view);
    items().Clear();
    auto item = add(kFirstDay, 2, 0, 120);
    const QRect r = box(*item);
    ASSERT_FALSE(r.isEmpty());
    take();
    click(r.center());
    EXPECT_EQ(take(), (QStringList{"MouseDown 1", "MouseUp 1", "ScheduleItemClick 1"}));
    EXPECT_EQ(control->SelectedItem(), item);
  }
}

TEST_F(MouseGesture, HoldingAnItemAsksToDragItAndCtrlMakesItACopy) {
  mv::FakeClock clock;
  mv::ScopedClock useClock(&clock);
  auto item = add(kFirstDay, 2, 0, 120);
  int started = 0;
  context().mouse().startDrag = [&started](qint32 operation) { started = operation; };
  press(box(*item).center(), Qt::ControlModifier);
  take();
  clock.advanceMs(1000);
  EXPECT_EQ(take(), QStringList{"BeforeDrag 1 3"});
  EXPECT_EQ(started, dragCopy);
  release(box(*item).center());
}

TEST_F(MouseGesture, BlackoutItemIsNeitherSelectedNorDragged) {
  mv::FakeClock clock;
  mv::ScopedClock useClock(&clock);
  control->setAutoHilite(false);
  auto item = add(kFirstDay, 2, 0, 120);
  item->setBlackOut(true);
  settle();
  take();
  press(box(*item).center());
  clock.advanceMs(1000);
  EXPECT_EQ(take(), QStringList{"MouseDown 1"});
  EXPECT_EQ(control->SelectedItem(), nullptr);
  release(box(*item).center());
}

TEST_F(MouseGesture, ReadOnlyItemIsSelectedButNeverDragged) {
  mv::FakeClock clock;
  mv::ScopedClock useClock(&clock);
  auto item = add(kFirstDay, 2, 0, 120);
  item->setReadOnly(true);
  press(box(*item).center());
  clock.advanceMs(1000);
  EXPECT_EQ(control->SelectedItem(), item);
  EXPECT_FALSE(take().contains("BeforeDrag 1 2"));
  release(box(*item).center());
}

struct DoubleClickCase {
  ViewModeConstants view;
  double date;       // of the new item; 1 January 1980 in the room views
  QString room;
};

class DoubleClickAdd : public MouseGesture, public testing::WithParamInterface<DoubleClickCase> {};

// An empty cell double-clicked: the add events, an item of one increment at the cell, its editor,
// and DblClick with the new item's index.
TEST_P(DoubleClickAdd, AddsAnItemOfOneIncrementAtTheCell) {
  const DoubleClickCase& c = GetParam();
  control->setViewMode(c.view);
  add(kFirstDay, 20, 0, 30);  // an item elsewhere: the new one is number 2
  take();
  const QPoint p = cell(1, 10);  // 05:00, the second column
  doubleClick(p);
  ASSERT_EQ(items().Count(), 2);
  auto added = items().Item(ItemKey(2));
  EXPECT_EQ(take(), (QStringList{"MouseDown 1", "BackgroundClick", "MouseUp 1", "BeforeAdd 30", "ValidateAdd 2",
                                 "AfterAdd 2", "BeforeEdit 2", "DblClick 2"}));
  EXPECT_EQ(added->Length(), 30);
  EXPECT_EQ(added->StartDate(), c.date);
  EXPECT_EQ(added->Room(), c.room);
  EXPECT_EQ(qRound(added->StartTimeValue() * 1440), 5 * 60);
  ASSERT_EQ(dialogs.edits.size(), 1u);
  EXPECT_EQ(dialogs.edits[0].item, added);
}

INSTANTIATE_TEST_SUITE_P(Views, DoubleClickAdd,
                         testing::Values(DoubleClickCase{vmcNormalDayTopTimeLeft, 37258, QString()},
                                         DoubleClickCase{vmcNormalRoomTopTimeLeft, 29221, QStringLiteral("Room2")}));

TEST_F(MouseGesture, DoubleClickWithoutAddingRaisesOnlyDblClickWithNoItem) {
  control->setAllowDblClickAdd(false);
  doubleClick(cell(1, 10));
  EXPECT_EQ(items().Count(), 0);
  EXPECT_EQ(take().filter("Click"), (QStringList{"BackgroundClick", "DblClick 0", "BackgroundClick"}));
}

// Without the editor the item stays and the double-click still names it. It is not new to an
// editor opened for it later.
TEST_F(MouseGesture, DoubleClickAddReportsTheNewItemAlsoWithoutTheEditor) {
  control->setAllowAddDialog(false);
  doubleClick(cell(1, 10));
  ASSERT_EQ(items().Count(), 1);
  EXPECT_TRUE(take().contains("DblClick 1"));
  EXPECT_TRUE(dialogs.edits.empty());
  EXPECT_FALSE(items().Item(ItemKey(1))->IsNew());
}

TEST_F(MouseGesture, DoubleClickOnAnItemOpensItsEditorAndRaisesNoDblClick) {
  auto item = add(kFirstDay, 2, 0, 120);
  take();
  doubleClick(box(*item).center());
  EXPECT_EQ(take(), (QStringList{"MouseDown 1", "MouseUp 1", "ScheduleItemClick 1", "ScheduleItemDblClick 1",
                                 "BeforeEdit 1"}));
  ASSERT_EQ(dialogs.edits.size(), 1u);
  EXPECT_EQ(dialogs.edits[0].item, item);
}

TEST_F(MouseGesture, ItemRemovedByTheDblClickHandlerOpensNoEditor) {
  auto item = add(kFirstDay, 2, 0, 120);
  QObject::connect(control.get(), &Schedule::ScheduleItemDblClick, control.get(),
                   [this](qint32 index, qint16, qint16) { items().Remove(ItemKey(index)); });
  doubleClick(box(*item).center());
  EXPECT_TRUE(dialogs.edits.empty());
}

TEST_F(MouseGesture, DoubleClickInTheAllDayBandAddsAnAllDayEvent) {
  const QPoint p(cell(2, 0).x(), geometry().headerSize() + control->EventHeaderHeight() / 2);
  ASSERT_GT(control->EventHeaderHeight(), 0);
  dialogs.outcome = {true, true, DialogResult::cancelled()};  // a modeless editor stays open
  doubleClick(p);
  ASSERT_EQ(items().Count(), 1);
  EXPECT_TRUE(items().Item(ItemKey(1))->IsEvent());
  EXPECT_EQ(items().Item(ItemKey(1))->StartDate(), kFirstDay + 2);
}

TEST_F(MouseGesture, DoubleClickInANoDropAreaOnlyRepaints) {
  control->NoDropAreas()->Add(kFirstDay + 1, QString(), 5 / 24.0, 60);
  doubleClick(cell(1, 10));
  EXPECT_EQ(items().Count(), 0);
  EXPECT_TRUE(take().contains("DblClick 0"));
}

// Day headers: the same header under press and release is a click; two different ones are none.
TEST_F(MouseGesture, DayHeaderClickNeedsTheSameHeaderUnderPressAndRelease) {
  const int y = geometry().headerSize() / 2;
  press(QPoint(cell(1, 0).x(), y));
  release(QPoint(cell(2, 0).x(), y));
  QStringList log = take();
  EXPECT_EQ(log.filter("DayHeaderClick"), QStringList());
  EXPECT_EQ(log.last(), "MouseUp 1");
  click(QPoint(cell(2, 0).x(), y));
  EXPECT_EQ(take(), (QStringList{"MouseDown 1", "DayHeaderClick 2002-01-03", "MouseUp 1"}));
}

TEST_F(MouseGesture, ReleaseOnAnotherCellRaisesBackgroundClickForTheReleaseCell) {
  double date = 0;
  double time = 0;
  QObject::connect(control.get(), &Schedule::BackgroundClick, control.get(),
                   [&](qint16, qint16, double d, qint32, double t) {
                     date = d;
                     time = t;
                   });
  press(cell(1, 4));
  release(cell(3, 6));
  EXPECT_EQ(date, kFirstDay + 3);
  EXPECT_EQ(qRound(time * 1440), 3 * 60);
}

TEST_F(MouseGesture, RightPressOnAnEmptyCellSelectsNothing) {
  context().state.selection.SelectedRow = 0;
  press(cell(1, 10), Qt::NoModifier, Qt::RightButton);
  release(cell(1, 10), Qt::RightButton);
  EXPECT_EQ(context().state.selection.SelectedRow, 0);
  EXPECT_EQ(take(), (QStringList{"MouseDown 2", "BackgroundClick", "MouseUp 2"}));
}

TEST_F(MouseGesture, LeftPressOnAnEmptyCellSelectsIt) {
  press(cell(3, 10));
  release(cell(3, 10));
  EXPECT_EQ(context().state.selection.SelectedRow, 10);
  EXPECT_EQ(context().state.selection.SelectedCol, 3);
  EXPECT_EQ(control->SelectorCellLength(), 1);
}

// Dragging an item in another column used to stretch the cells selected for an earlier booking.
TEST_F(MouseGesture, DraggingAnItemLeavesTheSelectedCellsOfAnotherColumnAlone) {
  press(cell(0, 2));
  drag(cell(0, 5));
  release(cell(0, 5));
  const ScheduleState::Selection before = context().state.selection;
  ASSERT_EQ(before.SelectedCol, 0);
  ASSERT_EQ(before.SelectedRowColCount, 4);
  auto item = add(kFirstDay + 2, 4, 0, 60);
  const QPoint start = box(*item).center();
  press(start);
  drag(cell(2, 14));
  release(cell(2, 14));
  EXPECT_EQ(context().state.selection.SelectedCol, 0);
  EXPECT_EQ(context().state.selection.SelectedRow, before.SelectedRow);
  EXPECT_EQ(context().state.selection.SelectedRowColCount, 4);
}

TEST_F(MouseGesture, MovesDuringAPressRaiseNoMouseMove) {
  QStringList moves;
  QObject::connect(control.get(), &Schedule::MouseMove, control.get(),
                   [&moves](qint16 b, qint16, qint32, qint32) { moves << QString::number(b); });
  hover(cell(2, 10));
  press(cell(2, 10));
  drag(cell(2, 12));
  release(cell(2, 12));
  hover(cell(2, 14));
  EXPECT_EQ(moves, (QStringList{"0", "0"}));
}

TEST_F(MouseGesture, AutoHiliteSelectsTheItemUnderThePointerAndClearsOverEmptySpace) {
  auto first = add(kFirstDay, 2, 0, 60);
  auto second = add(kFirstDay + 1, 4, 0, 60);
  hover(box(*first).center());
  EXPECT_EQ(control->SelectedItem(), first);
  hover(box(*second).center());
  EXPECT_EQ(control->SelectedItem(), second);
  EXPECT_EQ(context().state.paint.HilitedItemIndex, 2);
  hover(cell(4, 30));
  EXPECT_EQ(control->SelectedItem(), nullptr);
  EXPECT_EQ(context().state.paint.HilitedItemIndex, 0);
}

struct EdgeCase {
  ItemResizingConstants edges;
  bool atEnd;  // hovering at the end edge, else at the start edge
  qint32 pointer;
};

class EdgePointer : public MouseGesture, public testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgePointer, ShowsTheSizingPointerOnlyAtAnAllowedEdge) {
  const EdgeCase& c = GetParam();
  control->setAllowItemResizing(c.edges);
  auto item = add(kFirstDay, 4, 0, 120);
  const QRect r = box(*item);
  hover(QPoint(r.center().x(), c.atEnd ? r.bottom() - 1 : r.top() + 1));
  EXPECT_EQ(context().mouse().pointer(), c.pointer);
  EXPECT_EQ(context().state.resize.StartEdge, !c.atEnd && c.pointer != 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgePointer,
                         testing::Values(EdgeCase{ircBottomRight, true, 7}, EdgeCase{ircBottomRight, false, 0},
                                         EdgeCase{ircTopLeft, true, 0}, EdgeCase{ircTopLeft, false, 7},
                                         EdgeCase{ircNone, true, 0}, EdgeCase{ircAll, false, 7}));

TEST_F(MouseGesture, ReleaseWithoutAPressOnTheSurfaceRaisesNoMouseUp) {
  release(cell(2, 10));
  EXPECT_EQ(take(), QStringList());
}

// A press on a header band that holds no splitter used to let go of the press, and its release
// then raised no MouseUp.
TEST_F(MouseGesture, EveryPressOnTheSurfaceEndsWithItsMouseUp) {
  const int y = geometry().headerSize() / 2;
  press(QPoint(cell(1, 0).x(), y));
  release(QPoint(cell(1, 0).x() + 5, y));
  EXPECT_EQ(take().last(), "MouseUp 1");
}

}  // namespace

namespace {

// A span being added, an item held for a drag or a column border dragged, whose release never
// reached the grid: what the grid hears next is a move with the button up, or a new press. The
// span used to follow the pointer with no button down, the held item to start its drag all the
// same, and the border to be applied by the release of a later click.
enum class Gesture { HoldItem, AddSpan, ColumnBorder };

struct LostReleaseCase {
  const char* name;
  Gesture gesture;
  bool pressAgain;  // else a move with the button up
  friend void PrintTo(const LostReleaseCase& c, std::ostream* os) { *os << c.name; }
};

class GestureWhoseReleaseWentElsewhere : public MouseGesture, public testing::WithParamInterface<LostReleaseCase> {};

TEST_P(GestureWhoseReleaseWentElsewhere, EndsWithTheNextEventThatShowsTheButtonUp) {
  const LostReleaseCase& c = GetParam();
  mv::FakeClock clock;
  mv::ScopedClock useClock(&clock);
  control->setAllowAddDialog(false);
  // The item stays selected when the pointer leaves it, so only the end of the hold keeps it from
  // being dragged.
  control->setAutoHilite(false);
  int started = 0;
  context().mouse().startDrag = [&started](qint32) { ++started; };
  auto item = add(kFirstDay, 2, 0, 120);
  const qint32 width = control->ColumnWidth();
  take();
  switch (c.gesture) {
    case Gesture::HoldItem:
      press(box(*item).center());
      break;
    case Gesture::AddSpan:
      press(cell(2, 10));
      clock.advanceMs(300);
      drag(cell(2, 12));
      ASSERT_TRUE(context().picScreen->hasOverlay());
      break;
    case Gesture::ColumnBorder: {
      const QPoint border(geometry().columnLeft(3), geometry().headerSize() / 2);
      press(border);
      drag(border + QPoint(20, 0));
      ASSERT_TRUE(context().picScroll->isVisible());
      break;
    }
  }
  // The release goes elsewhere; the pointer comes back to the grid, pressing in the time margin
  // (where nothing starts a gesture of its own) or not.
  const QPoint elsewhere = c.pressAgain ? QPoint(geometry().leftMarginCor() / 2, cell(0, 16).y()) : cell(4, 16);
  if (c.pressAgain)
    press(elsewhere);
  else
    hover(elsewhere);
  EXPECT_FALSE(context().state.addDrag.Armed);
  EXPECT_FALSE(context().picScreen->hasOverlay());
  EXPECT_FALSE(context().picScroll->isVisible());
  clock.advanceMs(1000);
  EXPECT_EQ(started, 0);
  if (c.pressAgain) release(elsewhere);
  click(box(*item).center());
  EXPECT_EQ(items().Count(), 1);
  EXPECT_EQ(control->ColumnWidth(), width);
  EXPECT_EQ(take().filter(QRegularExpression("BeforeDrag|Add|AfterColumnResize")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    LostRelease, GestureWhoseReleaseWentElsewhere,
    testing::Values(LostReleaseCase{"HeldItemThenMove", Gesture::HoldItem, false},
                    LostReleaseCase{"HeldItemThenPress", Gesture::HoldItem, true},
                    LostReleaseCase{"AddSpanThenMove", Gesture::AddSpan, false},
                    LostReleaseCase{"AddSpanThenPress", Gesture::AddSpan, true},
                    LostReleaseCase{"ColumnBorderThenMove", Gesture::ColumnBorder, false},
                    LostReleaseCase{"ColumnBorderThenPress", Gesture::ColumnBorder, true}),
    [](const testing::TestParamInfo<LostReleaseCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- The first row's top pixel ----

// The band's lower edge is drawn on the first row's top pixel, and that pixel is the first row's
// for every gesture, as it is for a drop: a double-click, a drag-to-add, a click then Enter and a
// drop there add a timed item at the first row shown, where the selection, the frame or the tip
// showed it, and a click there is a click on that row's cell. The band's own last pixel still
// takes an all-day item. Views 0 to 2, 30-minute rows from midnight, the second column.
enum class OnTheEdge { kDoubleClick, kDragToAdd, kClickThenEnter, kDrop };

struct TopPixelCase {
  const char* name;
  ViewModeConstants view;
  OnTheEdge gesture;
  qint32 firstRow = 16;  // the row scrolled to the top (16 is 08:00)
  bool allDayDragsOff = false;
  bool band = false;  // the band's last pixel instead
  friend void PrintTo(const TopPixelCase& c, std::ostream* os) { *os << c.name; }
};

class FirstRowsTopPixel : public MouseGesture, public testing::WithParamInterface<TopPixelCase> {
 protected:
  FirstRowsTopPixel() {
    control->setAllowAddDialog(false);
    control->setAllowOtherDrops(true);
    control->setAllowInterWindowDrop(true);
    control->setAllowEventDrag(!GetParam().allDayDragsOff);
    control->setViewMode(GetParam().view);
    settle();
  }
  mv::FakeClock clock;
  mv::ScopedClock useClock{&clock};
};

TEST_P(FirstRowsTopPixel, TakesThePlaceItsSelectionFrameOrTipShowed) {
  const TopPixelCase& c = GetParam();
  GridGeometry& g = geometry();
  ASSERT_GT(control->EventHeaderHeight(), 0);
  vbar()->setValue(c.firstRow);
  settle();
  ASSERT_EQ(qRound(g.firstVisibleTime() * 1440), c.firstRow * 30);
  const qint32 top = g.headerSize() + control->EventHeaderHeight();
  const QPoint at(g.columnLeft(1) + g.columnWidth() / 2, c.band ? top - 1 : top);
  const QPoint twoRowsDown = at + QPoint(0, 2 * g.rowHeight());

  // A place as this test's lines show it: the minutes of its start and its length, or all day.
  const auto placeText = [](double time, qint32 length) {
    return time == -1 ? QStringLiteral("all day") : QStringLiteral("%1 for %2").arg(qRound(time * 1440)).arg(length);
  };
  QString clicked;
  QObject::connect(control.get(), &Schedule::BackgroundClick, control.get(),
                   [&](qint16, qint16, double, qint32, double time) { clicked = "cell " + placeText(time, 30); });
  QObject::connect(control.get(), &Schedule::EventHeaderClick, control.get(),
                   [&](qint16, qint16, qint32, qint32) { clicked = QStringLiteral("band"); });
  const auto selection = [&] {
    const ScheduleState::Paint& p = context().state.paint;
    return placeText(p.SelectorCellTime, control->SelectorCellLength() * 30);
  };
  // The frame of a span (a drag-to-add, or the new item of dropped data) from its anchor.
  const auto frame = [&] {
    const ScheduleState::AddDrag& span = context().state.addDrag;
    const double time = g.firstVisibleTime() + (span.Anchor.y() - top) / g.rowHeight() * 30 / 1440.0;
    return placeText(time, context().mouse().addDrag().spanLength());
  };

  QString shown;
  switch (c.gesture) {
    case OnTheEdge::kDoubleClick:
      doubleClick(at);
      shown = selection();
      break;
    case OnTheEdge::kDragToAdd:
      press(at);
      clock.advanceMs(300);
      drag(twoRowsDown);
      shown = context().picScreen->hasOverlay() ? frame() : QStringLiteral("no frame");
      release(twoRowsDown);
      break;
    case OnTheEdge::kClickThenEnter:
      click(at);
      settle();
      shown = selection();
      QTest::keyClick(control.get(), Qt::Key_Return);
      break;
    case OnTheEdge::kDrop: {
      QMimeData data;
      data.setData(Globals::DragFormatMimeType(Globals::ObjectLengthFormat),
                   control->CreateByteArray(QStringLiteral("30")));
      mv::DragSession session(surface(), &data, Qt::CopyAction);
      session.moveTo(at);
      const QLabel* tip = context().lblToolTip;
      shown = QStringLiteral("tip %1, ").arg(minutesIn(tip && tip->isVisible() ? tip->text() : QString())) + frame();
      session.release();
      break;
    }
  }
  settle();
  QString stored = QStringLiteral("nothing");
  if (items().Count() == 1) {
    const auto item = items().Item(ItemKey(1));
    stored = placeText(item->IsEvent() ? -1 : item->GetStartTime(), item->Length());
  }

  const qint32 first = c.firstRow * 30;
  const qint32 length = c.gesture == OnTheEdge::kDragToAdd ? 90 : 30;
  if (c.band) {
    EXPECT_EQ(stored.toStdString(), "all day");
    EXPECT_EQ(clicked.toStdString(), "band");
    return;
  }
  const QString place = QStringLiteral("%1 for %2").arg(first).arg(length);
  EXPECT_EQ(shown.toStdString(),
            (c.gesture == OnTheEdge::kDrop ? QStringLiteral("tip %1, ").arg(first) + place : place).toStdString());
  EXPECT_EQ(stored.toStdString(), place.toStdString());
  const bool clicks = c.gesture == OnTheEdge::kDoubleClick || c.gesture == OnTheEdge::kClickThenEnter;
  EXPECT_EQ(clicked.toStdString(), clicks ? QStringLiteral("cell %1 for 30").arg(first).toStdString() : "");
}

constexpr auto kDoubleClick = OnTheEdge::kDoubleClick;
constexpr auto kDragToAdd = OnTheEdge::kDragToAdd;
constexpr auto kClickThenEnter = OnTheEdge::kClickThenEnter;
constexpr auto kDrop = OnTheEdge::kDrop;

INSTANTIATE_TEST_SUITE_P(
    Gestures, FirstRowsTopPixel,
    testing::Values(TopPixelCase{"DaysDoubleClick", vmcNormalDayTopTimeLeft, kDoubleClick},
                    TopPixelCase{"DaysDragToAdd", vmcNormalDayTopTimeLeft, kDragToAdd},
                    TopPixelCase{"DaysClickThenEnter", vmcNormalDayTopTimeLeft, kClickThenEnter},
                    TopPixelCase{"DaysDrop", vmcNormalDayTopTimeLeft, kDrop},
                    TopPixelCase{"RoomsDoubleClick", vmcNormalRoomTopTimeLeft, kDoubleClick},
                    TopPixelCase{"RoomsDragToAdd", vmcNormalRoomTopTimeLeft, kDragToAdd},
                    TopPixelCase{"RoomsClickThenEnter", vmcNormalRoomTopTimeLeft, kClickThenEnter},
                    TopPixelCase{"RoomsDrop", vmcNormalRoomTopTimeLeft, kDrop},
                    TopPixelCase{"DayRoomsDoubleClick", vmcNormalDayRoomTopTimeLeft, kDoubleClick},
                    TopPixelCase{"DayRoomsDragToAdd", vmcNormalDayRoomTopTimeLeft, kDragToAdd},
                    TopPixelCase{"DayRoomsClickThenEnter", vmcNormalDayRoomTopTimeLeft, kClickThenEnter},
                    TopPixelCase{"DayRoomsDrop", vmcNormalDayRoomTopTimeLeft, kDrop},
                    TopPixelCase{"DaysAtMidnightDoubleClick", vmcNormalDayTopTimeLeft, kDoubleClick, 0},
                    TopPixelCase{"DaysAtMidnightDragToAdd", vmcNormalDayTopTimeLeft, kDragToAdd, 0},
                    TopPixelCase{"DaysAllDayDragsOffDoubleClick", vmcNormalDayTopTimeLeft, kDoubleClick, 16, true},
                    TopPixelCase{"DaysAllDayDragsOffDragToAdd", vmcNormalDayTopTimeLeft, kDragToAdd, 16, true},
                    TopPixelCase{"DaysAllDayDragsOffClickThenEnter", vmcNormalDayTopTimeLeft, kClickThenEnter, 16,
                                 true},
                    TopPixelCase{"DaysBandsLastPixelDoubleClick", vmcNormalDayTopTimeLeft, kDoubleClick, 16, false,
                                 true}),
    [](const testing::TestParamInfo<TopPixelCase>& info) { return std::string(info.param.name); });

}  // namespace
