/*
 * Checks which days, rooms, columns, rows and times count as visible for a given view mode, scroll
 * position and surface size. A test sets these up through the fixture, then asks geometry() for
 * first cells and counts, or the control for its public answers. Scroll offsets count cells, not
 * pixels. Days and times are doubles: the whole part is the day, the fraction its time. The view
 * mode decides whether an offset moves days, rooms or times, so the same numbers mean different
 * cells in different views.
 */
#include "mvschedule/grid/layout/tests/support/GridFixture.h"

namespace {

// Bare grids (no header, margin or band) of 800 x 600 pixels, columns 50 and rows 40 wide.
class VisibleRange : public GridFixture {
 protected:
  VisibleRange() {
    // With nothing around the cells the surface divides evenly: 800 / 50 = 16 columns and 600 / 40
    // = 15 rows.
    bareGrid();
    control->setColumnWidth(50);
    control->setRowHeight(40);
  }
  static constexpr double kMinDate = 37257;  // 1 January 2002
};

TEST_F(VisibleRange, DayAndRoomColumnsScrolledIntoTheThirdRoomShowOneMoreDay) {
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  roomCount(4);
  // 800 pixels hold four days of four 50-pixel rooms.
  EXPECT_EQ(geometry().visibleDayCount(), 4);
  // Column 6 with four rooms a day is day 6 / 4 = 1 and room 6 % 4 + 1 = 3. The 16 columns shown,
  // 6 to 21, reach into day 21 / 4 = 5, so days 1 to 5 are touched.
  scroll(6, 0);
  EXPECT_EQ(geometry().firstVisibleDay(), kMinDate + 1);
  EXPECT_EQ(geometry().firstVisibleRoom(), 3);
  EXPECT_EQ(geometry().firstVisibleColumn(), 6);
  EXPECT_EQ(geometry().visibleDayCount(), 5);
  EXPECT_EQ(control->GetFirstVisibleDay(), kMinDate + 1);
  EXPECT_EQ(control->GetFirstVisibleRoom(), 3);
}

TEST_F(VisibleRange, PartlyShownLastSlotCountsAndIsVisibleOnlyAtItsStart) {
  control->setRowHeight(45);  // 600 / 45 = 13.3 rows
  scroll(0, 16);              // from 08:00
  EXPECT_EQ(control->GetVisibleTimeCount(), 14);
  EXPECT_EQ(control->GetFirstVisibleTime(), 8 / 24.0);
  const double lastSlot = (8 * 60 + 13 * 30) / 1440.0;  // 14:30
  // The cut-off slot counts as shown, yet a time past its start does not: 14:30 passes and 14:31
  // fails.
  EXPECT_TRUE(control->IsTimeVisible(lastSlot));
  EXPECT_FALSE(control->IsTimeVisible(lastSlot + 1 / 1440.0));
  EXPECT_FALSE(control->IsTimeVisible(8 / 24.0 - 1 / 1440.0));
}

TEST_F(VisibleRange, RoomColumnsHaveNoDays) {
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  roomCount(3);
  EXPECT_EQ(geometry().firstVisibleRoom(), 1);
  // 0 stands for no day, so even the first date of the range is not in view.
  EXPECT_EQ(geometry().firstVisibleDay(), 0);
  EXPECT_FALSE(control->IsDayVisible(kMinDate));
  EXPECT_FALSE(control->IsDayVisible(kMinDate + 5));
}

TEST_F(VisibleRange, DayRoomRowsNearTheEndShowOnlyTheRowsLeft) {
  control->setViewMode(vmcNormalDayRoomLeftTimeTop);
  roomCount(2);
  // 600 / 40 = 15 rows, but from 30 December on only 2 days of 2 rooms are left.
  scroll(0, 363 * 2);
  // Row 726 is the first shown. 365 days of 2 rooms make 730 rows, which leaves 4 of the 15 that
  // would fit.
  EXPECT_EQ(geometry().visibleRowCount(), 4);
  scroll(0, 0);
  EXPECT_EQ(geometry().visibleRowCount(), 15);
}

TEST_F(VisibleRange, ColumnsOfDaysIncludeAPartlyShownOne) {
  control->SetMinMaxDate(kMinDate, kMinDate + 9);
  control->setColumnWidth(100);
  surface(300, 600);
  // 300 / 100 gives exactly 3 columns; at 350 the half column left over adds a fourth. The ten-day
  // range is long enough not to limit either count.
  EXPECT_EQ(geometry().visibleDayCount(), 3);
  EXPECT_EQ(geometry().visibleColumnCount(), 3);
  surface(350, 600);
  EXPECT_EQ(geometry().visibleDayCount(), 4);
  EXPECT_EQ(geometry().visibleColumnCount(), 4);
}

TEST_F(VisibleRange, FirstVisibleTimeFollowsTheScrollBarOfTheAskedView) {
  scroll(4, 2);
  // The current view has time down the side and reads the vertical offset: 2 slots of 30 minutes
  // are 01:00. The view named in the next call has time across and reads the horizontal one: 4
  // slots are 02:00.
  EXPECT_EQ(control->GetFirstVisibleTime(), 1 / 24.0);
  EXPECT_EQ(control->GetFirstVisibleTime(vmcNormalDayLeftTimeTop), 2 / 24.0);
  for (int mode : {6, 7, 8, 9}) EXPECT_EQ(control->GetFirstVisibleTime(mode), -2) << "view " << mode;
}

TEST_F(VisibleRange, FirstCellsAndCountsOfEveryView) {
  struct Case {
    ViewModeConstants mode;
    // With three rooms a day, an offset of 7 along the day-and-room axis is day 7 / 3 = 2 and room
    // 7 % 3 + 1 = 2.
    qint32 h, v;
    double day;
    // Room 0, like day 0 above, marks a view without that axis.
    qint32 room, column, row, days, rooms, columns, rows;
  };
  // Three rooms; 800 x 600 pixels hold 16 columns of 50 and 15 rows of 40.
  const Case cases[] = {
      {vmcNormalDayTopTimeLeft, 10, 4, kMinDate + 10, 0, 10, 4, 16, 3, 16, 15},
      {vmcNormalRoomTopTimeLeft, 1, 4, 0, 2, 1, 4, 7, 3, 3, 15},
      {vmcNormalDayRoomTopTimeLeft, 7, 4, kMinDate + 2, 2, 7, 4, 7, 3, 16, 15},
      {vmcNormalDayLeftTimeTop, 4, 10, kMinDate + 10, 0, 4, 10, 15, 3, 16, 15},
      {vmcNormalRoomLeftTimeTop, 4, 1, 0, 2, 4, 1, 6, 2, 16, 3},
      {vmcNormalDayRoomLeftTimeTop, 4, 7, kMinDate + 2, 2, 4, 7, 6, 3, 16, 15},
      {vmcNormalDayLeftRoomTopNoTime, 1, 10, kMinDate + 10, 2, 1, 11, 15, 3, 3, 15},
      {vmcNormalDayTopRoomLeftNoTime, 10, 1, kMinDate + 10, 2, 10, 1, 16, 3, 16, 3},
  };
  roomCount(3);
  for (const Case& c : cases) {
    control->setViewMode(c.mode);
    scroll(c.h, c.v);
    // The checks below do not stop the loop, so the trace tells which view a failure belongs to.
    SCOPED_TRACE(testing::Message() << "view " << c.mode);
    EXPECT_EQ(geometry().firstVisibleDay(), c.day);
    EXPECT_EQ(geometry().firstVisibleRoom(), c.room);
    EXPECT_EQ(geometry().firstVisibleColumn(), c.column);
    EXPECT_EQ(geometry().firstVisibleRow(), c.row);
    EXPECT_EQ(geometry().visibleDayCount(), c.days);
    EXPECT_EQ(geometry().visibleRoomCount(), c.rooms);
    EXPECT_EQ(geometry().visibleColumnCount(), c.columns);
    EXPECT_EQ(geometry().visibleRowCount(), c.rows);
  }
}

TEST_F(VisibleRange, RoomsInViewWrapIntoTheNextDay) {
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  roomCount(6);
  surface(200, 600);  // four columns of 50
  scroll(4, 0);       // rooms 5, 6 of the first day, then 1, 2 of the next
  const bool expected[] = {true, true, false, false, true, true};
  // Room numbers start at 1, hence the index room - 1. Rooms 3 and 4 are the ones neither day
  // shows.
  for (int room = 1; room <= 6; ++room) EXPECT_EQ(control->IsRoomVisible(room), expected[room - 1]) << room;
  EXPECT_TRUE(control->IsRoomVisible(QStringLiteral("room5")));
}

TEST_F(VisibleRange, UnknownRoomIsVisibleInNoView) {
  for (int mode = 0; mode <= 9; ++mode) {
    control->setViewMode(ViewModeConstants(mode));
    EXPECT_FALSE(control->IsRoomVisible(QStringLiteral("Nowhere"))) << "view " << mode;
    EXPECT_FALSE(control->IsRoomVisible(7)) << "view " << mode;
  }
}

TEST_F(VisibleRange, DayVisibilityIgnoresTheTimeInsideTheRangeButNotAtItsEnds) {
  scroll(3, 0);
  EXPECT_FALSE(control->IsDayVisible(kMinDate + 2));
  EXPECT_TRUE(control->IsDayVisible(kMinDate + 3 + 0.75));
  // 16 columns starting at day 3 end with day 18, so day 19 is the first one out of view.
  EXPECT_TRUE(control->IsDayVisible(kMinDate + 18));
  EXPECT_FALSE(control->IsDayVisible(kMinDate + 19));
  EXPECT_FALSE(control->IsDayVisible(kMinDate - 0.5));
}

TEST_F(VisibleRange, HostedViewsAnswerForTheirOwnDates) {
  control->setViewMode(vmcMonth);
  views.month->year = 2002;
  views.month->month = 3;
  EXPECT_EQ(control->GetFirstVisibleDay(), day(2002, 3, 1));
  EXPECT_TRUE(control->IsDayVisible(day(2002, 3, 31)));
  EXPECT_FALSE(control->IsDayVisible(day(2002, 4, 1)));
  // The month view has no time axis to scroll, so a time such as 0.9 (21:36) counts as visible.
  EXPECT_TRUE(control->IsTimeVisible(0.9));

  control->setViewMode(vmcList);
  views.dayPlanner->displayDate = day(2002, 5, 6);
  views.dayPlanner->topRow = 17;  // 08:00 at 30 minutes
  // Four half-hour rows from 08:00 end at 10:00, which is itself already outside.
  views.dayPlanner->visibleRows = 4;
  EXPECT_EQ(control->GetFirstVisibleDay(), day(2002, 5, 6));
  EXPECT_TRUE(control->IsDayVisible(day(2002, 5, 6)));
  EXPECT_FALSE(control->IsDayVisible(day(2002, 5, 7)));
  EXPECT_TRUE(control->IsTimeVisible(8 / 24.0));
  EXPECT_TRUE(control->IsTimeVisible(9.5 / 24.0));
  EXPECT_FALSE(control->IsTimeVisible(10 / 24.0));
}

}  // namespace
