#include "platform/ReplaceFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "platform/testing/FilesAsNobody.h"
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

using Entry = OutputNames::ListEntry;
constexpr quint32 kColleague = 4242;

QByteArray listOf(std::initializer_list<Entry> entries) { return OutputNames::accessList(entries); }

// An access list by which a colleague reads and writes the file, as its owner does; the owning
// group has `group`, others `other`.
QByteArray sharedWith(quint16 group, quint16 other) {
  return listOf({{OutputNames::kUserObj, 6},
                 {OutputNames::kUser, 6, kColleague},
                 {OutputNames::kGroupObj, group},
                 {OutputNames::kMask, 6},
                 {OutputNames::kOther, other}});
}

// What a replacing file gets of the old one's mode and access list: others lose what a
// confidential writer may not give them, and where the old group could not be given, the group
// the file gets instead has no more than on a new file of the writer (here under the umask 022).
// Where the list cannot be given, the mode alone is no more open than the list was.
TEST(ReplaceFile, ARuleForEveryReplacingFileKeepsTheListAndGivesNoOtherGroupOrOtherMore) {
  const mode_t mask = ::umask(022);
  const auto back = qScopeGuard([mask] { ::umask(mask); });
  const QByteArray shared = sharedWith(6, 4);
  const QByteArray heldBack = listOf(
      {{OutputNames::kUserObj, 6}, {OutputNames::kGroupObj, 6}, {OutputNames::kMask, 4}, {OutputNames::kOther, 0}});
  struct Case {
    const char* what;
    mode_t oldMode;
    QByteArray oldList;
    bool groupKept;
    Permissions permissions;
    mode_t mode;
    QByteArray list;
    mode_t withoutList;
  };
  const Case cases[] = {
      {"a mode, kept", 0664, {}, true, Permissions::Kept, 0664, {}, 0664},
      {"a mode, confidential", 0664, {}, true, Permissions::Confidential, 0660, {}, 0660},
      {"a mode, another group, kept", 0664, {}, false, Permissions::Kept, 0644, {}, 0644},
      {"a mode, another group, kept or private", 0664, {}, false, Permissions::KeptOrPrivate, 0604, {}, 0604},
      {"a mode, another group, confidential", 0664, {}, false, Permissions::Confidential, 0600, {}, 0600},
      {"a mode with less than a new file, another group", 0604, {}, false, Permissions::Kept, 0604, {}, 0604},
      {"a list, kept", 0664, shared, true, Permissions::Kept, 0664, shared, 0664},
      {"a list, confidential", 0664, shared, true, Permissions::Confidential, 0660, sharedWith(6, 0), 0660},
      {"a list, another group, kept", 0664, shared, false, Permissions::Kept, 0664, sharedWith(4, 4), 0644},
      {"a list, another group, confidential", 0664, shared, false, Permissions::Confidential, 0660, sharedWith(0, 0),
       0600},
      {"a list whose group has nothing", 0660, sharedWith(0, 0), true, Permissions::Kept, 0660, sharedWith(0, 0), 0600},
      {"a list whose mask holds the group back", 0640, heldBack, true, Permissions::Kept, 0640, heldBack, 0640},
      {"a list that cannot be read", 0664, QByteArray("\x01\0\0\0", 4), true, Permissions::Kept, 0644, {}, 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rights rights = Rights::replacing(S_IFREG | c.oldMode, c.oldList, c.groupKept, c.permissions);
    EXPECT_EQ(rights.mode, c.mode) << std::oct << rights.mode;
    EXPECT_EQ(rights.accessList.toHex(' '), c.list.toHex(' '));
    EXPECT_EQ(rights.modeWithoutList(), c.withoutList) << std::oct << rights.modeWithoutList();
  }
}

// The same on a real file shared through a list, in a group the saver is not in, saved by that
// saver ("nobody"): the colleague named in the list keeps its rights, the saver's own group gets
// no more than on a new file, and others get nothing from a confidential writer.
TEST(ReplaceFile, AListedFileSavedBySomeoneOutsideItsGroupKeepsTheColleagueAndGivesTheNewGroupNoMore) {
  if (::geteuid() != 0) GTEST_SKIP() << "the file of another group is made by root";
  const mode_t mask = ::umask(022);
  const auto back = qScopeGuard([mask] { ::umask(mask); });
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), FilesAsNobody::kNobody, FilesAsNobody::kNobody), 0);
  const QString path = folder.filePath("shared.txt");
  struct Case {
    Permissions permissions;
    QByteArray list;
    mode_t mode;
  };
  const Case cases[] = {{Permissions::Kept, sharedWith(4, 4), 0664},
                        {Permissions::KeptOrPrivate, sharedWith(0, 4), 0664},
                        {Permissions::Confidential, sharedWith(0, 0), 0660}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.permissions));
    writeFile(path, "old");
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), FilesAsNobody::kNobody, 50), 0);
    if (!OutputNames::setAccessList(path, sharedWith(6, 4))) GTEST_SKIP() << "the file system keeps no access lists";
    {
      const FilesAsNobody nobody;
      Folder::holding(path).save("shared.txt", true, [](QIODevice& out) { return out.write("new") == 3; },
                                 c.permissions);
    }
    EXPECT_EQ(contentOf(path), "new");
    EXPECT_EQ(OutputNames::accessListOf(path).toHex(' '), c.list.toHex(' '));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.mode) << std::oct << (st.st_mode & 0777);
    EXPECT_EQ(st.st_gid, FilesAsNobody::kNobody);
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
