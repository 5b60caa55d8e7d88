#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace mv::files {

namespace {

constexpr qint32 kPathFileAccessError = 75;

// What a temporary name adds to the name it stands beside: a dot before, a dot and six letters after.
constexpr int kTemporaryExtra = 8;

// Writes straight to a file descriptor and keeps the system's reason when a write fails, which
// QFile turns into a text ("Unknown error" at a full disk).
class DescriptorDevice : public QIODevice {
 public:
  explicit DescriptorDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  bool isSequential() const override { return true; }
  int failure() const { return failure_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    for (qint64 done = 0; done < size;) {
      const ssize_t n = ::write(fd_, data + done, std::size_t(size - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failure_ = n == 0 ? ENOSPC : errno;
        return -1;
      }
      done += n;
    }
    return size;
  }

 private:
  int fd_;
  int failure_ = 0;
};

bool bareName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
         name != QLatin1String("..");
}

// Why a name that stands there cannot take a new file; empty for a plain file.
QString whyNotAFile(mode_t mode) {
  if (S_ISREG(mode)) return QString();
  if (S_ISLNK(mode)) return QStringLiteral("it is a symbolic link, and no file is written through a link");
  if (S_ISDIR(mode)) return reasonFor(EISDIR);
  if (S_ISFIFO(mode)) return QStringLiteral("it is a named pipe, not a plain file");
  if (S_ISSOCK(mode)) return QStringLiteral("it is a socket, not a plain file");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("it is a device, not a plain file");
  return QStringLiteral("it is no plain file");
}

// The user new files belong to: setfsuid with an id no user has changes nothing and answers it.
uid_t fileSystemUser() { return uid_t(::setfsuid(uid_t(-1))); }

// The longest start of `name` that leaves room for `extra` bytes in a name of at most `limit`,
// cut between whole UTF-8 characters.
QByteArray startOf(const QByteArray& name, qsizetype limit, qsizetype extra) {
  qsizetype keep = std::max<qsizetype>(0, std::min(name.size(), limit - extra));
  while (keep > 0 && keep < name.size() && (uchar(name[keep]) & 0xC0) == 0x80) --keep;
  return name.left(keep);
}

// The mode a new file gets from the umask, read without changing it (which would race other
// threads making files).
mode_t umaskMode() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (!line.startsWith("Umask:")) continue;
      bool ok = false;
      const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
      if (ok) return mode_t(0666 & ~mask);
    }
  }
  return 0644;
}

std::function<void(Folder::Step, const QString&)>& testHook() {
  static std::function<void(Folder::Step, const QString&)> hook;
  return hook;
}

// renameat2's RENAME_NOREPLACE: the name is taken only while it is free. A file system without it
// gets a hard link, which fails on a name that is taken, and the temporary name goes.
bool renameNoReplace(int folder, const QByteArray& from, const QByteArray& to) {
  if (::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::linkat(folder, from.constData(), folder, to.constData(), 0) != 0) return false;
  ::unlinkat(folder, from.constData(), 0);
  return true;
}

}  // namespace

mv::MvError accessError(const QString& path, const QString& why) {
  return mv::MvError(kPathFileAccessError, QStringLiteral("Path/File access error: %1 (%2)").arg(path, why));
}

FileError::FileError(const QString& path, const QString& why, int error)
    : mv::MvError(accessError(path, why)), error_(error), reason_(why) {}

bool FileError::diskFull() const { return error_ == ENOSPC || error_ == EDQUOT; }

QString reasonFor(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("no such folder");
    case EACCES:
    case EPERM:
      return QStringLiteral("no permission to write in its folder");
    case EISDIR:
      return QStringLiteral("it is a folder");
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("the disk is full");
    case EROFS:
      return QStringLiteral("the disk is read-only");
    case ENAMETOOLONG:
      return QStringLiteral("the name is too long");
    default:
      return QString::fromLocal8Bit(std::strerror(error));
  }
}

