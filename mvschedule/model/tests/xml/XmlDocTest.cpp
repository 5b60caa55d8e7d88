/*
 * Exercises XmlDoc from both sides: trees built through its handles are written to text and file
 * and read back, and input or trees it must not take are expected to raise mv::MvError. A refused
 * load has to leave the old tree and a refused save the old file, so those tests plant a known
 * name or content first and look at it afterwards. Later tests compare the parser's shortcuts with
 * its full check, using parseOutcome to turn a tree or a refusal into one comparable string.
 * buildSample and expectSample are a pair and must change together.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <array>
#include <string>

#include "mvschedule/model/tests/support/ParseOutcome.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "mvschedule/model/xml/XmlParse.h"
#include "platform/MvError.h"
#include "platform/testing/FullDisk.h"

namespace {

// A file that can't be opened reads as empty, so compare the result with content that is not
// empty; an expected empty result would also pass for a missing file.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly drops the old content, so one path can serve case after case. The bytes
// reach the disk at the latest when f closes on return, before the caller loads the path.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Runs a call that must throw mv::MvError and keeps its description.
template <typename F>
void raisedDescription(F&& call, QString* description) {
  // When nothing is raised the failure is recorded but the caller runs on with its description
  // unchanged, usually empty, and so its own checks fail too. An exception of another type passes
  // through and ends the test.
  try {
    call();
    ADD_FAILURE() << "nothing was raised";
  } catch (const mv::MvError& e) {
    *description = e.Description();
  }
}

// Texts a schedule's notes and names really hold.
const QString kAwkwardTexts[] = {
    QStringLiteral("  leading and trailing  "),
    QStringLiteral("line one\r\nline two\nline three\r"),
    QStringLiteral("Größe · Ærø · 日本語 · 😀"),
    QStringLiteral("a & b < c > d \"quoted\" 'single' ]]> ?>"),
    QStringLiteral("\ttab"),
    QStringLiteral(" "),
};

// Builds: comment, "Properties" beside the root, root "MvSchedule" with attributes and children
// whose names differ in case, nested children left unnamed at first, and awkward texts.
void buildSample(XmlDoc& doc) {
  // The elements handed out are handles into the document: what is set through props after Add
  // changes the tree itself, and nothing has to be put back.
  XmlElement props = doc.DocumentElements().Add(QStringLiteral("Properties"), QString());
  props.Attributes().Add(QStringLiteral("ViewMode"), QStringLiteral("9"));
  props.Attributes().Add(QStringLiteral("ScheduleIncrement"), QStringLiteral("15"));
  doc.Comments().Add(QStringLiteral(" This is a MvSchedule saved schedule. "), true);
  XmlElement root = doc.RootElement();
  root.setName(QStringLiteral("MvSchedule"));
  root.Attributes().Add(QStringLiteral("version"), QStringLiteral("3.2.15"));
  // A standard XML reader turns a literal tab or line break in an attribute value into a blank.
  // This value, with its quotes and markup characters, shows that all of them come back as they
  // were.
  root.Attributes().Add(QStringLiteral("note"), QStringLiteral("x\ty\r\nz & <\"q\">"));
  // Added without a name and named afterwards, because a name may come later than the element;
  // only writing insists on one.
  XmlElement items = root.Children().Add(QString(), QString());
  items.setName(QStringLiteral("ScheduleItems"));
  for (const QString& text : kAwkwardTexts) items.Children().Add(QStringLiteral("Notes"), text);
  // These two names differ only in case. Lookup by name ignores case, but the tree must still keep
  // both elements, each with its own spelling and text.
  items.Children().Add(QStringLiteral("GUID"), QStringLiteral("{A}"));
  items.Children().Add(QStringLiteral("guid"), QStringLiteral("{b}"));
  items.Children().Add(QStringLiteral("Empty"), QString());
  root.Children().Add(QStringLiteral("DozevoviDooms"), QString()).Children().Add(QStringLiteral("Room"), QString());
}

// Used on the tree as built and on trees read from text and file, so it asks only for what must
// survive a round. A failed ASSERT here returns to the test, which continues.
void expectSample(const XmlDoc& doc) {
  const XmlElement root = doc.RootElement();
  EXPECT_EQ(root.Name(), QStringLiteral("MvSchedule"));
  ASSERT_EQ(root.Attributes().Count(), 2);
  EXPECT_EQ(root.Attributes()[0].Name(), QStringLiteral("version"));
  EXPECT_EQ(root.Attributes()[0].Text(), QStringLiteral("3.2.15"));
  // Asked for as "NOTE" while the tree holds "note": lookup by name ignores case, as it does for
  // "scheduleitems" and "viewmode" below.
  EXPECT_EQ(root.Attributes().Item(QStringLiteral("NOTE")).Text(), QStringLiteral("x\ty\r\nz & <\"q\">"));

  QStringList names;
  for (const XmlElement& child : root.Children()) names << child.Name();
  EXPECT_EQ(names, (QStringList{QStringLiteral("ScheduleItems"), QStringLiteral("DozevoviDooms")}));

  const XmlElement items = root.Children().Item(QStringLiteral("scheduleitems"));
  ASSERT_FALSE(items.isNull());
  QStringList itemNames, itemTexts;
  for (const XmlElement& child : items.Children()) {
    itemNames << child.Name();
    itemTexts << child.Text();
  }
  // Built in the order in which buildSample adds the children. Comparing whole lists catches a
  // lost, doubled or moved child as well as a changed text.
  QStringList wantNames, wantTexts;
  for (const QString& text : kAwkwardTexts) {
    wantNames << QStringLiteral("Notes");
    wantTexts << text;
  }
  wantNames << QStringLiteral("GUID") << QStringLiteral("guid") << QStringLiteral("Empty");
  // The last entry stands for the element "Empty". Qt's comparison treats a null and an empty
  // QString as equal, so either one satisfies this check.
  wantTexts << QStringLiteral("{A}") << QStringLiteral("{b}") << QString();
  EXPECT_EQ(itemNames, wantNames);
  EXPECT_EQ(itemTexts, wantTexts);
  EXPECT_EQ(root.Children()[1].Children()[0].Name(), QStringLiteral("Room"));

  ASSERT_EQ(doc.DocumentElements().Count(), 1);
  const XmlElement props = doc.DocumentElements()[0];
  EXPECT_EQ(props.Name(), QStringLiteral("Properties"));
  EXPECT_EQ(props.Text(), QString());
  EXPECT_EQ(props.Attributes().Item(QStringLiteral("viewmode")).Text(), QStringLiteral("9"));
  EXPECT_EQ(props.Attributes().Item(QStringLiteral("ScheduleIncrement")).Text(), QStringLiteral("15"));

  ASSERT_EQ(doc.Comments().Count(), 1);
  EXPECT_EQ(doc.Comments()[0], QStringLiteral(" This is a MvSchedule saved schedule. "));
}

TEST(XmlDoc, NewDocumentHasUnnamedRootAlone) {
  XmlDoc doc;
  EXPECT_FALSE(doc.RootElement().isNull());
  EXPECT_EQ(doc.RootElement().Name(), QString());
  EXPECT_EQ(doc.DocumentElements().Count(), 0);
  EXPECT_EQ(doc.Comments().Count(), 0);
  // Looking up a name that isn't there gives a null element and raises nothing, so callers test
  // the result with isNull.
  EXPECT_TRUE(doc.RootElement().Children().Item(QStringLiteral("x")).isNull());
}

TEST(XmlDoc, TreeSurvivesTextAndFile) {
  XmlDoc written;
  buildSample(written);
  expectSample(written);
  const QString text = written.XML();
  EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))) << qPrintable(text);

  XmlDoc fromText;
  // With an empty path the second argument is parsed as the document itself; with a path alone the
  // file is read.
  fromText.Load(QString(), text);
  expectSample(fromText);
  EXPECT_EQ(fromText.XML(), text);  // a second round changes nothing

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("saved.xml"));
  written.Save(path);
  // A saved file holds exactly the UTF-8 bytes of XML(), so what is shown for the text holds for
  // the file as well.
  EXPECT_EQ(readAll(path), text.toUtf8());
  XmlDoc fromFile;
  fromFile.Load(path);
  expectSample(fromFile);
}

TEST(XmlDoc, OutputIsStrictlyWellFormed) {
  // One top-level element only, and every other node is a comment or instruction that any
  // XML reader accepts.
  XmlDoc doc;
  buildSample(doc);
  const QString text = doc.XML();
  // XML allows one top-level element. Since "Properties" stands beside the root, it is written
  // inside a processing instruction, which may stand there in any number.
  EXPECT_EQ(text.count(QStringLiteral("<MvSchedule")), 1);
  EXPECT_TRUE(
      text.contains(QStringLiteral("<?mv-document-element <Properties ViewMode=\"9\" ScheduleIncrement=\"15\"/>?>")))
      << qPrintable(text);
  // Nothing follows the root: the comment and the instruction for "Properties" are both written
  // ahead of it.
  EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("</MvSchedule>")));
}

TEST(XmlDoc, ReadsSecondTopLevelElementBesideRoot) {
  XmlDoc doc;
  // Two top-level elements are not well-formed XML, yet such input must load: one becomes the root
  // and the other a document-level element.
  doc.Load(QString(),
           QStringLiteral("<?xml version=\"1.0\"?>\n<MvSchedule version=\"3.2.15\"><ScheduleItems/></MvSchedule>\n"
                          "<!-- This is a MvSchedule saved schedule. -->\n<Properties ViewMode=\"9\"/>\n"));
  EXPECT_EQ(doc.RootElement().Name(), QStringLiteral("MvSchedule"));
  ASSERT_EQ(doc.DocumentElements().Count(), 1);
  EXPECT_EQ(
      doc.DocumentElements().Item(QStringLiteral("properties")).Attributes().Item(QStringLiteral("ViewMode")).Text(),
      QStringLiteral("9"));
  EXPECT_EQ(doc.Comments().Count(), 1);

  // Written back, it is well-formed and reads the same.
  XmlDoc again;
  again.Load(QString(), doc.XML());
  EXPECT_EQ(again.RootElement().Name(), QStringLiteral("MvSchedule"));
  EXPECT_EQ(again.DocumentElements()[0].Attributes()[0].Text(), QStringLiteral("9"));
  EXPECT_EQ(again.XML(), doc.XML());
}

TEST(XmlDoc, ReadsPropertiesElementAheadOfRoot) {
  // Being second must not cost "MvSchedule" its place as root, and in the second text neither must
  // having no children, so the first element found can't simply be taken.
  const QString texts[] = {
      QStringLiteral("<Properties ViewMode=\"9\"/>\n<!-- c -->\n<MvSchedule version=\"7.5.101\"><ScheduleItems/></MvSchedule>"),
      QStringLiteral("<Properties ViewMode=\"9\"/>\n<MvSchedule version=\"7.5.101\"/>"),
  };
  for (const QString& text : texts) {
    XmlDoc doc;
    doc.Load(QString(), text);
    EXPECT_EQ(doc.RootElement().Name(), QStringLiteral("MvSchedule")) << qPrintable(text);
    ASSERT_EQ(doc.DocumentElements().Count(), 1);
    EXPECT_EQ(doc.DocumentElements()[0].Name(), QStringLiteral("Properties"));
  }
}

TEST(XmlDoc, RefusesUnreadableInputAndKeepsOldTree) {
  // In the first case each entity holds ten of the one before: lol2 stands for 10 copies of "lol",
  // lol3 for 100 and lol9 for 100,000,000, some 300 MB from a short text. The input has to be
  // turned down without expanding them.
  const struct {
    const char* what;
    QString text;
  } cases[] = {
      {"billion laughs",
       QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                      "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
                      "<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">"
                      "<!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">"
                      "<!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">"
                      "<!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">"
                      "<!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">"
                      "<!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">"
                      "]><lolz>&lol9;</lolz>")},
      {"external entity", QStringLiteral("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>")},
      {"mismatched tags", QStringLiteral("<a><b></a>")},
      {"not XML", QStringLiteral("just some words")},
      {"empty", QString()},
      {"comment only", QStringLiteral("<!-- nothing -->")},
      {"damaged document-level element", QStringLiteral("<?mv-document-element <P ?><r/>")},
  };
  for (const auto& c : cases) {
    XmlDoc doc;
    // Marks the old tree. A load may replace it only once the new input has been accepted as a
    // whole, or the name would be gone after a failure halfway through.
    doc.RootElement().setName(QStringLiteral("Kept"));
    try {
      doc.Load(QString(), c.text);
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const mv::MvError& e) {
      // EXPECT_THROW would not do here: the error must also carry a description that can be shown
      // to the user.
      EXPECT_FALSE(e.Description().isEmpty()) << c.what;
    }
    EXPECT_EQ(doc.RootElement().Name(), QStringLiteral("Kept")) << c.what;
  }
}

TEST(XmlDoc, RefusesOversizeFileWithoutReadingIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("huge.xml"));
  {
    // The inner block closes the file before it is loaded. One byte over the limit is the smallest
    // size that must be refused.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(XmlDoc::kMaxInputBytes + 1));  // sparse: no disk or memory used
  }
  XmlDoc doc;
  EXPECT_THROW(doc.Load(path), mv::MvError);
}

TEST(XmlDoc, MissingFileThrowsFileNotFound) {
  XmlDoc doc;
  try {
    doc.Load(QStringLiteral("/nonexistent/dir/x.xml"));
    ADD_FAILURE();
  } catch (const mv::MvError& e) {
    // The number matters as well as the throw: it lets a caller tell a missing file from a damaged
    // one.
    EXPECT_EQ(e.Number(), mv::MvError::kFileNotFound);
  }
}

TEST(XmlDoc, LoadReplacesWholeTree) {
  XmlDoc doc;
  // The sample brings a document-level element and a comment, so the zero counts after the load
  // show that both were dropped along with the old root.
  buildSample(doc);
  doc.Load(QString(), QStringLiteral("<Other><A/></Other>"));
  EXPECT_EQ(doc.RootElement().Name(), QStringLiteral("Other"));
  EXPECT_EQ(doc.RootElement().Children().Count(), 1);
  EXPECT_EQ(doc.DocumentElements().Count(), 0);
  EXPECT_EQ(doc.Comments().Count(), 0);
  // Clear leads back to the state of a new document: a root that exists but has no name and no
  // children.
  doc.Clear();
  EXPECT_EQ(doc.RootElement().Name(), QString());
  EXPECT_EQ(doc.RootElement().Children().Count(), 0);
}

TEST(XmlDoc, RefusesToWriteWhatIsNotWellFormed) {
  // The tree accepts these steps, and the refusal comes from XML(). Code that builds a tree must
  // therefore expect the error when writing, not at the call that set the bad name.
  const struct {
    const char* what;
    void (*build)(XmlDoc&);
  } cases[] = {
      {"unnamed root", [](XmlDoc&) {}},
      {"name with a blank", [](XmlDoc& d) { d.RootElement().setName(QStringLiteral("My Schedule")); }},
      {"name that closes an instruction",
       [](XmlDoc& d) {
         // Written as it stands, the "?>" in this name would end the instruction that carries the
         // element, and the rest would spill into the document.
         d.RootElement().setName(QStringLiteral("r"));
         d.DocumentElements().Add(QStringLiteral("P?>"), QString());
       }},
      {"duplicate attribute",
       [](XmlDoc& d) {
         d.RootElement().setName(QStringLiteral("r"));
         d.RootElement().Attributes().Add(QStringLiteral("a"), QStringLiteral("1"));
         // Add doesn't look for an attribute of the same name, so the second "a" goes into the
         // tree and the write has to find it.
         d.RootElement().Attributes().Add(QStringLiteral("a"), QStringLiteral("2"));
       }},
  };
  for (const auto& c : cases) {
    XmlDoc doc;
    c.build(doc);
    EXPECT_THROW(doc.XML(), mv::MvError) << c.what;
  }
  XmlDoc doc;
  // Comments are checked earlier than names: "--" may not occur inside an XML comment, and Add
  // refuses it at once.
  EXPECT_THROW(doc.Comments().Add(QStringLiteral("a -- b"), true), mv::MvError);
}

// A chain of nested elements, each the only child of the one above.
QString nestedText(int depth) {
  return QStringLiteral("<e>").repeated(depth) + QStringLiteral("</e>").repeated(depth);
}

// Asking for child 0 of an element without children gives a null element, which ends the walk. It
// is a loop and not a recursion, so a depth of 100000 costs no stack.
int depthOf(const XmlDoc& doc) {
  int depth = 0;
  for (XmlElement e = doc.RootElement(); !e.isNull(); e = e.Children()[0]) ++depth;
  return depth;
}

TEST(XmlDoc, DeepNestingIsWrittenInTextLinearInItsDepth) {
  // Indenting every line by its depth asked for some 20 GB here.
  constexpr int kDepth = 100000;
  // Two blanks a level on an opening and a closing line for each level would come to 4 × (0 + 1 +
  // … + 99999), about 20,000,000,000 blanks. With the indent capped, the size grows only in step
  // with the depth.
  XmlDoc doc;
  doc.Load(QString(), nestedText(kDepth));
  const QString text = doc.XML();
  // The longest possible line is the deepest indent plus the four characters of "</e>". The bound
  // then allows two such lines per level, one line break each, and 100 characters for the
  // declaration.
  const int widestLine = 2 * XmlDoc::kMaxIndentDepth + int(qstrlen("</e>"));
  EXPECT_LE(text.size(), 100 + 2 * kDepth * (widestLine + 1));

  // Shallow lines keep their indent; deeper ones stay at the deepest.
  const QStringList lines = text.split(u'\n');
  for (int level : {0, 1, XmlDoc::kMaxIndentDepth - 1, XmlDoc::kMaxIndentDepth, XmlDoc::kMaxIndentDepth + 1, 5000}) {
    const QString& line = lines[level + 1];  // after the declaration
    EXPECT_EQ(line, QString(2 * std::min(level, XmlDoc::kMaxIndentDepth), u' ') + QStringLiteral("<e>")) << level;
  }

  XmlDoc again;
  again.Load(QString(), text);
  EXPECT_EQ(depthOf(again), kDepth);
  EXPECT_EQ(again.XML(), text);
}

TEST(XmlDoc, CommentHoldingInstructionEndInADocumentElementSavesAndLoadsAgain) {
  // An older file: "Properties" as a plain element beside the root, holding such a comment.
  const QString old = QStringLiteral(
      "<Properties ViewMode=\"9\">x ?&gt; y<!-- a ?> b &amp; c > d --></Properties>"
      "<MvSchedule><ScheduleItems/></MvSchedule>");
  // In a text the ">" of "?>" can be written as "&gt;", but a comment has no such escape, and its
  // "?>" would end the instruction around "Properties" too early. The whole element is therefore
  // escaped once more and written under a target of its own.
  XmlDoc doc;
  doc.Load(QString(), old);
  const QString text = doc.XML();
  EXPECT_TRUE(text.contains(XmlDoc::kEscapedDocumentElementTarget)) << qPrintable(text);
  EXPECT_EQ(text.count(QStringLiteral("?>")), 2) << qPrintable(text);  // the declaration's and its own

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("saved.xml"));
  doc.Save(path);
  XmlDoc again;
  again.Load(path);
  EXPECT_EQ(again.XML(), text);
  EXPECT_EQ(again.RootElement().Name(), QStringLiteral("MvSchedule"));
  ASSERT_EQ(again.DocumentElements().Count(), 1);
  const XmlElement props = again.DocumentElements()[0];
  EXPECT_EQ(props.Attributes().Item(QStringLiteral("ViewMode")).Text(), QStringLiteral("9"));
  // Two layers of escaping must come off in the right order: one too few would leave "&gt;" in
  // this text.
  EXPECT_EQ(props.Text(), QStringLiteral("x ?> y"));

  // Without such a comment the instruction stays as it always was.
  XmlDoc plain;
  // The "?>" in the attribute and in the text are both written with "&gt;", so they do not call
  // for the escaped form. Only a comment does.
  plain.Load(QString(), QStringLiteral("<P a=\"?>\">?&gt;<!-- fine --></P><r><c/></r>"));
  EXPECT_TRUE(plain.XML().contains(QStringLiteral("<?mv-document-element <P a=\"?&gt;\">?&gt;<!-- fine --></P>?>")))
      << qPrintable(plain.XML());
}

TEST(XmlDoc, RefusesMalformedUtf8AndKeepsOldTree) {
  // In UTF-8, E9 opens a sequence of three bytes, E2 82 lacks its third, FE and FF don't occur at
  // all, C0 AF is a two-byte form of "/", and ED A0 80 encodes the surrogate U+D800. The two
  // references are plain ASCII but name no character, and are reported in the same words.
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"stray byte in a text", QByteArray("<r><Notes>caf\xE9</Notes></r>")},
      {"cut sequence in an attribute", QByteArray("<r a=\"\xE2\x82\"/>")},
      {"two attribute names that both read as U+FFFD", QByteArray("<r n\xFE=\"1\" n\xFF=\"2\"/>")},
      {"overlong slash in an element name", QByteArray("<r\xC0\xAF/>")},
      {"encoded surrogate in a comment", QByteArray("<!-- \xED\xA0\x80 --><r/>")},
      {"reference to a surrogate", QByteArray("<r>&#xD800;</r>")},
      {"reference beyond Unicode", QByteArray("<r a=\"&#x110000;\"/>")},
      {"stray byte inside a document-level element",
       QByteArray("<?mv-document-element <P a=\"\xFF\"/>?><r/>")},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bad.xml"));
  for (const auto& c : cases) {
    writeAll(path, c.bytes);
    XmlDoc doc;
    doc.RootElement().setName(QStringLiteral("Kept"));
    QString why;
    try {
      doc.Load(path);
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const mv::MvError& e) {
      why = e.Description();
    }
    // The reason is checked, not just the throw: the two attribute names, for example, must be
    // refused for their bytes and not for a name used twice.
    EXPECT_TRUE(why.contains(QStringLiteral("malformed UTF-8"))) << c.what << ": " << qPrintable(why);
    EXPECT_EQ(doc.RootElement().Name(), QStringLiteral("Kept")) << c.what;
  }
  // The place is named.
  writeAll(path, "<r><Notes>caf\xE9</Notes></r>");
  XmlDoc doc;
  QString why;
  raisedDescription([&] { doc.Load(path); }, &why);
  // "<r>" takes 3 bytes and "<Notes>" 7, so offset 10 is where the text begins; the stray byte
  // itself is three further on.
  EXPECT_TRUE(why.contains(QStringLiteral("in element \"Notes\" near offset 10"))) << qPrintable(why);

  // Other encodings a file declares are still read.
  writeAll(path, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9</r>");
  // The same byte E9 is a whole character in the declared encoding. The UTF-8 check must therefore
  // not be applied to input in another one.
  doc.Load(path);
  EXPECT_EQ(doc.RootElement().Text(), QStringLiteral("café"));
}

// A well-formed UTF-8 input spares the check of each node only where no reference could write
// what is no character: every outcome is the one of the full check, from text and from a file (in
// UTF-8, and in UTF-16, which the parser converts before it reads the references).
TEST(XmlDoc, CharacterReferencesAndRefusalsAreTheSameFromTextAndFile) {
  // 55296 is D800 in hexadecimal and 1114112 is 110000, one past the last character. 4294967296
  // and 0x100000000 are both 2 to the power of 32, which a 32-bit count turns into 0, so checking
  // the digits for zeros alone would miss them.
  const struct {
    const char* what;
    const char* bytes;
    QString text;              // the root's text when read
    const char* refusedWith;  // null: must load
  } cases[] = {
      {"references of every width", "<r>a&#13;b&#x41;&#233;&#x1F600;</r>", QStringLiteral("a\rbA\u00e9\U0001F600"),
       nullptr},
      {"the characters beside the surrogates and the last one", "<r>&#xD7FF;&#xE000;&#x10FFFF;</r>",
       QString::fromUcs4(std::array<char32_t, 3>{0xD7FF, 0xE000, 0x10FFFF}.data(), 3), nullptr},
      {"no reference: an uppercase X or no semicolon", "<r>&#X41;&#65</r>", QStringLiteral("&#X41;&#65"), nullptr},
      {"a surrogate after a good reference", "<r>&#13;&#xD800;</r>", {}, "malformed UTF-8"},
      {"a surrogate written in decimal", "<r>&#55296;</r>", {}, "malformed UTF-8"},
      {"a surrogate behind many zeros", "<r>&#x0000000D800;</r>", {}, "malformed UTF-8"},
      {"past Unicode in an attribute", "<r a=\"&#1114112;\"/>", {}, "malformed UTF-8"},
      // pugixml writes a NUL, and every text ended there.
      {"zero", "<r>a&#0;b</r>", {}, "a reference to the character U+0000, which no text can hold, in element \"r\""},
      {"zero behind zeros", "<r><s>a&#00;b</s></r>", {}, "U+0000, which no text can hold, in element \"s\" near offset 7"},
      {"zero in hexadecimal", "<r><s/>&#x0000;</r>", {}, "U+0000, which no text can hold, in element \"r\""},
      {"a number that wraps around to zero", "<r>&#4294967296;&#x100000000;</r>", {}, "U+0000"},
      {"zero in an attribute", "<r><s a='x' b=\"&#0;\"/></r>", {}, "U+0000, which no text can hold, in element \"s\""},
      {"zero in a document-level element", "<?mv-document-element <P a=\"&#0;\"/>?><r/>", {}, "U+0000"},
      {"zero in an escaped document-level element", "<?mv-escaped-document-element <P a=\"&amp;#0;\"/>?><r/>", {},
       "U+0000"},
      {"zero where the parser leaves it as it stands",
       "<!-- &#0; --><r a=\"&amp;#0;\"><![CDATA[&#0;]]><?pi &#0;?>&#0</r>", QStringLiteral("&#0;"), nullptr},
      {"an attribute named twice in the declaration", "<?xml version=\"1.0\" version=\"1.0\"?><r>&#13;</r>", {},
       "two attributes named \"version\""},
      {"an attribute named twice deep down", "<r><c><d b=\"1\" a=\"2\" b=\"3\"/></c></r>", {},
       "element \"d\" holds two attributes named \"b\""},
      {"a document type", "<!DOCTYPE r><r>&#13;</r>", {}, "document type declarations"},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("refs.xml"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // 0 loads the text directly, 1 a file with the same bytes, and 2 a file in UTF-16. All three
    // must end alike, since the bytes reach the reference check by different ways.
    for (const int from : {0, 1, 2}) {
      const bool fromFile = from > 0;
      if (from == 1) writeAll(path, QByteArray(c.bytes));
      // Made anew in each pass because an encoder keeps state: the byte order mark is written at
      // the start of its output only, and a reused one would leave it out of the next file.
      QStringEncoder utf16le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
      if (from == 2) writeAll(path, utf16le(QString::fromUtf8(c.bytes)));
      XmlDoc doc;
      const auto load = [&] { fromFile ? doc.Load(path) : doc.Load(QString(), QString::fromUtf8(c.bytes)); };
      if (!c.refusedWith) {
        ASSERT_NO_THROW(load()) << from;
        // Where the root holds several pieces of text, this is the first: in the case with a CDATA
        // section it is "&#0;", unchanged.
        EXPECT_EQ(doc.RootElement().Text(), c.text) << from;
        continue;
      }
      QString why;
      raisedDescription(load, &why);
      EXPECT_TRUE(why.contains(QLatin1String(c.refusedWith))) << from << ": " << qPrintable(why);
    }
  }
}

// The length is passed along, so a zero unit is kept as part of the text instead of ending it. The
// units are copied, so the list need not outlive the call.
QString utf16(std::initializer_list<char16_t> units) {
  return QString(reinterpret_cast<const QChar*>(units.begin()), qsizetype(units.size()));
}

// pugixml takes a text up to its first NUL and UTF-8 has nothing for half of a surrogate pair: a
// text holding either was written cut at the NUL, or with a "?" for the half, and the save said it
// was done. The document refuses to be written, with the element, the character and the text
// ahead of it, and a file it was to replace stays as it was. Every other text is written and
// read back as it was, control characters included.
TEST(XmlDoc, ATextNoFileKeepsStopsTheWriteInsteadOfBeingCut) {
  const QString longAscii(300, u'a');
  // The message quotes at most forty characters ahead of the bad one. In the long case these are
  // 39 times "a" and the line break, shown as a blank, with "…" for the part left out.
  const struct {
    const char* what;
    QString text;
    QString refused;  // what the message says of it; empty: written and read back
  } cases[] = {
      {"control characters, U+FFFE and U+FFFF", utf16({1, u'\t', 0x1F, 0x7F, 0xFFFE, 0xFFFF, u'\r', u'\n'}), {}},
      {"a pair", QString::fromUtf8("\U0001F389"), {}},
      {"long", longAscii + QString::fromUtf8("\u00e9"), {}},
      {"NUL inside", utf16({u'A', u'b', 0, u'c'}), "after \"Ab\" it holds the character U+0000"},
      {"NUL first", utf16({0, u'c'}), "it begins with the character U+0000"},
      // The forty characters ahead of it, on one line.
      {"NUL in a long text", longAscii + utf16({u'\n', 0}),
       QStringLiteral("after \"…%1 \" it holds the character U+0000").arg(QString(39, u'a'))},
      {"lone high surrogate", utf16({u'x', 0xD83C, u'y'}), "after \"x\" it holds the character U+D83C"},
      {"high surrogate at the end", utf16({u'x', 0xD83C}), "the character U+D83C"},
      {"lone low surrogate", utf16({0xDF89}), "it begins with the character U+DF89"},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("kept.xml"));
  for (const auto& c : cases) {
    // Attributes and element texts hold the same rule and must give the same message, which names
    // "Subject" in both cases.
    for (const bool attribute : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (attribute ? " in an attribute" : " in a text"));
      XmlDoc doc;
      doc.RootElement().setName(QStringLiteral("r"));
      XmlElement item = doc.RootElement().Children().Add(QStringLiteral("Item"));
      if (attribute)
        item.Attributes().Add(QStringLiteral("Subject"), c.text);
      else
        item.Children().Add(QStringLiteral("Subject"), c.text);
      if (c.refused.isEmpty()) {
        doc.Save(path);
        XmlDoc back;
        back.Load(path);
        const XmlElement read = back.RootElement().Children()[0];
        EXPECT_TRUE((attribute ? read.Attributes()[0].Text() : read.Children()[0].Text()) == c.text);
        continue;
      }
      // Needed in each refused case, because the accepted cases before it saved their own
      // documents to this path.
      writeAll(path, "old content");
      QString why;
      raisedDescription([&] { doc.Save(path); }, &why);
      EXPECT_TRUE(why.startsWith(QStringLiteral("The text of \"Subject\" can not be saved: "))) << qPrintable(why);
      EXPECT_TRUE(why.contains(c.refused)) << qPrintable(why);
      EXPECT_TRUE(why.endsWith(QStringLiteral(", which no file can hold."))) << qPrintable(why);
      // The refusal must come before the target is replaced: a user whose save fails still has the
      // previous file.
      EXPECT_EQ(readAll(path), QByteArray("old content"));
      QString again;
      // XML() and Save() must refuse with the same words, so it makes no difference to the user
      // which one a caller goes through.
      raisedDescription([&] { doc.XML(); }, &again);
      EXPECT_EQ(again, why);
    }
  }
  XmlDoc doc;
  QString why;
  // A comment is refused when it is added and not when it is written, with a message of its own
  // that quotes no text.
  raisedDescription([&] { doc.Comments().Add(utf16({u' ', 0xDC00, u' '})); }, &why);
  EXPECT_EQ(why, QStringLiteral("An XML comment can not hold the character U+DC00."));
}

TEST(XmlDoc, RefusesAnElementNamingAnAttributeTwice) {
  XmlDoc doc;
  QString why;
  raisedDescription([&] { doc.Load(QString(), QStringLiteral("<r><c a=\"1\" b=\"2\" a=\"3\"/></r>")); }, &why);
  // Both names have to appear, the element's and the attribute's, so that the place can be found
  // in a large file. The "b" between the two shows that they need not be neighbours.
  EXPECT_TRUE(why.contains(QStringLiteral("element \"c\" holds two attributes named \"a\""))) << qPrintable(why);
}

TEST(XmlDoc, FailedSaveLeavesOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("kept.xml"));
  writeAll(path, "old content");
  XmlDoc doc;
  doc.RootElement().setName(QStringLiteral("New"));
  {
    // No file may grow past a few bytes: the write fails even for a privileged user.
    const FileSizeLimit full(8);
    // Eight bytes are fewer than the XML declaration alone takes, so the save can't finish. The
    // limit ends with this block, before the later save that has to succeed.
    EXPECT_THROW(doc.Save(path), mv::MvError);
  }
  EXPECT_EQ(readAll(path), QByteArray("old content"));
  // Hidden files are listed too: a failed save may not leave a half-written file of another name
  // beside the old one.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.xml")});

  XmlDoc unnamed;  // an unwritable tree does not touch the file either
  EXPECT_THROW(unnamed.Save(path), mv::MvError);
  EXPECT_EQ(readAll(path), QByteArray("old content"));

  const QString good = dir.filePath(QStringLiteral("good.xml"));
  writeAll(good, "old content");
  // The document whose save failed is used again here: the failure must not have harmed the tree,
  // and an existing file must be replaced.
  doc.Save(good);
  EXPECT_TRUE(readAll(good).contains("<New/>"));
}

}  // namespace

namespace {

// What a parse with these hints makes of the bytes.
std::string parseOutcome(QByteArray bytes, unsigned hints) {
  // Parsing in place changes the buffer, so bytes is taken by value and each run starts from an
  // untouched copy. The leading :: is needed to reach the shared helper, which this function's own
  // name would otherwise hide.
  return ::parseOutcome([&] {
    return mv::xml::parseInPlace(bytes.data(), size_t(bytes.size()), pugi::encoding_auto, mv::xml::kParseFlags, true,
                                 hints);
  });
}

}  // namespace

// Markup that cannot hold a fault on an element leaves only the top-level nodes to check; what
// the scan cannot vouch for is checked node by node. Either way the outcome is the full check's.
TEST(XmlDoc, TopLevelCheckGivesWhatTheFullCheckGives) {
  // everyNode is true in several cases without a fault, such as two attributes written in a
  // comment: the scan may send a good tree to the full check, but must not pass over an element
  // that repeats a name. Faults in a top-level declaration or in the bytes can stay false, because
  // other checks find them.
  const struct {
    const char* what;
    const char* bytes;
    bool everyNode;  // whether the scan leaves the tree to be checked node by node
  } cases[] = {
      {"a schedule's shape", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><a>1</a><b/><c></c></r>", false},
      {"a document-level element with attributes and a comment ahead of the root",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<?mv-document-element <P ViewMode=\"9\" Inc=\"15\"/>?>\n<!-- c -->\n"
       "<r version=\"1\"><a>x</a></r>",
       false},
      {"sums in a text", "<r><n>1+1=2, 2+2=4 \"quoted\"</n></r>", false},
      {"the declaration names an attribute twice", "<?xml version=\"1.0\" version=\"1.0\"?><r/>", false},
      {"a second declaration names one twice", "<?xml version=\"1.0\"?><?xml version=\"1\" version=\"1\"?><r/>",
       false},
      {"a declaration inside the root", "<r><?xml version=\"1\" version=\"2\"?></r>", true},
      {"a comment left open", "<!-- x", true},
      {"an element names an attribute twice", "<r><c a=\"1\" b=\"2\" a=\"3\"/></r>", true},
      {"in single quotes", "<r><c a='1' a='2'/></r>", true},
      {"two elements of one attribute each", "<r a=\"1\"><c b=\"2\"/></r>", true},
      {"a quote between two sums", "<r><n>a=\"b\" c=\"d\"</n></r>", true},
      {"a document type", "<!DOCTYPE r><r/>", true},
      {"a document type after the declaration and a comment", "<?xml version=\"1.0\"?><!-- c --><!DOCTYPE r><r/>",
       true},
      {"a document type written in a CDATA section", "<r><![CDATA[<!DOCTYPE x>]]></r>", true},
      {"attributes written in a comment", "<r><!-- <a x=\"1\" y=\"2\"> --></r>", true},
      {"an end of instruction in the declaration's value", "<?xml version=\"?>\" encoding=\"x\"?><r a=\"1\" a=\"2\"/>",
       true},
      {"a top-level element beside the root", "<P a=\"1\" b=\"1\"/><r><c/></r>", true},
      {"malformed UTF-8", "<r>\xFF</r>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray bytes(c.bytes);
    // The first check pins down which way is taken, the second that the way makes no difference.
    // Without the first, a scan that always asked for the full check would pass unnoticed.
    EXPECT_EQ(mv::xml::markupMayHoldTreeFaults(bytes.constData(), size_t(bytes.size())), c.everyNode);
    EXPECT_EQ(parseOutcome(bytes, mv::xml::kNoHint), parseOutcome(bytes, mv::xml::kCheckEveryNode));
  }
}

// A text load leaves out the scan for malformed UTF-8: what QString::toUtf8 gives is well-formed,
// a lone surrogate included.
TEST(XmlDoc, TextLoadWithoutUtf8ScanGivesWhatTheScanGives) {
  const QString cases[] = {
      QStringLiteral("<r>Gr\u00f6\u00dfe \U0001F600</r>"),
      QStringLiteral("<r>a") + QChar(0xD800) + QStringLiteral("b</r>"),
      QStringLiteral("<r a=\"") + QChar(0xDC00) + QStringLiteral("\"/>"),
      QStringLiteral("<r>") + QChar(0xD83D),
      QStringLiteral("<r>&#xD800;</r>"),
  };
  for (const QString& text : cases) {
    SCOPED_TRACE(text.toStdString());
    const QByteArray bytes = text.toUtf8();
    // The premise of leaving out the scan. If toUtf8 could give malformed bytes, the kValidUtf8
    // hint in the next check would be a false promise to the parser.
    EXPECT_TRUE(bytes.isValidUtf8());
    // The last case is well-formed as bytes and still refers to a surrogate, so the hint may spare
    // the scan of the bytes but not the check of the references.
    EXPECT_EQ(parseOutcome(bytes, mv::xml::kValidUtf8), parseOutcome(bytes, mv::xml::kCheckEveryNode));
  }
}

// An element's text is read in one call into the parser's library: it must be the text that
// pugixml's own text() gives, whatever comes ahead of it in the element.
TEST(XmlDoc, ElementTextIsWhatThePugixmlTextGives) {
  // Each child puts something else ahead of its text or in place of it: nothing, CDATA, an empty
  // CDATA section, a comment, an element or an instruction. In "two" the text is split, and
  // pugixml's text() gives just the first part, "p".
  const QByteArray xml(
      "<r><e/><t>x</t><c><![CDATA[a<b]]></c><ec><![CDATA[]]>after</ec><ce><!--c-->y</ce><k><i/>z</k>"
      "<two>p<i/>q</two><ws> </ws><ref>&#13;&amp;</ref><ep><?pi?>w</ep></r>");
  XmlDoc doc;
  doc.Load(QString(), QString::fromUtf8(xml));
  pugi::xml_document plain;
  // Parsed with the flags XmlDoc's parser uses, since other flags could drop blanks or comments
  // and give a tree that doesn't match child for child.
  ASSERT_TRUE(plain.load_buffer(xml.constData(), size_t(xml.size()), mv::xml::kParseFlags, pugi::encoding_utf8));
  pugi::xml_node expected = plain.document_element().first_child();
  int count = 0;
  for (const XmlElement& child : doc.RootElement().Children()) {
    // Stops if pugixml's tree runs out first; from there on the two walks would no longer stand on
    // the same element.
    ASSERT_TRUE(expected);
    SCOPED_TRACE(expected.name());
    EXPECT_EQ(child.Text(), QString::fromUtf8(expected.text().get()));
    EXPECT_EQ(child.TextView(), QUtf8StringView(expected.text().get()));
    expected = expected.next_sibling();
    ++count;
  }
  // Guards the loop itself: with no children found, none of the checks inside it would have run.
  EXPECT_EQ(count, 10);
  // Elements made by Add, with and without a text.
  XmlDoc made;
  XmlList<XmlElement> children = made.RootElement().Children();
  EXPECT_EQ(children.Add(QStringLiteral("a")).Text(), QString());
  EXPECT_EQ(children.Add(QStringLiteral("b"), QStringLiteral("text")).Text(), QStringLiteral("text"));
  // An element that belongs to no document can still be asked for its text and gives an empty one.
  EXPECT_EQ(XmlElement().Text(), QString());
}
