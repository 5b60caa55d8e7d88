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

// Writes a consistent copy of the database at `source` under the free name `name` of `folder`,
// through SQLite itself (VACUUM INTO), never as raw bytes beside a live journal: a hot journal of
// the source is played back first when `sourceWritable`, and the copy holds every committed row
// and nothing half-written. SQLite writes the copy and its journal through the opened folder, not
// its path. The copy stays private (0600) until Folder::putInPlace gives it the rights of the file
// it replaces; it is flushed to disk and checked in full. A failure removes the copy (through the
// folder) and raises StepError naming the file and the step (DiskFullError when the volume filled
// up).
void copyDatabase(const QString& source, const mv::files::Folder& folder, const QString& name, DbKind kind,
                  bool sourceWritable);

// Writes a consistent copy of the database at `source`, read-only, under `name` in `folder`, as
// copyDatabase does, into a temporary file of the folder that then takes the name: only a free
// name (which a file that appears meanwhile keeps) or, with `replaceFile`, a plain file this user
// may replace. The copy is its owner's only, or gets the replaced file's rights but others'.
// Raises StepError naming the file and the step (DiskFullError for a full volume); the temporary
// file goes on every path.
void copyDatabaseInto(const QString& source, const mv::files::Folder& folder, const QString& name, DbKind kind,
                      bool replaceFile);

}  // namespace kestavo
