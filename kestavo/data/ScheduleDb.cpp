/*
 * Reads and writes the appointments and the settings row of one SQLite file through SQL statements
 * run on a shared file object. Writes of appointments first delete what has to go, then update or
 * insert row by row, then note how far the recovery journal is covered, all inside one
 * transaction. Reads go through a cached column list that puts NULL where the file lacks a column,
 * so one row reader serves older and newer files alike. The upgrade methods add missing columns,
 * indexes and the settings row, and the appointments' upgrade drops that cached list afterwards.
 * Values are bound and read by position, so the column lists, the placeholders and the row reader
 * have to stay in the same order.
 */
#include "kestavo/data/ScheduleDb.h"

#include <QSet>
#include <utility>

#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/StoredValues.h"

namespace kestavo {
namespace {

// The repeating appointment a row is an occurrence of: the GroupId its items share.
const char* const kSeriesColumn = "seriesid";
// -1 for an all-day appointment, NULL for any other.
const char* const kAllDayColumn = "allday";
// Only this value is written, but readRows() takes anything other than 0 as all-day, so a stored 1
// reads as all-day and goes back as -1 when its row is updated.
constexpr int kAllDay = -1;
// The order is shared with valuesOf(), the SET list in storeRows(), readColumns() and the indexes
// in readRows(). A new column has to be added at the same place in each of them.
const char* const kColumns =
    "StartDate, StartTime, Length, roomname, Description, Notes, Subject, Roomid, seriesid, allday";
// The columns every version has; a file of an earlier version lacks those after them.
const char* const kFirstColumns = "StartDate, StartTime, Length, roomname, Description, Notes, Subject, Roomid";
// One row: the recovery journal the appointments are tied to and how many of its lines they hold.
const char* const kMarkTable = "kestavo_recovery";

// The ten values in the order of kColumns. An empty series and a row that is not all-day become
// NULL rather than an empty text or 0, so they are stored the same way as in rows that never had
// these values.
QVariantList valuesOf(const AppointmentRow& r) {
  return {stored::date(r.startDate), stored::time(r.startTime), r.length, r.roomname, r.description, r.notes,
          r.subject, r.roomid, r.series.isEmpty() ? QVariant() : QVariant(r.series),
          r.allDay ? QVariant(kAllDay) : QVariant()};
}

// The switch columns newer versions read, each with the value the upgrade gives the first row.
struct SwitchColumn {
  const char* name;
  int value;
};
// upgradeSettings() walks this list and adds whichever columns are missing; SQLite then gives rows
// already in the table the DEFAULT named in the statement.
constexpr SwitchColumn kSwitchColumns[] = {
    {"GridInterval", SettingsDefaults::kGridInterval}, {"AutosizeRow", SettingsDefaults::kSwitch},
    {"AutosizeCol", SettingsDefaults::kSwitch},        {"PromptSave", SettingsDefaults::kSwitch},
    {"ShowSubject", SettingsDefaults::kSwitch},
};

}  // namespace

ScheduleDb::ScheduleDb(const QString& folder) : file_(dbPath(folder, DbKind::Schedule)) {}

// Positions tie everything together: `unchanged`, the result and the keys handed back all refer to
// indexes in `rows`. A row that turns out to be gone keeps the key it came with. Without a `mark`
// the mark already in the file stays as it was.
QList<qsizetype> ScheduleDb::store(QList<AppointmentRow>& rows, const std::optional<JournalMark>& mark,
                                   const QStringList& repeatedAnew, const QSet<qsizetype>& unchanged) {
  const QString step = QStringLiteral("storing the appointments");
  SqliteFile::Transaction transaction(file_, step);
  // The former occurrences go with the save that stores the new ones, never before it.
  removeRows(formerOccurrences(repeatedAnew, rows, step), step);
  // Rows are stored after the removal because new ones have no key yet: the lookup of former
  // occurrences would find them under their series, see no kept key for them and delete them
  // again.
  QList<qint64> keys;
  const QList<qsizetype> gone = storeRows(rows, unchanged, keys, step);
  if (mark) writeMark(file_, mark, step);
  transaction.commit();
  // Keys are handed out only once the rows are really there.
  for (qsizetype i = 0; i < rows.size(); ++i) rows[i].key = keys[i];
  return gone;
}

// Each pass through the loop appends exactly one key, whichever branch it takes, so keys[i]
// belongs to rows[i]. For rows with the keys 7 and 0 where row 7 was deleted meanwhile, `gone` is
// {0} and `keys` is {7, the new key}.
QList<qsizetype> ScheduleDb::storeRows(const QList<AppointmentRow>& rows, const QSet<qsizetype>& unchanged,
                                       QList<qint64>& keys, const QString& step) {
  QSqlQuery update = file_.prepare(
      QStringLiteral("UPDATE schedule SET StartDate = ?, StartTime = ?, Length = ?, roomname = ?, Description = ?, "
                     "Notes = ?, Subject = ?, Roomid = ?, seriesid = ?, allday = ? WHERE scheduleid = ?"),
      step);
  QSqlQuery insert = file_.prepare(
      QStringLiteral("INSERT INTO schedule (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING scheduleid")
          .arg(QLatin1String(kColumns)),
      step);
  QSqlQuery present = file_.prepare(QStringLiteral("SELECT 1 FROM schedule WHERE scheduleid = ?"), step);
  QList<qsizetype> gone;
  keys.reserve(rows.size());
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const AppointmentRow& row = rows[i];
    // A row without a key is inserted even if its position is in `unchanged`, as there is no
    // stored row to leave alone.
    if (row.key > 0 && unchanged.contains(i)) {
      // Written back, what the read made of the row would change it although nobody did.
      file_.run(present, {row.key}, step);
      if (!present.next()) gone << i;
      // Ends the result here, so that the statement can be run for the next row without a read
      // left open.
      present.finish();
      keys << row.key;
      continue;
    }
    QVariantList values = valuesOf(row);
    if (row.key > 0) {
      // The key becomes the eleventh value, for the placeholder in the WHERE clause after the ten
      // columns.
      file_.run(update, values << row.key, step);
      // A row deleted since it was read stays deleted: writing it again would bring back what
      // somebody removed.
      if (update.numRowsAffected() < 1) gone << i;
      keys << row.key;
      continue;
    }
    file_.run(insert, values, step);
    // RETURNING yields one row holding the new scheduleid. Without it there would be no key to
    // hand out, so the whole step fails rather than leaving the row with a key of 0.
    if (!insert.next()) file_.fail(step, QStringLiteral("the new row gave no key"));
    keys << insert.value(0).toLongLong();
    insert.finish();
  }
  return gone;
}

