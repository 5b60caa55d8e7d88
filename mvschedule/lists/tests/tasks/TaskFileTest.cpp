/*
 * Checks how a task list is written to XML and read back, from a string, from a file, from dropped
 * files and from the temp file that carries one task in a drag. The tests fill a
 * CXMLTaskParameters object with a source or target and its options, hand it to ExportXML or
 * ImportXML, and then compare text, tasks, raised events and message boxes. Imports append to what
 * a list already holds, so expected counts include the tasks added beforehand. Refusals matter as
 * much as successes here: limits, links, foreign folders and malformed input each have their
 * expected result.
 */
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <sys/stat.h>

#include "mvschedule/lists/tests/support/TaskListFixture.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/xml/CXMLTaskParameters.h"

namespace {

// Helpers that build a fresh options object per call, so no file name, text or flag leaks from one
// import or export into the next. They work on the fixture's list, except importText, which takes
// the list to read into.
class TaskFileTest : public TaskListFixture {
 protected:
  // With no file name set, ExportXML leaves the document in the options object, from where it is
  // returned. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  QString exportText(bool saveDefaults, bool useColumns = false) {
    CXMLTaskParameters options;
    options.setSaveDefaults(saveDefaults);
    options.setUseColumns(useColumns);
    EXPECT_TRUE(list->ExportXML(options));
    return options.XMLString();
  }
  bool importText(TaskList& l, const QString& text, bool useColumns = false) {
    CXMLTaskParameters options;
    options.setXMLString(text);
    options.setUseColumns(useColumns);
    return l.ImportXML(options);
  }
  bool importFile(const QString& path, bool verifyOnly = false) {
    CXMLTaskParameters options;
    options.setFileName(path);
    options.setVerifyOnly(verifyOnly);
    return list->ImportXML(options);
  }
  // The QMimeData has no parent, so the caller owns it; the drop test puts each one in a
  // unique_ptr.
  static QMimeData* dropOf(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
  }
  // The version comes from Globals, so the golden text stays right when the version number
  // changes.
  QString header() const {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- This is a saved MvTask. -->\n<MvTask version=\"") +
           Globals::GetVersionNumber() + "\">\n";
  }
};

TEST_F(TaskFileTest, GoldenDocumentOfTwoTasksWithAndWithoutDefaults) {
  list->Columns()->Add("Subject", ctText);
  list->Columns()->Add("Due", ctDate);
  for (int i = 0; i < 2; ++i) {
    auto task = addTask(*list, {"A", ""});
    // 50 is not the default, so PercentComplete is written in both the lean and the full document.
    task->setPercentComplete(50);
  }
  // %1 and %2 mark where elements holding default values go. Filling both with empty strings gives
  // the lean form; the full form gets Id before PercentComplete, and Notes and Priority after it.
  // The empty second cell is written in both forms.
  const QString task = QStringLiteral(
      "    <Task>\n%1      <PercentComplete>50</PercentComplete>\n%2      <TaskItems>\n"
      "        <TaskItem>\n          <Text>A</Text>\n        </TaskItem>\n"
      "        <TaskItem>\n          <Text></Text>\n        </TaskItem>\n      </TaskItems>\n    </Task>\n");
  const QString lean = task.arg(QString(), QString());
  const QString full = task.arg(QStringLiteral("      <Id>0</Id>\n"),
                                QStringLiteral("      <Notes></Notes>\n      <Priority>0</Priority>\n"));
  struct Case {
    bool saveDefaults;
    QString body;
  };
  for (const Case& c : {Case{false, lean}, Case{true, full}}) {
    SCOPED_TRACE(c.saveDefaults);
    QString text = exportText(c.saveDefaults);
    // An empty element may be written in a short or a long form that mean the same in XML. Both
    // are brought to the long form before the exact comparison.
    text.replace(QStringLiteral("<Text/>"), QStringLiteral("<Text></Text>")).replace(QStringLiteral("<Notes/>"), QStringLiteral("<Notes></Notes>"));
    // The two tasks are identical, so the body is expected twice.
    EXPECT_EQ(text, header() + "  <Tasks>\n" + c.body + c.body + "  </Tasks>\n</MvTask>\n");
  }
  EXPECT_EQ(events.filter("XML"), QStringList({"XMLExportStart", "XMLExportDone", "XMLExportStart", "XMLExportDone"}));
}

