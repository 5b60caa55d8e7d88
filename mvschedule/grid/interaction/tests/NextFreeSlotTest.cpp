/*
 * Checks what GetNextFreeSlot answers for a date, room, time and length, with an optional list of
 * items to ignore and an optional series id. A test fills the grid with book(), bookDay() or
 * series(), asks through next(), and compares either the one-line text of where() or a null
 * answer. The view mode decides how the search walks on, by slots, rooms and days. The later tests
 * place a whole series, whose members share one shift.
 */
#include <QGuiApplication>

#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleAreaCol.h"

namespace {

// A grid day from 08:00 for 10 hours in slots of 30 minutes, in March 2002 (within the default
// range of 2002).
class NextFreeSlotTest : public ScheduleFixture {
 protected:
  NextFreeSlotTest() {
    control->setScheduleIncrement(sch30Minute);
    control->setStartTime(QStringLiteral("08:00"));
    control->setDayLength(10);
  }

  static constexpr double D = 37319;  // Monday 4 March 2002
  static double at(int hour, int minute = 0) { return (hour * 60 + minute) / 1440.0; }

  CScheduleCol& items() { return *control->ScheduleItems(); }
  std::shared_ptr<CScheduleEl> book(double date, double time, qint32 length, const QString& room = QString()) {
    return items().Add(QString(), date, room, time, length, QStringLiteral("busy"));
  }
  // Books the whole grid day of a date (and room).
  void bookDay(double date, const QString& room = QString()) { book(date, at(8), 600, room); }
  void rooms(int n) {
    control->Rooms()->Clear();
    for (int i = 1; i <= n; ++i) control->Rooms()->Add(QStringLiteral("Room%1").arg(i));
  }

