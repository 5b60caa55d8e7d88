/*
 * Checks the XML form of the lists attached to schedule items: each is written, read into an empty
 * list and written again, and the two texts must agree. Further tests fix how the readers treat
 * odd input: they append to what is there, match names without case, and let a faulty entry end by
 * itself. Extra field values depend on a second list, as their names come from the definitions of
 * the owner set with setParent. Definitions therefore have to be in place before values are read
 * or looked up by name.
 */
#include "mvschedule/model/resources/CFileCol.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/ExtraFieldValuesXml.h"
#include "mvschedule/model/resources/CScheduleIconCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/tests/support/ModelFixture.h"

namespace {

class ItemExtrasXml : public ModelFixture {};

// Write, read into an empty list, write again: the same text.
template <class Col, class Fill, class Read>
void expectRoundTrip(Fill fill, Read read, const char* mustContain) {
  Col first;
  fill(first);
  const QString text = xmlOf([&](XmlElement e) { first.SaveToFile(e); });
  // Comparing the two texts alone would pass if writer and reader shared the same mistake, so a
  // known piece of the expected XML is looked for as well.
  EXPECT_TRUE(compact(text).contains(QString::fromUtf8(mustContain))) << text.toStdString();
  XmlDoc doc;
  // The second list has to start empty: the readers append, so anything already in it would appear
  // again in the second text.
  Col second;
  EXPECT_TRUE(read(second, rootOf(doc, text)));
  EXPECT_EQ(xmlOf([&](XmlElement e) { second.SaveToFile(e); }), text);
}

TEST_F(ItemExtrasXml, EveryListRoundTrips) {
  expectRoundTrip<CScheduleExtraFieldDefCol>(
      [](auto& c) {
        c.Add("Budget", sdtNumber);
        c.Add("Due", sdtDate);
      },
      [](auto& c, const XmlElement& e) { return c.LoadFromFile(e); },
      "<ExtraFields><ExtraField><DataType>1</DataType><Name>Budget</Name>");
  expectRoundTrip<CScheduleExtraFieldCol>(
      [](auto& c) {
        // The first argument is the value, not a name. The ampersand must be escaped when written
        // and restored when read.
        c.Add("a & b", sdtText);
        c.Add("", sdtText);
      },
      [](auto& c, const XmlElement& e) { return c.LoadFromFile(e); }, "<Value>a &amp; b</Value>");
  expectRoundTrip<CScheduleItemPropCol>(
      [](auto& c) {
        c.Add("Room", "1");
        // XML parsers turn a plain CR LF into LF, so a carriage return that was not protected
        // would be lost in reading and the second text would differ. The two equal names must also
        // stay two properties.
        c.Add("Room", "Line\r\ntwo");
      },
      [](auto& c, const XmlElement& e) { return c.LoadFromFile(e); }, "<ExtraProperties>");
  expectRoundTrip<CScheduleIconCol>([](auto& c) { c.Add("phone"); },
                                    [](auto& c, const XmlElement& e) { return c.LoadFromFile(e); },
                                    "<ScheduleIcons><ScheduleIcon><Name>phone</Name>");
  expectRoundTrip<CFileCol>(
      [](auto& c) {
        c.Add("/tmp/a.txt");
        c.Add("");
      },
      [](auto& c, const XmlElement& e) { return c.LoadFromFile(e); }, "<AppointentFiles>");
  // This reader takes the children of the root, while the other lists are given the root element
  // itself.
  expectRoundTrip<CSchCategoryCol>(
      [](auto& c) {
        c.Add("Red");
        c.Add("");
      },
      [](auto& c, const XmlElement& e) { return c.LoadFromFile(e.Children()); },
      "<Category><Name>Red</Name></Category><Category><Name/></Category>");
}

TEST_F(ItemExtrasXml, FileWithoutNameIsAnEmptyFileElement) {
  CFileCol files;
  files.Add("");
  const QString text = xmlOf([&](XmlElement e) { files.SaveToFile(e); });
  // An empty name writes no FileName child at all. The bare File element still has to be written,
  // or the list would come back one entry shorter.
  EXPECT_TRUE(compact(text).contains("<AppointentFiles><File/></AppointentFiles>")) << text.toStdString();
  XmlDoc doc;
  CFileCol back;
  back.LoadFromFile(rootOf(doc, text));
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.Item(1)->FileName(), "");
}

