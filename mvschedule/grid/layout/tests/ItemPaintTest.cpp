#include <functional>

#include "mvschedule/grid/layout/PaintedItemIndex.h"
#include "mvschedule/grid/layout/paint/ItemPainter.h"
#include "mvschedule/grid/layout/tests/support/ItemPaintFixture.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CRoomEl.h"
#include "platform/ColorRef.h"

namespace {

class ItemPaint : public ItemPaintFixture {};

// Time-left boxes: top from the slot and the minutes into it, height one pixel more than the
// length, cut at the band's lower edge and at the end of the grid day.
TEST_F(ItemPaint, TimedBoxesFollowTheirSlots) {
  struct Case {
    int start;   // minutes after midnight
    int length;  // minutes
    int firstRow;  // the first visible slot (08:00 is 0)
    int top;     // below the grid's top
    int height;
    int origin;  // DrawOrigin below the grid's top
    bool cutTop;
    bool cutBottom;
  };
  const Case cases[] = {
      {9 * 60 + 15, 45, 0, 50, 31, 50, false, false},   // 40 + 2 x 20 + 15 / 30 x 20 = 90 with a 40-pixel header
      {8 * 60, 30, 0, 0, 21, 0, false, false},
      {8 * 60 + 30, 60, 2, 0, 21, -20, true, false},    // began above the first visible slot
      {19 * 60 + 30, 60, 8, 300, 20, 300, false, true},  // runs past 20:00, the end of the grid day
  };
  control->setDayLength(12);
  for (bool header : {true, false}) {
    if (!header) bareGrid();
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "start " << c.start << (header ? " with header" : " bare"));
      control->ScheduleItems()->Clear();
      auto item = add(kFirstDay, c.start, c.length);
      scroll(0, c.firstRow);
      paint();
      const QRect r = box(*item);
      EXPECT_EQ(r.top(), gridTop() + c.top);
      EXPECT_EQ(r.height(), c.height);
      EXPECT_EQ(item->DrawOrigin(), gridTop() + c.origin);
      EXPECT_EQ(item->IsCutTop(), c.cutTop);
      EXPECT_EQ(item->IsCutBottom(), c.cutBottom);
      EXPECT_EQ(r.left(), geometry().leftMarginCor() + 1);  // inset 1
      EXPECT_EQ(r.width(), 98);
    }
  }
}

TEST_F(ItemPaint, SideBySideItemsShareTheirColumn) {
  bareGrid();
  auto first = add(kFirstDay, 9 * 60, 60);
  auto second = add(kFirstDay, 9 * 60 + 30, 60);
  ASSERT_EQ(second->ColumnCount(), 2);
  paint();
  EXPECT_EQ(box(*first).left(), 1);
  EXPECT_EQ(box(*first).width(), 49);
  EXPECT_EQ(box(*second).left(), 50);
  EXPECT_EQ(box(*second).width(), 49);
  control->setAppointmentBorderWidth(3);
  paint();
  EXPECT_EQ(box(*first).width(), 46);
  EXPECT_EQ(box(*second).left(), 50);
  EXPECT_EQ(box(*second).width(), 46);
}

// View 0 with the band: an activity over every visible day in the first row, the events of a day
// below the activity rows, at a pitch of one band row and 2 pixels.
TEST_F(ItemPaint, BandStacksActivitiesAboveEvents) {
  control->setAllowActivities(true);
  auto activity = add(kFirstDay - 1, 10 * 60, 20 * 1440);
  auto event1 = add(kFirstDay + 1, 0, 0);
  event1->setIsEvent(true);
  auto event2 = add(kFirstDay + 1, 0, 0);
  event2->setIsEvent(true);
  context().cache.IsDirtyEventHeaderHeight = true;
  paint();
  const int header = geometry().headerSize();
  const int pitch = geometry().eventItemHeight() + 2;
  EXPECT_EQ(box(*activity).top(), header + 2);
  EXPECT_EQ(box(*event1).top(), header + 2 + pitch);
  EXPECT_EQ(box(*event2).top(), header + 2 + 2 * pitch);
  EXPECT_EQ(box(*event1).height(), geometry().eventItemHeight());
  EXPECT_EQ(event2->EventRowIndex(), 1);
  // Started a day before the first visible one: drawn from the first column, a column narrower.
  const int colW = geometry().columnWidth();
  EXPECT_EQ(box(*activity).left(), geometry().leftMarginCor() + 1);
  EXPECT_EQ(box(*activity).width(), std::min(20 * colW - 2, context().state.layout.ScreenWidth - box(*activity).left()));
  EXPECT_EQ(box(*event1).left(), geometry().leftMarginCor() + colW + 1);
  EXPECT_EQ(box(*event1).width(), colW - 2);
}