QString followOwnLinks(const QString& filePath) {
  QString path = filePath;
  // As many links as the system follows in one path.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode) ||
        st.st_uid != fileSystemUser())
      return path;
    const QString target = QFile::symLinkTarget(path);
    if (target.isEmpty()) return path;
    path = target;
  }
  return path;
}

QString Temporary::path() const { return folder_->filePath(name_); }

QString Temporary::descriptorPath() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }

Temporary::Temporary(Temporary&& other) noexcept
    : folder_(other.folder_), name_(std::move(other.name_)), fd_(std::exchange(other.fd_, -1)) {}

Temporary::~Temporary() {
  if (fd_ < 0) return;
  ::close(fd_);
  if (!name_.isEmpty()) folder_->removeName(name_);
}

Folder::Folder(const QString& path, const QString& shownAs) : path_(path), shownAs_(shownAs.isEmpty() ? path : shownAs) {
  // O_PATH: finding names in a folder and writing into it needs no right to list it.
  if (!path.isEmpty()) fd_ = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    const int error = path.isEmpty() ? ENOENT : errno;
    throw FileError(shownAs_, reasonFor(error), error);
  }
}

Folder Folder::holding(const QString& filePath) {
  Folder folder(QFileInfo(filePath).path(), filePath);
  folder.onePath_ = true;
  return folder;
}

QString Folder::nameOf(const QString& filePath) { return QFileInfo(filePath).fileName(); }

Folder::Folder(Folder&& other) noexcept
    : path_(std::move(other.path_)),
      shownAs_(std::move(other.shownAs_)),
      fd_(std::exchange(other.fd_, -1)),
      onePath_(other.onePath_) {}

Folder::~Folder() {
  if (fd_ >= 0) ::close(fd_);
}

QString Folder::filePath(const QString& name) const { return QDir(path_).filePath(name); }

void Folder::setTestHook(std::function<void(Step, const QString&)> hook) { testHook() = std::move(hook); }

