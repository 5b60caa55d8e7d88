#include "mvschedule/grid/interaction/MouseController.h"
#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"
#include "platform/Clock.h"

namespace {

// View 0 in 15-minute rows 20 pixels high: a 60-minute item is four rows.
class ItemResize : public InteractionFixture {
 protected:
  ItemResize() {
    control->setScheduleIncrement(sch15Minute);
    control->setAllowItemResizing(ircAll);
    record();
  }
  // Hovers the item's end (or start) edge so the sizing pointer names it, then presses there.
  QPoint grabEdge(CScheduleEl& item, bool end) {
    const QRect r = box(item);
    const QPoint p(r.center().x(), end ? r.bottom() : r.top());
    hover(p);
    press(p);
    return p;
  }
  static double minutes(int hour, int minute) { return (hour * 60 + minute) / 1440.0; }
  static int minutesOf(double time) { return qRound(time * 1440); }
  static constexpr double kFirstDay = 37257;
};

TEST_F(ItemResize, EndEdgeSnapsToTheNearestCell) {
  auto item = add(kFirstDay, 2, 0, 60);
  const QPoint p = grabEdge(*item, true);
  drag(p + QPoint(0, 30));  // one and a half rows
  release(p + QPoint(0, 30));
  EXPECT_EQ(item->Length(), 90);
  EXPECT_EQ(take().filter("Resize"), (QStringList{"BeforeItemResize 1", "WhileItemResize 90", "AfterItemResize 1"}));
}

// A real mouse can reach the edge with no move over the item in between; the press used to start
// a move then, as the pointer still said.
TEST_F(ItemResize, APressOnAnEdgeResizesWithoutAHoverFirst) {
  struct Case {
    const char* name;
    bool end;
    int length;
    int startMinutes;
  };
  const Case cases[] = {{"end edge", true, 90, 120}, {"start edge", false, 90, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items().Clear();
    auto item = add(kFirstDay, 2, 0, 60);
    const QRect r = box(*item);
    hover(r.center());
    const QPoint p(r.center().x(), c.end ? r.bottom() : r.top());
    press(p);
    const QPoint to = p + QPoint(0, c.end ? 30 : -30);
    drag(to);
    release(to);
    EXPECT_EQ(item->Length(), c.length);
    EXPECT_EQ(minutesOf(item->StartTimeValue()), c.startMinutes);
    EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay);
  }
}

TEST_F(ItemResize, EndEdgeDraggedAboveTheStartGivesOneIncrement) {
  auto item = add(kFirstDay, 2, 0, 60);
  const QPoint p = grabEdge(*item, true);
  drag(p - QPoint(0, 200));
  release(p - QPoint(0, 200));
  EXPECT_EQ(item->Length(), 15);
}

TEST_F(ItemResize, PressAndReleaseWithoutMovingChangesNothing) {
  auto item = add(kFirstDay, 2, 0, 60);
  const QPoint p = grabEdge(*item, true);
  release(p);
  EXPECT_EQ(item->Length(), 60);
  EXPECT_EQ(take().filter("AfterItemResize"), QStringList());
}

struct LimitCase {
  const char* name;
  int length;
  qint32 minLength;
  qint32 maxLength;
  bool end;       // the end edge, else the start edge
  int rows;       // pointer movement in rows (down is positive)
  int startAfter; // minutes after midnight
  int lengthAfter;
};

class ResizeLimits : public ItemResize, public testing::WithParamInterface<LimitCase> {};

// The dragged edge stops at MinLength and MaxLength; a start edge held back keeps the end.
TEST_P(ResizeLimits, EdgeStopsAtTheLengthLimits) {
  const LimitCase& c = GetParam();
  auto item = add(kFirstDay, 2, 0, c.length);
  item->SetMinMaxLength(c.minLength, c.maxLength);
  settle();
  const QPoint p = grabEdge(*item, c.end);
  drag(p + QPoint(0, c.rows * 20));
  release(p + QPoint(0, c.rows * 20));
  EXPECT_EQ(minutesOf(item->StartTimeValue()), c.startAfter);
  EXPECT_EQ(item->Length(), c.lengthAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ResizeLimits,
    testing::Values(LimitCase{"EndStopsAtMaxLength", 30, -1, 45, true, 3, 120, 45},
                    LimitCase{"EndStopsAtMinLength", 60, 45, -1, true, -2, 120, 45},
                    // The regression: the start used to follow the cells dragged (01:15 with 75).
                    LimitCase{"StartEdgeHeldBackByMaxLengthKeepsTheEnd", 60, -1, 75, false, -3, 105, 75},
                    LimitCase{"StartEdgeHeldBackByMinLengthKeepsTheEnd", 60, 45, -1, false, 2, 135, 45}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// The first slot is at the top of the grid, where the pointer also scrolls: the clock moves on past
// each scroll step.
TEST_F(ItemResize, ItemAtTheFirstSlotCannotGrowEarlier) {
  mv::FakeClock clock;
  mv::ScopedClock useClock(&clock);
  auto item = add(kFirstDay, 0, 0, 60);
  const QPoint p = grabEdge(*item, false);
  drag(p - QPoint(0, 40));
  EXPECT_EQ(take().filter("While"), QStringList{"WhileItemResize 60"});
  clock.advanceMs(200);
  drag(p + QPoint(0, 20));
  release(p + QPoint(0, 20));
  EXPECT_EQ(minutesOf(item->StartTimeValue()), 15);
  EXPECT_EQ(item->Length(), 45);
}

TEST_F(ItemResize, HostCancelKeepsTheLastAcceptedStep) {
  auto item = add(kFirstDay, 2, 0, 60);
  QObject::connect(control.get(), &Schedule::WhileItemResize, control.get(),
                   [](qint32, double, qint32 length, bool& cancel) { cancel = length > 75; });
  const QPoint p = grabEdge(*item, true);
  drag(p + QPoint(0, 20));
  drag(p + QPoint(0, 40));
  release(p + QPoint(0, 40));
  EXPECT_EQ(item->Length(), 75);
  EXPECT_EQ(take().filter("Resize"), (QStringList{"BeforeItemResize 1", "WhileItemResize 75", "WhileItemResize 90",
                                                 "AfterItemResize 1"}));
}

TEST_F(ItemResize, HostCancelAtThePressStartsNoResize) {
  auto item = add(kFirstDay, 2, 0, 60);
  QObject::connect(control.get(), &Schedule::BeforeItemResize, control.get(), [](qint32, bool& cancel) { cancel = true; });
  const QPoint p = grabEdge(*item, true);
  drag(p + QPoint(0, 40));
  release(p + QPoint(0, 40));
  EXPECT_EQ(item->Length(), 60);
  EXPECT_EQ(take().filter("WhileItemResize"), QStringList());
}

TEST_F(ItemResize, EscDuringAResizeRestoresTheItemAndEndsTheGesture) {
  auto item = add(kFirstDay, 2, 0, 60);
  const QPoint p = grabEdge(*item, true);
  drag(p + QPoint(0, 40));
  QTest::keyClick(surface(), Qt::Key_Escape);
  release(p + QPoint(0, 40));
  EXPECT_EQ(item->Length(), 60);
  EXPECT_EQ(minutesOf(item->StartTimeValue()), 120);
  EXPECT_FALSE(context().state.resize.IsResizing);
  EXPECT_EQ(take().filter("AfterItemResize"), QStringList());
}

// All-day events and multi-day items of view 0 change at once, a day per column.
class BandResize : public ItemResize {
 protected:
  BandResize() {
    control->setAllowActivities(true);
    event = add(kFirstDay + 2, 0, 0, 30);
    event->setIsEvent(true);
    settle();
  }
  // Drags the all-day event's start edge one column to the left.
  void growOneDayEarlier() {
    const QRect r = box(*event);
    const QPoint p(r.left() + 1, r.center().y());
    hover(p);
    ASSERT_EQ(context().mouse().pointer(), 9);
    press(p);
    drag(p - QPoint(geometry().columnWidth() + 2, 0));
  }
  std::shared_ptr<CScheduleEl> event;
};

TEST_F(BandResize, StartEdgeTakesTheDayBefore) {
  growOneDayEarlier();
  EXPECT_EQ(event->StartDate(), kFirstDay + 1);
  EXPECT_TRUE(event->IsActivity());
  EXPECT_FALSE(event->IsEvent());
  release(QPoint(0, 0));
}

// The start edge moves the date at once; Esc used to restore the time, the length and the
// all-day flag but leave the item a day early.
TEST_F(BandResize, EscAfterResizingAnAllDayItemRestoresItsStartDate) {
  growOneDayEarlier();
  QTest::keyClick(surface(), Qt::Key_Escape);
  EXPECT_EQ(event->StartDate(), kFirstDay + 2);
  EXPECT_TRUE(event->IsEvent());
  EXPECT_EQ(event->GetLength(), 30);
}

// Such a resize used to end without AfterItemResize.
TEST_F(BandResize, ResizingAnAllDayItemRaisesAfterItemResizeAtTheRelease) {
  growOneDayEarlier();
  release(QPoint(0, 0));
  EXPECT_EQ(take().filter("ItemResize"), (QStringList{"BeforeItemResize 1", "WhileItemResize 1470", "AfterItemResize 1"}));
}

TEST_F(BandResize, APressAndReleaseWithoutMovingRaisesNoAfterItemResize) {
  const QRect r = box(*event);
  const QPoint p(r.left() + 1, r.center().y());
  hover(p);
  press(p);
  release(p);
  EXPECT_EQ(take().filter("AfterItemResize"), QStringList());
}

// Near the bottom edge the grid scrolls one row per tick of tmrResize, and only while the pointer
// keeps moving there.
TEST_F(ItemResize, AutoScrollMakesOneStepPerTimerTick) {
  mv::FakeClock clock;
  mv::ScopedClock useClock(&clock);
  auto item = add(kFirstDay, 2, 0, 60);
  ASSERT_TRUE(vbar()->isEnabled());
  const QPoint p = grabEdge(*item, true);
  const int nearBottom = context().state.layout.ScreenHeight - 10;
  drag(QPoint(p.x(), nearBottom));
  EXPECT_EQ(vbar()->value(), 0);
  clock.advanceMs(200);
  EXPECT_EQ(vbar()->value(), 1);
  clock.advanceMs(1000);
  EXPECT_EQ(vbar()->value(), 1);
  drag(QPoint(p.x(), nearBottom + 2));
  clock.advanceMs(200);
  EXPECT_EQ(vbar()->value(), 2);
  release(QPoint(p.x(), nearBottom + 2));
}

}  // namespace

namespace {

TEST_F(ItemResize, AnEdgeGivesNoSizingPointerWhileEditingIsNotAllowed) {
  control->setAllowEdit(false);
  auto item = add(kFirstDay, 2, 0, 60);
  const QPoint p = grabEdge(*item, true);
  EXPECT_EQ(context().mouse().pointer(), MouseController::kDefaultPointer);
  drag(p + QPoint(0, 40));
  release(p + QPoint(0, 40));
  EXPECT_EQ(item->Length(), 60);
  EXPECT_TRUE(take().filter("Resize").isEmpty());
}

}  // namespace

namespace {

TEST_F(ItemResize, AReadOnlyItemReachedFromANeighboursEdgeIsNotResized) {
  auto editable = add(kFirstDay, 2, 0, 60);
  auto locked = add(kFirstDay, 3, 0, 60);
  locked->setReadOnly(true);
  settle();
  // The pointer rests on the first item's end edge, then moves on into the read-only item below.
  const QRect first = box(*editable);
  hover(QPoint(first.center().x(), first.bottom()));
  ASSERT_EQ(context().mouse().pointer(), MouseController::kUpDownPointer);
  const QPoint p(first.center().x(), first.bottom() + 4);
  ASSERT_EQ(control->HitTest(p.x(), p.y()), locked);
  hover(p);
  EXPECT_EQ(context().mouse().pointer(), MouseController::kDefaultPointer);
  take();
  press(p);
  drag(p + QPoint(0, 40));
  release(p + QPoint(0, 40));
  EXPECT_EQ(locked->Length(), 60);
  EXPECT_EQ(minutesOf(locked->StartTimeValue()), 180);
  EXPECT_TRUE(take().filter("Resize").isEmpty());
}

}  // namespace

namespace {

TEST_F(ItemResize, AHostThatSwitchesTheViewAtThePressEndsTheResizeUnchanged) {
  auto item = add(kFirstDay, 2, 0, 60);
  QObject::connect(control.get(), &Schedule::MouseDown, control.get(),
                   [this](qint16, qint16, qint32, qint32) { control->setViewMode(vmcNormalDayLeftTimeTop); });
  const QPoint p = grabEdge(*item, true);
  drag(p + QPoint(0, 20));
  drag(p + QPoint(300, 40));
  release(p + QPoint(300, 40));
  EXPECT_EQ(item->Length(), 60);
  EXPECT_EQ(minutesOf(item->StartTimeValue()), 120);
  EXPECT_FALSE(context().state.resize.IsResizing);
  EXPECT_EQ(take().filter("Resize"), (QStringList{"BeforeItemResize 1"}));
}

}  // namespace

namespace {

// The host selects another item while the resize runs: after the first step, or inside the step's
// WhileItemResize. The gesture ends with the release or with Esc.
struct HostSelectsCase {
  const char* name;
  bool insideWhileItemResize;
  bool escape;
  friend void PrintTo(const HostSelectsCase& c, std::ostream* os) { *os << c.name; }
};

class ResizeWhileTheHostSelects : public ItemResize, public testing::WithParamInterface<HostSelectsCase> {};

TEST_P(ResizeWhileTheHostSelects, TheResizeStaysWithTheItemGrabbed) {
  const HostSelectsCase& c = GetParam();
  auto grabbed = add(kFirstDay, 2, 0, 60);
  auto other = add(kFirstDay + 2, 8, 0, 30);
  if (c.insideWhileItemResize)
    QObject::connect(control.get(), &Schedule::WhileItemResize, control.get(),
                     [&](qint32, double, qint32, bool&) { control->setSelectedItem(other); });
  const QPoint p = grabEdge(*grabbed, true);
  drag(p + QPoint(0, 20));
  if (!c.insideWhileItemResize) control->setSelectedItem(other);
  drag(p + QPoint(0, 40));
  if (c.escape) QTest::keyClick(surface(), Qt::Key_Escape);
  release(p + QPoint(0, 40));
  EXPECT_DOUBLE_EQ(other->StartDate(), kFirstDay + 2);
  EXPECT_EQ(minutesOf(other->StartTimeValue()), 8 * 60);
  EXPECT_EQ(other->Length(), 30);
  EXPECT_DOUBLE_EQ(grabbed->StartDate(), kFirstDay);
  EXPECT_EQ(minutesOf(grabbed->StartTimeValue()), 2 * 60);
  EXPECT_EQ(grabbed->Length(), c.escape ? 60 : 90);
  EXPECT_EQ(take().filter("AfterItemResize"), c.escape ? QStringList() : QStringList{"AfterItemResize 1"});
}

INSTANTIATE_TEST_SUITE_P(HostSelects, ResizeWhileTheHostSelects,
                         testing::Values(HostSelectsCase{"AfterAStepThenRelease", false, false},
                                         HostSelectsCase{"AfterAStepThenEsc", false, true},
                                         HostSelectsCase{"InWhileItemResizeThenRelease", true, false},
                                         HostSelectsCase{"InWhileItemResizeThenEsc", true, true}),
                         [](const testing::TestParamInfo<HostSelectsCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The release of a resize never reaches the grid: the button goes up outside the window, or over a
// view the host shows meanwhile. What the grid hears next is a move with the button up or a new
// press. The resize used to stay under way, and a later drag over an empty cell resized the item.
struct LostReleaseCase {
  const char* name;
  int viewMeanwhile;  // the view shown and left again before the next event, or -1
  bool hoverFirst;    // the pointer comes back with the button up before the next press
  friend void PrintTo(const LostReleaseCase& c, std::ostream* os) { *os << c.name; }
};

class ResizeWhoseReleaseWentElsewhere : public ItemResize, public testing::WithParamInterface<LostReleaseCase> {};

TEST_P(ResizeWhoseReleaseWentElsewhere, EndsUnchangedAndALaterDragResizesNothing) {
  const LostReleaseCase& c = GetParam();
  auto item = add(kFirstDay, 2, 0, 60);
  const QPoint p = grabEdge(*item, true);
  drag(p + QPoint(0, 40));
  if (c.viewMeanwhile >= 0) {
    control->setViewMode(ViewModeConstants(c.viewMeanwhile));
    settle();
    control->setViewMode(vmcNormalDayTopTimeLeft);
    settle();
  }
  const QPoint empty = cell(3, 8);
  ASSERT_EQ(control->HitTest(empty.x(), empty.y()), nullptr);
  if (c.hoverFirst) {
    hover(empty);
    EXPECT_FALSE(context().state.resize.IsResizing);
    EXPECT_FALSE(context().picScreen->hasOverlay());
  }
  press(empty);
  drag(empty + QPoint(0, 120));
  release(empty + QPoint(0, 120));
  EXPECT_DOUBLE_EQ(item->StartDate(), kFirstDay);
  EXPECT_EQ(minutesOf(item->StartTimeValue()), 120);
  EXPECT_EQ(item->Length(), 60);
  EXPECT_FALSE(context().state.resize.IsResizing);
  EXPECT_EQ(take().filter("ItemResize"), (QStringList{"BeforeItemResize 1", "WhileItemResize 90"}));
}

INSTANTIATE_TEST_SUITE_P(
    LostRelease, ResizeWhoseReleaseWentElsewhere,
    testing::Values(LostReleaseCase{"PressAgain", -1, false}, LostReleaseCase{"MoveWithTheButtonUp", -1, true},
                    LostReleaseCase{"ViewAcrossAndBackThenPress", vmcNormalDayLeftTimeTop, false},
                    LostReleaseCase{"MonthAndBackThenPress", vmcMonth, false},
                    LostReleaseCase{"PlannerAndBackThenPress", vmcList, false},
                    LostReleaseCase{"PlannerAndBackThenMove", vmcList, true}),
    [](const testing::TestParamInfo<LostReleaseCase>& info) { return std::string(info.param.name); });

}  // namespace
