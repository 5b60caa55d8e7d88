#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/ReplaceFile.h"
#include "platform/testing/FilesAsNobody.h"
#include "platform/testing/FullDisk.h"

// Names a file the system writes for the user (a printed PDF, a saved schedule or list, a property
// bag, Kestavo's copies) is written to, made for real in a private folder. What no output may
// replace: a named pipe (with and without a reader), a device node, a socket, a link, a folder, a
// read-only file, another user's file in a folder with the sticky bit; and where nothing can be
// written: a read-only folder, a full disk. What is written: a free name, a plain file of the
// user's (keeping its mode and group), someone else's file written by root (keeping its owner), a
// file of a group the saver is not in (whose group bits no other group gains), a file with an
// access list (kept), a file in a folder whose default access list names a colleague (kept without
// a list), and names of 248 to 255 bytes. On its way, from the temporary file to the rename, a
// written file never gives anyone more than it gives in the end. A row the system does not let the
// tests make (a device node without the right to make one, another user's file or a disk of its own
// when not root, an access list where the file system keeps none) is left out, and `skipped` says
// why.
//
// A writer that takes any name gets every row in one folder. A writer whose file has a name of
// its own (a backup's appoint.mdb) gets each row under that name, each in a folder of its own,
// which `prepare` fills first with what the writer needs beside it. The full disk may leave the
// writer room for its small notes (`roomLeft` bytes), never for the file.
class OutputNames {
 public:
  struct Case {
    QString label;
    QString path;
    QString refusal;  // part of the reason the box gives; empty where the file is written
    bool asNobody = false;  // written as "nobody", to whom the file does not belong
    mode_t mode = 0;  // the written file's permissions
    std::optional<uid_t> owner;  // the written file's owner and group, where the row says
    std::optional<gid_t> group;
    std::optional<QByteArray> accessList;  // the written file's access list, where the row says
  };

