/*
 * Pins down how a schedule item behaves alone and inside its collection: defaults, change events,
 * length limits, time text, multi-day entries, sort keys and neighbours. Most tests put items into
 * one shared collection through add(), change them with a setter, then read back the item, the
 * collection or the event log. The collection belongs to an owner whose view mode and time format
 * feed into sort keys and time text, so some tests change the owner between steps. Items made with
 * CScheduleEl::create() have no collection and show what happens without one.
 */
#include <QDate>
#include <QSet>
#include <functional>

#include "mvschedule/model/appointments/CActivityCol.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/tests/support/ModelFixture.h"
#include "mvschedule/model/tests/support/ScheduleColHarness.h"
#include "platform/OleDate.h"

namespace {

using harness::seq;

// A whole number of days, 45413 as an OLE date, so a time of day can be added as a fraction: D +
// 0.5 is noon.
const double D = mv::OleDate::fromDate(QDate(2024, 5, 1));

// Turns minutes into the day fraction that start times use: 570, or 09:30, gives 570 / 1440, about
// 0.3958.
double minutes(int m) { return m / 1440.0; }

// Member order matters: log is built from col and journal, so both must be declared before it.
// Members are destroyed in reverse, so log goes first and col goes before its owner.
class ScheduleElTest : public ModelFixture {
 protected:
  // Runs once the members exist. Through this link the owner's viewMode and timeFormat reach the
  // items, as the sort key and time text tests rely on.
  ScheduleElTest() { owner.own(col); }

  // Adds an item on day D and drops the events that adding it logged, so a following log.take()
  // shows just what the test itself caused.
  std::shared_ptr<CScheduleEl> add(int startMinute, qint32 length, const QString& room = QString()) {
    auto el = col.Add("", D, room, minutes(startMinute), length, "");
    log.lines.clear();
    return el;
  }

