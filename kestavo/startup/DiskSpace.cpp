/*
 * Measures the room on a folder's volume and puts the disk-full question to the user. Both
 * questions ask whichever probe is current at that moment, so an installed probe decides what they
 * see until the previous one is put back.
 */
#include "kestavo/startup/DiskSpace.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

#include "kestavo/startup/AppMessages.h"

namespace kestavo {
namespace {

const StorageProbe*& installed() {
  static const StorageProbe* probe = nullptr;
  return probe;
}

}  // namespace

qint64 StorageProbe::bytesAvailable(const QString& path) const {
  const QStorageInfo info(path);
  // -1 for a volume that cannot be read stays apart from 0, which is a full disk.
  return info.isValid() && info.isReady() ? info.bytesAvailable() : -1;
}

const StorageProbe& StorageProbe::current() {
  static const StorageProbe system;
  return installed() ? *installed() : system;
}

const StorageProbe* StorageProbe::install(const StorageProbe* probe) {
  const StorageProbe* previous = installed();
  installed() = probe;
  return previous;
}

bool CheckDiskSpace(const QString& sourceFile, const QString& targetFolder) {
  const qint64 free = StorageProbe::current().bytesAvailable(targetFolder);
  // Unknown room passes without a question, and so does an exact fit, 5000 bytes into 5000 free. A
  // missing source has size 0 and passes too.
  if (free < 0 || QFileInfo(sourceFile).size() <= free) return true;
  return AppMsgBox(QStringLiteral("Disk Full, Please insert a new disk."), mv::pbOKCancel | mv::piCritical) ==
         mv::prOK;
}

}  // namespace kestavo

namespace kestavo {

bool AskDiskFull(const QString& file, const QString& folder) {
  const qint64 free = StorageProbe::current().bytesAvailable(folder);
  const QString space = free < 0 ? QStringLiteral("unknown") : QLocale().formattedDataSize(free);
  // A single arg() call fills all three places in one pass, so a "%1" inside a file name is left
  // as it is.
  const QString text = QStringLiteral("Disk Full, Please insert a new disk.\r\nFile: %1\r\nFree space in %2: %3")
                           .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(folder), space);
  return AppMsgBox(text, mv::pbOKCancel | mv::piCritical) == mv::prOK;
}

}  // namespace kestavo
