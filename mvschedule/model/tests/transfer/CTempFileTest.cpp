/*
 * Plays both ends of a drag with CTempFile objects that share one file. The source creates it and
 * saves an appointment. The target gets the path through setFileName, loads the appointment and
 * then overwrites it with the answer, "True" or "False", which the source reads back. Loading must
 * therefore come before answering, and the source must live until it has read the answer, because
 * its destructor deletes the file. Other tests hand the target paths it must refuse, and count the
 * message boxes collected in prompt_.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/xml/XmlDoc.h"
#include "mvschedule/model/tests/support/ScopedTimeZone.h"
#include "mvschedule/model/tests/support/TempFolderFixture.h"
#include "platform/OleDate.h"

using namespace Globals;

namespace {

// Uses lstat, so a symlink is described itself rather than the file it points to. The structure
// starts zeroed, so a failed call gives zeros instead of leftover memory.
struct stat statOf(const QString& path) {
  struct stat st {};
  ::lstat(QFile::encodeName(path).constData(), &st);
  return st;
}

// The temp-file path a drop target reads from a 23728 record.
QString pathFromRecord(const QString& path) {
  // The path takes the whole way through record, bytes and parser, as in a real drop. The length
  // 60 and the flag are only fillers; just the file name is returned.
  QMimeData data;
  data.setData(DragFormatMimeType(ScheduleItemFileFormat), CreateByteArrayInternal(ScheduleItemFileRecord(path, 60, false)));
  QString fileName, room;
  qint32 length = 0;
  double startTime = 0;
  bool flag = false;
  ParseByteArray(data, ScheduleItemFileFormat, fileName, length, room, startTime, flag);
  return fileName;
}

class CTempFileTest : public TempFolderFixture {
 protected:
  // A drop target given the path through a record: every use is refused (one box each where the
  // use reports), and `check` keeps its bytes.
  void expectRefusedAndUntouched(const QString& path, const QString& check, const QByteArray& content) {
    // The helper runs once per case in a loop, so boxes from the previous case must not count
    // here.
    prompt_.clear();
    CTempFile target;
    target.setFileName(pathFromRecord(path));
    // Proves that the record carried the path unchanged. The refusals below then come from the
    // checks in CTempFile and not from a path damaged on the way.
    ASSERT_EQ(target.FileName(), path);
    EXPECT_FALSE(CTempFile::IsDragTempFile(path));
    // With false the answer is read, with true it is written. Reading from a refused path just
    // says no without a box, while writing to one reports it.
    EXPECT_FALSE(target.ConfirmTempFile(false));
    EXPECT_EQ(prompt_.messageCount(), 0);
    EXPECT_FALSE(target.ConfirmTempFile(true, true));
    EXPECT_EQ(prompt_.messageCount(), 1);
    EXPECT_TRUE(prompt_.lastMessage().text.contains("\r\nFileName: " + path));
    EXPECT_FALSE(target.DeleteTempFile());
    auto item = CScheduleEl::create();
    item->setSubject("overwritten");
    target.SaveScheduleTempFile(*item, 0);
    qint32 viewMode = 0;
    EXPECT_EQ(target.LoadScheduleTempFile(viewMode), nullptr);
    // The refused answer, save and load add one box each, 1 + 1 + 1 = 3. The refused delete only
    // returns false.
    EXPECT_EQ(prompt_.messageCount(), 3);
    // For links this is the file behind the link, so a write that followed the link would show up
    // here.
    EXPECT_EQ(contentOf(check), content);
  }
};

TEST_F(CTempFileTest, CreateTempFileMakesAPrivateFileAndRemembersIt) {
  CTempFile temp;
  EXPECT_EQ(temp.FileName(), "");
  const QString path = temp.CreateTempFile(true);
  ASSERT_FALSE(path.isEmpty());
  EXPECT_EQ(temp.FileName(), path);
  EXPECT_EQ(temp.CreatedFiles(), QStringList{path});
  const QFileInfo info(path);
  EXPECT_EQ(info.absolutePath(), tempFolder());
  EXPECT_TRUE(info.fileName().startsWith("sch"));
  EXPECT_TRUE(info.fileName().endsWith(".tmp"));
  EXPECT_EQ(info.size(), 0);
  // The mask drops the file type bits but keeps the set-id and sticky bits, so the comparison
  // allows nothing beyond read and write for the owner.
  EXPECT_EQ(statOf(path).st_mode & 07777, 0600u);
  EXPECT_TRUE(CTempFile::IsDragTempFile(path));
  // Passing false creates nothing and returns an empty name, yet the name remembered from the
  // earlier call stays.
  EXPECT_EQ(temp.CreateTempFile(false), "");
  EXPECT_EQ(temp.FileName(), path);
}

TEST_F(CTempFileTest, TheSourceReadsTheFirstLineAsTheAnswer) {
  struct Case {
    const char* content;  // nullptr: the file is gone
    bool answer;
  };
  // Letter case, a missing line feed, a carriage return and text after the first line do not
  // matter, so "TRUE\r\n<x/>" counts as yes. A leading blank does matter: " True" is a no.
  const std::vector<Case> cases = {{nullptr, false}, {"True\n", true},  {"true", true},      {"TRUE\r\n<x/>", true},
                                   {"yes\n", false}, {"False\n", false}, {"", false},        {" True\n", false}};
  CTempFile temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content ? c.content : "missing");
    // One object creates a file per case. The remembered name moves on to the newest one, so the
    // answer is read from the file prepared here.
    const QString path = temp.CreateTempFile(true);
    if (c.content)
      write(path, c.content);
    else
      QFile::remove(path);
    EXPECT_EQ(temp.ConfirmTempFile(false, true), c.answer);
  }
  // A missing file or an unknown answer counts as a plain no and is not reported.
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(CTempFileTest, AnswerIsWrittenIntoTheExistingFile) {
  CTempFile source;
  const QString path = source.CreateTempFile(true);
  write(path, "<Appointment/>");
  const struct stat before = statOf(path);

  CTempFile target;
  target.setFileName(path);
  // Writing returns false even when it works. Success shows only in the content of the file and in
  // the absence of a box.
  EXPECT_FALSE(target.ConfirmTempFile(true, true));
  // The old text has 14 bytes and the answer 5, so the file must be cut to its new length, or the
  // rest of the appointment would follow the answer.
  EXPECT_EQ(contentOf(path), "True\n");
  const struct stat after = statOf(path);
  // The same inode means that the answer went into the existing file. Replacing it with a new file
  // could also change its mode.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  EXPECT_TRUE(source.ConfirmTempFile(false));

  // The second argument is the answer. A later answer fully replaces the earlier one.
  EXPECT_FALSE(target.ConfirmTempFile(true, false));
  EXPECT_EQ(contentOf(path), "False\n");
  EXPECT_FALSE(source.ConfirmTempFile(false));
  EXPECT_EQ(prompt_.messageCount(), 0);
}

// The source deleted its file (its program closed, or it stopped waiting): nobody reads an answer,
// so none is written and nothing is reported.
TEST_F(CTempFileTest, AnAnswerForASourceThatIsGoneMakesNoFileAndNoBox) {
  QString path;
  {
    // The inner block ends the source's life, and its destructor deletes the file. The path is
    // kept outside so that the target can still be pointed at it.
    CTempFile source;
    path = source.CreateTempFile(true);
    write(path, "<Note/>");
  }
  ASSERT_FALSE(QFile::exists(path));
  CTempFile target;
  target.setFileName(path);
  EXPECT_FALSE(target.ConfirmTempFile(true, true));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(CTempFileTest, TwoObjectsExchangeAnAppointmentAndTheAnswerAndLeaveNoFileBehind) {
  // Summer time: the file holds the start four hours later than the clock on the wall.
  const ScopedTimeZone zone("America/New_York");
  auto sent = CScheduleEl::create();
  sent->setSubject(QString::fromUtf8("Réunion · Köln 会議"));
  sent->setNotes(QString::fromUtf8("Zweite Zeile:\r\nÜbergabe"));
  sent->setStartDate(mv::OleDate::fromDate(QDate(2024, 7, 1)));
  // 09:30 as a fraction of a day: 570 of 1440 minutes.
  sent->setStartTimeValue((9 * 60 + 30) / 1440.0);
  sent->setLength(90);
  sent->setRoom(QString::fromUtf8("Saal Ø"));
  QString path;
  {
    // Both objects are held by pointers so that the target can be destroyed first, while the
    // source still needs the file.
    auto source = std::make_unique<CTempFile>();
    path = source->CreateTempFile(true);
    source->SaveScheduleTempFile(*sent, 8);

    // The raw file must be examined before the target answers, since the answer replaces the XML.
    XmlDoc doc;
    doc.Load(QString(), QString::fromUtf8(contentOf(path)));
    const XmlElement root = doc.RootElement();
    EXPECT_EQ(root.Name(), "Appointment");
    EXPECT_EQ(root.Attributes().Item("ViewMode").Text(), "8");
    // New York is four hours behind UTC in July, so 570 + 240 = 810 minutes.
    EXPECT_EQ(root.Children().Item("StartTime").Text(), "810");
    EXPECT_EQ(root.Children().Item("UniqueKey").Text(), QString::number(sent->UniqueKey()));

    auto target = std::make_unique<CTempFile>();
    target->setFileName(pathFromRecord(path));
    qint32 viewMode = 0;
    const std::shared_ptr<CScheduleEl> received = target->LoadScheduleTempFile(viewMode);
    ASSERT_TRUE(received);
    EXPECT_EQ(viewMode, 8);
    EXPECT_EQ(received->Subject(), sent->Subject());
    EXPECT_EQ(received->Notes(), sent->Notes());
    EXPECT_EQ(received->StartDate(), sent->StartDate());
    // Loading must take the four hours off again, 810 back to 570. Without that the item would
    // arrive at 13:30.
    EXPECT_EQ(received->StartTimeValue(), sent->StartTimeValue());
    EXPECT_EQ(received->Length(), 90);
    EXPECT_EQ(received->Room(), sent->Room());
    EXPECT_EQ(received->UniqueKey(), sent->UniqueKey());
    EXPECT_EQ(received->GUID(), sent->GUID());

    EXPECT_FALSE(target->ConfirmTempFile(true, true));
    target.reset();
    // The target never owned the file.
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(source->ConfirmTempFile(false));
  }
  EXPECT_FALSE(QFileInfo::exists(path));
  // Hidden and system entries are included, so a leftover that a plain listing would skip also
  // fails the test.
  EXPECT_TRUE(QDir(tempFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(CTempFileTest, ADraggedAllDayItemArrivesWithTheTimeAndLengthItGoesBackTo) {
  // Regression: the temp file gave an all-day item midnight as its time: dropped as a copy or a
  // move, it began at 00:00 when it was made timed again. Its records still tell a drop target
  // what they always told it: no length of its own (the drop outline's), an event.
  const ScopedTimeZone zone("America/New_York");
  auto sent = CScheduleEl::create();
  sent->setStartDate(mv::OleDate::fromDate(QDate(2024, 7, 1)));
  // 600 minutes after midnight is 10:00, the time expected again at the end of the test.
  sent->setStartTimeValue(600 / 1440.0);
  sent->setLength(30);
  sent->setIsEvent(true);
  CTempFile source;
  const QString path = source.CreateTempFile(true);
  source.SaveScheduleTempFile(*sent, 0);

  // One drag offers the same item in two formats, and both must describe it alike.
  QMimeData data;
  data.setData(DragFormatMimeType(ScheduleItemFileFormat), CreateByteArrayInternal(ScheduleItemFileRecord(path, *sent)));
  data.setData(DragFormatMimeType(ScheduleItemDataFormat), CreateByteArrayInternal(ScheduleItemDataRecord(*sent)));
  QString fileName, room;
  qint32 length = -1;
  double startTime = 0;
  bool flag = false;
  ParseByteArray(data, ScheduleItemFileFormat, fileName, length, room, startTime, flag);
  EXPECT_EQ(fileName, path);
  // The item's own length is 30, but the record of an event says 0. The real length travels only
  // in the temp file.
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(flag);
  // Length and flag are set to values the next parse must overwrite, otherwise results left from
  // the first parse would pass.
  length = -1;
  flag = false;
  ParseByteArray(data, ScheduleItemDataFormat, fileName, length, room, startTime, flag);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(flag);

  CTempFile target;
  target.setFileName(fileName);
  qint32 viewMode = -1;
  const std::shared_ptr<CScheduleEl> received = target.LoadScheduleTempFile(viewMode);
  ASSERT_TRUE(received);
  EXPECT_TRUE(received->IsEvent());
  EXPECT_EQ(received->StartDate(), sent->StartDate());
  EXPECT_EQ(received->StartTimeValue(), sent->StartTimeValue());
  EXPECT_EQ(received->GetLength(), 30);
  // Making the item timed again brings out the kept values. An item that had lost them in the file
  // would start at midnight.
  received->setIsEvent(false);
  EXPECT_EQ(received->StartTime(), "10:00");
  EXPECT_EQ(received->Length(), 30);
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(CTempFileTest, AppointmentThatCannotBeReadGivesNoItem) {
  struct Case {
    const char* name;
    QByteArray content;
  };
  // The last case has a valid view mode of 0 and fails only at the length. Together with the check
  // for 5 below, it shows that the caller's view mode is set only once the whole item has been
  // read.
  const std::vector<Case> cases = {
      {"the answer instead of the appointment", "True\n"},
      {"no view mode", "<Appointment><Subject>a</Subject></Appointment>"},
      {"a view mode that is no number", "<Appointment ViewMode=\"day\"><Subject>a</Subject></Appointment>"},
      {"a refused value", "<Appointment ViewMode=\"0\"><Length>long</Length></Appointment>"},
  };
  CTempFile temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt_.clear();
    write(temp.CreateTempFile(true), c.content);
    // A value that appears in none of the cases, so a change made by a failed load is noticed.
    qint32 viewMode = 5;
    EXPECT_EQ(temp.LoadScheduleTempFile(viewMode), nullptr);
    EXPECT_EQ(viewMode, 5);
    EXPECT_EQ(prompt_.messageCount(), 1);
  }
}

TEST_F(CTempFileTest, ReleaseDeletesEveryCreatedFileAlsoWhenOneIsGone) {
  QStringList paths;
  {
    CTempFile temp;
    for (int i = 0; i < 3; ++i) paths.append(temp.CreateTempFile(true));
    // Deletes only the current file, the third one. The destructor then has two files left to
    // delete and one that is already gone, which must not cause a box.
    EXPECT_TRUE(temp.DeleteTempFile());
    EXPECT_FALSE(QFileInfo::exists(paths.last()));
    // The current name now points to a file this object did not create. Cleaning up by that name
    // would leave the first two files behind.
    temp.setFileName(outsideFolder() + "/not-mine");
  }
  for (const QString& path : paths) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(CTempFileTest, PathThroughALinkedFolderNamesTheSameFile) {
  CTempFile source;
  const QString path = source.CreateTempFile(true);
  const QString linkedFolder = outsideFolder() + "/via";
  // The path given to the target differs as text from the temp folder's path but leads to the same
  // place. A plain comparison of the two texts would refuse it.
  ASSERT_TRUE(QFile::link(tempFolder(), linkedFolder));
  CTempFile target;
  target.setFileName(linkedFolder + "/" + QFileInfo(path).fileName());
  target.ConfirmTempFile(true, true);
  EXPECT_EQ(contentOf(path), "True\n");
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(CTempFileTest, ForgedTempFilePathsAreRefusedAndLeftUntouched) {
  const QByteArray secret = "precious data\n";
  const QString victim = outsideFolder() + "/victim.txt";
  struct Case {
    const char* name;
    QString path;   // what the forged record names
    QString check;  // the file that must stay byte-identical
  };
  // The first group varies the place, the kind of file and the name one at a time, so each case
  // fails for its own reason. For the links, the file to watch is the victim outside the temp
  // folder.
  std::vector<Case> cases = {
      {"our name outside the temp folder", outsideFolder() + "/schAbC123.tmp", outsideFolder() + "/schAbC123.tmp"},
      {"leaving the temp folder through ..", tempFolder() + "/../outside/schAbC123.tmp", outsideFolder() + "/schAbC123.tmp"},
      {"symlink with our name inside it", tempFolder() + "/schLink01.tmp", victim},
      {"hard link with our name inside it", tempFolder() + "/schHard01.tmp", victim},
      {"foreign name inside it", tempFolder() + "/notes.txt", tempFolder() + "/notes.txt"},
      {"another prefix", tempFolder() + "/crdAbC123.tmp", tempFolder() + "/crdAbC123.tmp"},
      {"another extension", tempFolder() + "/schAbC123.qsf", tempFolder() + "/schAbC123.qsf"},
      {"our name with more behind it", tempFolder() + "/schAbC123.tmp.bak", tempFolder() + "/schAbC123.tmp.bak"},
      {"relative path", "schRel123.tmp", tempFolder() + "/schRel123.tmp"},
  };
  for (const Case& c : cases)
    if (c.check != victim) write(c.check, secret);
  // The victim must exist before the hard link is made, because a hard link needs an existing
  // file. The loop above skips it because it is no path of its own.
  write(victim, secret);
  ASSERT_TRUE(QFile::link(victim, tempFolder() + "/schLink01.tmp"));
  ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(tempFolder() + "/schHard01.tmp").constData()),
            0);
  // A pipe with our name must not hang the reader.
  ASSERT_EQ(::mkfifo(QFile::encodeName(tempFolder() + "/schPipe01.tmp").constData(), 0600), 0);
  cases.push_back({"pipe with our name", tempFolder() + "/schPipe01.tmp", victim});
  ASSERT_TRUE(QDir(tempFolder()).mkdir("schDir0001.tmp"));
  cases.push_back({"folder with our name", tempFolder() + "/schDir0001.tmp", victim});
  // Only root can give a file to another user, so this case is left out for ordinary users.
  if (::geteuid() == 0) {
    write(tempFolder() + "/schOwner1.tmp", secret);
    ASSERT_EQ(::chown(QFile::encodeName(tempFolder() + "/schOwner1.tmp").constData(), 65534, 65534), 0);
    cases.push_back({"file of another user", tempFolder() + "/schOwner1.tmp", tempFolder() + "/schOwner1.tmp"});
  }
  // A relative name would resolve against the working folder: make that the temp folder itself.
  const QString workingFolder = QDir::currentPath();
  QDir::setCurrent(tempFolder());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed ASSERT leaves only the helper, so the loop goes on and the working folder is still
    // restored below.
    expectRefusedAndUntouched(c.path, c.check, secret);
  }
  // The working folder belongs to the whole process, so later tests would otherwise run inside
  // this temp folder.
  QDir::setCurrent(workingFolder);
  // The links themselves must also survive: a delete that went through would have removed the name
  // and left the victim's bytes intact.
  EXPECT_TRUE(QFileInfo(tempFolder() + "/schLink01.tmp").isSymLink());
  EXPECT_TRUE(QFileInfo::exists(tempFolder() + "/schHard01.tmp"));
}

TEST_F(CTempFileTest, NameWithALineFeedAfterTheExtensionIsRefused) {
  const QByteArray secret = "precious data\n";
  // In a regular expression, $ also matches before a final line feed, so a pattern ending that way
  // would accept this name.
  const QString path = tempFolder() + "/schAbC123.tmp\n";
  write(path, secret);
  expectRefusedAndUntouched(path, path, secret);
  // The name without the line feed is ours.
  CTempFile source;
  EXPECT_TRUE(CTempFile::IsDragTempFile(source.CreateTempFile(true)));
}

}  // namespace
