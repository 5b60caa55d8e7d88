/*
 * Checks CScheduleCol, the collection of schedule items, through its public calls: adding,
 * removing, clearing, renaming, moving, looking up and copying. The fixture ties the collection to
 * a harness owner and to a log that writes events as lines of text, which the tests compare with
 * the expected order; log.take() hands the lines over and leaves the log empty. Handlers such as
 * log.onBeforeAdd let a test cancel or interfere from inside an event. Positions count from 1, and
 * an index of 0 means not found. Questions to the user are answered by a script in prompt_, and
 * boxes() counts the boxes shown.
 */
#include <QDate>
#include <QRandomGenerator>
#include <algorithm>

#include "mvschedule/model/appointments/CActivityCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleIconCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/xml/CXMLParameters.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "mvschedule/model/tests/support/ModelFixture.h"
#include "mvschedule/model/tests/support/ScheduleColHarness.h"
#include "platform/OleDate.h"
#include "platform/PromptService.h"

namespace {

using harness::num;
using harness::seq;

const double D = mv::OleDate::fromDate(QDate(2024, 5, 1));
// Times are fractions of a day: 570 minutes of 1440 is 9:30.
constexpr double kNineThirty = 570.0 / 1440;

class ScheduleColTest : public ModelFixture {
 protected:
  ScheduleColTest() {
    owner.own(col);
    // The owner writes into the same list as the collection's events, so the order between the two
    // can be checked as well.
    owner.log = &log.lines;
  }

  // Appends an item named `name` at 09:30 on day D for 60 minutes, without logging it.
  std::shared_ptr<CScheduleEl> add(const QString& name, double day = D, double time = kNineThirty, qint32 length = 60) {
    // The name is passed a second time as the item's text. Clearing the log afterwards means that
    // a test sees only what happens after its set-up.
    auto el = col.Add(name, day, QStringLiteral("Lab"), time, length, name);
    log.lines.clear();
    return el;
  }
  std::string names() const {
    QStringList out;
    for (const auto& el : col) out << el->Name();
    return seq(out);
  }
  // Builds the line that BeforeAdd is expected to log. Day D and room Lab are fixed here, so it
  // fits only items added with those; cancelEvents is the flag printed last.
  QString beforeAdd(bool cancelEvents, double time = kNineThirty, qint32 length = 60) const {
    return QStringLiteral("BeforeAdd(%1,Lab,%2,%3,%4)").arg(num(D), num(time)).arg(length).arg(cancelEvents ? 1 : 0);
  }

