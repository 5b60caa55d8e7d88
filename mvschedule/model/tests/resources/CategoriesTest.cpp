/*
 * Checks the category collection and the collection of named category groups. Both are addressed
 * by 1-based position or by name without regard to case, but categories may share a name while
 * groups may not. The tests pin the signals and their order, the dirty flags, and whether a
 * failure raises an error number or shows a message box and returns null.
 */
#include <QSignalSpy>

#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "mvschedule/model/tests/support/ModelFixture.h"

namespace {

class Categories : public ModelFixture {};

TEST_F(Categories, AddTrimsMarksDirtyAndRaisesRefreshTwiceBeforeAdded) {
  CCategoryCol cats;
  QStringList order;
  QObject::connect(&cats, &CCategoryCol::GoRefresh, [&] { order << "GoRefresh"; });
  QObject::connect(&cats, &CCategoryCol::CatAdded, [&] { order << "CatAdded"; });
  auto red = cats.Add("  Red  ", 255);
  EXPECT_EQ(red->Name(), "Red");
  EXPECT_EQ(red->Color(), 255u);
  EXPECT_TRUE(red->IsDirty());
  EXPECT_TRUE(cats.IsDirty());
  EXPECT_EQ(cats.NewIndex(), 1);
  // Both refreshes come before CatAdded. Suppressing events, as below, silences CatAdded but not
  // GoRefresh.
  EXPECT_EQ(order, (QStringList{"GoRefresh", "GoRefresh", "CatAdded"}));

  order.clear();
  cats.setSuppressEvents(true);
  cats.Add("Blue", 1);
  EXPECT_EQ(order, (QStringList{"GoRefresh", "GoRefresh"}));
}

// Blank and numeric names are refused with different error numbers. Names differing only in case
// may coexist, and a lookup by name returns the first, here position 1.
TEST_F(Categories, NameRulesAndDuplicates) {
  CCategoryCol cats;
  EXPECT_EQ(raisedNumber([&] { cats.Add("   ", 0); }), qint32(0x8004019A));
  EXPECT_EQ(raisedNumber([&] { cats.Add("1.5", 0); }), qint32(0x8004019B));
  auto first = cats.Add("Work", 1);
  auto second = cats.Add("work", 2);
  EXPECT_EQ(cats.Item("WORK"), first);
  EXPECT_EQ(cats.Index("work"), 1);
  EXPECT_EQ(cats.Count(), 2);
  // The renamed category comes back, even while another keeps the old name.
  EXPECT_EQ(cats.Rename(2, "Home"), second);
  EXPECT_EQ(cats.Index("home"), 2);
  EXPECT_EQ(cats.Rename("nobody", "X"), nullptr);
  EXPECT_EQ(raisedNumber([&] { cats.Rename(1, ""); }), qint32(0x8004019A));
  // An empty new name raises an error, but one of spaces shows a box and returns null; the old
  // name stays in both cases.
  EXPECT_EQ(cats.Rename(1, "  "), nullptr);
  EXPECT_TRUE(lastBox().contains("Procedure: Rename"));
  EXPECT_EQ(first->Name(), "Work");
}

// Changing the id neither refreshes nor marks anything dirty, whereas changing the colour does
// both.
TEST_F(Categories, ColorRefreshesIdDoesNotAndClearingDirtyClearsEveryCategory) {
  CCategoryCol cats;
  auto c = cats.Add("A", 1);
  cats.setIsDirty(false);
  EXPECT_FALSE(c->IsDirty());
  QSignalSpy refresh(&cats, &CCategoryCol::GoRefresh);
  c->setId(5);
  EXPECT_EQ(refresh.count(), 0);
  EXPECT_FALSE(cats.IsDirty());
  c->setColor(7);
  EXPECT_EQ(refresh.count(), 1);
  EXPECT_TRUE(cats.IsDirty()) << "a category's own flag shows in the collection";
  EXPECT_EQ(cats.FindByID(5), c);
  EXPECT_EQ(cats.FindByItemData(5), nullptr);
}

TEST_F(Categories, RemoveAndItemErrors) {
  CCategoryCol cats;
  auto a = cats.Add("A", 1);
  cats.Add("B", 1);
  QSignalSpy removed(&cats, &CCategoryCol::CatRemoved);
  cats.Remove("a");
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(a->Index(), 0);
  EXPECT_EQ(cats.NewIndex(), 0);
  EXPECT_EQ(cats.Item(1)->Name(), "B");
  EXPECT_EQ(cats.Item(9), nullptr);
  EXPECT_TRUE(lastBox().endsWith("\r\n\r\nSubscript out of range\r\n")) << "description alone";
  // A missing name raises error 9, while a missing position shows a box and returns null. Remove
  // with a missing name also shows a box, making two.
  EXPECT_EQ(raisedNumber([&] { cats.Item("zz"); }), 9);
  cats.Remove("zz");
  EXPECT_EQ(boxes(), 2);
}

TEST_F(Categories, IndexSetterMovesOnePlace) {
  CCategoryCol cats;
  for (const char* n : {"A", "B", "C"}) cats.Add(n, 0);
  // Moving C to 2 turns A, B, C into A, C, B; moving position 1 to 2 then gives C, A, B. An
  // unknown name is ignored without a box.
  cats.setIndex("C", 2);
  EXPECT_EQ(cats.Item(2)->Name(), "C");
  EXPECT_EQ(cats.Item(2)->Index(), 2);
  cats.setIndex(1, 2);
  QStringList names;
  for (const auto& c : cats) names << c->Name();
  EXPECT_EQ(names, (QStringList{"C", "A", "B"}));
  EXPECT_EQ(cats.Index("b"), 3);
  cats.setIndex("nobody", 1);
  EXPECT_EQ(boxes(), 0);
}

TEST_F(Categories, ClearRemovesOneByOneUnlessSuppressed) {
  CCategoryCol cats;
  for (const char* n : {"A", "B"}) cats.Add(n, 0);
  QSignalSpy removed(&cats, &CCategoryCol::CatRemoved);
  cats.Clear();
  EXPECT_EQ(removed.count(), 2);
  cats.Add("C", 0);
  cats.setSuppressEvents(true);
  cats.Clear();
  // The count stays at 2 because the suppressed Clear empties the collection without raising
  // CatRemoved.
  EXPECT_EQ(removed.count(), 2);
  EXPECT_EQ(cats.Count(), 0);
}

TEST_F(Categories, GroupsAreKeyedByName) {
  CSchCategorySuperCol groups;
  QSignalSpy added(&groups, &CSchCategorySuperCol::ItemAdded);
  QSignalSpy removed(&groups, &CSchCategorySuperCol::ItemRemoved);
  auto colours = groups.Add("Colours");
  EXPECT_EQ(colours->Name(), "Colours");
  EXPECT_EQ(groups.Add("COLOURS"), nullptr);
  EXPECT_TRUE(lastBox().startsWith("Error Number: 457"));
  EXPECT_EQ(raisedNumber([&] { groups.Add("12"); }), qint32(0x8004019B));
  EXPECT_TRUE(groups.Add("")) << "an empty group name passes the name tests";
  groups.Add("Sizes");
  // Three of the five Add calls succeeded: Colours, the empty name and Sizes.
  EXPECT_EQ(added.count(), 3);

  groups.Remove("");
  ASSERT_EQ(removed.count(), 1);
  // ItemRemoved carries the position the group held, 2 for the empty name. Taking the entry out
  // also resets the spy for the count after Clear.
  EXPECT_EQ(removed.takeFirst().at(0).toInt(), 2);

  // Renaming onto a name in use returns null and leaves the group as it was.
  EXPECT_EQ(groups.Rename("sizes", "Colours"), nullptr);
  EXPECT_EQ(groups.Item(2)->Name(), "Sizes");
  EXPECT_EQ(groups.Rename("sizes", "Shapes")->Name(), "Shapes");
  EXPECT_TRUE(groups.Exists("shapes"));
  EXPECT_FALSE(groups.Exists("sizes"));
  EXPECT_EQ(groups.Item(7), nullptr);
  EXPECT_TRUE(lastBox().endsWith("\r\nIndex: 7\r\n"));

  groups.Clear();
  ASSERT_EQ(removed.count(), 2);
  // Clear signals each group, and the second signal reports position 1, when one group is left.
  EXPECT_EQ(removed.at(1).at(0).toInt(), 1);
}

}  // namespace
