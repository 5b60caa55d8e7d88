#pragma once

#include <QList>
#include <QString>

#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/startup/AppFolders.h"

namespace kestavo {

// Rewrites one database without its free space, in place: SQLite's VACUUM under the file's
// exclusive lock, through its journal, so other programs keep the file they have open and wait
// (up to five seconds) while it runs, and a kill at any point leaves the file as it was. A file
// that is not a database of this kind is left as it is. A failure raises StepError naming the
// file and the step (DiskFullError for a full volume) and leaves the file as it was.
void compactDatabase(const QString& path, DbKind kind);
// The four databases in use, in the order appoint, schedule, users, exportsl; stops at the first
// failure, leaving the files after it untouched.
void compactDatabases(const AppFolders& folders);

struct RepairOutcome {
  enum State { Sound, Repaired, Damaged };
  QString file;
  State state = Sound;
  // Why a damaged file was left as it is, in the office's words.
  QString detail;
  // What SQLite's check (and a failed rebuild) said, for a repaired or damaged file: for whoever
  // looks into it, not for the message itself.
  QString technical;
  // The name, beside it, that a repaired file's damaged one is kept under; empty for the others.
  QString kept;
};

// Checks one database in full, after SQLite undid what a crash left half-written beside it. A
// damaged one is rebuilt from a copy (indexes made again from the rows, every table written
// afresh); when the rebuilt file checks sound, the damaged one is kept as <name>.bak (or, when an
// earlier repair kept one there, the first free of <name>.1.bak, <name>.2.bak...) and the rebuilt
// one takes its place. A file that cannot be rebuilt, one that lacks the database's tables
// (an empty file) and one whose journal could not be played back are left as they are and
// reported as damaged.
RepairOutcome repairDatabase(const QString& path, DbKind kind);
// Each database in use, in the order of allDatabases().
QList<RepairOutcome> repairDatabases(const AppFolders& folders);

// What the office reads about one file's repair (named `name`, with or without its folder, and its
// kept file named alike): a sentence for a repaired or a damaged file, empty for a sound one.
QString repairReport(const RepairOutcome& outcome, const QString& name);
// SQLite's own texts about the files, one line each, for the message's details; empty for none.
QString repairDetails(const QList<RepairOutcome>& outcomes);

}  // namespace kestavo
