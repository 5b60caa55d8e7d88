#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kestavo {

// The application's database files. Each is an SQLite file under the name the office knows.
enum class DbKind {
  Appoint,   // appoint.mdb: the customer proposals
  Schedule,  // schedule.mdb: the appointments, and the display settings row
  Users,     // users.mdb: the consultants and the program users
  Exportsl,  // exportsl.mdb: proposals exported for another program
};

struct DbSpec {
  DbKind kind;
  QString fileName;
  // The tables a file must hold to be this database.
  QStringList tables;
  // The statements that make an empty file of this kind, in order.
  QStringList schema;
};

const DbSpec& dbSpec(DbKind kind);
// The four databases in the order backup, restore checks and maintenance name them in their
// messages: appoint, schedule, users, exportsl.
const QList<DbKind>& allDatabases();
QString dbPath(const QString& folder, DbKind kind);

// Why the file is not a database of this kind (no SQLite file, a table missing, a failed
// quick_check when `deep`), or nullopt when it is. Opens the file read-only, so it never changes it.
std::optional<QString> whyNotOurs(const QString& path, DbKind kind, bool deep);

// Makes the file from its schema when it is missing, in a temporary file renamed into place, so
// no half-made database is ever seen under the real name. An existing file is only checked, after
// SQLite played back a journal a crash left beside it: one that is not this database is reported
// (StepError naming it) and left as it is.
// True when the file was made.
bool ensureDatabase(const QString& folder, DbKind kind);

// The statements that make the settings table `data` with its default row.
QStringList settingsTableSchema();
// The index the appointment range query reads.
QString scheduleIndexStatement();
// The index the lookups of a series' stored occurrences read (`seriesid`, without regard to case).
QString seriesIndexStatement();

// The settings row of a new schedule database.
struct SettingsDefaults {
  static constexpr const char* kDayStart = "08:00";
  static constexpr const char* kDayEnd = "17:00";
  static constexpr int kLength = 9;
  static constexpr int kGridInterval = 30;
  static constexpr int kSwitch = 1;
};

}  // namespace kestavo
