/*
 * Checks the week calculations against fixed dates in March 2024. A table pins exact ranges for
 * chosen days, a sweep over two weeks checks what must hold for the work week whatever day the
 * week starts on, and the last test covers the search for a single weekday backward or forward
 * from a date.
 */
#include <gtest/gtest.h>

#include "kestavo/startup/Weeks.h"

using namespace kestavo;

namespace {

// 2024-03-06 is a Wednesday; 03-02 Saturday, 03-03 Sunday, 03-04 Monday.
QDate march(int day) { return QDate(2024, 3, day); }

TEST(Weeks, RangesUnderSundayAndMondayFirstWeeks) {
  struct Case {
    const char* what;
    Qt::DayOfWeek first;
    QDate day;
    DateRange whole;
    DateRange work;
  };
  // Sunday is the edge case: the 10th closes the Monday-first week 4 to 10, while the 3rd opens
  // the Sunday-first week 3 to 9, yet both give the work week 4 to 8.
  const Case cases[] = {
      {"Sunday first, Wednesday", Qt::Sunday, march(6), {march(3), march(9)}, {march(4), march(8)}},
      {"Sunday first, Saturday", Qt::Sunday, march(9), {march(3), march(9)}, {march(4), march(8)}},
      {"Sunday first, Sunday", Qt::Sunday, march(3), {march(3), march(9)}, {march(4), march(8)}},
      {"Monday first, Wednesday", Qt::Monday, march(6), {march(4), march(10)}, {march(4), march(8)}},
      {"Monday first, Sunday", Qt::Monday, march(10), {march(4), march(10)}, {march(4), march(8)}},
      {"Monday first, Monday", Qt::Monday, march(4), {march(4), march(10)}, {march(4), march(8)}},
      {"Saturday first, Saturday", Qt::Saturday, march(2), {march(2), march(8)}, {march(4), march(8)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WholeWeek(c.day, c.first), c.whole);
    EXPECT_EQ(WorkWeek(c.day, c.first), c.work);
  }
}

TEST(Weeks, WorkWeekIsMondayToFridayOfTheDatesWeekUnderAnyFirstDay) {
  for (Qt::DayOfWeek first : {Qt::Monday, Qt::Saturday, Qt::Sunday}) {
    // Fourteen days meet each weekday twice, and the 1st, a Friday, has a Monday in February.
    for (int day = 1; day <= 14; ++day) {
      const DateRange range = WorkWeek(march(day), first);
      const DateRange week = WholeWeek(march(day), first);
      SCOPED_TRACE(march(day).toString(Qt::ISODate).toStdString() + " first " + std::to_string(first));
      EXPECT_EQ(range.first.dayOfWeek(), Qt::Monday);
      EXPECT_EQ(range.first.daysTo(range.last), 4);
      // The checks above would also accept a neighbouring week: for Sunday the 3rd under Sunday
      // first, 26 February to 1 March passes them but starts before the week does.
      EXPECT_GE(range.first, week.first);
      EXPECT_LE(range.last, week.last);
    }
  }
}

TEST(Weeks, FirstAndLastDayOfWeekByWeekday) {
  EXPECT_EQ(FirstDayOfWeek(march(6), 2, Qt::Sunday), march(4)) << "Monday on or before";
  EXPECT_EQ(FirstDayOfWeek(march(4), 2, Qt::Sunday), march(4));
  // The 3rd is a Sunday, so its Monday lies six days back, before the Sunday-first week begins.
  EXPECT_EQ(FirstDayOfWeek(march(3), 2, Qt::Sunday), QDate(2024, 2, 26));
  // Weekday 0 takes the edge of the week set by the third argument; 1 is Sunday and 6 Friday,
  // unlike Qt's numbering, where Sunday is 7.
  EXPECT_EQ(FirstDayOfWeek(march(6), 0, Qt::Monday), march(4));
  EXPECT_EQ(FirstDayOfWeek(march(6), 1, Qt::Monday), march(3)) << "Sunday on or before";
  EXPECT_EQ(LastDayOfWeek(march(6), 6, Qt::Sunday), march(8));
  EXPECT_EQ(LastDayOfWeek(march(3), 6, Qt::Sunday), march(8)) << "the Friday after a Sunday";
  EXPECT_EQ(LastDayOfWeek(march(6), 0, Qt::Sunday), march(9));
  EXPECT_EQ(LastDayOfWeek(march(6), 6, Qt::Monday), march(8)) << "Friday of the same week";
}

}  // namespace
