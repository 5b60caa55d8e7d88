// A document read with its items kept as text must give the tree, the items and the refusals that
// reading it whole gives.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "mvschedule/model/xml/XmlDoc.h"
#include "mvschedule/model/xml/XmlSplitDoc.h"
#include "platform/MvError.h"

namespace {

// An element and everything below it, as one line.
QString describe(const XmlElement& e) {
  // The brackets and braces mark where each part ends, so different trees do not run together: <A
  // b="1">t<C/></A> becomes A[b=1 ]{tC[]{}}. An element's text comes before all its children, so
  // the place of text between children is not compared.
  QString out = e.Name() + '[';
  for (const XmlAttribute& a : e.Attributes()) out += a.Name() + '=' + a.Text() + ' ';
  out += "]{" + e.Text();
  for (const XmlElement& c : e.Children()) out += describe(c);
  return out + '}';
}

// Case is ignored because the first case has both a ScheduleItems and a scheduleitems element
// under its root.
bool isGroup(const XmlElement& e) { return e.Name().compare(QStringLiteral("scheduleitems"), Qt::CaseInsensitive) == 0; }

// The root's children in order; a group's children with its items put back where they were.
QStringList contentOf(const XmlDoc& doc, const XmlSplitDoc* split) {
  // Both ways of reading end in the same flat list, so comparing two lists compares content and
  // order. Without a split document, or when it has no group for an element, the group's children
  // are taken straight from the tree.
  QStringList out;
  for (const XmlElement& child : doc.DocumentElements()) out << "document " + describe(child);
  const XmlElement root = doc.RootElement();
  out << root.Name();
  for (const XmlElement& child : root.Children()) {
    if (!isGroup(child)) {
      out << describe(child);
      continue;
    }
    out << "group " + child.Name();
    const XmlSplitDoc::Group* group = split ? split->GroupOf(child) : nullptr;
    if (!group) {
      for (const XmlElement& c : child.Children()) out << describe(c);
      continue;
    }
    // The items are gathered first because they must then be merged with the children that stayed
    // in the tree.
    QStringList items;
    split->ForEachItem(*group, [&](const XmlElement& item) {
      items << describe(item);
      return true;
    });
    EXPECT_EQ(items.size(), group->Count());
    // ItemsBefore holds, for each child left in the tree, how many items precede it in the group.
    // With items i0, i1, i2 and a child T after i1, the entry is 2: the inner loop puts out i0 and
    // i1, then T follows. A child without an entry makes at() throw, which fails the test.
    qsizetype taken = 0, other = 0;
    for (const XmlElement& c : child.Children()) {
      for (; taken < group->ItemsBefore().at(size_t(other)); ++taken) out << items.at(taken);
      ++other;
      out << describe(c);
    }
    // Items after the last remaining child have no entry of their own; in the example above this
    // puts out i2.
    for (; taken < items.size(); ++taken) out << items.at(taken);
  }
  return out;
}

// An empty result stands for a load that succeeded, so a refusal counts only if its description is
// not empty. Exceptions of other types pass through and fail the test.
QString refusal(const std::function<void()>& load) {
  try {
    load();
  } catch (const mv::MvError& e) {
    return e.Description();
  }
  return QString();
}

// The two flags describe loading the bytes from a file. refused is the expected outcome; readWhole
// marks a document that is accepted but whose items stay in the tree, so that GroupOf finds no
// group.
struct Case {
  const char* what;
  QByteArray bytes;
  bool refused;
  bool readWhole = false;  // from a file
};

// The number appears in both the key and the subject, so a lost, repeated or swapped item changes
// the compared list.
QByteArray appointment(int i) {
  return "<Appointment Key=\"" + QByteArray::number(i) + "\"><Subject>Item " + QByteArray::number(i) +
         "</Subject></Appointment>";
}

// The extra markup goes after the numbered items but still inside the group, so a fault in it is
// met only once all the items before it have been passed.
QByteArray many(int count, const QByteArray& last = QByteArray()) {
  QByteArray out = "<MvSchedule><ScheduleItems>\n";
  for (int i = 0; i < count; ++i) out += "  " + appointment(i) + "\n";
  return out + last + "</ScheduleItems></MvSchedule>";
}

// The first case hides tag-like text in attribute values, CDATA, comments and processing
// instructions, where it must not start or end an item. The NUL case passes its length, 30 = 13 +
// 3 + 14, because a plain C string would end at the NUL. A reference to zero is refused in text
// and attributes but accepted in a comment, where XML does not expand references.
const Case kCases[] = {
    {"items among other children and markup",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n<?mv-document-element <Properties ViewMode=\"2\"/>?>\n"
     "<MvSchedule version=\"1\"><ScheduleRooms><Room>A</Room></ScheduleRooms>\n<ScheduleItems>\n"
     "<Title>T &amp; t</Title>\n<Appointment a=\"x>y\" b='/'><Subject><![CDATA[<not a tag>]]></Subject><!-- <x> -->"
     "<Notes>a\r\nb</Notes></Appointment>\n<ExtraFields><Field/></ExtraFields><appointment/><APPOINTMENT>\n</APPOINTMENT>"
     "<?pi <Appointment>?>\n<Appointment>caf\xC3\xA9 \xF0\x9F\x98\x80</Appointment></ScheduleItems>\n"
     "<scheduleitems><Appointment><X/></Appointment></scheduleitems><Other><Appointment/></Other></MvSchedule>",
     false},
    {"items in an element beside the root are not the root's",
     "<MvSchedule><ScheduleItems><Appointment/></ScheduleItems></MvSchedule><Other><ScheduleItems><Appointment/>"
     "</ScheduleItems></Other>",
     false},
    {"a first element without children is no root", "<Properties/><MvSchedule><ScheduleItems><Appointment/>"
                                                    "</ScheduleItems></MvSchedule>",
     false},
    {"runs of many items", many(3000), false},
    {"UTF-8 mark", "\xEF\xBB\xBF" + many(3), false},
    {"declared in another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + many(2), false, true},
    {"end tag of another name in the last of many items", many(3000, "<Appointment><A></B></Appointment>"), true},
    {"attribute named twice in an item", many(5, "<Appointment a=\"1\" a=\"2\"/>"), true},
    {"malformed UTF-8 in an item", many(5, "<Appointment>caf\xE9</Appointment>"), true},
    {"item left open", "<MvSchedule><ScheduleItems><Appointment><Subject>s</Subject>", true},
    {"a file of the first byte of a UTF-8 mark", "\xEF", true},
    {"document type", "<!DOCTYPE MvSchedule>" + many(2), true},
    {"end tags crossed", "<MvSchedule><ScheduleItems><Appointment></ScheduleItems></Appointment></MvSchedule>", true},
    {"stray end tag", many(2) + "</MvSchedule>", true},
    {"NUL in an item", many(2, QByteArray("<Appointment>a\0b</Appointment>", 30)), true},
    {"a reference read as NUL in the last of many items",
     many(3000, "<Appointment><Subject>a&#0;b</Subject></Appointment>"), true},
    {"a reference read as NUL in an item's attribute", many(5, "<Appointment s=\"a&#x0000;b\"/>"), true},
    {"a reference to zero in a comment among the items", many(5, "<!-- &#0; -->"), false},
};

TEST(XmlSplitDoc, ReadsAndRefusesFilesAsTheWholeDocumentDoes) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("split.xml"));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    {
      // The file object lives only in this block, so its destructor flushes and closes it before
      // the loads below. Truncating matters because all cases share one path, and a shorter case
      // would otherwise keep the tail of a longer one.
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(f.write(c.bytes), c.bytes.size());
    }
    XmlDoc whole;
    // The whole read is the reference: the split read must give the same description, not merely
    // fail as well.
    const QString wholeRefusal = refusal([&] { whole.Load(path); });
    EXPECT_EQ(!wholeRefusal.isEmpty(), c.refused) << qPrintable(wholeRefusal);
    XmlSplitDoc split(QStringLiteral("ScheduleItems"), QLatin1StringView("Appointment"));
    EXPECT_EQ(refusal([&] { split.Load(path); }), wholeRefusal);
    if (c.refused) continue;
    EXPECT_EQ(contentOf(split.Doc(), &split), contentOf(whole, nullptr));
    const XmlElement items = split.Doc().RootElement().Children().Item(QStringLiteral("ScheduleItems"));
    // True on both sides only for the ISO-8859-1 case; in every other accepted case the group must
    // exist.
    EXPECT_EQ(split.GroupOf(items) == nullptr, c.readWhole);
  }
}

