/*
 * Checks the message collection through its list operations and its Refresh signal, with a new
 * collection and spy for each test. The expectations fix positions that count from 1, iteration in
 * insertion order, and NewIndex as the position of the last successful Add. Refused calls must
 * leave the list, NewIndex and the signal count as they were.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "mvsubclass/CSubclassMessageCol.h"
#include "mvsubclass/WindowMessages.h"
#include "platform/testing/ErrorBoxTest.h"

namespace mv {
namespace {

class CSubclassMessageColTest : public ErrorBoxTest {
 protected:
  CSubclassMessageCol col;
  // Must stay below col: members are initialised in declaration order, and the spy connects to col
  // at once.
  QSignalSpy refresh{&col, &CSubclassMessageCol::Refresh};
};

TEST_F(CSubclassMessageColTest, AddAppendsOnceAndADuplicateChangesNothing) {
  ASSERT_TRUE(col.Add(WM_MOUSEWHEEL));
  ASSERT_TRUE(col.Add(WM_ACTIVATEAPP));
  EXPECT_EQ(col.NewIndex(), 2);
  EXPECT_EQ(refresh.count(), 2);

  // The number already sits at position 1, yet NewIndex stays 2 instead of pointing at the
  // existing element.
  EXPECT_EQ(col.Add(WM_MOUSEWHEEL), nullptr);
  EXPECT_EQ(col.Count(), 2);
  EXPECT_EQ(col.NewIndex(), 2);
  EXPECT_EQ(refresh.count(), 2);

  EXPECT_TRUE(col.Exists(WM_ACTIVATEAPP));
  EXPECT_FALSE(col.Exists(WM_SIZING));
  EXPECT_EQ(col.Item(1)->Message(), WM_MOUSEWHEEL);
  QList<int> order;
  for (const auto& el : col) order << el->Message();
  EXPECT_EQ(order, (QList<int>{WM_MOUSEWHEEL, WM_ACTIVATEAPP}));
}

TEST_F(CSubclassMessageColTest, RemoveResetsNewIndexAndClearRefreshesPerElement) {
  col.Add(WM_MOUSEWHEEL);
  col.Add(WM_ACTIVATEAPP);
  col.Add(WM_SIZING);
  col.Remove(2);
  // The reset happens although the newest element, at position 3, was not the one removed.
  EXPECT_EQ(col.NewIndex(), 0);
  EXPECT_FALSE(col.Exists(WM_ACTIVATEAPP));
  EXPECT_EQ(col.Item(2)->Message(), WM_SIZING);
  refresh.clear();
  col.Clear();
  EXPECT_EQ(col.Count(), 0);
  // Two elements were left, so Clear signals twice, not once for the whole list.
  EXPECT_EQ(refresh.count(), 2);
  EXPECT_TRUE(col.Add(WM_ACTIVATEAPP));  // removed messages can come back
}

TEST_F(CSubclassMessageColTest, PositionOutsideTheListIsReportedAndChangesNothing) {
  col.Add(WM_MOUSEWHEEL);
  refresh.clear();
  EXPECT_EQ(col.Item(0), nullptr);
  col.Remove(2);
  EXPECT_EQ(col.Count(), 1);
  EXPECT_EQ(col.NewIndex(), 1);
  EXPECT_EQ(refresh.count(), 0);
  // One box for Item(0), one for Remove(2) on a list of one.
  expectedBoxes = 2;
  EXPECT_EQ(prompt.asked()[0].request.text,
            "Error Number: 9\r\nModule: CSubclassMessageCol\r\nProcedure: Item\r\n\r\nSubscript out of range\r\n");
  EXPECT_TRUE(lastBox().contains("Procedure: Remove\r\n"));
}

}  // namespace
}  // namespace mv
