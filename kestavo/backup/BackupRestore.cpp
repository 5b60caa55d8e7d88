#include "kestavo/backup/BackupRestore.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "kestavo/backup/DatabaseCopy.h"
#include "kestavo/backup/FileCopy.h"
#include "kestavo/backup/Maintenance.h"
#include "kestavo/backup/WorkPlan.h"
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/data/RecoveryJournal.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/SqliteFile.h"
#include "kestavo/startup/AppMessages.h"
#include "kestavo/startup/DiskSpace.h"
#include "kestavo/windows/BusyCursor.h"
#include "platform/ErrorBox.h"
#include "platform/ReplaceFile.h"

namespace kestavo {
namespace {

bool isFolder(const QString& folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); }

bool sameFolder(const QString& a, const QString& b) {
  return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

// Why a copy cannot take one of the paths' place (a folder, a pipe, a device, a link or a read-only
// file under the name, or a folder that takes no file), or nothing when each can: every one is
// looked at before anything is copied, so none is replaced when one cannot be.
std::optional<QString> whyNotReplaceable(const QStringList& paths) {
  for (const QString& path : paths) {
    try {
      mv::files::Folder::holding(path).checkWritable(mv::files::Folder::nameOf(path), true);
    } catch (const mv::files::FileError& e) {
      return e.Description();
    }
  }
  return std::nullopt;
}

// The copies of the four databases into their staged names, each after the free-space check of
// the folder it goes to, each made through the folder the plan opened. False when the user
// cancelled.
bool stageAll(const QList<std::pair<DbKind, QString>>& sources, const QList<StagedFile>& staged, const WorkPlan& plan,
              bool sourceWritable) {
  for (qsizetype i = 0; i < staged.size(); ++i) {
    const QString folder = QFileInfo(staged[i].target).absolutePath();
    const QString& source = sources[i].second;
    if (!CheckDiskSpace(source, folder)) return false;
    const bool copied = retryingWhenFull(staged[i].target, folder, [&] {
      BusyCursor busy;
      copyDatabase(source, plan.folderOf(i), mv::files::Folder::nameOf(staged[i].staged), sources[i].first,
                   sourceWritable);
    });
    if (!copied) return false;
  }
  return true;
}

}  // namespace

bool retryingWhenFull(const QString& file, const QString& folder, const std::function<void()>& step) {
  for (;;) {
    try {
      step();
      return true;
    } catch (const DiskFullError&) {
      if (!AskDiskFull(file, folder)) return false;
    }
  }
}

bool RunBackup(const AppFolders& folders, const QString& destination) {
  try {
    for (DbKind kind : allDatabases()) {
      const QString path = inUsePath(folders, kind);
      const bool compacted = retryingWhenFull(path, QFileInfo(path).absolutePath(), [&] {
        BusyCursor busy;
        compactDatabase(path, kind);
      });
      if (!compacted) {
        AppMsgBox(QStringLiteral("The backup files were not copied."), mv::pbOKOnly | mv::piExclamation);
        return false;
      }
    }
    if (!isFolder(destination)) {
      AppMsgBox(QStringLiteral("The backup files were not copied: the folder %1 does not exist.").arg(destination),
                mv::pbOKOnly | mv::piExclamation);
      return false;
    }
    // The files copied onto themselves would be reported as a backup while there is none.
    if (sameFolder(destination, folders.dataFolder) || sameFolder(destination, folders.programFolder)) {
      AppMsgBox(QStringLiteral("The backup files were not copied: %1 is where Kestavo keeps its data. Choose "
                               "another folder, such as one on a removable disk.")
                    .arg(QDir::toNativeSeparators(destination)),
                mv::pbOKOnly | mv::piExclamation);
      return false;
    }
    const QDir target(destination);
    QStringList targets;
    for (DbKind kind : allDatabases()) targets << target.filePath(dbSpec(kind).fileName);
    if (const std::optional<QString> why = whyNotReplaceable(targets)) {
      AppMsgBox(QStringLiteral("The backup files were not copied.\r\n") + *why, mv::pbOKOnly | mv::piExclamation);
      return false;
    }
    // One old file left beside new ones would make a backup of two different days.
    bool hasBackup = false;
    for (DbKind kind : allDatabases()) hasBackup = hasBackup || durable::exists(target.filePath(dbSpec(kind).fileName));
    if (hasBackup &&
        AppMsgBox(QStringLiteral("Do you wish to replace the existing backup files for the schedule?"),
                  mv::pbYesNoCancel | mv::piCritical) != mv::prYes) {
      AppMsgBox(QStringLiteral("The backup files were not copied."));
      return false;
    }
    QList<std::pair<DbKind, QString>> sources;
    QList<StagedFile> staged;
    for (DbKind kind : allDatabases()) {
      const QString into = target.filePath(dbSpec(kind).fileName);
      sources << std::pair{kind, inUsePath(folders, kind)};
      staged << StagedFile{stagedName(into, QStringLiteral("copying")), into};
    }
    WorkPlan plan(folders);
    plan.staging(staged);
    if (!stageAll(sources, staged, plan, true)) {
      plan.abandon();
      AppMsgBox(QStringLiteral("The backup files were not copied."), mv::pbOKOnly | mv::piExclamation);
      return false;
    }
    plan.swap(false);
  } catch (const StepError& e) {
    AppMsgBox(QStringLiteral("The backup was not completed.\r\n") + e.Description(), mv::pbOKOnly | mv::piExclamation);
    return false;
  }
  AppMsgBox(QStringLiteral("Backup Completed"));
  return true;
}

bool RunRestore(const AppFolders& folders, const QString& source, const std::function<void()>& reload,
                PendingChanges pending) {
  const QDir from(source);
  const QDir into(folders.dataFolder);
  // Checked in this order, each before anything is copied; a link is not a file of the backup.
  const QList<DbKind> checked = {DbKind::Appoint, DbKind::Exportsl, DbKind::Schedule, DbKind::Users};
  for (DbKind kind : checked) {
    if (!isFolder(source) || !durable::isRegularFile(from.filePath(dbSpec(kind).fileName))) {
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
  if (sameFolder(source, folders.dataFolder)) {
    AppMsgBox(QStringLiteral("Nothing was restored: %1 is the data folder itself.").arg(QDir::toNativeSeparators(source)),
              mv::pbOKOnly | mv::piExclamation);
    return false;
  }

  QStringList targets;
  for (DbKind kind : checked) targets << inUsePath(folders, kind);
  if (const std::optional<QString> why = whyNotReplaceable(targets)) {
    AppMsgBox(QStringLiteral("Nothing was restored.\r\n") + *why, mv::pbOKOnly | mv::piExclamation);
    return false;
  }

  QList<std::pair<QString, QString>> extras;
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
    const QList<std::pair<QString, QString>> older = {{QStringLiteral("picture.mdb"), QStringLiteral("picture.mdb")},
                                                      {QStringLiteral("company.mdb"), QStringLiteral("Company.mdb")}};
    for (const auto& [sourceName, targetName] : older) {
      if (durable::isRegularFile(from.filePath(sourceName)) && !durable::exists(into.filePath(targetName))) {
        extras << std::pair{from.filePath(sourceName), into.filePath(targetName)};
      }
    }
  }

  QList<std::pair<DbKind, QString>> sources;
  QList<StagedFile> staged;
  for (DbKind kind : checked) {
    const QString target = inUsePath(folders, kind);
    sources << std::pair{kind, from.filePath(dbSpec(kind).fileName)};
    staged << StagedFile{stagedName(target, QStringLiteral("restoring")), target};
  }
  const QString failed = QStringLiteral("All Files not updated, Please call Tech Support if problem continues.");
  try {
    WorkPlan plan(folders);
    plan.staging(staged);
    if (!stageAll(sources, staged, plan, false)) {
      plan.abandon();
      AppMsgBox(QStringLiteral("The restore was stopped. Nothing was restored."), mv::pbOKOnly | mv::piExclamation);
      return false;
    }
    // A journal a crash left beside a file in use is played back into that file now, while it is
    // still the file it belongs to; a damaged file (the reason for many a restore) is simply replaced.
    for (const StagedFile& f : staged) {
      if (durable::isRegularFile(f.target)) recoverJournal(f.target);
    }
    // The journal's changes were made to the files being replaced: the restored schedule is tied
    // to it only when they are to be offered again, from its first line on.
    std::optional<JournalMark> mark;
    if (pending == PendingChanges::Offered) {
      if (const std::optional<JournalMark> kept = RecoveryJournal(folders.dataFolder).mark()) {
        mark = JournalMark{kept->journal, 0};
      }
    }
    ScheduleDb::tieJournalOf(staged[checked.indexOf(DbKind::Schedule)].staged, mark);
    plan.swap(true);
    for (const auto& [sourcePath, targetPath] : extras) {
      if (!retryingWhenFull(targetPath, folders.dataFolder, [&] { copyIntoPlace(sourcePath, targetPath); })) break;
    }
  } catch (const StepError& e) {
    AppMsgBox(failed + QStringLiteral("\r\n") + e.Description(), mv::pbOKOnly | mv::piExclamation);
    return false;
  }
  if (reload) reload();
  AppMsgBox(QStringLiteral("Restore Completed"));
  return true;
}

}  // namespace kestavo