// Collects the stored keys of the series, less those the `kept` rows write. With 4, 5 and 6 stored
// under "A", a kept row of key 5 and `series` holding "A" and "a", the first name gives 4 and 6;
// the second finds the same three rows and adds nothing, since all of them are in `keep` by then.
QList<qint64> ScheduleDb::formerOccurrences(const QStringList& series, const QList<AppointmentRow>& kept,
                                            const QString& step) {
  // Returning early also spares a file without the seriesid column a statement that names it,
  // which SQLite would refuse to prepare.
  if (series.isEmpty()) return {};
  QSet<qint64> keep;
  for (const AppointmentRow& row : kept) {
    if (row.key > 0) keep.insert(row.key);
  }
  QSqlQuery members =
      file_.prepare(QStringLiteral("SELECT scheduleid FROM schedule WHERE seriesid = ? COLLATE NOCASE"), step);
  QList<qint64> former;
  for (const QString& id : series) {
    file_.run(members, {id}, step);
    while (members.next()) {
      const qint64 key = members.value(0).toLongLong();
      // Kept once seen: two names of one series find the same rows.
      if (!keep.contains(key)) {
        keep.insert(key);
        former << key;
      }
    }
    members.finish();
  }
  return former;
}

// A key with no row behind it deletes nothing and is not reported. The caller holds the
// transaction.
void ScheduleDb::removeRows(const QList<qint64>& keys, const QString& step) {
  if (keys.isEmpty()) return;
  QSqlQuery remove = file_.prepare(QStringLiteral("DELETE FROM schedule WHERE scheduleid = ?"), step);
  for (qint64 key : keys) file_.run(remove, {key}, step);
}

