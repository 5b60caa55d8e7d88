/*
 * Checks which cells of the grid may take an item. A span (date, room, time, length in minutes) or
 * a point with a count of cells is refused when it does not fit the view mode or when one of its
 * cells falls in a no-drop area. The tests fill NoDropAreas, choose a view and then ask through
 * the control, through EnabledAreas on the fixture's context, or through the event relay. Dates
 * are day numbers and times fractions of a day; -3 stands for no date, -2 for no time and -1 for
 * the whole day.
 */
#include "mvschedule/grid/layout/EnabledAreas.h"
#include "mvschedule/grid/layout/tests/support/GridFixture.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"

namespace {

class EnabledAreasTest : public GridFixture {
 protected:
  EnabledAreasTest() {
    control->setColumnWidth(50);
    control->setRowHeight(40);
  }
  EnabledAreas areas() { return EnabledAreas(context()); }
  static constexpr double kDate = 37260;  // 4 January 2002
  // Nine thirty, for example, is 570 / 1440, about 0.396 of a day.
  static double at(int hour, int minute = 0) { return (hour * 60 + minute) / 1440.0; }
};

TEST_F(EnabledAreasTest, SpanMustHaveTheShapeOfTheView) {
  struct Case {
    ViewModeConstants mode;
    double date;
    qint32 room;
    double time;
    bool enabled;
  };
  // No area is blocked here, so a refusal comes from the shape alone. Day views want a date and
  // room 0, room views want -3 and a room, and the view without time wants -2 as its time.
  const Case cases[] = {
      {vmcNormalDayTopTimeLeft, kDate, 0, at(9), true},
      {vmcNormalDayTopTimeLeft, kDate, 2, at(9), false},
      {vmcNormalDayTopTimeLeft, kDate, 0, -2, false},
      {vmcNormalRoomTopTimeLeft, -3, 2, at(9), true},
      {vmcNormalRoomTopTimeLeft, kDate, 2, at(9), false},
      {vmcNormalDayRoomTopTimeLeft, kDate, 2, at(9), true},
      {vmcNormalDayRoomTopTimeLeft, -3, 2, at(9), false},
      {vmcNormalDayLeftRoomTopNoTime, kDate, 2, -2, true},
      {vmcNormalDayLeftRoomTopNoTime, kDate, 0, -2, false},
      {vmcMonth, kDate, 0, at(9), true},
  };
  for (const Case& c : cases) {
    control->setViewMode(c.mode);
    EXPECT_EQ(control->IsEnabledAreaByValues(c.date, c.room, c.time, 90), c.enabled)
        << "view " << c.mode << " date " << c.date << " room " << c.room << " time " << c.time;
  }
}

TEST_F(EnabledAreasTest, EveryCellOfTheSpanIsTested) {
  // Blocks the single cell from 09:30 to 10:00.
  control->NoDropAreas()->Add(kDate, QString(), at(9, 30), 30);
  struct Case {
    double time;
    qint32 length;
    bool enabled;
  };
  // The length is rounded up to whole 30-minute cells. From 08:00, 90 minutes are three cells, the
  // last starting at 09:00; 91 minutes need a fourth, which is the blocked one at 09:30.
  const Case cases[] = {
      {at(9), 30, true},      // one cell, before the area
      {at(9), 45, false},     // 45 minutes at 30 are two cells: the second is blocked
      {at(8), 90, true},      // 08:00 to 09:30
      {at(8), 91, false},     // four cells
      {at(10), 600, true},    // after the area
      {-1, 0, false},         // the whole day from midnight
      {at(9, 30), 0, true},   // no cell at all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(control->IsEnabledAreaByValues(kDate, 0, c.time, c.length), c.enabled)
        << c.time * 24 << " h for " << c.length;
  }
  EXPECT_TRUE(control->IsEnabledAreaByValues(kDate + 1, 0, -1, 0)) << "another day";
}

TEST_F(EnabledAreasTest, WholeDayIncludesCellsOutsideTheGridDay) {
  control->setStartTime(QStringLiteral("08:00"));
  // The area from 02:00 to 03:00 lies before the grid's first row at 08:00, yet a whole-day span
  // still has to meet it.
  control->NoDropAreas()->Add(kDate, QString(), at(2), 60);
  EXPECT_FALSE(control->IsEnabledAreaByValues(kDate, 0, -1));
  EXPECT_TRUE(control->IsEnabledAreaByValues(kDate, 0, at(8), 600));
}

TEST_F(EnabledAreasTest, RoomAreasBlockOnlyTheirRoom) {
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  control->NoDropAreas()->Add(kDate, QStringLiteral("Room2"), at(12), 60);
  // The span from 11:00 to 13:00 starts outside the area and runs into it at 12:00.
  EXPECT_FALSE(control->IsEnabledAreaByValues(kDate, 2, at(11), 120));
  EXPECT_TRUE(control->IsEnabledAreaByValues(kDate, 1, at(11), 120));
  EXPECT_TRUE(control->IsEnabledAreaByValues(kDate + 1, 2, at(11), 120));
}

TEST_F(EnabledAreasTest, NoTimeCellOfADayRoomViewIsTestedAgainstTheAreas) {
  control->setViewMode(vmcNormalDayLeftRoomTopNoTime);
  // An area added without a time blocks the day for that room, so a span without a time (-2) can
  // meet it.
  control->NoDropAreas()->Add(kDate, QStringLiteral("Room1"));
  EXPECT_FALSE(control->IsEnabledAreaByValues(kDate, 1, -2));
  EXPECT_TRUE(control->IsEnabledAreaByValues(kDate, 2, -2));
}

TEST_F(EnabledAreasTest, AllDayBandTakesItemsOnlyWhereEventsMayBeDragged) {
  const qint32 x = geometry().leftMarginCor() + kInset;
  const qint32 band = geometry().headerSize() + 1;
  // Makes sure the point really lies in the all-day band, where the time reads as -1; otherwise
  // the checks below would pass or fail for another reason.
  ASSERT_EQ(geometry().timeFromCor(x, band), -1);
  EXPECT_TRUE(areas().cellByCor(x, band));
  control->setAllowEventDrag(false);
  EXPECT_FALSE(areas().cellByCor(x, band));
  // Row 3 is an ordinary time cell and stays open while event dragging is off.
  EXPECT_TRUE(areas().cellByCor(x, geometry().rowTop(3) + kInset));
}

// With AllowEventDrag and AllowEventHeader on (the defaults), every cell of views 6 and 7 used to
// be tested as a whole day of no room, which never fits those views.
TEST_F(EnabledAreasTest, CellsOfViewsWithoutTimeAreEnabledWithEventDragOn) {
  roomCount(3);
  control->NoDropAreas()->Add(37257 + 1, QStringLiteral("Room2"));
  for (ViewModeConstants mode : {vmcNormalDayLeftRoomTopNoTime, vmcNormalDayTopRoomLeftNoTime}) {
    control->setViewMode(mode);
    scroll(0, 0);
    const bool roomsAcross = mode == vmcNormalDayLeftRoomTopNoTime;
    // The cell of day 1 and room 1, and the blocked one of day 2 and room 2.
    const qint32 x0 = geometry().columnLeft(0) + kInset, y0 = geometry().rowTop(0) + kInset;
    // Column 1 and row 1 meet at day 2 and room 2 in both views, whichever axis holds the rooms,
    // so the same point is the blocked one.
    const qint32 x1 = geometry().columnLeft(1) + kInset, y1 = geometry().rowTop(1) + kInset;
    ASSERT_EQ(geometry().roomFromCor(x1, y1), 2) << "view " << mode;
    EXPECT_TRUE(areas().cellByCor(x0, y0)) << "view " << mode;
    EXPECT_FALSE(areas().cellByCor(x1, y1)) << "view " << mode;
    // Day 1 of room 2: sharing the room with the area is not enough to be blocked.
    EXPECT_TRUE(areas().cellByCor(roomsAcross ? x1 : x0, roomsAcross ? y0 : y1)) << "view " << mode;
    // Two cells down from the first: day 1 and day 2 of room 1, or rooms 1 and 2 of day 1.
    EXPECT_TRUE(areas().areaByCor(x0, y0, 2)) << "view " << mode;
    // The first cell is free and the second is the blocked one: days 1 and 2 of room 2, or rooms 1
    // and 2 of day 2.
    EXPECT_FALSE(areas().areaByCor(x1, y0, 2)) << "view " << mode;
  }
}

TEST_F(EnabledAreasTest, CellsAlongTheTimeAxisFromAPoint) {
  // The area is the fourth half hour of the first day, so three cells from midnight end just
  // before it and four run into it.
  control->NoDropAreas()->Add(37257, QString(), at(1, 30), 30);
  const qint32 x = geometry().columnLeft(0) + kInset;
  EXPECT_TRUE(areas().areaByCor(x, geometry().rowTop(0) + kInset, 3));
  EXPECT_FALSE(areas().areaByCor(x, geometry().rowTop(0) + kInset, 4));
  control->setViewMode(vmcNormalDayLeftTimeTop);
  const qint32 y = geometry().rowTop(0) + kInset;
  // With time across, column 1 is 00:30 and its third cell is 01:30, which is blocked. Column 4 is
  // 02:00, just past the area.
  EXPECT_FALSE(areas().areaByCor(geometry().columnLeft(1) + kInset, y, 3));
  EXPECT_TRUE(areas().areaByCor(geometry().columnLeft(4) + kInset, y, 3));
  control->setViewMode(vmcList);
  // The list view has no cells to test, so the answer is yes.
  EXPECT_TRUE(areas().areaByCor(0, 0, 5));
}

TEST_F(EnabledAreasTest, DialogRelayAsksTheControl) {
  control->NoDropAreas()->Add(kDate, QString(), at(9), 30);
  CEventPass* relay = context().eventPass.get();
  EXPECT_FALSE(relay->IsEnabledAreaByValues(kDate, 0, at(9), 30, false));
  EXPECT_TRUE(relay->IsEnabledAreaByValues(kDate, 0, at(10), 30, true));
  // Room 0 was accepted at 10:00 just above, so the refusal comes from the room.
  EXPECT_FALSE(relay->IsEnabledAreaByValues(kDate, 1, at(10), 30, false)) << "room in a view without rooms";
}

}  // namespace
