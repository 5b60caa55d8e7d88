#include "kestavo/startup/DataFolderLock.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <ctime>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kestavo/data/DurableFile.h"
#include "kestavo/data/StepError.h"
#include "kestavo/data/StorageErrors.h"

namespace kestavo {
namespace {

// A lock file a starting program has just made may not name its holder yet.
constexpr std::time_t kBeingWrittenSeconds = 2;

// What stands under the lock's name instead of a file, for a message.
QString kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
  if (S_ISLNK(mode)) return QStringLiteral("a link");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
  return QStringLiteral("no regular file");
}

// The data folder held against other starts judging its lock: one remover at a time, or a second
// one would remove the lock the first has just made.
class RemoverTurn {
 public:
  explicit RemoverTurn(const QString& folder)
      : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~RemoverTurn() {
    if (fd_ >= 0) ::close(fd_);
  }
  RemoverTurn(const RemoverTurn&) = delete;
  RemoverTurn& operator=(const RemoverTurn&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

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
    // Qt reads a lock that is there by its name, following a link and waiting on a pipe for good:
    // only a regular file may stand there when it looks.
    removeNonFile();
    if (lock_.tryLock(0)) {
      // It names a process and a host: private like every other file of ours. Its name is flushed
      // too, so a power cut does not leave it behind without its holder.
      QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      durable::syncFolder(folder_);
      return true;
    }
    if (lock_.error() != QLockFile::LockFailedError) {
      checkWritable();
      return false;
    }
    // Qt removes the lock of a program that has ended, unless it cannot write beside it.
    if (holderEnded()) {
      checkWritable();
      continue;
    }
    if (!removeUnreadable()) return false;
  }
  return false;
}

bool DataFolderLock::holderEnded() const {
  qint64 pid = 0;
  QString host, program;
  if (!durable::isRegularFile(path_) || !lock_.getLockInfo(&pid, &host, &program) || pid <= 0) return false;
  if (!host.isEmpty() && host != QSysInfo::machineHostName()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void DataFolderLock::checkWritable() const {
  // A file without a name, so a kill leaves nothing behind; a file system that cannot make one
  // cannot tell.
  const int fd = ::open(QFile::encodeName(folder_).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) return;
  // More than a lock file holds.
  const QByteArray probe(512, '\0');
  const bool written = fd >= 0 && ::write(fd, probe.constData(), static_cast<size_t>(probe.size())) == probe.size() &&
                       ::fsync(fd) == 0;
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (written) return;
  const QString step = QStringLiteral("locking the data folder");
  const QString reason = QString::fromLocal8Bit(std::strerror(error));
  if (error == ENOSPC || error == EDQUOT) {
    throw DiskFullError(path_, step, QStringLiteral("the disk is full (%1); make room on it, then try again").arg(reason));
  }
  throw StepError(path_, step, QStringLiteral("no file can be written in the data folder (%1)").arg(reason));
}

void DataFolderLock::removeNonFile() {
  const QByteArray path = QFile::encodeName(path_);
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0 || S_ISREG(st.st_mode)) return;
  const RemoverTurn turn(folder_);
  if (!turn.held() || ::lstat(path.constData(), &st) != 0 || S_ISREG(st.st_mode)) return;
  // No Kestavo makes anything but a file there, so nobody holds it. A link goes itself, whatever
  // it points at stays untouched; a folder goes only when empty.
  if ((S_ISDIR(st.st_mode) ? ::rmdir(path.constData()) : ::unlink(path.constData())) == 0 || errno == ENOENT) {
    durable::syncFolder(folder_);
    return;
  }
  throw StepError(path_, QStringLiteral("locking the data folder"),
                  QStringLiteral("it is %1, not a lock file, and it could not be removed (%2); remove or rename it, "
                                 "then try again")
                      .arg(kindOf(st.st_mode), QString::fromLocal8Bit(std::strerror(errno))));
}

bool DataFolderLock::removeUnreadable() {
  const QByteArray path = QFile::encodeName(path_);
  bool removed = false;
  std::time_t wait = 0;
  {
    const RemoverTurn turn(folder_);
    if (!turn.held()) return false;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
      removed = errno == ENOENT;
    } else if (!S_ISREG(st.st_mode)) {
      // Put there since the look before the lock was tried: the next look removes it.
      removed = true;
    } else {
      qint64 pid = 0;
      QString host, program;
      const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      struct stat opened {};
      // A running holder keeps its lock file locked (flock) from the moment it made it.
      if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
          opened.st_ino == st.st_ino && !lock_.getLockInfo(&pid, &host, &program)) {
        const std::time_t age = std::abs(std::time(nullptr) - st.st_mtime);
        if (age >= kBeingWrittenSeconds)
          removed = ::unlink(path.constData()) == 0;
        else
          wait = kBeingWrittenSeconds - age;
      }
      if (fd >= 0) ::close(fd);
    }
  }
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
  // Qt reads the lock by its name: nothing but a regular file is read.
  if (!durable::isRegularFile(path_)) return {};
  qint64 pid = 0;
  QString host, program;
  if (!lock_.getLockInfo(&pid, &host, &program)) return {};
  QString text = QStringLiteral("process %1").arg(pid);
  if (!program.isEmpty()) text += QStringLiteral(" (%1)").arg(program);
  if (!host.isEmpty()) text += QStringLiteral(" on %1").arg(host);
  return text;
}

bool DataFolderLock::heldElsewhere() const {
  if (!durable::isRegularFile(path_)) return false;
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