  std::shared_ptr<CScheduleEl> next(double date, double time, qint32 length, const QString& room = QString(),
                                    const QString& ignore = QString(), const QString& group = QString()) {
    return control->GetNextFreeSlot(group, date, room, time, length, ignore);
  }
  // "+days hh:nn room length" relative to D, or "none".
  static std::string where(const std::shared_ptr<CScheduleEl>& answer) {
    if (!answer) return "none";
    // The room comes out as a number even when the search was given a name: Room1 prints as 1, and
    // a view without rooms prints 0.
    return QStringLiteral("+%1 %2 %3 %4")
        .arg(answer->StartDate() - D)
        .arg(mv::model::formatHhNn(answer->StartTimeValue()), answer->Room())
        .arg(answer->Length())
        .toStdString();
  }
};

TEST_F(NextFreeSlotTest, FirstFreeSlotOfTheGridDay) {
  struct Case {
    const char* what;
    double blockedFrom;  // -1: nothing booked
    qint32 blockedLength;
    double start;
    qint32 length;
    const char* ignore;
    std::string answer;
  };
  // Slots count from 08:00, so 08:40 lies in slot (520 - 480) / 30 = 1 and the scan starts at
  // 08:30, earlier than asked. A 540-minute item ends at 17:00 and leaves exactly the last hour;
  // after 570 minutes an hour would end at 18:30, past the grid day, so the next day answers.
  const Case cases[] = {
      {"after the item", at(9), 60, at(9), 60, "", "+0 10:00 0 60"},
      {"the item's position ignored", at(9), 60, at(9), 60, "1", "+0 09:00 0 60"},
      {"ignore list with other separators", at(9), 60, at(9), 60, " 3, 1 ", "+0 09:00 0 60"},
      {"08:40 scans from slot 1", -1, 0, at(8, 40), 30, "", "+0 08:30 0 30"},
      {"before the grid day from slot 0", -1, 0, at(6), 30, "", "+0 08:00 0 30"},
      {"last slot is 17:00 for an hour", at(8), 540, at(8), 60, "", "+0 17:00 0 60"},
      {"17:30 is past the last slot", at(8), 570, at(8), 60, "", "+1 08:00 0 60"},
      {"the whole grid day fits", -1, 0, at(8), 600, "", "+0 08:00 0 600"},
      {"a negative length is none", at(8), 30, at(8), -5, "", "+0 08:30 0 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    items().Clear();
    if (c.blockedFrom >= 0) book(D, c.blockedFrom, c.blockedLength);
    EXPECT_EQ(where(next(D, c.start, c.length, QString(), QString::fromLatin1(c.ignore))), c.answer);
  }
  EXPECT_EQ(boxes(), 0);
}

// The answer is a proposal: it has no parent and the count stays at 1, so a caller that wants to
// keep it has to add it. The half day in the date does not shift the time asked for.
TEST_F(NextFreeSlotTest, AnswerIsANewItemInNoCollection) {
  book(D, at(9), 60);
  const auto answer = next(D + 0.5, at(9), 60);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->Parent(), nullptr);
  EXPECT_EQ(items().Count(), 1);
  EXPECT_EQ(answer->StartDate(), D) << "the date part of the start date";
  EXPECT_EQ(answer->StartTime(), QStringLiteral("10:00"));
}

TEST_F(NextFreeSlotTest, NoDropAreasAreSkipped) {
  book(D, at(9), 60);
  control->NoDropAreas()->Add(D, QString(), at(10), 60);
  EXPECT_EQ(where(next(D, at(9), 60)), "+0 11:00 0 60");
  EXPECT_EQ(where(next(D, at(9), 90)), "+0 11:00 0 90");
}

TEST_F(NextFreeSlotTest, WithoutConflictCheckNoItemCounts) {
  book(D, at(9), 60);
  control->setConflictCheck(false);
  EXPECT_EQ(where(next(D, at(9), 60)), "+0 09:00 0 60");
}

// 601 minutes is one more than the grid day holds, so no later day can help and the answer must be
// null.
TEST_F(NextFreeSlotTest, RegressionLongerThanTheGridDayFindsNothing) {
  EXPECT_EQ(next(D, at(8), 601), nullptr);
  EXPECT_EQ(next(D, at(8), 24 * 60), nullptr);
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  EXPECT_EQ(next(D, at(8), 601, QStringLiteral("Room1")), nullptr);
  EXPECT_EQ(boxes(), 0);
}

TEST_F(NextFreeSlotTest, RegressionSearchEndsAtMaxDate) {
  control->SetMinMaxDate(D - 10, D + 2);
  for (int i = 0; i <= 2; ++i) bookDay(D + i);
  EXPECT_EQ(next(D, at(8), 30), nullptr);
  EXPECT_EQ(next(D + 3, at(8), 30), nullptr) << "a start after MaxDate";
  EXPECT_EQ(next(1e9, at(8), 30), nullptr);
  control->setMaxDate(D + 3);
  EXPECT_EQ(where(next(D, at(8), 30)), "+3 08:00 0 30");
  EXPECT_EQ(boxes(), 0);
}

TEST_F(NextFreeSlotTest, RegressionStartBeforeMinDateScansFromMinDate) {
  control->SetMinMaxDate(D, D + 5);
  book(D, at(8), 60);
  // The noon asked for is dropped along with the date: the scan starts at MinDate in slot 0 and
  // passes the item that ends at 09:00. With the time kept, the answer would be 12:00.
  EXPECT_EQ(where(next(D - 400, at(12), 30)), "+0 09:00 0 30");
  EXPECT_EQ(where(next(-1e9, at(12), 30)), "+0 09:00 0 30");
  EXPECT_EQ(boxes(), 0);
}

TEST_F(NextFreeSlotTest, DayRoomViewsScanRoomsFromTheStartRoomOnTheFirstDayOnly) {
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  rooms(3);
  bookDay(D, QStringLiteral("Room2"));
  bookDay(D, QStringLiteral("Room3"));
  // Room1 is free on D but lies before the start room, so it is passed over that day; the next day
  // is scanned from room 1.
  EXPECT_EQ(where(next(D, at(8), 60, QStringLiteral("Room2"))), "+1 08:00 1 60");
  EXPECT_EQ(where(next(D, at(8), 60, QStringLiteral("1"))), "+0 08:00 1 60");
  book(D, at(8), 60, QStringLiteral("Room1"));
  EXPECT_EQ(where(next(D, at(8), 60, QStringLiteral("Room1"))), "+0 09:00 1 60") << "the start slot in the first room";
  EXPECT_EQ(where(next(D, at(12), 60, QStringLiteral("nowhere"))), "+0 12:00 1 60") << "an unknown room starts at 1";
}

// An item 30 days later still blocks its room here, and the answer carries the date of the
// request. There is no next day to turn to, so a full Room2, the last of the fixture's rooms,
// leaves nothing.
TEST_F(NextFreeSlotTest, RoomViewsKeepTheDateAskedForAndEndAfterTheLastRoom) {
  for (ViewModeConstants mode : {vmcNormalRoomTopTimeLeft, vmcNormalRoomLeftTimeTop}) {
    SCOPED_TRACE(mode);
    control->setViewMode(mode);
    items().Clear();
    book(D + 30, at(8), 120, QStringLiteral("Room1"));  // the date does not count in these views
    EXPECT_EQ(where(next(D, at(8), 60, QStringLiteral("Room1"))), "+0 10:00 1 60");
    bookDay(D, QStringLiteral("Room2"));
    EXPECT_EQ(where(next(D, at(12), 60, QStringLiteral("Room2"))), "none");
  }
}

// One item fills the whole cell of its day and room, so 15 minutes at 17:00 close Room2 to a
// request for 09:15. The asked time is kept as it is, not rounded to a slot.
TEST_F(NextFreeSlotTest, ViewsWithoutTimeTakeACellWithoutItems) {
  rooms(3);
  for (ViewModeConstants mode : {vmcNormalDayLeftRoomTopNoTime, vmcNormalDayTopRoomLeftNoTime}) {
    SCOPED_TRACE(mode);
    control->setViewMode(mode);
    items().Clear();
    book(D, at(17), 15, QStringLiteral("Room2"));
    EXPECT_EQ(where(next(D, at(9, 15), 45, QStringLiteral("Room2"))), "+0 09:15 3 45");
    control->NoDropAreas()->Add(D, QStringLiteral("Room3"));
    EXPECT_EQ(where(next(D, at(9, 15), 45, QStringLiteral("Room2"))), "+1 09:15 1 45");
    // Left in place, the area would keep Room3 closed and fail the first expectation of the second
    // view mode.
    control->NoDropAreas()->Clear();
  }
}

TEST_F(NextFreeSlotTest, BusyPointerShowsDuringTheSearchOnly) {
  std::vector<Qt::CursorShape> during;
  QObject::connect(&items(), &CScheduleCol::GetViewMode, [&](qint32&) {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    during.push_back(cursor ? cursor->shape() : Qt::ArrowCursor);
  });
  bookDay(D);
  during.clear();
  EXPECT_EQ(where(next(D, at(8), 60)), "+1 08:00 0 60");
  // all_of is true for an empty range, so without this check a signal that never came would pass.
  ASSERT_FALSE(during.empty());
  EXPECT_TRUE(std::all_of(during.begin(), during.end(), [](Qt::CursorShape s) { return s == Qt::WaitCursor; }));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(next(D, at(8), 601), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ---- Series ----

class NextFreeSlotSeriesTest : public NextFreeSlotTest {
 protected:
  // A series of items at the same time on consecutive days.
  QString series(double first, int days, double time, qint32 length, const QString& room = QString()) {
    QString group;
    for (int i = 0; i < days; ++i) {
      auto item = book(first + i, time, length, room);
      if (group.isEmpty()) group = item->GroupId();
      item->setGroupId(group);
    }
    return group;
  }
};

// An id with one item or none gives an ordinary search: the asked 30 minutes count, not the item's
// 60, and the item blocks its own 09:00.
TEST_F(NextFreeSlotSeriesTest, SeriesOfOneIsASingleItem) {
  const auto lone = book(D, at(9), 60);
  EXPECT_EQ(where(next(D, at(9), 30, QString(), QString(), lone->GroupId())), "+0 10:00 0 30");
  EXPECT_EQ(where(next(D, at(9), 30, QString(), QString(), QStringLiteral("no such series"))), "+0 10:00 0 30");
}

// The members do not block their own places, so a shift of zero is accepted; the length answered
// is the member's 60, not the 0 asked for.
TEST_F(NextFreeSlotSeriesTest, SeriesDoesNotCollideWithItself) {
  const QString group = series(D, 3, at(9), 60);
  EXPECT_EQ(where(next(D, at(9), 0, QString(), QString(), group)), "+0 09:00 0 60");
}

// Every member must fit at the common shift, not only those overlapping the first one.
TEST_F(NextFreeSlotSeriesTest, RegressionEveryMemberOfTheSeriesIsPlaced) {
  const QString group = series(D, 3, at(9), 60);
  // At 09:00 and 09:30 the second member meets this item; at 10:00 the third meets the one on D +
  // 2, which ends at 10:30. The answer gives the new place of the first member.
  book(D + 1, at(9), 60);
  book(D + 2, at(10), 30);
  EXPECT_EQ(where(next(D, at(9), 0, QString(), QString(), group)), "+0 10:30 0 60");
}

TEST_F(NextFreeSlotSeriesTest, SeriesMovesByTheShiftAskedFor) {
  const QString group = series(D, 2, at(9), 60);
  book(D + 6, at(14), 120);
  // The first item asked at D + 5 14:00: the second would go to D + 6 14:00, which is taken.
  EXPECT_EQ(where(next(D + 5, at(14), 0, QString(), QString(), group)), "+5 16:00 0 60");
}

TEST_F(NextFreeSlotSeriesTest, WithoutConflictCheckASeriesFindsNothing) {
  const QString group = series(D, 2, at(9), 60);
  control->setConflictCheck(false);
  EXPECT_EQ(next(D, at(9), 60, QString(), QString(), group), nullptr);
}

// The members differ by ten minutes in time of day while slots start every 30, so a shift that
// puts one on a slot start leaves the other between two: with a at 09:00, b falls at 09:10. The
// search must give up instead of adjusting one after the other without end.
TEST_F(NextFreeSlotSeriesTest, RegressionSpacingNoSlotHoldsEndsAfterBoundedRestarts) {
  auto a = book(D, at(9, 10), 30);
  auto b = book(D + 1, at(9, 20), 30);
  b->setGroupId(a->GroupId());
  EXPECT_EQ(next(D, at(9), 0, QString(), QString(), a->GroupId()), nullptr);
  EXPECT_EQ(boxes(), 0);
}

TEST_F(NextFreeSlotSeriesTest, RegressionMemberLongerThanTheGridDayFindsNothing) {
  const QString group = series(D, 2, at(8), 600);
  // The first member still fits the grid day exactly, so a null answer shows that the second one's
  // length counts too.
  items().Item(ItemKey(2))->setLength(601);
  EXPECT_EQ(next(D, at(8), 0, QString(), QString(), group), nullptr);
}

TEST_F(NextFreeSlotSeriesTest, RegressionSeriesStopsAtMaxDate) {
  control->SetMinMaxDate(D - 10, D + 3);
  const QString group = series(D, 2, at(8), 600);
  bookDay(D + 3);
  EXPECT_EQ(where(next(D + 1, at(8), 0, QString(), QString(), group)), "+1 08:00 0 600");
  // From D + 2 the second member meets the booked D + 3, and one day later it would pass MaxDate.
  EXPECT_EQ(next(D + 2, at(8), 0, QString(), QString(), group), nullptr);
}

TEST_F(NextFreeSlotSeriesTest, SeriesInRoomsShiftsRooms) {
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  rooms(3);
  const QString group = series(D, 2, at(9), 60, QStringLiteral("Room1"));
  bookDay(D + 1, QStringLiteral("Room2"));
  // One room on, the second member lands in Room2 on D + 1, which is full. Room3 is tried next
  // from its first slot, hence 08:00 and not 09:00.
  EXPECT_EQ(where(next(D, at(9), 0, QStringLiteral("Room2"), QString(), group)), "+0 08:00 3 60");
  EXPECT_EQ(where(next(D, at(9), 0, QStringLiteral("Room1"), QString(), group)), "+0 09:00 1 60");
}

}  // namespace
