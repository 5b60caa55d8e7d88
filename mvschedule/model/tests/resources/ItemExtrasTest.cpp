/*
 * Exercises the small lists attached to schedule items: extra field definitions and their values,
 * free properties, icons, files and further categories. Positions count from 1, names are matched
 * without case, and a removed element loses its index. The lists differ in how they refuse a bad
 * key: some raise an error number, which raisedNumber catches, and others show a message box and
 * return null, which boxes and lastBox reveal. Extra field values hold no name of their own but
 * take it from the definition at the same position, so both lists must be changed in step.
 */
#include <QSignalSpy>

#include "mvschedule/model/resources/CFileCol.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleIconCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/tests/support/ModelFixture.h"

namespace {

class ItemExtras : public ModelFixture {};

TEST_F(ItemExtras, DefinitionAddNormalisesTypeAndRefusesDuplicateName) {
  CScheduleExtraFieldDefCol defs;
  QSignalSpy added(&defs, &CScheduleExtraFieldDefCol::AfterAdd);
  // 7 is no known data type, so the definition falls back to text instead of being refused.
  auto budget = defs.Add("Budget", 7);
  ASSERT_TRUE(budget);
  EXPECT_EQ(budget->DataType(), sdtText);
  EXPECT_EQ(defs.NewIndex(), 1);
  // The duplicate is reported in a box and gives null. No AfterAdd may follow, or listeners would
  // add a value for a definition that does not exist.
  EXPECT_EQ(defs.Add("budget", sdtNumber), nullptr);
  EXPECT_EQ(boxes(), 1);
  EXPECT_TRUE(lastBox().startsWith("Error Number: 457\r\nModule: CScheduleExtraFieldDefCol\r\nProcedure: AddObject"));
  EXPECT_EQ(added.count(), 1);
  EXPECT_EQ(defs.Count(), 1);
  // Unnamed definitions are not keyed, so several may exist.
  EXPECT_TRUE(defs.Add("", sdtDate));
  EXPECT_TRUE(defs.Add("", sdtDate));
}

TEST_F(ItemExtras, DefinitionLookups) {
  CScheduleExtraFieldDefCol defs;
  defs.Add("Budget", sdtNumber);
  defs.Add("Due", sdtDate);
  EXPECT_EQ(defs.GetIndex("due"), 2);
  EXPECT_EQ(defs.GetIndex(9), 9);  // numeric keys are not range-tested
  EXPECT_EQ(defs.GetIndex("nope"), 0);
  EXPECT_EQ(defs.Item("DUE")->Name(), "Due");
  // Text that reads as a number is taken as a position, so "2" finds the second definition and not
  // one named "2".
  EXPECT_EQ(defs.Item("2")->Name(), "Due");
  EXPECT_EQ(defs.Item(""), nullptr);
  // An unknown name raises error 9, whereas a position past the end gives null and a box. Callers
  // have to deal with both.
  EXPECT_EQ(raisedNumber([&] { defs.Item("nope"); }), 9);
  EXPECT_EQ(defs.Item(5), nullptr);
  EXPECT_TRUE(lastBox().endsWith("Subscript out of range\r\nIndex: 5\r\n"));
  // A renamed definition is found under its new name only.
  defs.Item(1)->setName("Cost");
  EXPECT_EQ(defs.GetIndex("cost"), 1);
  EXPECT_EQ(defs.GetIndex("budget"), 0);
}

TEST_F(ItemExtras, RemovingAndClearingDefinitionsReportPositions) {
  CScheduleExtraFieldDefCol defs;
  for (const char* n : {"A", "B", "C"}) defs.Add(n);
  QSignalSpy removed(&defs, &CScheduleExtraFieldDefCol::AfterRemove);
  defs.Remove("b");
  ASSERT_EQ(removed.count(), 1);
  // The signal carries the position the definition had before it went, so a listener can drop the
  // value at that same place.
  EXPECT_EQ(removed.takeFirst().at(0).toInt(), 2);
  EXPECT_EQ(defs.NewIndex(), 0);
  EXPECT_EQ(defs.GetIndex("C"), 2);
  // The bad position is reported in a box and emits nothing: the signals counted below both come
  // from Clear.
  defs.Remove(7);
  EXPECT_EQ(boxes(), 1);
  defs.Clear();
  EXPECT_EQ(defs.Count(), 0);
  ASSERT_EQ(removed.count(), 2);
  // Clear takes the definitions from the front. A goes from position 1, C moves up and then goes
  // from position 1 too, hence 1 and 1 rather than 1 and 2.
  EXPECT_EQ(removed.at(0).at(0).toInt(), 1);
  EXPECT_EQ(removed.at(1).at(0).toInt(), 1);
}

TEST_F(ItemExtras, ValueChecksPerDataType) {
  struct Case {
    qint32 type;
    QVariant value;
    bool valid;
  } cases[] = {
      {sdtText, 12, true},           {sdtNumber, "12.5", true},   {sdtNumber, "abc", false},
      {sdtBoolean, "True", true},    {sdtBoolean, "false", true}, {sdtBoolean, "maybe", false},
      {sdtDate, "2024-03-01", true}, {sdtDate, "soon", false},    {sdtDate, "7:45 PM", true},
      {9, "anything", false},
  };
  for (const Case& c : cases) {
    CScheduleExtraFieldEl value;
    value.setDataType(c.type);
    SCOPED_TRACE(c.value.toString().toStdString());
    EXPECT_EQ(value.IsValidValue(c.value), c.valid);
    const qint32 error = raisedNumber([&] { value.setValue(c.value); });
    // Type 9 lies above the last known type. IsValidValue says no to it, yet setValue raises
    // nothing, so the two answers differ here.
    if (c.valid || c.type > sdtDate) {
      EXPECT_EQ(error, 0);
    } else {
      EXPECT_EQ(error, 380);
      // The element is new in each pass and has held no value yet, so the old one is an invalid
      // QVariant.
      EXPECT_FALSE(value.Value().isValid()) << "a refused value leaves the old one";
    }
  }
  CScheduleExtraFieldEl text;
  text.setValue(12);
  EXPECT_EQ(text.Value(), QVariant("12")) << "text values store the text form";
}

TEST_F(ItemExtras, ValuesFollowDefinitionNamesByPosition) {
  CScheduleExtraFieldDefCol defs;
  FakeOwner owner;
  // The values reach the definitions through their parent. Without this link they would have no
  // names to be looked up by.
  owner.defs = &defs;
  CScheduleExtraFieldCol values;
  values.setParent(&owner);
  for (const char* n : {"A", "B", "C"}) defs.Add(n, sdtNumber);
  SetupExtraFields(&values, &defs);
  ASSERT_EQ(values.Count(), 3);
  EXPECT_EQ(values.Item(3)->DataType(), sdtNumber);
  EXPECT_EQ(values.Item("b")->Index(), 2);
  EXPECT_TRUE(values.Exists("C"));
  EXPECT_FALSE(values.Exists(4));
  // An unknown name gives null and a box here, whereas the definition list raises error 9 for the
  // same mistake.
  EXPECT_EQ(values.Item("zz"), nullptr);
  EXPECT_TRUE(lastBox().endsWith("\r\nIndex: zz\r\n"));

  // The owner drops value 2 when definition 2 goes; the former third then takes C's name.
  auto third = values.Item(3);
  // Both removals are needed. Afterwards the definitions are A, C, and the third value has moved
  // to position 2, where it finds the name C.
  defs.Remove(2);
  values.Remove(2);
  EXPECT_EQ(third->Index(), 2);
  EXPECT_EQ(third->Name(), "C");

  values.setParent(nullptr);
  EXPECT_EQ(third->Name(), "");
}

TEST_F(ItemExtras, SetupExtraFieldsCutsAndRetypes) {
  CScheduleExtraFieldDefCol defs;
  defs.Add("Due", sdtDate);
  CScheduleExtraFieldCol values;
  for (int i = 0; i < 3; ++i) values.Add("x", sdtText);
  auto kept = values.Item(1);
  auto dropped = values.Item(3);
  // Three values meet one definition: the values at positions 2 and 3 are cut, and the first stays
  // the same object but changes from text to date. Pointers held to it therefore remain good.
  SetupExtraFields(&values, &defs);
  ASSERT_EQ(values.Count(), 1);
  EXPECT_EQ(values.Item(1), kept);
  EXPECT_EQ(kept->DataType(), sdtDate);
  EXPECT_EQ(dropped->Parent(), nullptr);
  EXPECT_EQ(dropped->Index(), 0);
}

TEST_F(ItemExtras, PropertiesWithSharedNames) {
  CScheduleItemPropCol props;
  props.Add("Room", "1");
  props.Add("Room", "2");
  props.Add("Floor", "3");
  EXPECT_TRUE(props.Exists("room"));
  // With two Rooms the lookups part ways: Index settles for the first, GetIndexFromName answers 0,
  // and Item raises error 9 because the name does not single out one property.
  EXPECT_EQ(props.Index("room"), 1);
  EXPECT_EQ(props.GetIndexFromName("room"), 0);
  EXPECT_EQ(raisedNumber([&] { props.Item("room"); }), 9);
  EXPECT_EQ(raisedNumber([&] { props.Item(4); }), 9);
  EXPECT_EQ(props.Item("FLOOR")->Value(), "3");
  // Removing by an ambiguous name takes nothing away and shows a box. The property has to be named
  // by its position.
  props.Remove("room");
  EXPECT_EQ(boxes(), 1);
  props.Remove(1);
  EXPECT_EQ(props.Item("room")->Value(), "2") << "the remaining Room is now unique";
  props.Item(1)->setName("Wing");
  EXPECT_FALSE(props.Exists("room"));
  EXPECT_EQ(props.Index("wing"), 1);
}

TEST_F(ItemExtras, IconsByPositionAndName) {
  CScheduleIconCol icons;
  for (const char* n : {"phone", "mail", "phone"}) icons.Add(n);
  EXPECT_EQ(icons.NewIndex(), 3);
  EXPECT_FALSE(icons.Exists(4));
  EXPECT_TRUE(icons.Exists(2));
  EXPECT_TRUE(icons.Exists("MAIL"));
  // Two icons are named phone, and the lookup gives the first of them.
  EXPECT_EQ(icons.GetIndex("Phone"), 1);
  auto mail = icons.Item("mail");
  EXPECT_EQ(mail->Parent(), &icons);
  icons.Remove("mail");
  EXPECT_EQ(mail->Parent(), nullptr);
  EXPECT_EQ(mail->Index(), 0);
  EXPECT_EQ(icons.NewIndex(), 0);
  EXPECT_EQ(icons.Item(3), nullptr);
  EXPECT_EQ(boxes(), 1);
  // The second phone moved from position 3 to 2 when mail went, and its own index follows.
  EXPECT_EQ(icons.Item(2)->Index(), 2);
}

TEST_F(ItemExtras, ElementOutlivesItsList) {
  std::shared_ptr<CScheduleIconEl> icon;
  {
    // The inner block destroys the list while the shared pointer keeps the icon alive. The icon
    // must then have let go of its parent, or Parent() would point to a dead list.
    CScheduleIconCol icons;
    icon = icons.Add("x");
  }
  EXPECT_EQ(icon->Parent(), nullptr);
  EXPECT_EQ(icon->Index(), 0);
}

TEST_F(ItemExtras, FilesByPosition) {
  CFileCol files;
  files.Add("a.txt");
  files.Add("a.txt");
  EXPECT_EQ(files.NewIndex(), 2);
  EXPECT_EQ(files.Item(2)->FileName(), "a.txt");
  EXPECT_EQ(files.Item(3), nullptr);
  EXPECT_TRUE(lastBox().endsWith("Subscript out of range\r\n"));
  files.Remove(1);
  // NewIndex names the place of the latest addition, and a removal sets it back to 0.
  EXPECT_EQ(files.NewIndex(), 0);
  EXPECT_EQ(files.Count(), 1);
  files.Clear();
  EXPECT_EQ(files.Count(), 0);
}

TEST_F(ItemExtras, FurtherCategories) {
  CSchCategoryCol cats;
  EXPECT_EQ(cats.Name(), "Categories");
  cats.Add("Red");
  cats.Add("");
  EXPECT_EQ(cats.Count(), 2);
  EXPECT_EQ(cats.Item("red")->Name(), "Red");
  // An unnamed category sits at position 2, yet looking up the empty name gives null and no box.
  // The single box counted below belongs to position 5.
  EXPECT_EQ(cats.Item(""), nullptr);
  EXPECT_EQ(cats.Item(5), nullptr);
  EXPECT_EQ(boxes(), 1);
  EXPECT_EQ(raisedNumber([&] { cats.Item("Blue"); }), 9);
  EXPECT_EQ(cats.GetIndex("RED"), 1);
  // Numeric text comes back as the position without a range test, so a result other than 0 does
  // not prove that the category exists.
  EXPECT_EQ(cats.GetIndex("7"), 7);
  cats.Item(2)->setName("Blue");
  EXPECT_EQ(cats.GetIndex("blue"), 2);
  cats.Remove(1);
  EXPECT_EQ(cats.GetIndex("blue"), 1);
}

}  // namespace
