#include "mvschedule/grid/surface/html/HtmlFiles.h"

#include <sys/stat.h>

#include <QFile>
#include <QSaveFile>

namespace mv::html {

namespace {
constexpr qint32 kPathFileAccessError = 75;
}

mv::MvError accessError(const QString& path, const QString& why) {
  return mv::MvError(kPathFileAccessError, QStringLiteral("Path/File access error: %1 (%2)").arg(path, why));
}

Target targetState(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return Target::Missing;
  if (S_ISLNK(st.st_mode))
    throw accessError(path, QStringLiteral("it is a symbolic link, and the export does not write through links"));
  return S_ISREG(st.st_mode) ? Target::File : Target::NotAFile;
}

void checkWritable(const QString& path, bool replaceFile) {
  switch (targetState(path)) {
    case Target::Missing:
      return;
    case Target::File:
      if (!replaceFile) throw accessError(path, QStringLiteral("the file exists, and Overwrite is False"));
      return;
    case Target::NotAFile:
      throw accessError(path, QStringLiteral("it is no plain file and cannot be replaced"));
  }
}

void openForReplace(QSaveFile& file, bool replaceFile) {
  checkWritable(file.fileName(), replaceFile);
  if (!file.open(QIODevice::WriteOnly)) throw accessError(file.fileName(), file.errorString());
}

}  // namespace mv::html
