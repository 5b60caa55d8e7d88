/*
 * Checks conversion between OLE date numbers, which count days from 30 December 1899, and Qt dates
 * and times, with midnight rounding, tolerance and invalid input.
 */
#include "platform/OleDate.h"

#include <gtest/gtest.h>

namespace mv {
namespace {

struct DateCase {
  double ole;
  QDate date;
  QTime time;
};

TEST(OleDate, ConvertsBothWays) {
  const DateCase cases[] = {
      {0.0, QDate(1899, 12, 30), QTime(0, 0)},
      {0.5, QDate(1899, 12, 30), QTime(12, 0)},
      {61.0, QDate(1900, 3, 1), QTime(0, 0)},
      {182623.0, QDate(2400, 1, 1), QTime(0, 0)},
      {182623.75, QDate(2400, 1, 1), QTime(18, 0)},
      {-1.0, QDate(1899, 12, 29), QTime(0, 0)},
      // Before the base the fraction still counts forward from midnight.
      {-1.25, QDate(1899, 12, 29), QTime(6, 0)},
      {-36522.0, QDate(1800, 1, 1), QTime(0, 0)},
      {45352.395833333336, QDate(2024, 3, 1), QTime(9, 30)},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.ole);
    EXPECT_EQ(OleDate::toDate(c.ole), c.date);
    EXPECT_EQ(OleDate::toTime(c.ole), c.time);
    EXPECT_TRUE(OleDate::equal(OleDate::fromDateAndTime(c.date, c.time), c.ole));
  }
}

TEST(OleDate, RoundingToTheMillisecondCarriesIntoNextDay) {
  // The value is 1e-13 of a day short of midnight, far under a millisecond, so it rounds up; date
  // and time must both carry, or the pair would be a day off.
  EXPECT_EQ(OleDate::toDate(0.9999999999999), QDate(1899, 12, 31));
  EXPECT_EQ(OleDate::toTime(0.9999999999999), QTime(0, 0));
  // Day -1 is the 29th, and its fraction, counted forward, carries to the 30th.
  EXPECT_EQ(OleDate::toDate(-1.9999999999999), QDate(1899, 12, 30));
}

TEST(OleDate, EqualityUsesTheLibraryTolerance) {
  EXPECT_TRUE(OleDate::equal(1.0, 1.0 + 5e-12));
  EXPECT_FALSE(OleDate::equal(1.0, 1.0 + 2e-11));
}

TEST(OleDate, InvalidValuesGiveZero) {
  // 0.0 also stands for 30 December 1899, so the number alone does not reveal an invalid date.
  EXPECT_EQ(OleDate::fromDate(QDate()), 0.0);
  EXPECT_EQ(OleDate::fromDateTime(QDateTime()), 0.0);
  EXPECT_FALSE(OleDate::toDate(std::numeric_limits<double>::quiet_NaN()).isValid());
}

}  // namespace
}  // namespace mv
