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
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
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

}  // namespace

mv::MvError accessError(const QString& path, const QString& why) {
  return mv::MvError(kPathFileAccessError, QStringLiteral("Path/File access error: %1 (%2)").arg(path, why));
}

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
    default:
      return QString::fromLocal8Bit(std::strerror(error));
  }
}

Folder::Folder(const QString& path, const QString& shownAs) : path_(path), shownAs_(shownAs.isEmpty() ? path : shownAs) {
  // O_PATH: finding names in a folder and writing into it needs no right to list it.
  if (!path.isEmpty()) fd_ = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throw accessError(shownAs_, path.isEmpty() ? reasonFor(ENOENT) : reasonFor(errno));
}

Folder Folder::holding(const QString& filePath) { return Folder(QFileInfo(filePath).path(), filePath); }

QString Folder::nameOf(const QString& filePath) { return QFileInfo(filePath).fileName(); }

Folder::Folder(Folder&& other) noexcept
    : path_(std::move(other.path_)), shownAs_(std::move(other.shownAs_)), fd_(std::exchange(other.fd_, -1)) {}

Folder::~Folder() {
  if (fd_ >= 0) ::close(fd_);
}

QString Folder::filePath(const QString& name) const { return QDir(path_).filePath(name); }

std::optional<struct stat> Folder::lookUp(const QString& name) const {
  if (!bareName(name)) throw accessError(filePath(name), QStringLiteral("no file name"));
  struct stat st {};
  if (::fstatat(fd_, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return st;
  if (errno == ENOENT) return std::nullopt;
  throw accessError(filePath(name), reasonFor(errno));
}

Target Folder::state(const QString& name) const {
  const std::optional<struct stat> st = lookUp(name);
  if (!st) return Target::Missing;
  if (S_ISLNK(st->st_mode)) throw accessError(filePath(name), whyNotAFile(st->st_mode));
  return S_ISREG(st->st_mode) ? Target::File : Target::NotAFile;
}

void Folder::checkWritable(const QString& name, bool replaceFile) const {
  const std::optional<struct stat> st = lookUp(name);
  if (!st) return;
  if (const QString why = whyNotAFile(st->st_mode); !why.isEmpty()) throw accessError(filePath(name), why);
  if (!replaceFile) throw accessError(filePath(name), QStringLiteral("the file exists, and Overwrite is False"));
  // The sticky bit lets only the file's owner, the folder's owner or root take a name away; found
  // out at the rename, it would cost the whole job and blame the folder.
  struct stat folder {};
  if (::fstat(fd_, &folder) != 0 || !(folder.st_mode & S_ISVTX)) return;
  const uid_t user = fileSystemUser();
  if (user != 0 && st->st_uid != user && folder.st_uid != user)
    throw accessError(filePath(name),
                      QStringLiteral("it belongs to another user, and its folder lets only a file's owner replace it"));
}

QString Folder::makeTemporary(const QString& name) const {
  QString temporary;
  ::close(createTemporary(name, temporary));
  return temporary;
}

int Folder::createTemporary(const QString& name, QString& made) const {
  const QByteArray wanted = QFile::encodeName(name);
  const long limit = ::fpathconf(fd_, _PC_NAME_MAX);
  const QByteArray start = startOf(wanted, limit > 0 ? limit : 255, kTemporaryExtra);
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 16; ++attempt) {
    QByteArray temporary = '.' + start + '.';
    for (int i = 0; i < kTemporaryExtra - 2; ++i)
      temporary += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    // Made 0600: a umask only takes permissions away, so the file is private as it is made.
    const int fd = ::openat(fd_, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      made = QFile::decodeName(temporary);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  throw accessError(filePath(name), reasonFor(errno));
}

void Folder::replaceWith(const QString& temporary, const QString& name, bool replaceFile) const {
  // Something planted under the name since the first check (a link, a pipe) is not replaced.
  checkWritable(name, replaceFile);
  if (::renameat(fd_, QFile::encodeName(temporary).constData(), fd_, QFile::encodeName(name).constData()) != 0)
    throw accessError(filePath(name), reasonFor(errno));
}

void Folder::removeTemporary(const QString& temporary) const {
  ::unlinkat(fd_, QFile::encodeName(temporary).constData(), 0);
}

void Folder::save(const QString& name, bool replaceFile, const std::function<bool(QIODevice&)>& write) const {
  checkWritable(name, replaceFile);
  const QString shown = filePath(name);
  QString temporary;
  const int fd = createTemporary(name, temporary);
  auto dropTemporary = qScopeGuard([&] { removeTemporary(temporary); });
  const auto closing = qScopeGuard([fd] { ::close(fd); });
  DescriptorDevice device(fd);
  const bool written = write(device);
  if (device.failure() != 0) throw accessError(shown, reasonFor(device.failure()));
  if (!written) throw accessError(shown, QStringLiteral("not written"));
  if (::fsync(fd) != 0) throw accessError(shown, reasonFor(errno));
  replaceWith(temporary, name, replaceFile);
  dropTemporary.dismiss();
}

}  // namespace mv::files
