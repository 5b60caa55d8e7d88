#include "kestavo/backup/Maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kestavo/backup/FileCopy.h"
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/SqliteFile.h"

namespace kestavo {
namespace {

QString newFileOf(const QString& path) {
  const QFileInfo info(path);
  return info.dir().filePath(QStringLiteral("new") + info.fileName());
}

// VACUUM INTO a fresh file (a leftover of an interrupted run is ours and goes first).
void vacuumInto(const QString& path, const QString& target, const QString& step) {
  QFile::remove(target);
  SqliteFile file(path);
  file.run(QStringLiteral("VACUUM INTO ?"), {target}, step);
}

QString fullCheck(const QString& path) {
  SqliteFile file(path, SqliteFile::Access::ReadOnly);
  QSqlQuery q = file.run(QStringLiteral("PRAGMA integrity_check(1)"), {}, QStringLiteral("checking the database"));
  return q.next() ? q.value(0).toString() : QStringLiteral("no answer from the check");
}

}  // namespace

void compactDatabase(const QString& path) {
  const QString target = newFileOf(path);
  const QString step = QStringLiteral("compacting the database");
  try {
    vacuumInto(path, target, step);
    const QString check = fullCheck(target);
    if (check != u"ok") throw StepError(target, QStringLiteral("checking the compacted copy"), check);
    replaceFile(target, path);
  } catch (...) {
    QFile::remove(target);
    throw;
  }
}

void compactDatabases(const QString& dataFolder) {
  for (DbKind kind : allDatabases()) compactDatabase(dbPath(dataFolder, kind));
}

RepairOutcome repairDatabase(const QString& path) {
  RepairOutcome outcome{QFileInfo(path).fileName(), RepairOutcome::Sound, QString()};
  try {
    outcome.detail = fullCheck(path);
  } catch (const StepError& e) {
    outcome.detail = e.Reason();
  }
  if (outcome.detail == u"ok") {
    outcome.detail.clear();
    return outcome;
  }
  // The rebuild works on a copy: its indexes are made again from the rows, then VACUUM INTO
  // writes every table afresh into the new file.
  const QString scratch = QFileInfo(path).dir().filePath(QStringLiteral("repair") + QFileInfo(path).fileName());
  const QString rebuilt = newFileOf(path);
  try {
    QFile::remove(scratch);
    copyIntoPlace(path, scratch);
    {
      SqliteFile copy(scratch);
      copy.run(QStringLiteral("REINDEX"), {}, QStringLiteral("rebuilding the indexes"));
    }
    vacuumInto(scratch, rebuilt, QStringLiteral("rebuilding the database"));
    const QString check = fullCheck(rebuilt);
    if (check != u"ok") throw StepError(rebuilt, QStringLiteral("checking the rebuilt copy"), check);
    copyIntoPlace(path, path + QStringLiteral(".bak"));
    replaceFile(rebuilt, path);
    outcome.state = RepairOutcome::Repaired;
  } catch (const StepError& e) {
    QFile::remove(rebuilt);
    outcome.state = RepairOutcome::Damaged;
    outcome.detail += QStringLiteral("; it could not be rebuilt: ") + e.Reason();
  }
  QFile::remove(scratch);
  return outcome;
}

QList<RepairOutcome> repairDatabases(const QString& dataFolder) {
  QList<RepairOutcome> outcomes;
  for (DbKind kind : allDatabases()) outcomes << repairDatabase(dbPath(dataFolder, kind));
  return outcomes;
}

}  // namespace kestavo
