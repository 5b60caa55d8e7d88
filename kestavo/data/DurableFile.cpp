#include "kestavo/data/DurableFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kestavo/data/StepError.h"
#include "kestavo/data/StorageErrors.h"

namespace kestavo::durable {
namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString lastError() { return QString::fromLocal8Bit(std::strerror(errno)); }

[[noreturn]] void failed(const QString& path, const QString& step) {
  if (errno == ENOSPC || errno == EDQUOT) throw DiskFullError(path, step, lastError());
  throw StepError(path, step, lastError());
}

// Writes every byte, retrying what a signal interrupted.
void writeAll(int fd, const QByteArray& bytes, const QString& path, const QString& step) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      const int saved = errno;
      ::close(fd);
      errno = saved;
      failed(path, step);
    }
    done += n;
  }
}

void syncAndClose(int fd, const QString& path, const QString& step) {
  if (::fsync(fd) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    failed(path, step);
  }
  if (::close(fd) != 0) failed(path, step);
}

}  // namespace

bool isRegularFile(const QString& path) {
  struct stat st {};
  return ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool exists(const QString& path) {
  struct stat st {};
  return ::lstat(native(path).constData(), &st) == 0;
}

int modeOf(const QString& path) {
  struct stat st {};
  if (::lstat(native(path).constData(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

void syncFolder(const QString& folder) {
  const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems cannot flush a folder; the rename itself has still happened.
  ::fsync(fd);
  ::close(fd);
}

void append(const QString& path, const QByteArray& bytes, const QString& step) {
  const bool made = !exists(path);
  const int fd = ::open(native(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) failed(path, step);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw StepError(path, step, QStringLiteral("it is not a regular file"));
  }
  writeAll(fd, bytes, path, step);
  if (::fdatasync(fd) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    failed(path, step);
  }
  if (::close(fd) != 0) failed(path, step);
  if (made) syncFolder(QFileInfo(path).absolutePath());
}

void write(const QString& path, const QByteArray& bytes, const QString& step) {
  const QFileInfo info(path);
  const int oldMode = modeOf(path);
  QByteArray pattern = native(info.absolutePath() + QStringLiteral("/") + info.fileName() + QStringLiteral(".tmp-XXXXXX"));
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) failed(path, step);
  const QString temp = QFile::decodeName(pattern);
  try {
    if (::fchmod(fd, oldMode >= 0 ? static_cast<mode_t>(oldMode & 0777) : 0600) != 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
      failed(path, step);
    }
    writeAll(fd, bytes, temp, step);
    syncAndClose(fd, temp, step);
    if (::rename(pattern.constData(), native(path).constData()) != 0) failed(path, step);
  } catch (...) {
    ::unlink(pattern.constData());
    throw;
  }
  syncFolder(info.absolutePath());
}

void remove(const QString& path, const QString& step) {
  if (::unlink(native(path).constData()) != 0 && errno != ENOENT) failed(path, step);
  syncFolder(QFileInfo(path).absolutePath());
}

}  // namespace kestavo::durable