TEST_F(ItemExtrasXml, ValueWritesItsDefinitionNameOnlyWithAnOwnerCollection) {
  CScheduleExtraFieldDefCol defs;
  defs.Add("Budget", sdtNumber);
  // The owner has no definitions yet, so the value finds no name and the writer leaves the Name
  // element out. Locals are destroyed in reverse order, so the values go before the owner and the
  // definitions they refer to.
  FakeOwner owner;
  CScheduleExtraFieldCol values;
  values.setParent(&owner);
  values.Add("12", sdtNumber);
  EXPECT_FALSE(xmlOf([&](XmlElement e) { values.SaveToFile(e); }).contains("<Name>"));
  owner.defs = &defs;
  EXPECT_TRUE(xmlOf([&](XmlElement e) { values.SaveToFile(e); }).contains("<Name>Budget</Name>"));
}

TEST_F(ItemExtrasXml, ReadersAppendAndMatchNamesWithoutCase) {
  CScheduleItemPropCol props;
  // The property already present stays in front, which shows that reading appends and does not
  // clear.
  props.Add("Old", "1");
  XmlDoc doc;
  props.LoadFromFile(rootOf(doc,
                            "<EXTRAPROPERTIES><anything><NAME>New</NAME><value>2</value></anything>"
                            "</EXTRAPROPERTIES>"));
  ASSERT_EQ(props.Count(), 2);
  EXPECT_EQ(props.Item(2)->Name(), "New");
  EXPECT_EQ(props.Item("new")->Value(), "2");

  CFileCol files;
  // Properties accept a child of whatever name, but a file must be called "file" in some mix of
  // cases. The root's own name does not matter.
  files.LoadFromFile(rootOf(doc, "<x><Other><FileName>no</FileName></Other><FILE><filename>yes</filename></FILE></x>"));
  ASSERT_EQ(files.Count(), 1) << "only children named file are files";
  EXPECT_EQ(files.Item(1)->FileName(), "yes");
}

TEST_F(ItemExtrasXml, DefinitionsReadFromAFileMergeByNameAndKeepValues) {
  CScheduleExtraFieldDefCol defs;
  FakeOwner owner;
  owner.defs = &defs;
  CScheduleExtraFieldCol values;
  values.setParent(&owner);
  // The two connections play the part of a real owner: each definition added brings an empty value
  // of its type, and each one removed takes away the value at its position.
  QObject::connect(&defs, &CScheduleExtraFieldDefCol::AfterAdd,
                   [&](const auto& d) { values.Add(EmptyExtraFieldValue(d->DataType()), d->DataType()); });
  QObject::connect(&defs, &CScheduleExtraFieldDefCol::AfterRemove, [&](qint32 i) { values.Remove(i); });
  defs.Add("Budget", sdtNumber);
  // This value is the probe. Had the reader cleared the definitions and added them anew,
  // AfterRemove would have dropped it, and the 250 checked below would be gone.
  values.Item("Budget")->setValue(250);

  XmlDoc doc;
  EXPECT_TRUE(defs.LoadFromFile(rootOf(doc,
                                       "<ExtraFields>"
                                       "<ExtraField><DataType>1</DataType><Name>BUDGET</Name></ExtraField>"
                                       "<ExtraField><DataType>3</DataType><Name>Due</Name></ExtraField>"
                                       "</ExtraFields>")));
  ASSERT_EQ(defs.Count(), 2);
  // Position 1 keeps both its name and its value, while Due arrives as a new definition and its
  // signal brings a second value of type date.
  EXPECT_EQ(defs.Item(1)->Name(), "Budget");
  EXPECT_EQ(defs.Item("due")->DataType(), sdtDate);
  ASSERT_EQ(values.Count(), 2);
  EXPECT_EQ(values.Item("Budget")->Value(), QVariant(250)) << "the existing value is kept";
  EXPECT_EQ(values.Item("Due")->DataType(), sdtDate);
}

