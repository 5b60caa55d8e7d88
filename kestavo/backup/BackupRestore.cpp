#include "kestavo/backup/BackupRestore.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "kestavo/backup/FileCopy.h"
#include "kestavo/backup/Maintenance.h"
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/startup/AppMessages.h"
#include "kestavo/startup/DiskSpace.h"
#include "kestavo/windows/BusyCursor.h"

namespace kestavo {
namespace {

const QString& diskFullText() {
  static const QString text = QStringLiteral("Disk Full, Please insert a new disk.");
  return text;
}

enum class Copied { Yes, Cancelled };

// One copy as the backup and the restore make it: the free-space check of the measured folder,
// the busy pointer, and OK (try again) or Cancel when the volume fills up on the way.
Copied copyChecked(const QString& source, const QString& target, const QString& measuredFolder,
                   const CopyCheck& check = {}) {
  if (!CheckDiskSpace(source, measuredFolder)) return Copied::Cancelled;
  for (;;) {
    try {
      BusyCursor busy;
      copyIntoPlace(source, target, check);
      return Copied::Yes;
    } catch (const DiskFullError&) {
      if (AppMsgBox(diskFullText(), mv::pbOKCancel | mv::piCritical) != mv::prOK) return Copied::Cancelled;
    }
  }
}

QString listed(const QStringList& names) { return names.join(QStringLiteral(", ")); }

bool isFolder(const QString& folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); }

}  // namespace

bool RunBackup(const QString& dataFolder, const QString& destination) {
  try {
    {
      BusyCursor busy;
      compactDatabases(dataFolder);
    }
    if (!isFolder(destination)) {
      AppMsgBox(QStringLiteral("The backup files were not copied: the folder %1 does not exist.").arg(destination),
                mv::pbOKOnly | mv::piExclamation);
      return false;
    }
    // The files copied onto themselves would be reported as a backup while there is none.
    if (QFileInfo(destination).canonicalFilePath() == QFileInfo(dataFolder).canonicalFilePath()) {
      AppMsgBox(QStringLiteral("The backup files were not copied: %1 is the data folder itself. Choose another "
                               "folder, such as one on a removable disk.")
                    .arg(QDir::toNativeSeparators(destination)),
                mv::pbOKOnly | mv::piExclamation);
      return false;
    }
    const QDir target(destination);
    // One old file left beside new ones would make a backup of two different days.
    bool hasBackup = false;
    for (DbKind kind : allDatabases()) hasBackup = hasBackup || target.exists(dbSpec(kind).fileName);
    if (hasBackup &&
        AppMsgBox(QStringLiteral("Do you wish to replace the existing backup files for the schedule?"),
                  mv::pbYesNoCancel | mv::piCritical) != mv::prYes) {
      AppMsgBox(QStringLiteral("The backup files were not copied."));
      return false;
    }
    QStringList copied;
    for (DbKind kind : allDatabases()) {
      const QString name = dbSpec(kind).fileName;
      if (copyChecked(dbPath(dataFolder, kind), target.filePath(name), destination) == Copied::Cancelled) {
        AppMsgBox(copied.isEmpty() ? QStringLiteral("The backup files were not copied.")
                                   : QStringLiteral("The backup was stopped. Only these files were copied: %1.")
                                         .arg(listed(copied)),
                  mv::pbOKOnly | mv::piExclamation);
        return false;
      }
      copied << name;
    }
  } catch (const StepError& e) {
    AppMsgBox(QStringLiteral("The backup was not completed.\r\n") + e.Description(), mv::pbOKOnly | mv::piExclamation);
    return false;
  }
  AppMsgBox(QStringLiteral("Backup Completed"));
  return true;
}

bool RunRestore(const QString& dataFolder, const QString& source, const std::function<void()>& reload) {
  const QDir from(source);
  const QDir into(dataFolder);
  // Checked in this order, each before anything is copied.
  const QList<DbKind> checked = {DbKind::Appoint, DbKind::Exportsl, DbKind::Schedule, DbKind::Users};
  for (DbKind kind : checked) {
    if (!isFolder(source) || !QFileInfo(from.filePath(dbSpec(kind).fileName)).isFile()) {
      AppMsgBox(QStringLiteral("Please locate %1 file").arg(dbSpec(kind).fileName));
      return false;
    }
  }
  for (DbKind kind : checked) {
    const QString name = dbSpec(kind).fileName;
    if (const auto why = whyNotOurs(from.filePath(name), kind, true)) {
      AppMsgBox(QStringLiteral("Nothing was restored: %1 in %2 is not a Kestavo database (%3).")
                    .arg(name, QDir::toNativeSeparators(source), *why),
                mv::pbOKOnly | mv::piExclamation);
      return false;
    }
  }

  struct Copy {
    QString from, to;
    std::optional<DbKind> kind;  // checked again once copied; the optional extras are not ours
  };
  QList<Copy> copies;
  if (into.exists(dbSpec(DbKind::Appoint).fileName)) {
    const mv::PromptResult answer = AppMsgBox(
        QStringLiteral("Do you wish to replace the existing data files for the schedule?"),
        mv::pbYesNoCancel | mv::piCritical);
    if (answer == mv::prCancel) return false;
    if (answer != mv::prYes) {
      AppMsgBox(QStringLiteral("Nothing was restored: the data files were kept as they are."));
      return false;
    }
  } else {
    // A data folder without its proposals takes the older extra files too, never over its own.
    const QList<std::pair<QString, QString>> extras = {{QStringLiteral("picture.mdb"), QStringLiteral("picture.mdb")},
                                                       {QStringLiteral("company.mdb"), QStringLiteral("Company.mdb")}};
    for (const auto& [sourceName, targetName] : extras) {
      if (from.exists(sourceName) && !into.exists(targetName)) {
        copies << Copy{from.filePath(sourceName), into.filePath(targetName), std::nullopt};
      }
    }
  }
  for (DbKind kind : checked) {
    const QString name = dbSpec(kind).fileName;
    copies << Copy{from.filePath(name), into.filePath(name), kind};
  }

  QStringList done;
  auto stopped = [&](const QString& why) {
    if (!done.isEmpty() && reload) reload();
    QString text = why;
    if (!done.isEmpty()) {
      text += QStringLiteral("\r\nThese files were restored: %1; the files they replaced are kept as .bak.")
                  .arg(listed(done));
    }
    AppMsgBox(text, mv::pbOKOnly | mv::piExclamation);
  };
  try {
    for (const Copy& copy : copies) {
      const QString name = QFileInfo(copy.to).fileName();
      if (QFileInfo::exists(copy.to)) {
        BusyCursor busy;
        copyIntoPlace(copy.to, copy.to + QStringLiteral(".bak"));
      }
      CopyCheck check;
      if (copy.kind) check = [kind = *copy.kind](const QString& file) { return whyNotOurs(file, kind, true); };
      if (copyChecked(copy.from, copy.to, dataFolder, check) == Copied::Cancelled) {
        if (!done.isEmpty()) stopped(QStringLiteral("The restore was stopped."));
        return !done.isEmpty();
      }
      done << name;
    }
  } catch (const StepError& e) {
    stopped(QStringLiteral("All Files not updated, Please call Tech Support if problem continues.\r\n") +
            e.Description());
    return !done.isEmpty();
  }
  if (reload) reload();
  AppMsgBox(QStringLiteral("Restore Completed"));
  return true;
}

}  // namespace kestavo
