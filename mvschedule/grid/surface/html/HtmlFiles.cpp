/*
 * Decides whether an export may write under a name, then puts the file there in one step. The free
 * checkWritable and the folder's own both go through stateAt and checkState; the first resolves a
 * whole path, the second a bare name against the descriptor in fd_. save repeats that check, fills
 * a temporary file in the same folder and renames it over the name. An ExportFolder holds its
 * descriptor from constructor to destructor, so saves keep landing in the folder opened first.
 */
#include "mvschedule/grid/surface/html/HtmlFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>

namespace mv::html {

namespace {
constexpr qint32 kPathFileAccessError = 75;

// Reads errno, so call it before another library call can change the value.
QString lastError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// What `name`, relative to the folder `dirFd`, holds now; `path` is what messages call it.
Target stateAt(int dirFd, const QByteArray& name, const QString& path) {
  struct stat st {};
  // AT_SYMLINK_NOFOLLOW describes the link itself. Without it a dangling link would look like a
  // missing name and pass as free to write.
  if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Target::Missing;
  if (S_ISLNK(st.st_mode))
    throw accessError(path, QStringLiteral("it is a symbolic link, and the export does not write through links"));
  return S_ISREG(st.st_mode) ? Target::File : Target::NotAFile;
}

void checkState(Target state, const QString& path, bool replaceFile) {
  switch (state) {
    case Target::Missing:
      return;
    case Target::File:
      if (!replaceFile) throw accessError(path, QStringLiteral("the file exists, and Overwrite is False"));
      return;
    case Target::NotAFile:
      throw accessError(path, QStringLiteral("it is no plain file and cannot be replaced"));
  }
}

}  // namespace

mv::MvError accessError(const QString& path, const QString& why) {
  return mv::MvError(kPathFileAccessError, QStringLiteral("Path/File access error: %1 (%2)").arg(path, why));
}

Target targetState(const QString& path) { return stateAt(AT_FDCWD, QFile::encodeName(path), path); }

void checkWritable(const QString& path, bool replaceFile) { checkState(targetState(path), path, replaceFile); }

void openForReplace(QSaveFile& file, bool replaceFile) {
  checkWritable(file.fileName(), replaceFile);
  if (!file.open(QIODevice::WriteOnly)) throw accessError(file.fileName(), file.errorString());
}

ExportFolder::ExportFolder(const QString& path) : path_(path) {
  // An empty path leaves fd_ at -1, so the one test below covers it too. O_DIRECTORY makes the
  // open fail on anything that is not a folder.
  if (!path.isEmpty()) fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throw accessError(path, QStringLiteral("no such folder"));
}

ExportFolder::~ExportFolder() { ::close(fd_); }

QString ExportFolder::filePath(const QString& name) const { return QDir(path_).filePath(name); }

void ExportFolder::checkWritable(const QString& name, bool replaceFile) const {
  // A bare name: a path inside would follow links on its way.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
    throw accessError(filePath(name), QStringLiteral("no file name"));
  checkState(stateAt(fd_, QFile::encodeName(name), filePath(name)), filePath(name), replaceFile);
}

void ExportFolder::save(const QString& name, bool replaceFile, const std::function<bool(QIODevice&)>& write) const {
  checkWritable(name, replaceFile);
  const QString shown = filePath(name);
  const QByteArray target = QFile::encodeName(name);
  QByteArray temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temporary = '.' + target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    // Made 0600: a umask only takes permissions away, so the page is private as it is made.
    fd = ::openat(fd_, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only a name clash is worth another random name. Any other error ends the loop at once, with
    // errno still intact for lastError.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw accessError(shown, lastError());
  // Declared before `file`, so on a throw the QFile is destroyed and closed first and the
  // temporary name is removed after it.
  auto dropTemporary = qScopeGuard([&] { ::unlinkat(fd_, temporary.constData(), 0); });
  QFile file;
  if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw accessError(shown, file.errorString());
  }
  if (!write(file)) throw accessError(shown, QStringLiteral("not written"));
  if (!file.flush() || file.error() != QFileDevice::NoError) throw accessError(shown, file.errorString());
  // fsync sees only what has reached the kernel, so the flush has to come before it, and the close
  // after it because the descriptor must still be open.
  if (::fsync(fd) != 0) throw accessError(shown, lastError());
  file.close();
  // Replaces the file, or a link planted in its place since the check, never what a link names.
  if (::renameat(fd_, temporary.constData(), fd_, target.constData()) != 0) throw accessError(shown, lastError());
  // After the rename the temporary name no longer exists, so there is nothing left to remove.
  dropTemporary.dismiss();
}

}  // namespace mv::html
