/*
 * Defines the application's four SQLite databases, checks whether a file is one of them, and
 * creates those that are missing. One table of specs holds each kind's file name, required tables
 * and creating statements, and the path, checking and creating functions all draw on it. Creation
 * builds the whole schema in a temporary file beside the target and renames it into place as the
 * last step. An existing file first has its journal played back, and only then is it checked.
 */
#include "kestavo/data/DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "kestavo/data/SqliteFile.h"
#include "kestavo/data/StepError.h"

namespace kestavo {
namespace {

// Builds the one table that both the proposal database and the export database use, so a column
// added here reaches new files of both kinds; files that already exist are not altered.
QString proposalTable() {
  QStringList columns = {QStringLiteral("auto INTEGER PRIMARY KEY AUTOINCREMENT"), QStringLiteral("date TEXT")};
  for (const char* text : {"name", "address1", "address2", "city", "state", "zip", "hphone", "wphone", "email",
                           "saleseng", "insnotes"}) {
    columns << QLatin1String(text) + QStringLiteral(" TEXT");
  }
  columns << QStringLiteral("typjob INTEGER NOT NULL DEFAULT 0") << QStringLiteral("typother TEXT");
  // Each of these becomes a number that is 0 until set, as in "typac INTEGER NOT NULL DEFAULT 0",
  // whereas the text columns may stay NULL.
  for (const char* flag : {"typac", "typhp", "typfn", "typeac", "typhum", "typzn", "typ1", "typ2"}) {
    columns << QLatin1String(flag) + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
  }
  for (const char* text : {"otheq1", "otheq2", "ques4", "ques5", "ques6", "ques7", "appoint"}) {
    columns << QLatin1String(text) + QStringLiteral(" TEXT");
  }
  return QStringLiteral("CREATE TABLE proposal (") + columns.join(QStringLiteral(", ")) + u')';
}

// The order matters: the indexes name the schedule table, so it has to be created before them.
QStringList scheduleSchema() {
  return QStringList{QStringLiteral("CREATE TABLE schedule (scheduleid INTEGER PRIMARY KEY AUTOINCREMENT, "
                                    "StartDate TEXT, StartTime TEXT, Length INTEGER, roomname TEXT, "
                                    "Description TEXT, Notes TEXT, Subject TEXT, Roomid TEXT, seriesid TEXT, "
                                    "allday INTEGER)"),
                     scheduleIndexStatement(), seriesIndexStatement()} +
         settingsTableSchema();
}

// The entries must stand in the order of DbKind's values, because dbSpec uses the value as an
// index into this list. A new kind needs its entry at the matching place.
const QList<DbSpec>& specs() {
  static const QList<DbSpec> all = {
      {DbKind::Appoint, QStringLiteral("appoint.mdb"), {QStringLiteral("proposal")}, {proposalTable()}},
      {DbKind::Schedule, QStringLiteral("schedule.mdb"), {QStringLiteral("schedule")}, scheduleSchema()},
      {DbKind::Users,
       QStringLiteral("users.mdb"),
       {QStringLiteral("consult"), QStringLiteral("protect")},
       {QStringLiteral("CREATE TABLE consult (consultant TEXT, auto INTEGER PRIMARY KEY AUTOINCREMENT)"),
        QStringLiteral("CREATE TABLE protect (UserName TEXT, Password TEXT, Level INTEGER, "
                       "auto INTEGER PRIMARY KEY AUTOINCREMENT)")}},
      {DbKind::Exportsl, QStringLiteral("exportsl.mdb"), {QStringLiteral("proposal")}, {proposalTable()}},
  };
  return all;
}

}  // namespace

// The table has to come before its row. The first arg() call fills %1 and %2, and each later one
// takes the lowest number left, so the last fills all four %5 and the row reads '08:00', '17:00',
// 9, 30, 1, 1, 1, 1.
QStringList settingsTableSchema() {
  return {
      QStringLiteral("CREATE TABLE data (daystart TEXT, dayend TEXT, Length INTEGER, GridInterval INTEGER, "
                     "AutosizeRow INTEGER, AutosizeCol INTEGER, PromptSave INTEGER, ShowSubject INTEGER)"),
      QStringLiteral("INSERT INTO data (daystart, dayend, Length, GridInterval, AutosizeRow, AutosizeCol, "
                     "PromptSave, ShowSubject) VALUES ('%1', '%2', %3, %4, %5, %5, %5, %5)")
          .arg(QLatin1String(SettingsDefaults::kDayStart), QLatin1String(SettingsDefaults::kDayEnd))
          .arg(SettingsDefaults::kLength)
          .arg(SettingsDefaults::kGridInterval)
          .arg(SettingsDefaults::kSwitch),
  };
}

// IF NOT EXISTS lets the statement run on a database that already has the index. The date leads,
// so a range of days is one stretch of the index, ordered by time within each day.
QString scheduleIndexStatement() {
  return QStringLiteral("CREATE INDEX IF NOT EXISTS schedule_startdate ON schedule (StartDate, StartTime)");
}

QString seriesIndexStatement() {
  // In the collation the lookups compare with: an index in another one would not serve them.
  return QStringLiteral("CREATE INDEX IF NOT EXISTS schedule_seriesid ON schedule (seriesid COLLATE NOCASE)");
}

const DbSpec& dbSpec(DbKind kind) { return specs()[static_cast<int>(kind)]; }

const QList<DbKind>& allDatabases() {
  static const QList<DbKind> order = {DbKind::Appoint, DbKind::Schedule, DbKind::Users, DbKind::Exportsl};
  return order;
}

QString dbPath(const QString& folder, DbKind kind) { return QDir(folder).filePath(dbSpec(kind).fileName); }

std::optional<QString> whyNotOurs(const QString& path, DbKind kind, bool deep) {
  try {
    SqliteFile file(path, SqliteFile::Access::ReadOnly);
    for (const QString& table : dbSpec(kind).tables) {
      if (!file.hasTable(table)) return QStringLiteral("it has no table \"%1\"").arg(table);
    }
    // Looking up table names is cheap, while quick_check has to go through the whole file, so it
    // runs only on request and only once the tables were found.
    if (deep) {
      const QString check = file.quickCheck();
      if (check != u"ok") return QStringLiteral("it is damaged (%1)").arg(check);
    }
  } catch (const StepError& e) {
    // A file that cannot be opened or read as SQLite ends here, its error becoming the answer;
    // exceptions of other types pass through to the caller.
    return e.Reason();
  }
  return std::nullopt;
}

bool ensureDatabase(const QString& folder, DbKind kind) {
  const DbSpec& spec = dbSpec(kind);
  const QString path = dbPath(folder, kind);
  if (QFileInfo::exists(path)) {
    // A save cut short leaves its journal beside the file; the check reads the file read-only,
    // which cannot play it back.
    recoverJournal(path);
    if (const auto why = whyNotOurs(path, kind, false)) {
      throw StepError(path, QStringLiteral("checking the database"),
                      QStringLiteral("not a Kestavo database (%1); the file was left as it is").arg(*why));
    }
    return false;
  }
  const QString step = QStringLiteral("creating the database");
  // Made in the target's own folder, so the rename stays on one volume. Until auto-removal is
  // turned off below, leaving by a throw or an early return deletes it.
  QTemporaryFile temp(path + QStringLiteral(".new-XXXXXX"));
  if (!temp.open()) throw StepError(path, step, temp.errorString());
  // Only the handle is closed; the file stays under its name for SQLite to open.
  temp.close();
  {
    // The inner block closes the database before the file is renamed.
    SqliteFile file(temp.fileName(), SqliteFile::Access::Create);
    // The schema goes in as one transaction, and a statement that throws skips both the commit and
    // the rename, so the real name stays unused.
    SqliteFile::Transaction transaction(file, step);
    for (const QString& statement : spec.schema) file.run(statement, {}, step);
    transaction.commit();
  }
  // Qt's rename never replaces a file: one made meanwhile by another start is kept.
  if (!QFile::rename(temp.fileName(), path)) {
    // Another start won the race, so this call made nothing and its own copy is removed with
    // `temp`.
    if (QFileInfo::exists(path)) return false;
    throw StepError(path, step, QStringLiteral("the new file could not be put in place"));
  }
  // The file now bears its real name, so `temp` must no longer delete anything under the old one.
  temp.setAutoRemove(false);
  return true;
}

}  // namespace kestavo
