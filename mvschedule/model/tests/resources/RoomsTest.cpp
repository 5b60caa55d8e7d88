/*
 * Covers the room list: naming rules, lookups, moving, the size limit, signals, dirty flags and
 * ownership. Room names are trimmed, unique without regard to case, and may be neither empty nor
 * numeric. Broken naming rules mostly raise an error number, while positions out of range show a
 * box. The list also keeps LineCount in step with the names and gives its rooms a value for each
 * extra field definition added while they are in it. A room that leaves, or whose list is
 * destroyed, loses parent and index but stays usable.
 */
#include <QSignalSpy>

#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/tests/support/ModelFixture.h"

namespace {

// Googletest builds a new fixture for each test, so the rooms start out empty every time. names()
// gives them in list order, which the tests on moving compare.
class Rooms : public ModelFixture {
 protected:
  QStringList names() const {
    QStringList out;
    for (const auto& room : rooms) out << room->Name();
    return out;
  }
  CRoomCol rooms;
};

// The literals do not fit a signed 32-bit number, so they are cast to the negative values that
// raisedNumber returns.
constexpr qint32 kEmpty = qint32(0x8004019A), kNumeric = qint32(0x8004019B), kNotUnique = qint32(0x8004019C);

// The room edge cases, one row each: an operation on the rooms A, B and what it must give.
TEST_F(Rooms, EdgeCases) {
  struct Case {
    const char* what;
    std::function<void(CRoomCol&)> op;
    qint32 raised;
    QStringList after;
    qint32 newIndex;
    int boxes;
  };
  // Positions may be one past the end: with two rooms, 3 appends and 4 is refused with a box. In
  // renaming, an empty name raises an error, but a name of spaces shows a box and gives null.
  const Case cases[] = {
      {"spaces trimmed", [](CRoomCol& r) { r.Add(" C "); }, 0, {"A", "B", "C"}, 3, 0},
      {"duplicate in other case", [](CRoomCol& r) { r.Add("a"); }, kNotUnique, {"A", "B"}, 0, 0},
      {"empty", [](CRoomCol& r) { r.Add(""); }, kEmpty, {"A", "B"}, 0, 0},
      {"spaces only", [](CRoomCol& r) { r.Add("   "); }, kEmpty, {"A", "B"}, 0, 0},
      {"numeric 12", [](CRoomCol& r) { r.Add("12"); }, kNumeric, {"A", "B"}, 0, 0},
      {"numeric 1.5", [](CRoomCol& r) { r.Add("1.5"); }, kNumeric, {"A", "B"}, 0, 0},
      {"insert at 1", [](CRoomCol& r) { r.Add("C", 1); }, 0, {"C", "A", "B"}, 1, 0},
      {"insert at Count + 1", [](CRoomCol& r) { r.Add("D", 3); }, 0, {"A", "B", "D"}, 3, 0},
      {"beyond Count + 1", [](CRoomCol& r) { EXPECT_EQ(r.Add("E", 4), nullptr); }, 0, {"A", "B"}, 0, 1},
      {"remove by name", [](CRoomCol& r) { r.Remove("a"); }, 0, {"B"}, 0, 0},
      {"remove bad position", [](CRoomCol& r) { r.Remove(5); }, 0, {"A", "B"}, 0, 1},
      {"remove unknown name", [](CRoomCol& r) { r.Remove("Z"); }, 0, {"A", "B"}, 0, 1},
      {"rename to own name in lower case",
       [](CRoomCol& r) { EXPECT_EQ(r.Rename("A", "a")->Index(), 1); },
       0,
       {"a", "B"},
       0,
       0},
      {"rename unknown key", [](CRoomCol& r) { EXPECT_EQ(r.Rename("Z", "Q"), nullptr); }, 0, {"A", "B"}, 0, 0},
      {"rename to empty", [](CRoomCol& r) { r.Rename("A", ""); }, kEmpty, {"A", "B"}, 0, 0},
      {"rename to another room's name", [](CRoomCol& r) { r.Rename("A", "b"); }, kNotUnique, {"A", "B"}, 0, 0},
      {"rename to spaces", [](CRoomCol& r) { EXPECT_EQ(r.Rename("A", "  "), nullptr); }, 0, {"A", "B"}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRoomCol r;
    r.Add("A");
    r.Add("B");
    // Without this extra room NewIndex would still be 2 from adding B, and a row could not tell
    // whether its own operation had set it.
    r.Add("X");
    r.Remove("X");  // NewIndex back to 0
    // The box count runs on through all rows, so each row compares the difference.
    const int boxesBefore = boxes();
    EXPECT_EQ(raisedNumber([&] { c.op(r); }), c.raised);
    QStringList got;
    for (const auto& room : r) got << room->Name();
    EXPECT_EQ(got, c.after);
    EXPECT_EQ(r.NewIndex(), c.newIndex);
    EXPECT_EQ(boxes() - boxesBefore, c.boxes);
  }
}

TEST_F(Rooms, LookupsByPositionAndName) {
  for (const char* n : {"A", "B", "C", "D", "E"}) rooms.Add(n);
  EXPECT_EQ(rooms.Item(2)->Name(), "B");
  EXPECT_EQ(rooms.Item("2")->Name(), "B");
  EXPECT_EQ(rooms.Item(2.5)->Name(), "B") << "halves round to even";
  EXPECT_EQ(rooms.Item(""), nullptr);
  // An unknown name raises error 9, but a position past the end gives null and a box, and an empty
  // key gives null.
  EXPECT_EQ(raisedNumber([&] { rooms.Item("Z"); }), 9);
  EXPECT_EQ(rooms.Item(9), nullptr);
  EXPECT_TRUE(lastBox().endsWith("Subscript out of range\r\nKey: 9\r\n"));
  EXPECT_TRUE(lastBox().contains("Module: CRoomCol\r\nProcedure: Item"));
  // Index answers 0 for "7", as no such room exists. GetIndex takes numeric text as a position and
  // returns it unchecked, so "9" gives 9 with five rooms.
  EXPECT_EQ(rooms.Index("7"), 0);
  EXPECT_EQ(rooms.Index("c"), 3);
  EXPECT_FALSE(rooms.Exists(0));
  EXPECT_TRUE(rooms.Exists("e"));
  EXPECT_EQ(rooms.GetIndex("9"), 9);
  EXPECT_EQ(rooms.GetIndex("d"), 4);

  auto b = rooms.Item("B");
  rooms.Remove("b");
  EXPECT_EQ(b->Index(), 0);
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(rooms.Item(2)->Name(), "C");
  // B left from position 2, so E moves from 5 to 4 and is still found by name.
  EXPECT_EQ(rooms.Item("e")->Index(), 4);
}

TEST_F(Rooms, The4097thRoomIsRefused) {
  rooms.setSuppressEvents(true);
  // The letter is needed because purely numeric names are refused. Names start at R0, so R4095 is
  // the room at position 4096.
  for (int i = 0; i < CRoomCol::kMaxRoomCount; ++i) rooms.Add(QStringLiteral("R%1").arg(i));
  QString text;
  EXPECT_EQ(raisedNumber([&] { rooms.Add("One more"); }, &text), qint32(0x800401A3));
  EXPECT_EQ(text, "The maximum number of rooms is 4096!");
  EXPECT_EQ(rooms.Count(), 4096);
  EXPECT_EQ(rooms.Item("r4095")->Index(), 4096);
}

TEST_F(Rooms, LineCountFollowsLineBreaks) {
  EXPECT_EQ(rooms.LineCount(), 1);
  rooms.Add("Two\r\nLines");
  EXPECT_EQ(rooms.LineCount(), 2);
  // LineCount is the largest number of lines in a room name. CR LF counts as one break and LF as
  // one, but the lone CR does not count, so this name has three lines and not four.
  rooms.Add("a\nb\nc\rd");
  EXPECT_EQ(rooms.LineCount(), 3);
  // The tallest name is gone, so the count must be worked out again from the rooms left:
  // "Two\r\nLines" gives 2. With no rooms it is 1.
  rooms.Rename(2, "Plain");
  EXPECT_EQ(rooms.LineCount(), 2);
  rooms.Remove(2);
  rooms.Remove(1);
  EXPECT_EQ(rooms.LineCount(), 1);
}

TEST_F(Rooms, EventsAndDirtyFlags) {
  QSignalSpy added(&rooms, &CRoomCol::ItemAdded);
  QSignalSpy removed(&rooms, &CRoomCol::ItemRemoved);
  QSignalSpy refresh(&rooms, &CRoomCol::Refresh);
  auto a = rooms.Add("A");
  EXPECT_EQ(added.count(), 1);
  EXPECT_EQ(refresh.count(), 1);
  EXPECT_TRUE(rooms.IsDirty());
  EXPECT_TRUE(a->IsDirty());
  rooms.setIsDirty(false);
  EXPECT_FALSE(a->IsDirty());
  // A change in a room marks that room alone, whereas clearing the flag on the list above reached
  // down into it.
  a->setId(3);
  EXPECT_TRUE(a->IsDirty());
  EXPECT_FALSE(rooms.IsDirty()) << "a room's own change does not show in the collection";
  EXPECT_EQ(rooms.FindByID(3), a);
  a->setItemData(4);
  EXPECT_EQ(rooms.FindByItemData(4), a);

  rooms.setSuppressEvents(true);
  rooms.Add("B");
  rooms.setDisplayName("Doctors");
  rooms.Remove("B");
  EXPECT_EQ(added.count(), 1);
  EXPECT_EQ(removed.count(), 0);
  // One refresh came from adding A. The three suppressed calls bring two more, while the added and
  // removed signals stay silent.
  EXPECT_EQ(refresh.count(), 3) << "ReCalcLines refreshes even while suppressed";
  rooms.setSuppressEvents(false);
  // A display name of spaces falls back to the default "Room", which is itself a change and
  // refreshes.
  rooms.setDisplayName("  ");
  EXPECT_EQ(rooms.DisplayName(), "Room");
  EXPECT_EQ(refresh.count(), 4);
}

TEST_F(Rooms, IndexSetterMovesOnePlace) {
  for (const char* n : {"A", "B", "C"}) rooms.Add(n);
  rooms.setIndex("A", 2);
  EXPECT_EQ(names(), (QStringList{"B", "A", "C"}));
  // A stands at 2 after the first move, so moving position 2 to 3 swaps it with C. Position 4 lies
  // past the end: a box, and the order stays.
  rooms.setIndex(2, 3);
  EXPECT_EQ(names(), (QStringList{"B", "C", "A"}));
  EXPECT_EQ(rooms.Index("a"), 3);
  rooms.setIndex("A", 4);
  EXPECT_EQ(boxes(), 1);
  EXPECT_EQ(names(), (QStringList{"B", "C", "A"}));
}

TEST_F(Rooms, SuppressedClearDropsTheList) {
  rooms.Add("A");
  auto b = rooms.Add("B");
  QSignalSpy removed(&rooms, &CRoomCol::ItemRemoved);
  rooms.setSuppressEvents(true);
  rooms.Clear();
  EXPECT_EQ(rooms.Count(), 0);
  EXPECT_EQ(removed.count(), 0);
  // Even with signals suppressed, the rooms must be detached, as others may still hold them.
  EXPECT_EQ(b->Index(), 0);
  EXPECT_EQ(rooms.LineCount(), 1);
}

TEST_F(Rooms, ExtraFieldDefinitionsAddAndRemoveAValueInEveryRoom) {
  rooms.Add("A");
  rooms.Add("B");
  // The flag is cleared so that the check further down shows the new definitions, not the added
  // rooms, making the list dirty.
  rooms.setIsDirty(false);
  rooms.ExtraFields()->Add("Budget", sdtNumber);
  rooms.ExtraFields()->Add("Open", sdtBoolean);
  for (const auto& room : rooms) {
    ASSERT_EQ(room->ExtraFields()->Count(), 2);
    EXPECT_EQ(room->ExtraFields()->Item("budget")->DataType(), sdtNumber);
    EXPECT_EQ(room->ExtraFields()->Item("Open")->Value(), QVariant("False"));
    EXPECT_EQ(room->ExtraFields()->Item(1)->Name(), "Budget");
  }
  EXPECT_TRUE(rooms.IsDirty());
  auto late = rooms.Add("Late");
  EXPECT_EQ(late->ExtraFields()->Count(), 0) << "a room added later starts without values";
  // A and B go from two values to one, and their Open value moves to position 1 and takes its name
  // from there. Late has no values, and the removal must pass it by without a box.
  rooms.ExtraFields()->Remove("Budget");
  for (const auto& room : rooms) EXPECT_EQ(room->ExtraFields()->Count(), room == late ? 0 : 1);
  EXPECT_EQ(rooms.Item("A")->ExtraFields()->Item(1)->Name(), "Open");
  EXPECT_EQ(boxes(), 0) << "the room without values has nothing to drop";
}

TEST_F(Rooms, RoomOutlivesItsCollection) {
  std::shared_ptr<CRoomEl> kept;
  {
    CRoomCol local;
    local.ExtraFields()->Add("F");
    kept = local.Add("A");
    // The properties belong to the room and survive the list. The definitions belong to the list,
    // so the room must give null for them afterwards and not a stale pointer.
    kept->ExtraProperties()->Add("k", "v");
  }
  EXPECT_EQ(kept->Parent(), nullptr);
  EXPECT_EQ(kept->Index(), 0);
  EXPECT_EQ(kept->OwnerExtraFieldDefs(), nullptr);
  EXPECT_EQ(kept->ExtraProperties()->Item(1)->Value(), "v");
}

TEST_F(Rooms, DirectNameChangeKeepsLookupsRight) {
  auto a = rooms.Add("A");
  a->setName("Alpha");
  EXPECT_EQ(rooms.Index("alpha"), 1);
  EXPECT_FALSE(rooms.Exists("A"));
  // Setting the name on the room itself passes the same rules as adding. The refused name leaves
  // Alpha in place, so lookups keep working.
  EXPECT_EQ(raisedNumber([&] { a->setName("5"); }), kNumeric);
  EXPECT_EQ(a->Name(), "Alpha");
}

TEST_F(Rooms, AddObjectRefusesARoomHeldByAnotherCollection) {
  auto a = rooms.Add("A");
  CRoomCol other;
  // A room has one parent and one index, so it cannot be in two lists. The refusal must come
  // before anything is changed: the first list still finds the room, at its old position.
  EXPECT_EQ(raisedNumber([&] { other.AddObject(a); }), 5);
  EXPECT_EQ(other.Count(), 0);
  EXPECT_EQ(rooms.Item("a"), a);
  EXPECT_EQ(a->Parent(), &rooms);
  EXPECT_EQ(a->Index(), 1);
  rooms.Remove("A");
  EXPECT_EQ(other.AddObject(a)->Index(), 1) << "once it left, it may join another";
}

}  // namespace
