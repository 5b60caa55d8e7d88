#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

#include "kestavo/data/SqliteFile.h"

namespace kestavo {

// One row of table `schedule`: one appointment. NULLs read as empty texts, 0 and invalid dates.
struct AppointmentRow {
  qint64 key = 0;  // `scheduleid`; 0 for an appointment never stored
  QDate startDate;
  QTime startTime;
  qint32 length = 0;   // minutes
  QString roomname;    // the consultant
  QString description; // the display text
  QString notes;
  QString subject;
  QString roomid;      // the second copy of the display text the schedule report prints
  QString series;      // `seriesid`: the series (GroupId) of its item; empty in rows stored without one
  // `allday`: an all-day appointment (-1 stored; NULL, as in rows of earlier versions, for any
  // other). Its time and length are the ones its item keeps for when it stops being all-day.
  bool allDay = false;

  bool operator==(const AppointmentRow&) const = default;
};

// The first row of table `data`: the schedule's display settings.
struct SettingsRow {
  QString dayStart;  // "HH:mm"
  QString dayEnd;
  int length = 0;
  int gridInterval = 0;
  int autosizeRow = 0;
  int autosizeCol = 0;
  int promptSave = 0;
  int showSubject = 0;
};

// Which recovery journal the appointments are tied to, and how many of its lines of changes they
// already hold. A journal of another name was written for files that have since been replaced.
struct JournalMark {
  QString journal;
  qsizetype stored = 0;
};

// schedule.mdb: the appointments (in the data folder) and the settings row (in the program
// folder; the same file when both folders are one).
class ScheduleDb {
 public:
  explicit ScheduleDb(const QString& folder);

  // Writes every row in one transaction: a row with a key above 0 updates its stored row, any
  // other row is inserted and receives its new key. All rows or none are written. A row whose
  // stored row is gone (deleted since it was read) is not written again: its position is listed.
  // The rows at the positions in `unchanged` hold what their stored rows hold already: those are
  // only looked for and left as they are, byte for byte (written back, a length of 0 would go
  // back as 1, a row without a series would gain one).
  // The stored occurrences of each series in `repeatedAnew` that none of the rows writes are
  // deleted first, in the same transaction. A `mark`, when given, is stored in the same
  // transaction: the journal lines the rows hold.
  QList<qsizetype> store(QList<AppointmentRow>& rows, const std::optional<JournalMark>& mark = std::nullopt,
                         const QStringList& repeatedAnew = {}, const QSet<qsizetype>& unchanged = {});
  // How many of the rows would change the table: a new row, a stored row that differs, a row to
  // delete that is still there, or a stored occurrence of a series in `repeatedAnew` that none of
  // the writes keeps.
  int changesIn(const QList<AppointmentRow>& writes, const QList<qint64>& deletes,
                const QStringList& repeatedAnew = {});
  // Deletes the keys and the former occurrences of the series in `repeatedAnew` (as store() does),
  // stores the rows, all in one transaction, with the `mark` when given; gives the rows that were
  // not written because their stored row is gone.
  QList<AppointmentRow> apply(QList<AppointmentRow> writes, const QList<qint64>& deletes,
                              const std::optional<JournalMark>& mark = std::nullopt,
                              const QStringList& repeatedAnew = {});

  // The recovery journal the appointments are tied to, or nullopt for none.
  std::optional<JournalMark> journalMark();
  // False for a file no version with recovery marks has tied to a journal, or to none, yet.
  bool marksJournals();
  // Ties the appointments to a journal, or to none (nullopt), in a transaction of its own.
  void tieJournal(const std::optional<JournalMark>& mark);
  // The same for the schedule database at `file`, such as a copy about to be put in place.
  static void tieJournalOf(const QString& file, const std::optional<JournalMark>& mark);
  // The appointments from `first` to `last` (whole days, both included), by date and time.
  QList<AppointmentRow> loadRange(const QDate& first, const QDate& last);
  // Every stored occurrence of the series (its id compared without regard to case), by date and
  // time; none for an empty id.
  QList<AppointmentRow> loadSeries(const QString& series);

  // Gives the appointments' table the columns newer versions read (`seriesid`, `allday`) and the
  // indexes of the date and the series lookups, in a transaction of its own; its rows stay as they
  // were. False when it had them already (then the file is not written at all). Raises
  // ReadOnlyError for a file that needs any of them and cannot be written; such a file is still
  // read as it is (its rows without a series, or none all-day, when it lacks the column).
  bool upgradeAppointments();

  // Gives the settings table the columns and the row newer versions read, in one transaction:
  // a missing table is made with the default row, each missing switch column is added with its
  // default, a table without rows gets the default row. False when nothing needed doing (then
  // the file is not written at all).
  bool upgradeSettings();
  // The first settings row; NULLs and a missing row read as the defaults of a new database.
  SettingsRow readSettings();
  // Writes the first settings row (adding it to a table without rows).
  void writeSettings(const SettingsRow& row);

  // The appointments from `first` to `last` (both included) of one consultant, compared without
  // regard to case, or of all when `consultant` is nullopt; by consultant, date and time, as the
  // printed schedule groups them, a day's all-day appointments first.
  QList<AppointmentRow> loadForReport(const QDate& first, const QDate& last, const std::optional<QString>& consultant);

  // Deletes the appointment's row; False when no row has that key.
  bool remove(qint64 key);

 private:
  static QList<AppointmentRow> readRows(QSqlQuery& query);
  // The columns read back into a row, after the key: the series and the all-day mark read as none
  // from a file without their column.
  QString readColumns();
  // Writes the mark (nullopt: none) inside a transaction the caller holds.
  static void writeMark(SqliteFile& file, const std::optional<JournalMark>& mark, const QString& step);
  static void tieJournalIn(SqliteFile& file, const std::optional<JournalMark>& mark);
  // The keys of the stored occurrences of the series that no row of `kept` writes.
  QList<qint64> formerOccurrences(const QStringList& series, const QList<AppointmentRow>& kept, const QString& step);
  void removeRows(const QList<qint64>& keys, const QString& step);
  // Runs the statement that makes the index unless an index of that name exists, inside a
  // transaction the caller holds; True when it made it.
  bool addIndex(const QString& name, const QString& statement, const QString& step);
  // The writes of store() inside a transaction the caller holds; `keys` gets each row's key.
  QList<qsizetype> storeRows(const QList<AppointmentRow>& rows, const QSet<qsizetype>& unchanged, QList<qint64>& keys,
                             const QString& step);

  SqliteFile file_;
  QString readColumns_;
  bool hasSeries_ = false;
  QString allDayColumn_;  // what reads the all-day mark: the column, or NULL
};

}  // namespace kestavo