TEST(XmlSplitDoc, ReadsAndRefusesTextsAsTheWholeDocumentDoes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Decoding replaces malformed bytes before the parser sees them, so a case refused as a file
    // may load as text. That is why this test follows the whole read's outcome and not the refused
    // flag.
    const QString text = QString::fromUtf8(c.bytes);
    XmlDoc whole;
    const QString wholeRefusal = refusal([&] { whole.Load(QString(), text); });
    XmlSplitDoc split(QStringLiteral("ScheduleItems"), QLatin1StringView("Appointment"));
    EXPECT_EQ(refusal([&] { split.Load(QString(), text); }), wholeRefusal);
    if (!wholeRefusal.isEmpty()) continue;
    EXPECT_EQ(contentOf(split.Doc(), &split), contentOf(whole, nullptr));
  }
  // Halves of surrogate pairs beside an item read as they would in the whole text.
  const QString halves = QStringLiteral("<MvSchedule><ScheduleItems>") + QChar(0xD83D) +
                         QStringLiteral("<Appointment>") + QChar(0xDE00) + QStringLiteral("</Appointment>") +
                         QChar(0xDE00) + QStringLiteral("</ScheduleItems></MvSchedule>");
  // 0xD83D and 0xDE00 side by side form one character, U+1F600. Here the item's tags keep them
  // apart, and taking the item out would bring the first half next to the last one. Either outcome
  // of the whole read is accepted, as long as the split read matches it.
  XmlDoc whole;
  const QString wholeRefusal = refusal([&] { whole.Load(QString(), halves); });
  XmlSplitDoc split(QStringLiteral("ScheduleItems"), QLatin1StringView("Appointment"));
  EXPECT_EQ(refusal([&] { split.Load(QString(), halves); }), wholeRefusal);
  if (wholeRefusal.isEmpty()) {
    EXPECT_EQ(contentOf(split.Doc(), &split), contentOf(whole, nullptr));
  }
}