TEST_F(ItemPaint, BandItemsAreLeftOutWhereTheyHaveNoPlace) {
  control->setAllowActivities(true);
  auto event = add(kFirstDay, 0, 0);
  event->setIsEvent(true);
  auto activity = add(kFirstDay, 10 * 60, 3 * 1440);
  ASSERT_TRUE(activity->IsActivity());
  for (ViewModeConstants mode : {vmcNormalDayLeftTimeTop, vmcNormalRoomLeftTimeTop, vmcNormalDayRoomLeftTimeTop,
                                 vmcNormalDayLeftRoomTopNoTime, vmcNormalDayTopRoomLeftNoTime}) {
    SCOPED_TRACE(mode);
    control->setViewMode(mode);
    paint();
    EXPECT_TRUE(offScreen(*event));
    EXPECT_TRUE(offScreen(*activity));
  }
  // View 2: the event one column wide, the activity not at all.
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  paint();
  EXPECT_FALSE(offScreen(*event));
  EXPECT_EQ(box(*event).width(), geometry().columnWidth() - 2);
  EXPECT_TRUE(offScreen(*activity));
  // Without the band no band item is drawn.
  control->setViewMode(vmcNormalDayTopTimeLeft);
  control->setAllowEventHeader(false);
  paint();
  EXPECT_TRUE(offScreen(*event));
}

// Time-top rows: an overlap group stacks in bands of rowH \ ColumnCount, each a pixel taller.
TEST_F(ItemPaint, TimeTopGroupsStackInThinBands) {
  control->setViewMode(vmcNormalDayLeftTimeTop);
  control->setRowHeight(30);
  control->setColumnWidth(40);
  auto a = add(kFirstDay, 9 * 60, 60);
  auto b = add(kFirstDay, 9 * 60, 60);
  auto c = add(kFirstDay, 9 * 60 + 30, 60);
  ASSERT_EQ(c->ColumnCount(), 3);
  paint();
  const int header = geometry().headerSize();
  EXPECT_EQ(box(*a).top(), header - 1);
  EXPECT_EQ(box(*b).top(), header + 9);
  EXPECT_EQ(box(*c).top(), header + 19);
  for (auto* item : {a.get(), b.get(), c.get()}) EXPECT_EQ(box(*item).height(), 11);
  // 09:00 is the third slot: one pixel before it, one pixel longer than two slots.
  EXPECT_EQ(box(*a).left(), geometry().leftMarginCor() + 2 * 40 - 1);
  EXPECT_EQ(box(*a).width(), 81);
  EXPECT_EQ(a->DrawOrigin(), box(*a).left());
}

TEST_F(ItemPaint, NoTimeViewsSplitTheCellSideBySide) {
  for (ViewModeConstants mode : {vmcNormalDayLeftRoomTopNoTime, vmcNormalDayTopRoomLeftNoTime}) {
    SCOPED_TRACE(mode);
    control->ScheduleItems()->Clear();
    control->setViewMode(mode);
    control->setColumnWidth(100);
    auto shortOne = add(kFirstDay + 1, 9 * 60, 15, QStringLiteral("Room2"));
    auto longOne = add(kFirstDay + 1, 9 * 60, 600, QStringLiteral("Room2"));
    auto nowhere = add(kFirstDay + 1, 9 * 60, 30, QStringLiteral("Room9"));
    paint();
    EXPECT_EQ(box(*shortOne).width(), 50);
    EXPECT_EQ(box(*longOne).width(), 50);
    EXPECT_EQ(box(*longOne).left(), box(*shortOne).left() + 50);
    EXPECT_EQ(box(*shortOne).height(), geometry().rowHeight() + 1);
    EXPECT_EQ(box(*longOne).height(), box(*shortOne).height());
    EXPECT_TRUE(offScreen(*nowhere));
    EXPECT_FALSE(shortOne->IsCutTop());
  }
}

