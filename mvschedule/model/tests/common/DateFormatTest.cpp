/*
 * Formats one fixed moment with many format strings in a US English locale and compares the texts,
 * then does the same for midnight.
 */
#include <gtest/gtest.h>

#include "mvschedule/model/common/DateFormat.h"
#include "platform/OleDate.h"

namespace {

using mv::model::formatDate;

TEST(DateFormat, TokensOfTheControlsFormats) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  // Wednesday 2 January 2002, 14:05:09.
  const double value = mv::OleDate::fromDateAndTime(QDate(2002, 1, 2), QTime(14, 5, 9));
  struct Case {
    const char* format;
    const char* text;
  };
  // An m means the month, but minutes right after an hour: "mm/dd/yyyy" starts with 01, while
  // "hh:mm" ends in 05. An AM/PM marker turns hour 14 into 02. In "y q w" come day of year,
  // quarter and weekday, with Sunday as 1.
  const Case cases[] = {
      {"dddd\rdd-mmm-yyyy", "Wednesday\r02-Jan-2002"},
      {"mm/dd/yyyy", "01/02/2002"},
      {"d/m/yy", "2/1/02"},
      {"ddd mmmm", "Wed January"},
      {"hh:nn AM/PM", "02:05 PM"},
      {"h:nn am/pm", "2:05 pm"},
      {"hh:mm", "14:05"},
      {"h:mm:ss a/p", "2:05:09 p"},
      {"hh:nn", "14:05"},
      {"y q w", "2 1 4"},
      {"\"Day\" d \\d", "Day 2 d"},
      {"m", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatDate(value, QString::fromUtf8(c.format), english), c.text) << c.format;
  // Hour 0 is written as 12 on a twelve-hour clock.
  EXPECT_EQ(formatDate(mv::OleDate::fromDate(QDate(2002, 1, 2)), "hh:nn AM/PM", english), "12:00 AM");
}

}  // namespace
