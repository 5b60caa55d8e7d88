#pragma once

#include <QString>

#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/startup/AppFolders.h"
#include "platform/ReplaceFile.h"

namespace kestavo {

// Where each database in use lives: appoint.mdb, schedule.mdb and exportsl.mdb in the data folder;
// users.mdb, the consultants, in the program folder, where the consultants window and the main
// window read and write it. Backup, restore, compaction and repair handle these four.
QString inUsePath(const AppFolders& folders, DbKind kind);

// Writes a consistent copy of the database at `source` into `target`, a name that must be free,
// through SQLite itself (VACUUM INTO), never as raw bytes beside a live journal: a hot journal of
// the source is played back first when `sourceWritable`, and the copy holds every committed row
// and nothing half-written. The copy takes the owner, group and rights of the plain file at
// `replacing` (others' rights left out), or is 0600; it is flushed to disk and checked in full. A
// failure removes the copy and raises StepError naming the file and the step (DiskFullError when
// the volume filled up).
void copyDatabase(const QString& source, const QString& target, DbKind kind, const QString& replacing,
                  bool sourceWritable);

// Writes a consistent copy of the database at `source`, read-only, under `name` in `folder`, as
// copyDatabase does, into a temporary file of the folder that then takes the name: only a free
// name (which a file that appears meanwhile keeps) or, with `replaceFile`, a plain file this user
// may replace. The copy is its owner's only, or keeps the replaced file's rights but others'.
// Raises StepError naming the file and the step (DiskFullError for a full volume); the temporary
// file goes on every path.
void copyDatabaseInto(const QString& source, const mv::files::Folder& folder, const QString& name, DbKind kind,
                      bool replaceFile);

}  // namespace kestavo
