#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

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

// The access list as the file system keeps it: a version, then entries of a tag, permission bits
// and an id, all little-endian.
constexpr char kAccessList[] = "system.posix_acl_access";
constexpr quint32 kListVersion = 2;
enum ListTag : quint16 { kUserObj = 0x01, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20 };

struct ListEntry {
  quint16 tag;
  quint16 perm;
  quint32 id;
};

quint32 readLittle(const char* at, int bytes) {
  quint32 value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | uchar(at[i]);
  return value;
}

void appendLittle(QByteArray& bytes, quint32 value, int size) {
  for (int i = 0; i < size; ++i) bytes += char((value >> (8 * i)) & 0xFF);
}

// The entries of a list, or nothing when the bytes are no list of this version.
std::optional<std::vector<ListEntry>> entriesOf(const QByteArray& list) {
  if (list.size() < 4 || (list.size() - 4) % 8 != 0 || readLittle(list.constData(), 4) != kListVersion)
    return std::nullopt;
  std::vector<ListEntry> entries;
  for (qsizetype at = 4; at < list.size(); at += 8) {
    const char* entry = list.constData() + at;
    entries.push_back({quint16(readLittle(entry, 2)), quint16(readLittle(entry + 2, 2)), readLittle(entry + 4, 4)});
  }
  return entries;
}

QByteArray bytesOf(const std::vector<ListEntry>& entries) {
  QByteArray list;
  appendLittle(list, kListVersion, 4);
  for (const ListEntry& e : entries) {
    appendLittle(list, e.tag, 2);
    appendLittle(list, e.perm, 2);
    appendLittle(list, e.id, 4);
  }
  return list;
}

// The permission bits of one entry of the list, nothing when it has none.
std::optional<mode_t> entryBits(const std::vector<ListEntry>& entries, quint16 tag) {
  for (const ListEntry& e : entries)
    if (e.tag == tag) return mode_t(e.perm & 07);
  return std::nullopt;
}

// What stands under a name, looked at through a descriptor of its own that opens nothing (a pipe
// is not waited on) and follows no link, with the access list of a plain file (nothing when it
// could not be read: /proc is missing).
struct Existing {
  struct stat st {};
  std::optional<QByteArray> list;
};

std::optional<QByteArray> accessListOf(int pathFd) {
  // Read through the descriptor's path: the attribute calls take no O_PATH descriptor, and the
  // list is read without the right to read the file.
  const QByteArray path = "/proc/self/fd/" + QByteArray::number(pathFd);
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t size = ::getxattr(path.constData(), kAccessList, nullptr, 0);
    // No list, or a file system that keeps none: the mode says it all.
    if (size < 0) return errno == ENODATA || errno == ENOTSUP ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    QByteArray list(size, '\0');
    const ssize_t read = ::getxattr(path.constData(), kAccessList, list.data(), std::size_t(list.size()));
    if (read >= 0) return list.left(read);
    if (errno != ERANGE) return errno == ENODATA ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
  }
  return std::nullopt;
}

