#pragma once

#include <QString>
#include <QStringList>

namespace kestavo {

// The two folders the application works in. The program folder (settings, Brondel.ini, the
// program's users.mdb and settings schedule.mdb) is the user's application-data folder; the data
// folder holds appoint.mdb, schedule.mdb (appointments) and exportsl.mdb.
struct AppFolders {
  QString programFolder;
  QString dataFolder;

  bool sameFolder() const;
};

// The folder named by the command line (all arguments after the program joined by one blank, as
// one text, quotes and blanks kept) when it is an existing folder, as an absolute path without a
// trailing slash; otherwise the program folder.
QString chooseDataFolder(const QStringList& arguments, const QString& programFolder);

// The user's application-data folder, made when missing. Raises StepError when it cannot be made.
QString programFolder();

// The ini file of the application in the program folder.
QString iniPath(const QString& programFolder);

// Records in the ini file (section "Kestavo", key "Field Length") that the proposal texts are wide
// enough: SQLite texts have no width, so the widening older files needed is done once the key
// reads 200 or more. The file is read only when it is a plain file and replaced whole, as
// Kestavo's other small files are. Raises StepError when it is anything else (a named pipe, a
// link, a folder) or cannot be written.
void markFieldLength(const QString& programFolder);

}  // namespace kestavo
