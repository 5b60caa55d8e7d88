/*
 * Exercises the helper functions in Globals: date arithmetic, week numbers, GMT shifts, XML and
 * picker formats, colours, texts, random values, number parsing and set membership. Most tests
 * walk a local table of inputs and expected results, with a trace that names the failing row.
 * Dates are doubles counting days, with the time of day as the fraction. Failures are mostly
 * reported in an error box that the fixture captures, together with a fallback return value. The
 * clock and the TZ variable are shared by the whole process, so tests replace the clock through a
 * scoped object and restore TZ by hand.
 */
#include "mvschedule/model/common/Globals.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <set>

#include "platform/Clock.h"
#include "platform/ColorRef.h"
#include "platform/MvError.h"
#include "platform/OleDate.h"
#include "platform/testing/ErrorBoxTest.h"

namespace {

using mv::OleDate::fromDate;
using mv::OleDate::fromDateAndTime;
using mv::OleDate::fromTime;

using GlobalsTest = mv::ErrorBoxTest;

// Builds the day number of a date and time: 1 March 2024 is 45352, and noon would add 0.5.
double at(int y, int m, int d, int h = 0, int min = 0) { return fromDateAndTime(QDate(y, m, d), QTime(h, min)); }

// ---- dates and numbers ----

TEST_F(GlobalsTest, DateAndTimeParts) {
  // Both parts are rounded to whole seconds together, so a time just short of midnight must carry
  // into the date. The last row adds 1.4 seconds to midnight and comes back as one second. For
  // -1.25 the day is -1 and the time 0.25, which is 06:00.
  struct Case {
    double value, date, time;
  } const cases[] = {
      {at(2024, 3, 1, 9, 30), at(2024, 3, 1), fromTime(QTime(9, 30))},
      {-1.25, -1.0, 0.25},                                  // before the base the fraction counts forward
      {0.99999999999, 1.0, 0.0},                            // within half a second of midnight
      {at(2024, 3, 1) + 1.0 / 86400 * 1.4, at(2024, 3, 1), fromTime(QTime(0, 0, 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_NEAR(Globals::GetDate(c.value), c.date, 1e-11);
    EXPECT_NEAR(Globals::GetTime(c.value), c.time, 1e-11);
  }
}

TEST_F(GlobalsTest, DateOutsideTheCalendarIsReportedAndGivesZero) {
  // Not-a-number and 1e300 cannot be turned into a calendar day. Each of the three calls raises a
  // box and returns 0 instead of throwing.
  EXPECT_EQ(Globals::GetDate(std::numeric_limits<double>::quiet_NaN()), 0.0);
  EXPECT_EQ(Globals::ConvertToGMT(-1, -1, 1e300, QTimeZone("Europe/Berlin")), 0.0);
  EXPECT_EQ(Globals::GetTime(1e300), 0.0);
  expectedBoxes = 3;
  EXPECT_TRUE(lastBox().contains("Procedure: GetTime"));
  EXPECT_TRUE(lastBox().contains("Overflow"));
}

TEST_F(GlobalsTest, WeekendAndRange) {
  EXPECT_TRUE(Globals::IsWeekend(at(2024, 3, 2, 23, 59)));   // Saturday
  EXPECT_TRUE(Globals::IsWeekend(at(2024, 3, 3)));           // Sunday
  EXPECT_FALSE(Globals::IsWeekend(at(2024, 3, 4, 12, 0)));   // Monday
  EXPECT_TRUE(Globals::InDateRange(5, 1, 10));
  // Both ends of the range belong to it and allow a small rounding error: 5e-12 outside still
  // counts as inside, 2e-11 does not.
  EXPECT_TRUE(Globals::InDateRange(1 - 5e-12, 1, 2));
  EXPECT_TRUE(Globals::InDateRange(2 + 5e-12, 1, 2));
  EXPECT_FALSE(Globals::InDateRange(1 - 2e-11, 1, 2));
}

TEST_F(GlobalsTest, DateMatchModes) {
  // Mode 0 asks whether a equals b within the tolerance, mode 1 whether a is greater by more than
  // the tolerance, and mode 2 whether a is greater or equal within it. That is why 1 against 1 +
  // 5e-12 passes in modes 0 and 2 but not in 1. Mode 3 is unknown and gives false even for equal
  // values. NumberMatch must answer exactly as DateMatch does.
  struct Case {
    double a, b;
    int mode;
    bool expected;
  } const cases[] = {
      {1, 1 + 5e-12, 0, true}, {1, 1 + 5e-12, 1, false}, {1, 1 + 5e-12, 2, true}, {2, 1, 1, true},
      {1, 2, 1, false},        {1, 2, 2, false},         {2, 1, 2, true},        {1, 1, 3, false},
      {1, 1 + 2e-11, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " mode " << c.mode);
    EXPECT_EQ(Globals::DateMatch(c.a, c.b, c.mode), c.expected);
    EXPECT_EQ(Globals::NumberMatch(c.a, c.b, c.mode), c.expected);
  }
}

TEST_F(GlobalsTest, IncrementsAndHours) {
  // The first number is kept when it divides an hour evenly, as 12 and 60 do. 7 does not, and 0
  // cannot, so these fall back to the second number.
  EXPECT_EQ(Globals::GetScheduleIncrement(7, 30), 30);
  EXPECT_EQ(Globals::GetScheduleIncrement(12, 30), 12);
  EXPECT_EQ(Globals::GetScheduleIncrement(60, 15), 60);
  EXPECT_EQ(Globals::GetScheduleIncrement(0, 15), 15);
  EXPECT_EQ(Globals::GetMaxHour(2), 24);
  EXPECT_EQ(Globals::GetMaxHour(1), 12);
}

TEST_F(GlobalsTest, NextMultiple) {
  // The result is the smallest positive multiple of b that is not below a: 16 with 15 gives 30,
  // but 15 stays 15, and 0 moves up to 15. A negative a, or a b that is zero or negative, gives 0.
  struct Case {
    qint32 a, b, expected;
  } const cases[] = {
      {0, 15, 15}, {15, 15, 15}, {16, 15, 30}, {5, 0, 0}, {-1, 5, 0}, {1, 1, 1}, {29, 30, 30}, {31, -30, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Globals::GetNextMultiple(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

TEST_F(GlobalsTest, NextMultipleOverflowIsReported) {
  // The maximum is odd, so the next multiple of 2 would be 2147483648, one more than qint32 holds.
  // The box is raised and the last multiple that fits is returned.
  EXPECT_EQ(Globals::GetNextMultiple(std::numeric_limits<qint32>::max(), 2), 2147483646);
  expectedBoxes = 1;
  EXPECT_TRUE(lastBox().contains("Procedure: GetNextMultiple"));
}

TEST_F(GlobalsTest, LeastCommonMultiple) {
  // A zero on either side gives 0. The sign needs care: -4 and 6 give 12, but two negative numbers
  // give -12.
  struct Case {
    qint32 a, b, expected;
  } const cases[] = {
      {4, 6, 12}, {6, 6, 6}, {0, 7, 0}, {7, 0, 0}, {1, 5, 5}, {15, 60, 60}, {-4, 6, 12}, {-4, -6, -12}, {7, 13, 91},
  };
  for (const Case& c : cases) EXPECT_EQ(Globals::GetLCM(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

TEST_F(GlobalsTest, LeastCommonMultipleOverflowIsReported) {
  // Neighbouring integers share no factor, so the true result is their product, far beyond 32
  // bits. The value returned is both the first argument and the largest qint32, so this check does
  // not tell which of the two is meant.
  EXPECT_EQ(Globals::GetLCM(2147483647, 2147483646), 2147483647);
  expectedBoxes = 1;
  EXPECT_TRUE(lastBox().contains("Procedure: GetLCM"));
}

// ---- week numbers ----

TEST_F(GlobalsTest, WeekNumberExamples) {
  // 30 December 2024 lies in the week of 4 January 2025 with Sunday and with Monday first.
  for (int firstDay : {0, 1, 2}) {
    // First day 0 and 1 both mean Sunday, 2 means Monday.
    EXPECT_EQ(Globals::GetWeekNumber(at(2024, 12, 30), firstDay), 1) << firstDay;
    for (int year = 1990; year <= 2040; ++year) {
      // 4 January is in week 1 by definition, whatever the first day, so the 11th is in week 2.
      // The 18:00 checks that a time of day does not disturb the number.
      EXPECT_EQ(Globals::GetWeekNumber(at(year, 1, 4, 18, 0), firstDay), 1) << year;
      EXPECT_EQ(Globals::GetWeekNumber(at(year, 1, 11), firstDay), 2) << year;
    }
  }
}

TEST_F(GlobalsTest, WeekNumberAppliesTheFourJanuaryRuleOnBothSidesOfNewYear) {
  // Week 1 is the week that holds 4 January, so days near New Year can belong to the neighbouring
  // year's count. 2 January 2022 is a Sunday: with Sunday first it opens the week that holds the
  // 4th and gets 1, with Monday first it closes the week before and gets 52.
  struct Case {
    QDate day;
    int sundayFirst, mondayFirst;
  } const cases[] = {
      {QDate(2020, 12, 30), 53, 53},  // 2021's week 1 starts on 3 (Sunday) or 4 (Monday) January
      {QDate(2021, 1, 1), 53, 53},
      {QDate(2021, 1, 2), 53, 53},
      {QDate(2021, 1, 3), 1, 53},
      {QDate(2024, 12, 30), 1, 1},
      {QDate(2025, 1, 1), 1, 1},
      {QDate(2022, 1, 1), 52, 52},
      {QDate(2022, 1, 2), 1, 52},
      {QDate(2019, 12, 28), 52, 52},
      {QDate(2019, 12, 29), 1, 52},
      {QDate(2015, 12, 31), 52, 53},
      {QDate(2016, 1, 3), 1, 53},
      {QDate(2027, 1, 1), 52, 53},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(Globals::GetWeekNumber(fromDate(c.day), 1), c.sundayFirst);
    EXPECT_EQ(Globals::GetWeekNumber(fromDate(c.day), 0), c.sundayFirst);
    EXPECT_EQ(Globals::GetWeekNumber(fromDate(c.day), 2), c.mondayFirst);
  }
}

TEST_F(GlobalsTest, MondayFirstWeekNumbersAreIsoWeeks) {
  // ISO weeks also start on Monday and count from the week of 4 January, so Qt's weekNumber serves
  // as an independent reference for every day of forty years.
  for (QDate d(1995, 1, 1); d < QDate(2035, 1, 1); d = d.addDays(1))
    ASSERT_EQ(Globals::GetWeekNumber(fromDate(d), 2), d.weekNumber()) << d.toString(Qt::ISODate).toStdString();
}

// For any first day, the number moves on exactly on the first day of a week, and goes back to 1
// only on the week that holds 4 January.
TEST_F(GlobalsTest, WeekNumbersStepOnTheFirstDayOfEachWeek) {
  for (int firstDay = 1; firstDay <= 7; ++firstDay) {
    // Starts from the day before the loop, so that the first day already has a number to be
    // compared with.
    int previous = Globals::GetWeekNumber(fromDate(QDate(1999, 12, 31)), firstDay);
    for (QDate d(2000, 1, 1); d < QDate(2030, 1, 1); d = d.addDays(1)) {
      const int week = Globals::GetWeekNumber(fromDate(d), firstDay);
      // Qt counts Monday as 1 to Sunday as 7. Taking the remainder by 7 and adding 1 gives Sunday
      // 1 to Saturday 7, the numbering of firstDay.
      const bool weekStarts = d.dayOfWeek() % 7 + 1 == firstDay;
      // In December the next 4 January is in the following year. A week starting on 29 December is
      // 6 days before it and so holds it; one starting on 28 December is 7 days before and does
      // not. Later in the year the distance is negative, which also means no.
      const qint64 toJan4 = d.daysTo(QDate(d.month() == 12 ? d.year() + 1 : d.year(), 1, 4));
      const bool holdsJan4 = toJan4 >= 0 && toJan4 < 7;
      // A lambda, so that the text is built only when an assertion fails and not for each day of
      // the seven passes.
      const auto where = [&] { return d.toString(Qt::ISODate).toStdString() + " first day " + std::to_string(firstDay); };
      if (!weekStarts) ASSERT_EQ(week, previous) << where();
      else if (holdsJan4) ASSERT_EQ(week, 1) << where();
      else ASSERT_EQ(week, previous + 1) << where();
      ASSERT_LE(week, 53) << where();
      previous = week;
    }
  }
}

TEST_F(GlobalsTest, WeekNumberRefusesAFirstDayOutsideTheWeek) {
  // 8 is past Saturday, so the call reports an error and returns 0, which is no valid week number.
  EXPECT_EQ(Globals::GetWeekNumber(at(2024, 5, 1), 8), 0);
  expectedBoxes = 1;
  EXPECT_TRUE(lastBox().contains("Procedure: GetWeekNumber"));
}

// ---- universal time ----

struct ZoneCase {
  const char* zone;
  // The same moment on the zone's own clock and in universal time, so each row tests the shift in
  // both directions.
  double local, universal;
};

// Berlin is one hour ahead in winter and two in summer. Kolkata is 5:30 ahead all year, which
// catches a shift done in whole hours. Some rows cross midnight, one of them the year as well. The
// two of 31 March lie on either side of the change to summer time: 01:30 goes back one hour, 03:30
// goes back two.
const ZoneCase kZoneCases[] = {
    {"Europe/Berlin", at(2024, 1, 15, 12, 0), at(2024, 1, 15, 11, 0)},
    {"Europe/Berlin", at(2024, 7, 15, 12, 0), at(2024, 7, 15, 10, 0)},
    {"Europe/Berlin", at(2024, 1, 1, 0, 30), at(2023, 12, 31, 23, 30)},
    {"Europe/Berlin", at(2024, 3, 31, 3, 30), at(2024, 3, 31, 1, 30)},  // first hour of summer time
    {"Europe/Berlin", at(2024, 3, 31, 1, 30), at(2024, 3, 31, 0, 30)},  // last hour of winter time
    {"Asia/Kolkata", at(2024, 1, 15, 12, 0), at(2024, 1, 15, 6, 30)},
    {"Asia/Kolkata", at(2024, 7, 15, 12, 0), at(2024, 7, 15, 6, 30)},
    {"Asia/Kolkata", at(2024, 7, 15, 3, 0), at(2024, 7, 14, 21, 30)},
};

TEST_F(GlobalsTest, GmtShiftUsesTheOffsetInForceToTheMinute) {
  for (const ZoneCase& c : kZoneCases) {
    const QTimeZone zone(c.zone);
    // Stops here if the zone is unknown to the system, since the shifts below would then say
    // nothing about the code.
    ASSERT_TRUE(zone.isValid()) << c.zone;
    SCOPED_TRACE(testing::Message() << c.zone << " " << c.local);
    // The arguments are date, time, and both combined; -1 means not given. The tolerance of 1e-9
    // days is below a tenth of a millisecond.
    EXPECT_NEAR(Globals::ConvertToGMT(-1, -1, c.local, zone), c.universal, 1e-9);
    EXPECT_NEAR(Globals::ConvertFromGMT(-1, -1, c.universal, zone), c.local, 1e-9);
  }
}

TEST_F(GlobalsTest, GmtShiftFollowsTheTzVariable) {
  const QByteArray saved = qgetenv("TZ");
  // An unset variable and an empty one both read as an empty array, so whether it was set is
  // remembered separately for the restore.
  const bool hadTz = qEnvironmentVariableIsSet("TZ");
  for (const ZoneCase& c : kZoneCases) {
    qputenv("TZ", c.zone);
    // Makes the C library take up the new zone; the calls below pass no zone and depend on the one
    // set in the process.
    tzset();
    SCOPED_TRACE(testing::Message() << c.zone << " " << c.local);
    EXPECT_NEAR(Globals::ConvertToGMT(-1, -1, c.local), c.universal, 1e-9);
    EXPECT_NEAR(Globals::ConvertFromGMT(-1, -1, c.universal), c.local, 1e-9);
  }
  if (hadTz) qputenv("TZ", saved);
  else qunsetenv("TZ");
  // Needed once more, so that later tests in this process run with the restored zone.
  tzset();
}

TEST_F(GlobalsTest, GmtShiftOfADateOrATimeAlone) {
  const QTimeZone berlin("Europe/Berlin");
  // A date keeps only the day of the shifted midnight.
  EXPECT_NEAR(Globals::ConvertToGMT(at(2024, 7, 15), -1, -1, berlin), at(2024, 7, 14), 1e-11);
  // The two directions do not undo each other for a date alone. Midnight on the 15th in Berlin is
  // 22:00 on the 14th in universal time, so the day moves back; midnight universal time is 02:00
  // in Berlin, still the 15th.
  EXPECT_NEAR(Globals::ConvertFromGMT(at(2024, 7, 15), -1, -1, berlin), at(2024, 7, 15), 1e-11);
  // A time alone takes today's offset and keeps only the time of day.
  mv::FakeClock summer(QDateTime(QDate(2024, 7, 1), QTime(8, 0)));
  // The scope holds a pointer to the fake, so the later summer.set changes the date the code sees
  // without a new scope.
  mv::ScopedClock clock(&summer);
  // Two hours before 01:15 is 23:15 of the previous day, and the day is dropped. In January the
  // offset is one hour, which gives 00:15.
  EXPECT_NEAR(Globals::ConvertToGMT(-1, fromTime(QTime(1, 15)), -1, berlin), fromTime(QTime(23, 15)), 1e-9);
  EXPECT_NEAR(Globals::ConvertFromGMT(-1, fromTime(QTime(23, 15)), -1, berlin), fromTime(QTime(1, 15)), 1e-9);
  summer.set(QDateTime(QDate(2024, 1, 10), QTime(8, 0)));
  EXPECT_NEAR(Globals::ConvertToGMT(-1, fromTime(QTime(1, 15)), -1, berlin), fromTime(QTime(0, 15)), 1e-9);
}

// Unlike the bad values above, a call with nothing to convert throws to its caller and shows no
// box, so expectedBoxes stays untouched.
TEST_F(GlobalsTest, GmtShiftWithoutAnyValueThrowsToTheCaller) {
  try {
    Globals::ConvertToGMT(-1, -1, -1);
    FAIL() << "no error raised";
  } catch (const mv::MvError& e) {
    EXPECT_EQ(e.Number(), mv::MvError::kBase);
    EXPECT_EQ(e.Description(), "One parameter must be specified!");
  }
  EXPECT_THROW(Globals::ConvertFromGMT(-1, -1, -1, QTimeZone("Asia/Kolkata")), mv::MvError);
}

// ---- XML date texts and date-picker formats ----

TEST_F(GlobalsTest, XmlDateFormatNumbers) {
  // With the date flag the result is the whole day number, and halves round to even: 45352.5 gives
  // 45352, 45353.5 gives 45354. Without it the result is minutes from day 0: 09:30 is 9 * 60 + 30
  // = 570, and leftover seconds are cut off. Days count as 1440 minutes, so -2 gives -2880, and
  // 01:00 on day 1 gives 1440 + 60 = 1500. -1.25 is day -1 at 06:00, hence -1440 + 360 = -1080.
  struct Case {
    QVariant value;
    bool date, time;
    QString expected;
  } const cases[] = {
      {at(2024, 3, 1), true, true, "45352"},
      {45352.5, true, true, "45352"},  // halves to even
      {45353.5, true, true, "45354"},
      {-3.0, true, true, "-3"},
      {QString("45352"), true, true, "45352"},
      {QDate(2024, 3, 1), true, true, "45352"},
      {fromTime(QTime(9, 30)), false, true, "570"},
      {fromTime(QTime(9, 30, 59)), false, true, "570"},
      {QString("09:30"), false, true, "570"},
      {QString("9:30 PM"), false, true, "1290"},
      {-2.0, false, true, "-2880"},
      {-1.25, false, true, "-1080"},  // 29 December 1899, 06:00
      {at(1899, 12, 31, 1, 0), false, true, "1500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toString().toStdString());
    EXPECT_EQ(Globals::GetXMLDateFormat(c.value, c.date, c.time), c.expected);
  }
}

TEST_F(GlobalsTest, XmlDateFormatTextsReadBack) {
  // With the last argument false the conversion runs the other way, from number to readable text.
  // dateFlag decides how a bare number is read: "45352" as days, "570" as minutes, which is 09:30.
  struct Case {
    QVariant value;
    bool dateFlag;
    double expected;
  } const cases[] = {
      {at(2024, 3, 1), true, at(2024, 3, 1)},
      {at(2024, 3, 1, 9, 30), true, at(2024, 3, 1, 9, 30)},
      {QString("45352"), true, at(2024, 3, 1)},
      {QString("570"), false, fromTime(QTime(9, 30))},  // minutes become a time of day
      {QString("0"), false, 0.0},
      {QString("-2880"), false, -2.0},
      {QString("09:30"), false, fromTime(QTime(9, 30))},  // a time text stays that time
      {QDateTime(QDate(2030, 12, 31), QTime(23, 59)), false, at(2030, 12, 31, 23, 59)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toString().toStdString());
    const QString text = Globals::GetXMLDateFormat(c.value, c.dateFlag, false);
    EXPECT_EQ(text, Globals::DateText(c.expected));
    // The text depends on the locale, so it is not compared with a literal but must lead back to
    // the same value.
    const auto back = Globals::ToDate(text);
    ASSERT_TRUE(back.has_value()) << text.toStdString();
    EXPECT_NEAR(*back, c.expected, 1e-9);
  }
  // A day without time shows no time, a time on day 0 no date.
  EXPECT_FALSE(Globals::DateText(at(2024, 3, 1)).contains(':'));
  EXPECT_FALSE(Globals::DateText(fromTime(QTime(9, 30))).contains("1899"));
}

TEST_F(GlobalsTest, XmlDateFormatOfANonDateIsReported) {
  EXPECT_EQ(Globals::GetXMLDateFormat(QString("soon"), true, false), "");
  expectedBoxes = 1;
  EXPECT_TRUE(lastBox().contains("Type mismatch"));
}

TEST_F(GlobalsTest, DateTextsAndNumbers) {
  // IsDate and ToDate differ on purpose of the table for "45352": it is not a date text, yet
  // ToDate accepts it as a day number.
  struct Case {
    QString text;
    bool isDate;
    std::optional<double> date;
  } const cases[] = {
      {"2024-03-01", true, at(2024, 3, 1)},
      {"2024-03-01 09:30", true, at(2024, 3, 1, 9, 30)},
      {"2024-03-01T09:30:15", true, fromDateAndTime(QDate(2024, 3, 1), QTime(9, 30, 15))},
      {"9:30 pm", true, fromTime(QTime(21, 30))},
      {"45352", false, at(2024, 3, 1)},
      {"soon", false, std::nullopt},
      {"", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(Globals::IsDate(c.text), c.isDate);
    const auto d = Globals::ToDate(c.text);
    // Must stop on a mismatch, because *c.date is read below whenever d has a value.
    ASSERT_EQ(d.has_value(), c.date.has_value());
    if (d) {
      EXPECT_NEAR(*d, *c.date, 1e-9);
    }
  }
}

TEST_F(GlobalsTest, DatePickerFormats) {
  // Kind 0 is a date: m becomes M, and a two-digit year is widened if asked. Kind 1 is a time:
  // seconds are dropped, the AM/PM marker becomes tt or t, and the hour is written h with a marker
  // and H without one. Another kind returns the format unchanged.
  struct Case {
    QString format;
    int kind;
    bool fourDigitYear;
    QString expected;
  } const cases[] = {
      {"hh:mm AM/PM", 1, false, "hh:mm tt"},
      {"hh:nn", 1, false, "HH:nn"},
      {"m/d/yy", 0, true, "M/d/yyyy"},
      {"m/d/yy", 0, false, "M/d/yy"},
      {"dd/mm/yyyy", 0, true, "dd/MM/yyyy"},
      {"h:mm:ss ap", 1, false, "h:mm t"},
      {"H:mm a/p", 1, false, "h:mm tt"},
      {"HH:mm:ss", 1, false, "HH:mm"},
      {"h:mm", 2, false, "h:mm"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Globals::ConvertToDatePickerFormat(c.format, c.kind, c.fourDigitYear), c.expected) << c.format.toStdString();
}

// ---- colours ----

TEST_F(GlobalsTest, ColoursMapAndTranslate) {
  // The expected colour is read from the running application's palette, since it depends on the
  // desktop and cannot be a constant.
  const quint32 window = mv::ColorRef::fromQColor(QGuiApplication::palette().color(QPalette::Base));
  EXPECT_EQ(Globals::GetMappedColor(0x80000005u), window);
  // The two functions part ways on a system colour index they do not know: the mapping returns the
  // input unchanged, while TranslateColor gives kNoColor.
  EXPECT_EQ(Globals::GetMappedColor(0x80000000u + 25), 0x80000000u + 25);
  EXPECT_EQ(Globals::GetMappedColor(0x123456u), 0x123456u);
  EXPECT_EQ(Globals::TranslateColor(0x123456u), 0x123456u);
  EXPECT_EQ(Globals::TranslateColor(0x02123456u), 0x123456u);
  EXPECT_EQ(Globals::TranslateColor(0x80000005u), window);
  EXPECT_EQ(Globals::TranslateColor(0x80000000u + 25), Globals::kNoColor);
  EXPECT_EQ(Globals::TranslateColor(0x01000003u), Globals::kNoColor);
}

// ---- texts ----

TEST_F(GlobalsTest, OneLineAndMultilineTexts) {
  // FormatToOneLine cuts at the first carriage return or line feed and keeps outer spaces.
  // FormatMultilineText trims outer spaces but not line breaks, and cuts only at the pair \r\n; a
  // single \r or \n stays. So " x \r\n y " becomes " x ..." in one and "x ..." in the other.
  struct Case {
    QString text, oneLine, multiline;
  } const cases[] = {
      {"abc", "abc", "abc"},
      {"ab\ncd", "ab...", "ab\ncd"},
      {"abc\r", "abc...", "abc\r"},
      {"a\r\nb", "a...", "a..."},
      {"\nx", "...", "\nx"},
      {"  ab  ", "  ab  ", "ab"},
      {" x \r\n y ", " x ...", "x ..."},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(Globals::FormatToOneLine(c.text), c.oneLine);
    EXPECT_EQ(Globals::FormatMultilineText(c.text), c.multiline);
  }
}

TEST_F(GlobalsTest, ToolTipIsShortenedToFitTheScreen) {
  const QFont font;
  const QFontMetrics metrics(font);
  // A tip may take up at most 80 percent of the width of the primary screen.
  const double limit = QGuiApplication::primaryScreen()->geometry().width() * 0.8;
  EXPECT_EQ(Globals::FormatToolTip("  Meeting\r\nroom 4", font), "Meeting...");

  const QString longText(4000, QChar('W'));
  const QString tip = Globals::FormatToolTip(longText, font);
  ASSERT_TRUE(tip.endsWith("..."));
  // The dots replace the last three characters of the longest prefix that fits, so the tip is as
  // long as that prefix. The prefix must be within the limit, and one character more must exceed
  // it, or the text was cut too early.
  const qsizetype kept = tip.size();  // characters measured when it fitted
  EXPECT_LE(metrics.boundingRect(QRect(), 0, longText.left(kept)).width(), limit);
  EXPECT_GT(metrics.boundingRect(QRect(), 0, longText.left(kept + 1)).width(), limit);
}

TEST_F(GlobalsTest, PhoneTexts) {
  const QString mask = "(000) 000-0000";
  // Only the digits of the text count, and they fill the mask from the right. Seven digits in the
  // ten-digit mask leave its first group as zeros, or empty where the placeholder is #. With more
  // than ten digits the first ten fill the mask and the rest follow as an extension, so "+1 555
  // 123 4567" ends in x7. A backslash or quotes in the mask mark literal text.
  struct Case {
    QString text, mask, expected;
  } const cases[] = {
      {"5551234567", mask, "(555) 123-4567"},
      {"1234567", mask, "(000) 123-4567"},
      {"555.123.4567", mask, "(555) 123-4567"},
      {"0005551234", mask, "(000) 555-1234"},
      {"(555) 123-4567 ext. 89", mask, "(555) 123-4567 x89"},
      {"+1 555 123 4567", mask, "(155) 512-3456 x7"},
      {"", mask, ""},
      {"no digits", mask, ""},
      {"1234567", "(###) ###-####", "() 123-4567"},
      {"5551234567", "000-0000", "555123-4567"},  // leftover digits go to the first placeholder
      {"5551234567", "\\#000 \"ext\"", "#5551234567 ext"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Globals::FormatPhoneText(c.text, c.mask), c.expected) << c.text.toStdString();
}

TEST_F(GlobalsTest, RandomTextsAndNumbers) {
  for (int count : {0, -3, 5}) {
    const QString s = Globals::RandomString(count);
    // A count of zero or less falls back to 20 letters.
    EXPECT_EQ(s.size(), count <= 0 ? 20 : count);
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern("[A-Z]+")).match(s).hasMatch()) << s.toStdString();
  }
  std::set<qint32> seen;
  for (int i = 0; i < 1000; ++i) {
    const qint32 n = Globals::GetRandomNumber();
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 1 << 30);
    seen.insert(n);
  }
  // Among 1000 draws from about a billion values even one repeat is unlikely, so the limit leaves
  // ample room for chance.
  EXPECT_GT(seen.size(), 990u);

  Globals::Randomize(42);
  const QString first = Globals::RandomString(30);
  const qint32 number = Globals::GetRandomNumber();
  // The same seed must bring back the same sequence, provided the calls are made in the same order
  // as before.
  Globals::Randomize(42);
  EXPECT_EQ(Globals::RandomString(30), first);
  EXPECT_EQ(Globals::GetRandomNumber(), number);
}

// Keys travel between programs (drags, files): two programs started one after the other, neither
// making an item collection, draw different first keys and names.
TEST_F(GlobalsTest, TwoFreshProgramsDrawDifferentFirstKeys) {
  QStringList lines;
  for (int run = 0; run < 2; ++run) {
    QProcess program;
    // Separate processes are needed, because a second draw in this one would continue a sequence
    // already begun.
    program.start(QStringLiteral(MV_FIRST_KEYS_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForFinished(60000)) << program.errorString().toStdString();
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    lines << QString::fromLatin1(program.readAllStandardOutput()).trimmed();
  }
  const QStringList first = lines[0].split(u' ');
  const QStringList second = lines[1].split(u' ');
  // Each run prints two words on one line; the count is asserted before they are indexed.
  ASSERT_EQ(first.size(), 2) << lines[0].toStdString();
  ASSERT_EQ(second.size(), 2) << lines[1].toStdString();
  EXPECT_NE(first[0], second[0]);
  EXPECT_NE(first[1], second[1]);
}

TEST_F(GlobalsTest, ReseedingWithinTheSameTickDoesNotRepeatNumbers) {
  // The clock stands still, so both calls to Randomize see the same time. Different numbers show
  // that the seed does not come from the time alone.
  mv::FakeClock frozen;
  mv::ScopedClock clock(&frozen);
  Globals::Randomize();
  const qint32 a = Globals::GetRandomNumber();
  Globals::Randomize();
  EXPECT_NE(Globals::GetRandomNumber(), a);
}

TEST_F(GlobalsTest, GuidFormat) {
  // Upper-case hexadecimal without braces: 32 digits and four hyphens make the 36 characters
  // checked below.
  const QRegularExpression shape(
      QRegularExpression::anchoredPattern("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"));
  const QString a = Globals::GetGUID();
  const QString b = Globals::GetGUID();
  EXPECT_EQ(a.size(), 36);
  EXPECT_TRUE(shape.match(a).hasMatch()) << a.toStdString();
  EXPECT_NE(a, b);
  EXPECT_EQ(Globals::GetVersionNumber(), "7.5.101");
}

TEST_F(GlobalsTest, NumberAndBooleanTexts) {
  // 2147483648 is one too large for a qint32 but still true as a nonzero number. Hexadecimal texts
  // are read as 32-bit patterns, so "&hFFFFFFFF" is -1, while a ninth digit makes the text
  // unreadable both as number and as boolean. "&o17" is octal, 8 + 7 = 15. The words true and
  // false are booleans but not numbers.
  struct Case {
    QString text;
    std::optional<qint32> asLong;
    std::optional<bool> asBoolean;
  } const cases[] = {
      {"12", 12, true},
      {" -2147483648 ", std::numeric_limits<qint32>::min(), true},
      {"2147483648", std::nullopt, true},
      {"2.5", 2, true},  // halves to even
      {"0", 0, false},
      {"-1", -1, true},
      {"&hFF", 255, true},
      {"&HFFFF", 65535, true},
      {"&hFFFFFFFF", -1, true},
      {"&h80000005", static_cast<qint32>(0x80000005u), true},
      {"&h100000000", std::nullopt, std::nullopt},
      {"&o17", 15, true},
      {"&hG", std::nullopt, std::nullopt},
      {"True", std::nullopt, true},
      {"FALSE", std::nullopt, false},
      {"yes", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(Globals::ToLong(c.text), c.asLong);
    EXPECT_EQ(Globals::IsLong(c.text), c.asLong.has_value());
    EXPECT_EQ(Globals::IsLongText(c.text), c.asLong.has_value());
    EXPECT_EQ(Globals::IsBoolean(c.text), c.asBoolean.has_value());
    // GetBoolean gives false for an unreadable text as well, so only IsBoolean tells the two
    // apart.
    EXPECT_EQ(Globals::GetBoolean(c.text), c.asBoolean.value_or(false));
  }
}

// Whole numbers and texts with letters are settled without the locales; the answers must be the
// locale parse's.
TEST_F(GlobalsTest, ToDoubleShortcutsAgreeWithTheLocaleParse) {
  // Fifteen digits still take the shortcut; sixteen go through the locale parse. The letter E must
  // not be taken as proof of plain text, since "1e3" is a number, whereas the GUID holds an E and
  // starts with a digit but is none.
  struct Case {
    QString text;
    std::optional<double> value;
  } const cases[] = {
      {"007", 7.0},
      {"+5", 5.0},
      {"-45352", -45352.0},
      {"123456789012345", 123456789012345.0},
      {"1234567890123456", 1234567890123456.0},  // beyond the shortcut
      {"1e3", 1000.0},
      {"2.5E1", 25.0},
      {"4DA6896A-C087-430A-9025-CF87A454CD70", std::nullopt},
      {"12abc", std::nullopt},
      {"Budget", std::nullopt},
      {"-", std::nullopt},
      {"1-2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(Globals::ToDouble(c.text), c.value);
  }
  // Negative zero compares equal to zero, so a lost sign would go unnoticed without looking at the
  // sign bit.
  EXPECT_TRUE(std::signbit(*Globals::ToDouble("-0")));
}

// ---- sets and environment ----

TEST_F(GlobalsTest, SetMembership) {
  // Two values match as numbers, as dates, or as text without regard to case. "5" therefore equals
  // "05" and 5.0 but not "5x", and 09:00 on a day does not match that day alone.
  struct Case {
    QVariant value;
    QVariantList set;
    bool expected;
  } const cases[] = {
      {QString("5"), {QString("05"), QString("x")}, true},  // numbers compare by value
      {QString("abc"), {QString("ABC")}, true},
      {5, {QString("5.0")}, true},
      {QString("5"), {QString("6"), QString("5x")}, false},
      {QString("5"), {QString("6"), 5.0}, true},
      {QDate(2024, 3, 1), {QString("x"), QString("2024-03-01")}, true},
      {QDateTime(QDate(2024, 3, 1), QTime(9, 0)), {QDate(2024, 3, 1)}, false},
      {QString("x"), {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Globals::InSet(c.value, c.set), c.expected) << c.value.toString().toStdString();
}

TEST_F(GlobalsTest, EnvironmentFlags) {
  EXPECT_FALSE(Globals::IsWin9x());
  Globals::CheckUnicode();
  EXPECT_TRUE(Globals::UnicodeAvailable());
  // Asked again to show that CheckUnicode does not change the answer.
  EXPECT_FALSE(Globals::IsWin9x());
  EXPECT_TRUE(Globals::IsCompiled());
}

}  // namespace
