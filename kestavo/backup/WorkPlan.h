#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "kestavo/startup/AppFolders.h"
#include "platform/ReplaceFile.h"

#include <vector>

namespace kestavo {

// A file made beside its target under a name of ours, to take the target's place.
struct StagedFile {
  QString staged;
  QString target;
};

// The name a staged copy of `target` takes for `purpose` ("restoring", "copying"): the target's
// name with the purpose after a point, in the target's folder, never hidden.
QString stagedName(const QString& target, const QString& purpose);

// What a backup or a restore is doing with its files, written durably into the data folder
// before any of them is made, so a kill at any point is put right at the next start: staged
// copies not yet swapped are removed (the old set stays); once every copy was made and checked,
// the swap is finished (the new set stands).
class WorkPlan {
 public:
  explicit WorkPlan(const AppFolders& folders);
  ~WorkPlan();
  WorkPlan(const WorkPlan&) = delete;
  WorkPlan& operator=(const WorkPlan&) = delete;

  static QString fileName();

  // Notes the files about to be staged and opens the folder of each: the staged copy is made in
  // that folder, put in place and removed through it, never through its path again. Raises
  // StepError.
  void staging(const QList<StagedFile>& files);
  // The opened folder of the i-th staged file, once staging.
  const mv::files::Folder& folderOf(qsizetype i) const { return opened_[std::size_t(i)]; }
  // Puts every staged file in place, each in one rename that gives it the rights of the file it
  // replaces (as every writer does); with `keepBak` the file it replaces stays as
  // <name>.before-restore.bak until the new one checks sound in place (<name>.bak, which Repair
  // keeps, is left alone). Raises StepError (also for a file that does not check sound, or a folder
  // no longer under its path); a swap that failed part way is finished at the next start.
  void swap(bool keepBak);
  // Removes the staged files and the plan: nothing was put in place.
  void abandon() noexcept;

  // At start, before any database is opened: finishes or undoes what a killed program left, and
  // removes the temporary files of ours it finds in the data and program folders. A file that
  // cannot be put in place (a folder standing under its name) stays staged, with the plan, for the
  // next start; what stood in the way of each is returned, and the rest is done.
  static QStringList finishInterrupted(const AppFolders& folders);

 private:
  void writePlan(const QString& state);

  AppFolders folders_;
  QList<StagedFile> files_;
  std::vector<mv::files::Folder> opened_;
  bool keepBak_ = false;
  bool open_ = false;
};

}  // namespace kestavo
