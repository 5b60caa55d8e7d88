/*
 * Takes a room collection through its XML form: saving, loading into an empty or already filled
 * collection, and loading input with bad entries. The tests parse text with rootOf into a local
 * XmlDoc, which has to outlive the elements taken from it, and hand the root's children to
 * LoadFromFile. Refused input shows up as error boxes that the fixture's scripted prompt answers
 * and counts, so boxes() and lastBox() tell how a load dealt with it.
 */
#include <QSignalSpy>

#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/tests/support/ModelFixture.h"

namespace {

class RoomsXml : public ModelFixture {
 protected:
  // Joins in iteration order, so one comparison checks both which rooms were loaded and their
  // sequence.
  static QString roomNames(const CRoomCol& rooms) {
    QStringList out;
    for (const auto& room : rooms) out << room->Name();
    return out.join(u',');
  }
  static QString roomsXml(const QString& body) { return "<ScheduleRooms>" + body + "</ScheduleRooms>"; }
};

TEST_F(RoomsXml, WriteReadWriteGivesTheSameText) {
  CRoomCol rooms;
  // An XML parser turns a raw CR LF into LF, so the carriage return has to be saved as &#13; to
  // survive the second read.
  auto a = rooms.Add("Two\r\nLines");
  rooms.Add("B & C");
  rooms.ExtraFields()->Add("Budget", sdtNumber);
  a->setId(-7);
  a->setItemData(42);
  a->ExtraProperties()->Add("Floor", "3");
  a->ExtraFields()->Item("Budget")->setValue("12.5");
  const QString text = xmlOf([&](XmlElement e) { rooms.SaveToFile(e); });
  EXPECT_TRUE(
      compact(text).contains("<ScheduleRooms><Room><Name>Two&#13;\nLines</Name><Id>-7</Id><ItemData>42</ItemData>"
                             "<ExtraProperties>"))
      << text.toStdString();

  CRoomCol back;
  back.ExtraFields()->Add("Budget", sdtNumber);
  // Cleared after the field is defined, so the check below sees only what loading does to the
  // flag.
  back.setIsDirty(false);
  XmlDoc doc;
  const XmlElement root = rootOf(doc, text);
  EXPECT_TRUE(CRoomCol::IsRoomsElementName(root.Name()));
  // Connected just before the load: two rooms arrive, yet no ItemAdded may be emitted for them.
  QSignalSpy added(&back, &CRoomCol::ItemAdded);
  EXPECT_TRUE(back.LoadFromFile(root.Children()));
  EXPECT_EQ(added.count(), 0);
  EXPECT_FALSE(back.IsDirty());
  // 2 is the line count of the tallest name, not the sum of both names, which would be 3.
  EXPECT_EQ(back.LineCount(), 2);
  // Comparing the whole text also covers what the fragment check above leaves out, such as the
  // Floor property and the Budget value.
  EXPECT_EQ(xmlOf([&](XmlElement e) { back.SaveToFile(e); }), text);
}

TEST_F(RoomsXml, BothElementNamesAreReadWithoutRegardToCase) {
  struct Case {
    const char* name;
    bool rooms;
  } cases[] = {{"ScheduleRooms", true}, {"SCHEDULEROOMS", true}, {"DozevoviDooms", true},
               {"dozevovidooms", true}, {"Rooms", false},        {"ScheduleRoom", false}};
  // "ScheduleRoom" and "Rooms" are a prefix and a suffix of an accepted name, so a partial match
  // would fail here.
  for (const Case& c : cases) EXPECT_EQ(CRoomCol::IsRoomsElementName(c.name), c.rooms) << c.name;
}

TEST_F(RoomsXml, BadRoomsAreSkippedAndReportedOnceTheRestLoads) {
  CRoomCol rooms;
  rooms.Add("A");
  XmlDoc doc;
  const XmlElement root = rootOf(doc, roomsXml("<Room><Name>B</Name></Room>"
                                               "<Room><Id>1</Id></Room>"       // no name
                                               "<Room><Name>  </Name></Room>"  // blank
                                               "<Room><Name>b</Name></Room>"   // duplicate
                                               "<Room><Name>a</Name></Room>"   // duplicate of one present
                                               "<Room><Name>C</Name></Room>"));
  // Four of the six entries are refused, yet the load still returns true. Names collide without
  // regard to case, both inside the file (b with B) and with a room already present (a with A).
  EXPECT_TRUE(rooms.LoadFromFile(root.Children()));
  EXPECT_EQ(roomNames(rooms), "A,B,C");
  EXPECT_EQ(boxes(), 1);
  // The single box carries the message for the nameless room, the first one refused, not the one
  // for the later duplicates.
  EXPECT_TRUE(
      lastBox().contains("Module: CRoomCol\r\nProcedure: LoadFromFile\r\n\r\n"
                         "The name can not be an empty string."));
}

TEST_F(RoomsXml, NumericNameFailsInTheRoomsOwnReaderOnly) {
  CRoomCol rooms;
  XmlDoc doc;
  rooms.LoadFromFile(rootOf(doc, roomsXml("<Room><Name>12</Name></Room><Room><Name>X</Name></Room>")).Children());
  EXPECT_EQ(roomNames(rooms), "X");
  EXPECT_EQ(boxes(), 1);
  // The module is CRoomEl here, whereas an empty name is reported by CRoomCol. The count of one
  // shows that the collection adds no second box for the same room.
  EXPECT_TRUE(lastBox().contains("Module: CRoomEl\r\nProcedure: LoadFromFile"));
}

TEST_F(RoomsXml, ReadStopsAtTheRoomLimit) {
  CRoomCol rooms;
  rooms.setSuppressEvents(true);
  // Stops one short of the limit: with 4096 it adds R1 to R4095, so "Last" takes the final place
  // and Over1 is the first room too many.
  for (int i = 1; i < CRoomCol::kMaxRoomCount; ++i) rooms.Add(QStringLiteral("R%1").arg(i));
  XmlDoc doc;
  rooms.LoadFromFile(rootOf(doc, roomsXml("<Room><Name>Last</Name></Room><Room><Name>Over1</Name></Room>"
                                          "<Room><Name>Over2</Name></Room>"))
                         .Children());
  EXPECT_EQ(rooms.Count(), CRoomCol::kMaxRoomCount);
  // Positions start at 1, so the last room's index equals the count.
  EXPECT_EQ(rooms.Index("last"), CRoomCol::kMaxRoomCount);
  EXPECT_EQ(boxes(), 1);
  EXPECT_TRUE(lastBox().contains("The maximum number of rooms is 4096!"));
}

TEST_F(RoomsXml, BadIdKeepsWhatWasReadBefore) {
  CRoomCol rooms;
  XmlDoc doc;
  // Child elements are read in document order. ItemData 5 and the name A are stored before "x1"
  // fails as an id; that ends the reading of this room, so the second Name never replaces A, and
  // the room stays in the collection.
  rooms.LoadFromFile(
      rootOf(doc, roomsXml("<Room><ItemData>5</ItemData><Name>A</Name><Id>x1</Id><Name>Never</Name></Room>"))
          .Children());
  ASSERT_EQ(rooms.Count(), 1);
  EXPECT_EQ(rooms.Item(1)->Name(), "A");
  EXPECT_EQ(rooms.Item(1)->ItemData(), 5);
  EXPECT_EQ(boxes(), 1);
  EXPECT_TRUE(lastBox().contains("Module: CRoomEl\r\nProcedure: LoadFromFile"));
}

TEST_F(RoomsXml, RoomInACollectionIsRenamedThroughIt) {
  CRoomCol rooms;
  auto a = rooms.Add("A");
  rooms.Add("B");
  XmlDoc doc;
  EXPECT_TRUE(a->LoadFromFile(rootOf(doc, "<Room><Name>New\nName</Name></Room>")));
  // The element was loaded directly, so finding it by its new name shows that the collection's
  // lookup followed the rename.
  EXPECT_EQ(rooms.Index("new\nname"), 1);
  EXPECT_EQ(rooms.LineCount(), 2);
  // Collides with B. Unlike the collection's load, which skips a bad room and returns true, the
  // element's own load returns false.
  EXPECT_FALSE(a->LoadFromFile(rootOf(doc, "<Room><Name>b</Name></Room>")));
  EXPECT_TRUE(lastBox().contains("The specified name is not unique."));
}

TEST_F(RoomsXml, ExtraFieldValuesLandUnderTheirNamesNotTheirPlaces) {
  const QString text = roomsXml(
      "<Room><Name>A</Name><ExtraFields>"
      "<ExtraField><Name>phone</Name><Value>555</Value></ExtraField>"
      "<ExtraField><Name>Gone</Name><Value>x</Value></ExtraField>"
      "<ExtraField><Name>Budget</Name><Value>7</Value></ExtraField>"
      "</ExtraFields></Room>");
  CRoomCol rooms;
  rooms.ExtraFields()->Add("Budget", sdtNumber);
  rooms.ExtraFields()->Add("Phone", sdtText);
  XmlDoc doc;
  EXPECT_TRUE(rooms.LoadFromFile(rootOf(doc, text).Children()));
  const CScheduleExtraFieldCol& values = *rooms.Item(1)->ExtraFields();
  // "Gone" has no definition and is dropped, leaving two values. Filling by position would have
  // put 555 under Budget, since the file lists phone first.
  ASSERT_EQ(values.Count(), 2);
  EXPECT_EQ(values.Item("Budget")->Value().toString(), "7");
  EXPECT_EQ(values.Item("Phone")->Value().toString(), "555");

  // Before the host defines any field the values keep the file's order.
  CRoomCol undefined;
  EXPECT_TRUE(undefined.LoadFromFile(rootOf(doc, text).Children()));
  const CScheduleExtraFieldCol& kept = *undefined.Item(1)->ExtraFields();
  // With no definitions to match against, all three values stay, "Gone" included, at positions 1
  // to 3.
  ASSERT_EQ(kept.Count(), 3);
  EXPECT_EQ(kept.Item(1)->Value().toString(), "555");
  EXPECT_EQ(kept.Item(3)->Value().toString(), "7");
  EXPECT_EQ(boxes(), 0);
}

}  // namespace
