#pragma once

#include <QString>
#include <functional>

#include "kestavo/startup/AppFolders.h"

namespace kestavo {

// The backup: compacts the four databases in use (users.mdb of the program folder, the others of
// the data folder) and copies them through SQLite into the chosen folder, all four or none. Asks
// before it replaces files already there; a full volume is asked about (OK tries again, Cancel
// stops); every outcome is told: "Backup Completed" only when all four were copied. True then.
bool RunBackup(const AppFolders& folders, const QString& destination);

// What a restore does with the schedule changes kept for recovery (schedule.recovery), which were
// made to the files it replaces.
enum class PendingChanges {
  Dropped,  // the main window reads the restored files again; its unsaved changes go
  Offered,  // a start cut short by a damaged file: the next start offers them for the restored files
};

// The restore: checks that the chosen folder holds the four databases and that each is sound and
// one of ours, read-only, before anything is copied; asks before it replaces the files in use;
// copies each through SQLite into a checked file beside the one it replaces, then puts all four in
// place together (a kill on the way is finished or undone at the next start); each replaced file
// is kept as <name>.before-restore.bak until the restored one is checked in place (the <name>.bak
// Repair keeps stays). users.mdb goes to the program folder, where it is read. The restored
// schedule.mdb is tied to the recovery journal as `pending` says. `reload` runs once the files
// were restored, before the last message. True when they were.
bool RunRestore(const AppFolders& folders, const QString& source, const std::function<void()>& reload = {},
                PendingChanges pending = PendingChanges::Dropped);

// Runs a step that writes into `folder`; a full volume asks the disk-full question about `file`
// and runs the step again on OK. False when the user chose Cancel.
bool retryingWhenFull(const QString& file, const QString& folder, const std::function<void()>& step);

}  // namespace kestavo
