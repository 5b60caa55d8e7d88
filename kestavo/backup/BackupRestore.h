#pragma once

#include <QString>
#include <functional>

namespace kestavo {

// The backup: compacts the four databases of the data folder and copies them into the chosen
// folder. Asks before it replaces files already there; every outcome is told: "Backup Completed"
// only when all four were copied. True then.
bool RunBackup(const QString& dataFolder, const QString& destination);

// The restore: checks that the chosen folder holds the four databases and that each is sound and
// one of ours, read-only, before anything is copied; asks before it replaces the data folder's
// files; copies each through a checked temporary file and keeps the replaced one as <name>.bak.
// `reload` runs once files were copied (also when the restore stopped part way), before the last
// message; "Restore Completed" only when all were copied. True when files were copied.
bool RunRestore(const QString& dataFolder, const QString& source, const std::function<void()>& reload = {});

}  // namespace kestavo
