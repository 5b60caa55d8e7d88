/*
 * Checks the FileOps helpers: two work on path text alone, the others on real files in the folders
 * of TempFolderFixture. CreateTempFile has two jobs: with true it makes a new file, with false it
 * deletes the one it is given. Failures that are reported arrive as boxes in prompt_.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

#include "mvschedule/model/transfer/FileOps.h"
#include "mvschedule/model/tests/support/TempFolderFixture.h"

namespace {

// Returns 0 when the file cannot be examined, which no expected mode here equals. It looks at a
// link itself, not at its target.
mode_t modeOf(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

TEST(FileOps, StripToFileNameTakesTheTextAfterTheLastSeparator) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"C:\\a\\b.txt", "b.txt"}, {"b.txt", "b.txt"}, {"/tmp/a/b.txt", "b.txt"}, {"/tmp/a/", ""}, {"", ""}};
  for (const auto& [path, name] : cases) EXPECT_EQ(FileOps::StripToFileName(path), name) << path.toStdString();
}

TEST(FileOps, ReplacingTheTempExtensionChangesOnlyTheSuffix) {
  // Only a final ".tmp" in lower case is replaced. Folders named ".tmp" or "x.tmpdir" stay, and
  // "sch.tmp.tmp" loses just its last part.
  const std::vector<std::pair<QString, QString>> cases = {
      {"/tmp/schAb12.tmp", "/tmp/schAb12.qsf"},
      {"/home/u/.tmp/schAb12.tmp", "/home/u/.tmp/schAb12.qsf"},
      {"/var/x.tmpdir/sch.tmp.tmp", "/var/x.tmpdir/sch.tmp.qsf"},
      {"/tmp/schAb12.TMP", "/tmp/schAb12.TMP"},
      {"/tmp/schAb12", "/tmp/schAb12"},
  };
  for (const auto& [path, expected] : cases)
    EXPECT_EQ(FileOps::ReplaceTempExtension(path, ".qsf"), expected) << path.toStdString();
}

// GoogleTest does not allow TEST and TEST_F under one suite name, so the tests that need the
// fixture get their own.
class FileOpsFiles : public TempFolderFixture {};

TEST_F(FileOpsFiles, CreateTempFileMakesAPrivateEmptyFileAndDeletesOnRequest) {
  const QString path = FileOps::CreateTempFile(true);
  ASSERT_FALSE(path.isEmpty());
  const QFileInfo info(path);
  EXPECT_EQ(info.absolutePath(), tempFolder());
  EXPECT_TRUE(info.fileName().startsWith("crd"));
  EXPECT_TRUE(info.fileName().endsWith(".tmp"));
  EXPECT_EQ(info.size(), 0);
  EXPECT_EQ(modeOf(path), 0600u);
  // The first file still exists, so a second call must find another name.
  EXPECT_NE(FileOps::CreateTempFile(true), path);

  // The deleting form returns an empty text whether or not there was a file to delete.
  EXPECT_EQ(FileOps::CreateTempFile(false, path), "");
  EXPECT_FALSE(QFileInfo::exists(path));
  // Deleting again ignores the error.
  EXPECT_EQ(FileOps::CreateTempFile(false, path), "");
  EXPECT_EQ(prompt_.messageCount(), 0);
}

TEST_F(FileOpsFiles, CreateTempFileReportsAMissingTempFolder) {
  // Moves the temp folder to a path that does not exist, so creating a file must fail.
  qputenv("TMPDIR", QFile::encodeName(tempFolder() + "/missing"));
  EXPECT_EQ(FileOps::CreateTempFile(true), "");
  ASSERT_EQ(prompt_.messageCount(), 1);
  EXPECT_TRUE(prompt_.lastMessage().text.contains("Module: FileOps\r\nProcedure: CreateTempFile"));
}

TEST_F(FileOpsFiles, FileExistsOnlyForReadableFiles) {
  const QString file = tempFolder() + "/a.txt";
  write(file, "x");
  const QString fifo = tempFolder() + "/pipe";
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_TRUE(FileOps::FileExists(file));
  EXPECT_FALSE(FileOps::FileExists(tempFolder() + "/missing.txt"));
  EXPECT_FALSE(FileOps::FileExists(tempFolder()));
  EXPECT_FALSE(FileOps::FileExists(fifo));  // would block if it were opened
  EXPECT_FALSE(FileOps::FileExists(""));
}

TEST_F(FileOpsFiles, DumpToFileAppendsAndNeverCreates) {
  const QString file = tempFolder() + "/a.xml";
  write(file, "<a>");
  FileOps::DumpToFile(file, QString::fromUtf8("ä</a>"));
  // The old content stays in front and the new text is added as UTF-8.
  EXPECT_EQ(contentOf(file), QString::fromUtf8("<a>ä</a>").toUtf8());
  EXPECT_EQ(prompt_.messageCount(), 0);

  const QString missing = tempFolder() + "/missing.xml";
  FileOps::DumpToFile(missing, "x");
  EXPECT_FALSE(QFileInfo::exists(missing));
  ASSERT_EQ(prompt_.messageCount(), 1);
  EXPECT_TRUE(prompt_.lastMessage().text.contains("Procedure: DumpToFile"));
}

TEST_F(FileOpsFiles, DeleteFileRemovesALinkButNotItsTarget) {
  const QString target = outsideFolder() + "/keep.txt";
  write(target, "keep");
  const QString link = tempFolder() + "/link";
  ASSERT_TRUE(QFile::link(target, link));
  EXPECT_TRUE(FileOps::DeleteFile(link));
  // isSymLink examines the link itself, so this shows that the link is gone, whatever became of
  // its target.
  EXPECT_FALSE(QFileInfo(link).isSymLink());
  EXPECT_EQ(contentOf(target), "keep");
  // Nothing is left under that name, so deleting it again returns false.
  EXPECT_FALSE(FileOps::DeleteFile(link));
}

}  // namespace