// The items really are kept apart: the tree holds none of them, and a read can stop early.
TEST(XmlSplitDoc, KeepsTheItemsOutOfTheTreeAndStopsWhenAsked) {
  XmlSplitDoc split(QStringLiteral("ScheduleItems"), QLatin1StringView("Appointment"));
  split.Load(QString(), QString::fromUtf8(many(3000, "<Title>t</Title>")));
  const XmlElement items = split.Doc().RootElement().Children().Item(QStringLiteral("ScheduleItems"));
  ASSERT_FALSE(items.isNull());
  // The one child left is the Title that many() puts after the 3000 items, hence also the single
  // ItemsBefore entry of 3000.
  EXPECT_EQ(items.Children().Count(), 1);
  const XmlSplitDoc::Group* group = split.GroupOf(items);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Count(), 3000);
  EXPECT_EQ(group->ItemsBefore(), std::vector<qint32>({3000}));
  EXPECT_EQ(split.GroupOf(split.Doc().RootElement()), nullptr);
  int seen = 0;
  // The callback returns true for calls 1 to 1499 and false on call 1500, so exactly 1500 items
  // are seen and the false result reports the early stop.
  EXPECT_FALSE(split.ForEachItem(*group, [&](const XmlElement&) { return ++seen < 1500; }));
  EXPECT_EQ(seen, 1500);
}

}  // namespace
