/*
 * Checks that pixels map to the right day, room, time, row or column, and that items map to the
 * right position, in the views of the schedule. Most tests set a view and a scroll offset, then
 * probe points a small inset inside a cell, so that borders decide nothing unless the test is
 * about them. Answers that are no cell have their own values: a time of -1 in the all-day band and
 * -2 outside the slots, a day of -3 where no date applies. A last argument of true asks for
 * in-bounds answers, where a day or room outside the grid becomes 0.
 */
#include "mvschedule/grid/layout/tests/support/GridFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"

namespace {

// Columns are 50 and rows 40 pixels throughout, and the pixel offsets written out in the tests are
// multiples of these.
class CellMapping : public GridFixture {
 protected:
  CellMapping() {
    control->setColumnWidth(50);
    control->setRowHeight(40);
  }
  static constexpr double kMinDate = 37257;  // 1 January 2002
  static double minutes(int m) { return m / 1440.0; }
};

TEST_F(CellMapping, PointInTheAllDayBandHasTheDayOfItsColumnButNoTime) {
  const qint32 margin = geometry().leftMarginCor();
  const qint32 band = control->EventHeaderHeight();
  const qint32 top = geometry().headerSize() + band;
  ASSERT_GT(band, 0);
  const qint32 x = margin + 2 * 50 + kInset;
  // The border pixel at top still belongs to the band; the first slot starts one pixel below it.
  // The 0 found there is midnight, a real time and not a "none".
  EXPECT_EQ(control->GetTimeFromCor(x, top - 1), -1);
  EXPECT_EQ(control->GetTimeFromCor(x, top), -1);
  EXPECT_EQ(control->GetDayFromCor(x, top - 1), kMinDate + 2);
  EXPECT_EQ(control->GetRoomFromCor(x, top - 1), 0);
  EXPECT_EQ(control->GetTimeFromCor(x, top + 1), 0);
  // The band is no cell of the time grid, so the in-bounds lookup refuses the day that the plain
  // one gives.
  EXPECT_EQ(control->GetDayFromCor(x, top - 1, true), 0);
}

TEST_F(CellMapping, PointBelowTheLastSlotOfTheDayHasNoTime) {
  scroll(0, 40);  // slots 40 to 47 of 48 are in view
  const qint32 x = geometry().leftMarginCor() + kInset;
  const qint32 lastTop = geometry().rowTop(47);
  EXPECT_EQ(control->GetTimeFromCor(x, lastTop + kInset), minutes(47 * 30));
  EXPECT_EQ(control->GetTimeFromCor(x, lastTop + 40 + kInset), -2);
  EXPECT_EQ(control->GetTimeFromCor(x, lastTop + 40 + kInset, true), -2);
  EXPECT_EQ(control->GetDayFromCor(x, lastTop + 40 + kInset, true), 0);
}

TEST_F(CellMapping, DayAndRoomColumnsWrapToTheFirstRoomOfTheNextDay) {
  bareGrid();
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  roomCount(4);
  scroll(6, 0);
  struct Cell {
    double day;
    qint32 room, column;
  };
  // Scrolled by 6 columns with 4 rooms to a day, the first visible column is number 7, counted
  // from 1: (7 - 1) / 4 gives day 1 and the remainder 2 gives room 3. Column 9 is the first to
  // reach day 2.
  const Cell cells[] = {{kMinDate + 1, 3, 7}, {kMinDate + 1, 4, 8}, {kMinDate + 2, 1, 9}, {kMinDate + 2, 2, 10}};
  for (int i = 0; i < 4; ++i) {
    const qint32 x = i * 50 + kInset;
    EXPECT_EQ(control->GetDayFromCor(x, 100), cells[i].day) << "column " << i;
    EXPECT_EQ(control->GetRoomFromCor(x, 100), cells[i].room) << "column " << i;
    EXPECT_EQ(geometry().columnFromCor(x, 100), cells[i].column) << "column " << i;
  }
}

TEST_F(CellMapping, PointRightOfTheLastRoomGivesARoomBeyondTheCount) {
  bareGrid();
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  roomCount(3);
  // The plain lookup goes on counting past the last room, so its caller has to compare the result
  // with the room count; the in-bounds one gives 0.
  EXPECT_EQ(control->GetRoomFromCor(3 * 50 + kInset, 10), 4);
  EXPECT_EQ(control->GetRoomFromCor(3 * 50 + kInset, 10, true), 0);
  EXPECT_EQ(control->GetTimeFromCor(3 * 50 + kInset, 10, true), -2);
  EXPECT_EQ(control->GetRoomFromCor(2 * 50 + kInset, 10, true), 3);
}

// A point right of the last day in view 0 lies outside the grid, though its date is "none".
TEST_F(CellMapping, PointRightOfTheLastDayIsOutOfBounds) {
  // Both ends of the range count, which makes three day columns, and the fourth is the first one
  // outside.
  bareGrid();
  control->SetMinMaxDate(kMinDate, kMinDate + 2);
  EXPECT_EQ(control->GetTimeFromCor(2 * 50 + kInset, 10, true), 0);
  EXPECT_EQ(control->GetTimeFromCor(3 * 50 + kInset, 10, true), -2);
  EXPECT_EQ(control->GetDayFromCor(3 * 50 + kInset, 10), 0);
}

TEST_F(CellMapping, RoomRowsHaveNoDayAndWithoutRoomsTheFirstDay) {
  control->setViewMode(vmcNormalRoomLeftTimeTop);
  const qint32 x = geometry().leftMarginCor() + kInset;
  const qint32 y = geometry().headerSize() + kInset;
  // A row stands for a room here, so no single date applies, wherever along the time axis the
  // point lies.
  EXPECT_EQ(control->GetDayFromCor(x, y), -3);
  EXPECT_EQ(control->GetDayFromCor(x + 100, y + 40), -3);
  roomCount(0);
  // The room count changes without a paint in between, so the cache is marked dirty before the
  // next lookup.
  context().cache.SetDirty();
  EXPECT_EQ(control->GetDayFromCor(x, y), kMinDate);
}

// Views 6 and 7 have no time axis: the in-bounds lookups used to ask for a time and so refused
// every point.
TEST_F(CellMapping, InBoundsLookupsFindTheCellInViewsWithoutTime) {
  bareGrid();
  roomCount(3);
  control->setViewMode(vmcNormalDayLeftRoomTopNoTime);  // rooms across, days down
  scroll(0, 5);
  // Five days are scrolled off and y = 80 is the third row, hence day 5 + 2 = 7; x = 50 is the
  // second room.
  EXPECT_EQ(control->GetDayFromCor(50 + kInset, 80 + kInset, true), kMinDate + 7);
  EXPECT_EQ(control->GetRoomFromCor(50 + kInset, 80 + kInset, true), 2);
  EXPECT_EQ(control->GetTimeFromCor(50 + kInset, 80 + kInset, true), -2);
  EXPECT_EQ(control->GetRoomFromCor(150 + kInset, 80 + kInset, true), 0);  // right of the last room
  EXPECT_EQ(control->GetRoomFromCor(150 + kInset, 80 + kInset), 4);

  control->setViewMode(vmcNormalDayTopRoomLeftNoTime);  // days across, rooms down
  scroll(5, 0);
  EXPECT_EQ(control->GetDayFromCor(100 + kInset, 40 + kInset, true), kMinDate + 7);
  EXPECT_EQ(control->GetRoomFromCor(100 + kInset, 40 + kInset, true), 2);
  EXPECT_EQ(control->GetDayFromCor(100 + kInset, 120 + kInset, true), 0);  // below the last room
  // The point stays the same but the range now ends on day 6, one day before the column it hits.
  control->SetMinMaxDate(kMinDate, kMinDate + 6);
  EXPECT_EQ(control->GetDayFromCor(100 + kInset, 40 + kInset, true), 0);  // after MaxDate
}

TEST_F(CellMapping, NoTimeViewsAnswerTheAnyDateLeftOfOrAboveTheGrid) {
  roomCount(3);
  control->setViewMode(vmcNormalDayTopRoomLeftNoTime);
  // Each view is probed just outside the axis that carries its days: left of the columns when days
  // run across, above the rows when they run down.
  EXPECT_EQ(control->GetDayFromCor(geometry().leftMarginCor() - 1, 100), -3);
  control->setViewMode(vmcNormalDayLeftRoomTopNoTime);
  EXPECT_EQ(control->GetDayFromCor(100, geometry().headerSize() - 1), -3);
}

// Cell edges and the pixel mapping are inverses: the corner of every cell maps back to it.
TEST_F(CellMapping, CellCornersMapBackToTheirCellsInEveryView) {
  roomCount(3);
  for (int mode = 0; mode <= 7; ++mode) {
    control->setViewMode(ViewModeConstants(mode));
    // With one column and one row scrolled off, an offset applied in only one of the two
    // directions would show as a cell number that is one off.
    scroll(1, 1);
    for (qint32 column : {1, 2}) {
      for (qint32 row : {1, 2}) {
        const qint32 x = geometry().columnLeft(column) + kInset;
        const qint32 y = geometry().rowTop(row) + kInset;
        EXPECT_EQ(geometry().colFromCor(x, y), column) << "view " << mode << " column " << column << " row " << row;
        EXPECT_EQ(geometry().rowFromCor(x, y), row) << "view " << mode << " column " << column << " row " << row;
      }
    }
  }
}

TEST_F(CellMapping, TimesOfCellsAreWholeMinutesOfTheGridDay) {
  control->setStartTime(QStringLiteral("08:00"));
  control->setScheduleIncrement(sch15Minute);
  control->setViewMode(vmcNormalDayLeftTimeTop);
  scroll(3, 0);
  const qint32 y = geometry().rowTop(0) + kInset;
  // Column 3, counted from 0, is 3 * 15 minutes after the 08:00 start, or 08:45.
  EXPECT_EQ(control->GetTimeFromCor(geometry().columnLeft(3) + kInset, y), minutes(8 * 60 + 45));
  EXPECT_EQ(control->GetTimeFromCor(geometry().columnLeft(5) + kInset, y), minutes(9 * 60 + 15));
  // columnFromCor counts from 1, whereas columnLeft and colFromCor count from 0.
  EXPECT_EQ(geometry().columnFromCor(geometry().columnLeft(5) + kInset, y), 6);
  // The last slot ends the day at midnight.
  EXPECT_EQ(control->GetTimeFromCor(geometry().columnLeft(63) + kInset, y), minutes(23 * 60 + 45));
  // From 08:00 to midnight there are 16 * 4 = 64 slots, numbered 0 to 63, so column 64 lies past
  // the day.
  EXPECT_EQ(control->GetTimeFromCor(geometry().columnLeft(64) + kInset, y), -2);
}

TEST_F(CellMapping, ItemEndingAtMidnightBelongsToItsStartDayUnlessItSpansDays) {
  CScheduleCol& items = *control->ScheduleItems();
  // 08:00 plus 960 minutes is exactly midnight, and so is 08:00 plus 2400 minutes, two days after
  // the start day. Only the second spans days, so its end counts as day 11 while the first one's
  // stays on day 9. The third item's room is not in the grid.
  auto day = items.Add(QStringLiteral("day"), kMinDate + 9, QStringLiteral("Room2"), minutes(8 * 60), 960, QString());
  auto span = items.Add(QStringLiteral("span"), kMinDate + 9, QStringLiteral("Room2"), minutes(8 * 60), 2400, QString());
  auto lost = items.Add(QStringLiteral("lost"), kMinDate + 9, QStringLiteral("Gone"), minutes(8 * 60), 30, QString());
  ASSERT_FALSE(day->IsActivity());
  ASSERT_TRUE(span->IsActivity());
  struct Case {
    ViewModeConstants mode;
    qint32 dayStart, dayEnd, spanEnd, lostStart;
  };
  // Positions count from 0, except in the two views without time, where they count from 1. In the
  // day and room view they are day * 2 + room - 1 with the two rooms here, so day 9 in Room2 gives
  // 19. The unknown room gives -1 wherever rooms take part in the position; the month view gives
  // -1 for every item.
  const Case cases[] = {
      {vmcNormalDayTopTimeLeft, 9, 9, 11, 9},         {vmcNormalRoomTopTimeLeft, 1, 1, 1, -1},
      {vmcNormalDayRoomTopTimeLeft, 19, 19, 23, -1},  {vmcNormalDayLeftTimeTop, 9, 9, 11, 9},
      {vmcNormalDayLeftRoomTopNoTime, 2, 2, 2, -1},   {vmcNormalDayTopRoomLeftNoTime, 10, 10, 12, 10},
      {vmcMonth, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    control->setViewMode(c.mode);
    EXPECT_EQ(geometry().apptPos(*day, true), c.dayStart) << "view " << c.mode;
    EXPECT_EQ(geometry().apptPos(*day, false), c.dayEnd) << "view " << c.mode;
    EXPECT_EQ(geometry().apptPos(*span, false), c.spanEnd) << "view " << c.mode;
    EXPECT_EQ(geometry().apptPos(*lost, true), c.lostStart) << "view " << c.mode;
  }
  // An all-day item is placed by its start at either end.
  day->setIsEvent(true);
  control->setViewMode(vmcNormalDayTopTimeLeft);
  EXPECT_EQ(geometry().apptPos(*day, false), 9);
}

TEST_F(CellMapping, BarUnderAPixelOnABorderIsTheLeftOne) {
  for (const char* name : {"a", "b", "c"}) control->Categories()->Add(QString::fromLatin1(name), 0xFF);
  const qint32 start = context().state.layout.TimeMarginWidth;
  struct Case {
    qint32 dx;
    const char* category;
  };
  // Bars are 5 pixels wide and own their right border: the first takes 0 to 5, the second 6 to 10,
  // the third 11 to 15.
  const Case cases[] = {{-1, nullptr}, {0, "a"}, {5, "a"}, {6, "b"}, {15, "c"}, {16, nullptr}};
  for (const Case& c : cases) {
    auto hit = geometry().categoryFromCor(start + c.dx);
    EXPECT_EQ(hit ? hit->Name() : QString(), QString::fromLatin1(c.category)) << "dx " << c.dx;
  }

  control->Providers()->Add(QStringLiteral("p"));
  control->Providers()->Add(QStringLiteral("q"));
  control->Providers()->setCaptionAvailable(QString());
  control->Providers()->setCaptionScheduled(QString());
  control->setSelTab(2);
  // The same pixel found category "a" before; with tab 2 selected the category lookup finds
  // nothing there.
  EXPECT_EQ(geometry().categoryFromCor(start), nullptr);
  const qint32 available = geometry().providerAvailableWidth();
  // Two bars take 10 of the 12 pixels. Offset 11 falls in the gap behind them, and the scheduled
  // section starts at offset 12.
  ASSERT_EQ(available, 12);
  EXPECT_EQ(geometry().providerAvailableFromCor(start + 5)->Name(), QStringLiteral("p"));
  EXPECT_EQ(geometry().providerAvailableFromCor(start + 6)->Name(), QStringLiteral("q"));
  EXPECT_EQ(geometry().providerAvailableFromCor(start + 11), nullptr);
  EXPECT_EQ(geometry().providerScheduledFromCor(start + available)->Name(), QStringLiteral("p"));
  EXPECT_EQ(geometry().providerScheduledFromCor(start + available + 10)->Name(), QStringLiteral("q"));
  EXPECT_EQ(geometry().providerScheduledFromCor(start - 1), nullptr);
}

TEST_F(CellMapping, WeekNumbersAndMonthDayAttributesPassThrough) {
  EXPECT_EQ(control->GetWeekNum(day(2002, 1, 11)).toInt(), 2);
  // This Monday starts the week that holds 1 January 2003, so it already counts as week 1.
  EXPECT_EQ(control->GetWeekNum(day(2002, 12, 30)).toInt(), 1);

  control->SetMonthAttribute(12, mscBackColor, QStringLiteral("255"));
  EXPECT_EQ(views.month->attributes.value({12, mscBackColor}), QStringLiteral("255"));
  EXPECT_EQ(control->GetMonthAttribute(12, mscBackColor), QStringLiteral("255"));
  EXPECT_EQ(control->GetMonthAttribute(13, mscForeColor), QVariant());

  // The refused colour must raise the error and leave nothing stored, which the last check
  // confirms; ADD_FAILURE covers the case that nothing is thrown.
  try {
    control->SetMonthAttribute(12, mscForeColor, QStringLiteral("red"));
    ADD_FAILURE() << "a colour that is no number is refused";
  } catch (const mv::MvError& e) {
    EXPECT_EQ(e.Number(), mv::MvError::kBase);
    EXPECT_EQ(e.Description(), QStringLiteral("Invalid!"));
  }
  EXPECT_FALSE(views.month->attributes.contains({12, mscForeColor}));
}

}  // namespace