TEST_F(ItemExtrasXml, BadDataTypeEndsThatDefinitionOnly) {
  CScheduleExtraFieldDefCol defs;
  XmlDoc doc;
  EXPECT_TRUE(defs.LoadFromFile(rootOf(doc,
                                       "<ExtraFields><ExtraField><DataType>x</DataType><Name>A</Name>"
                                       "</ExtraField><ExtraField><Name>B</Name></ExtraField></ExtraFields>")));
  // The faulty definition is still in the list, unnamed. Dropping it would shift the ones after
  // it, and values go by position.
  ASSERT_EQ(defs.Count(), 2);
  EXPECT_EQ(defs.Item(1)->Name(), "") << "the name after the bad data type is not read";
  EXPECT_EQ(defs.Item(2)->Name(), "B");
  // The type mismatch is shown in a box and not thrown, so LoadFromFile still answers true and
  // goes on to B.
  EXPECT_EQ(boxes(), 1);
  EXPECT_TRUE(lastBox().contains("Error Number: 13\r\nModule: CScheduleExtraFieldDefEl\r\nProcedure: LoadFromFile"));
}

TEST_F(ItemExtrasXml, PaddedValuesAreEachTheirOwn) {
  // A read pads the values to the definitions a few at a time: whatever the count, each value
  // is an empty text of its own, at its own position, and one removed leaves the others intact.
  for (const int count : {1, 2, 3, 4, 5, 9}) {
    SCOPED_TRACE(count);
    CScheduleExtraFieldDefCol definitions;
    for (int i = 1; i <= count; ++i) definitions.Add(QStringLiteral("F%1").arg(i));
    FakeOwner owner;
    owner.defs = &definitions;
    CScheduleExtraFieldCol values;
    values.setParent(&owner);
    XmlDoc doc;
    // The XML holds a value for the last definition only, spelt in lower case. With a count of 3,
    // f3 must land at position 3, and positions 1 and 2 have to be filled with empty texts.
    const XmlElement texts =
        rootOf(doc, QStringLiteral("<ExtraFields><ExtraField><Name>f%1</Name><Value>last</Value></ExtraField>"
                                   "</ExtraFields>")
                        .arg(count));
    ASSERT_TRUE(LoadExtraFieldValuesByName(values, texts, &definitions));
    ASSERT_EQ(values.Count(), count);
    // The padding has to count as ordinary additions, leaving NewIndex at the last position.
    EXPECT_EQ(values.NewIndex(), count);
    for (int i = 1; i <= count; ++i) {
      const auto value = values.Item(i);
      EXPECT_EQ(value->Index(), i);
      EXPECT_EQ(value->Name(), QStringLiteral("F%1").arg(i));
      EXPECT_EQ(value->Value(), QVariant(i == count ? QStringLiteral("last") : QString(""))) << i;
    }
    const auto first = values.Item(1);
    const auto kept = values.Item(count);
    // Changing one padded value shows whether the padded values share their contents: if they did,
    // the others would read "first" too.
    first->setValue(QStringLiteral("first"));
    values.Remove(1);
    ASSERT_EQ(values.Count(), count - 1);
    // A removed value stays whole while it is held; the others keep their texts.
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(first->Value(), QVariant(QStringLiteral("first")));
    // With a single definition, first and kept are the same element, which has just been removed,
    // so there is nothing left to check.
    if (count > 1) {
      EXPECT_EQ(kept->Index(), count - 1);
      EXPECT_EQ(kept->Value(), QVariant(QStringLiteral("last")));
    }
    // From three definitions on, position 1 now holds a value that was padded. With two, it holds
    // the kept one, which reads "last".
    if (count > 2) {
      EXPECT_EQ(values.Item(1)->Value(), QVariant(QString("")));
    }
  }
}

}  // namespace
