/*
 * Deletes, probes, appends to and creates files, and edits path texts without touching the disk.
 * DeleteFile and FileExists answer a failure with False, while DumpToFile throws inside
 * mv::reportErrors. NewTempFile throws to its caller, and CreateTempFile wraps it to turn that
 * into a report and an empty text.
 */
#include "mvschedule/model/transfer/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "platform/ErrorBox.h"
#include "platform/MvError.h"

namespace FileOps {

bool DeleteFile(const QString& path) {
  if (path.isEmpty()) return false;
  return QFile::remove(path);
}

bool FileExists(const QString& path) {
  if (path.isEmpty()) return false;
  // Only regular files: opening a pipe for reading would wait for a writer.
  if (!QFileInfo(path).isFile()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  file.close();
  return true;
}

QString StripToFileName(const QString& path) {
  // The later of the two separators counts: in "a/b\c.txt" they are at 1 and 3, so the text from 4
  // on, "c.txt", is returned.
  const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return slash < 0 ? path : path.mid(slash + 1);
}

void DumpToFile(const QString& path, const QString& text) {
  mv::reportErrors("FileOps", "DumpToFile", [&] {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
      throw mv::MvError(mv::MvError::kFileNotFound, QStringLiteral("File not found: ") + path);
    const QByteArray bytes = text.toUtf8();
    // write() may only fill QFile's buffer, so some disk errors do not show until flush().
    if (file.write(bytes) != bytes.size() || !file.flush())
      throw mv::MvError(57, QStringLiteral("Device I/O error: ") + path);
  });
}

QString CreateTempFile(bool bCreate, const QString& path) {
  if (!bCreate) {
    mv::ignoreErrors([&] { QFile::remove(path); });
    return QString();
  }
  return mv::reportErrors("FileOps", "CreateTempFile", QString(),
                          [] { return NewTempFile(QStringLiteral("crd")); });
}

QString TempFolder() { return QFileInfo(QDir::tempPath()).canonicalFilePath(); }

QString NewTempFile(const QString& prefix) {
  const QString folder = TempFolder();
  if (folder.isEmpty()) throw mv::MvError(76, QStringLiteral("Path not found: ") + QDir::tempPath());
  // QTemporaryFile creates with O_CREAT | O_EXCL and mode 0600.
  QTemporaryFile file(folder + u'/' + prefix + QStringLiteral("XXXXXX.tmp"));
  // Otherwise the QTemporaryFile destructor would delete the file on return.
  file.setAutoRemove(false);
  if (!file.open()) throw mv::MvError(75, QStringLiteral("Path/File access error: ") + file.errorString());
  // open() has replaced the X's by now, so this is the real name.
  const QString created = file.fileName();
  file.close();
  return created;
}

QString ReplaceTempExtension(const QString& path, const QString& extension) {
  static const QString tmp = QStringLiteral(".tmp");
  if (!path.endsWith(tmp, Qt::CaseSensitive)) return path;
  // With ".qsf", "/tmp/crdab12.tmp" keeps its first 16 - 4 = 12 characters and becomes
  // "/tmp/crdab12.qsf".
  return path.left(path.size() - tmp.size()) + extension;
}

}  // namespace FileOps