  QStringList journal;
  harness::Schedule owner;
  CScheduleCol col;
  harness::EventLog log{col, journal};
};

TEST_F(ScheduleElTest, NewItemDefaults) {
  auto el = CScheduleEl::create();
  EXPECT_EQ(el->Length(), 1);
  // GetLength() gives the stored length, still 0 here, while Length() above gives the effective
  // one, which is 1 for a new item that is not an event.
  EXPECT_EQ(el->GetLength(), 0);
  EXPECT_EQ(el->EndTime(), el->StartTimeValue());
  EXPECT_FALSE(el->IsActivity());
  EXPECT_EQ(el->Column(), 1);
  EXPECT_EQ(el->ColumnCount(), 1);
  EXPECT_TRUE(el->IsDirty());
  EXPECT_TRUE(el->IsDetached());
  EXPECT_EQ(el->MaxLength(), -1);
  EXPECT_EQ(el->MinLength(), -1);
  EXPECT_EQ(el->BackColor(), 0xFFFFFFu);
  EXPECT_EQ(el->Category(), QVariant(QString()));
  EXPECT_EQ(el->Parent(), nullptr);
  EXPECT_EQ(el->Index(), 0);
  // A set drops duplicates, so a size of 4 proves that the four keys differ from one another.
  const QSet<QString> keys{el->UKey(), el->GUID(), el->ClusterId(), el->GroupId()};
  EXPECT_EQ(keys.size(), 4);
  for (const QString& key : keys) EXPECT_EQ(key, key.toUpper());
  // 36 characters are 32 hex digits and 4 hyphens, so the GUID carries no braces.
  EXPECT_EQ(el->GUID().size(), 36);
}

// Each setter raises GoRefresh once when the value changes and nothing when it is set again.
TEST_F(ScheduleElTest, SettersRefreshOnceOnChangeAndNeverOnNoOp) {
  auto el = add(570, 60);
  struct Case {
    const char* what;
    std::function<void(CScheduleEl&)> set;
  };
  // The cases run in turn on the same item, and every value must differ from what the item holds
  // by then. Setting Length to 60 here, for instance, would be a no-op and raise no event.
  const Case cases[] = {
      {"Subject", [](CScheduleEl& e) { e.setSubject("s"); }},
      {"DisplayText", [](CScheduleEl& e) { e.setDisplayText("d"); }},
      {"Notes", [](CScheduleEl& e) { e.setNotes("n"); }},
      {"Tag", [](CScheduleEl& e) { e.setTag("t"); }},
      {"ToolTipText", [](CScheduleEl& e) { e.setToolTipText("tip"); }},
      {"BackColor", [](CScheduleEl& e) { e.setBackColor(0x00FF00); }},
      {"ForeColor", [](CScheduleEl& e) { e.setForeColor(0x0000FF); }},
      {"Alarm", [](CScheduleEl& e) { e.setAlarm(true); }},
      {"BlackOut", [](CScheduleEl& e) { e.setBlackOut(true); }},
      {"ReadOnly", [](CScheduleEl& e) { e.setReadOnly(true); }},
      {"IsFlagged", [](CScheduleEl& e) { e.setIsFlagged(true); }},
      {"Priority", [](CScheduleEl& e) { e.setPriority(3); }},
      {"Id", [](CScheduleEl& e) { e.setId(3); }},
      {"ItemData", [](CScheduleEl& e) { e.setItemData(3); }},
      {"Category", [](CScheduleEl& e) { e.setCategory(2); }},
      {"Provider", [](CScheduleEl& e) { e.setProvider("P"); }},
      {"Room", [](CScheduleEl& e) { e.setRoom("Lab"); }},
      {"StartDate", [](CScheduleEl& e) { e.setStartDate(D + 3); }},
      {"StartTime", [](CScheduleEl& e) { e.setStartTime("10:15"); }},
      {"Length", [](CScheduleEl& e) { e.setLength(45); }},
      {"IsEvent", [](CScheduleEl& e) { e.setIsEvent(true); }},
      {"UniqueKey", [](CScheduleEl& e) { e.setUniqueKey(77); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the dirty flag left by the previous case would satisfy the check after the
    // first set.
    col.ClearDirty();
    c.set(*el);
    EXPECT_EQ(log.take(), "GoRefresh(1)");
    EXPECT_TRUE(el->IsDirty());
    // Cleared again so that a repeated set which marks the item dirty would be noticed.
    col.ClearDirty();
    c.set(*el);
    EXPECT_EQ(log.take(), "");
    EXPECT_FALSE(el->IsDirty());
  }
}

// Font flags don't mark the item dirty themselves. A changed flag raises GoRefresh if the item is
// already dirty, and setting the same value again raises nothing even then.
TEST_F(ScheduleElTest, FontFlagsRefreshOnlyADirtyItem) {
  auto el = add(570, 60);
  ASSERT_FALSE(el->IsDirty());
  el->setFontBold(true);
  EXPECT_EQ(log.take(), "");
  EXPECT_FALSE(el->IsDirty());
  el->setIsDirty(true);
  EXPECT_EQ(log.take(), "GoRefresh(1)");
  el->setFontItalics(true);
  EXPECT_EQ(log.take(), "GoRefresh(1)");
  el->setFontItalics(true);
  EXPECT_EQ(log.take(), "");
  el->ParentRefresh();
  EXPECT_EQ(log.take(), "GoRefresh(1)");
}

TEST_F(ScheduleElTest, KeysThatDoNotMarkDirty) {
  auto el = add(570, 60);
  el->setClusterId("c");
  el->setGroupId("g");
  el->setAlarmReminder(15);
  el->setGUID("my-guid");
  EXPECT_EQ(log.take(), "");
  EXPECT_FALSE(el->IsDirty());
  // The collection finds the item under its new GUID, and the case of the letters makes no
  // difference to the lookup.
  EXPECT_EQ(col.Item("MY-GUID"), el);
}

TEST_F(ScheduleElTest, LengthRules) {
  auto el = CScheduleEl::create();
  // A negative length is stored as 1, as GetLength() shows.
  el->setLength(-5);
  EXPECT_EQ(el->GetLength(), 1);
  el->setLength(0);
  EXPECT_EQ(el->Length(), 1);
  el->setLength(90);
  // An event keeps its stored length of 90 but reports an effective length of 0 and an end time of
  // -1, so turning the flag on loses no length.
  el->setIsEvent(true);
  EXPECT_EQ(el->Length(), 0);
  EXPECT_EQ(el->GetLength(), 90);
  EXPECT_EQ(el->EndTime(), -1);
  EXPECT_EQ(el->StartTime(), mv::model::formatShortDate(-1));
  el->SetEventRowIndex(2);
  EXPECT_EQ(el->EventRowIndex(), 2);
  // Leaving event mode resets the row index from 2 to 0.
  el->setIsEvent(false);
  EXPECT_EQ(el->EventRowIndex(), 0);
}

TEST_F(ScheduleElTest, LengthLimits) {
  struct Case {
    const char* what;
    std::function<void(CScheduleEl&)> op;
    qint32 raised, length, minLength, maxLength;
  };
  // 0x1A2 is 418 in decimal. The cast gives the negative 32-bit number that raisedNumber() is
  // compared with.
  constexpr qint32 k418 = qint32(0x800401A2);
  // A raised value of 0 means no error, and a limit of -1 means none is set. The item starts at
  // length 60. The single setters turn values below -1 into -1, while SetMinMaxLength stores them
  // as given.
  const Case cases[] = {
      {"max below length shortens", [](CScheduleEl& e) { e.setMaxLength(30); }, 0, 30, -1, 30},
      {"min above length lengthens", [](CScheduleEl& e) { e.setMinLength(90); }, 0, 90, 90, -1},
      {"max below min fails",
       [](CScheduleEl& e) {
         // The first setter succeeds and its limit stays. The second is refused as a whole, so the
         // minimum is 20, the maximum is still -1 and the length is still 60.
         e.setMinLength(20);
         e.setMaxLength(10);
       },
       k418, 60, 20, -1},
      {"min above max fails",
       [](CScheduleEl& e) {
         e.setMaxLength(70);
         e.setMinLength(80);
       },
       k418, 60, -1, 70},
      {"max below -1 stores -1", [](CScheduleEl& e) { e.setMaxLength(-7); }, 0, 60, -1, -1},
      {"both at once keep values below -1", [](CScheduleEl& e) { e.SetMinMaxLength(-7, -7); }, 0, 60, -7, -7},
      {"both at once clamp the length", [](CScheduleEl& e) { e.SetMinMaxLength(70, 80); }, 0, 70, 70, 80},
      {"both at once in conflict", [](CScheduleEl& e) { e.SetMinMaxLength(50, 40); }, k418, 60, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Limits stay on an item, so each case needs a new one.
    auto el = CScheduleEl::create();
    el->setLength(60);
    QString text;
    EXPECT_EQ(raisedNumber([&] { c.op(*el); }, &text), c.raised);
    if (c.raised) {
      EXPECT_EQ(text, "The min value must be less than or equal to the max value.");
    }
    EXPECT_EQ(el->Length(), c.length);
    EXPECT_EQ(el->MinLength(), c.minLength);
    EXPECT_EQ(el->MaxLength(), c.maxLength);
  }
}

TEST_F(ScheduleElTest, SetMinMaxLengthBelowMinusOneKeepsTheLength) {
  auto el = CScheduleEl::create();
  el->setLength(60);
  // The pair is in order, so nothing is raised. A maximum of -2 must not act as a limit, or it
  // would shorten the 60.
  el->SetMinMaxLength(-7, -2);
  EXPECT_EQ(el->MinLength(), -7);
  EXPECT_EQ(el->MaxLength(), -2);
  EXPECT_EQ(el->Length(), 60);
}

TEST_F(ScheduleElTest, StartTimeTextIsFormattedFromTheValue) {
  auto el = add(14 * 60 + 5, 60);
  el->setStartTimeValue(el->StartTimeValue() + 42.0 / 86400);  // seconds are kept...
  EXPECT_EQ(el->StartTime(), "14:05");                        // ...but not shown
  EXPECT_DOUBLE_EQ(el->StartTimeValue(), (14 * 3600 + 5 * 60 + 42) / 86400.0);
  // GetStartTime() drops the seconds: 14:05:42 gives 845 / 1440, whereas StartTimeValue() keeps
  // 50742 / 86400.
  EXPECT_DOUBLE_EQ(el->GetStartTime(), minutes(14 * 60 + 5));
  // The text follows the owner's format at the time of the call: 1 gives 12 hours with AM or PM, 2
  // gives 24 hours. The stored value is untouched.
  owner.timeFormat = 1;
  EXPECT_EQ(el->StartTime(), "02:05 PM");
  el->setStartTime("0:30");
  EXPECT_EQ(el->StartTime(), "12:30 AM");
  owner.timeFormat = 2;
  EXPECT_EQ(el->StartTime(), "00:30");
  EXPECT_EQ(CScheduleEl::create()->StartTime(), "00:00");
  EXPECT_DOUBLE_EQ(el->StartDateTime(), D + minutes(30));
}

TEST_F(ScheduleElTest, StartTimeTextParsing) {
  auto el = CScheduleEl::create();
  el->setStartTime("9:30:15 PM");
  EXPECT_DOUBLE_EQ(el->StartTimeValue(), (21 * 3600 + 30 * 60 + 15) / 86400.0);
  el->setStartTime("2024-05-01T08:45:00");
  EXPECT_EQ(el->StartTime(), "08:45");
  QString text;
  // Text that can't be parsed raises an error and leaves the earlier 08:45 in place.
  EXPECT_EQ(raisedNumber([&] { el->setStartTime("soon"); }, &text), mv::MvError::kBase);
  EXPECT_EQ(text, "Invalid property value!");
  EXPECT_EQ(el->StartTime(), "08:45");
}

TEST_F(ScheduleElTest, MultiDayFlagAndEndDate) {
  struct Case {
    int start, length;
    bool activity;
    double endDay;
  };
  // An item counts as multi-day when start plus length passes 1440 minutes. 1320 + 120 is exactly
  // 1440, so it is no activity although its end date is already D + 1; 1320 + 121 is 1441 and is
  // one. 1380 + 1500 is 2880, the midnight that begins D + 2.
  const Case cases[] = {
      {22 * 60, 120, false, D + 1},  // ends exactly at midnight
      {22 * 60, 121, true, D + 1},
      {23 * 60, 60 + 1440, true, D + 2},
      {9 * 60, 60, false, D},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    auto el = add(c.start, c.length);
    EXPECT_EQ(el->IsActivity(), c.activity);
    EXPECT_EQ(el->EndDate(), c.endDay);
    EXPECT_EQ(col.Activities().Exists(el->UKey()), c.activity);
    if (c.activity) {
      auto entry = col.Activities().Item(el->UKey());
      EXPECT_EQ(entry->StartCol(), ActivityColValue::date(D));
      EXPECT_EQ(entry->EndCol(), ActivityColValue::date(c.endDay));
    }
  }
  auto el = add(22 * 60, 121);
  el->setLength(60);
  EXPECT_FALSE(el->IsActivity());
  EXPECT_FALSE(col.Activities().Exists(el->UKey()));
  // 23:30 plus 60 minutes is 1470, past midnight again, so changing the start alone brings the
  // activity back.
  el->setStartTime("23:30");
  EXPECT_TRUE(el->IsActivity());
  el->NewUKey();  // the entry follows the new key
  EXPECT_TRUE(col.Activities().Exists(el->UKey()));
  // Two activities from the loop plus this item. A fourth would mean that the entry under the old
  // key was left behind.
  EXPECT_EQ(col.Activities().Count(), 3);
}

// The sort keys of the examples: view mode, start minute, length, room, event -> both keys.
TEST_F(ScheduleElTest, SortKeyExamples) {
  struct Case {
    const char* what;
    qint32 viewMode;
    int start, length;
    const char* room;
    bool event;
    double startKey, endKey;
  };
  // Weighing days by 4096 leaves room below for a room number and, as a fraction, the time. Room 3
  // at 09:30 gives b + 3 + 0.3958, so keys sort by day, then room, then time.
  const double b = D * 4096;
  const Case cases[] = {
      {"view 0, 09:30 for 60", 0, 570, 60, "", false, D + 570.0 / 1440, D + 630.0 / 1440},
      {"view 0, 23:00 for 60", 0, 1380, 60, "", false, D + 1380.0 / 1440, D + 1439.0 / 1440},
      {"view 0, 22:00 for 120", 0, 1320, 120, "", false, D + 1320.0 / 1440, D + 1439.0 / 1440},
      {"view 0, 22:00 for 121", 0, 1320, 121, "", false, D + 1320.0 / 1440, D + 1 + 1.0 / 1440},
      {"view 2, room 3", 2, 570, 60, "3", false, b + 3 + 570.0 / 1440, b + 3 + 630.0 / 1440},
      {"view 1, room 3", 1, 570, 60, "3", false, 3 + 570.0 / 1440, 3 + 630.0 / 1440},
      {"view 3 ignores the room", 3, 570, 60, "3", false, D + 570.0 / 1440, D + 630.0 / 1440},
      {"view 6 has no time axis", 6, 570, 60, "3", false, b + 3, b + 3},
      {"view 8 weighs days by 4096", 8, 570, 60, "", false, b + 570.0 / 1440, b + 630.0 / 1440},
      {"an event ends where it starts", 0, 570, 60, "", true, D, D},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the item is added, so its keys are worked out under this case's view mode.
    owner.viewMode = c.viewMode;
    auto el = add(c.start, c.length, c.room);
    el->setIsEvent(c.event);
    EXPECT_DOUBLE_EQ(el->SortIndexStart(), c.startKey);
    EXPECT_DOUBLE_EQ(el->SortIndexEnd(), c.endKey);
  }
  auto loose = CScheduleEl::create();
  loose->setSortIndexStart(5);
  // Without a collection both keys become 0, which overwrites the 5 set just before.
  loose->CalculateSortIndex(0);
  EXPECT_EQ(loose->SortIndexStart(), 0);
  EXPECT_EQ(loose->SortIndexEnd(), 0);
}

TEST_F(ScheduleElTest, RoomIndex) {
  auto el = add(570, 60, "3");
  EXPECT_EQ(el->GetRoomIndex(), 3);  // a number needs no room of that position
  el->setRoom("Lab");
  EXPECT_EQ(el->GetRoomIndex(), 0);
  CRoomCol rooms;
  rooms.Add("Hall");
  rooms.Add("Lab");
  // Once the collection has rooms, a name resolves to its position counted from 1, so "Lab" gives
  // 2. Before that the same name gave 0.
  col.setRooms(&rooms);
  EXPECT_EQ(el->GetRoomIndex(), 2);
  EXPECT_EQ(CScheduleEl::create()->GetRoomIndex(), 0);
}

TEST_F(ScheduleElTest, RefusedValuesChangeNothing) {
  auto el = add(570, 60);
  auto other = add(600, 60);
  struct Case {
    const char* what;
    std::function<void()> op;
    qint32 number;
    QString text;
  };
  // Setting the GUID an item already has is refused too, because the uniqueness check finds the
  // item itself. 182623, 1 January 2400, is the last start date accepted, so 182624 fails.
  const Case cases[] = {
      {"GUID numeric", [&] { el->setGUID("123"); }, mv::MvError::kBase, "The GUID can not be a number!"},
      {"GUID blank", [&] { el->setGUID("  "); }, mv::MvError::kBase, "The GUID can not be empty!"},
      {"GUID of another item", [&] { el->setGUID(other->GUID()); }, mv::MvError::kBase,
       "The GUID value must be unique!"},
      {"GUID it already has", [&] { el->setGUID(el->GUID()); }, mv::MvError::kBase, "The GUID value must be unique!"},
      {"GroupId blank", [&] { el->setGroupId(" "); }, 380, "Invalid property value"},
      {"StartDate after 2400", [&] { el->setStartDate(182624); }, qint32(0x800401A4),
       "The maxdate is " + mv::model::formatShortDate(182623) + "!"},
  };
  const QString guid = el->GUID();
  const QString group = el->GroupId();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString text;
    EXPECT_EQ(raisedNumber(c.op, &text), c.number);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(el->GUID(), guid);
    EXPECT_EQ(el->GroupId(), group);
    EXPECT_EQ(el->StartDate(), D);
  }
  auto loose = CScheduleEl::create();
  loose->setGUID(loose->GUID());  // outside a collection nobody can find it twice
  // The log was last emptied when other was added, so this also shows that none of the refused
  // setters raised an event.
  EXPECT_EQ(log.take(), "");
}

TEST_F(ScheduleElTest, VisibleNeighboursSkipUnpaintedItems) {
  auto a = add(540, 60);
  auto b = add(600, 60);
  auto c = add(660, 60);
  auto d = add(720, 60);
  a->Coordinates().Add(D, 0, 0, 10, 10);
  b->Coordinates().Add(D, -9999999, -9999999, 0, 0);  // in range, not drawn
  d->Coordinates().Add(D, 0, 20, 10, 30);
  EXPECT_EQ(a->NextVisible(), d);
  EXPECT_EQ(d->PreviousVisible(), a);
  // c has no coordinates and is skipped as a neighbour, yet a search can still start from it.
  EXPECT_EQ(c->NextVisible(), d);
  EXPECT_EQ(d->NextVisible(), nullptr);
  EXPECT_EQ(a->PreviousVisible(), nullptr);
  EXPECT_EQ(CScheduleEl::create()->NextVisible(), nullptr);
}

TEST_F(ScheduleElTest, RemovedItemKeepsScalarsButNoSubCollections) {
  auto el = add(570, 60);
  el->setSubject("kept");
  ASSERT_NE(el->ExtraProperties(), nullptr);
  // The local shared pointer keeps the item alive after the collection lets go of it.
  col.Remove(el);
  EXPECT_EQ(el->Subject(), "kept");
  EXPECT_EQ(el->Parent(), nullptr);
  EXPECT_EQ(el->Index(), 0);
  // The sub-collections have different types, so the casts give the list one common pointer type.
  for (auto sub : {static_cast<const void*>(el->Categories()), static_cast<const void*>(el->ExtraFields()),
                   static_cast<const void*>(el->ExtraProperties()), static_cast<const void*>(el->Icons()),
                   static_cast<const void*>(el->Files())})
    EXPECT_EQ(sub, nullptr);
  // Discards what the removal logged, so the check below covers setSubject alone.
  log.take();
  el->setSubject("still settable");
  EXPECT_EQ(log.take(), "");
}

}  // namespace
