#pragma once

#include <QList>
#include <QString>

#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/startup/AppFolders.h"

namespace kestavo {

// Rewrites one database without its free space: VACUUM INTO the file named "new" and its name in
// the same folder (with the old file's mode), a check of the copy, then one rename over the old
// file, while the old file is held against writers (other programs wait for it). A failure
// raises StepError naming the file and the step (DiskFullError for a full volume), removes the
// new file and leaves the old one as it was.
void compactDatabase(const QString& path, DbKind kind);
// The four databases in use, in the order appoint, schedule, users, exportsl; stops at the first
// failure, leaving the files after it untouched.
void compactDatabases(const AppFolders& folders);

struct RepairOutcome {
  enum State { Sound, Repaired, Damaged };
  QString file;
  State state = Sound;
  QString detail;  // the first problem found, for a repaired or damaged file
};

// Checks one database in full, after SQLite undid what a crash left half-written beside it. A
// damaged one is rebuilt from a copy (indexes made again from the rows, every table written
// afresh); when the rebuilt file checks sound, the damaged one is kept as <name>.bak and the
// rebuilt one takes its place. A file that cannot be rebuilt, one that lacks the database's tables
// (an empty file) and one whose journal could not be played back are left as they are and
// reported as damaged.
RepairOutcome repairDatabase(const QString& path, DbKind kind);
QList<RepairOutcome> repairDatabases(const AppFolders& folders);

}  // namespace kestavo
