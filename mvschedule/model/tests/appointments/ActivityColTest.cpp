/*
 * Checks the collection that places activities in the columns of a view and works out which row
 * each one takes. Entries are added under an item's key with a start and end; columns are either
 * dates or plain numbers, and ChangeActivity can move an entry from one kind to the other.
 * OrdinalIndex and ActivityCount answer from the current entries for a given column range, so the
 * tests change the list and ask again.
 */
#include <QDate>

#include "mvschedule/model/appointments/CActivityCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/tests/support/ModelFixture.h"
#include "platform/OleDate.h"

namespace {

// A whole day number, so adding n moves n days on and a fraction is a time of day; may(3) is May1
// + 2.
const double May1 = mv::OleDate::fromDate(QDate(2024, 5, 1));
ActivityColValue may(int day) { return ActivityColValue::date(May1 + day - 1); }
// Passed as the tested column it asks for the highest count on one column; passed for both bounds
// it lifts the range limit.
const ActivityColValue kAny = ActivityColValue::date(-3);

class ActivityColTest : public ModelFixture {
 protected:
  // An appointment whose UKey keys an entry from `first` to `last` May.
  std::shared_ptr<CScheduleEl> activity(int first, int last) {
    auto el = CScheduleEl::create();
    // Starts at 06:00 and ends at 18:00, so the expected whole-day columns hold only if the time
    // of day is ignored. The list is given the key and the dates, not the element itself.
    list.Add(el->UKey(), May1 + first - 1 + 0.25, May1 + last - 1 + 0.75);
    return el;
  }
  CActivityCol list;
};

TEST_F(ActivityColTest, AddTwiceKeepsOneEntryWithTheSecondDates) {
  auto first = list.Add("K", May1, May1 + 1);
  // Finds the entry "K" in spite of the letter case and keeps that first spelling. The new start,
  // May1 + 2.5, is noon on 3 May and reads back as column may(3).
  auto again = list.Add("k", May1 + 2.5, May1 + 4);
  EXPECT_EQ(first, again);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(first->StartCol(), may(3));
  EXPECT_EQ(first->EndCol(), may(5));
  EXPECT_EQ(first->UniqueKey(), "K");
}

TEST_F(ActivityColTest, OrdinalIndexGivesOverlappingActivitiesDifferentRows) {
  auto a = activity(1, 3);
  auto b = activity(2, 4);
  auto c = activity(4, 5);
  EXPECT_EQ(list.OrdinalIndex(*a, may(1), may(5)), 1);
  EXPECT_EQ(list.OrdinalIndex(*b, may(1), may(5)), 2);
  EXPECT_EQ(list.OrdinalIndex(*c, may(1), may(5)), 1);  // B holds row 2 on 4 May; row 1 is free again
  EXPECT_EQ(list.ActivityCount(kAny, may(1), may(5)), 2);

  // Rows go by the first covered day, not by the order of the list: the long one listed last
  // starts on 1 May and comes right after A.
  auto late = activity(3, 3);
  auto early = activity(1, 5);
  EXPECT_EQ(list.OrdinalIndex(*early, may(1), may(5)), 2);
  EXPECT_EQ(list.OrdinalIndex(*b, may(1), may(5)), 3);
  // On 3 May, A has row 1, the long one row 2 and B row 3, which leaves row 4 for this one-day
  // activity. C starts on 4 May, when A has ended, and so gets row 1 back.
  EXPECT_EQ(list.OrdinalIndex(*late, may(1), may(5)), 4);
  EXPECT_EQ(list.OrdinalIndex(*c, may(1), may(5)), 1);
  EXPECT_EQ(list.ActivityCount(kAny, may(1), may(5)), 4);
  // Over 4 to 5 May only B, C and the long one are seen; A no longer holds row 1.
  EXPECT_EQ(list.OrdinalIndex(*b, may(4), may(5)), 1);
  // All three seen here cover 4 May, the first day of the range, so the order of the list decides:
  // B, C, then the long one.
  EXPECT_EQ(list.OrdinalIndex(*c, may(4), may(5)), 2);
  EXPECT_EQ(list.OrdinalIndex(*early, may(4), may(5)), 3);
  EXPECT_EQ(list.OrdinalIndex(*a, may(4), may(5)), 0);
}

TEST_F(ActivityColTest, RowsFollowChangesOfTheList) {
  auto a = activity(1, 3);
  auto b = activity(2, 4);
  EXPECT_EQ(list.OrdinalIndex(*b, may(1), may(5)), 2);
  // Moves A out of 1 to 5 May, so B goes up to row 1 at the next call.
  list.ChangeActivity(a->UKey(), may(6), may(7));
  EXPECT_EQ(list.OrdinalIndex(*b, may(1), may(5)), 1);
  list.Remove(b->UKey());
  EXPECT_EQ(list.OrdinalIndex(*b, may(1), may(5)), 0);
}

TEST_F(ActivityColTest, OrdinalIndexWithOneAnyColumnBoundIsZero) {
  auto a = activity(1, 3);
  // Row 0 means no row, also for an activity that covers part of the range: both bounds must be
  // real columns.
  EXPECT_EQ(list.OrdinalIndex(*a, kAny, may(12)), 0);
  EXPECT_EQ(list.OrdinalIndex(*a, may(1), kAny), 0);
}

TEST_F(ActivityColTest, CountingRules) {
  activity(1, 3);
  activity(2, 4);
  list.Add("room", 0, 0);
  // Replaces the dates with numeric columns 2 to 3, so one list holds both kinds for the cases
  // below.
  list.ChangeActivity("room", ActivityColValue::number(2), ActivityColValue::number(3));
  struct Case {
    const char* what;
    ActivityColValue test, start, end;
    int count;
  };
  // In the case with bounds 5 and 6 the columns searched are 1 to 1 + (6 - 5) = 2, and "room"
  // covers column 2, which gives 1. With the tested day outside the bounds the count is 0,
  // whatever the entries cover.
  const Case cases[] = {
      {"any bounds count entries covering the test", may(2), kAny, kAny, 2},
      {"zero bounds as well", ActivityColValue::number(3), ActivityColValue::number(0), ActivityColValue::number(0), 1},
      {"a day inside the range", may(3), may(1), may(5), 2},
      {"a day outside the range", may(6), may(1), may(5), 0},
      {"the most on one day", kAny, may(1), may(5), 2},
      {"the most on one day of a short range", kAny, may(4), may(6), 1},
      {"the most on one column 1 .. 1 + (end - start)", ActivityColValue::number(0), ActivityColValue::number(5),
       ActivityColValue::number(6), 1},
      {"a column inside the range", ActivityColValue::number(2), ActivityColValue::number(1),
       ActivityColValue::number(4), 1},
      {"a column outside the range", ActivityColValue::number(5), ActivityColValue::number(1),
       ActivityColValue::number(4), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(list.ActivityCount(c.test, c.start, c.end), c.count);
  }
  const auto entry = list.Item(1);
  EXPECT_TRUE(list.ActivityColExists(*entry, ActivityColValue::date(May1 + 2 + 1e-12)));
  EXPECT_FALSE(list.ActivityColExists(*entry, kAny));
}

TEST_F(ActivityColTest, KeysAndPositions) {
  list.Add("ABC", May1, May1);
  list.Add("DEF", May1, May1);
  EXPECT_TRUE(list.Exists("abc"));
  EXPECT_FALSE(list.Exists(0));
  // Numeric text that matches no key is taken as a position, counted from 1; 0 and 3 fall outside
  // the two entries.
  EXPECT_TRUE(list.Exists("2"));
  EXPECT_FALSE(list.Exists(3));
  EXPECT_EQ(list.Item("2")->UniqueKey(), "DEF");
  list.Remove(1);
  EXPECT_EQ(list.Item(1)->UniqueKey(), "DEF");
  EXPECT_EQ(boxes(), 0);
  // An unknown key gives null and one error box; the failed Remove below adds the second.
  EXPECT_EQ(list.Item("nope"), nullptr);
  EXPECT_TRUE(lastBox().contains("Module: CActivityCol\r\nProcedure: Item"));
  EXPECT_TRUE(lastBox().endsWith("\r\nIndex: nope\r\n"));
  list.Remove("nope");
  EXPECT_EQ(boxes(), 2);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ActivityColTest, ColumnsOfTheRoomView) {
  auto el = activity(1, 2);
  list.ChangeActivity(el->UKey(), ActivityColValue::number(3), ActivityColValue::number(3));
  auto entry = list.Item(el->UKey());
  EXPECT_EQ(entry->StartCol(), ActivityColValue::number(3));
  EXPECT_TRUE(list.ActivityColExists(*entry, ActivityColValue::number(3)));
  EXPECT_FALSE(list.ActivityColExists(*entry, ActivityColValue::number(2)));
}

}  // namespace
