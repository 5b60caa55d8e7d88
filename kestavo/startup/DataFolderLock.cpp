#include "kestavo/startup/DataFolderLock.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kestavo/data/DurableFile.h"

namespace kestavo {
namespace {

// A lock file a starting program has just made may not name its holder yet.
constexpr std::time_t kBeingWrittenSeconds = 2;

}  // namespace

DataFolderLock::DataFolderLock(const QString& dataFolder)
    : folder_(dataFolder), path_(QDir(dataFolder).filePath(fileName())), lock_(path_) {
  // Never by age: a Kestavo left open all week still holds its folder. A lock whose process is
  // gone is broken all the same.
  lock_.setStaleLockTime(0);
}

DataFolderLock::~DataFolderLock() { lock_.unlock(); }

QString DataFolderLock::fileName() { return QStringLiteral("kestavo.lock"); }

bool DataFolderLock::tryLock() {
  if (lock_.isLocked()) return true;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (lock_.tryLock(0)) {
      // It names a process and a host: private like every other file of ours. Its name is flushed
      // too, so a power cut does not leave it behind without its holder.
      QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      durable::syncFolder(folder_);
      return true;
    }
    if (lock_.error() != QLockFile::LockFailedError || !removeUnreadable()) return false;
  }
  return false;
}

bool DataFolderLock::removeUnreadable() {
  const QByteArray folder = QFile::encodeName(folder_);
  const QByteArray path = QFile::encodeName(path_);
  const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  // One remover at a time: a second one would remove the lock the first has just made.
  ::flock(dir, LOCK_EX);
  bool removed = false;
  std::time_t wait = 0;
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) {
    removed = errno == ENOENT;
  } else if (S_ISLNK(st.st_mode)) {
    // No lock of ours: the link itself goes, whatever it points at stays untouched.
    removed = ::unlink(path.constData()) == 0;
  } else if (S_ISREG(st.st_mode)) {
    qint64 pid = 0;
    QString host, program;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened {};
    // A running holder keeps its lock file locked (flock) from the moment it made it.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && opened.st_ino == st.st_ino &&
        !lock_.getLockInfo(&pid, &host, &program)) {
      const std::time_t age = std::abs(std::time(nullptr) - st.st_mtime);
      if (age >= kBeingWrittenSeconds)
        removed = ::unlink(path.constData()) == 0;
      else
        wait = kBeingWrittenSeconds - age;
    }
    if (fd >= 0) ::close(fd);
  }
  ::close(dir);
  if (removed) durable::syncFolder(folder_);
  if (wait > 0) {
    // Too young to tell a program still naming itself from one killed a moment ago (a start
    // right after a crash): once it is old enough, the next look decides.
    std::this_thread::sleep_for(std::chrono::seconds(wait));
    return true;
  }
  return removed;
}

QString DataFolderLock::holder() const {
  qint64 pid = 0;
  QString host, program;
  if (!lock_.getLockInfo(&pid, &host, &program)) return {};
  QString text = QStringLiteral("process %1").arg(pid);
  if (!program.isEmpty()) text += QStringLiteral(" (%1)").arg(program);
  if (!host.isEmpty()) text += QStringLiteral(" on %1").arg(host);
  return text;
}

bool DataFolderLock::heldElsewhere() const {
  qint64 pid = 0;
  QString host, program;
  return lock_.getLockInfo(&pid, &host, &program) && !host.isEmpty() && host != QSysInfo::machineHostName();
}

bool DataFolderLock::takeOver() {
  if (lock_.isLocked()) return true;
  if (!heldElsewhere()) return false;
  lock_.removeStaleLockFile();
  return tryLock();
}

}  // namespace kestavo
