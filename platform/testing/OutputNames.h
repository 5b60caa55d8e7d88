#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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
#include <functional>
#include <optional>
#include <vector>

#include "platform/testing/FilesAsNobody.h"

// Names a file the system writes for the user (a printed PDF, a saved schedule or list, a property
// bag) is written to, made for real in a private folder: what no output may replace (a named pipe,
// a device node, a socket, a link, a folder, another user's file in a folder with the sticky bit),
// and a plain file and long names, which are written. A row the system does not let the
// tests make (a device node without the right to make one, another user's file when not root) is
// left out, and `skipped` says why.
class OutputNames {
 public:
  struct Case {
    QString label;
    QString path;
    QString refusal;  // part of the reason the box gives; empty where the file is written
    bool asNobody = false;  // written as "nobody", to whom the file does not belong
  };

  OutputNames() {
    // Others may pass through the folder: "nobody" reaches the sticky folder inside it.
    QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    const QByteArray pipe = native("pipe");
    if (::mkfifo(pipe.constData(), 0600) == 0) add("a named pipe", "pipe", "named pipe");
    else skipped << QStringLiteral("pipe: ") + QString::fromLocal8Bit(std::strerror(errno));
    // The null device's numbers: writing to it would lose the pages without a word.
    if (::mknod(native("device").constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) add("a device node", "device", "device");
    else skipped << QStringLiteral("device node: ") + QString::fromLocal8Bit(std::strerror(errno));
    if (makeSocket(native("socket"))) add("a socket", "socket", "socket");
    else skipped << QStringLiteral("socket: ") + QString::fromLocal8Bit(std::strerror(errno));
    // A link to a plain file beside it: writing through it would replace that file.
    makeFile(QStringLiteral("linked.txt"));
    if (QFile::link(QStringLiteral("linked.txt"), folder_.filePath(QStringLiteral("link"))))
      add("a link", "link", "symbolic link");
    else
      skipped << QStringLiteral("link: not made");
    if (QDir(folder_.path()).mkdir(QStringLiteral("folder"))) add("a folder", "folder", "it is a folder");
    else skipped << QStringLiteral("folder: not made");
    makeFile(QStringLiteral("plain.txt"));
    add("a plain file", "plain.txt", QString());
    // A name of 250 bytes, and one of 255 (the most a name may have) in three-byte characters.
    add("a name of 250 bytes", QString(246, QLatin1Char('n')) + QStringLiteral(".pdf"), QString());
    add("a name of 255 bytes, in CJK", QString(83, QChar(0x65E5)) + QStringLiteral("ab.pdf"), QString());
    makeStickyFolderWithSomeoneElsesFile();
  }

  // What stands under the path (lstat): its type and inode, to tell it was left as it was.
  static std::optional<std::pair<mode_t, ino_t>> identity(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return std::make_pair(mode_t(st.st_mode & S_IFMT), st.st_ino);
  }

  // Runs `write` for each case (as "nobody" where the case says) and checks what became of the
  // name: a refused one left as it was and named in the one box `boxes` counts, with its reason; a
  // plain file or a long name written as a plain file. No temporary file is left behind either way.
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
      {
        std::optional<FilesAsNobody> nobody;
        if (c.asNobody) nobody.emplace();
        written = write(c.path);
      }
      QStringList after = entries(where);
      if (c.refusal.isEmpty()) {
        EXPECT_TRUE(written);
        EXPECT_EQ(boxes() - boxesBefore, 0) << lastBox().toStdString();
        const auto now = identity(c.path);
        EXPECT_EQ(now ? now->first : 0, mode_t(S_IFREG));
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(c.path).constData(), &st) == 0 ? st.st_mode & 0777 : 0, 0600u);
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

  std::vector<Case> cases;
  QStringList skipped;

 private:
  // A folder's entries, hidden ones (a temporary file left behind) included.
  static QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }

  void makeFile(const QString& name) const {
    QFile file(folder_.filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write("old contents");
  }

  QByteArray native(const QString& name) const { return QFile::encodeName(folder_.filePath(name)); }

  void add(const char* label, const QString& name, const QString& refusal, bool asNobody = false) {
    cases.push_back({QString::fromLatin1(label), folder_.filePath(name), refusal, asNobody});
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

  // A folder everybody may write in, with the sticky bit (as /tmp), holding a file of a user other
  // than "nobody", who then writes: only root can give a file away.
  void makeStickyFolderWithSomeoneElsesFile() {
    if (::geteuid() != 0) {
      skipped << QStringLiteral("someone else's file in a sticky folder: the tests do not run as root");
      return;
    }
    const QString shared = folder_.filePath(QStringLiteral("shared"));
    const QString theirs = QDir(shared).filePath(QStringLiteral("theirs.pdf"));
    constexpr unsigned kSomeoneElse = FilesAsNobody::kNobody - 1;
    if (!QDir().mkdir(shared) || ::chmod(QFile::encodeName(shared).constData(), 01777) != 0) {
      skipped << QStringLiteral("sticky folder: ") + QString::fromLocal8Bit(std::strerror(errno));
      return;
    }
    QFile file(theirs);
    if (!file.open(QIODevice::WriteOnly) || file.write("their own") != 9) {
      skipped << QStringLiteral("someone else's file: ") + file.errorString();
      return;
    }
    file.close();
    // Others may write in it: only the sticky bit keeps it from being replaced.
    if (::chmod(QFile::encodeName(theirs).constData(), 0666) != 0 ||
        ::chown(QFile::encodeName(theirs).constData(), kSomeoneElse, kSomeoneElse) != 0) {
      skipped << QStringLiteral("someone else's file: ") + QString::fromLocal8Bit(std::strerror(errno));
      return;
    }
    cases.push_back({QStringLiteral("someone else's file in a sticky folder"), theirs,
                     QStringLiteral("belongs to another user"), true});
  }

  QTemporaryDir folder_;
};
