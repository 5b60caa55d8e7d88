/*
 * Checks that a category list written to XML reads back to the same list, and what the reader
 * makes of incomplete or overlong files. xmlOf gives SaveToFile an element and returns the
 * resulting text, and rootOf turns text into a root whose children LoadFromFile walks. Refusals
 * while reading show up as message boxes, while a direct Add past the limit throws.
 */
#include <QSignalSpy>

#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/tests/support/ModelFixture.h"

namespace {

class CategoriesXml : public ModelFixture {};

TEST_F(CategoriesXml, WriteReadWriteGivesTheSameText) {
  CCategoryCol cats;
  auto red = cats.Add("Red", 255);
  red->setId(3);
  red->setItemData(-1);
  // A second "Red" is accepted, as category names need not be unique. The colour has its top bit
  // set, so a signed conversion on the way out or in would spoil it.
  cats.Add("Red", 0x80000005u);
  cats.Add("Black", 0);
  const QString text = xmlOf([&](XmlElement e) { cats.SaveToFile(e); });
  EXPECT_TRUE(
      compact(text).contains("<ScheduleCategories><Category><Name>Red</Name><Id>3</Id><Color>&amp;hFF</Color>"
                             "<ItemData>-1</ItemData></Category>"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("&amp;h80000005"));
  // The closing bracket pins the whole number: black must be written as a single 0 digit, not
  // padded.
  EXPECT_TRUE(text.contains("&amp;h0<"));

  CCategoryCol back;
  QSignalSpy added(&back, &CCategoryCol::CatAdded);
  XmlDoc doc;
  EXPECT_TRUE(back.LoadFromFile(rootOf(doc, text).Children()));
  EXPECT_EQ(added.count(), 3);
  EXPECT_EQ(back.Item(2)->Color(), 0x80000005u);
  EXPECT_EQ(xmlOf([&](XmlElement e) { back.SaveToFile(e); }), text);
}

TEST_F(CategoriesXml, MissingChildrenKeepRandomNameAndColourZero) {
  CCategoryCol cats;
  // The element names x, y and z show that each child counts as a category whatever it is called.
  // COLOR is matched without case, "&hff" is read as hexadecimal 255, and "12" without the prefix
  // as decimal 12.
  XmlDoc doc;
  cats.LoadFromFile(rootOf(doc,
                           "<ScheduleCategories><x><Id>4</Id></x><y><COLOR>&amp;hff</COLOR></y>"
                           "<z><Color>12</Color></z></ScheduleCategories>")
                        .Children());
  ASSERT_EQ(cats.Count(), 3);
  const QString random = cats.Item(1)->Name();
  EXPECT_EQ(random.size(), 40);
  EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern("[A-Z]{40}")).match(random).hasMatch());
  EXPECT_EQ(cats.Item(1)->Color(), 0u);
  EXPECT_EQ(cats.Item(2)->Color(), 255u);
  EXPECT_EQ(cats.Item(3)->Color(), 12u);
}

// A saved file cannot hold more categories than the control takes: the rest are reported once.
TEST_F(CategoriesXml, CategoriesPastTheCapAreReportedOnceAndNotRead) {
  CCategoryCol cats;
  QString text = QStringLiteral("<ScheduleCategories>");
  // Three elements too many: the first refused one supplies the message about the maximum, and the
  // other two become the "2 more items" at its end.
  for (int i = 0; i < CCategoryCol::kMaxCategoryCount + 3; ++i) text += QStringLiteral("<Category><Name>c%1</Name></Category>").arg(i);
  text += QStringLiteral("</ScheduleCategories>");
  XmlDoc doc;
  EXPECT_TRUE(cats.LoadFromFile(rootOf(doc, text).Children()));
  EXPECT_EQ(cats.Count(), CCategoryCol::kMaxCategoryCount);
  EXPECT_EQ(boxes(), 1);
  EXPECT_TRUE(lastBox().contains("The maximum number of categories is 4096!"));
  EXPECT_TRUE(lastBox().endsWith("... and 2 more items could not be read\r\n"));
  EXPECT_THROW(cats.Add("one more", 0), mv::MvError);
}

}  // namespace