// Looks at what stands under the bare name in the folder: `found` is empty for a free name. False
// (errno set) when it cannot be looked at.
bool lookAt(int folder, const QByteArray& name, std::optional<Existing>& found) {
  found.reset();
  const int fd = ::openat(folder, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  Existing there;
  const bool seen = ::fstat(fd, &there.st) == 0;
  const int error = errno;
  if (seen && S_ISREG(there.st.st_mode)) there.list = accessListOf(fd);
  ::close(fd);
  if (!seen) {
    errno = error;
    return false;
  }
  found = there;
  return true;
}

std::function<void(Folder::Step, const QString&)>& testHook() {
  static std::function<void(Folder::Step, const QString&)> hook;
  return hook;
}

// Gives the file open at `fd` what a file taking the place of `old` (nothing: a free name) gets;
// `changed` follows each change of its owner, mode or list. The file is never more open on the way
// than at the end: the list goes on before any mode, and a list it took from its folder goes before
// the mode widens that list's mask.
void giveRights(int fd, const std::optional<Existing>& old, Permissions permissions,
                const std::function<void(int)>& failed, const std::function<void()>& changed) {
  if (!old) {
    if (::fchmod(fd, Rights::ofNewFile(permissions).mode) != 0) failed(errno);
    return changed();
  }
  // Whoever shares the file goes on sharing it; where this user may not give it to its owner or
  // group, it stays this user's. Still private, it gives that group nothing yet.
  if (::fchown(fd, old->st.st_uid, old->st.st_gid) != 0) ::fchown(fd, uid_t(-1), old->st.st_gid);
  changed();
  struct stat now {};
  const bool groupKept = ::fstat(fd, &now) == 0 && now.st_gid == old->st.st_gid;
  // A list that could not be read is told apart from none: the group then gets no more than where
  // it is not kept.
  const Rights rights = Rights::replacing(old->st.st_mode, old->list.value_or(QByteArray()),
                                          groupKept && old->list.has_value(), permissions);
  if (!rights.accessList.isEmpty()) {
    // The list brings its own mode; the mode set first would give the owning group the mask's
    // rights until the list came.
    if (::fsetxattr(fd, kAccessList, rights.accessList.constData(), std::size_t(rights.accessList.size()), 0) == 0)
      return changed();
    if (::fchmod(fd, rights.modeWithoutList()) != 0) failed(errno);
    return changed();
  }
  // A list the new file took from its folder's default list would give it what the old one did
  // not.
  ::fremovexattr(fd, kAccessList);
  changed();
  if (::fchmod(fd, rights.mode) != 0) failed(errno);
  changed();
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

Rights Rights::ofNewFile(Permissions permissions) {
  return Rights{permissions == Permissions::Kept ? umaskMode() : mode_t(0600), QByteArray()};
}

Rights Rights::replacing(mode_t oldMode, const QByteArray& oldList, bool groupKept, Permissions permissions) {
  const bool confidential = permissions == Permissions::Confidential;
  const mode_t newGroup = (permissions == Permissions::Kept ? umaskMode() : mode_t(0)) & 070;
  std::optional<std::vector<ListEntry>> entries = entriesOf(oldList);
  // A list that cannot be read leaves the group bits (then its mask) unexplained: the group gets no
  // more than where it is not kept.
  const bool groupLimited = !groupKept || (!oldList.isEmpty() && !entries);
  if (!entries || entries->empty()) {
    mode_t mode = oldMode & (confidential ? 0770 : 0777);
    if (groupLimited) mode = (mode & ~mode_t(070)) | (mode & newGroup);
    return Rights{mode, QByteArray()};
  }
  for (ListEntry& e : *entries) {
    if (e.tag == kOther && confidential) e.perm = 0;
    if (e.tag == kGroupObj && groupLimited) e.perm &= quint16(newGroup >> 3);
  }
  // Given with the list, the mode is the list's: the mask stands for the group where there is one.
  const std::optional<mode_t> mask = entryBits(*entries, kMask);
  const mode_t group = mask ? *mask : entryBits(*entries, kGroupObj).value_or(0);
  const mode_t mode =
      (entryBits(*entries, kUserObj).value_or(0) << 6) | (group << 3) | entryBits(*entries, kOther).value_or(0);
  return Rights{mode, bytesOf(*entries)};
}

mode_t Rights::modeWithoutList() const {
  const std::optional<std::vector<ListEntry>> entries = entriesOf(accessList);
  if (!entries || entries->empty()) return mode;
  const mode_t group = entryBits(*entries, kGroupObj).value_or(0) & entryBits(*entries, kMask).value_or(07);
  return (entryBits(*entries, kUserObj).value_or(0) << 6) | (group << 3) | entryBits(*entries, kOther).value_or(0);
}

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

QString Folder::descriptorPath(const QString& name) const {
  return QStringLiteral("/proc/self/fd/") + QString::number(fd_) + u'/' + name;
}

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
  checkStillUnderItsPath(name);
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

Temporary Folder::newFile(const QString& name) const {
  if (!bareName(name)) throw FileError(filePath(name), QStringLiteral("no file name"));
  const int fd =
      ::openat(fd_, QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int error = errno;
    throw FileError(filePath(name), error == EEXIST ? QStringLiteral("the file exists") : reasonFor(error), error);
  }
  Temporary made(*this, name, fd);
  if (testHook()) testHook()(Step::TemporaryMade, filePath(name));
  return made;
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
  renameOver(temporary.fd_, temporary.name_, name, replaceFile, permissions);
  temporary.name_.clear();
}

void Folder::putInPlace(const QString& file, const QString& name, Permissions permissions) const {
  if (!bareName(file)) throw FileError(filePath(file), QStringLiteral("no file name"));
  const int fd = ::openat(fd_, QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw FileError(filePath(file), reasonFor(errno), errno);
  const auto closed = qScopeGuard([fd] { ::close(fd); });
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw FileError(filePath(file), reasonFor(errno), errno);
  if (const QString why = whyNotAFile(st.st_mode); !why.isEmpty()) throw FileError(filePath(file), why);
  renameOver(fd, file, name, true, permissions);
}

void Folder::renameOver(int fd, const QString& from, const QString& name, bool replaceFile,
                        Permissions permissions) const {
  const QByteArray source = QFile::encodeName(from);
  const QByteArray to = QFile::encodeName(name);
  const std::function<void(int)> failed = [&](int error) { throw FileError(filePath(name), reasonFor(error), error); };
  if (::fsync(fd) != 0) failed(errno);
  // A name that became free again, or taken again, while the rename was tried is looked at anew.
  for (int attempt = 0;; ++attempt) {
    // Something planted under the name since the first check (a link, a pipe) is not replaced.
    std::optional<Existing> old;
    if (!bareName(name)) throw FileError(filePath(name), QStringLiteral("no file name"));
    if (!lookAt(fd_, to, old)) failed(errno);
    checkReplaceable(name, old ? std::optional<struct stat>(old->st) : std::nullopt, replaceFile);
    checkStillUnderItsPath(name);
    giveRights(fd, old, permissions, failed, [&] {
      if (testHook()) testHook()(Step::RightsChanged, filePath(from));
    });
    if (testHook()) testHook()(Step::Renaming, filePath(from));
    const bool renamed = old ? ::renameat(fd_, source.constData(), fd_, to.constData()) == 0
                             : renameNoReplace(fd_, source, to);
    if (renamed) break;
    if (errno != EEXIST || attempt == 3) failed(errno);
  }
  sync();
}

void Folder::keepAs(const QString& name, const QString& as) const {
  if (!bareName(name) || !bareName(as)) throw FileError(filePath(as), QStringLiteral("no file name"));
  if (::linkat(fd_, QFile::encodeName(name).constData(), fd_, QFile::encodeName(as).constData(), 0) != 0)
    throw FileError(filePath(as), reasonFor(errno), errno);
}

void Folder::remove(const QString& name) const {
  if (!bareName(name)) throw FileError(filePath(name), QStringLiteral("no file name"));
  if (::unlinkat(fd_, QFile::encodeName(name).constData(), 0) != 0 && errno != ENOENT)
    throw FileError(filePath(name), reasonFor(errno), errno);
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
