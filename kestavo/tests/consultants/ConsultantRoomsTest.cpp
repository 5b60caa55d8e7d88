/*
 * Checks how consultants become the rooms of the schedule: filled from a list in memory, merged
 * with names that are no longer consultants, and loaded from the users database. A consultant's
 * key becomes the room's id, the rooms end up sorted by name without regard to case, and refused
 * rows are reported without stopping the rest.
 */
#include "kestavo/consultants/ConsultantRooms.h"
#include "kestavo/tests/support/KestavoFixture.h"
#include "mvschedule/model/resources/CRoomCol.h"

using namespace kestavo;

namespace {

using ConsultantRoomsTest = KestavoFixture;

// Writes each room as name#id, such as "Alice#7", so one comparison covers names, ids and order.
QStringList roomNames(const CRoomCol& rooms) {
  QStringList names;
  for (const auto& room : rooms) names << room->Name() + u'#' + QString::number(room->Id());
  return names;
}

TEST_F(ConsultantRoomsTest, EachConsultantBecomesARoomWithItsKeyAsId) {
  CRoomCol rooms;
  rooms.Add("Left over");
  const auto refused = FillConsultantRooms(rooms, {{7, "Alice"}, {40000, "Bob"}});
  EXPECT_TRUE(refused.isEmpty());
  EXPECT_EQ(roomNames(rooms), (QStringList{"Alice#7", "Bob#40000"}));
}

TEST_F(ConsultantRoomsTest, RoomsOfFormerConsultantsStandAmongTheConsultantsByNameWithoutAnId) {
  CRoomCol rooms;
  const auto refused = FillConsultantRooms(rooms, {{7, "Alice"}, {40000, "Bob"}}, {"Zed", "alan", "12", ""});
  EXPECT_TRUE(refused.isEmpty()) << "a room no column can have is no consultant left out";
  // "alan" comes before "Alice" only if case is ignored. Names without a key get id 0, while "12"
  // and the empty name are dropped without being reported.
  EXPECT_EQ(roomNames(rooms), (QStringList{"alan#0", "Alice#7", "Bob#40000", "Zed#0"}));
}

TEST_F(ConsultantRoomsTest, AStoredRowTheRoomsRefuseIsSkippedAndReportedAndTheRestLoad) {
  makeDatabases();
  // Four of the six rows must be refused: a numeric name, a missing name, a repeat of "Bob" in
  // another case, and a key above 2147483647, the largest signed 32-bit number.
  sql(programFile(DbKind::Users),
      "INSERT INTO consult (auto, consultant) VALUES (1, 'Bob'), (2, '12'), (3, NULL), (4, 'bob'), "
      "(5, 'Alice'), (3000000000, 'Zed')");
  CRoomCol rooms;
  LoadConsultantRooms(rooms, folders);
  EXPECT_EQ(roomNames(rooms), (QStringList{"Alice#5", "Bob#1"}));
  // One message covers all four refused rows.
  ASSERT_EQ(prompt.messageCount(), 1);
  const QString text = prompt.lastMessage().text;
  for (const char* part : {"\"12\" (key 2)", "\"\" (key 3)", "\"bob\" (key 4)", "\"Zed\" (key 3000000000)",
                           "The specified name is not unique."}) {
    EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
  }
  EXPECT_EQ(prompt.lastMessage().title, "Kestavo");
}

}  // namespace