// Only reads, so it can be asked before apply() is run with the same arguments. A stored row
// counts once however many of its columns differ.
int ScheduleDb::changesIn(const QList<AppointmentRow>& writes, const QList<qint64>& deletes,
                          const QStringList& repeatedAnew) {
  const QString step = QStringLiteral("comparing the recovered changes");
  QSqlQuery read =
      file_.prepare(QStringLiteral("SELECT %1 FROM schedule WHERE scheduleid = ?").arg(readColumns()), step);
  int changes = 0;
  for (const AppointmentRow& row : writes) {
    if (row.key <= 0) {
      ++changes;
      continue;
    }
    file_.run(read, {row.key}, step);
    if (read.next()) {
      // The query leaves out scheduleid, so column n of the result lines up with values[n]. Both
      // sides are compared as text, which lets a NULL and an empty text count as equal.
      const QVariantList values = valuesOf(row);
      for (int column = 0; column < values.size(); ++column) {
        if (stored::toText(read.value(column)) != stored::toText(values[column])) {
          ++changes;
          break;
        }
      }
    } else {
      ++changes;  // gone meanwhile: reported when applied
    }
    read.finish();
  }
  QSqlQuery present = file_.prepare(QStringLiteral("SELECT 1 FROM schedule WHERE scheduleid = ?"), step);
  // Held as a set so that a key both deleted and a former occurrence counts once. With former
  // occurrences 4 and 6 and the deletes 6 and 9, 9 still being stored, 6 is skipped, 9 adds one
  // and the set adds two: three changes.
  const QList<qint64> former = formerOccurrences(repeatedAnew, writes, step);
  const QSet<qint64> removed(former.begin(), former.end());
  for (qint64 key : deletes) {
    if (removed.contains(key)) continue;
    file_.run(present, {key}, step);
    if (present.next()) ++changes;
    present.finish();
  }
  return changes + static_cast<int>(removed.size());
}

// Works on its own copy of the rows, and the keys given to new ones are not passed back; a caller
// that needs them has to load the rows again. Since the deletes run first, a write whose key is
// also among `deletes` finds no row and comes back as gone.
QList<AppointmentRow> ScheduleDb::apply(QList<AppointmentRow> writes, const QList<qint64>& deletes,
                                        const std::optional<JournalMark>& mark, const QStringList& repeatedAnew) {
  const QString step = QStringLiteral("storing the recovered changes");
  SqliteFile::Transaction transaction(file_, step);
  removeRows(deletes, step);
  removeRows(formerOccurrences(repeatedAnew, writes, step), step);
  QList<qint64> keys;
  // No position is passed as unchanged, so each row with a key is written in full.
  const QList<qsizetype> missing = storeRows(writes, {}, keys, step);
  // The changes and the note that they are stored go together: a kill after this commit does not
  // offer them again.
  if (mark) writeMark(file_, mark, step);
  transaction.commit();
  QList<AppointmentRow> gone;
  for (qsizetype i : missing) gone << writes[i];
  return gone;
}

// Emptying the table before the insert keeps it to one row at most. With nullopt the table stays
// but is empty, which records "tied to no journal" and differs from a file that has no such table
// at all.
void ScheduleDb::writeMark(SqliteFile& file, const std::optional<JournalMark>& mark, const QString& step) {
  file.run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (journal TEXT NOT NULL, stored INTEGER NOT NULL)")
               .arg(QLatin1String(kMarkTable)),
           {}, step);
  file.run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(kMarkTable)), {}, step);
  if (mark) {
    file.run(QStringLiteral("INSERT INTO %1 (journal, stored) VALUES (?, ?)").arg(QLatin1String(kMarkTable)),
             {mark->journal, static_cast<qint64>(mark->stored)}, step);
  }
}

// Looks for the table, not for a row in it, so it is also true once the file has been tied to
// none.
bool ScheduleDb::marksJournals() { return file_.hasTable(QLatin1String(kMarkTable)); }

