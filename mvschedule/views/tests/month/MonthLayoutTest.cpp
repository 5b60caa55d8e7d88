/*
 * Checks the arithmetic of the month grid without creating a widget. Each test fills an input
 * record through one helper, builds a layout from it and compares the results with figures worked
 * out by hand. The grid has six rows of seven cells, and the tests cover where the month starts in
 * it, how many lines a cell holds, how points map to days and which week number a row gets. No
 * state passes between tests.
 */
#include <gtest/gtest.h>

#include <array>

#include "mvschedule/views/month/MonthLayout.h"

namespace {

MonthLayout::Input input(int year, int month, int firstDay, int lineHeight = 17, int height = 500) {
  MonthLayout::Input in;
  in.surfaceWidth = 702;
  in.surfaceHeight = height;
  in.lineHeight = lineHeight;
  in.firstDayOfWeek = firstDay;
  in.year = year;
  in.month = month;
  return in;
}

// Weekdays run from 1 for Sunday to 7 for Saturday, so a month starting on a Sunday has (8 -
// firstDay) % 7 leading cells: Monday first gives 6, and the grid then begins on 23 February.
TEST(MonthLayout, LeadingCellsFollowTheFirstDayOfTheWeek) {
  // 1 March 2026 is a Sunday.
  struct Case {
    int firstDay;
    int leading;
  } cases[] = {{1, 0}, {2, 6}, {3, 5}, {4, 4}, {5, 3}, {6, 2}, {7, 1}};
  for (const Case& c : cases) {
    const MonthLayout layout(input(2026, 3, c.firstDay));
    EXPECT_EQ(layout.leadingCells, c.leading) << "first day " << c.firstDay;
    EXPECT_EQ(layout.firstCalendarDay(), QDate(2026, 3, 1).addDays(-c.leading)) << "first day " << c.firstDay;
  }
}

TEST(MonthLayout, LinesPerCellLeaveRoomForTheNumberStrip) {
  const int lh = 17;
  // The cases sit on both sides of each step: with a line height of 17, 38 pixels hold no line and
  // 39 hold one, 55 still one and 56 two. A cell of 5 pixels must give 0, not a negative count.
  struct Case {
    int cellHeight;
    int lines;
  } cases[] = {{lh + 4, 0}, {2 * lh + 4, 0}, {2 * lh + 5, 1}, {3 * lh + 4, 1}, {3 * lh + 5, 2}, {5, 0}};
  for (const Case& c : cases) {
    // Surface height giving that cell height: y0 = lh + 1, bottom = height - 1.
    const MonthLayout layout(input(2026, 3, 1, lh, lh + 1 + 6 * c.cellHeight + 1));
    // Confirms the height worked out above: for 39 the surface is 253 high, and (252 - 18) / 6
    // gives 39 again.
    ASSERT_EQ(layout.cellHeight, c.cellHeight);
    EXPECT_EQ(layout.linesPerCell(), c.lines) << "cell height " << c.cellHeight;
  }
}

TEST(MonthLayout, DayAndCellMappingsAreInverse) {
  for (int firstDay = 1; firstDay <= 7; ++firstDay) {
    const MonthLayout layout(input(2026, 2, firstDay));
    for (int d = 1; d <= layout.daysInMonth; ++d) {
      const QRect cell = layout.cellOfDay(d);
      EXPECT_EQ(layout.dayAt(cell.center().x(), cell.center().y()), d);
      EXPECT_EQ(layout.dayAt(cell.left(), cell.top()), d);
      // QRect's right and bottom are the last pixels inside it, so this corner must not fall to
      // the neighbouring cell.
      EXPECT_EQ(layout.dayAt(cell.right(), cell.bottom()), d);
    }
  }
}

TEST(MonthLayout, PointsOutsideTheMonthGiveNoDay) {
  const MonthLayout layout(input(2026, 3, 2));  // six leading cells
  const QRect leading = layout.cellAt(0);
  EXPECT_EQ(layout.dayAt(leading.center().x(), leading.center().y()), 0);
  EXPECT_EQ(layout.dayAt(10, layout.y0 - 1), 0);
  EXPECT_EQ(layout.dayAt(10, layout.bottomBorder + 1), 0);
  // Six leading cells and 31 days fill cells 0 to 36, so the last cell, 41, shows 5 April.
  const QRect trailing = layout.cellAt(41);
  EXPECT_EQ(layout.dayAt(trailing.center().x(), trailing.center().y()), 0);
}

TEST(MonthLayout, HeaderHitOnlyOnTheNumberStrip) {
  const MonthLayout layout(input(2026, 3, 1));
  const QRect cell = layout.cellOfDay(10);
  QRect strip;
  EXPECT_EQ(layout.dayHeaderAt(cell.left() + 3, cell.top() + 2, &strip), 10);
  EXPECT_EQ(strip.top(), cell.top());
  EXPECT_EQ(strip.left(), cell.left());
  EXPECT_EQ(layout.dayHeaderAt(cell.left() + 3, cell.top() + layout.in.lineHeight + 2), 0);
  // The same point below the strip still belongs to day 10; only the header test turns it down.
  EXPECT_EQ(layout.dayAt(cell.left() + 3, cell.top() + layout.in.lineHeight + 2), 10);
}

// Each row is labelled with the week of the days it shows, weeks starting on the grid's first day.
TEST(MonthLayout, WeekMarginLabelsEachRowWithTheWeekOfItsDays) {
  constexpr int kSunday = 1;
  constexpr int kMonday = 2;
  struct Case {
    int year, month, firstDay;
    // The expected numbers take as week 1 the first week with at least four days in the new year.
    // With Sunday first, 28 December 2025 to 3 January 2026 has three, so that row is 53 in both
    // months; with Monday first, 29 December to 4 January has four and is week 1 in both.
    std::array<int, 6> weeks;
  } const cases[] = {
      {2025, 12, kMonday, {49, 50, 51, 52, 1, 2}},  {2026, 1, kMonday, {1, 2, 3, 4, 5, 6}},
      {2026, 12, kMonday, {49, 50, 51, 52, 53, 1}}, {2027, 1, kMonday, {53, 1, 2, 3, 4, 5}},
      {2020, 12, kMonday, {49, 50, 51, 52, 53, 1}}, {2021, 1, kMonday, {53, 1, 2, 3, 4, 5}},
      {2025, 12, kSunday, {49, 50, 51, 52, 53, 1}}, {2026, 1, kSunday, {53, 1, 2, 3, 4, 5}},
      {2026, 12, kSunday, {48, 49, 50, 51, 52, 1}}, {2027, 1, kSunday, {52, 1, 2, 3, 4, 5}},
      {2015, 12, kSunday, {48, 49, 50, 51, 52, 1}}, {2016, 1, kSunday, {52, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    const MonthLayout layout(input(c.year, c.month, c.firstDay));
    std::array<int, 6> weeks{};
    for (int row = 0; row < 6; ++row) weeks[row] = layout.weekOfRow(row);
    EXPECT_EQ(weeks, c.weeks) << c.year << "-" << c.month << " first day " << c.firstDay;
  }
}

}  // namespace
