/*
 * Tests how a schedule collection groups overlapping items into conflicts and how it expands
 * recurrences. The Conflicts fixture plays the surrounding control: it answers the collection's
 * signals with a view mode and an object that carries the properties the collection reads. Adding,
 * changing or removing items updates the groups while ConflictCheck is on, and each item then
 * reports its column and the column count of its group. The Recurrences tests reuse the fixture
 * and copy a template item over the dates of a pattern, limited by MaxDate and by blocked days.
 */
#include <QObject>
#include <functional>
#include <vector>

#include "mvschedule/model/appointments/CActivityCol.h"
#include "mvschedule/model/appointments/CConflictCol.h"
#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/tests/support/FakeNoDropAreas.h"
#include "mvschedule/model/tests/support/ModelFixture.h"
#include "mvschedule/model/tests/support/QtPrinters.h"
#include "platform/OleDate.h"

namespace {

double day(int y, int m, int d) { return mv::OleDate::fromDate(QDate(y, m, d)); }
// Fraction of a day, as the items store it: 9:30 is 570 / 1440.
double time(int h, int m = 0) { return (h * 60 + m) / 1440.0; }

// A schedule of items in one collection, with the view mode and the control's values it asks for.
class Conflicts : public ModelFixture {
 public:
  Conflicts() {
    // The signals carry a reference that the handler fills in, so the answer is ready as soon as
    // the emit returns. Reading viewMode at that moment lets a test change it later.
    QObject::connect(&col, &CScheduleCol::GetViewMode, [this](qint32& v) { v = viewMode; });
    QObject::connect(&col, &CScheduleCol::GetParent, [this](QObject*& p) { p = withControl ? &control : nullptr; });
    control.setProperty("AutoRedraw", true);
    control.setProperty("MaxDate", day(2026, 12, 31));
    control.setProperty("NoDropAreas", QVariant::fromValue<QObject*>(&areas));
  }

  std::shared_ptr<CScheduleEl> add(double date, double start, qint32 minutes, const QString& room = "1") {
    return col.Add("", date, room, start, minutes, "");
  }
  CConflictCol& groups() { return *col.Conflicts(); }
  // Positions (in the collection) of every group's members, in order.
  std::vector<std::vector<qint32>> layout() {
    std::vector<std::vector<qint32>> out;
    for (const auto& g : groups().Groups()) {
      out.emplace_back();
      // Index is the item's position in the whole collection, counted from 1, so {1, 3, 2} shows
      // the order inside the group by collection positions.
      for (const auto& m : *g->ScheduleItems()) out.back().push_back(m->Index());
    }
    return out;
  }
  std::vector<std::pair<qint32, qint32>> columns() {
    std::vector<std::pair<qint32, qint32>> out;
    for (const auto& el : col) out.emplace_back(el->Column(), el->ColumnCount());
    return out;
  }

