#include "kestavo/backup/WorkPlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "kestavo/data/CustomerDraft.h"
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/data/RecoveryJournal.h"
#include "kestavo/data/StepError.h"

namespace kestavo {
namespace {

const char* const kPurposes[] = {"restoring", "copying"};

QString planPath(const AppFolders& folders) { return QDir(folders.dataFolder).filePath(WorkPlan::fileName()); }

// A staged name as we make them: one of our databases with one of our purposes after it.
bool isOurStagedName(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  for (DbKind kind : allDatabases()) {
    for (const char* purpose : kPurposes) {
      if (name == dbSpec(kind).fileName + u'.' + QLatin1String(purpose)) return true;
    }
  }
  return false;
}

// Where the file a swap replaces is kept until the new one checks sound: a name of the swap's own.
// <name>.bak is Repair's, which keeps the damaged file there for good.
QString keptName(const QString& target) { return target + QStringLiteral(".before-restore.bak"); }

const QString kSwapStep = QStringLiteral("putting the copied file in place");

// The folder of a staged file's target, opened. Raises StepError.
mv::files::Folder openFolderOf(const StagedFile& f) {
  try {
    return mv::files::Folder::holding(f.target);
  } catch (const mv::files::FileError& e) {
    durable::failedStep(e, f.target, kSwapStep);
  }
}

// Throws unless the file may take its target's place: a free name or a plain file this user may
// replace, never a folder, a link, a pipe or a device put there, in a folder still under its path.
void checkTarget(const mv::files::Folder& folder, const StagedFile& f) {
  try {
    folder.checkWritable(mv::files::Folder::nameOf(f.target), true);
  } catch (const mv::files::FileError& e) {
    durable::failedStep(e, f.target, kSwapStep);
  }
}

// Removes a name of the folder; what cannot be removed stays for the next start.
void removeQuietly(const mv::files::Folder& folder, const QString& name) noexcept {
  try {
    folder.remove(name);
  } catch (const mv::files::FileError&) {
  }
}

// One file into place. Safe to repeat after a kill at any point: the staged file is there until
// the rename, and the kept file is made again from the file still in place.
void swapOne(const mv::files::Folder& folder, const StagedFile& f, bool keepBak) {
  const QString staged = mv::files::Folder::nameOf(f.staged);
  const QString target = mv::files::Folder::nameOf(f.target);
  try {
    // Gone: put in place before a kill. A link under the name is none of ours.
    if (folder.state(staged) != mv::files::Target::File) return;
  } catch (const mv::files::FileError&) {
    return;
  }
  checkTarget(folder, f);
  try {
    // The replaced file's journal must not be played into the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) folder.remove(target + QLatin1String(suffix));
    if (keepBak && folder.state(target) == mv::files::Target::File) {
      const QString bak = mv::files::Folder::nameOf(keptName(f.target));
      folder.remove(bak);
      folder.keepAs(target, bak);
    }
    folder.putInPlace(staged, target, mv::files::Permissions::Confidential);
  } catch (const mv::files::FileError& e) {
    durable::failedStep(e, f.target, kSwapStep);
  }
}

// Once the file put in place checks sound, the file it replaced is no longer needed. False when it
// does not; it stays then.
bool dropBakOnceSound(const StagedFile& f) {
  const QString bak = keptName(f.target);
  if (!durable::exists(bak)) return true;
  for (DbKind kind : allDatabases()) {
    if (QFileInfo(f.target).fileName() != dbSpec(kind).fileName) continue;
    if (whyNotOurs(f.target, kind, true)) return false;
    durable::remove(bak, QStringLiteral("removing the file the restored one replaced"));
  }
  return true;
}

struct ReadPlan {
  QString state;
  QList<StagedFile> files;
  bool keepBak = false;
};

std::optional<ReadPlan> readPlan(const QString& path) {
  if (!durable::isRegularFile(path)) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024) return std::nullopt;
  const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
  ReadPlan plan;
  plan.state = o.value(QStringLiteral("state")).toString();
  plan.keepBak = o.value(QStringLiteral("keepBak")).toBool();
  for (const QJsonValue& v : o.value(QStringLiteral("files")).toArray()) {
    const StagedFile f{v[QStringLiteral("staged")].toString(), v[QStringLiteral("target")].toString()};
    // Only names we make, each beside its own target.
    if (!isOurStagedName(f.staged) || !f.staged.startsWith(f.target + u'.') ||
        QFileInfo(f.staged).absolutePath() != QFileInfo(f.target).absolutePath())
      continue;
    plan.files << f;
  }
  return plan;
}

}  // namespace

QString stagedName(const QString& target, const QString& purpose) { return target + u'.' + purpose; }

WorkPlan::WorkPlan(const AppFolders& folders) : folders_(folders) {}

WorkPlan::~WorkPlan() {
  if (open_) abandon();
}

QString WorkPlan::fileName() { return QStringLiteral("kestavo.work"); }

void WorkPlan::writePlan(const QString& state) {
  QJsonArray files;
  for (const StagedFile& f : files_) {
    files.append(QJsonObject{{QStringLiteral("staged"), f.staged}, {QStringLiteral("target"), f.target}});
  }
  const QJsonObject o{{QStringLiteral("state"), state}, {QStringLiteral("files"), files},
                      {QStringLiteral("keepBak"), keepBak_}};
  durable::write(planPath(folders_), QJsonDocument(o).toJson(), QStringLiteral("noting the work on the files"));
}