// An item added where no pass reaches (a week not shown) used to have no rectangle
// at all after a full pass.
TEST_F(ItemPaint, ItemsNeverPaintedHaveTheirOnePlaceholderAfterAFullPass) {
  bareGrid();
  auto shown = add(kFirstDay, 9 * 60, 60);
  auto otherWeek = add(kFirstDay + 40, 9 * 60, 60);
  auto later = add(kFirstDay + 80, 10 * 60, 30);
  paint();
  ASSERT_FALSE(offScreen(*shown));
  for (const auto& item : {otherWeek, later}) {
    ASSERT_EQ(item->Coordinates().Count(), 1);
    const auto placeholder = item->Coordinates().FirstObject();
    EXPECT_DOUBLE_EQ(placeholder->StartDate(), -3);
    EXPECT_EQ(placeholder->Left(), CMoreApptCorCol::kOffScreen);
    EXPECT_EQ(placeholder->Top(), CMoreApptCorCol::kOffScreen);
    EXPECT_EQ(placeholder->Right(), 0);
    EXPECT_EQ(placeholder->Bottom(), 0);
  }
}

// A full pass leaves every item it no longer shows with exactly the placeholder, and hit testing
// and the visible neighbours skip it.
TEST_F(ItemPaint, ItemsScrolledAwayKeepOnlyThePlaceholder) {
  bareGrid();
  auto near = add(kFirstDay, 9 * 60, 60);
  auto far = add(kFirstDay + 40, 9 * 60, 60);
  auto after = add(kFirstDay + 1, 10 * 60, 60);
  paint();
  ASSERT_FALSE(offScreen(*near));
  EXPECT_TRUE(offScreen(*far));
  EXPECT_EQ(control->HitTest(box(*near).left() + 5, box(*near).top() + 5), near);
  scroll(40, 0);
  paint();
  EXPECT_TRUE(offScreen(*near));
  EXPECT_EQ(near->Coordinates().Count(), 1);
  EXPECT_FALSE(near->IsCutTop() || near->IsCutBottom());
  EXPECT_FALSE(offScreen(*far));
  EXPECT_EQ(control->HitTest(box(*far).left() + 5, box(*far).top() + 5), far);
  EXPECT_EQ(near->NextVisible(), far);
  EXPECT_TRUE(offScreen(*after));
}

// The first paint after an item was added with effects on leaves it out, yet hit testing already
// finds its box; the next paint shows it.
TEST_F(ItemPaint, NewItemWithEffectsAppearsFromTheSecondPaint) {
  bareGrid();
  control->setAllowEffects(true);
  auto item = add(kFirstDay, 9 * 60, 60);
  item->setBackColor(0x0000FF);
  item->setIsNew(true);
  paint();
  const QRect r = box(*item);
  const QPoint inside = r.center();
  EXPECT_NE(pixel(inside.x(), inside.y()), QColor(Qt::red));
  EXPECT_EQ(control->HitTest(inside.x(), inside.y()), item);
  EXPECT_FALSE(item->IsNew());
  paint();
  EXPECT_EQ(pixel(inside.x(), inside.y()), QColor(Qt::red));
}

TEST_F(ItemPaint, BlackedOutItemShowsOnlyItsBox) {
  bareGrid();
  control->setBlackOutColor(0x00FF00);
  control->Categories()->Add(QStringLiteral("Work"), 0xFF0000);
  auto item = add(kFirstDay, 9 * 60, 120, QStringLiteral("Room1"), QStringLiteral("WWWWWWWW"));
  item->setCategory(QStringLiteral("Work"));
  item->setAlarm(true);
  item->setBlackOut(true);
  paint();
  const QRect r = box(*item);
  // Inside the outline every pixel is the blackout colour: no bar, icon or text.
  for (int y = r.top() + 1; y < r.bottom(); ++y)
    for (int x = r.left() + 1; x < r.right(); ++x) ASSERT_EQ(pixel(x, y), QColor(Qt::green)) << x << "," << y;
  control->setAppointmentShape(asFolded);
  paint();
  EXPECT_EQ(pixel(r.right() - 1, r.bottom() - 1), mv::ColorRef::toQColor(control->BackColor()));
}

