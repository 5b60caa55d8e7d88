/*
 * Tests the sorted contact collection and, separately, the block store that keeps contacts by
 * position. Most tests share a fixture with an empty collection: they add contacts, then call
 * record() so the event log starts after the set-up, change something and compare the log, the
 * positions and the contacts' own state. Positions are counted from 1, and 0 stands for "not
 * found" or "in no collection". The store is run against a plain vector over random edits, and a
 * last test puts many contacts in random order through the collection itself.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/lists/contacts/ContactStore.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "platform/testing/ErrorBoxTest.h"

namespace {

// The log holds nothing until a test calls record(), so contacts added before that call leave no
// entries. The connected lambdas capture the fixture, whose members live as long as the collection
// they listen to.
class ContactCollectionTest : public mv::ErrorBoxTest {
 protected:
  // Every event of the collection, in order, as "Name(args)".
  void record() {
    // cancelAdd is read each time the event is raised, so a test can flip it after record() and
    // the next Add is refused.
    QObject::connect(&col, &CContactCol::BeforeAdd, [this](bool& cancel) {
      log << "BeforeAdd";
      cancel = cancelAdd;
    });
    QObject::connect(&col, &CContactCol::ValidateAdd, [this](qint32 i) { log << QString("ValidateAdd(%1)").arg(i); });
    QObject::connect(&col, &CContactCol::AfterAdd, [this](qint32 i) { log << QString("AfterAdd(%1)").arg(i); });
    QObject::connect(&col, &CContactCol::GoRefresh, [this](qint32 i) { log << QString("GoRefresh(%1)").arg(i); });
    // The handler leaves the text and the cancel flag as they came, so what Remove asks depends on
    // the test's own argument.
    QObject::connect(&col, &CContactCol::BeforeDelete, [this](qint32 i, QString&, bool&) {
      log << QString("BeforeDelete(%1)").arg(i);
    });
    QObject::connect(&col, &CContactCol::ValidateDelete, [this](qint32 i) { log << QString("ValidateDelete(%1)").arg(i); });
    QObject::connect(&col, &CContactCol::AfterDelete, [this](qint32 i) { log << QString("AfterDelete(%1)").arg(i); });
  }
  QStringList names() const {
    QStringList out;
    for (const auto& c : col.Contacts()) out << c->Name();
    return out;
  }

  CContactCol col;
  QStringList log;
  bool cancelAdd = false;
};

// The comma appears when both a last and a first name are given. Without a first name the middle
// name follows after a space, so "", "Lee", "Berg" gives "Berg Lee", and without a last name the
// parts stand as "Ann Lee".
TEST(ContactName, ComposesLastFirstMiddle) {
  struct Case {
    const char *first, *middle, *last, *name;
  } cases[] = {
      {"Ann", "Lee", "Berg", "Berg, Ann Lee"}, {"Ann", "", "", "Ann"},        {"", "Lee", "Berg", "Berg Lee"},
      {"", "", "", ""},                        {"Ann", "", "Berg", "Berg, Ann"}, {"", "Lee", "", "Lee"},
      {"Ann", "Lee", "", "Ann Lee"},
  };
  for (const Case& c : cases) {
    CContactEl contact;
    contact.setNameFirst(c.first);
    contact.setNameMiddle(c.middle);
    contact.setNameLast(c.last);
    EXPECT_EQ(contact.Name(), QString(c.name)) << c.first << "|" << c.middle << "|" << c.last;
  }
}

TEST_F(ContactCollectionTest, KeepsContactsSortedWithoutRegardToCaseAndEqualNamesInAddOrder) {
  struct Case {
    QStringList added;  // last names, added in this order
    // With no first or middle name the composed name is the last name alone, so these lists
    // compare directly with names().
    QStringList order;  // the names afterwards, by position
  } cases[] = {
      {{"ann", "Ann", "ANN"}, {"ann", "Ann", "ANN"}},
      {{"Cole", "", "abel", "Berg"}, {"", "abel", "Berg", "Cole"}},
      {{"b", "A", "c", "a"}, {"A", "a", "b", "c"}},
  };
  for (const Case& c : cases) {
    col.Clear();
    for (const QString& last : c.added) col.Add(QString(), QString(), last);
    EXPECT_EQ(names(), c.order) << c.added.join(',').toStdString();
  }
  col.Clear();
  // "berg, ann" and "Berg, Ann" differ in case alone and count as equal, so the later one goes
  // behind the first, to position 2.
  col.Add("ann", "", "berg");
  auto later = col.Add("Ann", "", "Berg");
  EXPECT_EQ(later->Index(), 2);
}

TEST_F(ContactCollectionTest, AddRaisesBeforeAddValidateAddTwiceAndAfterAdd) {
  record();
  col.Add("Ann", "", "Berg");
  col.Add("Al", "", "Abel");
  // "Abel, Al" sorts before "Berg, Ann", so the second add also reports position 1. ValidateAdd
  // comes twice per add, both times with the final position.
  EXPECT_EQ(log, QStringList({"BeforeAdd", "ValidateAdd(1)", "ValidateAdd(1)", "AfterAdd(1)", "BeforeAdd",
                              "ValidateAdd(1)", "ValidateAdd(1)", "AfterAdd(1)"}));
  EXPECT_EQ(col.NewIndex(), 1);
  log.clear();
  cancelAdd = true;
  // A refused add returns null, and neither ValidateAdd nor AfterAdd follows.
  EXPECT_EQ(col.Add("Zed"), nullptr);
  EXPECT_EQ(log, QStringList({"BeforeAdd"}));
  EXPECT_EQ(col.Count(), 2);
}

TEST_F(ContactCollectionTest, RenamingMovesTheContactAndRefreshesIt) {
  for (const char* last : {"b", "c", "d", "e", "f"}) col.Add("", "", last);
  // Held by pointer, because the rename moves the contact and position 5 then belongs to "e".
  auto fifth = col.Item(5);
  record();
  fifth->setNameLast("a");
  EXPECT_EQ(fifth->Index(), 1);
  // A move within the collection raises no BeforeAdd or AfterAdd; ValidateAdd and GoRefresh both
  // carry the new position, 1 instead of 5.
  EXPECT_EQ(log, QStringList({"ValidateAdd(1)", "GoRefresh(1)"}));
  EXPECT_EQ(names(), QStringList({"a", "b", "c", "d", "e"}));
}

TEST_F(ContactCollectionTest, RemoveAsksThePromptTitledDeleteAndStopsOnNo) {
  for (const char* last : {"a", "b", "c"}) col.Add("", "", last);
  record();
  prompt.answer(mv::prNo);
  col.Remove(3, "Remove it?");
  expectedBoxes = 1;
  EXPECT_EQ(prompt.lastMessage().title, "Delete?");
  EXPECT_EQ(prompt.lastMessage().flags, mv::pbYesNo | mv::piQuestion | mv::pdDefaultButton2);
  EXPECT_EQ(col.Count(), 3);
  // BeforeDelete comes ahead of the question, so it is logged even though the answer No keeps the
  // contact.
  EXPECT_EQ(log, QStringList({"BeforeDelete(3)"}));
  log.clear();
  auto third = col.Item(3);
  // A text of blanks counts as no question: no answer is queued here and the contact goes at once.
  col.Remove(3, "   ");
  EXPECT_EQ(log, QStringList({"BeforeDelete(3)", "ValidateDelete(3)", "AfterDelete(3)"}));
  EXPECT_EQ(third->Parent(), nullptr);
  // The last add had left the new index at 3; a removal resets it to 0.
  EXPECT_EQ(col.NewIndex(), 0);
}

TEST_F(ContactCollectionTest, RemoveOfABadPositionReportsAndRemovesNothing) {
  col.Add("", "", "a");
  col.Remove(4);
  expectedBoxes = 1;
  EXPECT_EQ(col.Count(), 1);
}

TEST_F(ContactCollectionTest, ClearOffersNoCancelAndClearsEveryParent) {
  std::vector<std::shared_ptr<CContactEl>> held;
  // The shared pointers keep the contacts alive after Clear, so their parent and index can still
  // be read.
  for (const char* last : {"a", "b", "c"}) held.push_back(col.Add("", "", last));
  record();
  // A handler that would cancel is never asked.
  QObject::connect(&col, &CContactCol::BeforeDelete, [](qint32, QString&, bool& cancel) { cancel = true; });
  col.Clear();
  EXPECT_EQ(col.Count(), 0);
  // Each removal reports position 1, as the next contact has moved up to the front by then. One
  // GoRefresh(0) closes the whole run instead of one per contact.
  EXPECT_EQ(log, QStringList({"ValidateDelete(1)", "AfterDelete(1)", "ValidateDelete(1)", "AfterDelete(1)",
                              "ValidateDelete(1)", "AfterDelete(1)", "GoRefresh(0)"}));
  for (const auto& c : held) {
    EXPECT_EQ(c->Parent(), nullptr);
    EXPECT_EQ(c->Index(), 0);
  }
}

TEST_F(ContactCollectionTest, ExistsTakesPositionsAndHeldContactsOnly) {
  col.Add("", "", "a");
  col.Add("", "", "b");
  struct Case {
    QVariant key;
    // A number in a string is taken as a position, so "2" is found among two contacts, while "two"
    // and an empty variant are not.
    bool exists;
  } cases[] = {{QString("2"), true}, {2, true}, {0, false}, {3, false}, {QString("two"), false}, {QVariant(), false}};
  for (const Case& c : cases) EXPECT_EQ(col.Exists(c.key), c.exists) << c.key.toString().toStdString();
  EXPECT_TRUE(col.Exists(col.Item(1).get()));
  CContactEl stranger;
  EXPECT_FALSE(col.Exists(&stranger));
}

TEST_F(ContactCollectionTest, ExtraFieldDefinitionsFollowEveryContact) {
  auto a = col.Add("", "", "a");
  auto b = col.Add("", "", "b");
  // Cleared so that the dirty flags checked below can come from the new field definition and not
  // from the adds.
  col.setIsDirty(false);
  col.ExtraFields()->Add("Size", sdtNumber);
  for (const auto& c : {a, b}) {
    ASSERT_EQ(c->ExtraFields()->Count(), 1);
    EXPECT_EQ(c->ExtraFields()->Item(1)->Value().toInt(), 0);
    EXPECT_TRUE(c->IsDirty());
  }
  col.ExtraFields()->Add("Note", sdtText);
  // Removing "Size" moves "Note" from position 2 to 1 in the definitions and in each contact's
  // values.
  col.ExtraFields()->Remove(1);
  EXPECT_EQ(a->ExtraFields()->Count(), 1);
  EXPECT_EQ(a->ExtraFields()->Item(1)->Name(), "Note");
  // A contact added after the definitions gets the fields that remain.
  auto c = col.Add("", "", "c");
  EXPECT_EQ(c->ExtraFields()->Count(), 1);
}

TEST_F(ContactCollectionTest, RowsMapToTheFilledFieldsThenTheExtraValues) {
  col.ExtraFields()->Add("Size", sdtNumber);
  auto c = col.Add("Ann", "", "Berg");
  c->setAddress("Main St 1");
  c->setPhoneHome("555");
  c->ExtraFields()->Item(1)->setValue(7);
  struct Case {
    qint32 row;
    // Empty fields take no row: the address is row 1, the home phone row 2 and the extra field
    // "Size" row 3. Rows outside 1 to 3 read as empty text.
    const char* data;
  } cases[] = {{1, "Main St 1"}, {2, "555"}, {3, "7"}, {4, ""}, {0, ""}};
  for (const Case& k : cases) EXPECT_EQ(c->GetData(k.row), QString(k.data)) << k.row;

  struct SetCase {
    qint32 row;
    const char* text;
    bool stored;
  } sets[] = {{3, "12", true}, {3, "twelve", false}, {4, "x", false}, {2, "556", true}};
  for (const SetCase& k : sets) EXPECT_EQ(c->SetData(k.row, k.text), k.stored) << k.row << k.text;
  // "twelve" is no number, so it was refused and the 12 stored just before it stands.
  EXPECT_EQ(c->ExtraFields()->Item(1)->Value().toInt(), 12);
  EXPECT_EQ(c->PhoneHome(), "556");
  // Emptying the address shifts the later rows up.
  c->SetData(1, "");
  EXPECT_EQ(c->GetData(1), "556");
}

TEST_F(ContactCollectionTest, ResolvedRowKeepsItsFieldWhenTheFieldIsEmptied) {
  auto c = col.Add("Ann", "", "Berg");
  c->setAddress("Main St 1");
  c->setPhoneHome("555");
  // Resolved while the address is still filled; a plain row number would point to the home phone
  // once the address is emptied.
  const ContactRow row = c->ResolveRow(1);
  c->SetRowData(row, "");
  // Row 1 is now the home phone; the resolved row still names the address.
  EXPECT_EQ(c->GetRowData(row), "");
  c->SetRowData(row, "Elm St 2");
  EXPECT_EQ(c->Address(), "Elm St 2");
  EXPECT_EQ(c->PhoneHome(), "555");
}

TEST_F(ContactCollectionTest, KeyThatCollidesIsDrawnAgain) {
  auto a = col.Add("", "", "a");
  auto b = CContactEl::create();
  // The contact is in no collection yet, so the duplicate key can stand until AddObject meets it.
  // The newcomer then gets another key and the contact already held keeps its own.
  b->setUniqueKey(a->UniqueKey());
  col.AddObject(b);
  EXPECT_NE(b->UniqueKey(), a->UniqueKey());
  EXPECT_EQ(col.GetUniqueIndex(a->UniqueKey()), a->Index());
  EXPECT_EQ(col.GetUniqueIndex(b->UniqueKey()), b->Index());
  // Giving a held contact another's key draws again as well.
  b->setUniqueKey(a->UniqueKey());
  EXPECT_NE(b->UniqueKey(), a->UniqueKey());
  // Setting a contact's own key again is no collision with itself, so the key must stay.
  const qint32 own = a->UniqueKey();
  a->setUniqueKey(own);
  EXPECT_EQ(a->UniqueKey(), own);
}

TEST_F(ContactCollectionTest, LookupsByLetterColumnAndExpandBox) {
  for (const char* last : {"Abel", "Berg", "Cole", "Dahl"}) col.Add("", "", last);
  struct Case {
    const char* text;
    // The text is matched as a prefix without regard to case: "Be" finds Berg at 2, "z" finds
    // nothing and gives 0, and an empty text matches the first contact.
    qint32 position;
  } cases[] = {{"a", 1}, {"b", 2}, {"c", 3}, {"Be", 2}, {"z", 0}, {"", 1}};
  for (const Case& c : cases) EXPECT_EQ(col.GetFirstByLetter(c.text), c.position) << c.text;
  qint32 columns[] = {1, 1, 2, 4};
  for (qint32 i = 1; i <= 4; ++i) col.Item(i)->Column = columns[i - 1];
  EXPECT_EQ(col.GetFirstInColumn(2), 3);
  EXPECT_EQ(col.GetFirstInColumn(3), 0);
  EXPECT_EQ(col.GetMaxCol(), 4);
  auto c = col.Item(3);
  // The box's edges belong to it: (10, 29) lies on the left and bottom edges and hits, while x =
  // 20 is one past the right edge.
  c->ExpandBoxLeft = 10, c->ExpandBoxTop = 20, c->ExpandBoxRight = 19, c->ExpandBoxBottom = 29;
  EXPECT_EQ(col.HeaderExpandBoxClick(10, 29), 3);
  EXPECT_EQ(col.HeaderExpandBoxClick(20, 25), 0);
}

// The store against a plain vector over random inserts and removals: positions, order and the
// position of every contact agree after each step, across block splits and merges.
TEST(ContactStoreTest, AgreesWithAPlainListOverRandomEdits) {
  ContactStore store;
  std::vector<std::shared_ptr<CContactEl>> model;
  // A fixed seed repeats the same edits on each run, so a failing step can be reproduced.
  QRandomGenerator random(7);
  for (int step = 0; step < 3000; ++step) {
    // About seven steps in ten insert, so the list grows by some 0.4 contacts a step, to around
    // 1,200 at the end. An empty list must insert, as there is nothing to take.
    const bool insert = model.empty() || random.bounded(10) < 7;
    if (insert) {
      // The range runs from 1 to size + 1, so appending at the end is covered; an empty list gives
      // 1.
      const int position = int(random.bounded(int(model.size()) + 1)) + 1;
      auto c = CContactEl::create();
      store.insert(position, c);
      model.insert(model.begin() + position - 1, c);
    } else {
      const int position = int(random.bounded(int(model.size()))) + 1;
      EXPECT_EQ(store.takeAt(position), model[std::size_t(position - 1)]);
      model.erase(model.begin() + position - 1);
    }
    ASSERT_EQ(store.size(), int(model.size()));
    // Comparing each position costs more as the list grows, so it is done at every 97th step and
    // at each of the last 49, while the size is checked at every step.
    if (step % 97 == 0 || step > 2950) {
      for (int i = 0; i < int(model.size()); ++i) {
        ASSERT_EQ(store.at(i + 1), model[std::size_t(i)]) << step;
        ASSERT_EQ(store.indexOf(model[std::size_t(i)].get()), i + 1) << step;
      }
    }
  }
  const auto all = store.takeAll();
  EXPECT_TRUE(std::equal(all.begin(), all.end(), model.begin(), model.end()));
  // takeAll leaves the store empty, so a contact it held a moment ago is no longer found.
  EXPECT_EQ(store.indexOf(model.front().get()), 0);
}

TEST_F(ContactCollectionTest, ManyContactsInRandomOrderEndSortedWithRightIndexes) {
  QRandomGenerator random(11);
  // Padding to six digits makes text order equal number order (42 becomes "000042"), and digits
  // have no case, so the plain sort below must agree with the collection's own order.
  for (int i = 0; i < 2000; ++i) col.Add("", "", QString::number(random.bounded(100000)).rightJustified(6, '0'));
  const QStringList sorted = [&] {
    QStringList s = names();
    std::sort(s.begin(), s.end());
    return s;
  }();
  EXPECT_EQ(names(), sorted);
  for (qint32 i = 1; i <= col.Count(); i += 37) EXPECT_EQ(col.Item(i)->Index(), i);
}

}  // namespace
