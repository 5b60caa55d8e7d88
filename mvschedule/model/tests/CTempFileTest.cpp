/*
 * Exercises the temp file that carries a dragged item from a source to a drop target. A source
 * CTempFile creates the file and saves an object into it, its path travels in a drag record, and a
 * target CTempFile loads the object and writes a True or False answer into the same file for the
 * source to read. The object that created a file deletes it when it is destroyed; a target that
 * was merely given the name does not. The last test hands the target paths that do not qualify and
 * checks that the files behind them keep their bytes. The count of scripted error boxes tells a
 * silent refusal from a reported one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "mvschedule/model/CTempFile.h"
#include "mvschedule/model/DragData.h"
#include "mvschedule/model/TempFileContent.h"
#include "mvschedule/model/tests/TempFolderFixture.h"

using namespace Globals;

namespace {

struct stat statOf(const QString& path) {
  // Zeroed first because the result of lstat is not checked: a missing path gives mode 0 and inode
  // 0. lstat describes a symbolic link itself rather than the file it points to.
  struct stat st {};
  ::lstat(QFile::encodeName(path).constData(), &st);
  return st;
}

// The temp-file path a drop target reads from a 23728 record.
QString pathFromRecord(const QString& path) {
  QMimeData data;
  // Builds the record and parses it back, so the tests use the path as a drop target receives it.
  // The 60 and false merely fill the record; the other parsed values are dropped.
  data.setData(DragFormatMimeType(ScheduleItemFileFormat), CreateByteArrayInternal(ScheduleItemFileRecord(path, 60, false)));
  QString fileName, room;
  qint32 length = 0;
  double startTime = 0;
  bool flag = false;
  ParseByteArray(data, ScheduleItemFileFormat, fileName, length, room, startTime, flag);
  return fileName;
}

// A small kind with an element of its own, as the task, contact and note kinds bring theirs.
struct Memo : TempFileContent {
  QString subject;
  void SaveToFile(XmlElement root) const override {
    root.setName("Memo");
    root.Children().Add("Subject", subject);
  }
  bool LoadFromFile(XmlElement root) override {
    // A foreign root element is refused before subject is touched, so a failed load leaves the old
    // text in place.
    if (root.Name() != "Memo") return false;
    subject = root.Children().Item("Subject").Text();
    return true;
  }
};

class CTempFileTest : public TempFolderFixture {};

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
  // The mask drops the file type bits and keeps the permission bits, so the mode must be exactly
  // read and write for the owner, whatever the umask.
  EXPECT_EQ(statOf(path).st_mode & 07777, 0600u);
  EXPECT_TRUE(CTempFile::IsDragTempFile(path));
  // Called with false, it hands out no path and leaves both the earlier file and FileName as they
  // were.
  EXPECT_EQ(temp.CreateTempFile(false), "");
  EXPECT_EQ(temp.FileName(), path);
}

TEST_F(CTempFileTest, TheSourceReadsTheFirstLineAsTheAnswer) {
  struct Case {
    const char* content;  // nullptr: the file is gone
    bool answer;
  };
  // Only the first line counts, in any letter case: "TRUE\r\n<x/>" is a yes despite the markup
  // after it. The match is exact otherwise, so the leading space in " True\n" makes it a no.
  const std::vector<Case> cases = {{nullptr, false}, {"True\n", true},  {"true", true},      {"TRUE\r\n<x/>", true},
                                   {"yes\n", false}, {"False\n", false}, {"", false},        {" True\n", false}};
  CTempFile temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content ? c.content : "missing");
    const QString path = temp.CreateTempFile(true);
    if (c.content)
      write(path, c.content);
    else
      QFile::remove(path);
    // The second argument is true in every case, yet a missing or unmatched file still gives
    // false: when reading, the answer comes from the file and not from the argument.
    EXPECT_EQ(temp.ConfirmTempFile(false, true), c.answer);
  }
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(CTempFileTest, AnswerIsWrittenIntoTheExistingFile) {
  CTempFile source;
  const QString path = source.CreateTempFile(true);
  write(path, "<Appointment/>");
  // Taken before the answer is written, to compare the inode afterwards.
  const struct stat before = statOf(path);

  CTempFile target;
  target.setFileName(path);
  // In write mode the return value is false even when the answer written is true; the answer has
  // to be read from the file.
  EXPECT_FALSE(target.ConfirmTempFile(true, true));
  EXPECT_EQ(contentOf(path), "True\n");
  const struct stat after = statOf(path);
  // An unchanged inode shows that the answer replaced the content inside the existing file.
  // Deleting and recreating it, or renaming another file over it, would give a new inode and could
  // change the mode.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  EXPECT_TRUE(source.ConfirmTempFile(false));

  EXPECT_FALSE(target.ConfirmTempFile(true, false));
  EXPECT_EQ(contentOf(path), "False\n");
  EXPECT_FALSE(source.ConfirmTempFile(false));
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(CTempFileTest, TwoObjectsExchangeAnObjectAndTheAnswerAndLeaveNoFileBehind) {
  QString path;
  Memo sent;
  // Accents, a middle dot and Chinese characters make a wrong text encoding on either side show up
  // as a different subject.
  sent.subject = QString::fromUtf8("Réunion · Köln 会議");
  {
    auto source = std::make_unique<CTempFile>();
    path = source->CreateTempFile(true);
    source->SaveContentTempFile("SaveMemoTempFile", sent);
    auto target = std::make_unique<CTempFile>();
    target->setFileName(pathFromRecord(path));
    Memo received;
    EXPECT_TRUE(target->LoadContentTempFile("LoadMemoTempFile", received));
    EXPECT_EQ(received.subject, sent.subject);
    EXPECT_FALSE(target->ConfirmTempFile(true, true));
    // Destroys the target while the source still lives, so the file check that follows sees the
    // effect of the target's destructor alone.
    target.reset();
    // The target never owned the file.
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(source->ConfirmTempFile(false));
  }
  EXPECT_FALSE(QFileInfo::exists(path));
  // Hidden and system entries are listed as well, so a leftover side file or broken link also
  // fails the test.
  EXPECT_TRUE(QDir(tempFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

TEST_F(CTempFileTest, ReleaseDeletesEveryCreatedFileAlsoWhenOneIsGone) {
  QStringList paths;
  {
    CTempFile temp;
    for (int i = 0; i < 3; ++i) paths.append(temp.CreateTempFile(true));
    // Deletes the current file, the last of the three, so the destructor later meets one path that
    // is already gone and must still remove the other two without an error box.
    EXPECT_TRUE(temp.DeleteTempFile());
    EXPECT_FALSE(QFileInfo::exists(paths.last()));
    // Points the current name away from the created files: the cleanup has to go by the list of
    // created files, not by FileName.
    temp.setFileName(outsideFolder() + "/not-mine");
  }
  for (const QString& path : paths) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(CTempFileTest, PathThroughALinkedFolderNamesTheSameFile) {
  CTempFile source;
  const QString path = source.CreateTempFile(true);
  const QString linkedFolder = outsideFolder() + "/via";
  ASSERT_TRUE(QFile::link(tempFolder(), linkedFolder));
  CTempFile target;
  // The folder part is a link while the file itself is a regular one. The target must accept this
  // spelling, unlike a link standing in for the file.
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
  // The two link cases share the victim file, which is written once below. Writing through their
  // paths here would create ordinary files where the links have to go.
  for (const Case& c : cases)
    if (c.check != victim) write(c.check, secret);
  write(victim, secret);
  ASSERT_TRUE(QFile::link(victim, tempFolder() + "/schLink01.tmp"));
  // A hard link is a regular file with a fitting name, so neither name nor file type tells it
  // apart. Writing through it would change victim.txt, which is why that file is compared.
  ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(tempFolder() + "/schHard01.tmp").constData()),
            0);
  // A pipe with our name must not hang the reader.
  ASSERT_EQ(::mkfifo(QFile::encodeName(tempFolder() + "/schPipe01.tmp").constData(), 0600), 0);
  // A pipe and a folder have no bytes to compare, so these cases watch the victim file instead.
  cases.push_back({"pipe with our name", tempFolder() + "/schPipe01.tmp", victim});
  ASSERT_TRUE(QDir(tempFolder()).mkdir("schDir0001.tmp"));
  cases.push_back({"folder with our name", tempFolder() + "/schDir0001.tmp", victim});
  // Giving a file to another user needs root, so this case is added just when the test runs as
  // root.
  if (::geteuid() == 0) {
    write(tempFolder() + "/schOwner1.tmp", secret);
    ASSERT_EQ(::chown(QFile::encodeName(tempFolder() + "/schOwner1.tmp").constData(), 65534, 65534), 0);
    cases.push_back({"file of another user", tempFolder() + "/schOwner1.tmp", tempFolder() + "/schOwner1.tmp"});
  }
  // A relative name would resolve against the working folder: make that the temp folder itself.
  const QString workingFolder = QDir::currentPath();
  // From here "schRel123.tmp" names a file that really exists, so its refusal comes from the path
  // being relative and not from a missing file. The setting is process-wide and is put back after
  // the loop.
  QDir::setCurrent(tempFolder());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt_.clear();
    CTempFile target;
    target.setFileName(pathFromRecord(c.path));
    // The record passes the path on unchanged; the refusal happens when the file is used, not when
    // the name is set.
    ASSERT_EQ(target.FileName(), c.path);
    EXPECT_FALSE(CTempFile::IsDragTempFile(c.path));
    EXPECT_FALSE(target.ConfirmTempFile(false));
    // The box count separates the kinds of refusal: reading the answer is silent and leaves 0,
    // writing it makes 1, and deleting, saving and loading bring 2 more between them, for 3 in
    // all.
    EXPECT_EQ(prompt_.messageCount(), 0);
    EXPECT_FALSE(target.ConfirmTempFile(true, true));
    EXPECT_EQ(prompt_.messageCount(), 1);
    EXPECT_TRUE(prompt_.lastMessage().text.contains("\r\nFileName: " + c.path));
    EXPECT_FALSE(target.DeleteTempFile());
    Memo memo;
    memo.subject = "overwritten";
    target.SaveContentTempFile("SaveMemoTempFile", memo);
    EXPECT_FALSE(target.LoadContentTempFile("LoadMemoTempFile", memo));
    EXPECT_EQ(prompt_.messageCount(), 3);
    EXPECT_EQ(contentOf(c.check), secret);
  }
  QDir::setCurrent(workingFolder);
  // The unchanged victim does not show whether the link names were deleted, so the links
  // themselves are checked too.
  EXPECT_TRUE(QFileInfo(tempFolder() + "/schLink01.tmp").isSymLink());
  EXPECT_TRUE(QFileInfo::exists(tempFolder() + "/schHard01.tmp"));
}

}  // namespace
