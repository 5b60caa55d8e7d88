#include "kestavo/data/DurableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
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

[[noreturn]] void closeAndFail(int fd, const QString& path, const QString& step) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
  failed(path, step);
}

// Writes every byte, retrying what a signal interrupted. False (errno set) when the file took
// fewer.
bool writeAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += n;
  }
  return true;
}

// The length of the file's whole lines: up to and including its last newline; -1 when it cannot
// be read.
off_t wholeLinesLength(int fd, off_t size) {
  char buffer[4096];
  for (off_t end = size; end > 0;) {
    const off_t start = end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
    // The last byte alone first: nearly always it ends a line.
    const off_t from = end == size ? end - 1 : start;
    const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(end - from), from);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return -1;
    }
    for (ssize_t i = n; i > 0; --i) {
      if (buffer[i - 1] == '\n') return from + i;
    }
    end = from;
  }
  return 0;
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

void appendLine(const QString& path, const QByteArray& line, const QString& step) {
  const bool made = !exists(path);
  // Read and write: the end of the file is looked at before anything is added.
  const int fd = ::open(native(path).constData(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) failed(path, step);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw StepError(path, step, QStringLiteral("it is not a regular file"));
  }
  const off_t whole = wholeLinesLength(fd, st.st_size);
  if (whole < 0 || (whole < st.st_size && ::ftruncate(fd, whole) != 0)) closeAndFail(fd, path, step);
  if (!writeAll(fd, line) || ::fdatasync(fd) != 0) {
    const int saved = errno;
    // What did reach the file is taken off again: left there, it would run into the next line
    // and hide it.
    if (::ftruncate(fd, whole) == 0) ::fdatasync(fd);
    errno = saved;
    closeAndFail(fd, path, step);
  }
  if (::close(fd) != 0) failed(path, step);
  if (made) syncFolder(QFileInfo(path).absolutePath());
}

void write(const QString& path, const QByteArray& bytes, const QString& step) {
  try {
    mv::files::Folder::holding(path).save(
        mv::files::Folder::nameOf(path), true, [&](QIODevice& out) { return out.write(bytes) == bytes.size(); },
        mv::files::Permissions::Confidential);
  } catch (const mv::files::FileError& e) {
    failedStep(e, path, step);
  }
}

void failedStep(const mv::files::FileError& error, const QString& path, const QString& step) {
  if (error.diskFull()) throw DiskFullError(path, step, error.reason());
  throw StepError(path, step, error.reason());
}

void remove(const QString& path, const QString& step) {
  if (::unlink(native(path).constData()) != 0 && errno != ENOENT) failed(path, step);
  syncFolder(QFileInfo(path).absolutePath());
}

}  // namespace kestavo::durable
