/*
 * Checks three lists that views use to find what is drawn where: rectangles with a date, month
 * entries that point to schedule items, and day planner rows kept in time order. Positions count
 * from 1, and an entry taken out of its owning list loses its parent, item and position even while
 * the test still holds it. Lookups that find nothing give null, and a bad position shows an error
 * box or raises.
 */
#include <QDate>

#include "mvschedule/model/appointments/CDisplayItemCol.h"
#include "mvschedule/model/appointments/CListBoxCol.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/tests/support/ModelFixture.h"

namespace {

using DisplayRows = ModelFixture;

double hm(int h, int m) { return (h * 60 + m) / 1440.0; }

TEST_F(DisplayRows, RectanglesHitTestWithEdgesIncluded) {
  CMoreApptCorCol list;
  EXPECT_EQ(list.FirstObject(), nullptr);
  EXPECT_EQ(list.LastObject(), nullptr);
  auto r = list.Add(45413.75, 10, 20, 30, 40);
  auto s = list.Add(45414, 50, 20, 60, 40);
  // The time of day is cut off: 45413.75 is kept as day 45413.
  EXPECT_EQ(r->StartDate(), 45413);
  EXPECT_EQ(r->Width(), 20);
  EXPECT_EQ(r->Height(), 20);
  EXPECT_EQ(list.FirstObject(), r);
  EXPECT_EQ(list.LastObject(), s);
  EXPECT_EQ(list.IsInside(30, 40), r);
  EXPECT_EQ(list.IsInside(31, 40), nullptr);
  EXPECT_EQ(list.IsInside(55, 20), s);
  // The left edge is at 10 and 5 is the allowed distance, so 15 still hits and 16 does not.
  EXPECT_TRUE(list.OnLeftEdge(15, 5));
  EXPECT_FALSE(list.OnLeftEdge(16, 5));
  s->SetObject(0, 0, 1, 1);
  EXPECT_EQ(s->Right(), 1);
  list.Remove(1);
  EXPECT_EQ(list.Item(1), s);
  // One rectangle is left, so position 2 is out of range: Item and the Remove below show one box
  // each.
  EXPECT_EQ(list.Item(2), nullptr);
  list.Remove(2);
  EXPECT_EQ(boxes(), 2);
}

TEST_F(DisplayRows, MonthEntriesFindTheirItemsAndPoints) {
  auto a = CScheduleEl::create();
  auto b = CScheduleEl::create();
  CDisplayItemCol list;
  auto e1 = list.Add(a);
  auto e2 = list.Add(b);
  auto e3 = list.Add(a);
  EXPECT_EQ(list.NewIndex(), 3);
  EXPECT_EQ(e2->Index(), 2);
  EXPECT_EQ(e1->Parent(), &list);
  EXPECT_EQ(list.GetObject(a.get()), e1);
  auto mine = list.GetObjectCollection(a.get());
  ASSERT_EQ(mine->Count(), 2);
  // The result is a list of its own, where e3 comes second, although its Index still gives its
  // place in the first list.
  EXPECT_EQ(mine->Item(2), e3);
  EXPECT_EQ(e3->Index(), 3);  // still counted in the list that made it
  EXPECT_EQ(list.GetObjectCollection(nullptr)->Count(), 0);

  e1->setLeft(0), e1->setTop(0), e1->setRight(10), e1->setBottom(10);
  e2->setLeft(20), e2->setTop(0), e2->setRight(30), e2->setBottom(10);
  e2->Rectangles().Add(40, 0, 50, 10);
  EXPECT_EQ(list.Contains(10, 10), e1);
  EXPECT_EQ(list.Contains(45, 5), e2);  // by its further rectangle
  EXPECT_EQ(list.Contains(35, 5), nullptr);
}

TEST_F(DisplayRows, DroppingABorrowedListLeavesTheEntriesAlone) {
  auto a = CScheduleEl::create();
  CDisplayItemCol list;
  auto e1 = list.Add(a);
  // Removing from a result list, and dropping one, must not detach the entry; only removal from
  // the owning list clears its item and parent, as checked below.
  list.GetObjectCollection(a.get())->Remove(1);
  list.GetObjectCollection(a.get()).reset();
  EXPECT_EQ(e1->ScheduleItem(), a);
  EXPECT_EQ(e1->Parent(), &list);
  list.Remove(1);
  EXPECT_EQ(e1->ScheduleItem(), nullptr);
  EXPECT_EQ(e1->Parent(), nullptr);
  EXPECT_EQ(e1->Index(), 0);
  EXPECT_EQ(list.NewIndex(), 0);
  list.Add(a);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Item(1), nullptr);
  EXPECT_EQ(boxes(), 1);
}

TEST_F(DisplayRows, DayPlannerRowsKeepTimeOrder) {
  CListBoxCol rows;
  rows.Add(hm(8, 0));
  auto nine = rows.Add(hm(9, 0));
  auto half = rows.Add(hm(8, 30));
  EXPECT_EQ(half->Index(), 2);
  auto second9 = rows.Add(hm(9, 0));
  EXPECT_EQ(second9->Index(), 4);  // after the row of the same time
  EXPECT_EQ(rows.NewIndex(), 4);
  // 8:45 goes before the first 9:00 row, at position 3. For 10:00 no later row exists, and 0
  // stands for the end of the list.
  EXPECT_EQ(rows.GetInsertIndex(hm(8, 45)), 3);
  EXPECT_EQ(rows.GetInsertIndex(hm(10, 0)), 0);
  // With four rows an explicit position may be 1 to 5, where 5 appends; 6 and -1 raise error 9 and
  // add nothing.
  EXPECT_EQ(raisedNumber([&] { rows.Add(hm(7, 0), 6); }), 9);
  EXPECT_EQ(raisedNumber([&] { rows.Add(hm(7, 0), -1); }), 9);
  auto first = rows.Add(hm(7, 0), 1);
  EXPECT_EQ(first->Index(), 1);
  // An explicit position is taken as given, so the caller has to pick one that keeps the time
  // order.
  rows.Add(hm(23, 0), rows.Count() + 1);
  EXPECT_EQ(rows.Item(rows.Count())->StartTime(), hm(23, 0));

  auto item = CScheduleEl::create();
  nine->setScheduleItem(item);
  // Times are compared with a small tolerance, since they are fractions of a day; a whole minute,
  // 1 / 1440, is still a different time.
  EXPECT_TRUE(rows.Exists(hm(9, 0) + 1e-12));
  EXPECT_FALSE(rows.Exists(hm(9, 1)));
  EXPECT_EQ(rows.GetObject(hm(9, 0), false), nine);
  // Two rows share 9:00: false gives the earlier of them and true the later.
  EXPECT_EQ(rows.GetObject(hm(9, 0), true), second9);
  EXPECT_EQ(rows.GetObjectByScheduleItem(item.get()), nine);
  rows.Remove(nine->Index());
  EXPECT_EQ(nine->Parent(), nullptr);
  EXPECT_EQ(nine->ScheduleItem(), nullptr);
  EXPECT_EQ(nine->Index(), 0);
  EXPECT_EQ(rows.NewIndex(), 0);
  rows.Clear();
  EXPECT_EQ(rows.Count(), 0);

  CListBoxCol empty;
  EXPECT_EQ(raisedNumber([&] { empty.Add(hm(7, 0), 2); }), 9);
  EXPECT_EQ(empty.Add(hm(7, 0), 1)->Index(), 1);
}

}  // namespace