// Gives nullopt both for a file without the table and for an empty table; marksJournals() tells
// the two apart.
std::optional<JournalMark> ScheduleDb::journalMark() {
  if (!marksJournals()) return std::nullopt;
  QSqlQuery q = file_.run(QStringLiteral("SELECT journal, stored FROM %1 LIMIT 1").arg(QLatin1String(kMarkTable)), {},
                          QStringLiteral("reading which recovery journal belongs to the appointments"));
  if (!q.next()) return std::nullopt;
  return JournalMark{stored::toText(q.value(0)), static_cast<qsizetype>(stored::toInteger(q.value(1)))};
}

void ScheduleDb::tieJournalIn(SqliteFile& file, const std::optional<JournalMark>& mark) {
  const QString step = QStringLiteral("tying the recovery journal to the appointments");
  SqliteFile::Transaction transaction(file, step);
  writeMark(file, mark, step);
  transaction.commit();
}

void ScheduleDb::tieJournal(const std::optional<JournalMark>& mark) { tieJournalIn(file_, mark); }

// Opens the given file for the length of this call only, independent of the file a ScheduleDb
// object holds.
void ScheduleDb::tieJournalOf(const QString& file, const std::optional<JournalMark>& mark) {
  SqliteFile db(file);
  tieJournalIn(db, mark);
}

// Works the list out once and sets hasSeries_ and allDayColumn_ along the way, so both are
// meaningful only after a call. For a file with neither column the list ends in "Roomid, NULL,
// NULL", which keeps the positions readRows() counts on.
QString ScheduleDb::readColumns() {
  if (readColumns_.isEmpty()) {
    const QStringList present = file_.columnsOf(QStringLiteral("schedule"));
    const auto has = [&](const char* column) { return present.contains(QLatin1String(column), Qt::CaseInsensitive); };
    hasSeries_ = has(kSeriesColumn);
    allDayColumn_ = QLatin1String(has(kAllDayColumn) ? kAllDayColumn : "NULL");
    readColumns_ = QStringLiteral("%1, %2, %3")
                       .arg(QLatin1String(kFirstColumns), QLatin1String(hasSeries_ ? kSeriesColumn : "NULL"),
                            allDayColumn_);
  }
  return readColumns_;
}

// The key as last sort term gives appointments with the same date and time a fixed order from one
// load to the next.
QList<AppointmentRow> ScheduleDb::loadRange(const QDate& first, const QDate& last) {
  QSqlQuery q = file_.run(QStringLiteral("SELECT scheduleid, %1 FROM schedule WHERE StartDate >= ? AND StartDate <= ? "
                                         "ORDER BY StartDate, StartTime, scheduleid")
                              .arg(readColumns()),
                          {stored::date(first), stored::date(last)}, QStringLiteral("loading the appointments"));
  return readRows(q);
}

QList<AppointmentRow> ScheduleDb::loadSeries(const QString& series) {
  if (series.isEmpty()) return {};
  // Has to come before the test of hasSeries_, which is false until the columns have been looked
  // up.
  const QString columns = readColumns();
  if (!hasSeries_) return {};
  QSqlQuery q = file_.run(QStringLiteral("SELECT scheduleid, %1 FROM schedule WHERE seriesid = ? COLLATE NOCASE "
                                         "ORDER BY StartDate, StartTime, scheduleid")
                              .arg(columns),
                          {series}, QStringLiteral("loading the occurrences of a repeating appointment"));
  return readRows(q);
}

QList<AppointmentRow> ScheduleDb::loadForReport(const QDate& first, const QDate& last,
                                                const std::optional<QString>& consultant) {
  QVariantList values{stored::date(first), stored::date(last)};
  if (consultant) values << *consultant;
  // Called in a statement of its own because it fills allDayColumn_: the order in which the
  // arguments below are evaluated is not fixed, and the member could still be empty when read
  // there.
  const QString columns = readColumns();
  // Sorting by the name without case and then as written keeps spellings such as "Ann" and "ann"
  // next to each other yet apart. The all-day term is 0 for a stored -1 and 1 for NULL or 0, so
  // all-day rows lead their day; without the column it is 1 for each row and changes nothing.
  QSqlQuery q = file_.run(QStringLiteral("SELECT scheduleid, %1 FROM schedule WHERE StartDate >= ? AND StartDate <= ? %2"
                                         "ORDER BY Roomname COLLATE NOCASE, Roomname, StartDate, ifnull(%3, 0) = 0, "
                                         "StartTime, scheduleid")
                              .arg(columns, consultant ? QStringLiteral("AND Roomname = ? COLLATE NOCASE ") : QString(),
                                   allDayColumn_),
                          values, QStringLiteral("reading the appointments to print"));
  return readRows(q);
}

