#pragma once

#include <QString>

#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/startup/AppFolders.h"

namespace kestavo {

// Where each database in use lives: appoint.mdb, schedule.mdb and exportsl.mdb in the data folder;
// users.mdb, the consultants, in the program folder, where the consultants window and the main
// window read and write it. Backup, restore, compaction and repair handle these four.
QString inUsePath(const AppFolders& folders, DbKind kind);

// Writes a consistent copy of the database at `source` into `target`, a name that must be free,
// through SQLite itself (VACUUM INTO), never as raw bytes beside a live journal: a hot journal of
// the source is played back first when `sourceWritable`, and the copy holds every committed row
// and nothing half-written. The copy is made with the permission bits `mode`, flushed to disk and
// checked in full. A failure removes the copy and raises StepError naming the file and the step
// (DiskFullError when the volume filled up).
void copyDatabase(const QString& source, const QString& target, DbKind kind, int mode, bool sourceWritable);

// The mode a file that replaces `path` gets: the mode of the file there, 0600 for a new one.
int replacementMode(const QString& path);

}  // namespace kestavo
