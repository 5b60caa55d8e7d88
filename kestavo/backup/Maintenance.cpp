#include "kestavo/backup/Maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kestavo/backup/DatabaseCopy.h"
#include "kestavo/backup/FileCopy.h"
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/data/SqliteFile.h"
#include "kestavo/data/StepError.h"
#include "platform/ReplaceFile.h"

namespace kestavo {
namespace {

QString newFileOf(const QString& path) {
  const QFileInfo info(path);
  return info.dir().filePath(QStringLiteral("new") + info.fileName());
}

QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// Makes `target` afresh, private, from the schema of its kind and copies the rows of every table of
// `source` into it, reading the tables only: what a damaged index cannot spoil.
void rebuildFromRows(const QString& source, const QString& target, DbKind kind) {
  const QString step = QStringLiteral("rebuilding the database from its rows");
  QFile::remove(target);
  {
    QFile made(target);
    if (!made.open(QIODevice::NewOnly | QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
      throw StepError(target, step, made.errorString());
  }
  SqliteFile out(target, SqliteFile::Access::Create);
  out.attach(source, QStringLiteral("damaged"), step);
  {
    SqliteFile::Transaction transaction(out, step);
    for (const QString& statement : dbSpec(kind).schema) out.run(statement, {}, step);
    QSqlQuery tables = out.run(QStringLiteral("SELECT name, sql FROM damaged.sqlite_master WHERE type = 'table' "
                                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
                               {}, step);
    QList<std::pair<QString, QString>> found;
    while (tables.next()) found << std::pair{tables.value(0).toString(), tables.value(1).toString()};
    tables.finish();
    for (const auto& [name, sql] : found) {
      QStringList columns;
      if (out.hasTable(name)) {
        const QStringList ours = out.columnsOf(name);
        QSqlQuery theirs = out.run(QStringLiteral("SELECT name FROM pragma_table_info(?, 'damaged')"), {name}, step);
        while (theirs.next()) {
          const QString column = theirs.value(0).toString();
          if (ours.contains(column, Qt::CaseInsensitive)) columns << quoted(column);
        }
        theirs.finish();
        out.run(QStringLiteral("DELETE FROM main.%1").arg(quoted(name)), {}, step);
      } else {
        out.run(sql, {}, step);
        columns << QStringLiteral("*");
      }
      const QString list = columns.join(QStringLiteral(", "));
      const QString into = columns == QStringList{QStringLiteral("*")} ? QString() : u'(' + list + u')';
      out.run(QStringLiteral("INSERT INTO main.%1 %2 SELECT %3 FROM damaged.%1").arg(quoted(name), into, list), {},
              step);
    }
    const bool counters =
        out.value(QStringLiteral("SELECT count(*) FROM damaged.sqlite_master WHERE name = 'sqlite_sequence'"), {}, step)
            .toInt() > 0;
    if (counters) {
      out.run(QStringLiteral("DELETE FROM main.sqlite_sequence"), {}, step);
      out.run(QStringLiteral("INSERT INTO main.sqlite_sequence SELECT * FROM damaged.sqlite_sequence"), {}, step);
    }
    transaction.commit();
  }
  out.detachQuietly(QStringLiteral("damaged"));
}

// Where a damaged file is kept: <name>.bak, or the first free <name>.N.bak when earlier repairs
// kept theirs, so that each stays. Anything there (a link as well) counts as taken.
QString keptPath(const QString& path) {
  QString kept = path + QStringLiteral(".bak");
  for (int n = 1; durable::exists(kept); ++n) kept = path + QStringLiteral(".%1.bak").arg(n);
  return kept;
}

mv::files::Folder openFolder(const QString& path) {
  try {
    return mv::files::Folder::holding(path);
  } catch (const mv::files::FileError& e) {
    durable::failedStep(e, path, QStringLiteral("opening its folder"));
  }
}

// The rebuilt file takes the damaged one's place, with its rights, as every writer's file does.
void putInPlace(const mv::files::Folder& folder, const QString& rebuilt, const QString& path) {
  try {
    folder.putInPlace(mv::files::Folder::nameOf(rebuilt), mv::files::Folder::nameOf(path),
                      mv::files::Permissions::Confidential);
  } catch (const mv::files::FileError& e) {
    durable::failedStep(e, path, QStringLiteral("putting the rebuilt file in place"));
  }
}

QString fullCheck(const QString& path) {
  SqliteFile file(path, SqliteFile::Access::ReadOnly);
  QSqlQuery q = file.run(QStringLiteral("PRAGMA integrity_check(1)"), {}, QStringLiteral("checking the database"));
  return q.next() ? q.value(0).toString() : QStringLiteral("no answer from the check");
}

}  // namespace

void compactDatabase(const QString& path, DbKind kind) {
  const QString step = QStringLiteral("compacting the database");
  // Opened for writing first: a journal a crash left beside it is played back before the check.
  SqliteFile file(path);
  if (const std::optional<QString> why = whyNotOurs(path, kind, false)) {
    throw StepError(path, step, QStringLiteral("not a Kestavo database (%1); the file was left as it is").arg(*why));
  }
  // In place, never by a new file put in its place: another program that has the file open (a
  // second Kestavo shares users.mdb) would go on writing into the replaced one, and its journal
  // and ours would share one name while their locks were on two files. VACUUM holds the file's
  // exclusive lock throughout and writes it back through SQLite's journal, so a kill at any point
  // is rolled back; others wait for it. Its compacted copy is built in memory, not in a temporary
  // folder of the system's choosing: only the file's own volume needs room (for the journal), and
  // a full one is the one named.
  file.run(QStringLiteral("PRAGMA temp_store = MEMORY"), {}, step);
  file.run(QStringLiteral("VACUUM"), {}, step);
}

void compactDatabases(const AppFolders& folders) {
  for (DbKind kind : allDatabases()) compactDatabase(inUsePath(folders, kind), kind);
}

RepairOutcome repairDatabase(const QString& path, DbKind kind) {
  RepairOutcome outcome{QFileInfo(path).fileName(), RepairOutcome::Sound, QString(), QString(), QString()};
  // What a crash left half-written is undone first: a file read without its journal would be
  // judged, and rebuilt, as the half-written transaction.
  recoverJournal(path);
  if (durable::exists(path + QStringLiteral("-journal"))) {
    outcome.state = RepairOutcome::Damaged;
    outcome.detail = QStringLiteral("the journal beside it, %1-journal, holds changes that could not be undone; "
                                    "both were left as they are")
                         .arg(outcome.file);
    return outcome;
  }
  QString check;
  try {
    check = fullCheck(path);
  } catch (const StepError& e) {
    check = e.Reason();
  }
  if (check == u"ok") {
    // Sound as an SQLite file, but not the database the start needs (an empty file is one).
    const std::optional<QString> why = whyNotOurs(path, kind, false);
    if (!why) return outcome;
    outcome.state = RepairOutcome::Damaged;
    if (QFileInfo(path).size() == 0) {
      outcome.detail = QStringLiteral("it is empty (0 bytes) and holds no data; it was left as it is");
    } else {
      outcome.detail = QStringLiteral("it is not a Kestavo database; it was left as it is");
      outcome.technical = *why;
    }
    return outcome;
  }
  outcome.technical = check;
  // The rebuild works on a copy: its indexes are made again from the rows, then VACUUM INTO
  // writes every table afresh into the new file.
  const QString scratch = QFileInfo(path).dir().filePath(QStringLiteral("repair") + QFileInfo(path).fileName());
  const QString rebuilt = newFileOf(path);
  try {
    const mv::files::Folder folder = openFolder(path);
    QFile::remove(scratch);
    copyIntoPlace(path, scratch);
    try {
      {
        SqliteFile copy(scratch);
        copy.run(QStringLiteral("REINDEX"), {}, QStringLiteral("rebuilding the indexes"));
      }
      // A leftover of an interrupted run is ours and goes first.
      QFile::remove(rebuilt);
      copyDatabase(scratch, folder, mv::files::Folder::nameOf(rebuilt), kind, true);
    } catch (const StepError&) {
      // An index too damaged to be rebuilt in place: the rows go into a new file of our schema.
      rebuildFromRows(scratch, rebuilt, kind);
    }
    const QString rebuiltCheck = fullCheck(rebuilt);
    if (rebuiltCheck != u"ok") throw StepError(rebuilt, QStringLiteral("checking the rebuilt copy"), rebuiltCheck);
    const QString kept = keptPath(path);
    copyIntoPlace(path, kept);
    putInPlace(folder, rebuilt, path);
    outcome.state = RepairOutcome::Repaired;
    outcome.kept = QFileInfo(kept).fileName();
  } catch (const StepError& e) {
    QFile::remove(rebuilt);
    outcome.state = RepairOutcome::Damaged;
    outcome.detail = QStringLiteral("it could not be rebuilt and was left as it is");
    outcome.technical += QStringLiteral("; rebuilding it failed: ") + e.Reason();
  }
  QFile::remove(scratch);
  return outcome;
}

QList<RepairOutcome> repairDatabases(const AppFolders& folders) {
  QList<RepairOutcome> outcomes;
  for (DbKind kind : allDatabases()) outcomes << repairDatabase(inUsePath(folders, kind), kind);
  return outcomes;
}

QString repairReport(const RepairOutcome& outcome, const QString& name) {
  switch (outcome.state) {
    case RepairOutcome::Repaired: {
      const QString kept = name.left(name.size() - QFileInfo(name).fileName().size()) + outcome.kept;
      return QStringLiteral("%1 was damaged and has been rebuilt from what could still be read in it; the damaged file "
                            "is kept as %2.")
          .arg(name, kept);
    }
    case RepairOutcome::Damaged:
      return QStringLiteral("%1 is damaged and could not be repaired: %2.").arg(name, outcome.detail);
    case RepairOutcome::Sound: break;
  }
  return {};
}

QString repairDetails(const QList<RepairOutcome>& outcomes) {
  QStringList lines;
  for (const RepairOutcome& o : outcomes) {
    if (!o.technical.isEmpty()) lines << QStringLiteral("%1: %2").arg(o.file, o.technical);
  }
  return lines.join(u'\n');
}

}  // namespace kestavo