TEST_F(TaskFileTest, ExportWritesColumnsOnlyWhenAsked) {
  list->Columns()->Add("Subject", ctText, 80);
  // Saving defaults does not bring the columns in; they depend on the separate useColumns option.
  EXPECT_FALSE(exportText(true).contains("<Columns>"));
  const QString text = exportText(false, true);
  EXPECT_TRUE(text.contains("<Column>\n      <Caption>Subject</Caption>\n      <ColumnType>1</ColumnType>\n      <Width>80</Width>"));
  TaskList other;
  // The same text is read twice into one list. Without useColumns its column is skipped and the
  // count stays 0; with it the column arrives, width 80 included.
  ASSERT_TRUE(importText(other, text, false));
  EXPECT_EQ(other.Columns()->Count(), 0);
  ASSERT_TRUE(importText(other, text, true));
  EXPECT_EQ(other.Columns()->Item(1)->Width(), 80);
}

// A replaced export keeps the mode its owner gave the file (it was made 0600, so a colleague who
// read it could no longer).
TEST_F(TaskFileTest, ExportToAnExistingFileNeedsOverwriteAndReplacesItKeepingItsMode) {
  const QString path = outsideFolder() + "/tasks.xml";
  write(path, "old");
  // chmod is not filtered by the umask, so the file has exactly 0640 before the export. That
  // differs from 0600, so a file replaced without restoring its mode would show.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  CXMLTaskParameters options;
  options.setFileName(path);
  // Without overwrite the export returns false and leaves the old content, yet it still raises
  // both the start and the done event.
  EXPECT_FALSE(list->ExportXML(options));
  EXPECT_EQ(contentOf(path), "old");
  EXPECT_EQ(events, QStringList({"XMLExportStart", "XMLExportDone"}));
  options.setOverwrite(true);
  ASSERT_TRUE(list->ExportXML(options));
  EXPECT_TRUE(contentOf(path).contains("<MvTask"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  // st_mode also holds the file type, so the mask keeps just the permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(TaskFileTest, ExportNeverWritesThroughALink) {
  const QString victim = outsideFolder() + "/victim.txt";
  write(victim, "keep");
  const QString link = outsideFolder() + "/tasks.qcf";
  ASSERT_TRUE(QFile::link(victim, link));
  CXMLTaskParameters options;
  options.setFileName(link);
  // Overwrite is on, so the existing name is no reason to refuse: the failure must come from the
  // link. The user gets one message, and both the link and the file behind it stay as they were.
  options.setOverwrite(true);
  EXPECT_FALSE(list->ExportXML(options));
  EXPECT_EQ(prompt_.messageCount(), 1);
  EXPECT_EQ(contentOf(victim), "keep");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST_F(TaskFileTest, ThreeCellTasksIntoTwoColumnsKeepTwoCells) {
  TaskList source;
  addColumns(source);
  addTask(source, {"a", "b", "c"});
  addTask(source, {"d", "e", "f"});
  CXMLTaskParameters options;
  // The export leaves the columns out, so the receiving list keeps its own two and has no place
  // for the third cell of each task.
  ASSERT_TRUE(source.ExportXML(options));
  list->Columns()->Add("One", ctText);
  list->Columns()->Add("Two", ctText);
  ASSERT_TRUE(importText(*list, options.XMLString()));
  ASSERT_EQ(list->Tasks()->Count(), 2);
  EXPECT_EQ(cellsOf(*list->Tasks()->Item(1)), QStringList({"a", "b"}));
  EXPECT_EQ(cellsOf(*list->Tasks()->Item(2)), QStringList({"d", "e"}));
}

TEST_F(TaskFileTest, ColumnsThatExistAreReportedAndTheTasksStillRead) {
  addColumns(*list);
  addTask(*list, {"x"});
  const QString text = exportText(true, true);
  // The text names the same three columns the list already has. The clash is reported in one box,
  // not one per column, and the import carries on: the task in the list plus the one read make 2.
  ASSERT_TRUE(importText(*list, text, true));
  EXPECT_EQ(prompt_.messageCount(), 1);
  EXPECT_TRUE(prompt_.lastMessage().text.contains("The specified name is not unique."));
  EXPECT_EQ(list->Columns()->Count(), 3);
  EXPECT_EQ(list->Tasks()->Count(), 2);
}

TEST_F(TaskFileTest, ExactlyOneSourceMustBeGiven) {
  CXMLTaskParameters neither;
  EXPECT_THROW(list->ImportXML(neither), mv::MvError);
  CXMLTaskParameters both;
  both.setFileName(outsideFolder() + "/a.xml");
  both.setXMLString("<MvTask/>");
  // A try block is used instead of EXPECT_THROW because the number and description are checked
  // too; ADD_FAILURE catches the case where nothing is thrown.
  try {
    list->ImportXML(both);
    ADD_FAILURE() << "accepted";
  } catch (const mv::MvError& e) {
    // The sum is unsigned and exceeds the qint32 range, so it is cast to the negative value that
    // the signed error number holds.
    EXPECT_EQ(e.Number(), qint32(0x80040000u + 453));
    EXPECT_EQ(e.Description(), "Exactly one parameter must be set!");
  }
  CXMLTaskParameters missing;
  missing.setFileName(outsideFolder() + "/none.xml");
  try {
    list->ImportXML(missing);
    ADD_FAILURE() << "accepted";
  } catch (const mv::MvError& e) {
    // A name with no file behind it gives the bare number 53, without the 0x80040000 base used
    // above.
    EXPECT_EQ(e.Number(), 53);
  }
  // All three calls throw before the import begins, so no start event is left without its done
  // event.
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(TaskFileTest, OneTestDecidesValidityAndReading) {
  list->Columns()->Add("Subject", ctText);
  const QString path = outsideFolder() + "/lower.xml";
  write(path, "<mvtask><Tasks><Task><TaskItems><TaskItem><Text>x</Text></TaskItem></TaskItems></Task></Tasks></mvtask>");
  // Verify-only gives the same answer as a real import but adds no task. The lower-case root shows
  // that its name is matched without regard to case, in both modes.
  EXPECT_TRUE(importFile(path, true));
  EXPECT_EQ(list->Tasks()->Count(), 0);
  EXPECT_TRUE(importFile(path));
  ASSERT_EQ(list->Tasks()->Count(), 1);
  EXPECT_EQ(cellsOf(*list->Tasks()->Item(1)), QStringList({"x"}));
}

TEST_F(TaskFileTest, TextImportIsParsedInMemoryAndRaisesDoneOnce) {
  addTask(*list, {});
  const QString text = exportText(true);
  // Drops what adding the task and exporting raised, so that just the import's events are
  // compared.
  events.clear();
  EXPECT_TRUE(importText(*list, text));
  // Text raises no XMLImportStart, unlike a file, which raises both events even when it is
  // refused. The list had one task and the import appends another.
  EXPECT_EQ(events.filter("XML"), QStringList({"XMLImportDone"}));
  EXPECT_EQ(list->Tasks()->Count(), 2);
  EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(TaskFileTest, InvalidFileRaisesImportDoneAfterImportStart) {
  const QString path = outsideFolder() + "/other.xml";
  write(path, "<Other/>");
  EXPECT_FALSE(importFile(path));
  EXPECT_EQ(events, QStringList({"XMLImportStart", "XMLImportDone"}));
  EXPECT_EQ(prompt_.messageCount(), 1);
  // A failed import must switch drawing back on, or the list would no longer repaint after its
  // changes.
  EXPECT_TRUE(list->AutoRedraw());
}

TEST_F(TaskFileTest, ExtraFieldValuesSurviveSaveAndLoadAndAreValidated) {
  for (TaskList* l : {list.get()}) {
    l->Tasks()->ExtraFields()->Add("Cost", sdtNumber);
    l->Tasks()->ExtraFields()->Add("Where", sdtText);
  }
  auto task = addTask(*list, {});
  task->ExtraFields()->Item(1)->setValue(12.5);
  task->ExtraFields()->Item(2)->setValue("Room 4");
  const QString text = exportText(true);
  TaskList other;
  // Defined in the other order: values go by name.
  other.Tasks()->ExtraFields()->Add("Where", sdtText);
  other.Tasks()->ExtraFields()->Add("Cost", sdtNumber);
  ASSERT_TRUE(importText(other, text));
  auto read = other.Tasks()->Item(1);
  EXPECT_EQ(read->ExtraFields()->Item(1)->Value().toString(), "Room 4");
  EXPECT_DOUBLE_EQ(read->ExtraFields()->Item(2)->Value().toDouble(), 12.5);
  // A value that is no number for a number field is refused, in the box.
  QString bad = text;
  // Relies on the number being written as 12.5. Were it written otherwise, nothing would be
  // replaced and the expected message box would be missing.
  bad.replace("<Value>12.5</Value>", "<Value>twelve</Value>");
  // A bad value does not fail the import: the task is still added, as the second one, without the
  // refused text.
  ASSERT_TRUE(importText(other, bad));
  EXPECT_EQ(prompt_.messageCount(), 1);
  EXPECT_NE(other.Tasks()->Item(2)->ExtraFields()->Item(2)->Value().toString(), "twelve");
  // A list without fields keeps no values: every task holds one per definition.
  TaskList plain;
  ASSERT_TRUE(importText(plain, text));
  EXPECT_EQ(plain.Tasks()->Item(1)->ExtraFields()->Count(), 0);
}

TEST_F(TaskFileTest, HostileFilesAreRefusedOrRoundTrip) {
  list->Columns()->Add("Subject", ctText);
  // 20,000 nested unknown elements would be a heavy load for a reader that calls itself once per
  // level. The task around them must still load.
  const QByteArray deep = QByteArray("<MvTask><Tasks><Task><Notes>n</Notes>") + QByteArray("<x>").repeated(20000) +
                          QByteArray("</x>").repeated(20000) + "</Task></Tasks></MvTask>";
  QByteArray manyTasks = "<MvTask><Tasks>";
  // One task more than the limit. The file is refused as a whole, so none of its tasks may stay in
  // the list.
  manyTasks += QByteArray("<Task/>").repeated(CTaskCol::kMaxTasks + 1);
  manyTasks += "</Tasks></MvTask>";
  QByteArray manyColumns = "<MvTask><Columns>";
  // The loop runs from 0 up to and including kMaxColumns, which makes one column more than the
  // limit. Unlike too many tasks, this does not count as a refusal.
  for (int i = 0; i <= CTaskColumnCol::kMaxColumns; ++i) manyColumns += "<Column><Caption>c" + QByteArray::number(i) + "</Caption></Column>";
  manyColumns += "</Columns></MvTask>";
  // Where loads is false, the import must return false, show a message and leave no task. Where it
  // is true, tasks is the number expected in the list.
  struct Case {
    const char* name;
    QByteArray content;
    bool loads;
    int tasks;
  };
  // In the malformed UTF-8 case, byte C3 announces a two-byte character, but 28 is not a valid
  // second byte. Values that are no number, such as 3x for a priority or abc for an Id, do not
  // cost the task itself.
  const Case cases[] = {
      {"deep nesting", deep, true, 1},
      {"malformed UTF-8", QByteArray("<MvTask><Tasks><Task><Notes>\xC3\x28</Notes></Task></Tasks></MvTask>"), false, 0},
      {"a DTD", QByteArray("<!DOCTYPE MvTask [<!ENTITY e \"boom\">]><MvTask><Tasks><Task><Notes>&e;</Notes></Task></Tasks></MvTask>"), false, 0},
      // Every child of Tasks is a task, whatever its name.
      {"unknown elements", QByteArray("<MvTask><Odd/><Tasks><Task><Odd>1</Odd><Priority>3x</Priority></Task><Odd/></Tasks></MvTask>"), true, 2},
      {"huge task count", manyTasks, false, 0},
      {"huge column count", manyColumns, true, 0},
      {"a number that is none", QByteArray("<MvTask><Tasks><Task><Id>abc</Id><Notes>n</Notes></Task></Tasks></MvTask>"), true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskList target;
    target.Columns()->Add("Subject", ctText);
    const QString path = outsideFolder() + "/hostile.xml";
    write(path, c.content);
    // The box count runs on across the cases, so each refusal is measured against the count just
    // before it.
    const int boxesBefore = prompt_.messageCount();
    CXMLTaskParameters options;
    options.setFileName(path);
    options.setUseColumns(true);
    const bool result = target.ImportXML(options);
    if (!c.loads) {
      EXPECT_FALSE(result);
      EXPECT_GT(prompt_.messageCount(), boxesBefore) << "refused without a word";
      EXPECT_EQ(target.Tasks()->Count(), 0);
      continue;
    }
    EXPECT_EQ(target.Tasks()->Count(), c.tasks);
    // What loaded saves, loads and saves again to the same document.
    CXMLTaskParameters first;
    first.setUseColumns(true);
    ASSERT_TRUE(target.ExportXML(first));
    TaskList again;
    ASSERT_TRUE(importText(again, first.XMLString(), true));
    CXMLTaskParameters second;
    second.setUseColumns(true);
    ASSERT_TRUE(again.ExportXML(second));
    // The file itself may hold content the list drops, so it is not compared. What must be stable
    // is the list's own output: written, read into an empty list and written again, it is the same
    // text.
    EXPECT_EQ(first.XMLString(), second.XMLString());
  }
}

TEST_F(TaskFileTest, DroppedFilesAreTestedAndImportedUpToTheFirstThatFails) {
  list->Columns()->Add("Subject", ctText);
  TaskList source;
  source.Columns()->Add("Subject", ctText);
  addTask(source, {"from file"});
  const QString good = outsideFolder() + "/good.qcf";
  CXMLTaskParameters options;
  options.setFileName(good);
  ASSERT_TRUE(source.ExportXML(options));
  const QString bad = outsideFolder() + "/bad.txt";
  write(bad, "plain text");
  const QString link = outsideFolder() + "/link.qcf";
  ASSERT_TRUE(QFile::link(good, link));
  list->setAllowDragFromFile(true);
  std::unique_ptr<QMimeData> goodOnly(dropOf({good}));
  std::unique_ptr<QMimeData> both(dropOf({good, bad}));
  std::unique_ptr<QMimeData> viaLink(dropOf({link}));
  // With false as second argument the files are just tested, and the task count of 0 below
  // confirms that nothing was read. With true they are imported as well.
  EXPECT_TRUE(list->file().IsTaskFile(goodOnly.get(), false));
  // The link leads to the very file accepted above, so the refusal is due to the link and not to
  // the content.
  EXPECT_FALSE(list->file().IsTaskFile(viaLink.get(), false));
  EXPECT_EQ(list->Tasks()->Count(), 0);
  events.clear();
  // The good file comes first and its task is kept, although the result is false because of the
  // second file. A false result therefore does not mean an unchanged list.
  EXPECT_FALSE(list->file().IsTaskFile(both.get(), true));
  ASSERT_EQ(list->Tasks()->Count(), 1);
  EXPECT_EQ(cellsOf(*list->Tasks()->Item(1)), QStringList({"from file"}));
  EXPECT_TRUE(events.filter("XMLImport").isEmpty());
  list->setAllowDragFromFile(false);
  EXPECT_FALSE(list->file().IsTaskFile(goodOnly.get(), true));
}

TEST_F(TaskFileTest, DragTempFileCarriesTheTaskWithAllItsCells) {
  addColumns(*list);
  // The empty middle cell checks that \"c\" stays in third place instead of moving up.
  auto task = addTask(*list, {"a", "", "c"});
  task->setNotes("note");
  task->setPercentComplete(100);
  CTempFile source;
  const QString path = source.CreateTempFile(true);
  source.SaveTaskTempFile(*task);
  // An Id of 0 is a default, so its presence shows that the drag file is written with defaults.
  EXPECT_TRUE(contentOf(path).contains("<Id>0</Id>"));
  // A second object reads the file by its path alone, as the receiving side of a drag does. The
  // task it returns belongs to no collection yet, hence the null parent.
  CTempFile target;
  target.setFileName(path);
  auto read = target.LoadTaskTempFile(true);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Parent(), nullptr);
  EXPECT_EQ(cellsOf(*read), QStringList({"a", "", "c"}));
  EXPECT_EQ(read->Notes(), "note");
  EXPECT_EQ(read->PercentComplete(), 100);
}

TEST_F(TaskFileTest, DragTempFileOutsideTheTempFolderOrOfAnotherKindIsRefused) {
  const QString outside = outsideFolder() + "/sch1234.tmp";
  // The content is a valid task, so just the folder can be the reason to refuse it. The second
  // half turns this round: the right folder, but a root element that is no task. Each refusal
  // shows one message.
  write(outside, "<Task><Notes>x</Notes></Task>");
  CTempFile reader;
  reader.setFileName(outside);
  EXPECT_EQ(reader.LoadTaskTempFile(true), nullptr);
  CTempFile other;
  const QString path = other.CreateTempFile(true);
  write(path, "<Appointment/>");
  reader.setFileName(path);
  EXPECT_EQ(reader.LoadTaskTempFile(true), nullptr);
  EXPECT_EQ(prompt_.messageCount(), 2);
}

TEST_F(TaskFileTest, DragToFileLeavesAQcfFileWithTheOneTask) {
  list->Columns()->Add("Subject", ctText);
  addTask(*list, {"one"});
  auto second = addTask(*list, {"two"});
  events.clear();
  // The task is named by its unique key, not by its position, and is exported alone with the usual
  // export events.
  const QString path = list->file().GetDragToFileName(second->UniqueKey());
  ASSERT_TRUE(path.endsWith(".qcf"));
  EXPECT_EQ(QFileInfo(path).absolutePath(), tempFolder());
  EXPECT_EQ(events, QStringList({"XMLExportStart", "XMLExportDone"}));
  const QString text = QString::fromUtf8(contentOf(path));
  EXPECT_TRUE(text.contains("<Text>two</Text>"));
  EXPECT_FALSE(text.contains("<Text>one</Text>"));
  // The placeholder ".tmp" file is gone, the task file stays until the list ends.
  EXPECT_EQ(tempFiles(), QStringList({QFileInfo(path).fileName()}));
}

}  // namespace
