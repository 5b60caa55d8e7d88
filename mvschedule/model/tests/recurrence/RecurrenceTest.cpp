/*
 * Tests recurrence patterns from their settings to the appointments made from them. A CRecurrence
 * holds the range, the end rule and separate day, week and month parts; its setters correct bad
 * values and raise GoRefresh. RecurrenceSeries walks the pattern between two dates and offers each
 * candidate to a callback, whose answer decides whether it counts. One fixture runs this through a
 * schedule collection with blocked areas. The XML tests export and import patterns and check that
 * a failed import leaves the old values in place.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <vector>

#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/recurrence/RecurrenceSeries.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompt.h"
#include "platform/OleDate.h"
#include "mvschedule/model/tests/support/FakeSchedule.h"
#include "mvschedule/model/tests/support/ModelFixture.h"
#include "mvschedule/model/tests/support/QtPrinters.h"

namespace {

// Dates travel as OLE day numbers: the whole part is the day and the fraction the time of day.
// These two helpers keep calendar dates readable in the tests.
double day(int y, int m, int d) { return mv::OleDate::fromDate(QDate(y, m, d)); }
QDate date(double value) { return mv::OleDate::toDate(value); }

TEST(CRecurrence, NewPatternIsDailyFromTodayForAYear) {
  // The fake clock has to be in place before the pattern is built, since the start date is taken
  // from today. The 15:30 is there to show that the time of day is dropped.
  mv::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(15, 30)));
  mv::ScopedClock scoped(&clock);
  CRecurrence p;
  EXPECT_EQ(p.RecurrenceInterval(), ricDaily);
  EXPECT_EQ(p.EndType(), recNoEnd);
  EXPECT_EQ(p.StartDate(), day(2026, 3, 2));
  EXPECT_EQ(p.EndDate(), day(2027, 3, 2));
  EXPECT_EQ(p.EndIterations(), 0);
  EXPECT_TRUE(p.IsValid());
  EXPECT_EQ(p.RecurrenceMonth()->DayPosition(), rmodMonday);
  EXPECT_EQ(p.RecurrenceMonth()->DayOrdinal(), rmoFirst);
  EXPECT_EQ(p.RecurrenceDay()->Parent(), &p);
}

TEST(CRecurrence, EndDateIsNeverBeforeStartDate) {
  CRecurrence p;
  // The added 0.75 is 18:00; the setter keeps the whole day only.
  p.setStartDate(day(2026, 3, 2) + 0.75);
  EXPECT_EQ(p.StartDate(), day(2026, 3, 2));
  // An end one day before the start is not stored: it is replaced by the start plus one year, 2
  // March 2027.
  p.setEndDate(day(2026, 3, 1));
  EXPECT_EQ(p.EndDate(), day(2027, 3, 2));
  p.setEndDate(day(2026, 6, 1));
  // Moving the start beyond the end of 1 June triggers the same correction from the other side,
  // giving 1 July 2027.
  p.setStartDate(day(2026, 7, 1));
  EXPECT_EQ(p.EndDate(), day(2027, 7, 1));
  // Leap day plus a year lands on the last day of February.
  p.setStartDate(day(2028, 2, 29));
  EXPECT_EQ(p.EndDate(), day(2029, 2, 28));
}

// Setters replace a bad value instead of throwing. Each row pairs a setter with its getter, and
// the rows share one pattern, so each starts from what the rows before it left.
TEST(CRecurrence, PartSettersCorrectOutOfRangeValues) {
  CRecurrence p;
  struct Case {
    const char* what;
    std::function<void(qint32)> set;
    std::function<qint32()> get;
    qint32 value;
    qint32 expected;
  };
  auto d = p.RecurrenceDay();
  auto w = p.RecurrenceWeek();
  auto m = p.RecurrenceMonth();
  // Intervals below 1 become 1. Ordinals and positions go to the nearer end of their range, so
  // ordinal 9 gives rmoFourth and not rmoLast. An unknown mode falls back to the interval mode,
  // while day mode 2 is accepted as it is.
  const Case cases[] = {
      {"DayInterval 0", [&](qint32 v) { d->setDayInterval(v); }, [&] { return d->DayInterval(); }, 0, 1},
      {"DayInterval -5", [&](qint32 v) { d->setDayInterval(v); }, [&] { return d->DayInterval(); }, -5, 1},
      {"WeekInterval -5", [&](qint32 v) { w->setWeekInterval(v); }, [&] { return w->WeekInterval(); }, -5, 1},
      {"MonthInterval 0", [&](qint32 v) { m->setMonthInterval(v); }, [&] { return m->MonthInterval(); }, 0, 1},
      {"Month DayInterval -5", [&](qint32 v) { m->setDayInterval(v); }, [&] { return m->DayInterval(); }, -5, 1},
      {"DayOrdinal 9", [&](qint32 v) { m->setDayOrdinal(v); }, [&] { return m->DayOrdinal(); }, 9, rmoFourth},
      {"DayPosition 12", [&](qint32 v) { m->setDayPosition(v); }, [&] { return m->DayPosition(); }, 12, rmodWeekday},
      {"DayPosition 0", [&](qint32 v) { m->setDayPosition(v); }, [&] { return m->DayPosition(); }, 0, rmodDay},
      {"Day mode 3", [&](qint32 v) { d->setRecurrenceMode(v); }, [&] { return d->RecurrenceMode(); }, 3, rdcDayInterval},
      {"Day mode 2", [&](qint32 v) { d->setRecurrenceMode(v); }, [&] { return d->RecurrenceMode(); }, 2, rdcDayWeekdays},
      {"Month mode 7", [&](qint32 v) { m->setRecurrenceMode(v); }, [&] { return m->RecurrenceMode(); }, 7, rmcMonthInterval},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(c.value);
    EXPECT_EQ(c.get(), c.expected);
  }
}

TEST(CRecurrence, WeeklyPatternNeedsADay) {
  CRecurrence p;
  p.setRecurrenceInterval(ricWeekly);
  // A weekly pattern with no day chosen could not yield a date, so it does not count as valid.
  EXPECT_FALSE(p.IsValid());
  p.RecurrenceWeek()->setUseWed(true);
  EXPECT_TRUE(p.IsValid());
  // The value 7 does not leave the pattern weekly: with Wednesday cleared as well, a weekly
  // pattern would be invalid, yet this one is valid.
  p.setRecurrenceInterval(7);
  p.RecurrenceWeek()->setUseWed(false);
  EXPECT_TRUE(p.IsValid());
}

TEST(CRecurrence, GoRefreshOncePerChangeAndNeverOnNoOp) {
  CRecurrence p;
  QSignalSpy spy(&p, &CRecurrence::GoRefresh);
  p.setRecurrenceInterval(ricMonthly);
  p.setRecurrenceInterval(ricMonthly);
  p.setEndType(recEndByDate);
  p.setStartDate(p.StartDate() + 3);
  p.setStartDate(p.StartDate());
  p.RecurrenceDay()->setDayInterval(4);
  p.RecurrenceDay()->setDayInterval(4);
  p.RecurrenceWeek()->setUseSat(true);
  p.RecurrenceMonth()->setDayOrdinal(rmoLast);
  // Six calls change something: the interval, the end type, the start date, the day interval, the
  // Saturday flag and the ordinal. The three repeated values raise nothing.
  EXPECT_EQ(spy.count(), 6);
  // End date, count and the check flag are not shown by the editor's refresh.
  p.setEndDate(p.EndDate() + 10);
  p.setEndIterations(5);
  p.setCheckOnly(true);
  EXPECT_EQ(spy.count(), 6);
}

TEST(CRecurrence, PartOutlivingItsPatternHasNoParent) {
  std::shared_ptr<CRecurrenceWeek> week;
  {
    CRecurrence p;
    // The shared pointer keeps the part alive after its pattern is destroyed at the end of this
    // block, so the part has to lose its link to the parent.
    week = p.RecurrenceWeek();
  }
  EXPECT_EQ(week->Parent(), nullptr);
  week->setUseMon(true);  // must not reach the ended pattern
  EXPECT_TRUE(week->UseMon());
}

// --- Expansion -------------------------------------------------------------------------------

struct Series {
  std::vector<QDate> dates;
  // Gives a callback that accepts each date and records it. It holds a pointer to this Series, so
  // the Series must stay in place while the callback is in use.
  RecurrenceSeries::Collect collectAll() {
    return [this](double d) {
      dates.push_back(date(d));
      return true;
    };
  }
};

// Expands with a callback that refuses nothing. Both bounds are inclusive. The template's own date
// gets no entry in the result; a template date of 0 lies outside the tested ranges and so takes no
// part in the count.
std::vector<QDate> expand(const CRecurrence& p, double templateDate, double first, double last,
                          Qt::DayOfWeek firstDayOfWeek = Qt::Sunday) {
  Series s;
  RecurrenceSeries::expand(p, templateDate, first, last, firstDayOfWeek, s.collectAll());
  return s.dates;
}

TEST(RecurrenceSeries, ExampleSeries) {
  const double maxDate = day(2030, 12, 31);
  struct Case {
    const char* what;
    std::function<void(CRecurrence&)> setUp;
    QDate templateDate;
    std::vector<QDate> expected;
  };
  const Case cases[] = {
      {"every 2 days, count 4 with the template as the first",
       [](CRecurrence& p) {
         // The four occurrences are 2, 4, 6 and 8 March. The template stands on the 2nd and is the
         // first of them, which leaves three copies.
         p.RecurrenceDay()->setDayInterval(2);
         p.setStartDate(day(2026, 3, 2));
         p.setEndType(recEndByInterval);
         p.setEndIterations(4);
       },
       QDate(2026, 3, 2),
       {QDate(2026, 3, 4), QDate(2026, 3, 6), QDate(2026, 3, 8)}},
      {"weekdays, count 4 with the template as the first",
       [](CRecurrence& p) {
         // 6 March 2026 is a Friday. The weekend is passed over without being counted, so the
         // three copies fall on Monday to Wednesday.
         p.RecurrenceDay()->setRecurrenceMode(rdcDayWeekdays);
         p.setStartDate(day(2026, 3, 6));
         p.setEndType(recEndByInterval);
         p.setEndIterations(4);
       },
       QDate(2026, 3, 6),
       {QDate(2026, 3, 9), QDate(2026, 3, 10), QDate(2026, 3, 11)}},
      {"Mondays and Wednesdays every 2 weeks",
       [](CRecurrence& p) {
         // With weeks starting on Sunday, the start lies in the week of 1 March, so the next weeks
         // on the step begin on 15 and 29 March. Wednesday 1 April falls past the end date.
         p.setRecurrenceInterval(ricWeekly);
         p.RecurrenceWeek()->setUseMon(true);
         p.RecurrenceWeek()->setUseWed(true);
         p.RecurrenceWeek()->setWeekInterval(2);
         p.setStartDate(day(2026, 3, 4));
         p.setEndType(recEndByDate);
         p.setEndDate(day(2026, 3, 31));
       },
       QDate(2026, 3, 4),
       {QDate(2026, 3, 16), QDate(2026, 3, 18), QDate(2026, 3, 30)}},
      {"day 15 monthly from the 10th",
       [](CRecurrence& p) {
         // The 15th of January is still ahead of the start on the 10th, so the first month takes
         // part.
         p.setRecurrenceInterval(ricMonthly);
         p.RecurrenceMonth()->setDayInterval(15);
         p.setStartDate(day(2026, 1, 10));
         p.setEndType(recEndByDate);
         p.setEndDate(day(2026, 4, 20));
       },
       QDate(2026, 1, 10),
       {QDate(2026, 1, 15), QDate(2026, 2, 15), QDate(2026, 3, 15), QDate(2026, 4, 15)}},
      {"day 15 monthly from the 20th",
       [](CRecurrence& p) {
         // Here the 15th of January is already past and the 15th of March lies beyond the end, so
         // February alone is left.
         p.setRecurrenceInterval(ricMonthly);
         p.RecurrenceMonth()->setDayInterval(15);
         p.setStartDate(day(2026, 1, 20));
         p.setEndType(recEndByDate);
         p.setEndDate(day(2026, 3, 1));
       },
       QDate(2026, 1, 20),
       {QDate(2026, 2, 15)}},
      {"second Tuesday monthly",
       [](CRecurrence& p) {
         // 1 January 2026 is a Thursday, so the Tuesdays are the 6th and the 13th and the second
         // one is the 13th.
         p.setRecurrenceInterval(ricMonthly);
         p.RecurrenceMonth()->setRecurrenceMode(rmcMonthOrdinal);
         p.RecurrenceMonth()->setDayPosition(rmodTuesday);
         p.RecurrenceMonth()->setDayOrdinal(rmoSecond);
         p.setStartDate(day(2026, 1, 1));
         p.setEndType(recEndByDate);
         p.setEndDate(day(2026, 4, 30));
       },
       QDate(2026, 1, 1),
       {QDate(2026, 1, 13), QDate(2026, 2, 10), QDate(2026, 3, 10), QDate(2026, 4, 14)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRecurrence p;
    c.setUp(p);
    // The upper bound is taken from the pattern and the maximum date, so each row covers
    // lastDateFor together with the expansion.
    const double last = RecurrenceSeries::lastDateFor(p, maxDate);
    EXPECT_EQ(expand(p, mv::OleDate::fromDate(c.templateDate), p.StartDate(), last), c.expected);
  }
}

// "End after n" used to give n copies beside the template, so n + 1 appointments.
TEST(RecurrenceSeries, EndAfterNCountsATemplateOnThePatternAsTheFirstOfN) {
  struct Case {
    const char* what;
    std::function<void(CRecurrence&)> setUp;
    QDate templateDate;
    qint32 count;
    std::vector<QDate> copies;
  };
  const auto weeklyMonWed = [](CRecurrence& p) {
    p.setRecurrenceInterval(ricWeekly);
    p.RecurrenceWeek()->setUseMon(true);
    p.RecurrenceWeek()->setUseWed(true);
  };
  // The template uses up one of the n only when its date fits the pattern. From Monday 11 March
  // 2024 a count of 4 leaves three copies; from Tuesday 12 March, which is neither a Monday nor a
  // Wednesday, it gives four.
  const Case cases[] = {
      {"Mondays and Wednesdays from a Monday", weeklyMonWed, QDate(2024, 3, 11), 4,
       {QDate(2024, 3, 13), QDate(2024, 3, 18), QDate(2024, 3, 20)}},
      {"Mondays and Wednesdays from a Tuesday: the template is no occurrence", weeklyMonWed, QDate(2024, 3, 12), 4,
       {QDate(2024, 3, 13), QDate(2024, 3, 18), QDate(2024, 3, 20), QDate(2024, 3, 25)}},
      {"day 15 monthly from the 15th",
       [](CRecurrence& p) {
         p.setRecurrenceInterval(ricMonthly);
         p.RecurrenceMonth()->setDayInterval(15);
       },
       QDate(2026, 1, 15), 3, {QDate(2026, 2, 15), QDate(2026, 3, 15)}},
      {"second Tuesday monthly from one",
       [](CRecurrence& p) {
         p.setRecurrenceInterval(ricMonthly);
         p.RecurrenceMonth()->setRecurrenceMode(rmcMonthOrdinal);
         p.RecurrenceMonth()->setDayPosition(rmodTuesday);
         p.RecurrenceMonth()->setDayOrdinal(rmoSecond);
       },
       QDate(2026, 1, 13), 3, {QDate(2026, 2, 10), QDate(2026, 3, 10)}},
      {"daily, one occurrence: the template alone", [](CRecurrence&) {}, QDate(2026, 3, 2), 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRecurrence p;
    c.setUp(p);
    // The series starts on the template's own date, so whether that date fits the pattern decides
    // the number of copies.
    p.setStartDate(mv::OleDate::fromDate(c.templateDate));
    p.setEndType(recEndByInterval);
    p.setEndIterations(c.count);
    // The bound in 2030 lies far beyond each row's dates, so it is the count that ends the series.
    EXPECT_EQ(expand(p, mv::OleDate::fromDate(c.templateDate), p.StartDate(), day(2030, 12, 31), Qt::Sunday),
              c.copies);
  }
}

TEST(RecurrenceSeries, WeekFlagsCountFromTheFirstDayOfTheWeek) {
  CRecurrence p;
  p.setRecurrenceInterval(ricWeekly);
  // The flag names a position in the week, not a fixed weekday. With Monday as first day it
  // selects Mondays 2 and 9 March, with Sunday as first day it selects Sundays 8 and 15 March.
  p.RecurrenceWeek()->setUseSun(true);  // the first day of the week
  p.setStartDate(day(2026, 3, 2));
  p.setEndType(recEndByDate);
  p.setEndDate(day(2026, 3, 15));
  EXPECT_EQ(expand(p, 0, p.StartDate(), p.EndDate(), Qt::Monday),
            (std::vector<QDate>{QDate(2026, 3, 2), QDate(2026, 3, 9)}));
  EXPECT_EQ(expand(p, 0, p.StartDate(), p.EndDate(), Qt::Sunday),
            (std::vector<QDate>{QDate(2026, 3, 8), QDate(2026, 3, 15)}));
}

TEST(RecurrenceSeries, MonthlyDay31SkipsShortMonthsInsteadOfDrifting) {
  CRecurrence p;
  p.setRecurrenceInterval(ricMonthly);
  p.RecurrenceMonth()->setDayInterval(31);
  p.setStartDate(day(2026, 1, 1));
  p.setEndType(recEndByDate);
  p.setEndDate(day(2026, 12, 31));
  // The template of December 2025 lies before the range, so it takes nothing from the result.
  // February, April, June, September and November have no 31st and give no date, and the months
  // after them return to the 31st.
  EXPECT_EQ(expand(p, day(2025, 12, 1), p.StartDate(), p.EndDate()),
            (std::vector<QDate>{QDate(2026, 1, 31), QDate(2026, 3, 31), QDate(2026, 5, 31), QDate(2026, 7, 31),
                                QDate(2026, 8, 31), QDate(2026, 10, 31), QDate(2026, 12, 31)}));

  // Every second month from January: only the months on that step that have a 31st.
  p.RecurrenceMonth()->setMonthInterval(2);
  p.setEndType(recEndByInterval);
  p.setEndIterations(4);
  EXPECT_EQ(expand(p, day(2025, 12, 1), p.StartDate(), day(2030, 1, 1)),
            (std::vector<QDate>{QDate(2026, 1, 31), QDate(2026, 3, 31), QDate(2026, 5, 31), QDate(2026, 7, 31)}));

  // A first month without that day is skipped too: the 30th from February lands in March.
  p.RecurrenceMonth()->setMonthInterval(1);
  p.RecurrenceMonth()->setDayInterval(30);
  p.setStartDate(day(2026, 2, 10));
  // February has no 30th and does not use up the count, so both occurrences remain for March and
  // April.
  p.setEndIterations(2);
  EXPECT_EQ(expand(p, day(2025, 12, 1), p.StartDate(), day(2030, 1, 1)),
            (std::vector<QDate>{QDate(2026, 3, 30), QDate(2026, 4, 30)}));
}

TEST(RecurrenceSeries, CountEndedDailySeriesStopsAtLastDate) {
  CRecurrence p;
  p.setStartDate(day(2026, 3, 1));
  p.setEndType(recEndByInterval);
  p.setEndIterations(1000);
  // The last date wins over the count of 1000. Both ends belong to the range, so 1 to 10 March
  // gives ten dates.
  const auto dates = expand(p, 0, p.StartDate(), day(2026, 3, 10));
  ASSERT_EQ(dates.size(), 10u);
  EXPECT_EQ(dates.back(), QDate(2026, 3, 10));
}

TEST(RecurrenceSeries, EndIterationsOfZeroOrLessGivesNoOccurrences) {
  for (qint32 interval : {ricDaily, ricWeekly, ricMonthly}) {
    for (qint32 count : {0, -3}) {
      // Joins both loop values into one number for the trace: interval 2 with count -3 shows as
      // 197.
      SCOPED_TRACE(interval * 100 + count);
      CRecurrence p;
      p.setRecurrenceInterval(interval);
      // Without a chosen day the weekly series would be empty for that reason, and the test would
      // say nothing about the count.
      p.RecurrenceWeek()->setUseMon(true);
      p.setStartDate(day(2026, 1, 1));
      p.setEndType(recEndByInterval);
      p.setEndIterations(count);
      EXPECT_TRUE(expand(p, 0, p.StartDate(), day(2030, 1, 1)).empty());
    }
  }
}

// When the callback refuses each date the count of 5 is not reached, so the last date has to end
// the loop. A missing bound would show here as a test that does not finish.
TEST(RecurrenceSeries, ExpansionEndsWhenNoDropAreasRefuseEveryCandidate) {
  for (qint32 interval : {ricDaily, ricWeekly, ricMonthly}) {
    SCOPED_TRACE(interval);
    CRecurrence p;
    p.setRecurrenceInterval(interval);
    p.RecurrenceWeek()->setUseMon(true);
    p.setStartDate(day(2026, 1, 1));
    p.setEndType(recEndByInterval);
    p.setEndIterations(5);
    int offered = 0;
    QDate lastOffered;
    RecurrenceSeries::expand(p, 0, p.StartDate(), day(2027, 1, 1), Qt::Sunday, [&](double d) {
      ++offered;
      lastOffered = date(d);
      return false;
    });
    // More than five offers prove that a refused date does not use up the count.
    EXPECT_GT(offered, 5);
    EXPECT_LE(lastOffered, QDate(2027, 1, 1));
  }
}

TEST(RecurrenceSeries, RefusedDatesAreNotCountedAndTheTemplateDateCountsWithoutACopy) {
  CRecurrence p;
  p.setStartDate(day(2026, 3, 1));
  p.setEndType(recEndByInterval);
  p.setEndIterations(4);
  std::vector<QDate> kept;
  // Of the four occurrences, 1 March is kept, 2 March is the template and counts without reaching
  // the callback's list, 3 March is refused and does not count, and 4 and 5 March complete the
  // number.
  RecurrenceSeries::expandDaily(p, day(2026, 3, 2), p.StartDate(), day(2030, 1, 1), [&](double d) {
    if (date(d) == QDate(2026, 3, 3)) return false;
    kept.push_back(date(d));
    return true;
  });
  EXPECT_EQ(kept, (std::vector<QDate>{QDate(2026, 3, 1), QDate(2026, 3, 4), QDate(2026, 3, 5)}));
}

TEST(RecurrenceSeries, RecurrencesAreOfferedInDatedViewsOnly) {
  for (qint32 v = 0; v <= 9; ++v) EXPECT_EQ(RecurrenceSeries::IsRecurrenceViewmode(v), v != 1 && v != 4) << v;
}

TEST(RecurrenceSeries, GetMonthRecurrenceDate) {
  struct Case {
    qint32 position;
    qint32 ordinal;
    QDate inMonth;
    QDate expected;  // invalid: 0
  };
  // The given date only selects the month; its day plays no part. May 2026 ends on a Sunday, so
  // its last weekday is Friday the 29th. March 2026 begins on a Sunday, so its first weekday is
  // the 2nd and its second weekend day the 7th. Ordinal 6 and position 10 are out of range and
  // give 0.
  const Case cases[] = {
      {rmodDay, rmoLast, QDate(2028, 2, 11), QDate(2028, 2, 29)},
      {rmodDay, rmoThird, QDate(2026, 4, 30), QDate(2026, 4, 3)},
      {rmodWeekday, rmoLast, QDate(2026, 5, 2), QDate(2026, 5, 29)},
      {rmodWeekday, rmoFirst, QDate(2026, 3, 20), QDate(2026, 3, 2)},
      {rmodWeekendDay, rmoSecond, QDate(2026, 3, 9), QDate(2026, 3, 7)},
      {rmodTuesday, rmoSecond, QDate(2026, 1, 1), QDate(2026, 1, 13)},
      {rmodSunday, rmoFirst, QDate(2026, 3, 15), QDate(2026, 3, 1)},
      {rmodSaturday, rmoLast, QDate(2026, 2, 1), QDate(2026, 2, 28)},
      {rmodMonday, rmoFourth, QDate(2026, 2, 1), QDate(2026, 2, 23)},
      {rmodMonday, 6, QDate(2026, 2, 1), QDate()},
      {10, rmoFirst, QDate(2026, 2, 1), QDate()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.inMonth.toString(Qt::ISODate) + QString(" %1/%2").arg(c.position).arg(c.ordinal)).toStdString());
    const double got = RecurrenceSeries::GetMonthRecurrenceDate(c.position, c.ordinal, mv::OleDate::fromDate(c.inMonth));
    EXPECT_EQ(got, c.expected.isValid() ? mv::OleDate::fromDate(c.expected) : 0.0);
  }
}

// A series expanded through a control whose no-drop areas are its own area collection.
class RecurrenceNoDropAreas : public ModelFixture {
 protected:
  // Wires the collection to the control. The collection asks for its parent and view mode through
  // signals with reference arguments, and the blocked areas are found through the control's
  // NoDropAreas property.
  RecurrenceNoDropAreas() {
    control.own(areas);
    control.setProperty("NoDropAreas", QVariant::fromValue<QObject*>(&areas));
    control.setProperty("MaxDate", day(2026, 12, 31));
    QObject::connect(&col, &CScheduleCol::GetParent, [this](QObject*& p) { p = &control; });
    QObject::connect(&col, &CScheduleCol::GetViewMode, [this](qint32& v) { v = control.viewMode; });
  }
  // The order of these members matters: col is destroyed first, so the handlers connected to it,
  // which use control, are gone before control is.
  FakeSchedule control;
  CScheduleAreaCol areas;
  CScheduleCol col;
};

TEST_F(RecurrenceNoDropAreas, DayBlockedInTheSeriesRoomIsSkippedAndNotCounted) {
  control.viewMode = vmcNormalDayTopRoomLeftNoTime;  // tests areas of a day in a room
  areas.Add(day(2026, 3, 4), "B");
  areas.Add(day(2026, 3, 5), "A");  // another room: refuses nothing here
  // The template starts at 9/24 of a day, which is 9:00, in room B, the room blocked on 4 March.
  auto tmpl = col.Add("", day(2026, 3, 2), "B", 9 / 24.0, 60, "");
  CRecurrence p;
  p.setStartDate(day(2026, 3, 2));
  p.setEndType(recEndByInterval);
  p.setEndIterations(4);
  // Candidates after the template are 3, 4, 5 and 6 March. The 4th is refused and not counted, so
  // the series runs on to the 6th to reach four.
  EXPECT_TRUE(col.AddRecurrence(tmpl, &p));
  std::vector<QDate> dates;
  for (const auto& item : col) dates.push_back(date(item->StartDate()));
  // The collection holds the template beside its three copies, so its own date of 2 March comes
  // first.
  EXPECT_EQ(dates, (std::vector<QDate>{QDate(2026, 3, 2), QDate(2026, 3, 3), QDate(2026, 3, 5), QDate(2026, 3, 6)}));
  // The pattern remembers the date of the last copy made, not the date on which it was made.
  EXPECT_EQ(p.LastCreateDate(), day(2026, 3, 6));
  EXPECT_EQ(boxes(), 0);
}

}  // namespace

namespace {

// Compares the stored values of two patterns and their three parts. The checks do not stop at the
// first difference, so one run shows all that differ. A new stored value needs a line here, or the
// XML tests would not notice its loss.
void expectSamePattern(const CRecurrence& a, const CRecurrence& b) {
  EXPECT_EQ(a.RecurrenceInterval(), b.RecurrenceInterval());
  EXPECT_EQ(a.StartDate(), b.StartDate());
  EXPECT_EQ(a.EndDate(), b.EndDate());
  EXPECT_EQ(a.EndType(), b.EndType());
  EXPECT_EQ(a.EndIterations(), b.EndIterations());
  EXPECT_EQ(a.LastCreateDate(), b.LastCreateDate());
  EXPECT_EQ(a.LastCreateGroupId(), b.LastCreateGroupId());
  EXPECT_EQ(a.RecurrenceDay()->RecurrenceMode(), b.RecurrenceDay()->RecurrenceMode());
  EXPECT_EQ(a.RecurrenceDay()->DayInterval(), b.RecurrenceDay()->DayInterval());
  EXPECT_EQ(a.RecurrenceWeek()->WeekInterval(), b.RecurrenceWeek()->WeekInterval());
  for (int k = 0; k < 7; ++k) EXPECT_EQ(a.RecurrenceWeek()->UseDay(k), b.RecurrenceWeek()->UseDay(k)) << k;
  EXPECT_EQ(a.RecurrenceMonth()->RecurrenceMode(), b.RecurrenceMonth()->RecurrenceMode());
  EXPECT_EQ(a.RecurrenceMonth()->MonthInterval(), b.RecurrenceMonth()->MonthInterval());
  EXPECT_EQ(a.RecurrenceMonth()->DayInterval(), b.RecurrenceMonth()->DayInterval());
  EXPECT_EQ(a.RecurrenceMonth()->DayPosition(), b.RecurrenceMonth()->DayPosition());
  EXPECT_EQ(a.RecurrenceMonth()->DayOrdinal(), b.RecurrenceMonth()->DayOrdinal());
}

// A pattern with every value away from its default.
void customise(CRecurrence& p) {
  p.setRecurrenceInterval(ricMonthly);
  // The start has to be set before the end. While the start is still today, an end of 31 August
  // 2020 would lie before it and be replaced by today plus a year.
  p.setStartDate(day(2020, 2, 29));
  p.setEndDate(day(2020, 8, 31));
  p.setEndType(recEndByInterval);
  p.setEndIterations(12);
  p.setLastCreateDate(day(2020, 7, 31));
  p.setLastCreateGroupId("5A0C2F1E-0000-4000-8000-000000000001");
  p.RecurrenceDay()->setRecurrenceMode(rdcDayWeekdays);
  p.RecurrenceDay()->setDayInterval(3);
  p.RecurrenceWeek()->setWeekInterval(2);
  p.RecurrenceWeek()->setUseTue(true);
  p.RecurrenceWeek()->setUseSat(true);
  p.RecurrenceMonth()->setRecurrenceMode(rmcMonthOrdinal);
  p.RecurrenceMonth()->setMonthInterval(4);
  p.RecurrenceMonth()->setDayInterval(31);
  p.RecurrenceMonth()->setDayPosition(rmodWeekendDay);
  p.RecurrenceMonth()->setDayOrdinal(rmoLast);
}

TEST(CRecurrenceXml, ExportThenImportGivesEqualValues) {
  CRecurrence defaults;
  CRecurrence custom;
  customise(custom);
  for (const CRecurrence* source : {&defaults, &custom}) {
    // The receiving pattern starts later than the exported dates.
    CRecurrence target;
    // Set on its own against this start, an end of 31 August 2020 would be corrected to 1 January
    // 2032. The import has to bring in the dates as they were exported, without that correction.
    target.setStartDate(day(2031, 1, 1));
    ASSERT_TRUE(target.ImportXML(source->ExportXML()));
    expectSamePattern(*source, target);
  }
}

TEST(CRecurrenceXml, DatesAreWrittenLocaleNeutrallyAndOldLocaleTextStillReads) {
  CRecurrence p;
  p.setStartDate(day(2026, 3, 2));
  p.setEndDate(day(2026, 12, 31));
  const QString xml = p.ExportXML();
  EXPECT_TRUE(xml.contains("<StartDate>2026-03-02</StartDate>")) << xml.toStdString();
  // A pattern that has created nothing holds 0 as its last date, and day 0 of the OLE count is 30
  // December 1899.
  EXPECT_TRUE(xml.contains("<LastCreateDate>1899-12-30</LastCreateDate>")) << xml.toStdString();

  // Written by the older form: the system's short date text, and midnight for a zero date.
  const QString old = QString(
                          "<Recurrence><EndDate>%1</EndDate><EndType>3</EndType><LastCreateDate>00:00:00"
                          "</LastCreateDate><StartDate>%2</StartDate><RecurWeek><UseMon>True</UseMon>"
                          "<UseTue>maybe</UseTue></RecurWeek></Recurrence>")
                          .arg(QLocale::system().toString(QDate(2026, 12, 31), QLocale::ShortFormat),
                               QLocale::system().toString(QDate(2026, 3, 2), QLocale::ShortFormat));
  CRecurrence q;
  ASSERT_TRUE(q.ImportXML(old));
  EXPECT_EQ(q.StartDate(), day(2026, 3, 2));
  EXPECT_EQ(q.EndDate(), day(2026, 12, 31));
  // The bare time 00:00:00 stands for day number 0 and is read as no date.
  EXPECT_EQ(q.LastCreateDate(), 0.0);
  EXPECT_TRUE(q.RecurrenceWeek()->UseMon());
  // A flag text that is not understood reads as false and does not end the import, unlike an
  // unreadable number or date.
  EXPECT_FALSE(q.RecurrenceWeek()->UseTue());
}

TEST(CRecurrenceXml, ImportReadsNamesWithoutRegardToCase) {
  CRecurrence p;
  // The name of the root element does not matter either, and an unknown element such as Other is
  // passed over.
  ASSERT_TRUE(p.ImportXML("<x><ENDTYPE>2</ENDTYPE><recurMONTH><DAYORDINAL>3</DAYORDINAL></recurMONTH><Other/></x>"));
  EXPECT_EQ(p.EndType(), recEndByInterval);
  EXPECT_EQ(p.RecurrenceMonth()->DayOrdinal(), rmoThird);
}

TEST(CRecurrenceXml, BlankImportChangesNothing) {
  CRecurrence p;
  QSignalSpy spy(&p, &CRecurrence::GoRefresh);
  EXPECT_FALSE(p.ImportXML(""));
  // Blanks and line ends alone are treated like empty text: the import reports false without an
  // attempt to read them as XML values.
  EXPECT_FALSE(p.ImportXML("  \r\n \r\n "));
  EXPECT_EQ(spy.count(), 0);
}

TEST(CRecurrenceXml, UnreadableValueEndsImportWithErrorBox) {
  // The scripted prompt takes the place of the real message box, so the error text is recorded for
  // the checks and the run does not wait for a click.
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scoped(&prompt);
  CRecurrence p;
  EXPECT_FALSE(p.ImportXML("<Recurrence><EndType>3</EndType><EndIterations>many</EndIterations>"
                           "<RecurrenceInterval>2</RecurrenceInterval></Recurrence>"));
  // What was read before the bad value is not kept either.
  EXPECT_EQ(p.EndType(), recNoEnd);
  EXPECT_EQ(p.RecurrenceInterval(), ricDaily);
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.contains("ImportXML"));
  // Text that is not well-formed XML takes the same path: false, and a second box.
  EXPECT_FALSE(p.ImportXML("<Recurrence><EndType>"));
  EXPECT_EQ(prompt.messageCount(), 2);
}

TEST(CRecurrenceXml, FailedImportInsideAPartLeavesTheWholePatternAsItWas) {
  // Good values come first everywhere, so a half-done read would show.
  const QString head = "<Recurrence><RecurrenceInterval>2</RecurrenceInterval><StartDate>2027-01-04</StartDate>"
                       "<EndDate>2027-02-01</EndDate><EndType>3</EndType><LastCreateGroupId>x</LastCreateGroupId>";
  // Inside this test day is a piece of XML and hides the helper function of that name.
  const QString day = "<RecurDay><RecurrenceMode>1</RecurrenceMode><DayInterval>5</DayInterval></RecurDay>";
  const QString week = "<RecurWeek><UseMon>True</UseMon><WeekInterval>4</WeekInterval></RecurWeek>";
  const QString month = "<RecurMonth><DayInterval>9</DayInterval><DayOrdinal>2</DayOrdinal></RecurMonth>";
  // In each row the readable values stand before the bad one, which moves from part to part. The
  // last field is the name expected in the error box. The value 4x shows that a number followed by
  // other text is refused as a whole.
  const struct {
    const char* name;
    QString xml;
    const char* procedure;
  } cases[] = {
      {"day part", head + day + "<RecurDay><DayInterval>every</DayInterval></RecurDay>" + week + month + "</Recurrence>",
       "CRecurrenceDay"},
      {"week part", head + day + "<RecurWeek><UseSun>True</UseSun><WeekInterval>4x</WeekInterval></RecurWeek>" +
                        month + "</Recurrence>",
       "CRecurrenceWeek"},
      {"month part", head + day + week + "<RecurMonth><MonthInterval>2</MonthInterval><DayPosition>Friday</DayPosition>"
                                         "</RecurMonth></Recurrence>",
       "CRecurrenceMonth"},
      {"after the parts", head + day + week + month + "<LastCreateDate>someday</LastCreateDate></Recurrence>",
       "CRecurrence"},
  };
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scoped(&prompt);
  // Filled in the same way as each tested pattern, this one is the reference for the state that
  // has to survive the failed import.
  CRecurrence before;
  customise(before);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, so that the message count of 1 below refers to this import alone.
    prompt.clear();
    CRecurrence p;
    customise(p);
    // The spy is attached after customise, whose setters raise the signal themselves.
    QSignalSpy spy(&p, &CRecurrence::GoRefresh);
    EXPECT_FALSE(p.ImportXML(c.xml));
    expectSamePattern(before, p);
    EXPECT_EQ(spy.count(), 0);
    ASSERT_EQ(prompt.messageCount(), 1);
    EXPECT_TRUE(prompt.lastMessage().text.contains(c.procedure)) << prompt.lastMessage().text.toStdString();
  }
}

TEST(CRecurrenceXml, SuccessfulImportRaisesGoRefreshOnceAndOnlyOnAChange) {
  CRecurrence p;
  customise(p);
  QSignalSpy spy(&p, &CRecurrence::GoRefresh);
  // Two shown values change, the end type to recNoEnd and the week interval from 2 to 9, but the
  // signal comes once for the whole import and not once for each value.
  ASSERT_TRUE(p.ImportXML("<Recurrence><EndType>1</EndType><RecurWeek><WeekInterval>9</WeekInterval></RecurWeek>"
                          "</Recurrence>"));
  EXPECT_EQ(p.EndType(), recNoEnd);
  EXPECT_EQ(p.RecurrenceWeek()->WeekInterval(), 9);
  // The week part still has p as its parent after the import, so a later change through it can
  // reach the pattern.
  EXPECT_EQ(p.RecurrenceWeek()->Parent(), &p);
  EXPECT_EQ(spy.count(), 1);
  // Values the editor does not show, and values already held, raise nothing.
  ASSERT_TRUE(p.ImportXML("<Recurrence><EndIterations>40</EndIterations><EndType>1</EndType></Recurrence>"));
  // The count went from 12 to 40, so the import did take effect although the signal count stays at
  // 1.
  EXPECT_EQ(p.EndIterations(), 40);
  EXPECT_EQ(spy.count(), 1);
}

}  // namespace
