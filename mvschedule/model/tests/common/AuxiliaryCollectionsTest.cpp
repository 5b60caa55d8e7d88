/*
 * Checks three collections that count positions from 1: rectangles, id and name pairs, and
 * appointment details. Each test fills its own local list, changes it, and reads the effect back
 * through Count, NewIndex, Item and the lookup calls. A bad position or key does not throw: the
 * call returns nullptr or does nothing, and an error box is raised instead. The ErrorBoxTest
 * fixture catches these boxes; lastBox() gives the text of the latest one, and expectedBoxes
 * states how many the test raises.
 */
#include <gtest/gtest.h>

#include "mvschedule/model/common/CAppointmentDetailCol.h"
#include "mvschedule/model/common/CIdNameCol.h"
#include "mvschedule/model/common/CRectangleCol.h"
#include "platform/testing/ErrorBoxTest.h"

namespace {

using AuxiliaryCollectionsTest = mv::ErrorBoxTest;

TEST_F(AuxiliaryCollectionsTest, RectanglesByPosition) {
  CRectangleCol list;
  list.Add(1, 2, 3, 4);
  const auto second = list.Add(5, 6, 7, 8);
  EXPECT_EQ(list.NewIndex(), 2);
  EXPECT_EQ(list.Item(2), second);
  EXPECT_EQ(list.Item(1)->Bottom(), 4);

  list.Remove(1);
  // A successful Remove sets NewIndex to 0, and the later entries move up: the rectangle from
  // position 2 is now at 1, hence Left 5.
  EXPECT_EQ(list.NewIndex(), 0);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Item(1)->Left(), 5);

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(second->Right(), 7);  // a holder keeps its rectangle after it left the list
}

TEST_F(AuxiliaryCollectionsTest, RectangleBadPositionsAreReported) {
  CRectangleCol list;
  list.Add(0, 0, 1, 1);
  list.Remove(2);
  // A Remove that fails leaves NewIndex as the last Add set it. Clear does not reset it either, as
  // the second check shows.
  EXPECT_EQ(list.NewIndex(), 1);
  EXPECT_EQ(list.Item(0), nullptr);
  list.Clear();
  list.Remove(1);
  EXPECT_EQ(list.NewIndex(), 1);
  // One box each for Remove(2) past the end, Item(0), and Remove(1) on the emptied list.
  expectedBoxes = 3;
  EXPECT_TRUE(lastBox().contains("Module: CRectangleCol\r\nProcedure: Remove"));
  EXPECT_TRUE(lastBox().contains("Error Number: 9"));
}

TEST_F(AuxiliaryCollectionsTest, IdNamesAreKeyedWithoutRegardToCase) {
  CIdNameCol list;
  EXPECT_NE(list.Add("", 1, "a"), nullptr);
  EXPECT_NE(list.Add("", 2, "b"), nullptr);
  const auto first = list.Add("Term", 3, "first");
  // "TERM" collides with "Term", so nothing is stored: Count and NewIndex stay at 3 and the first
  // entry keeps the key.
  EXPECT_EQ(list.Add("TERM", 4, "second"), nullptr);
  expectedBoxes = 1;
  EXPECT_TRUE(lastBox().contains("Error Number: 457"));
  EXPECT_TRUE(lastBox().contains("Procedure: Add"));

  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.NewIndex(), 3);
  EXPECT_EQ(list.Item("term"), first);
  EXPECT_EQ(list.Item("TERM"), first);
  EXPECT_EQ(list.Item(3), first);
}

TEST_F(AuxiliaryCollectionsTest, IdNameExistsByNameOrValue) {
  CIdNameCol list;
  list.Add("Alpha", 0, "/tmp/one");
  // The flag picks what is searched: false compares names, true compares the stored values. Both
  // ignore case.
  EXPECT_TRUE(list.Exists("ALPHA", false));
  EXPECT_FALSE(list.Exists("/TMP/ONE", false));
  EXPECT_TRUE(list.Exists("/TMP/ONE", true));
  EXPECT_FALSE(list.Exists("Alpha", true));
}

TEST_F(AuxiliaryCollectionsTest, RemovingAnIdNameFreesItsKey) {
  CIdNameCol list;
  list.Add("a", 1, "");
  list.Add("b", 2, "");
  list.Remove("A");
  EXPECT_EQ(list.NewIndex(), 0);
  // Removing by position must release the name too, or adding "B" below would be refused as a
  // duplicate.
  list.Remove(1);  // "b"
  EXPECT_EQ(list.Count(), 0);
  EXPECT_NE(list.Add("A", 3, ""), nullptr);
  EXPECT_NE(list.Add("B", 4, ""), nullptr);
  EXPECT_EQ(list.Item("b")->Id(), 4);
}

TEST_F(AuxiliaryCollectionsTest, MissingIdNameIsReportedWithItsKey) {
  CIdNameCol list;
  list.Add("a", 1, "");
  EXPECT_EQ(list.Item("zz"), nullptr);
  // The box ends with the index as the caller gave it, whether text or number.
  EXPECT_TRUE(lastBox().endsWith("\r\nIndex: zz\r\n"));
  EXPECT_EQ(list.Item(2), nullptr);
  EXPECT_TRUE(lastBox().endsWith("\r\nIndex: 2\r\n"));
  list.Remove("zz");
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.NewIndex(), 1);
  expectedBoxes = 3;
}

struct FakeAppointment {
  qint32 index;
  QString groupId;
  qint32 uniqueKey;
  qint32 Index() const { return index; }
  QString GroupId() const { return groupId; }
  qint32 UniqueKey() const { return uniqueKey; }
};

TEST_F(AuxiliaryCollectionsTest, AppointmentDetailsMatchSeriesPositionAndKey) {
  CAppointmentDetailCol keys;
  keys.Add(3, "SERIES-A", "", 1001);
  keys.Add(4, "SERIES-A", "C1", 1002);
  // Position, series and unique key must all match one entry; only the series ignores case. Key
  // 1002 below does exist, but on the entry at position 4, so asking for it at 3 fails.
  EXPECT_TRUE(keys.ItemExists(FakeAppointment{3, "series-a", 1001}));
  EXPECT_FALSE(keys.ItemExists(FakeAppointment{5, "SERIES-A", 1001}));  // moved since the set was made
  EXPECT_FALSE(keys.ItemExists(FakeAppointment{3, "SERIES-B", 1001}));
  EXPECT_FALSE(keys.ItemExists(FakeAppointment{3, "SERIES-A", 1002}));
  EXPECT_TRUE(keys.UniqueKeyExists(1002));
  EXPECT_EQ(keys.Item(2)->ClusterId(), "C1");

  keys.Remove(1);
  // Remove and Clear must also drop the unique key from the lookup, not just the entry from the
  // list.
  EXPECT_FALSE(keys.UniqueKeyExists(1001));
  EXPECT_FALSE(keys.ItemExists(3, "SERIES-A", 1001));
  EXPECT_EQ(keys.Count(), 1);
  keys.Clear();
  EXPECT_FALSE(keys.UniqueKeyExists(1002));
}

TEST_F(AuxiliaryCollectionsTest, AppointmentDetailBadPositionsAreReported) {
  CAppointmentDetailCol keys;
  EXPECT_EQ(keys.Item(1), nullptr);
  keys.Remove(1);
  expectedBoxes = 2;
  EXPECT_TRUE(lastBox().contains("Module: CAppointmentDetailCol\r\nProcedure: Remove"));
}

}  // namespace
