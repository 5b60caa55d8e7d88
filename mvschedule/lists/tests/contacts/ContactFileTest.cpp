/*
 * Checks how contacts are written as XML and read back, through text in memory, files on disk,
 * files dropped on the control and the temp file used by a drag. Most tests fill the collection,
 * export or write a file by hand, import it and compare the collection, the return value and the
 * start and done events. CXMLContactParameters carries the source or target and the options into
 * each call, and carries the exported text back out. Files go into a temporary folder that belongs
 * to the one test, so tests share no files through it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "mvschedule/lists/tests/contacts/ContactsFixture.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/xml/CXMLContactParameters.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "mvschedule/model/common/Globals.h"
#include "platform/MvError.h"
#include "platform/OleDate.h"

namespace {

class ContactFileTest : public ContactsFixture {
 protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  // Replaces the whole content, as WriteOnly truncates an existing file. The QFile is closed at
  // the end of the scope, so the bytes are on disk for the next step. A failed open ends this
  // helper but not the calling test.
  static void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Gives an empty array both for an empty file and for one that cannot be opened, so callers
  // compare with content that is not empty.
  static QByteArray read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Lists the names of the root's direct children in document order, which lets a test check the
  // order and the absence of fields without comparing values. The path argument stays empty
  // because the XML comes as text.
  QStringList childNames(const QString& xml) {
    XmlDoc doc;
    doc.Load(QString(), xml);
    QStringList names;
    for (const XmlElement& child : doc.RootElement().Children()) names << child.Name();
    return names;
  }
  // Plain import from a file with the other parameters at their defaults; the result is what
  // ImportXML returns.
  bool importFile(const QString& file) {
    CXMLContactParameters p;
    p.setFileName(file);
    return control.ImportXML(&p);
  }

  // Removed with its content when the fixture is destroyed, so files left by a test need no
  // cleanup.
  QTemporaryDir dir;
};

TEST_F(ContactFileTest, ContactElementWritesItsFieldsInOrderAndOnlyWhenSet) {
  auto c = CContactEl::create();
  c->setNameLast("Berg");
  c->setPhoneMobile("555");
  // HeaderOnly, ItemData and UniqueKey appear although nothing set them, while text fields appear
  // only when they hold something.
  EXPECT_EQ(childNames(c->GetXML()), QStringList({"HeaderOnly", "NameLast", "PhoneMobile", "ItemData", "UniqueKey"}));
  c->setPhoneHome("556");
  // Setting a field back to empty takes its element out of the file again, so PhoneMobile is gone
  // from the second list.
  c->setPhoneMobile("");
  c->setChildren("two");  // never saved
  c->ExtraProperties()->Add("Source", "web");
  EXPECT_EQ(childNames(c->GetXML()),
            QStringList({"HeaderOnly", "NameLast", "PhoneHome", "ItemData", "UniqueKey", "ExtraProperties"}));
}

TEST_F(ContactFileTest, ExportToTextIsTheWholeDocument) {
  auto c = col().Add("Ann", "", "Berg");
  // A fixed key makes the exported text predictable; it turns up as 42 in the UniqueKey element
  // below.
  c->setUniqueKey(42);
  c->setEmail("ann@example.com");
  // With no file name set, the export goes into XMLString.
  CXMLContactParameters p;
  QSignalSpy start(&control, &Contacts::XMLExportStart), done(&control, &Contacts::XMLExportDone);
  ASSERT_TRUE(control.ExportXML(p));
  const QString expected = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- This is a MvContact saved file. -->\n"
      "<MvContact version=\"%1\">\n"
      "  <Contacts>\n"
      "    <ExtraFields/>\n"
      "    <Contact>\n"
      "      <Email>ann@example.com</Email>\n"
      "      <HeaderOnly>False</HeaderOnly>\n"
      "      <NameFirst>Ann</NameFirst>\n"
      "      <NameLast>Berg</NameLast>\n"
      "      <ItemData>0</ItemData>\n"
      "      <UniqueKey>42</UniqueKey>\n"
      "    </Contact>\n"
      "  </Contacts>\n"
      "</MvContact>\n")
                               .arg(Globals::GetVersionNumber());
  // Compared as std::string so that a mismatch is printed as readable text.
  EXPECT_EQ(p.XMLString().toStdString(), expected.toStdString());
  EXPECT_EQ(start.count(), 1);
  EXPECT_EQ(done.count(), 1);
}

TEST_F(ContactFileTest, ExportWritesAPrivateFileAndKeepsAnExistingOneWithoutOverwrite) {
  col().Add("Ann", "", "Berg");
  const QString file = path("out.xml");
  CXMLContactParameters p;
  p.setFileName(file);
  ASSERT_TRUE(control.ExportXML(p));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  // The mask drops the file type bits and keeps the permissions: 0600 is read and write for the
  // owner and nothing for group and others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  write(file, "old");
  QSignalSpy start(&control, &Contacts::XMLExportStart), done(&control, &Contacts::XMLExportDone);
  // The same parameters are used again, now with the file present. A refused export returns false
  // and leaves "old" in place, yet still raises the start and done events once each, so a host
  // that waits for the end is not left hanging.
  EXPECT_FALSE(control.ExportXML(p));
  EXPECT_EQ(read(file), "old");
  EXPECT_EQ(start.count(), 1);
  EXPECT_EQ(done.count(), 1);
  p.setOverwrite(true);
  EXPECT_TRUE(control.ExportXML(p));
  EXPECT_TRUE(read(file).contains("Berg"));
}

TEST_F(ContactFileTest, ExportNeverWritesThroughALink) {
  col().Add("Ann", "", "Berg");
  const QString target = path("target.txt");
  write(target, "keep");
  ASSERT_TRUE(QFile::link(target, path("link.xml")));
  CXMLContactParameters p;
  p.setFileName(path("link.xml"));
  // Overwriting is allowed on purpose: the refusal must come from the link itself and not from the
  // check for an existing file. Following the link would replace "keep" in the target.
  p.setOverwrite(true);
  EXPECT_FALSE(control.ExportXML(p));
  expectedBoxes = 1;
  EXPECT_EQ(read(target), "keep");
  EXPECT_TRUE(QFileInfo(path("link.xml")).isSymLink());
}

TEST_F(ContactFileTest, ImportOfTextIsParsedInMemoryWithPairedEvents) {
  auto c = col().Add("Ann", "", "Berg");
  CXMLContactParameters out;
  ASSERT_TRUE(control.ExportXML(out));
  col().Clear();
  // A temp folder of its own: other test programs running beside this one write into the shared one.
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QByteArray oldTemp = qgetenv("TMPDIR");
  // Asked separately because qgetenv returns an empty array both for an unset variable and for an
  // empty one, and the two have to be restored differently.
  const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(temp.path()));
  // Runs on every way out of the test, including a failed ASSERT, which returns early. It is
  // declared after the folder and so runs before the folder is deleted, and TMPDIR never points at
  // a removed folder.
  const auto restore = qScopeGuard([&] { hadTemp ? qputenv("TMPDIR", oldTemp) : qunsetenv("TMPDIR"); });
  // Listed after TMPDIR was changed, because QDir::tempPath reads that variable. An import that
  // left a temp file behind would make the later listing differ.
  const QStringList before = QDir(QDir::tempPath()).entryList(QDir::Files);
  CXMLContactParameters in;
  in.setXMLString(out.XMLString());
  QSignalSpy start(&control, &Contacts::XMLImportStart), done(&control, &Contacts::XMLImportDone);
  EXPECT_TRUE(control.ImportXML(&in));
  EXPECT_EQ(start.count(), 1);
  EXPECT_EQ(done.count(), 1);
  EXPECT_EQ(col().Count(), 1);
  EXPECT_EQ(QDir(QDir::tempPath()).entryList(QDir::Files), before);
  // The same text twice doubles the contacts; each copy keeps to its sorted place with its own key.
  EXPECT_TRUE(control.ImportXML(&in));
  ASSERT_EQ(col().Count(), 2);
  // Both imports read the same UniqueKey from the text, so the second contact has to be given
  // another one.
  EXPECT_NE(col().Item(1)->UniqueKey(), col().Item(2)->UniqueKey());
}

TEST_F(ContactFileTest, ImportTakesExactlyOneSourceAndReportsAMissingFile) {
  // The first case names no source, the second names both, and both are reported with the base
  // error number. The third names one file that does not exist and gets the file error. An empty
  // XML string counts as no text.
  struct Case {
    const char* file;
    const char* text;
    qint32 number;
  } cases[] = {
      {"", "", mv::MvError::kBase},
      {"x.xml", "<MvContact/>", mv::MvError::kBase},
      {"missing.xml", "", mv::MvError::kFileNotFound},
  };
  for (const Case& c : cases) {
    CXMLContactParameters p;
    if (*c.file) p.setFileName(path(c.file));
    p.setXMLString(c.text);
    try {
      control.ImportXML(&p);
      // Reached only if the import returned without throwing; the failure is recorded and the
      // remaining cases still run.
      ADD_FAILURE() << c.file;
    } catch (const mv::MvError& e) {
      EXPECT_EQ(e.Number(), c.number) << c.file;
    }
  }
  EXPECT_THROW(control.ImportXML(nullptr), mv::MvError);
}

TEST_F(ContactFileTest, RootNameInAnyCaseIsOneValidFileForVerifyAndImport) {
  write(path("lower.xml"), "<mvcontact><Contacts><Contact><NameLast>Berg</NameLast></Contact></Contacts></mvcontact>");
  CXMLContactParameters p;
  p.setFileName(path("lower.xml"));
  // Verifying returns the same verdict as an import but must leave the collection untouched, hence
  // the count of 0 before the real import.
  p.setVerifyOnly(true);
  EXPECT_TRUE(control.ImportXML(&p));
  EXPECT_EQ(col().Count(), 0);
  EXPECT_TRUE(importFile(path("lower.xml")));
  EXPECT_EQ(col().Count(), 1);
}

TEST_F(ContactFileTest, HostileFilesAreRefusedAndAddNothing) {
  const QString valid = "<MvContact><Contacts><Contact><NameLast>Berg</NameLast></Contact></Contacts></MvContact>";
  write(path("valid.xml"), valid.toUtf8());
  // The link leads to a valid contact file, so the link itself is the reason for the refusal and
  // not the content behind it.
  ASSERT_TRUE(QFile::link(path("valid.xml"), path("link.xml")));
  // Opening a pipe for reading normally blocks until someone writes to it, and nobody does here.
  // An import that simply opened it would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.xml")).constData(), 0600), 0);
  QDir(dir.path()).mkdir("folder.xml");
  {
    QFile big(path("big.xml"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 65 * 1024 * 1024 is 68157440 bytes. The qint64 cast makes the multiplication run in 64 bits.
    ASSERT_TRUE(big.resize(qint64(65) * 1024 * 1024));  // sparse: costs no disk
  }
  // The entity b stands for eight times the ten letters of a, so the name would expand to 80
  // characters. The structure is otherwise that of a contact file, which leaves the document type
  // with its entities as the reason to refuse it.
  write(path("dtd.xml"), "<?xml version=\"1.0\"?><!DOCTYPE MvContact [<!ENTITY a \"aaaaaaaaaa\">"
                         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><MvContact><Contacts><Contact>"
                         "<NameLast>&b;</NameLast></Contact></Contacts></MvContact>");
  // Well-formed and with the expected inner elements; only the root name is wrong.
  write(path("other.xml"), "<MvSchedule><Contacts><Contact><NameLast>x</NameLast></Contact></Contacts></MvSchedule>");
  // The length is given because the data starts with a zero byte, where a plain C string would
  // end: 3 bytes plus the 10 of "<MvContact" make 13.
  write(path("garbage.xml"), QByteArray("\x00\xff\xfe<MvContact", 13));
  write(path("truncated.xml"), "<MvContact><Contacts><Contact><NameLast>Berg");
  // 99999999999 is larger than 2147483647, the highest value a qint32 key can hold.
  write(path("badkey.xml"), "<MvContact><Contacts><Contact><UniqueKey>99999999999</UniqueKey></Contact></Contacts></MvContact>");
  struct Case {
    const char* file;
    int boxes;  // error boxes a refused file may show
  } cases[] = {{"link.xml", 0},  {"fifo.xml", 0},  {"folder.xml", 0},    {"big.xml", 0},
               {"dtd.xml", 0},   {"other.xml", 0}, {"garbage.xml", 0},   {"truncated.xml", 0}};
  for (const Case& c : cases) {
    // Verify and import must agree: a file that verification turns down must not get in through a
    // real import either.
    for (bool verify : {true, false}) {
      CXMLContactParameters p;
      p.setFileName(path(c.file));
      p.setVerifyOnly(verify);
      EXPECT_FALSE(control.ImportXML(&p)) << c.file << verify;
    }
    // The dropped-file route refuses them as well.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path(c.file))});
    control.setAllowDragFromFile(true);
    CXMLContactParameters dropped;
    dropped.setFileName(path(c.file));
    dropped.setItemKey("<Something>");
    EXPECT_FALSE(control.ImportXML(&dropped)) << c.file;
  }
  // Counted once after all cases, so a contact added by any of the refused files would show up
  // here.
  EXPECT_EQ(col().Count(), 0);
  // A key that does not fit is reported; the contact read so far stays, with a key of its own.
  EXPECT_TRUE(importFile(path("badkey.xml")));
  expectedBoxes = 1;
  EXPECT_EQ(col().Count(), 1);
}

TEST_F(ContactFileTest, BirthdayWithoutADateStaysEmpty) {
  auto none = col().Add("", "", "None");
  // Zero and empty text both mean that there is no date, and neither may come back as one after
  // the round trip.
  none->setBirthday("0");
  none->setAnniversary("");
  auto dated = col().Add("", "", "Dated");
  dated->setBirthday(Globals::DateText(mv::OleDate::fromDate(QDate(1980, 5, 17))));
  CXMLContactParameters out;
  ASSERT_TRUE(control.ExportXML(out));
  EXPECT_FALSE(out.XMLString().contains("<Birthday>0"));
  col().Clear();
  CXMLContactParameters in;
  in.setXMLString(out.XMLString());
  ASSERT_TRUE(control.ImportXML(&in));
  ASSERT_EQ(col().Count(), 2);
  // None was added first but stands second, because the collection is sorted by name and Dated
  // comes before it.
  EXPECT_EQ(col().Item(2)->NameLast(), "None");
  EXPECT_EQ(col().Item(2)->Birthday(), "");
  EXPECT_EQ(col().Item(2)->Anniversary(), "");
  // Compares day numbers and not text, so the date format does not matter: 17 May 1980 is day
  // 29358. A text that cannot be read becomes 0 and fails the comparison.
  EXPECT_EQ(Globals::ToDate(col().Item(1)->Birthday()).value_or(0), mv::OleDate::fromDate(QDate(1980, 5, 17)));
  // A file that says 0 reads as no date, never as 30 December 1899.
  CXMLContactParameters zero;
  zero.setXMLString("<MvContact><Contacts><Contact><NameLast>Z</NameLast><Birthday>0</Birthday></Contact></Contacts></MvContact>");
  ASSERT_TRUE(control.ImportXML(&zero));
  // Z sorts behind Dated and None and is therefore item 3. Going from its key back to its index
  // also checks that the lookup by key fits the new order.
  EXPECT_EQ(col().Item(col().GetUniqueIndex(col().Item(3)->UniqueKey()))->Birthday(), "");
}

TEST_F(ContactFileTest, ImportMergesFieldDefinitionsByNameAndMapsValuesByName) {
  // The control has Size, Color and the text below has Color, Shape, Size. Matching by position
  // would put "blue" into Size; matching by name must not.
  col().ExtraFields()->Add("Size", sdtNumber);
  col().ExtraFields()->Add("Color", sdtText);
  auto kept = col().Add("", "", "Kept");
  kept->ExtraFields()->Item(1)->setValue(7);
  kept->ExtraFields()->Item(2)->setValue("red");
  CXMLContactParameters in;
  in.setXMLString(
      "<MvContact><Contacts><ExtraFields>"
      "<ExtraField><DataType>0</DataType><Name>Color</Name></ExtraField>"
      "<ExtraField><DataType>0</DataType><Name>Shape</Name></ExtraField>"
      "<ExtraField><DataType>1</DataType><Name>Size</Name></ExtraField></ExtraFields>"
      "<Contact><NameLast>New</NameLast><ExtraFields>"
      "<ExtraField><Name>Color</Name><Value>blue</Value></ExtraField>"
      "<ExtraField><Name>Shape</Name><Value>round</Value></ExtraField>"
      "<ExtraField><Name>Size</Name><Value>3</Value></ExtraField>"
      "</ExtraFields></Contact></Contacts></MvContact>");
  ASSERT_TRUE(control.ImportXML(&in));
  ASSERT_EQ(col().ExtraFields()->Count(), 3);
  // Only Shape is new to the control, so it is appended as the third definition, and Size and
  // Color keep their places and the values already stored for Kept.
  EXPECT_EQ(col().ExtraFields()->Item(3)->Name(), "Shape");
  EXPECT_EQ(kept->ExtraFields()->Item("Size")->Value().toInt(), 7);
  EXPECT_EQ(kept->ExtraFields()->Item("Color")->Value().toString(), "red");
  // The insert position for "New" is used to find the contact in the sorted collection; the next
  // check makes sure that it really is the imported one.
  const auto added = col().Item(col().GetInsertIndex("New"));
  ASSERT_EQ(added->NameLast(), "New");
  EXPECT_EQ(added->ExtraFields()->Item("Size")->Value().toInt(), 3);
  EXPECT_EQ(added->ExtraFields()->Item("Color")->Value().toString(), "blue");
  EXPECT_EQ(added->ExtraFields()->Item("Shape")->Value().toString(), "round");
}

TEST_F(ContactFileTest, DroppedFilesImportEachContactUnlessTheHostCancelsIt) {
  CXMLContactParameters out;
  col().Add("", "", "Abel");
  col().Add("", "", "Berg");
  ASSERT_TRUE(control.ExportXML(out));
  col().Clear();
  write(path("two.qcf"), out.XMLString().toUtf8());
  write(path("not.txt"), "hello");
  control.setAllowDragFromFile(true);
  QStringList seen;
  // Called for each contact in the file, in file order. Refusing Abel must not stop Berg from
  // being read.
  QObject::connect(&control, &Contacts::BeforeDragFromFile, [&](std::shared_ptr<CContactEl> c, bool& cancel) {
    seen << c->NameLast();
    cancel = c->NameLast() == "Abel";
  });
  QSignalSpy after(&control, &Contacts::AfterDragFromFile);
  // Created after the export and watches imports only: a drop reports through the drag events and
  // raises no XMLImportStart.
  QSignalSpy start(&control, &Contacts::XMLImportStart);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path("two.qcf")), QUrl::fromLocalFile(path("not.txt"))});
  // Not every file is a contact file: nothing is read.
  EXPECT_EQ(deliver(surface(), &data, Qt::CopyAction | Qt::MoveAction, QPoint(50, 50)), Qt::IgnoreAction);
  EXPECT_EQ(col().Count(), 0);
  data.setUrls({QUrl::fromLocalFile(path("two.qcf"))});
  // Files are copied: the source keeps them.
  EXPECT_EQ(deliver(surface(), &data, Qt::CopyAction | Qt::MoveAction, QPoint(50, 50)), Qt::CopyAction);
  // Two names in total also show that the refused drop of both files never asked the host about a
  // contact.
  EXPECT_EQ(seen, QStringList({"Abel", "Berg"}));
  ASSERT_EQ(col().Count(), 1);
  EXPECT_EQ(col().Item(1)->NameLast(), "Berg");
  // One event for two contacts: the cancelled one is not reported as dropped.
  EXPECT_EQ(after.count(), 1);
  EXPECT_EQ(start.count(), 0);
}

// Every move of a drag over the control read the dropped file again (seconds per move for a large
// file). The verdict holds for the drag while the file keeps its size and time; a changed file is
// read again, and the next drag reads afresh.
TEST_F(ContactFileTest, DragOverReadsADroppedFileOnceWhileItIsUnchanged) {
  col().Add("", "", "Abel");
  CXMLContactParameters out;
  ASSERT_TRUE(control.ExportXML(out));
  col().Clear();
  const QString file = path("one.qcf");
  const QByteArray contacts = out.XMLString().toUtf8();
  write(file, contacts);
  control.setAllowDragFromFile(true);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(file)});
  const Qt::DropActions offered = Qt::CopyAction;
  const QPoint at(50, 50);
  {
    // The session lives in this block so that the drag ends at the brace; the kept verdict must
    // not reach the next session.
    mv::DragSession drag(surface(), &data, offered);
    ASSERT_EQ(drag.moveTo(at), Qt::CopyAction);
    // Same size and time, but no longer a contact file: the kept verdict stands.
    const QDateTime modified = QFileInfo(file).lastModified();
    // Writes new bytes and then puts the original modification time back, so that size is the only
    // thing that can reveal the change. The second open uses ReadWrite, which does not truncate
    // what was just written.
    auto rewrite = [&](const QByteArray& bytes) {
      write(file, bytes);
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    // Filled to exactly the old size with text that is no XML; a CopyAction can therefore only
    // come from the verdict already held.
    rewrite(QByteArray(contacts.size(), 'x'));
    EXPECT_EQ(drag.moveTo(at), Qt::CopyAction);
    // Another size: read again and refused.
    rewrite(QByteArray(contacts.size() + 1, 'x'));
    EXPECT_EQ(drag.moveTo(at), Qt::IgnoreAction);
    // A contact file again, same size and time as the one refused: refused for the rest of the
    // drag, read afresh by the next one.
    rewrite(contacts + ' ');
    EXPECT_EQ(drag.moveTo(at), Qt::IgnoreAction);
  }
  mv::DragSession next(surface(), &data, offered);
  EXPECT_EQ(next.moveTo(at), Qt::CopyAction);
}

TEST_F(ContactFileTest, TempFileCarriesAContactAndItsAnswer) {
  auto c = CContactEl::create();
  c->setNameFirst("Ann");
  c->setNameLast("Berg");
  c->setUniqueKey(77);
  // The line break has to survive the trip through the file unchanged.
  c->setNotes("line one\nline two");
  CTempFile source;
  ASSERT_FALSE(source.CreateTempFile(true).isEmpty());
  source.SaveContactTempFile(*c);
  // A second object opened by name alone plays the receiving side of a drag, sharing nothing with
  // the source but the file.
  CTempFile target;
  target.setFileName(source.FileName());
  const auto read = target.LoadContactTempFile();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Name(), "Berg, Ann");
  EXPECT_EQ(read->UniqueKey(), 77);
  EXPECT_EQ(read->Notes(), "line one\nline two");
  // The contact read from the file belongs to no collection yet.
  EXPECT_EQ(read->Parent(), nullptr);
  // The receiver leaves its answer first, and the source then gets true from its own call; the
  // order cannot be swapped.
  target.ConfirmTempFile(true, true);
  EXPECT_TRUE(source.ConfirmTempFile(false));
  // A path that is no drag temp file of ours is neither read nor answered.
  CTempFile stranger;
  stranger.setFileName(path("valid.xml"));
  // The content is a proper contact, so the refusal must come from the path and not from the data.
  write(path("valid.xml"), c->GetXML().toUtf8());
  EXPECT_EQ(stranger.LoadContactTempFile(), nullptr);
  expectedBoxes = 1;
}

}  // namespace
