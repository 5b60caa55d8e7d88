/*
 * Checks that stored text becomes a time only in the two-digit 24-hour form, with or without
 * seconds, and that other text gives an invalid QTime.
 */
#include <gtest/gtest.h>

#include "kestavo/data/StoredValues.h"

using namespace kestavo;

namespace {

TEST(StoredValues, TimesReadBackFromTheir24HourText) {
  const struct {
    const char* text;
    QTime time;
  } cases[] = {{"09:30", QTime(9, 30)},   {"14:30", QTime(14, 30)}, {"23:59:58", QTime(23, 59, 58)},
               {"00:00", QTime(0, 0)},    {"24:00", QTime()},       {"9:30", QTime()},
               {"09:3x", QTime()},        {"", QTime()},            {"09-30", QTime()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(stored::toTime(QString::fromLatin1(c.text)), c.time);
  }
  // 7:05 has to be written as 07:05, since toTime refuses a one-digit hour.
  EXPECT_EQ(stored::toTime(stored::time(QTime(7, 5))), QTime(7, 5));
  EXPECT_FALSE(stored::toTime(QVariant()).isValid());
}

}  // namespace
