#include "kestavo/backup/DatabaseCopy.h"

#include <QFile>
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

int replacementMode(const QString& path) {
  const int mode = durable::modeOf(path);
  return mode >= 0 ? (mode & 0777) : 0600;
}

void copyDatabase(const QString& source, const QString& target, DbKind kind, int mode, bool sourceWritable) {
  const QString step = QStringLiteral("copying the database");
  const QByteArray native = QFile::encodeName(target);
  // An empty file of ours, made with its mode, which VACUUM INTO fills: SQLite would make a new
  // one readable by everybody.
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(mode & 0777));
  if (fd < 0) throw StepError(target, step, QString::fromLocal8Bit(std::strerror(errno)));
  ::fchmod(fd, static_cast<mode_t>(mode & 0777));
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

}  // namespace kestavo