// Expects scheduleid first and then the columns of readColumns(), so a query that feeds it has to
// select exactly in that order.
QList<AppointmentRow> ScheduleDb::readRows(QSqlQuery& q) {
  QList<AppointmentRow> rows;
  while (q.next()) {
    AppointmentRow r;
    r.key = stored::toInteger(q.value(0));
    r.startDate = stored::toDate(q.value(1));
    r.startTime = stored::toTime(q.value(2));
    r.length = static_cast<qint32>(stored::toInteger(q.value(3)));
    r.roomname = stored::toText(q.value(4));
    r.description = stored::toText(q.value(5));
    r.notes = stored::toText(q.value(6));
    r.subject = stored::toText(q.value(7));
    r.roomid = stored::toText(q.value(8));
    r.series = stored::toText(q.value(9));
    r.allDay = stored::toInteger(q.value(10)) != 0;
    rows << r;
  }
  return rows;
}

// Columns come before indexes, as the series index needs the seriesid column to exist.
bool ScheduleDb::upgradeAppointments() {
  const QString step = QStringLiteral("upgrading the appointments' table");
  SqliteFile::Transaction transaction(file_, step);
  bool changed = false;
  const QStringList present = file_.columnsOf(QStringLiteral("schedule"));
  for (const auto& [column, type] : {std::pair{kSeriesColumn, "TEXT"}, std::pair{kAllDayColumn, "INTEGER"}}) {
    if (present.contains(QLatin1String(column), Qt::CaseInsensitive)) continue;
    // ADD COLUMN takes no bound values; the names are our own constants.
    file_.run(QStringLiteral("ALTER TABLE schedule ADD COLUMN %1 %2").arg(QLatin1String(column), QLatin1String(type)),
              {}, step);
    changed = true;
  }
  // Every open of an appointment looks its series up, and every load its days: without these
  // indexes each reads the whole table.
  changed = addIndex(QStringLiteral("schedule_startdate"), scheduleIndexStatement(), step) || changed;
  // addIndex() stands left of the || on purpose: the other way round, a change made earlier would
  // short-circuit the call and the index would not be made.
  changed = addIndex(QStringLiteral("schedule_seriesid"), seriesIndexStatement(), step) || changed;
  if (!changed) return false;
  transaction.commit();
  // The cached list may still hold NULL for the columns just added; kept, it would make later
  // loads read rows without their series and all-day mark.
  readColumns_.clear();
  return true;
}

// Goes by the name alone: an index of that name counts as present whatever it covers, so a changed
// definition needs a new name to reach existing files.
bool ScheduleDb::addIndex(const QString& name, const QString& statement, const QString& step) {
  const QVariant present = file_.value(
      QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), {name}, step);
  if (present.toInt() > 0) return false;
  file_.run(statement, {}, step);
  return true;
}

// Handles three states: no table, a table lacking some switch columns, and a table without rows.
// The last two can occur together, and then the columns are added before the row.
bool ScheduleDb::upgradeSettings() {
  const QString step = QStringLiteral("upgrading the settings table");
  SqliteFile::Transaction transaction(file_, step);
  bool changed = false;
  if (!file_.hasTable(QStringLiteral("data"))) {
    for (const QString& statement : settingsTableSchema()) file_.run(statement, {}, step);
    changed = true;
  } else {
    const QStringList present = file_.columnsOf(QStringLiteral("data"));
    for (const SwitchColumn& column : kSwitchColumns) {
      if (present.contains(QLatin1String(column.name), Qt::CaseInsensitive)) continue;
      // ADD COLUMN takes no bound values; the default is one of our own constants.
      file_.run(QStringLiteral("ALTER TABLE data ADD COLUMN %1 INTEGER DEFAULT %2")
                    .arg(QLatin1String(column.name))
                    .arg(column.value),
                {}, step);
      changed = true;
    }
    if (file_.value(QStringLiteral("SELECT count(*) FROM data"), {}, step).toInt() == 0) {
      // Runs just the second statement of the schema list, the one for the default row, as the
      // table itself is there.
      file_.run(settingsTableSchema()[1], {}, step);
      changed = true;
    }
  }
  // The settings may be in a file apart from the appointments, so the table is looked for first.
  // Only the date index is made here; the seriesid column may be missing until
  // upgradeAppointments() has run.
  if (file_.hasTable(QStringLiteral("schedule"))) {
    changed = addIndex(QStringLiteral("schedule_startdate"), scheduleIndexStatement(), step) || changed;
  }
  if (changed) transaction.commit();
  return changed;
}