  qint32 viewMode = 0;
  bool withControl = true;
  QObject control;
  FakeNoDropAreas areas;
  // Declared last so that it is destroyed first, while the control, the areas and the view mode
  // its signal handlers refer to still exist.
  CScheduleCol col;
};

const double D = day(2026, 3, 2);

TEST_F(Conflicts, EdgeCases) {
  using Layout = std::vector<std::vector<qint32>>;
  struct Case {
    const char* what;
    qint32 viewMode;
    std::function<void(Conflicts&)> act;
    std::function<void(Conflicts&)> check;
  };
  const Case cases[] = {
      {"touching items form two groups", 0,
       [](Conflicts& t) {
         // 9:00 to 10:00 and 10:00 to 11:00 share just the end point, which does not count as
         // overlap.
         t.add(D, time(9), 60);
         t.add(D, time(10), 60);
       },
       [](Conflicts& t) {
         EXPECT_EQ(t.layout(), (Layout{{1}, {2}}));
         EXPECT_EQ(t.columns(), (std::vector<std::pair<qint32, qint32>>{{1, 1}, {1, 1}}));
       }},
      {"a bridge merges, members by start key", 0,
       [](Conflicts& t) {
         t.add(D, time(9), 60);
         t.add(D, time(11), 60);
         // Runs from 9:30 to 11:30 and overlaps both others, which do not overlap each other. By
         // start the order is 1, 3, 2; item 2 reuses column 1, free since 10:00, and the bridge
         // takes column 2.
         t.add(D, time(9, 30), 120);
       },
       [](Conflicts& t) {
         EXPECT_EQ(t.layout(), (Layout{{1, 3, 2}}));
         EXPECT_EQ(t.columns(), (std::vector<std::pair<qint32, qint32>>{{1, 2}, {1, 2}, {2, 2}}));
       }},
      {"a second member takes column 2 or higher", 0,
       [](Conflicts& t) {
         t.add(D, time(9), 180);
         t.add(D, time(11), 120);
       },
       [](Conflicts& t) { EXPECT_EQ(t.col.Item(2)->Column(), 2); }},
      {"removing the middle item breaks the group up", 0,
       [](Conflicts& t) {
         t.add(D, time(9), 60);
         t.add(D, time(11), 60);
         t.add(D, time(9, 30), 120);
         // Without the bridge, 9:00 to 10:00 and 11:00 to 12:00 no longer belong together, and
         // their column counts must fall back to 1.
         t.col.Remove(3);
       },
       [](Conflicts& t) {
         EXPECT_EQ(t.layout(), (Layout{{1}, {2}}));
         EXPECT_EQ(t.columns(), (std::vector<std::pair<qint32, qint32>>{{1, 1}, {1, 1}}));
       }},
      {"views without a time axis group a whole day-room cell", 6,
       [](Conflicts& t) {
         // In view mode 6 the times do not matter: 9:00 and 15:00 in room 1 form one group, while
         // room 2 on the same day has its own.
         t.add(D, time(9), 60, "1");
         t.add(D, time(15), 30, "1");
         t.add(D, time(9), 60, "2");
       },
       [](Conflicts& t) { EXPECT_EQ(t.layout(), (Layout{{1, 2}, {3}})); }},
      {"an item overlapping only itself is no conflict; ignored positions are left out", 0,
       [](Conflicts& t) {
         t.add(D, time(8), 30);
         t.add(D, time(12), 60);
         t.add(D, time(9), 60);
         t.add(D, time(16), 60);
         t.add(D, time(12, 30), 60);
         t.add(D, time(18), 30);
         t.add(D, time(9, 30), 60);
       },
       [](Conflicts& t) {
         EXPECT_FALSE(t.groups().IsConflictByAppt(t.col.Item(1)));
         EXPECT_TRUE(t.groups().IsConflictByAppt(t.col.Item(3)));
         EXPECT_FALSE(t.groups().IsConflictByAppt(t.col.Item(3), "7"));
         EXPECT_TRUE(t.groups().IsConflictByAppt(t.col.Item(2), "3, 7"));
         // Item 2, 12:00 to 13:00, overlaps item 5, 12:30 to 13:30. Ignoring "3, 7" does not hide
         // that, but "3, 7:5" does, so a colon separates positions just as a comma does.
         EXPECT_FALSE(t.groups().IsConflictByAppt(t.col.Item(2), "3, 7:5"));
         // 9:15 to 9:45 touches item 3, 9:00 to 10:00, and item 7, 9:30 to 10:30. Both have to be
         // ignored for the span to be free; leaving 7 in brings the conflict back.
         EXPECT_FALSE(t.groups().IsConflictByData(D, "1", time(9, 15), 30, "3, 7"));
         EXPECT_TRUE(t.groups().IsConflictByData(D, "1", time(9, 15), 30, "3"));
       }},
      {"events and multi-day items have no group and never conflict", 0,
       [](Conflicts& t) {
         t.add(D, time(9), 60);
         t.add(D, time(9), 60)->setIsEvent(true);
         // Two full days in minutes, which makes this a multi-day item.
         t.add(D, time(9), 2 * 1440);
       },
       [](Conflicts& t) {
         EXPECT_EQ(t.layout(), (Layout{{1}}));
         for (qint32 p : {2, 3}) {
           EXPECT_EQ(t.groups().FindItem(t.col.Item(p)), nullptr);
           EXPECT_FALSE(t.groups().IsConflictByAppt(t.col.Item(p)));
         }
       }},
      {"with ConflictCheck off there are no groups and no conflicts", 0,
       [](Conflicts& t) {
         t.add(D, time(9), 60);
         t.add(D, time(9), 60);
         // Switched off after an overlapping pair was grouped, so the existing groups have to go
         // as well, and a free test by data must find nothing either.
         t.col.setConflictCheck(false);
       },
       [](Conflicts& t) {
         EXPECT_EQ(t.groups().Count(), 0);
         EXPECT_FALSE(t.groups().IsConflictByAppt(t.col.Item(1)));
         EXPECT_FALSE(t.groups().IsConflictByData(D, "1", time(9), 60));
       }},
      {"a room given as a number tests that room's column", 2,
       [](Conflicts& t) {
         t.add(D, time(9), 60, "1");
         t.add(D, time(9), 60, "2");
         t.add(D, time(13), 60, "2");
       },
       [](Conflicts& t) {
         EXPECT_EQ(t.layout(), (Layout{{1}, {2}, {3}}));
         // 13:30 to 14:00 meets item 3 in room 2 only. Room 1 is taken at 9:00 and room 3 has no
         // items, so the same kind of query there finds nothing.
         EXPECT_TRUE(t.groups().IsConflictByData(D, "2", time(13, 30), 30));
         EXPECT_FALSE(t.groups().IsConflictByData(D, "1", time(13, 30), 30));
         EXPECT_FALSE(t.groups().IsConflictByData(D, "3", time(9), 30));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    col.Clear();
    // The cases share one collection. The check is off while the view mode changes and on again
    // before the items are added, so no case starts with groups built under the previous mode.
    col.setConflictCheck(false);
    viewMode = c.viewMode;
    col.setConflictCheck(true);
    c.act(*this);
    c.check(*this);
  }
  col.Clear();
}

TEST_F(Conflicts, SpanOverMidnightIsTestedAsMultiDay) {
  col.setConflictCheck(true);
  add(D, time(23, 30), 15);
  // 22:00 for two hours ends at midnight: one day, and it covers 23:30.
  EXPECT_TRUE(groups().IsConflictByData(D, "1", time(22), 120));
  // One minute more runs into the next day: a multi-day span never conflicts.
  EXPECT_FALSE(groups().IsConflictByData(D, "1", time(22), 121));
  // Testing a span by its data must leave no trial entry behind in the activities.
  EXPECT_EQ(col.Activities().Count(), 0);
}

TEST_F(Conflicts, SpanAfterTheLastDateIsNoConflictAndShowsTheBox) {
  col.setConflictCheck(true);
  add(D, time(9), 60);
  // A failed test also returns false, like a free span; the error box is what tells the two apart.
  EXPECT_FALSE(groups().IsConflictByData(day(2400, 1, 2), "1", time(9), 60));
  EXPECT_EQ(boxes(), 1);
}

TEST_F(Conflicts, SortKeyChangesMoveItemsBetweenGroups) {
  col.setConflictCheck(true);
  auto a = add(D, time(9), 60);
  auto b = add(D, time(14), 60);
  EXPECT_EQ(groups().Count(), 2);
  // The setter regroups by itself: b now runs from 9:30 to 10:30 and meets a, so two groups become
  // one.
  b->setStartTimeValue(time(9, 30));
  EXPECT_EQ(layout(), (std::vector<std::vector<qint32>>{{1, 2}}));
  EXPECT_EQ(b->Column(), 2);
  viewMode = 1;  // rooms only: both in room 1, still overlapping
  // A new view mode is not noticed by itself, unlike a changed start time; the groups have to be
  // recalculated.
  col.RecalculateConflicts();
  EXPECT_EQ(groups().Count(), 1);
  // GroupId is the key of a series, not of the conflict group: b is found although a stands before
  // it in the same conflict group. Letter case does not matter.
  EXPECT_EQ(groups().FindFirstApptGroupId(b->GroupId().toLower()), b);
}

TEST_F(Conflicts, HostWalksGroupsAndTheirMembersThroughConflicts) {
  col.setConflictCheck(true);
  auto a = add(D, time(9), 60);
  auto b = add(D, time(11), 60);
  auto c = add(D, time(9, 30), 120);
  auto d = add(D, time(14), 30);
  // What the collection hands out is the groups themselves, no cast needed.
  CConflictCol* conflicts = col.Conflicts();
  EXPECT_EQ(conflicts->Parent(), &col);
  ASSERT_EQ(conflicts->Count(), 2);
  const std::shared_ptr<CConflictEl> first = conflicts->Item(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Index(), 1);
  EXPECT_EQ(conflicts->Item(2)->Index(), 2);
  EXPECT_EQ(conflicts->FindItem(b), first);
  EXPECT_EQ(conflicts->FindItem(d), conflicts->Item(2));
  const std::shared_ptr<CConflictSubCol> members = first->ScheduleItems();
  ASSERT_EQ(members->Count(), 3);
  EXPECT_EQ(members->Item(1), a);
  EXPECT_EQ(members->Item(2), c);
  EXPECT_EQ(members->Item(3), b);
  std::vector<std::shared_ptr<CScheduleEl>> walked;
  for (const auto& group : conflicts->Groups())
    for (const auto& member : *group->ScheduleItems()) walked.push_back(member);
  // Groups come by time and members by start within them: a at 9:00, c at 9:30, b at 11:00, then d
  // alone at 14:00.
  EXPECT_EQ(walked, (std::vector<std::shared_ptr<CScheduleEl>>{a, c, b, d}));
  EXPECT_EQ(boxes(), 0);
  // A position past the end gives null and an error box, for the groups as well as for their
  // members.
  EXPECT_EQ(conflicts->Item(3), nullptr);
  EXPECT_EQ(members->Item(4), nullptr);
  EXPECT_EQ(boxes(), 2);
  EXPECT_TRUE(lastBox().contains("Index: 4"));
  col.Clear();
}

// --- Recurrences -----------------------------------------------------------------------------

class Recurrences : public Conflicts {};

TEST_F(Recurrences, DailySeriesJoinsTheTemplatesGroupId) {
  auto tmpl = add(D, time(9), 60);
  CRecurrence p;
  p.setStartDate(D);
  p.RecurrenceDay()->setDayInterval(2);
  p.setEndType(recEndByInterval);
  // The template counts as the first of the four: with an interval of two days they fall on 2, 4,
  // 6 and 8 March.
  p.setEndIterations(4);
  EXPECT_TRUE(col.AddRecurrence(1, &p));
  ASSERT_EQ(col.Count(), 4);
  EXPECT_EQ(col.GroupCount(tmpl->GroupId()), 4);
  EXPECT_EQ(col.Item(4)->StartDate(), day(2026, 3, 8));
  EXPECT_EQ(p.LastCreateDate(), day(2026, 3, 8));
  EXPECT_EQ(p.LastCreateGroupId(), tmpl->GroupId());
  // The control's AutoRedraw and the collection's Expanding must read as they did before the call,
  // or the view would be left in its expanding state.
  EXPECT_EQ(control.property("AutoRedraw").toBool(), true);
  EXPECT_FALSE(col.Expanding());
}

TEST_F(Recurrences, CheckOnlyAddsNothing) {
  add(D, time(9), 60);
  CRecurrence p;
  p.setStartDate(D);
  p.setEndType(recEndByDate);
  p.setEndDate(day(2026, 3, 5));
  p.setCheckOnly(true);
  int adds = 0;
  QObject::connect(&col, &CScheduleCol::AfterAdd, [&](qint32, bool) { ++adds; });
  EXPECT_TRUE(col.AddRecurrence(1, &p));
  EXPECT_EQ(col.Count(), 1);
  EXPECT_EQ(adds, 0);
  // The run still goes through the dates up to the end date and records the last one, though no
  // item is added and no AfterAdd is sent.
  EXPECT_EQ(p.LastCreateDate(), day(2026, 3, 5));
}

TEST_F(Recurrences, CountEndedDailySeriesStopsAtMaxDate) {
  control.setProperty("MaxDate", day(2026, 3, 10));
  add(D, time(9), 60);
  CRecurrence p;
  p.setStartDate(D);
  p.setEndType(recEndByInterval);
  // A hundred days from 2 March would reach 9 June, so here MaxDate on 10 March ends the series
  // and not the count.
  p.setEndIterations(100);
  areas.blockedDays = {day(2026, 3, 4)};
  EXPECT_TRUE(col.AddRecurrence(1, &p));
  // 3 to 10 March without the blocked 4th.
  EXPECT_EQ(col.Count(), 1 + 7);
  EXPECT_EQ(p.LastCreateDate(), day(2026, 3, 10));
}

TEST_F(Recurrences, EveryDayRefusedStillEnds) {
  control.setProperty("MaxDate", day(2027, 3, 1));
  add(D, time(9), 60);
  CRecurrence p;
  p.setStartDate(D);
  p.setEndType(recEndByInterval);
  p.setEndIterations(5);
  for (double d = D; d <= day(2027, 3, 1); ++d) areas.blockedDays.push_back(d);
  EXPECT_TRUE(col.AddRecurrence(1, &p));
  EXPECT_EQ(col.Count(), 1);
  // Refused days do not use up the five iterations, so each day after the template up to 1 March
  // 2027 is asked once: 364 days. MaxDate is what ends the loop.
  EXPECT_EQ(areas.asked, 364);
}

TEST_F(Recurrences, EveryOccurrenceOfAnAllDaySeriesKeepsTheTimeAndLengthOfTheFirst) {
  // Regression: each occurrence took the template's length as it reads, 0 for an all-day item,
  // and stored 1: made timed again it lasted a minute.
  struct Case {
    const char* what;
    qint32 interval;
    qint32 occurrences;
    double first;
  };
  const Case cases[] = {
      {"weekly on Mondays and Wednesdays, end after 3", ricWeekly, 3, D},
      {"daily, end after 10", ricDaily, 10, day(2026, 6, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto tmpl = add(c.first, time(10), 30);
    // From here Length reads 0, while GetLength still gives the stored 30 minutes that the
    // occurrences have to take over.
    tmpl->setIsEvent(true);
    CRecurrence p;
    p.setRecurrenceInterval(c.interval);
    p.RecurrenceWeek()->setUseMon(true);
    p.RecurrenceWeek()->setUseWed(true);
    p.setStartDate(c.first);
    p.setEndType(recEndByInterval);
    p.setEndIterations(c.occurrences);
    ASSERT_TRUE(col.AddRecurrence(tmpl, &p));
    ASSERT_GE(col.GroupCount(tmpl->GroupId()), c.occurrences);
    std::shared_ptr<CScheduleEl> last;
    for (const auto& item : col) {
      // The collection still holds the series of the previous case, so items are picked by the
      // template's group key.
      if (item->GroupId() != tmpl->GroupId()) continue;
      SCOPED_TRACE(mv::OleDate::toDate(item->StartDate()).toString(Qt::ISODate).toStdString());
      EXPECT_TRUE(item->IsEvent());
      EXPECT_EQ(item->Length(), 0);
      EXPECT_EQ(item->GetStartTime(), time(10));
      EXPECT_EQ(item->GetLength(), 30);
      last = item;
    }
    // One of them made timed again lasts from 10:00 to 10:30.
    ASSERT_NE(last, tmpl);
    last->setIsEvent(false);
    EXPECT_EQ(last->Length(), 30);
    EXPECT_EQ(last->EndTime(), time(10, 30));
  }
  EXPECT_EQ(boxes(), 0) << lastBox().toStdString();
}

TEST_F(Recurrences, InvalidPatternRaisesToTheCaller) {
  add(D, time(9), 60);
  CRecurrence p;
  p.setRecurrenceInterval(ricWeekly);
  QString description;
  // A weekly pattern with no weekday chosen is invalid, and the error reaches the caller instead
  // of an error box.
  EXPECT_EQ(raisedNumber([&] { col.AddRecurrence(1, &p); }, &description), mv::MvError::kBase);
  EXPECT_EQ(description, "This is not a valid Recurrence object!");
  // The pattern is still the invalid one, yet nothing is raised: an unknown position is turned
  // down with false before the pattern is judged.
  EXPECT_FALSE(col.AddRecurrence(5, &p));
  EXPECT_FALSE(col.AddRecurrence(1, nullptr));
  EXPECT_EQ(boxes(), 0);
}

TEST_F(Recurrences, OccurrencesGroupOnceAddedAndRemoveRecurrenceCanKeepTheKey) {
  col.setConflictCheck(true);
  auto tmpl = add(D, time(9), 60);
  add(day(2026, 3, 3), time(9, 30), 30);
  CRecurrence p;
  p.setStartDate(D);
  p.setEndType(recEndByDate);
  p.setEndDate(day(2026, 3, 4));
  EXPECT_TRUE(col.AddRecurrence(tmpl, &p));
  EXPECT_EQ(col.Count(), 4);
  // The daily series adds 3 and 4 March. On 3 March the occurrence at 9:00 to 10:00 meets the item
  // at 9:30, so four items make three groups.
  EXPECT_EQ(groups().Count(), 3);
  EXPECT_TRUE(groups().IsConflictByAppt(col.Item(2)));
  // With false the template stays and its two occurrences go, from 4 items to 2. The call by group
  // key below removes the template too and leaves the unrelated item.
  EXPECT_TRUE(col.RemoveRecurrence(tmpl, false));
  EXPECT_EQ(col.Count(), 2);
  EXPECT_EQ(col.Item(1), tmpl);
  EXPECT_TRUE(col.RemoveRecurrence(tmpl->GroupId().toLower()));
  EXPECT_EQ(col.Count(), 1);
}

}  // namespace
