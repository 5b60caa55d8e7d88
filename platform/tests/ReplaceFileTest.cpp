#include "platform/ReplaceFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "platform/testing/OutputNames.h"
#include "platform/testing/WriterHook.h"

namespace mv::files {
namespace {

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The writer made every file 0600, also in place of a file of 0664 that a group shared, and root
// saving over a user's file left a root-owned one. A replaced file keeps its mode (and its owner and
// group where this user may give them); a new file follows the umask, or is private, as the writer's
// permissions say; nothing but a free name or a plain file this user may write is replaced.
TEST(ReplaceFile, EveryRowOfTheOutputTableGetsTheModeItsPermissionsGive) {
  const std::pair<const char*, Permissions> kinds[] = {{"kept", Permissions::Kept},
                                                       {"kept or private", Permissions::KeptOrPrivate},
                                                       {"confidential", Permissions::Confidential}};
  for (const auto& [label, permissions] : kinds) {
    SCOPED_TRACE(label);
    const OutputNames names(permissions);
    int errors = 0;
    QString lastError;
    names.check(
        [&](const QString& path) {
          try {
            Folder::holding(path).save(
                Folder::nameOf(path), true, [](QIODevice& out) { return out.write("new contents") == 12; },
                permissions);
          } catch (const FileError& e) {
            ++errors;
            lastError = e.Description();
            return false;
          }
          EXPECT_EQ(contentOf(path), "new contents");
          return true;
        },
        [&] { return errors; }, [&] { return lastError; });
  }
}

// A save to a free name without leave to replace renamed its file over whatever had appeared under
// the name meanwhile (after the name was last looked at). Such a file stays, and the save fails
// naming it.
TEST(ReplaceFile, ASaveWithoutReplacingLeavesAFileThatAppearedWhileItWasWritten) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("week.xml");
  const WriterHook hook(Folder::Step::Renaming, [&] { writeFile(path, "theirs"); });
  try {
    Folder::holding(path).save("week.xml", false, [](QIODevice& out) { return out.write("ours") == 4; });
    ADD_FAILURE() << "the file that appeared was replaced";
  } catch (const FileError& e) {
    EXPECT_TRUE(e.Description().contains(path)) << e.Description().toStdString();
    EXPECT_TRUE(e.Description().contains("the file exists")) << e.Description().toStdString();
  }
  EXPECT_EQ(contentOf(path), "theirs");
  EXPECT_EQ(entries(folder.path()), QStringList{"week.xml"});
}

// The folder of a file swapped for a link once the temporary file is made: nothing reaches the
// link's target, nothing is left in the folder moved away, and the save does not pass for written,
// since the path no longer leads to the file.
TEST(ReplaceFile, AFolderSwappedForALinkWhileTheFileIsWrittenGetsNothingThroughTheLink) {
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  const QString folder = base.filePath("reports");
  const QString moved = base.filePath("moved");
  const QString elsewhere = base.filePath("elsewhere");
  ASSERT_TRUE(QDir().mkdir(folder) && QDir().mkdir(elsewhere));
  writeFile(QDir(folder).filePath("week.xml"), "old");
  bool swapped = false;
  const WriterHook hook(Folder::Step::TemporaryMade, [&] {
    swapped = QDir().rename(folder, moved) && QFile::link(elsewhere, folder);
  });
  const QString path = QDir(folder).filePath("week.xml");
  try {
    Folder::holding(path).save("week.xml", true, [](QIODevice& out) { return out.write("new") == 3; });
    ADD_FAILURE() << "reported as written";
  } catch (const FileError& e) {
    EXPECT_TRUE(e.Description().contains("its folder was moved or replaced")) << e.Description().toStdString();
  }
  ASSERT_TRUE(swapped);
  EXPECT_EQ(entries(elsewhere), QStringList());
  EXPECT_EQ(entries(moved), QStringList{"week.xml"});
  EXPECT_EQ(contentOf(QDir(moved).filePath("week.xml")), "old");
}

}  // namespace
}  // namespace mv::files