void WorkPlan::staging(const QList<StagedFile>& files) {
  opened_.clear();
  for (const StagedFile& f : files) opened_.push_back(openFolderOf(f));
  files_ = files;
  open_ = true;
  writePlan(QStringLiteral("staging"));
  // Leftovers of an earlier run under the same names are ours.
  for (qsizetype i = 0; i < files_.size(); ++i) {
    const QString staged = mv::files::Folder::nameOf(files_[i].staged);
    removeQuietly(folderOf(i), staged);
    removeQuietly(folderOf(i), staged + QStringLiteral("-journal"));
  }
}

void WorkPlan::swap(bool keepBak) {
  // Every target is looked at before any is replaced: one that cannot be (a folder put there)
  // would leave a set of two days' files. The plan is then abandoned with the staged files.
  for (qsizetype i = 0; i < files_.size(); ++i) checkTarget(folderOf(i), files_[i]);
  keepBak_ = keepBak;
  writePlan(QStringLiteral("swap"));
  open_ = false;
  for (qsizetype i = 0; i < files_.size(); ++i) swapOne(folderOf(i), files_[i], keepBak);
  QStringList unsound;
  for (const StagedFile& f : files_) {
    if (keepBak && !dropBakOnceSound(f)) unsound << f.target;
  }
  durable::remove(planPath(folders_), QStringLiteral("ending the work on the files"));
  if (!unsound.isEmpty()) {
    throw StepError(unsound.first(), QStringLiteral("checking the restored file"),
                    QStringLiteral("it is not sound in place; the file it replaced is kept as %1")
                        .arg(QFileInfo(keptName(unsound.first())).fileName()));
  }
}

void WorkPlan::abandon() noexcept {
  open_ = false;
  for (qsizetype i = 0; i < files_.size() && std::size_t(i) < opened_.size(); ++i) {
    const QString staged = mv::files::Folder::nameOf(files_[i].staged);
    removeQuietly(folderOf(i), staged);
    removeQuietly(folderOf(i), staged + QStringLiteral("-journal"));
  }
  try {
    durable::remove(planPath(folders_), QStringLiteral("ending the work on the files"));
  } catch (...) {
    // The next start removes it.
  }
}

QStringList WorkPlan::finishInterrupted(const AppFolders& folders) {
  const QString path = planPath(folders);
  QStringList unfinished;
  QStringList kept;
  if (const std::optional<ReadPlan> plan = readPlan(path)) {
    for (const StagedFile& f : plan->files) {
      if (plan->state == u"swap") {
        try {
          swapOne(openFolderOf(f), f, plan->keepBak);
          if (plan->keepBak) dropBakOnceSound(f);
        } catch (const StepError& e) {
          // Kept with the plan for the next start, once what stands in the way was moved away.
          unfinished << e.Description();
          kept << f.staged;
          continue;
        }
      } else {
        QFile::remove(f.staged);
      }
      QFile::remove(f.staged + QStringLiteral("-journal"));
    }
  }
  if (unfinished.isEmpty() && durable::exists(path)) {
    durable::remove(path, QStringLiteral("ending the work on the files"));
  }
  // What a kill leaves of a restore, a repair, a replaced file or an earlier version's compaction.
  QStringList names;
  for (DbKind kind : allDatabases()) names << dbSpec(kind).fileName;
  const QStringList extras = {QStringLiteral("picture.mdb"), QStringLiteral("Company.mdb")};
  for (const QString& folder : {folders.dataFolder, folders.programFolder}) {
    const QDir dir(folder);
    for (const QString& name : names + extras) {
      QStringList leftovers;
      if (names.contains(name)) {
        leftovers << QStringLiteral("new") + name << QStringLiteral("repair") + name;
        for (const char* purpose : kPurposes) leftovers << name + u'.' + QLatin1String(purpose);
      }
      // Earlier versions' temporary names, then the file writer's (a point, the name, a point and
      // six letters).
      leftovers << dir.entryList({name + QStringLiteral(".new-??????"), name + QStringLiteral(".tmp-??????"),
                                  name + QStringLiteral(".bak.tmp-??????"),
                                  name + QStringLiteral(".*.bak.tmp-??????"),
                                  QStringLiteral("repair") + name + QStringLiteral(".tmp-??????"),
                                  u'.' + name + QStringLiteral(".??????"), u'.' + name + QStringLiteral(".bak.??????"),
                                  u'.' + name + QStringLiteral(".*.bak.??????"),
                                  QStringLiteral(".repair") + name + QStringLiteral(".??????")},
                                 QDir::Files | QDir::Hidden | QDir::System);
      for (const QString& leftover : leftovers) {
        if (kept.contains(dir.filePath(leftover))) continue;
        // SQLite's journal of a copy cut short goes with it.
        for (const QString& file : {dir.filePath(leftover), dir.filePath(leftover) + QStringLiteral("-journal")}) {
          if (durable::exists(file)) QFile::remove(file);
        }
      }
    }
    // The temporary files of the plan, of a new recovery journal and of unsaved customer work,
    // each written whole and then renamed (by earlier versions under names of their own).
    QStringList temporaries;
    for (const QString& name : {fileName(), RecoveryJournal::fileName(), CustomerDraft::fileName()})
      temporaries << name + QStringLiteral(".tmp-??????") << u'.' + name + QStringLiteral(".??????");
    for (const QString& leftover : dir.entryList(temporaries, QDir::Files | QDir::Hidden | QDir::System)) {
      QFile::remove(dir.filePath(leftover));
    }
  }
  return unfinished;
}

}  // namespace kestavo
