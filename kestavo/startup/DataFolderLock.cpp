#include "kestavo/startup/DataFolderLock.h"

#include <QDir>
#include <QFile>

namespace kestavo {

DataFolderLock::DataFolderLock(const QString& dataFolder)
    : path_(QDir(dataFolder).filePath(fileName())), lock_(path_) {
  // Never by age: a Kestavo left open all week still holds its folder. A lock whose process is
  // gone is broken all the same.
  lock_.setStaleLockTime(0);
}

DataFolderLock::~DataFolderLock() { lock_.unlock(); }

QString DataFolderLock::fileName() { return QStringLiteral("kestavo.lock"); }

bool DataFolderLock::tryLock() {
  if (lock_.isLocked()) return true;
  if (!lock_.tryLock(0)) return false;
  // It names a process and a host: private like every other file of ours.
  QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return true;
}

QString DataFolderLock::holder() const {
  qint64 pid = 0;
  QString host, program;
  if (!lock_.getLockInfo(&pid, &host, &program)) return {};
  QString text = QStringLiteral("process %1").arg(pid);
  if (!program.isEmpty()) text += QStringLiteral(" (%1)").arg(program);
  if (!host.isEmpty()) text += QStringLiteral(" on %1").arg(host);
  return text;
}

}  // namespace kestavo