std::optional<struct stat> Folder::lookUp(const QString& name) const {
  if (!bareName(name)) throw FileError(filePath(name), QStringLiteral("no file name"));
  struct stat st {};
  if (::fstatat(fd_, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return st;
  if (errno == ENOENT) return std::nullopt;
  throw FileError(filePath(name), reasonFor(errno), errno);
}

Target Folder::state(const QString& name) const {
  const std::optional<struct stat> st = lookUp(name);
  if (!st) return Target::Missing;
  if (S_ISLNK(st->st_mode)) throw FileError(filePath(name), whyNotAFile(st->st_mode));
  return S_ISREG(st->st_mode) ? Target::File : Target::NotAFile;
}

void Folder::checkReplaceable(const QString& name, const std::optional<struct stat>& st, bool replaceFile) const {
  if (st) {
    if (const QString why = whyNotAFile(st->st_mode); !why.isEmpty()) throw FileError(filePath(name), why);
    if (!replaceFile) throw FileError(filePath(name), QStringLiteral("the file exists, and Overwrite is False"));
  }
  // A folder that takes no new name is told before the work, not after it.
  if (::faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS))
    throw FileError(filePath(name), reasonFor(errno), errno);
  if (!st) return;
  // Its owner marked it so (and the writers that kept the old file's mode would make the new one
  // read-only too). Asked as the user files are made for, as the system asks on a write.
  if (::faccessat(fd_, QFile::encodeName(name).constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 &&
      errno == EACCES)
    throw FileError(filePath(name), QStringLiteral("it is read-only"), EACCES);
  // The sticky bit lets only the file's owner, the folder's owner or root take a name away; found
  // out at the rename, it would cost the whole job and blame the folder.
  struct stat folder {};
  if (::fstat(fd_, &folder) != 0 || !(folder.st_mode & S_ISVTX)) return;
  const uid_t user = fileSystemUser();
  if (user != 0 && st->st_uid != user && folder.st_uid != user)
    throw FileError(filePath(name),
                    QStringLiteral("it belongs to another user, and its folder lets only a file's owner replace it"),
                    EPERM);
}

void Folder::checkWritable(const QString& name, bool replaceFile) const {
  checkReplaceable(name, lookUp(name), replaceFile);
}

Temporary Folder::temporary(const QString& name, int reserve) const {
  const QByteArray wanted = QFile::encodeName(name);
  const long limit = ::fpathconf(fd_, _PC_NAME_MAX);
  const QByteArray start = startOf(wanted, (limit > 0 ? limit : 255) - reserve, kTemporaryExtra);
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 16; ++attempt) {
    QByteArray temporary = '.' + start + '.';
    for (int i = 0; i < kTemporaryExtra - 2; ++i)
      temporary += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    // Made 0600: a umask only takes permissions away, so the file is private as it is made.
    const int fd = ::openat(fd_, temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      Temporary made(*this, QFile::decodeName(temporary), fd);
      if (testHook()) testHook()(Step::TemporaryMade, filePath(made.name_));
      return made;
    }
    if (errno != EEXIST) break;
  }
  throw FileError(filePath(name), reasonFor(errno), errno);
}

void Folder::checkStillUnderItsPath(const QString& name) const {
  if (!onePath_) return;
  struct stat there {};
  struct stat here {};
  if (::stat(QFile::encodeName(path_).constData(), &there) != 0 || ::fstat(fd_, &here) != 0 ||
      there.st_dev != here.st_dev || there.st_ino != here.st_ino)
    throw FileError(filePath(name), QStringLiteral("its folder was moved or replaced while the file was written"));
}

void Folder::replaceWith(Temporary& temporary, const QString& name, bool replaceFile, Permissions permissions) const {
  const int fd = temporary.fd_;
  const QByteArray from = QFile::encodeName(temporary.name_);
  const QByteArray to = QFile::encodeName(name);
  const auto failed = [&](int error) { throw FileError(filePath(name), reasonFor(error), error); };
  if (::fsync(fd) != 0) failed(errno);
  // A name that became free again, or taken again, while the rename was tried is looked at anew.
  for (int attempt = 0;; ++attempt) {
    // Something planted under the name since the first check (a link, a pipe) is not replaced.
    const std::optional<struct stat> old = lookUp(name);
    checkReplaceable(name, old, replaceFile);
    checkStillUnderItsPath(name);
    mode_t mode = 0600;
    if (old) {
      // Whoever shares the file goes on sharing it; where this user may not give it to its owner
      // or group, it stays this user's.
      if (::fchown(fd, old->st_uid, old->st_gid) != 0) ::fchown(fd, uid_t(-1), old->st_gid);
      mode = old->st_mode & (permissions == Permissions::Confidential ? 0770 : 0777);
    } else if (permissions == Permissions::Kept) {
      mode = umaskMode();
    }
    if (::fchmod(fd, mode) != 0) failed(errno);
    if (testHook()) testHook()(Step::Renaming, filePath(temporary.name_));
    const bool renamed = old ? ::renameat(fd_, from.constData(), fd_, to.constData()) == 0
                             : renameNoReplace(fd_, from, to);
    if (renamed) break;
    if (errno != EEXIST || attempt == 3) failed(errno);
  }
  temporary.name_.clear();
  sync();
}

void Folder::removeName(const QString& name) const { ::unlinkat(fd_, QFile::encodeName(name).constData(), 0); }

void Folder::sync() const {
  // The rename itself is done; a folder that cannot be read or flushed still holds the file.
  const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void Folder::save(const QString& name, bool replaceFile, const std::function<bool(QIODevice&)>& write,
                  Permissions permissions) const {
  checkWritable(name, replaceFile);
  const QString shown = filePath(name);
  Temporary file = temporary(name);
  DescriptorDevice device(file.descriptor());
  const bool written = write(device);
  if (device.failure() != 0) throw FileError(shown, reasonFor(device.failure()), device.failure());
  if (!written) throw FileError(shown, QStringLiteral("not written"));
  replaceWith(file, name, replaceFile, permissions);
}

}  // namespace mv::files