// Names all the switch columns, so a file that lacks one has to go through upgradeSettings() first
// or the query fails. The lowest rowid picks the same row that writeSettings() updates.
SettingsRow ScheduleDb::readSettings() {
  QSqlQuery q = file_.run(QStringLiteral("SELECT daystart, dayend, Length, GridInterval, AutosizeRow, AutosizeCol, "
                                         "PromptSave, ShowSubject FROM data ORDER BY rowid LIMIT 1"),
                          {}, QStringLiteral("reading the settings"));
  const bool hasRow = q.next();
  // An empty text falls back to the default just as a missing row does, so a blank start or end of
  // day is not passed on.
  auto text = [&](int i, const char* fallback) {
    const QString v = hasRow ? stored::toText(q.value(i)) : QString();
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
  };
  auto number = [&](int i, int fallback) {
    return hasRow ? static_cast<int>(stored::toInteger(q.value(i), fallback)) : fallback;
  };
  SettingsRow s;
  s.dayStart = text(0, SettingsDefaults::kDayStart);
  s.dayEnd = text(1, SettingsDefaults::kDayEnd);
  s.length = number(2, SettingsDefaults::kLength);
  s.gridInterval = number(3, SettingsDefaults::kGridInterval);
  s.autosizeRow = number(4, SettingsDefaults::kSwitch);
  s.autosizeCol = number(5, SettingsDefaults::kSwitch);
  s.promptSave = number(6, SettingsDefaults::kSwitch);
  s.showSubject = number(7, SettingsDefaults::kSwitch);
  return s;
}

// The lookup of the first row and the write share one transaction, so the row found is still the
// one being updated.
void ScheduleDb::writeSettings(const SettingsRow& row) {
  const QString step = QStringLiteral("saving the settings");
  SqliteFile::Transaction transaction(file_, step);
  const QVariantList values = {row.dayStart, row.dayEnd, row.length, row.gridInterval, row.autosizeRow,
                               row.autosizeCol, row.promptSave, row.showSubject};
  const QVariant first = file_.value(QStringLiteral("SELECT rowid FROM data ORDER BY rowid LIMIT 1"), {}, step);
  if (first.isValid()) {
    // The rowid is appended to a copy of the values to fill the ninth placeholder, the one in the
    // WHERE clause; other rows of the table are left alone.
    file_.run(QStringLiteral("UPDATE data SET daystart = ?, dayend = ?, Length = ?, GridInterval = ?, AutosizeRow = ?, "
                             "AutosizeCol = ?, PromptSave = ?, ShowSubject = ? WHERE rowid = ?"),
              QVariantList(values) << first, step);
  } else {
    file_.run(QStringLiteral("INSERT INTO data (daystart, dayend, Length, GridInterval, AutosizeRow, AutosizeCol, "
                             "PromptSave, ShowSubject) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              values, step);
  }
  transaction.commit();
}

// A single statement with no explicit transaction, so SQLite commits it by itself. The journal
// mark is not touched.
bool ScheduleDb::remove(qint64 key) {
  QSqlQuery q = file_.run(QStringLiteral("DELETE FROM schedule WHERE scheduleid = ?"), {key},
                          QStringLiteral("deleting an appointment"));
  return q.numRowsAffected() > 0;
}

}  // namespace kestavo
