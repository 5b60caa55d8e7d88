#include "kestavo/backup/DatabaseCopy.h"

#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kestavo/data/DurableFile.h"
#include "kestavo/data/SqliteFile.h"
#include "kestavo/data/StorageErrors.h"

namespace kestavo {

QString inUsePath(const AppFolders& folders, DbKind kind) {
  return dbPath(kind == DbKind::Users ? folders.programFolder : folders.dataFolder, kind);
}

void copyDatabase(const QString& source, const QString& target, DbKind kind, const QString& replacing,
                  bool sourceWritable) {
  const QString step = QStringLiteral("copying the database");
  const QByteArray native = QFile::encodeName(target);
  // An empty private file of ours, which VACUUM INTO fills: SQLite would make a new one readable
  // by everybody. It goes on being shared as the file it replaces was, never with others.
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw StepError(target, step, QString::fromLocal8Bit(std::strerror(errno)));
  struct stat old {};
  if (::lstat(QFile::encodeName(replacing).constData(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0)
    ::fchown(fd, uid_t(-1), old.st_gid);
  ::fchmod(fd, static_cast<mode_t>(durable::replacementMode(replacing)));
  ::close(fd);
  try {
    {
      SqliteFile from(source, sourceWritable ? SqliteFile::Access::ReadWrite : SqliteFile::Access::ReadOnly);
      from.run(QStringLiteral("VACUUM INTO ?"), {target}, step);
    }
    // VACUUM INTO leaves the flush to the caller.
    const int out = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (out < 0 || ::fsync(out) != 0) {
      const int saved = errno;
      if (out >= 0) ::close(out);
      if (saved == ENOSPC || saved == EDQUOT) {
        throw DiskFullError(target, step, QString::fromLocal8Bit(std::strerror(saved)));
      }
      throw StepError(target, step, QString::fromLocal8Bit(std::strerror(saved)));
    }
    ::close(out);
    if (const auto why = whyNotOurs(target, kind, true)) {
      throw StepError(target, QStringLiteral("checking the copy"), *why);
    }
  } catch (const DiskFullError& e) {
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
    // SQLite names the folder's volume only as "database or disk is full": the copy is the file.
    throw DiskFullError(target, step, e.Reason());
  } catch (...) {
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
    throw;
  }
}

void copyDatabaseInto(const QString& source, const mv::files::Folder& folder, const QString& name, DbKind kind,
                      bool replaceFile) {
  const QString step = QStringLiteral("copying the database");
  const QString target = folder.filePath(name);
  try {
    // SQLite looks for a journal beside the copy, under the copy's name and "-journal".
    mv::files::Temporary copy = folder.temporary(name, 8);
    const QString path = copy.path();
    const auto dropJournal = qScopeGuard([&] { QFile::remove(path + QStringLiteral("-journal")); });
    try {
      SqliteFile from(source, SqliteFile::Access::ReadOnly);
      from.run(QStringLiteral("VACUUM INTO ?"), {path}, step);
    } catch (const DiskFullError& e) {
      // SQLite names the folder's volume only as "database or disk is full": the copy is the file.
      throw DiskFullError(target, step, e.Reason());
    }
    // SQLite wrote by the path: the copy counts only when that still is the file made here.
    struct stat made {};
    struct stat written {};
    if (::fstat(copy.descriptor(), &made) != 0 || ::stat(QFile::encodeName(path).constData(), &written) != 0 ||
        made.st_dev != written.st_dev || made.st_ino != written.st_ino)
      throw StepError(target, step, QStringLiteral("its folder was moved or replaced while the copy was written"));
    if (const auto why = whyNotOurs(path, kind, true)) throw StepError(target, QStringLiteral("checking the copy"), *why);
    folder.replaceWith(copy, name, replaceFile, mv::files::Permissions::Confidential);
  } catch (const mv::files::FileError& e) {
    durable::failedStep(e, target, step);
  }
}

}  // namespace kestavo