TEST_F(ItemPaint, CategoryBarRunsDownTheItemsLeftEdge) {
  bareGrid();
  control->Categories()->Add(QStringLiteral("Work"), 0x00FFFF);  // yellow
  auto item = add(kFirstDay, 9 * 60, 120);
  item->setCategory(QStringLiteral("Work"));
  paint();
  const QRect r = box(*item);
  EXPECT_EQ(pixel(r.left() + 2, r.top() + 20), QColor(Qt::yellow));
  EXPECT_NE(pixel(r.left() + 10, r.top() + 20), QColor(Qt::yellow));
  control->setAppointmentCategoryBar(false);
  paint();
  EXPECT_NE(pixel(r.left() + 2, r.top() + 20), QColor(Qt::yellow));
}

// The rooms' positions by name are kept between repaints: every change of the rooms (a rename
// through the list or the room itself, a move, a removal, the list emptied and filled anew) shows
// at the next paint, and an item whose room went away leaves the view.
TEST_F(ItemPaint, ItemsFollowEveryChangeOfTheirRoomAtTheNextPaint) {
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  auto item = add(kFirstDay, 9 * 60, 60, QStringLiteral("Room2"));
  CRoomCol& rooms = *control->Rooms();
  // The item's column on the first day, from 0; -1 when it is not painted.
  auto column = [&]() -> int {
    paint();
    if (offScreen(*item)) return -1;
    return (box(*item).left() - geometry().leftMarginCor() - 1) / 100;
  };
  struct Step {
    const char* change;
    std::function<void()> apply;
    int column;
    int resolved;  // ResolveRoom("Room2")
  };
  const Step steps[] = {
      {"as added", [] {}, 1, 2},
      {"renamed through the list", [&] { rooms.Rename(QStringLiteral("Room2"), QStringLiteral("Hall")); }, -1, 0},
      {"renamed back by the room, in another case", [&] { rooms.Item(2)->setName(QStringLiteral("room2")); }, 1, 2},
      {"moved to the end", [&] { rooms.setIndex(QStringLiteral("Room2"), 3); }, 2, 3},
      {"the first room removed", [&] { rooms.Remove(1); }, 1, 2},
      {"emptied and filled anew", [&] {
         rooms.Clear();
         rooms.Add(QStringLiteral("ROOM2"));
       }, 0, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    EXPECT_EQ(column(), step.column);
    EXPECT_EQ(control->ResolveRoom(QStringLiteral("Room2")), step.resolved);
  }
}

TEST_F(ItemPaint, HighlightMarksTheItemsEnds) {
  bareGrid();
  control->setHiliteBarTop(0x0000FF);
  control->setHiliteBarBottom(0xFF0000);
  auto item = add(kFirstDay, 9 * 60, 120);
  paint();
  const QRect r = box(*item);
  QPainter painter(&buffer());
  context().renderer().items().DrawAppts(painter, item->Index(), true);
  painter.end();
  EXPECT_EQ(context().state.paint.HilitedItemIndex, item->Index());
  EXPECT_EQ(pixel(r.center().x(), r.top() + 2), QColor(Qt::red));
  EXPECT_EQ(pixel(r.center().x(), r.bottom() - 2), QColor(Qt::blue));
}

// Asked to highlight the item already drawn highlighted, the painter leaves the picture alone.
TEST_F(ItemPaint, HighlightedItemIsNotPaintedAgain) {
  bareGrid();
  auto item = add(kFirstDay, 9 * 60, 120);
  paint();
  context().state.paint.HilitedItemIndex = item->Index();
  const QRect r = box(*item);
  buffer().setPixelColor(r.center(), QColor(Qt::magenta));
  QPainter painter(&buffer());
  context().renderer().items().DrawAppts(painter, item->Index(), true);
  painter.end();
  EXPECT_EQ(pixel(r.center().x(), r.center().y()), QColor(Qt::magenta));
}

TEST_F(ItemPaint, FoldedCornerTakesTheBackground) {
  bareGrid();
  control->setAppointmentShape(asFolded);
  auto item = add(kFirstDay, 9 * 60, 120);
  item->setBackColor(0xFF0000);
  paint();
  const QRect r = box(*item);
  const QColor background = mv::ColorRef::toQColor(control->BackColor());
  EXPECT_EQ(pixel(r.right() - 2, r.bottom() - 1), background);
  EXPECT_EQ(pixel(r.left() + 5, r.bottom() - 2), QColor(Qt::blue));
}

TEST_F(ItemPaint, ItemsOfAYearHeldPaintOnlyTheVisibleWeek) {
  bareGrid();
  std::vector<std::shared_ptr<CScheduleEl>> items;
  for (int day = 0; day < 365; day += 3) items.push_back(add(kFirstDay + day, 9 * 60, 60));
  scroll(100, 0);
  paint();
  const int visible = geometry().visibleDayCount();
  int painted = 0;
  for (const auto& item : items) {
    const int offset = int(item->StartDate() - kFirstDay) - 100;
    const bool shown = offset >= 0 && offset < visible;
    EXPECT_EQ(!offScreen(*item), shown) << offset;
    painted += shown;
  }
  EXPECT_GT(painted, 0);
}

// A repaint of one item (selection, hover) rewrites that item's marks only.
TEST_F(ItemPaint, SingleItemRepaintKeepsTheOtherItemsCutMarks) {
  bareGrid();
  auto early = add(kFirstDay, 8 * 60 + 30, 60);
  auto other = add(kFirstDay + 1, 9 * 60, 60);
  scroll(0, 2);
  paint();
  ASSERT_TRUE(early->IsCutTop());
  QPainter painter(&buffer());
  context().renderer().items().DrawAppts(painter, other->Index(), true);
  painter.end();
  EXPECT_TRUE(early->IsCutTop());
  EXPECT_FALSE(offScreen(*early));
}

// Left out of its first paint, a new item leaves no fold of its corner on the picture either.
TEST_F(ItemPaint, NewItemWithEffectsLeavesNoFoldBehind) {
  bareGrid();
  control->setAllowEffects(true);
  control->setAppointmentShape(asFolded);
  control->setGridLines(false);
  control->setBackColor(0x00FF00);
  auto item = add(kFirstDay, 9 * 60, 60);
  item->setIsNew(true);
  paint();
  const QRect r = box(*item);
  EXPECT_EQ(pixel(r.right() - 1, r.bottom() - 1), QColor(Qt::green));
  EXPECT_EQ(pixel(r.right(), r.bottom()), QColor(Qt::green));
}

}  // namespace

