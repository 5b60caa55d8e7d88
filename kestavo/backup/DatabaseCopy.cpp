#include "kestavo/backup/DatabaseCopy.h"

#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "kestavo/data/DurableFile.h"
#include "kestavo/data/SqliteFile.h"
#include "kestavo/data/StorageErrors.h"

namespace kestavo {
namespace {

const QString kCopyStep = QStringLiteral("copying the database");

// Fills the empty private file `copy` of `folder` with a copy of `source` made by VACUUM INTO, then
// flushes and checks it. SQLite is given the file's path through the opened folder, so the copy
// and its journal are written there even when the folder's path is swapped for a link meanwhile;
// a journal a failure leaves is removed through the folder too. Failures name `shownAs`.
void vacuumInto(const QString& source, bool sourceWritable, const mv::files::Folder& folder,
                const mv::files::Temporary& copy, DbKind kind, const QString& shownAs) {
  const QString path = folder.descriptorPath(copy.name());
  const auto dropJournal = qScopeGuard([&] {
    try {
      folder.remove(copy.name() + QStringLiteral("-journal"));
    } catch (const mv::files::FileError&) {
      // Nothing more can be done about it here.
    }
  });
  try {
    SqliteFile from(source, sourceWritable ? SqliteFile::Access::ReadWrite : SqliteFile::Access::ReadOnly);
    from.run(QStringLiteral("VACUUM INTO ?"), {path}, kCopyStep);
  } catch (const DiskFullError& e) {
    // SQLite names the folder's volume only as "database or disk is full": the copy is the file.
    throw DiskFullError(shownAs, kCopyStep, e.Reason());
  }
  // VACUUM INTO leaves the flush to the caller.
  if (::fsync(copy.descriptor()) != 0) {
    const int error = errno;
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    if (error == ENOSPC || error == EDQUOT) throw DiskFullError(shownAs, kCopyStep, reason);
    throw StepError(shownAs, kCopyStep, reason);
  }
  // The name in the folder may have been taken by another file meanwhile; the copy is ours only.
  struct stat made {};
  struct stat named {};
  if (::fstat(copy.descriptor(), &made) != 0 || ::stat(QFile::encodeName(path).constData(), &named) != 0 ||
      made.st_dev != named.st_dev || made.st_ino != named.st_ino)
    throw StepError(shownAs, kCopyStep, QStringLiteral("the copy was replaced while it was written"));
  if (const auto why = whyNotOurs(path, kind, true)) {
    throw StepError(shownAs, QStringLiteral("checking the copy"), *why);
  }
}

}  // namespace

QString inUsePath(const AppFolders& folders, DbKind kind) {
  return dbPath(kind == DbKind::Users ? folders.programFolder : folders.dataFolder, kind);
}

void copyDatabase(const QString& source, const mv::files::Folder& folder, const QString& name, DbKind kind,
                  bool sourceWritable) {
  const QString target = folder.filePath(name);
  try {
    mv::files::Temporary copy = folder.newFile(name);
    vacuumInto(source, sourceWritable, folder, copy, kind, target);
    copy.keep();
  } catch (const mv::files::FileError& e) {
    durable::failedStep(e, target, kCopyStep);
  }
}

void copyDatabaseInto(const QString& source, const mv::files::Folder& folder, const QString& name, DbKind kind,
                      bool replaceFile) {
  const QString target = folder.filePath(name);
  try {
    // SQLite looks for a journal beside the copy, under the copy's name and "-journal".
    mv::files::Temporary copy = folder.temporary(name, 8);
    vacuumInto(source, false, folder, copy, kind, target);
    folder.replaceWith(copy, name, replaceFile, mv::files::Permissions::Confidential);
  } catch (const mv::files::FileError& e) {
    durable::failedStep(e, target, kCopyStep);
  }
}

}  // namespace kestavo