  // The modes `permissions` gives (see mv::files::Permissions).
  explicit OutputNames(mv::files::Permissions permissions = mv::files::Permissions::Kept)
      : OutputNames(permissions, QString(), {}) {}
  OutputNames(mv::files::Permissions permissions, const QString& fixedName,
              const std::function<void(const QString& folder)>& prepare, qint64 roomLeft = 0)
      : fixedName_(fixedName), prepare_(prepare) {
    // Others may pass through the folder: "nobody" reaches the folders inside it.
    QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    const mode_t created = permissions == mv::files::Permissions::Kept ? umaskMode() : 0600;
    const auto replacing = [&](mode_t mode) {
      return mode_t(mode & (permissions == mv::files::Permissions::Confidential ? 0770 : 0777));
    };
    add(QStringLiteral("a free name"), QStringLiteral("new.out"), created);
    // The user's own file, shared with a group: a replacement goes on sharing it.
    if (const QString path = place("group.out"); makeFile(path, 0664)) {
      const bool shared = ::geteuid() == 0 && ::chown(native(path).constData(), 0, kOtherGroup) == 0;
      written(QStringLiteral("a plain file of the user's, mode 0664"), path, replacing(0664), std::nullopt,
              shared ? std::optional<gid_t>(kOtherGroup) : std::nullopt);
    }
    makeSomeoneElsesFileForRoot(replacing(0644));
    // No group but the new file's own gains what the old group had: it gets what a new file gives.
    makeFileOfAGroupTheSaverIsNotIn((replacing(0664) & ~mode_t(070)) | (0664 & created & 070));
    makeFileWithAnAccessList();
    makeFileInAFolderWithADefaultList(replacing(0664));
    makeReadOnlyFile();
    if (const QString path = place("pipe"); ::mkfifo(native(path).constData(), 0600) == 0)
      refused(QStringLiteral("a named pipe"), path, QStringLiteral("named pipe"));
    else
      skip("pipe");
    // A pipe someone reads: opened for writing, it would take the file's bytes away.
    if (const QString path = place("read pipe"); ::mkfifo(native(path).constData(), 0600) == 0 &&
                                                 (reader_ = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK)) >= 0)
      refused(QStringLiteral("a named pipe with a reader"), path, QStringLiteral("named pipe"));
    else
      skip("pipe with a reader");
    // The null device's numbers: writing to it would lose the pages without a word.
    if (const QString path = place("device"); ::mknod(native(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
      refused(QStringLiteral("a device node"), path, QStringLiteral("device"));
    else
      skip("device node");
    if (const QString path = place("socket"); makeSocket(native(path)))
      refused(QStringLiteral("a socket"), path, QStringLiteral("socket"));
    else
      skip("socket");
    // A link to a plain file beside it: writing through it would replace that file.
    if (const QString path = place("link"); makeFile(QFileInfo(path).dir().filePath("linked.txt"), 0600) &&
                                            QFile::link(QStringLiteral("linked.txt"), path))
      refused(QStringLiteral("a link"), path, QStringLiteral("symbolic link"));
    else
      skip("link");
    if (const QString path = place("folder"); QDir().mkdir(path))
      refused(QStringLiteral("a folder"), path, QStringLiteral("it is a folder"));
    else
      skip("folder");
    if (fixedName_.isEmpty()) {
      // Names of 248 to 255 bytes (the most a name may have), and one of 255 in three-byte characters:
      // a temporary name a few bytes longer than the name cannot be made.
      for (int bytes = 248; bytes <= 255; ++bytes)
        add(QStringLiteral("a name of %1 bytes").arg(bytes), QString(bytes - 4, QLatin1Char('n')) + QStringLiteral(".out"),
            created);
      add(QStringLiteral("a name of 255 bytes, in CJK"), QString(83, QChar(0x65E5)) + QStringLiteral("ab.out"), created);
    }
    makeStickyFolderWithSomeoneElsesFile();
    makeReadOnlyFolder();
    makeFullDisk(roomLeft);
  }
  ~OutputNames() {
    if (reader_ >= 0) ::close(reader_);
    if (!fullDisk_.isEmpty()) unmountSmallVolume(fullDisk_);
  }
  OutputNames(const OutputNames&) = delete;
  OutputNames& operator=(const OutputNames&) = delete;

  // The access list of the file (the attribute as the file system keeps it), empty for none.
  static QByteArray accessListOf(const QString& path) {
    QByteArray list(4096, '\0');
    const ssize_t size =
        ::lgetxattr(QFile::encodeName(path).constData(), kAccessList, list.data(), std::size_t(list.size()));
    return size < 0 ? QByteArray() : list.left(size);
  }

  // An access list of the entries (tag, permission bits, id) as the file system keeps it.
  static constexpr quint16 kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10,
                           kOther = 0x20;
  static constexpr quint32 kNoId = quint32(-1);
  struct ListEntry {
    quint16 tag;
    quint16 perm;
    quint32 id = kNoId;
  };
  static QByteArray accessList(std::initializer_list<ListEntry> entries) {
    QByteArray list;
    const auto append = [&](quint32 value, int bytes) {
      for (int i = 0; i < bytes; ++i) list += char((value >> (8 * i)) & 0xFF);
    };
    append(2, 4);
    for (const ListEntry& e : entries) {
      append(e.tag, 2);
      append(e.perm, 2);
      append(e.id, 4);
    }
    return list;
  }
  // Gives the file the list; false (errno set) where the file system keeps none.
  static bool setAccessList(const QString& path, const QByteArray& list) {
    return ::lsetxattr(QFile::encodeName(path).constData(), kAccessList, list.constData(), std::size_t(list.size()),
                       0) == 0;
  }

  // What stands under the path (lstat): its type and inode, to tell it was left as it was.
  static std::optional<std::pair<mode_t, ino_t>> identity(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return std::make_pair(mode_t(st.st_mode & S_IFMT), st.st_ino);
  }

  // The mode a new file gets from the umask.
  static mode_t umaskMode() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
  }

  // Runs `write` for each case (as "nobody" where the case says) and checks what became of the
  // name: a refused one left as it was and named in the one box `boxes` counts, with its reason; the
  // others written as a plain file with the row's permissions. No temporary file is left behind
  // either way.
  void check(const std::function<bool(const QString&)>& write, const std::function<int()>& boxes,
             const std::function<QString()>& lastBox) const {
    for (const QString& why : skipped) std::printf("[ row left out ] %s\n", qPrintable(why));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label.toStdString());
      const QString where = QFileInfo(c.path).path();
      const QStringList before = entries(where);
      const auto was = identity(c.path);
      const int boxesBefore = boxes();
      bool written = false;
      // What the writer's temporary files gave at each of its steps, looked at as it reached them
      // (from any thread the writer uses).
      std::vector<Seen> seen;
      std::mutex seeing;
      mv::files::Folder::setTestHook([&](mv::files::Folder::Step step, const QString& temporary) {
        std::optional<Grants> now = grantsOf(temporary);
        const std::lock_guard<std::mutex> lock(seeing);
        if (now) seen.push_back({step, temporary, std::move(*now)});
      });
      {
        std::optional<FilesAsNobody> nobody;
        if (c.asNobody) nobody.emplace();
        written = write(c.path);
      }
      mv::files::Folder::setTestHook({});
      QStringList after = entries(where);
      if (c.refusal.isEmpty()) {
        EXPECT_TRUE(written);
        EXPECT_EQ(boxes() - boxesBefore, 0) << lastBox().toStdString();
        struct stat st {};
        const bool there = ::lstat(QFile::encodeName(c.path).constData(), &st) == 0;
        EXPECT_TRUE(there && S_ISREG(st.st_mode));
        EXPECT_EQ(there ? st.st_mode & 07777 : 0, c.mode) << "mode " << std::oct << (st.st_mode & 07777);
        if (c.owner) {
          EXPECT_EQ(st.st_uid, *c.owner);
        }
        if (c.group) {
          EXPECT_EQ(st.st_gid, *c.group);
        }
        if (c.accessList) {
          EXPECT_EQ(accessListOf(c.path).toHex(' '), c.accessList->toHex(' '));
        }
        expectNeverMoreOpenOnTheWay(seen, c.path);
        if (!before.contains(QFileInfo(c.path).fileName())) after.removeOne(QFileInfo(c.path).fileName());
        EXPECT_EQ(after, before);
      } else {
        EXPECT_FALSE(written);
        EXPECT_EQ(boxes() - boxesBefore, 1);
        const QString text = boxes() > boxesBefore ? lastBox() : QString();
        EXPECT_TRUE(text.contains(c.path)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.refusal)) << text.toStdString();
        EXPECT_EQ(identity(c.path), was);
        EXPECT_EQ(after, before);
      }
    }
  }

  // The boxes a refusal raises, each once, among those of a writer that may show several.
  int refusals() const {
    int count = 0;
    for (const Case& c : cases) count += c.refusal.isEmpty() ? 0 : 1;
    return count;
  }

  std::vector<Case> cases;
  QStringList skipped;

 private:
  static constexpr gid_t kOtherGroup = FilesAsNobody::kNobody;
  // "staff" on Debian; any group "nobody" is not in.
  static constexpr gid_t kGroupOfOthers = 50;
  static constexpr char kAccessList[] = "system.posix_acl_access";
  static constexpr char kDefaultList[] = "system.posix_acl_default";

  // Who a file gives what, as the system grants it: its owner, its owning group, each user and
  // group its access list names (within the list's mask, as the owning group), and others.
  struct Grants {
    dev_t device = 0;
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t ownerBits = 0;
    mode_t groupBits = 0;
    mode_t otherBits = 0;
    std::map<quint32, mode_t> users;
    std::map<quint32, mode_t> groups;
  };
  static std::optional<Grants> grantsOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    Grants grants{st.st_dev, st.st_ino, st.st_uid, st.st_gid, mode_t((st.st_mode >> 6) & 7),
                  mode_t((st.st_mode >> 3) & 7), mode_t(st.st_mode & 7), {}, {}};
    const QByteArray list = accessListOf(path);
    mode_t mask = 7;
    const auto little = [&](qsizetype at, int bytes) {
      quint32 value = 0;
      for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | uchar(list[at + i]);
      return value;
    };
    for (qsizetype at = 4; at + 8 <= list.size(); at += 8) {
      const mode_t bits = mode_t(little(at + 2, 2) & 7);
      const quint32 id = little(at + 4, 4);
      switch (little(at, 2)) {
        case kUserObj: grants.ownerBits = bits; break;
        case kGroupObj: grants.groupBits = bits; break;
        case kOther: grants.otherBits = bits; break;
        case kMask: mask = bits; break;
        case kUser: grants.users[id] = bits; break;
        case kGroup: grants.groups[id] = bits; break;
      }
    }
    grants.groupBits &= mask;
    for (auto& [id, bits] : grants.users) bits &= mask;
    for (auto& [id, bits] : grants.groups) bits &= mask;
    return grants;
  }
  // Whom `before` gives more than `after` does, and what; empty when no one. A user or group that
  // `after` does not name gets what others get (or the owning group's rights, for that group).
  static QStringList widening(const Grants& before, const Grants& after) {
    const auto userGets = [&](quint32 id) {
      if (id == after.owner) return after.ownerBits;
      const auto named = after.users.find(id);
      return named != after.users.end() ? named->second : after.otherBits;
    };
    const auto groupGets = [&](quint32 id) {
      if (id == after.group) return after.groupBits;
      const auto named = after.groups.find(id);
      return named != after.groups.end() ? named->second : after.otherBits;
    };
    QStringList more;
    const auto compare = [&](const QString& who, mode_t has, mode_t may) {
      if (has & ~may)
        more << QStringLiteral("%1 may %2 where the file lets it %3").arg(who, bitsText(has), bitsText(may));
    };
    // The writer itself, until the file is given to its owner.
    if (before.owner == after.owner) compare(QStringLiteral("its owner"), before.ownerBits, after.ownerBits);
    compare(QStringLiteral("its group %1").arg(before.group), before.groupBits, groupGets(before.group));
    for (const auto& [id, bits] : before.users) compare(QStringLiteral("user %1").arg(id), bits, userGets(id));
    for (const auto& [id, bits] : before.groups) compare(QStringLiteral("group %1").arg(id), bits, groupGets(id));
    compare(QStringLiteral("others"), before.otherBits, after.otherBits);
    return more;
  }

  static QString bitsText(mode_t bits) {
    QString text = QStringLiteral("---");
    if (bits & 4) text[0] = u'r';
    if (bits & 2) text[1] = u'w';
    if (bits & 1) text[2] = u'x';
    return text;
  }

  // A temporary file of the writer as a step of it found it.
  struct Seen {
    mv::files::Folder::Step step;
    QString path;
    Grants grants;
  };

  // The temporary file that became the file under `path`, seen right before its rename, gave no one
  // more at any step the writer reached than the file gives now: no one could open it meanwhile
  // whom the file does not let in.
  static void expectNeverMoreOpenOnTheWay(const std::vector<Seen>& seen, const QString& path) {
    const std::optional<Grants> end = grantsOf(path);
    if (!end) return;
    const auto same = [&](const Grants& g) { return g.device == end->device && g.inode == end->inode; };
    QString temporary;
    for (const Seen& s : seen)
      if (s.step == mv::files::Folder::Step::Renaming && same(s.grants)) temporary = s.path;
    ASSERT_FALSE(temporary.isEmpty()) << "the writer never reached its rename with the file";
    static const char* const kSteps[] = {"made", "given its rights", "about to be renamed"};
    for (const Seen& s : seen) {
      if (s.path != temporary || !same(s.grants)) continue;
      const QStringList more = widening(s.grants, *end);
      EXPECT_TRUE(more.isEmpty()) << "the temporary file, " << kSteps[int(s.step)] << ": "
                                  << more.join(QStringLiteral("; ")).toStdString();
    }
  }

  // A folder's entries, hidden ones (a temporary file left behind) included.
  static QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }

  static QByteArray native(const QString& path) { return QFile::encodeName(path); }

  static bool makeFile(const QString& path, mode_t mode) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("old contents") != 12) return false;
    file.close();
    return ::chmod(native(path).constData(), mode) == 0;
  }

  void skip(const char* row) { skipped << QString::fromLatin1(row) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)); }

  // A folder of the table's own (made ready by `prepare`): the table's folder itself, or, for a
  // fixed name, a new one for each row.
  QString newFolder(const QString& name, mode_t mode = 0700) {
    const QString folder = folder_.filePath(name);
    if (!QDir().mkdir(folder)) return QString();
    ::chmod(native(folder).constData(), mode);
    return folder;
  }

  // Where a row's entry goes: under the name in the table's folder, or under the fixed name in a
  // folder of the row's own.
  QString place(const QString& name, const QString& inFolder = QString()) {
    if (fixedName_.isEmpty()) return QDir(inFolder.isEmpty() ? folder_.path() : inFolder).filePath(name);
    QString folder = inFolder;
    if (folder.isEmpty()) folder = newFolder(QStringLiteral("row %1").arg(++rows_), 0711);
    if (prepare_) prepare_(folder);
    return QDir(folder).filePath(fixedName_);
  }

  void add(const QString& label, const QString& name, mode_t mode) { written(label, place(name), mode); }

  void written(const QString& label, const QString& path, mode_t mode, std::optional<uid_t> owner = std::nullopt,
               std::optional<gid_t> group = std::nullopt) {
    cases.push_back({label, path, QString(), false, mode, owner, group, std::nullopt});
  }

  void refused(const QString& label, const QString& path, const QString& refusal, bool asNobody = false) {
    cases.push_back({label, path, refusal, asNobody, 0, std::nullopt, std::nullopt, std::nullopt});
  }

  static bool makeSocket(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
  }

  // Root saving over a user's file: the file stays that user's, with its group and mode.
  void makeSomeoneElsesFileForRoot(mode_t mode) {
    if (::geteuid() != 0) return skip("someone else's file written by root: the tests do not run as root");
    const QString path = place("theirs.out");
    if (!makeFile(path, 0644) || ::chown(native(path).constData(), FilesAsNobody::kNobody, kOtherGroup) != 0)
      return skip("someone else's file written by root");
    written(QStringLiteral("someone else's file, written by root"), path, mode, FilesAsNobody::kNobody, kOtherGroup);
  }

  // "nobody"'s file of 0664 in a group "nobody" is not in (a colleague gave it to the office's
  // group), in a folder of nobody's, written by nobody: the new file cannot be given that group.
  void makeFileOfAGroupTheSaverIsNotIn(mode_t mode) {
    if (::geteuid() != 0) return skip("a group the saver is not in: the tests do not run as root");
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    if (count < 0 || std::find(groups, groups + count, kGroupOfOthers) != groups + count)
      return skip("a group the saver is not in: the tests run in that group");
    const QString folder = newFolder(QStringLiteral("nobody's shared"), 0700);
    if (folder.isEmpty() || ::chown(native(folder).constData(), FilesAsNobody::kNobody, kOtherGroup) != 0)
      return skip("nobody's shared folder");
    const QString path = place("staff.out", folder);
    if (!makeFile(path, 0664)) return skip("a file of a group the saver is not in");
    if (!fixedName_.isEmpty()) chownAll(folder);
    if (::chown(native(path).constData(), FilesAsNobody::kNobody, kGroupOfOthers) != 0)
      return skip("a file of a group the saver is not in");
    cases.push_back({QStringLiteral("a file of 0664 in a group the saver is not in"), path, QString(), true, mode,
                     FilesAsNobody::kNobody, kOtherGroup, std::nullopt});
  }

  // The user's file that a colleague may write by name while the group may not (user::rw
  // user:colleague:rw group::--- mask::rw other::---, shown as 0660): a replacement keeps the list,
  // so the group gains nothing and the colleague loses nothing.
  void makeFileWithAnAccessList() {
    const QString path = place("shared.out");
    const QByteArray list = accessList({{kUserObj, 6}, {kUser, 6, FilesAsNobody::kNobody - 1}, {kGroupObj, 0},
                                        {kMask, 6}, {kOther, 0}});
    if (!makeFile(path, 0660)) return skip("a file with an access list");
    if (!setAccessList(path, list)) {
      skip("a file with an access list: its file system keeps none");
      QFile::remove(path);
      return;
    }
    cases.push_back({QStringLiteral("a file with an access list"), path, QString(), false, 0660, std::nullopt,
                     std::nullopt, list});
  }

  // The user's file of 0664 without a list, in a folder whose default list gives a colleague read
  // and write (user::rw user:colleague:rw group::--- mask::rw other::---): a temporary file made
  // there takes that list, masked to nothing while it is private. It must not reach the colleague
  // on the way (as a mode set before the list goes would give it the mask's rights), and the file
  // comes back as it was, without a list.
  void makeFileInAFolderWithADefaultList(mode_t mode) {
    const QString folder = newFolder(QStringLiteral("shared by default"), 0711);
    if (folder.isEmpty()) return skip("a folder with a default access list");
    const QString path = place("by default.out", folder);
    if (!makeFile(path, 0664)) return skip("a file in a folder with a default access list");
    const QByteArray list = accessList({{kUserObj, 7}, {kUser, 6, FilesAsNobody::kNobody - 1}, {kGroupObj, 0},
                                        {kMask, 6}, {kOther, 0}});
    if (::lsetxattr(native(folder).constData(), kDefaultList, list.constData(), std::size_t(list.size()), 0) != 0)
      return skip("a folder with a default access list: its file system keeps none");
    cases.push_back({QStringLiteral("a file in a folder whose default access list names a colleague"), path,
                     QString(), false, mode, std::nullopt, std::nullopt, QByteArray()});
  }

  // A file its owner made read-only, in a folder where the owner may make files: root passes by
  // any mode, so as root the file is nobody's and nobody writes it.
  void makeReadOnlyFile() {
    const bool root = ::geteuid() == 0;
    const QString folder = root ? newFolder(QStringLiteral("nobody's"), 0700) : QString();
    if (root && (folder.isEmpty() || ::chown(native(folder).constData(), FilesAsNobody::kNobody, kOtherGroup) != 0))
      return skip("nobody's folder");
    const QString path = place("read-only.out", folder);
    if (!makeFile(path, 0444) || (root && ::chown(native(path).constData(), FilesAsNobody::kNobody, kOtherGroup) != 0))
      return skip("read-only file");
    if (root && !fixedName_.isEmpty()) chownAll(folder);
    refused(QStringLiteral("a read-only file"), path, QStringLiteral("read-only"), root);
  }

  // A folder nobody may write in; written as nobody when root.
  void makeReadOnlyFolder() {
    const bool root = ::geteuid() == 0;
    const QString folder = newFolder(QStringLiteral("read-only folder"), 0700);
    if (folder.isEmpty()) return skip("read-only folder");
    const QString path = place("new.out", folder);
    if (root) chownAll(folder);
    if (::chmod(native(folder).constData(), 0555) != 0) return skip("read-only folder");
    refused(QStringLiteral("a read-only folder"), path, QStringLiteral("no permission to write in its folder"), root);
  }

  // What `prepare` put into a folder becomes nobody's, as the folder.
  static void chownAll(const QString& folder) {
    ::chown(native(folder).constData(), FilesAsNobody::kNobody, kOtherGroup);
    for (const QString& name : entries(folder))
      ::lchown(native(QDir(folder).filePath(name)).constData(), FilesAsNobody::kNobody, kOtherGroup);
  }

  // A disk of its own, filled up but for the file to replace: nothing new fits on it.
  void makeFullDisk(qint64 roomLeft) {
    const QString folder = newFolder(QStringLiteral("full disk"));
    if (folder.isEmpty() || !mountSmallVolume(folder, 4 * 1024 * 1024))
      return skip("a full disk: no small file system of our own");
    fullDisk_ = folder;
    const QString path = place("full.out", folder);
    if (!makeFile(path, 0600)) return skip("a full disk");
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return skip("a full disk");
    const QByteArray block(4096, 'f');
    while (filler.write(block) > 0) {
    }
    filler.write(block.left(1));
    filler.resize(std::max<qint64>(0, filler.size() - roomLeft));
    refused(QStringLiteral("a full disk"), path, QStringLiteral("the disk is full"));
  }

  // A folder everybody may write in, with the sticky bit (as /tmp), holding a file of a user other
  // than "nobody", who then writes: only root can give a file away.
  void makeStickyFolderWithSomeoneElsesFile() {
    if (::geteuid() != 0)
      return skip("someone else's file in a sticky folder: the tests do not run as root");
    const QString shared = newFolder(QStringLiteral("shared"));
    const QString theirs = place("theirs.pdf", shared);
    if (shared.isEmpty() || ::chmod(native(shared).constData(), 01777) != 0) return skip("sticky folder");
    constexpr unsigned kSomeoneElse = FilesAsNobody::kNobody - 1;
    // Others may write in it: only the sticky bit keeps it from being replaced.
    if (!makeFile(theirs, 0666) || ::chown(native(theirs).constData(), kSomeoneElse, kSomeoneElse) != 0)
      return skip("someone else's file");
    refused(QStringLiteral("someone else's file in a sticky folder"), theirs, QStringLiteral("belongs to another user"),
            true);
  }

  QTemporaryDir folder_;
  QString fixedName_;
  std::function<void(const QString&)> prepare_;
  int rows_ = 0;
  int reader_ = -1;
  QString fullDisk_;
};