namespace {

class ItemTextLayouts : public ItemPaintFixture {
 protected:
  qint64 layouts() { return context().renderer().items().texts().layouts(); }
};

// A repaint that changes nothing lays out no caption again; scrolling by one row lays out none for
// the items already seen; a new caption, font or box is laid out anew, and the picture is the one
// of a direct drawing.
TEST_F(ItemTextLayouts, CaptionsAreLaidOutOncePerTextFontAndBox) {
  bareGrid();
  auto first = add(kFirstDay, 9 * 60, 60, QStringLiteral("Room1"), QStringLiteral("First caption"));
  auto second = add(kFirstDay, 10 * 60, 90, QStringLiteral("Room2"), QStringLiteral("Second\r\ncaption"));
  control->setAllowEffects(false);
  paint();
  const qint64 afterFirstPaint = layouts();
  EXPECT_EQ(afterFirstPaint, 2);
  const QImage picture = buffer().copy();
  paint();
  EXPECT_EQ(layouts(), afterFirstPaint);
  EXPECT_EQ(buffer(), picture);

  scroll(0, 1);
  paint();
  EXPECT_EQ(layouts(), afterFirstPaint);  // the same boxes one row higher
  scroll(0, 0);
  paint();
  EXPECT_EQ(layouts(), afterFirstPaint);
  EXPECT_EQ(buffer(), picture);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  for (const Change& c : {Change{"text", [&] { first->setDisplayText(QStringLiteral("Renamed")); }},
                          Change{"box", [&] { second->setLength(120); }},
                          Change{"font", [&] { control->setFont(QFont(QStringLiteral("DejaVu Sans"), 11)); }}}) {
    SCOPED_TRACE(c.what);
    const qint64 before = layouts();
    c.apply();
    paint();
    EXPECT_GT(layouts(), before);
  }
}

}  // namespace
