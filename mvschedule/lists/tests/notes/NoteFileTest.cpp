/*
 * Tests how the notes control saves notes to XML, reads them back and accepts note files dropped
 * on it. An options object carries either a file name or the XML text, and the same object brings
 * exported text back to the caller. Most drop and import tests first export notes to get valid
 * input, then feed it back through ImportXML or a simulated drop. Checks cover the notes, the
 * list, the error boxes and the files on disk. Imports add to the notes already there, so some
 * tests clear both collection and list in between.
 */
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <csignal>
#include <sys/resource.h>

#include "mvschedule/lists/tests/notes/NotesFixture.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldEl.h"
#include "platform/MvError.h"

namespace {

class NoteFileTest : public NotesFixture {
 protected:
  // With no file name set, ExportXML leaves the document in the options, from where it is
  // returned.
  QString exportAll() {
    CXMLNoteParameters options;
    EXPECT_TRUE(control->ExportXML(options));
    return options.XMLString();
  }
  bool importText(const QString& xml) {
    CXMLNoteParameters options;
    options.setXMLString(xml);
    return control->ImportXML(options);
  }
  // The caller owns the returned object; the tests put it straight into a unique_ptr.
  static QMimeData* filesData(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
  }
};

TEST_F(NoteFileTest, AQnfFileReadsBackAnEqualNote) {
  addNotes({"Call the plumber"});
  auto note = notes().Item(1);
  note->setTag("home");
  note->setItemData(12);
  note->setLeft(1500);
  note->setWidth(3000);
  note->setHeight(2000);
  const QString path = outsideFolder() + "/one.qnf";
  CXMLNoteParameters out;
  out.setFileName(path);
  ASSERT_TRUE(control->ExportXML(out));
  // The file is readable and writable by its owner alone. Qt reports the owner's rights a second
  // time as User flags when the current user owns the file, hence four flags for two rights.
  EXPECT_EQ(QFileInfo(path).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

  Notes other;
  CXMLNoteParameters in;
  in.setFileName(path);
  ASSERT_TRUE(other.ImportXML(in));
  ASSERT_EQ(other.NoteCollection()->Count(), 1);
  auto back = other.NoteCollection()->Item(1);
  EXPECT_EQ(back->UniqueKey(), note->UniqueKey());
  EXPECT_EQ(back->Text(), note->Text());
  EXPECT_EQ(back->Tag(), "home");
  EXPECT_EQ(back->ItemData(), 12);
  // Top was never set, so it comes back as 0 beside the three values that were.
  EXPECT_EQ(QRect(back->Left(), back->Top(), back->Width(), back->Height()), QRect(1500, 0, 3000, 2000));
  EXPECT_EQ(other.ListView()->count(), 1);
  EXPECT_EQ(other.ListView()->item(0)->text(), "Call the plumber");
}

TEST_F(NoteFileTest, ExportToTextHoldsTheWholeDocument) {
  const QString xml = exportAll();
  EXPECT_TRUE(xml.contains("<!-- This is a MvNote saved file. -->"));
  EXPECT_TRUE(xml.contains("<MvNote version=\""));
  EXPECT_TRUE(xml.contains("<Notes>"));
  EXPECT_TRUE(xml.contains("<ExtraFields"));
  // The collection is empty here. The closing bracket in the pattern keeps it from matching the
  // Notes element that is present.
  EXPECT_FALSE(xml.contains("<Note>"));
}

TEST_F(NoteFileTest, ExportKeepsAnExistingFileUnlessOverwrite) {
  const QString path = writeFile("old.qnf", "old");
  CXMLNoteParameters options;
  options.setFileName(path);
  // An existing file is refused by default, and the refusal is a plain false, with the content
  // untouched.
  EXPECT_FALSE(control->ExportXML(options));
  EXPECT_EQ(contentOf(path), "old");
  options.setOverwrite(true);
  EXPECT_TRUE(control->ExportXML(options));
  EXPECT_TRUE(contentOf(path).contains("MvNote"));
}

TEST_F(NoteFileTest, AFailedExportLeavesTheOldFileWhole) {
  addNotes({"x"});
  // 20000 characters make the document far larger than the 4096 bytes allowed below, so the write
  // is sure to hit the limit.
  notes().Item(1)->setText(QString(20000, QChar('n')));
  const QString path = writeFile("old.qnf", "old content");
  CXMLNoteParameters options;
  options.setFileName(path);
  options.setOverwrite(true);
  // Writes beyond 4 KiB fail, so the new file cannot be completed.
  rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Passing the size limit raises SIGXFSZ, which ends the process by default. Ignored, it turns
  // into an ordinary write error that the export can report.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit drops; the hard limit stays, so the process may raise the soft one again
  // afterwards.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = control->ExportXML(options);
  // The limit holds for the whole process, so it is lifted before any check can write output of
  // its own.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(contentOf(path), "old content");
  EXPECT_EQ(prompt_.messageCount(), 1);
}

TEST_F(NoteFileTest, ImportArgumentErrorsReachTheCaller) {
  struct Case {
    QString fileName;
    QString xml;
    qint32 number;
  };
  // Giving no source and giving two sources are the same error. A file that does not exist has its
  // own number, 53.
  const Case cases[] = {
      {"", "", mv::MvError::kBase + 453},
      {outsideFolder() + "/a.qnf", "<MvNote/>", mv::MvError::kBase + 453},
      {outsideFolder() + "/missing.qnf", "", 53},
  };
  for (const Case& c : cases) {
    CXMLNoteParameters options;
    options.setFileName(c.fileName);
    options.setXMLString(c.xml);
    try {
      control->ImportXML(options);
      // Reached only when ImportXML returns normally; these errors must arrive as exceptions, not
      // as a false result.
      ADD_FAILURE() << "no error for " << c.fileName.toStdString();
    } catch (const mv::MvError& e) {
      EXPECT_EQ(e.Number(), c.number);
    }
  }
}

TEST_F(NoteFileTest, ImportEventsComeInPairsOncePerImport) {
  addNotes({"a", "b"});
  const QString xml = exportAll();
  const QString path = writeFile("two.qnf", xml.toUtf8());
  const QString foreign = writeFile("foreign.qnf", "<Other/>");
  QStringList events;
  QObject::connect(control.get(), &Notes::XMLImportStart, [&] { events << "Start"; });
  QObject::connect(control.get(), &Notes::XMLImportDone, [&] { events << "Done"; });
  struct Case {
    QString fileName;
    QString xml;
    bool result;
  };
  // The file with a foreign root fails but still raises both events, so a host that starts
  // something on Start can rely on Done to end it.
  const Case cases[] = {{"", xml, true}, {path, "", true}, {foreign, "", false}};
  for (const Case& c : cases) {
    events.clear();
    CXMLNoteParameters options;
    options.setFileName(c.fileName);
    options.setXMLString(c.xml);
    EXPECT_EQ(control->ImportXML(options), c.result);
    EXPECT_EQ(events, QStringList({"Start", "Done"})) << c.fileName.toStdString();
  }
  // The two notes from the start, plus two from the text and two from the file. The foreign file
  // adds nothing, and notes that carry keys already in use are added rather than replacing the old
  // ones.
  EXPECT_EQ(notes().Count(), 6);
}

TEST_F(NoteFileTest, TextImportWorksWithoutATempFolder) {
  addNotes({"kept"});
  const QString xml = exportAll();
  // With the temp folder pointing nowhere, an import that first wrote its text to a temporary file
  // would fail here.
  qputenv("TMPDIR", QFile::encodeName(outsideFolder() + "/no-such-folder"));
  EXPECT_TRUE(importText(xml));
  EXPECT_EQ(notes().Count(), 2);
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(NoteFileTest, ImportMergesExtraFieldDefinitionsByName) {
  notes().ExtraFields()->Add("Owner", sdtText);
  notes().ExtraFields()->Add("Hours", sdtNumber);
  addNotes({"here"});
  notes().Item(1)->ExtraFields()->Item(1)->setValue("Ann");
  notes().Item(1)->ExtraFields()->Item(2)->setValue(3);
  // Hours exists on both sides but at different positions: second in the collection, first in the
  // file. Values therefore have to be matched by name, since going by position would put 5 into
  // Owner. Room is new and is appended as the third definition.
  const QString file = R"(<MvNote version="7.5.101"><Notes>
      <ExtraFields>
        <ExtraField><Name>Hours</Name><DataType>1</DataType></ExtraField>
        <ExtraField><Name>Room</Name><DataType>0</DataType></ExtraField>
      </ExtraFields>
      <Note><Text>from file</Text><UniqueKey>77</UniqueKey>
        <ExtraFields>
          <ExtraField><Name>Hours</Name><Value>5</Value></ExtraField>
          <ExtraField><Name>Room</Name><Value>B12</Value></ExtraField>
        </ExtraFields></Note>
    </Notes></MvNote>)";
  ASSERT_TRUE(importText(file));
  QStringList names;
  for (const auto& def : *notes().ExtraFields()) names << def->Name();
  EXPECT_EQ(names, QStringList({"Owner", "Hours", "Room"}));
  auto here = notes().Item(1);
  EXPECT_EQ(here->ExtraFields()->Item(1)->Value().toString(), "Ann");
  EXPECT_EQ(here->ExtraFields()->Item(2)->Value().toInt(), 3);
  auto read = notes().Item(2);
  // The imported note also gets a field for Owner, which the file does not mention, making three.
  ASSERT_EQ(read->ExtraFields()->Count(), 3);
  EXPECT_EQ(read->ExtraFields()->Item("Hours")->Value().toInt(), 5);
  EXPECT_EQ(read->ExtraFields()->Item("Room")->Value().toString(), "B12");
}

TEST_F(NoteFileTest, VerifyOnlyAcceptsTheRootInAnyCaseButImportReadsOnlyTheExactName) {
  const QString path = writeFile("lower.qnf", "<mvnote><Notes><Note><Text>x</Text></Note></Notes></mvnote>");
  CXMLNoteParameters options;
  options.setFileName(path);
  // Verifying compares the root name without regard to case, so it can accept a file that the
  // import just after it turns down.
  options.setVerifyOnly(true);
  EXPECT_TRUE(control->ImportXML(options));
  options.setVerifyOnly(false);
  EXPECT_FALSE(control->ImportXML(options));
  EXPECT_EQ(notes().Count(), 0);
}

TEST_F(NoteFileTest, HostileNoteFilesAreRefusedClearlyOrReadBackTheSame) {
  QByteArray deep = "<MvNote><Notes><Note><Text>deep</Text><ExtraProperties>";
  for (int i = 0; i < 20000; ++i) deep += "<a>";
  for (int i = 0; i < 20000; ++i) deep += "</a>";
  deep += "</ExtraProperties></Note></Notes></MvNote>";
  QByteArray many = "<MvNote><Notes>";
  // The loop includes its upper bound, which makes exactly one note more than the limit.
  for (int i = 0; i <= CNoteCol::kMaxNotesPerFile; ++i) many += "<Note/>";
  many += "</Notes></MvNote>";
  struct Case {
    const char* name;
    QByteArray content;
    const char* refusal;  // a word of the error box; nullptr: read, saved and read back the same
  };
  // A refused case must name its reason in the error box. The byte C3 opens a two-byte UTF-8
  // sequence that 28 cannot continue, and 99999999999 lies beyond the 32-bit maximum of
  // 2147483647.
  const Case cases[] = {
      {"document type", "<!DOCTYPE MvNote [<!ENTITY x \"boom\">]><MvNote><Notes/></MvNote>", "type"},
      {"malformed UTF-8", "<MvNote><Notes><Note><Text>\xC3\x28</Text></Note></Notes></MvNote>", "UTF-8"},
      {"too many notes", many, "at most"},
      {"deep nesting", deep, nullptr},
      {"unknown elements", "<MvNote><Other><x/></Other><Notes><Note><Text>t</Text><Shoe>9</Shoe></Note><Bag/></Notes></MvNote>",
       nullptr},
      {"huge number", "<MvNote><Notes><Note><Width>99999999999</Width></Note></Notes></MvNote>", "Overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notes().Clear();
    list().clear();
    // Emptying the recorded messages makes the counts below belong to this case alone.
    prompt_.clear();
    const QString path = writeFile("hostile.qnf", c.content);
    CXMLNoteParameters options;
    options.setFileName(path);
    const bool read = control->ImportXML(options);
    if (c.refusal) {
      EXPECT_FALSE(read);
      ASSERT_GE(prompt_.messageCount(), 1);
      EXPECT_TRUE(prompt_.lastMessage().text.contains(QLatin1String(c.refusal), Qt::CaseInsensitive))
          << prompt_.lastMessage().text.toStdString();
      continue;
    }
    EXPECT_TRUE(read);
    EXPECT_EQ(prompt_.messageCount(), 0);
    const QString first = exportAll();
    notes().Clear();
    list().clear();
    ASSERT_TRUE(importText(first));
    // Two exports are compared, not the export and the input file, because the input need not be
    // in the form the control writes.
    EXPECT_EQ(exportAll(), first);
  }
}

TEST_F(NoteFileTest, DroppedNoteFilesAreImportedUntilOneIsNoNoteFile) {
  addNotes({"one"});
  const QString good = writeFile("good.qnf", exportAll().toUtf8());
  const QString bad = writeFile("bad.txt", "plain text");
  notes().Clear();
  list().clear();
  control->setAllowDragFromFile(true);
  QStringList offered;
  QObject::connect(control.get(), &Notes::BeforeDragFromFile,
                   [&](const std::shared_ptr<CNoteEl>& note, bool&) { offered << note->Text(); });
  // One unsuitable file spoils the whole drop: the action is already Ignore while dragging over,
  // and the good file is not imported either.
  std::unique_ptr<QMimeData> data(filesData({good, bad}));
  Qt::DropAction over = Qt::IgnoreAction;
  dropOnto(*control, data.get(), Qt::CopyAction | Qt::MoveAction, Qt::NoModifier, QPoint(200, 200), &over);
  EXPECT_EQ(over, Qt::IgnoreAction);
  EXPECT_EQ(notes().Count(), 0);
  std::unique_ptr<QMimeData> goodOnly(filesData({good}));
  EXPECT_EQ(dropOnto(*control, goodOnly.get(), Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
  // A single entry after two drops shows that the refused one offered no note to the host.
  EXPECT_EQ(offered, QStringList({"one"}));
  EXPECT_EQ(captions(), QStringList({"one"}));
}

TEST_F(NoteFileTest, FileDropAnswersCopyWhenMoveIsAlsoOffered) {
  addNotes({"one"});
  const QString good = writeFile("good.qnf", exportAll().toUtf8());
  control->setAllowDragFromFile(true);
  std::unique_ptr<QMimeData> data(filesData({good}));
  // A drag source told Move may delete its original, so Copy is answered even though both are
  // offered, and the file must still exist afterwards.
  EXPECT_EQ(dropOnto(*control, data.get(), Qt::MoveAction | Qt::CopyAction), Qt::CopyAction);
  EXPECT_EQ(notes().Count(), 2);
  EXPECT_TRUE(QFileInfo::exists(good));
}

TEST_F(NoteFileTest, ALinkToANoteFileIsNotRead) {
  addNotes({"one"});
  const QString good = writeFile("good.qnf", exportAll().toUtf8());
  const QString link = outsideFolder() + "/link.qnf";
  // The target is a valid note file, so the refusal can only come from the path being a link.
  ASSERT_TRUE(QFile::link(good, link));
  control->setAllowDragFromFile(true);
  std::unique_ptr<QMimeData> data(filesData({link}));
  EXPECT_EQ(dropOnto(*control, data.get(), Qt::CopyAction), Qt::IgnoreAction);
  EXPECT_EQ(notes().Count(), 1);
}

TEST_F(NoteFileTest, NoteFilesAreRefusedWhenDragFromFileIsOff) {
  addNotes({"one"});
  const QString good = writeFile("good.qnf", exportAll().toUtf8());
  // The data is the same kind that is accepted elsewhere; the one difference is that
  // setAllowDragFromFile(true) is not called.
  std::unique_ptr<QMimeData> data(filesData({good}));
  EXPECT_EQ(dropOnto(*control, data.get(), Qt::CopyAction), Qt::IgnoreAction);
  EXPECT_EQ(notes().Count(), 1);
}

}  // namespace