  QStringList journal;  // outlives the collection, whose end still talks to the overlap groups
  // Declared before the collection and so destroyed after it: the owner is still there while the
  // collection is torn down.
  harness::Schedule owner;
  CScheduleCol col;
  harness::EventLog log{col, journal};
};

// --- Adding ---

TEST_F(ScheduleColTest, AddRaisesBeforeValidateAfterInOrder) {
  // The date carries a time part and the time a whole day, and both are stripped before BeforeAdd
  // is raised: D + 0.75 becomes D, and 1.3958 becomes 0.3958.
  auto el = col.Add("A", D + 0.75, "Lab", kNineThirty + 1, 60, "Text");
  ASSERT_TRUE(el);
  EXPECT_EQ(log.take(), seq({beforeAdd(false), "ValidateAdd(1)", "AfterAdd(1,0)"}));
  EXPECT_EQ(el->StartDate(), D);
  EXPECT_DOUBLE_EQ(el->StartTimeValue(), kNineThirty);
  EXPECT_EQ(el->DisplayText(), "Text");
  EXPECT_EQ(el->Room(), "Lab");
  EXPECT_FALSE(el->IsDirty());
  EXPECT_EQ(el->Parent(), &col);
  EXPECT_FALSE(el->IsDetached());
  EXPECT_TRUE(col.IsDirty());

  // The category given as the text 3 is stored as the number 3. The last argument comes through as
  // the flag in both BeforeAdd and AfterAdd, here 1.
  col.Add("", D, "Lab", kNineThirty, 60, "", QVariant("3"), true);
  EXPECT_EQ(log.take(), seq({beforeAdd(true), "ValidateAdd(2)", "AfterAdd(2,1)"}));
  EXPECT_EQ(col.Item(2)->Category(), QVariant(3));
}

// A cancel in BeforeAdd ends the add at once: no ValidateAdd, no AfterAdd, a null result and an
// empty collection.
TEST_F(ScheduleColTest, AddCancelledInBeforeAddCreatesNothing) {
  log.onBeforeAdd = [](bool& cancel) { cancel = true; };
  EXPECT_EQ(col.Add("A", D, "Lab", kNineThirty, 60, ""), nullptr);
  EXPECT_EQ(log.take(), seq({beforeAdd(false)}));
  EXPECT_EQ(col.Count(), 0);
}

// Suppressing events silences BeforeAdd and AfterAdd, but ValidateAdd is still raised.
TEST_F(ScheduleColTest, SuppressedAddRaisesOnlyValidateAdd) {
  col.setSuppressEvents(true);
  col.Add("A", D, "Lab", kNineThirty, 60, "");
  EXPECT_EQ(log.take(), seq({"ValidateAdd(1)"}));
}

TEST_F(ScheduleColTest, AddRefusesLateDateAndNumericName) {
  QString text;
  // The limit is compared with the time part still on: 182623 is accepted further down, while half
  // a day more is refused.
  EXPECT_EQ(raisedNumber([&] { col.Add("A", 182623.5, "Lab", 0, 60, ""); }, &text), qint32(0x800401A4));
  EXPECT_EQ(text, "The maxdate is " + mv::model::formatShortDate(182623) + "!");
  EXPECT_EQ(raisedNumber([&] { col.Add("12", D, "Lab", 0, 60, ""); }, &text), qint32(0x8004019B));
  EXPECT_EQ(text, "The name can not be a numeric string.");
  EXPECT_EQ(col.Count(), 0);
  // Both refusals come before BeforeAdd, so no handler hears of an add that cannot happen.
  EXPECT_TRUE(log.lines.isEmpty());
  // Empty and repeated names are fine; 1 January 2400 itself is too.
  EXPECT_TRUE(col.Add("", 182623, "Lab", 0, 60, ""));
  EXPECT_TRUE(col.Add("", D, "Lab", 0, 60, ""));
}

TEST_F(ScheduleColTest, AddObjectAtEachKindOfPosition) {
  struct Case {
    const char* what;
    qint32 position;
    QStringList order;
    qint32 at;
  };
  // With three items held, 0 and Count + 1 = 4 both append, and a position from 1 to 3 puts the
  // new item before the one standing there.
  const Case cases[] = {
      {"0 appends", 0, {"A", "B", "C", "N"}, 4},
      {"Count + 1 appends", 4, {"A", "B", "C", "N"}, 4},
      {"1 inserts first", 1, {"N", "A", "B", "C"}, 1},
      {"2 inserts before the second", 2, {"A", "N", "B", "C"}, 2},
      {"Count inserts before the last", 3, {"A", "B", "N", "C"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    col.Clear(true);
    add("A");
    add("B");
    add("C");
    // Made on its own, outside any collection, with the same room, day, time and length as add()
    // gives, so that beforeAdd() describes it too.
    auto item = CScheduleEl::create();
    item->setName("N");
    item->setRoom("Lab");
    item->setStartDate(D);
    item->setStartTimeValue(kNineThirty);
    item->setLength(60);
    log.lines.clear();
    EXPECT_EQ(col.AddObject(item, c.position, false), item);
    // The later events carry the place the item really got and not the position asked for: 0 is
    // reported as 4.
    EXPECT_EQ(log.take(), seq({beforeAdd(false), QStringLiteral("ValidateAdd(%1)").arg(c.at),
                                       QStringLiteral("AfterAdd(%1,0)").arg(c.at)}));
    EXPECT_EQ(names(), seq(c.order));
    EXPECT_EQ(item->Index(), c.at);
  }
  col.Clear(true);
  log.lines.clear();
  auto first = CScheduleEl::create();
  // In an empty collection position 1 is Count + 1, so it is valid and appends.
  EXPECT_EQ(col.AddObject(first, 1, true), first);
  EXPECT_EQ(first->Index(), 1);
}

TEST_F(ScheduleColTest, AddObjectChecksPositionBeforeTouchingItem) {
  add("A");
  auto item = CScheduleEl::create();
  // 22:00 plus 600 minutes runs to 8:00 the next day. If the add took the item over before
  // checking the position, it would show up as a multi-day item below.
  item->setStartTimeValue(22.0 / 24);
  item->setLength(600);  // would span two days once it has a collection
  // With one item held, 0 to 2 are valid, so these two values lie just outside either end.
  for (qint32 bad : {-1, 3}) {
    EXPECT_EQ(raisedNumber([&] { col.AddObject(item, bad, false); }), 9);
    EXPECT_EQ(item->Parent(), nullptr);
    EXPECT_FALSE(item->IsActivity());
    EXPECT_EQ(col.Activities().Count(), 0);
    EXPECT_EQ(col.Count(), 1);
  }
  EXPECT_TRUE(log.lines.isEmpty());
}

// --- Removing ---

TEST_F(ScheduleColTest, RemoveWithPromptAsksYesNoDefaultNo) {
  add("A");
  add("B");
  prompt_.answer(mv::prNo);
  // The handler receives the prompt as it was passed, with its blanks, while the box shows it
  // trimmed. After the answer No only BeforeDelete has been raised.
  EXPECT_FALSE(col.Remove("B", "  Delete it?  "));
  EXPECT_EQ(log.take(), seq({"BeforeDelete(2,  Delete it?  ,0)"}));
  const mv::PromptRequest box = prompt_.lastMessage();
  EXPECT_EQ(box.text, "Delete it?");
  EXPECT_EQ(box.title, "Delete?");
  EXPECT_EQ(box.buttons(), mv::pbYesNo);
  EXPECT_EQ(box.icon(), mv::piQuestion);
  // Button 2 of Yes and No is No, so pressing Enter deletes nothing.
  EXPECT_EQ(box.defaultButton(), 2);

  prompt_.answer(mv::prYes);
  EXPECT_TRUE(col.Remove("B", "Delete it?"));
  EXPECT_EQ(log.take(),
            seq({"BeforeDelete(2,Delete it?,0)", "DrawEffect(2)", "ValidateDelete(2)", "AfterDelete(2,0)"}));
  EXPECT_EQ(names(), seq({"A"}));
  EXPECT_EQ(boxes(), 2);
}

TEST_F(ScheduleColTest, RemoveWithPromptEmptiedByHandlerAsksNothing) {
  add("A");
  // A prompt of blanks only counts as empty once trimmed, so the removal goes on without a
  // question.
  log.onBeforeDelete = [](qint32, QString& prompt, bool&) { prompt = QStringLiteral(" "); };
  EXPECT_TRUE(col.Remove(1, "Delete it?"));
  EXPECT_EQ(log.take(),
            seq({"BeforeDelete(1,Delete it?,0)", "DrawEffect(1)", "ValidateDelete(1)", "AfterDelete(1,0)"}));
  EXPECT_EQ(boxes(), 0);
  EXPECT_EQ(col.Count(), 0);
}

// A cancel by the handler comes before the question, so no box is shown even though a prompt was
// given.
TEST_F(ScheduleColTest, RemoveCancelledByHandlerKeepsItem) {
  auto a = add("A");
  log.onBeforeDelete = [](qint32, QString&, bool& cancel) { cancel = true; };
  EXPECT_FALSE(col.Remove(a, "Delete it?", true));
  EXPECT_EQ(log.take(), seq({"BeforeDelete(1,Delete it?,1)"}));
  EXPECT_EQ(boxes(), 0);
  EXPECT_EQ(a->Index(), 1);
}

TEST_F(ScheduleColTest, RemoveOfSeriesOffersCancelAndNoRemovesTheSeries) {
  owner.allowRecurrences = true;
  auto a = add("A");
  add("B");
  auto c = add("C");
  add("D");
  // The ids of A, C and D differ only in case and still make one series, which is what brings up
  // the third button.
  a->setGroupId("series");
  c->setGroupId("SERIES");
  col.Item("D")->setGroupId("series");
  // Setting properties logs refresh lines too; they are left out so that the expected list holds
  // only the removal events.
  log.logRefresh = false;

  EXPECT_FALSE(col.Remove("C", "Delete?"));  // the script is empty: Enter gives the default, Cancel
  EXPECT_EQ(prompt_.lastMessage().buttons(), mv::pbYesNoCancel);
  EXPECT_EQ(prompt_.lastMessage().defaultButton(), 3);
  EXPECT_EQ(col.Count(), 4);

  prompt_.answer(mv::prNo);
  log.lines.clear();
  // No takes the whole series. C goes first at position 3, then A at 1; B has now moved to 1, so D
  // is found at 2. The further members are removed without a question, between redraw off and on.
  EXPECT_TRUE(col.Remove("C", "Delete?"));
  EXPECT_EQ(names(), seq({"B"}));
  EXPECT_EQ(log.take(), seq({"BeforeDelete(3,Delete?,0)", "DrawEffect(3)", "ValidateDelete(3)",
                                     "AfterDelete(3,0)", "AutoRedraw=0", "BeforeDelete(1,,0)", "DrawEffect(1)",
                                     "ValidateDelete(1)", "AfterDelete(1,0)", "BeforeDelete(2,,0)", "DrawEffect(2)",
                                     "ValidateDelete(2)", "AfterDelete(2,0)", "AutoRedraw=1"}));
  EXPECT_EQ(boxes(), 2);
}

TEST_F(ScheduleColTest, RemoveReturnsFalseWhenValidateDeleteMovedTheItem) {
  add("A");
  add("B");
  // Removing A from inside the event moves B from position 2 to 1. The outer Remove must notice
  // that its position no longer holds B and give up rather than delete whatever stands there. The
  // inner call raises the event with index 1, so it does not start another removal.
  log.onValidateDelete = [&](qint32 index) {
    if (index == 2) col.Remove(1);
  };
  EXPECT_FALSE(col.Remove("B"));
  EXPECT_EQ(names(), seq({"B"}));
}

TEST_F(ScheduleColTest, RemoveOfForeignItemRemovesNothingHere) {
  add("A");
  add("B");
  CScheduleCol other;
  auto foreign = other.Add("X", D, "", 0, 60, "");
  other.Add("Y", D, "", 0, 60, "");
  // The foreign item has index 1 in its own collection. A removal that went by the index alone
  // would delete A here.
  ASSERT_EQ(foreign->Index(), 1);
  EXPECT_FALSE(col.Remove(foreign));
  EXPECT_EQ(names(), seq({"A", "B"}));
  EXPECT_EQ(other.Count(), 2);
  EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(ScheduleColTest, RemoveOfUnknownKeyShowsTheKey) {
  add("A");
  // An unknown key does not raise an error to the caller: Remove shows a box that names the key
  // and returns false.
  EXPECT_FALSE(col.Remove("nobody"));
  EXPECT_TRUE(lastBox().contains("Procedure: Remove"));
  EXPECT_TRUE(lastBox().endsWith("\r\nKey:nobody\r\n"));
  EXPECT_FALSE(col.Remove(5));
  EXPECT_EQ(boxes(), 2);
}

TEST_F(ScheduleColTest, RemovedItemLeavesMultiDayListAndParent) {
  // 22:00 plus 121 minutes ends at 0:01 the next day, which makes this a multi-day item.
  auto a = add("A", D, 22.0 / 24, 121);
  ASSERT_TRUE(col.Activities().Exists(a->UKey()));
  EXPECT_TRUE(col.Remove(a));
  EXPECT_FALSE(col.Activities().Exists(a->UKey()));
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(a->Index(), 0);
  EXPECT_EQ(a->Categories(), nullptr);
  // The removed item loses its parent, position and category list but keeps its own data, so a
  // caller holding it can still read it.
  EXPECT_EQ(a->Length(), 121);
}

// --- Clearing ---

TEST_F(ScheduleColTest, ClearAsksVetoedItemOnceAndKeepsIt) {
  add("A", D, 22.0 / 24, 200);
  auto b = add("B", D, 22.0 / 24, 200);
  add("C", D, 22.0 / 24, 200);
  ASSERT_EQ(col.Activities().Count(), 3);
  int asked = 0;
  // Vetoes B by comparing items, not positions, because B moves from 2 to 1 once A is gone.
  log.onBeforeDelete = [&](qint32 index, QString&, bool& cancel) {
    if (col.Item(index) == b) {
      ++asked;
      cancel = true;
    }
  };
  col.Clear();
  EXPECT_EQ(asked, 1);
  // A is asked at 1 and removed, B moves to 1 and is kept, and C is then asked at 2. Going back to
  // position 1 after the veto would ask B over and over.
  EXPECT_EQ(log.take(), seq({"AutoRedraw=0", "BeforeDelete(1,,0)", "DrawEffect(1)", "ValidateDelete(1)",
                                     "AfterDelete(1,0)", "BeforeDelete(1,,0)", "BeforeDelete(2,,0)", "DrawEffect(2)",
                                     "ValidateDelete(2)", "AfterDelete(2,0)", "AutoRedraw=1"}));
  EXPECT_EQ(names(), seq({"B"}));
  EXPECT_EQ(col.Activities().Count(), 1);
  EXPECT_TRUE(col.Activities().Exists(b->UKey()));
}

// Handlers that look items up, rename them or add one back while Clear runs see the collection as
// it stands at that moment.
TEST_F(ScheduleColTest, LookupsStayRightWhileClearRuns) {
  auto a = add("A");
  auto b = add("B");
  auto c = add("C");
  // A and C share the Id, so FindByID moves from A to C once A has gone, and back to A after C is
  // removed and A is in again.
  a->setId(7);
  c->setId(7);
  const QString guidA = a->GUID();
  const QString guidC = c->GUID();
  // When B is asked, A has been removed and C has not, so lookups must already miss A and still
  // find C. Anything that updated its keys only at the end of the Clear would fail here.
  log.onBeforeDelete = [&](qint32 index, QString&, bool& cancel) {
    if (col.Item(index) != b) return;
    cancel = true;
    EXPECT_EQ(col.Item(guidA), nullptr);  // already gone
    EXPECT_EQ(col.Item(guidC), c);
    EXPECT_EQ(col.FindByID(7), c);
    EXPECT_EQ(col.GetUniqueIndex(a->UniqueKey()), 0);
    b->setGUID(guidA);  // free again
    col.AddObject(a, 0, true);  // back in, while the clear goes on
  };
  col.Clear();
  EXPECT_EQ(names(), seq({"B", "A"}));  // A was asked before it came back
  // B took the GUID while A was outside, so the lookup leads to B.
  EXPECT_EQ(col.Item(guidA), b);
  EXPECT_NE(a->GUID(), guidA);  // B holds that GUID now, so A drew a new one
  EXPECT_EQ(col.Item(a->GUID()), a);
  EXPECT_EQ(col.Item(guidC), nullptr);
  EXPECT_EQ(col.FindByID(7), a);
  EXPECT_EQ(col.GetUniqueIndex(b->UniqueKey()), 1);
  EXPECT_EQ(col.Index("A"), 2);
}

// With events suppressed, Clear also empties the category groups and the extra field definitions.
// The items are let go without the full parting of a Remove: their lists are still there, only
// empty.
TEST_F(ScheduleColTest, SuppressedClearDropsEverythingSilently) {
  auto a = add("A");
  col.Categories()->Add("Group");
  col.ExtraFields()->Add("Budget", sdtNumber);
  a->ExtraProperties()->Add("p", "v");
  ASSERT_EQ(a->Categories()->Count(), 1);
  ASSERT_EQ(a->ExtraFields()->Count(), 1);
  col.setSuppressEvents(true);
  log.lines.clear();
  col.Clear();
  EXPECT_TRUE(log.lines.isEmpty());
  EXPECT_EQ(col.Count(), 0);
  EXPECT_EQ(col.ExtraFields()->Count(), 0);
  EXPECT_EQ(col.Categories()->Count(), 0);
  EXPECT_EQ(a->Parent(), nullptr);
  ASSERT_NE(a->Categories(), nullptr);  // not torn down
  EXPECT_EQ(a->Categories()->Count(), 0);
  EXPECT_EQ(a->ExtraFields()->Count(), 0);
  EXPECT_EQ(a->ExtraProperties()->Count(), 0);
}

// In contrast to the suppressed Clear, one with events removes the items and leaves the
// definitions alone.
TEST_F(ScheduleColTest, ClearWithEventsKeepsDefinitionsAndGroups) {
  add("A");
  col.Categories()->Add("Group");
  col.ExtraFields()->Add("Budget", sdtNumber);
  col.Clear();
  EXPECT_EQ(col.Count(), 0);
  EXPECT_EQ(col.Categories()->Count(), 1);
  EXPECT_EQ(col.ExtraFields()->Count(), 1);
}

TEST_F(ScheduleColTest, CloseScheduleEmptiesDocumentProperties) {
  col.setTitle("T");
  col.setKeyWords("K");
  add("A");
  // Reset first, so that the dirty flag found at the end can only come from CloseSchedule.
  col.setIsDirty(false);
  col.CloseSchedule();
  EXPECT_EQ(col.Title(), "");
  EXPECT_EQ(col.KeyWords(), "");
  EXPECT_EQ(col.Count(), 0);
  EXPECT_TRUE(col.IsDirty());
}

// --- Renaming and moving ---

TEST_F(ScheduleColTest, RenameRaisesAddEventsInPlace) {
  add("A");
  auto b = add("B");
  add("C");
  // A new name goes through the add events at the item's own position, with the cancelEvents flag
  // set; the item neither moves nor changes identity. The old name is found in any case.
  EXPECT_EQ(col.Rename("b", "Bee"), b);
  EXPECT_EQ(log.take(), seq({beforeAdd(true), "GoRefresh(2)", "ValidateAdd(2)", "AfterAdd(2,1)"}));
  EXPECT_EQ(names(), seq({"A", "Bee", "C"}));
  EXPECT_EQ(col.Item("BEE"), b);
  EXPECT_FALSE(col.Exists("B"));

  // Only the case changes: the name is stored, nothing is re-added.
  EXPECT_EQ(col.Rename(2, "BEE"), b);
  EXPECT_EQ(log.take(), seq({"GoRefresh(2)"}));
  EXPECT_EQ(b->Name(), "BEE");
}

// A cancelled rename returns null, yet the item keeps its name, position and parent, so null does
// not mean that it is gone.
TEST_F(ScheduleColTest, RenameKeepsItemWhenAddIsCancelled) {
  add("A");
  auto b = add("B");
  log.onBeforeAdd = [](bool& cancel) { cancel = true; };
  EXPECT_EQ(col.Rename("B", "Bee"), nullptr);
  EXPECT_EQ(log.take(), seq({beforeAdd(true)}));
  EXPECT_EQ(names(), seq({"A", "B"}));
  EXPECT_EQ(b->Index(), 2);
  EXPECT_EQ(b->Parent(), &col);
}

TEST_F(ScheduleColTest, RenameRefusals) {
  auto a = add("A");
  auto b = add("B");
  // An empty name, a numeric one and another item's GUID or UKey are refused with three different
  // numbers. A name like these could not be told from a position or a key in a lookup.
  EXPECT_EQ(raisedNumber([&] { col.Rename("A", ""); }), qint32(0x8004019A));
  EXPECT_EQ(raisedNumber([&] { col.Rename("A", "7"); }), qint32(0x8004019B));
  EXPECT_EQ(raisedNumber([&] { col.Rename("A", b->GUID().toLower()); }), qint32(0x8004019C));
  EXPECT_EQ(raisedNumber([&] { col.Rename("A", b->UKey()); }), qint32(0x8004019C));
  EXPECT_EQ(names(), seq({"A", "B"}));
  // Another item's name is accepted; the first item of that name comes back.
  EXPECT_EQ(col.Rename("B", "a"), a);
  EXPECT_EQ(b->Name(), "a");
  // An unknown item gives null and no error, unlike a bad name.
  EXPECT_EQ(col.Rename("nobody", "Z"), nullptr);
}

TEST_F(ScheduleColTest, IndexLetMovesWithAddEventsAndKeepsTheName) {
  for (const char* n : {"A", "B", "C", "D", "E"}) add(n);
  // A move raises the add events, not the delete events, and they report the new position.
  col.setIndex("C", 1);
  EXPECT_EQ(log.take(), seq({beforeAdd(false), "ValidateAdd(1)", "AfterAdd(1,0)"}));
  EXPECT_EQ(names(), seq({"C", "A", "B", "D", "E"}));
  // 6 is Count + 1 for five items, so A goes to the end and is reported at 5.
  col.setIndex(2, 6);
  EXPECT_EQ(log.take(), seq({beforeAdd(false), "ValidateAdd(5)", "AfterAdd(5,0)"}));
  EXPECT_EQ(names(), seq({"C", "B", "D", "E", "A"}));
  col.setIndex("B", 4);  // before the item now at 4 (E)
  EXPECT_EQ(names(), seq({"C", "D", "B", "E", "A"}));
  // B left position 2, which moved E from 4 to 3, so standing before E means position 3 and not 4.
  EXPECT_EQ(col.Item("B")->Index(), 3);
}

TEST_F(ScheduleColTest, FailedMoveKeepsNameAndPlace) {
  add("A");
  auto b = add("B");
  // With two items 7 is out of range. The setter shows a box instead of raising an error, and
  // stops before any event.
  col.setIndex("B", 7);
  EXPECT_EQ(boxes(), 1);
  EXPECT_TRUE(lastBox().contains("Procedure: Index"));
  EXPECT_EQ(b->Name(), "B");
  EXPECT_EQ(b->Index(), 2);
  EXPECT_TRUE(log.lines.isEmpty());
  // A cancelled move stays where it was, under its name.
  log.onBeforeAdd = [](bool& cancel) { cancel = true; };
  col.setIndex("B", 1);
  EXPECT_EQ(names(), seq({"A", "B"}));
}

TEST_F(ScheduleColTest, MoveLeavesOverlapGroupsFirst) {
  auto groups = std::make_unique<harness::RecordingGroups>(&log.lines);
  // The collection takes ownership of the groups below, so a plain pointer is kept to look at them
  // afterwards.
  auto* recorder = groups.get();
  col.setConflictGroups(std::move(groups));
  EXPECT_EQ(recorder->Parent(), &col);
  add("A");
  add("B");
  // Switching the check on builds the groups from nothing: they are cleared and each held item is
  // added in order.
  col.setConflictCheck(true);
  EXPECT_EQ(log.take(), seq({"groups.Clear", "groups.Add(A)", "groups.Add(B)"}));
  col.setIndex("B", 1);
  // The item leaves its group before BeforeAdd and returns before ValidateAdd, so the groups do
  // not hold it at two places and are complete when ValidateAdd is raised.
  EXPECT_EQ(log.take(),
            seq({"groups.Remove(B)", beforeAdd(false), "groups.Add(B)", "ValidateAdd(1)", "AfterAdd(1,0)"}));
  log.onBeforeAdd = [](bool& cancel) { cancel = true; };
  // The item had already left its group when the move was cancelled, so it must be put back or it
  // would be lost to conflict checks.
  col.setIndex("A", 1);
  EXPECT_EQ(log.take(), seq({"groups.Remove(A)", beforeAdd(false), "groups.Add(A)"}));
}

TEST_F(ScheduleColTest, GroupUpkeepFollowsTheContract) {
  auto groups = std::make_unique<harness::RecordingGroups>(&log.lines);
  col.setConflictGroups(std::move(groups));
  col.setConflictCheck(true);
  log.lines.clear();
  log.logRefresh = false;
  auto a = add("A");  // add() drops the log; check the add itself below
  col.Add("B", D, "Lab", kNineThirty, 60, "");
  EXPECT_EQ(log.take(), seq({beforeAdd(false), "groups.Add(B)", "ValidateAdd(2)", "AfterAdd(2,0)"}));
  // Only a change of the start or end can alter the grouping. A new length takes the item out and
  // adds it again, while a new subject leaves the groups alone.
  a->setLength(90);  // the end key moves
  EXPECT_EQ(log.take(), seq({"groups.Remove(A)", "groups.Add(A)"}));
  a->setSubject("no key change");
  EXPECT_TRUE(log.take().empty());
  col.Remove("A");
  EXPECT_EQ(log.take(),
            seq({"BeforeDelete(1,,0)", "DrawEffect(1)", "ValidateDelete(1)", "groups.Remove(A)", "AfterDelete(1,0)"}));
  // Clear does not take items out of the groups one by one; it empties them once, after the last
  // AfterDelete and before redraw is switched on.
  col.Clear();
  EXPECT_EQ(log.take(), seq({"AutoRedraw=0", "BeforeDelete(1,,0)", "DrawEffect(1)", "ValidateDelete(1)",
                                     "AfterDelete(1,0)", "groups.Clear", "AutoRedraw=1"}));
}

// Each group's members with their subject, column and count.
std::string groupsOf(const CScheduleCol& c) {
  // Writes subjects rather than names or keys, because the two collections compared hold different
  // objects that share only their subjects.
  QStringList out;
  for (const auto& group : c.Conflicts()->Groups()) {
    QStringList members;
    for (const auto& item : *group->ScheduleItems())
      members << QStringLiteral("%1:%2/%3").arg(item->Subject()).arg(item->Column()).arg(item->ColumnCount());
    out << members.join(QLatin1Char(' '));
  }
  return seq(out);
}

// A load places its items in the groups and columns that adding them one by one gives, beside an
// item held already. While it lasts, a host that reads each new item's column, and moves an
// earlier item, finds what it finds one by one.
TEST_F(ScheduleColTest, ALoadGroupsItsItemsAsAddingThemOneByOneDoes) {
  harness::Schedule otherOwner, sourceOwner;
  CScheduleCol single, source;
  otherOwner.own(single);
  sourceOwner.own(source);
  QRandomGenerator rng(11);
  for (int i = 0; i < 400; ++i) {
    const double day = D + rng.bounded(4);
    // Starts run from 7:00 to 16:45 in quarter hours, and lengths up to two hours, so over four
    // days the 400 items crowd into large groups. Each fortieth item asks for a length of 0.
    const double time = (420 + 15 * rng.bounded(40)) / 1440.0;
    const qint32 length = i % 40 == 0 ? 0 : 15 * rng.bounded(1, 9);
    source.Add(QString(), day, QStringLiteral("Lab"), time, length, QStringLiteral("s%1").arg(i));
  }
  XmlDoc doc;
  source.SaveToFile(doc.RootElement(), CXMLParameters());

  QList<QList<qint32>> seen;
  for (CScheduleCol* c : {&col, &single}) {
    c->setConflictCheck(true);
    // Added before the handler is connected, so the item held already is not recorded in seen.
    c->Add(QString(), D + 1, QStringLiteral("Lab"), 600.0 / 1440, 90, QStringLiteral("held"));
    seen.append(QList<qint32>());
    QObject::connect(c, &CScheduleCol::AfterAdd, [c, &seen](qint32 index, bool) {
      // Both handlers write to whichever list is last in seen. The load of the first collection
      // therefore fills seen[1], and the list appended after it takes the single adds as seen[2];
      // seen[0] stays empty.
      const auto item = c->Item(index);
      seen.back() << item->Column() << item->ColumnCount();
      // Lengthens an earlier item in the middle of the load, which forces groups already laid out
      // to be worked out again while more items are still to come.
      if (index == 60) c->Item(20)->setLength(240);
    });
  }
  ASSERT_TRUE(col.LoadFromFile(doc.RootElement().Children(), CXMLParameters()));
  seen.append(QList<qint32>());
  for (const auto& item : source)
    single.Add(QString(), item->StartDate(), item->Room(), item->GetStartTime(), item->Length(), item->Subject());

  ASSERT_EQ(col.Count(), single.Count());
  // Equal lists mean that each handler read the same column and count at each item, and not only
  // that the final layouts agree.
  EXPECT_EQ(seen[1], seen[2]);
  EXPECT_EQ(groupsOf(col), groupsOf(single));
}

// Groups of a host's own kind hear of each item of a load as it comes, between its add events.
TEST_F(ScheduleColTest, AHostsOwnGroupsHearOfEachItemOfALoadAsItComes) {
  harness::Schedule sourceOwner;
  CScheduleCol source;
  sourceOwner.own(source);
  for (const char* name : {"A", "B"}) source.Add(name, D, QStringLiteral("Lab"), kNineThirty, 60, name);
  XmlDoc doc;
  source.SaveToFile(doc.RootElement(), CXMLParameters());
  col.setConflictGroups(std::make_unique<harness::RecordingGroups>(&log.lines));
  col.setConflictCheck(true);
  log.lines.clear();
  log.logRefresh = false;
  ASSERT_TRUE(col.LoadFromFile(doc.RootElement().Children(), CXMLParameters()));
  EXPECT_EQ(log.take(), seq({beforeAdd(false), "groups.Add(A)", "ValidateAdd(1)", "AfterAdd(1,0)", beforeAdd(false),
                             "groups.Add(B)", "ValidateAdd(2)", "AfterAdd(2,0)"}));
}

// --- Lookup ---

TEST_F(ScheduleColTest, LookupByPositionNameKeyAndItem) {
  auto a = add("");
  auto b = add("Bee");
  CScheduleCol other;
  auto foreign = other.Add("X", D, "", 0, 60, "");
  struct Case {
    const char* what;
    ItemKey key;
    std::shared_ptr<CScheduleEl> item;
    qint32 index;
    int boxes;
  };
  // Two cases are easy to get wrong. Empty text finds the nameless first item through Index, while
  // Item gives null for it; and an item of another collection comes back as itself, with the index
  // it has there.
  const Case cases[] = {
      {"position", 2, b, 2, 0},
      {"numeric text", "1", a, 1, 0},
      {"position 0", 0, nullptr, 0, 1},
      {"Count + 1", 3, nullptr, 0, 1},
      {"name in other case", "bEE", b, 2, 0},
      {"UKey", b->UKey().toLower(), b, 2, 0},
      {"GUID", b->GUID(), b, 2, 0},
      {"empty text", "", nullptr, 1, 0},
      {"unknown", "nobody", nullptr, 0, 0},
      {"item of another collection", foreign, foreign, 1, 0},
      {"no item", nullptr, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The count covers the three calls together: a position out of range shows one box in all, not
    // one for each call.
    const int before = boxes();
    EXPECT_EQ(col.Item(c.key), c.item);
    EXPECT_EQ(col.Index(c.key), c.index);
    EXPECT_EQ(col.Exists(c.key), c.index > 0);
    EXPECT_EQ(boxes() - before, c.boxes);
  }
  EXPECT_TRUE(lastBox().endsWith("Subscript out of range\r\nKey: 3\r\n"));
}

TEST_F(ScheduleColTest, KeyedQueries) {
  auto a = add("A");
  auto b = add("B");
  add("C");
  // Both items get the Id 7, so the lookup must return the one that comes first in the collection.
  a->setId(7);
  b->setId(7);
  b->setItemData(9);
  b->setIsEvent(true);
  EXPECT_EQ(col.FindByID(7), a);
  EXPECT_EQ(col.FindByID(8), nullptr);
  EXPECT_EQ(col.FindByItemData(9), b);
  EXPECT_EQ(col.GetUniqueIndex(b->UniqueKey()), 2);
  EXPECT_EQ(col.GroupCount(a->GroupId().toLower()), 1);
  EXPECT_EQ(col.EventCount(), 1);
  EXPECT_TRUE(col.AppointmentsExist(D));
  EXPECT_FALSE(col.AppointmentsExist(D + 1));
  // The day must be given without a time part: D + 0.5 is not cut down to D and matches nothing.
  EXPECT_FALSE(col.AppointmentsExist(D + 0.5));
  // Position 0 sends A to the end, which makes B the first item with Id 7.
  col.setIndex("A", 0);  // a key follows its item when it moves
  EXPECT_EQ(col.FindByID(7), b);
  b->setStartDate(D + 1);
  EXPECT_TRUE(col.AppointmentsExist(D + 1));
}

// A series is found through its id in any case, in collection order, also after moves, with
// text ids and GUID ids alike.
TEST_F(ScheduleColTest, GroupMembersInCollectionOrder) {
  auto a = add("A");
  auto b = add("B");
  auto c = add("C");
  auto d = add("D");
  // C joins A through a GUID id and B and D share a text id, so both kinds of key are tested side
  // by side.
  c->setGroupId(a->GroupId());
  d->setGroupId(QStringLiteral("weekly"));
  b->setGroupId(QStringLiteral("Weekly"));
  using Items = std::vector<std::shared_ptr<CScheduleEl>>;
  EXPECT_EQ(col.GroupMembers(a->GroupId().toLower()), (Items{a, c}));
  EXPECT_EQ(col.GroupMembers(QStringLiteral("WEEKLY")), (Items{b, d}));
  // The members come in the order of the collection, so moving D to the front turns the result
  // round.
  col.setIndex("D", 1);
  EXPECT_EQ(col.GroupMembers(QStringLiteral("weekly")), (Items{d, b}));
  col.Remove("B");
  EXPECT_EQ(col.GroupMembers(QStringLiteral("weekly")), (Items{d}));
  EXPECT_TRUE(col.GroupMembers(QStringLiteral("none")).empty());
}

// The painters count an item's series from the item itself, without its id's text: the count is
// GroupCount's for every form of the id (a GUID, the same GUID as text in another case, a plain
// text in any case) and follows items joining, leaving and being removed.
TEST_F(ScheduleColTest, GroupCountOfAnItemIsGroupCountOfItsId) {
  auto a = add("A");
  auto b = add("B");
  auto c = add("C");
  auto d = add("D");
  auto e = add("E");
  // Compares the count taken from the item with the one looked up by its id, for all five items. B
  // is asked even after its removal.
  auto agree = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const auto& el : {a, b, c, d, e})
      EXPECT_EQ(col.GroupCountOf(*el), col.GroupCount(el->GroupId())) << el->Name().toStdString();
  };
  agree("each alone");
  EXPECT_EQ(col.GroupCountOf(*a), 1);
  b->setGroupId(a->GroupId());
  c->setGroupId(a->GroupId().toLower());  // kept as text, matched without regard to case
  agree("a GUID series, one member by its lower-case text");
  EXPECT_EQ(col.GroupCountOf(*a), 3);
  EXPECT_EQ(col.GroupCountOf(*c), 3);
  d->setGroupId(QStringLiteral("weekly"));
  e->setGroupId(QStringLiteral("WEEKLY"));
  agree("a text series");
  EXPECT_EQ(col.GroupCountOf(*d), 2);
  // C leaves the series by a new id and B by removal, two different ways to shrink it, and A must
  // be alone after both.
  c->setGroupId(QStringLiteral("alone"));
  col.Remove("B");
  agree("one left, one removed");
  EXPECT_EQ(col.GroupCountOf(*a), 1);
  EXPECT_EQ(col.GroupCountOf(*c), 1);
}

// The count an item keeps between asks follows a Clear that keeps one member of its series, and
// new members joining afterwards, also while the Clear runs.
TEST_F(ScheduleColTest, GroupCountOfFollowsAClearThatKeepsOneMember) {
  auto a = add("A");
  auto b = add("B");
  auto c = add("C");
  b->setGroupId(a->GroupId());
  c->setGroupId(a->GroupId());
  // Asking here gives the items a count to keep, so that a count not renewed after the Clear would
  // show up as 3.
  EXPECT_EQ(col.GroupCountOf(*a), 3);
  EXPECT_EQ(col.GroupCountOf(*b), 3);
  qint32 seenWhileClearing = 0;
  log.onBeforeDelete = [&](qint32 index, QString&, bool& cancel) {
    if (col.Item(index) != b) return;
    cancel = true;
    seenWhileClearing = col.GroupCountOf(*b);  // A already gone, C still there
  };
  col.Clear();
  EXPECT_EQ(seenWhileClearing, 2);
  ASSERT_EQ(names(), seq({"B"}));
  EXPECT_EQ(col.GroupCountOf(*b), 1);
  log.onBeforeDelete = nullptr;
  auto d = add("D");
  // The vetoed B stayed in its series, so D joining it must bring the count from 1 to 2 for both.
  d->setGroupId(b->GroupId());
  EXPECT_EQ(col.GroupCountOf(*b), 2);
  EXPECT_EQ(col.GroupCountOf(*d), 2);
}

// The items over a range of days follow moves, removals and Clear, and take in the multi-day
// items that began earlier.
TEST_F(ScheduleColTest, ItemsOverDaysFollowEditsAndTakeInEarlierMultiDayItems) {
  auto over = [&](double first, double last) {
    QStringList out;
    for (const auto& el : col.ItemsOverDays(first, last)) out << el->Name();
    // Sorted by name, so the test does not depend on the order in which ItemsOverDays returns its
    // items.
    out.sort();
    return seq(out);
  };
  auto a = add("A", D);
  auto b = add("B", D + 1);
  add("C", D + 3);
  auto longOne = add("L", D - 2, 22.0 / 24, 3 * 1440);  // runs to the evening of D + 1
  ASSERT_TRUE(longOne->IsActivity());
  EXPECT_EQ(over(D, D + 1), "A | B | L");
  EXPECT_EQ(over(D + 2, D + 3), "C");
  EXPECT_EQ(over(D - 2, D - 2), "L");
  // A range whose end lies before its start holds nothing.
  EXPECT_EQ(over(D + 1, D), "");
  // The item must leave the old day as well as enter the new one, which the queries below check on
  // both.
  b->setStartDate(D + 3);
  EXPECT_EQ(over(D + 3, D + 3), "B | C");
  col.Remove(a);
  EXPECT_EQ(over(D, D), "L");
  col.Clear();
  EXPECT_EQ(over(D - 10, D + 10), "");
  add("N", D + 2);
  EXPECT_EQ(over(D - 1000000, D + 1000000), "N");  // a range wider than the days held
}

// Positions and name lookups stay right through a random run of inserts, moves, renames and
// removals, checked against a plain list.
TEST_F(ScheduleColTest, PositionsStayRightUnderRandomEdits) {
  QRandomGenerator rng(42);
  std::vector<std::shared_ptr<CScheduleEl>> mirror;
  col.setSuppressEvents(true);
  for (int step = 0; step < 400; ++step) {
    const int n = static_cast<int>(mirror.size());
    const int op = rng.bounded(4);
    // Below three items a step always adds, so the other branches have an item to pick and
    // bounded() is not called with 0.
    if (op == 0 || n < 3) {
      const int pos = rng.bounded(n + 2);  // 0 .. Count + 1
      auto el = CScheduleEl::create();
      el->setName(QStringLiteral("n%1").arg(step));
      col.AddObject(el, pos, false);
      // In the list, position 0 means the end, and a position p the index p - 1; Count + 1 gives
      // the index n, which is the end as well.
      mirror.insert(pos == 0 ? mirror.end() : mirror.begin() + (pos - 1), el);
    } else if (op == 1) {
      const int p = rng.bounded(n) + 1;
      col.Remove(p);
      mirror.erase(mirror.begin() + (p - 1));
    } else if (op == 2) {
      const int p = rng.bounded(n) + 1;
      const int to = rng.bounded(n + 2);
      auto el = mirror[p - 1];
      col.setIndex(p, to);
      mirror.erase(mirror.begin() + (p - 1));
      // The index after the item has been taken out. Moving towards the front it is to - 1; moving
      // back, the target has slid down by one, so it is to - 2. For p = 2 and to = 4 the index is
      // 2, position 3.
      const int at = (to == 0 || to == n + 1) ? n - 1 : (to - 1 <= p - 1 ? to - 1 : to - 2);
      mirror.insert(mirror.begin() + at, el);
    } else {
      const int p = rng.bounded(n) + 1;
      col.Rename(p, QStringLiteral("r%1").arg(step));
    }
    ASSERT_EQ(col.Count(), static_cast<qint32>(mirror.size()));
    // Checks each seventh item, starting with the first. Names carry the step number and are
    // unique, so a name must lead to exactly one position.
    for (int i = 0; i < static_cast<int>(mirror.size()); i += 7) {
      ASSERT_EQ(mirror[i]->Index(), i + 1) << "step " << step;
      ASSERT_EQ(col.Index(mirror[i]->Name()), i + 1) << "step " << step;
      ASSERT_EQ(col.Item(i + 1), mirror[i]);
    }
  }
}

// Lookups by Id, ItemData and name agree with a plain walk through a random run of adds, moves,
// key changes, removals and a vetoed Clear; the values include the defaults most items keep (0 and
// the empty name) and several items share each value, so "the first" is tested too.
TEST_F(ScheduleColTest, KeyLookupsAgreeWithAWalkForDefaultAndOtherValues) {
  QRandomGenerator rng(27);
  // The names x and X count as the same, so a lookup of either must return whichever item comes
  // first.
  const QStringList names{QString(), QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("y")};
  // The answer to compare with: a walk from the first position on, which does not use the lookups
  // under test.
  auto firstWalk = [&](auto&& has) -> std::shared_ptr<CScheduleEl> {
    for (const auto& el : col)
      if (has(*el)) return el;
    return nullptr;
  };
  // Asks for each value, including ones that no item may hold. An ASSERT in here leaves only the
  // lambda, so after a failure the run goes on and the step number tells where it began.
  auto check = [&](int step) {
    for (qint32 v : {0, 1, 2, 3}) {
      ASSERT_EQ(col.FindByID(v), firstWalk([&](const CScheduleEl& e) { return e.Id() == v; })) << step << " Id " << v;
      ASSERT_EQ(col.FindByItemData(v), firstWalk([&](const CScheduleEl& e) { return e.ItemData() == v; }))
          << step << " ItemData " << v;
    }
    for (const QString& name : names) {
      const auto el = firstWalk([&](const CScheduleEl& e) { return e.Name().compare(name, Qt::CaseInsensitive) == 0; });
      ASSERT_EQ(col.Index(name), el ? el->Index() : 0) << step << " name '" << name.toStdString() << "'";
      // Item gives null for the empty name even where Index finds a nameless item.
      ASSERT_EQ(col.Item(name), name.isEmpty() ? nullptr : el) << step;
    }
  };
  col.setSuppressEvents(true);
  check(-1);  // nothing held yet
  for (int step = 0; step < 300; ++step) {
    const int n = col.Count();
    const int op = rng.bounded(5);
    if (op == 0 || n < 4) {
      auto el = CScheduleEl::create();
      el->setName(names[rng.bounded(names.size())]);
      el->setId(rng.bounded(3));
      el->setItemData(rng.bounded(3));
      col.AddObject(el, rng.bounded(n + 2), false);
    } else if (op == 1) {
      col.Remove(rng.bounded(n) + 1);
    } else if (op == 2) {
      col.setIndex(rng.bounded(n) + 1, rng.bounded(n + 2));
    } else {
      // Two of the five draws end here and change one key in place, which must move the item from
      // the old value to the new one at its rank in the collection.
      auto el = col.Item(rng.bounded(n) + 1);
      switch (rng.bounded(3)) {
        case 0: el->setId(rng.bounded(4)); break;
        case 1: el->setItemData(rng.bounded(4)); break;
        default: el->setName(names[rng.bounded(names.size())]); break;
      }
    }
    check(step);
  }
  // A Clear that keeps every third item: lookups inside the handlers and after it agree too.
  col.setSuppressEvents(false);
  int asked = 0;
  log.onBeforeDelete = [&](qint32, QString&, bool& cancel) {
    // Counts before adding one, so the questions numbered 0, 3, 6 and so on are vetoed: the first
    // item is kept, then each third one.
    cancel = asked++ % 3 == 0;
    check(1000 + asked);
  };
  col.Clear();
  ASSERT_GT(col.Count(), 0);
  check(2000);
  // Sets the kept item back to the default values, so that lookups of 0 and of the empty name are
  // tested right after a partial Clear.
  col.Item(1)->setId(0);
  col.Item(1)->setName(QString());
  check(2001);
  log.onBeforeDelete = nullptr;
  while (col.Count() > 0) col.Remove(1);
  check(2002);
}

// --- Keys and copies ---

TEST_F(ScheduleColTest, KeysDrawnAgainWhenAForeignItemCollides) {
  auto a = add("A");
  CScheduleCol other;
  auto foreign = other.Add("X", D, "", 0, 60, "");
  // Two keys are copied from A, the UKey in lower case, while the GUID is left as it was. Only the
  // colliding keys may be drawn again, and case must not hide a collision.
  foreign->setUniqueKey(a->UniqueKey());
  foreign->setUKey(a->UKey().toLower());
  const QString guid = foreign->GUID();
  col.AddObject(foreign, 0, false);
  EXPECT_NE(foreign->UniqueKey(), a->UniqueKey());
  EXPECT_NE(foreign->UKey().compare(a->UKey(), Qt::CaseInsensitive), 0);
  EXPECT_EQ(foreign->GUID(), guid);  // no collision, kept
  EXPECT_EQ(col.GetUniqueIndex(foreign->UniqueKey()), 2);
  // The item was taken over: the other collection no longer holds it.
  EXPECT_EQ(other.Count(), 0);
  EXPECT_EQ(foreign->Parent(), &col);
}

TEST_F(ScheduleColTest, DrawnKeysAreCheckedOnceAnotherItemCopiedThem) {
  CScheduleCol other;
  auto original = other.Add("X", D, "", 0, 60, "");  // keys as drawn
  auto copy = add("Y");
  // The original holds this GUID in the other collection. When it is added here, the newcomer
  // draws a new GUID and the copy, which was here first, keeps the one it has.
  copy->setGUID(original->GUID());  // unique here, so accepted
  col.AddObject(original, 0, false);
  EXPECT_NE(original->GUID(), copy->GUID());
  EXPECT_EQ(col.Item(copy->GUID()), copy);
  EXPECT_EQ(col.Item(original->GUID()), original);
}

TEST_F(ScheduleColTest, UniqueKeyCollisionOnAddIsDrawnAgain) {
  std::vector<std::shared_ptr<CScheduleEl>> made;
  for (int i = 0; i < 50; ++i) {
    auto el = CScheduleEl::create();
    el->setUniqueKey(5);  // every one collides with the first
    made.push_back(col.AddObject(el, 0, true));
  }
  // A set drops repeats, so 50 entries mean that no two items share a key.
  QSet<qint32> keys;
  for (const auto& el : col) keys.insert(el->UniqueKey());
  EXPECT_EQ(keys.size(), 50);
}

TEST_F(ScheduleColTest, CloneRestoresSuppressEvents) {
  auto a = add("A");
  // Tried with both values, since a Clone that always left the flag on or always left it off would
  // pass one of them.
  for (bool suppressed : {true, false}) {
    col.setSuppressEvents(suppressed);
    col.Clone(a, "copy");
    EXPECT_EQ(col.SuppressEvents(), suppressed);
  }
}

TEST_F(ScheduleColTest, CloneCopiesFieldsAndExtrasWithNewKeys) {
  col.Categories()->Add("Group");
  col.ExtraFields()->Add("Budget", sdtNumber);
  // Fifteen seconds on top of 9:30 would be lost if the copy went through a start time rounded to
  // minutes.
  auto a = add("A", D, kNineThirty + 15.0 / 86400, 90);
  a->setSubject("S");
  a->setBackColor(0x123456);
  a->setMaxLength(120);
  a->setFontBold(true);
  a->setAlarmReminder(15);
  a->Categories()->Item(1)->setName("Red");
  a->ExtraFields()->Item(1)->setValue(12.5);
  a->ExtraProperties()->Add("p", "v");
  a->Icons()->Add("bell");
  log.lines.clear();
  auto copy = col.Clone(a, "copy");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Name(), "copy");
  // The copy belongs to no collection, and making it raises no events; the caller has to add it.
  EXPECT_EQ(copy->Parent(), nullptr);
  EXPECT_TRUE(copy->IsDirty());
  EXPECT_EQ(copy->StartDate(), D);
  EXPECT_EQ(copy->StartTimeValue(), a->StartTimeValue());
  EXPECT_EQ(copy->Length(), 90);
  EXPECT_EQ(copy->Subject(), "S");
  EXPECT_EQ(copy->BackColor(), 0x123456u);
  EXPECT_EQ(copy->MaxLength(), 120);
  // Font and reminder are not carried over and stand at their defaults in the copy.
  EXPECT_FALSE(copy->FontBold());
  EXPECT_EQ(copy->AlarmReminder(), 0);
  // A list of member function pointers: each of the four keys is read from both items and must
  // differ, or the copy would collide with the original or join its series.
  for (auto key : {&CScheduleEl::GUID, &CScheduleEl::UKey, &CScheduleEl::GroupId, &CScheduleEl::ClusterId})
    EXPECT_NE((copy.get()->*key)(), (a.get()->*key)());
  EXPECT_EQ(copy->Categories()->Item(1)->Name(), "Red");
  EXPECT_EQ(copy->ExtraFields()->Item(1)->Value().toDouble(), 12.5);
  EXPECT_EQ(copy->ExtraProperties()->Item(1)->Value(), "v");
  EXPECT_EQ(copy->Icons()->Item(1)->Name(), "bell");
  EXPECT_TRUE(log.lines.isEmpty());
  EXPECT_EQ(col.Clone(nullptr, "x"), nullptr);
}

TEST_F(ScheduleColTest, CloneKeepsTheTimeLengthAndLimitsTheItemHolds) {
  // Regression: the copy took Length as it reads, 0 for an event, which the setter made 1, and then
  // the limits through their setters, which lengthened an event to its minimum: the copy of an
  // all-day item lost the length it goes back to when it stops being all-day.
  constexpr double kTen = 600.0 / 1440;
  struct Case {
    const char* what;
    bool event;
    qint32 length;  // stored
    qint32 minLength, maxLength;
  };
  const Case cases[] = {
      {"an all-day item of 30 minutes", true, 30, -1, -1},
      {"an all-day item of 30 minutes held to 15..120", true, 30, 15, 120},
      {"an all-day item of a whole day and a half", true, 2160, -1, -1},
      {"a timed item whose host set a length past its maximum", false, 200, -1, 100},
      {"a timed item that never had a length", false, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    col.Clear();
    // Made as the collection's reader makes it: a stored length of 0 is possible.
    auto a = CScheduleEl::create();
    a->setStartDate(D);
    a->setStartTimeValue(kTen);
    a->SetMinMaxLength(c.minLength, c.maxLength);
    // Left out for 0, because the setter would turn it into 1 and the case needs a stored 0.
    if (c.length > 0) a->setLength(c.length);
    a->setIsEvent(c.event);
    ASSERT_TRUE(col.AddObject(a, 0, false));
    // GetLength reads the stored length, whereas Length gives 0 for an all-day item. The check
    // makes sure that the case really starts from the length it names.
    ASSERT_EQ(a->GetLength(), c.length);
    auto copy = col.Clone(a, "copy");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->IsEvent(), c.event);
    EXPECT_EQ(copy->Length(), a->Length());
    EXPECT_EQ(copy->GetLength(), c.length);
    EXPECT_EQ(copy->MinLength(), c.minLength);
    EXPECT_EQ(copy->MaxLength(), c.maxLength);
    EXPECT_EQ(copy->StartTimeValue(), kTen);
    EXPECT_EQ(copy->StartTime(), a->StartTime());
    // No longer all-day: the time and length it was booked with.
    copy->setIsEvent(false);
    // A stored length of 0 reads as 1 for a timed item; other lengths come back as stored,
    // including 200 with a maximum of 100.
    EXPECT_EQ(copy->Length(), c.length < 1 ? 1 : c.length);
    EXPECT_EQ(copy->StartTime(), "10:00");
  }
}

// --- Definitions, dirty flags, owner ---

TEST_F(ScheduleColTest, ItemsFollowCategoryGroupsAndExtraFieldDefinitions) {
  auto a = add("A");
  auto b = add("B");
  col.setIsDirty(false);
  col.Categories()->Add("G1");
  // A change of the groups concerns no single item, so the refresh carries the index 0.
  EXPECT_EQ(log.take(), seq({"GoRefresh(0)"}));
  col.ExtraFields()->Add("Done", sdtBoolean);
  col.ExtraFields()->Add("Budget", sdtNumber);
  // Items already held get an entry for each new group and each new field, with a starting value
  // that fits the type: false for a boolean, 0 for a number.
  EXPECT_EQ(a->Categories()->Count(), 1);
  EXPECT_EQ(b->ExtraFields()->Count(), 2);
  EXPECT_EQ(b->ExtraFields()->Item(1)->DataType(), sdtBoolean);
  EXPECT_FALSE(b->ExtraFields()->Item(1)->Value().toBool());
  EXPECT_EQ(b->ExtraFields()->Item("budget")->Value().toDouble(), 0.0);
  EXPECT_TRUE(col.IsDirty());

  auto c = add("C");  // a new item is set up against the definitions
  EXPECT_EQ(c->Categories()->Count(), 1);
  EXPECT_EQ(c->ExtraFields()->Count(), 2);
  EXPECT_EQ(c->ExtraFields()->Item(2)->DataType(), sdtNumber);

  // Removing the first definition takes that entry out of each item, so Budget moves from 2 to 1.
  col.ExtraFields()->Remove(1);
  EXPECT_EQ(c->ExtraFields()->Count(), 1);
  EXPECT_EQ(c->ExtraFields()->Item(1)->Name(), "Budget");
  col.Categories()->Remove(1);
  EXPECT_EQ(a->Categories()->Count(), 0);

  col.setCategories(nullptr);  // the control drops its groups when it ends
  EXPECT_EQ(col.Categories(), nullptr);
  // Adding still works without category groups.
  EXPECT_TRUE(col.Add("D", D, "", 0, 60, ""));
}

TEST_F(ScheduleColTest, ClearingTheDirtyFlagClearsItemsWithoutRefresh) {
  auto a = add("A");
  a->setSubject("changed");
  EXPECT_EQ(log.take(), seq({"GoRefresh(1)"}));
  EXPECT_TRUE(col.IsDirty());
  // Clears the flag of the collection and of its items together, without a refresh, as nothing
  // visible has changed.
  col.setIsDirty(false);
  EXPECT_FALSE(col.IsDirty());
  EXPECT_FALSE(a->IsDirty());
  EXPECT_TRUE(log.lines.isEmpty());
  a->setNotes("n");
  EXPECT_TRUE(col.IsDirty());
  // The removed item was changed before it left. It must not keep the collection dirty once the
  // flag is cleared.
  col.Remove(a);
  col.setIsDirty(false);
  EXPECT_FALSE(col.IsDirty());
}

TEST_F(ScheduleColTest, OwnerQueries) {
  owner.viewMode = 3;
  EXPECT_EQ(col.ViewMode(), 3);
  EXPECT_EQ(col.Parent(), &owner);
  EXPECT_EQ(col.GetMainSchedule(), &owner);
  EXPECT_EQ(col.AppointmentsSingular(), "Appointment");
  // Without an owner the queries give neutral answers: -1 for the view mode, null for the parent
  // and 0 for the events. The calls up to the count below show one box in all.
  CScheduleCol lonely;
  EXPECT_EQ(lonely.ViewMode(), -1);
  EXPECT_EQ(lonely.Parent(), nullptr);
  EXPECT_EQ(lonely.MaxEventsPerCol(D, D + 2), 0);
  EXPECT_FALSE(lonely.RemoveCluster("x"));
  EXPECT_EQ(boxes(), 1);
  QObject notASchedule;
  // notASchedule is also the context of the connection, so the handler is disconnected when that
  // object goes.
  QObject::connect(&lonely, &CScheduleCol::GetParent, &notASchedule, [&](QObject*& p) { p = &notASchedule; });
  EXPECT_EQ(lonely.GetMainSchedule(), nullptr);
  EXPECT_TRUE(lastBox().contains("Procedure: GetMainSchedule"));
  EXPECT_EQ(boxes(), 2);
}

TEST_F(ScheduleColTest, EditRelays) {
  auto a = add("A");
  bool developer = false;
  // With no handler to cancel, the edit may go on.
  EXPECT_TRUE(col.RaiseGoEdit(1, developer));
  QObject::connect(&col, &CScheduleCol::GoEdit, &owner, [](qint32, bool& dev, bool& cancel) {
    dev = true;
    cancel = true;
  });
  // Both answers of the handler come back: cancel turns the result to false, and the developer
  // flag is passed out through the argument.
  EXPECT_FALSE(col.RaiseGoEdit(1, developer));
  EXPECT_TRUE(developer);
  a->GoAfterEdit();
  EXPECT_EQ(log.take(), seq({"GoEdit(1)", "GoEdit(1)", "AfterEdit(1)"}));
  // While a series is being laid out, changes to an item raise no refresh.
  col.setExpanding(true);
  a->setSubject("quiet while a series is laid out");
  EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(ScheduleColTest, MaxEventsPerColumn) {
  // Starts at midnight and lasts one minute less than three days, so it covers D to D + 2 and ends
  // at 23:59.
  auto multiDay = add("M", D, 0, 3 * 1440 - 1);
  auto e1 = add("E1");
  auto e2 = add("E2");
  e1->setIsEvent(true);
  e2->setIsEvent(true);
  owner.viewMode = 0;
  EXPECT_TRUE(multiDay->IsActivity());
  // This view mode adds the multi-day item to the two events on D. A range starting at D + 1
  // leaves out the events, and only the multi-day item remains.
  EXPECT_EQ(col.MaxEventsPerCol(D, D + 2), 1 + 2);
  EXPECT_EQ(col.MaxEventsPerCol(D + 1, D + 2), 1);

  CRoomCol rooms;
  rooms.Add("Lab");
  rooms.Add("Hall");
  col.setRooms(&rooms);
  e2->setRoom("Hall");
  owner.viewMode = 1;
  // Here the largest number in one room counts: Lab and Hall hold one event each. The multi-day
  // item in Lab is not added, or the result would be 2.
  EXPECT_EQ(col.MaxEventsPerCol(D, D), 1);
  // A number in place of a room name means the room at that position, so 1 is Lab and both events
  // now fall in it.
  e2->setRoom("1");
  EXPECT_EQ(col.MaxEventsPerCol(D, D), 2);
  owner.viewMode = 2;
  // In this mode the days are counted apart: one event on D and one on D + 1 give 1.
  e2->setStartDate(D + 1);
  EXPECT_EQ(col.MaxEventsPerCol(D, D + 2), 1);
  owner.viewMode = 4;
  EXPECT_EQ(col.MaxEventsPerCol(D, D + 2), 0);
}

TEST_F(ScheduleColTest, RemoveClusterRemovesItsItems) {
  auto a = add("A");
  auto b = add("B");
  add("C");
  // The same cluster id in lower case, so the removal must ignore case to take B along with A.
  b->setClusterId(a->ClusterId().toLower());
  EXPECT_TRUE(col.RemoveCluster(a->ClusterId()));
  EXPECT_EQ(names(), seq({"C"}));
  // Redraw is switched off before the first removal and on again after the last.
  EXPECT_EQ(log.lines.first(), "AutoRedraw=0");
  EXPECT_EQ(log.lines.last(), "AutoRedraw=1");
}

TEST_F(ScheduleColTest, NextOrderedFollowsOrdinals) {
  auto a = add("A");
  auto b = add("B");
  auto c = add("C");
  EXPECT_EQ(col.NextOrdered(1, true), 0);  // nothing assigns ordinals by itself
  QString text;
  EXPECT_EQ(raisedNumber([&] { col.NextOrdered(4, true); }, &text), 9);
  EXPECT_EQ(text, "The specified index is out of range! Index: 4");
  // The ordinals run C, A, B, apart from the positions 1, 2, 3. NextOrdered takes a position, goes
  // one ordinal on or back and returns the position of the item found: A has 2, the next is 3,
  // which is B at position 2.
  a->setOrderIndex(2);
  b->setOrderIndex(3);
  c->setOrderIndex(1);
  EXPECT_EQ(col.NextOrdered(1, true), 2);
  EXPECT_EQ(col.NextOrdered(2, true), 3);  // 3 + 1 wraps to 1
  EXPECT_EQ(col.NextOrdered(3, false), 2);  // 1 - 1 wraps to Count
}

}  // namespace
