/*
 * Runs ScheduleDb against schedule files on disk and judges the result from the file itself, by
 * separate SQL reads or by comparing its bytes, as well as from what the calls return. Rows go in
 * through store, which writes new keys back into the caller's list; that list is then changed and
 * stored again, or compared with what loadRange, loadForReport and loadSeries give. The upgrade
 * tests first bring a file to an older shape, then expect upgradeAppointments to return true once
 * and false on a second call. Most calls build a new ScheduleDb on the same folder, so what they
 * see of earlier calls comes from the file.
 */
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/StepError.h"
#include "kestavo/data/StorageErrors.h"
#include "kestavo/tests/support/KestavoFixture.h"
#include "platform/testing/MountNamespace.h"

using namespace kestavo;

namespace {

class ScheduleDbTest : public KestavoFixture {
 protected:
  void SetUp() override { makeDatabases(); }
  // Gives a row that has not been stored: its key is left at the default of 0, which store takes
  // as a request to insert. Day, time and room vary between tests; the other fields are fixed.
  static AppointmentRow appointment(const QDate& day, const QTime& time, const QString& room) {
    AppointmentRow r;
    r.startDate = day;
    r.startTime = time;
    r.length = 60;
    r.roomname = room;
    r.description = QStringLiteral("Dana Holm\n1 Elm St");
    r.roomid = r.description;
    r.subject = QStringLiteral("Dana Holm");
    return r;
  }
  QString path() const { return dataFile(DbKind::Schedule); }
};

TEST_F(ScheduleDbTest, StoreInsertsNewRowsWithTheirKeysAndUpdatesStoredOnes) {
  QList<AppointmentRow> rows = {appointment(QDate(2024, 3, 4), QTime(9, 30), "Alice"),
                                appointment(QDate(2024, 3, 5), QTime(14, 30), "Bob")};
  ScheduleDb(folders.dataFolder).store(rows);
  EXPECT_GT(rows[0].key, 0);
  EXPECT_EQ(rows[1].key, rows[0].key + 1);
  // Dates as ISO text and times on the 24-hour clock.
  EXPECT_EQ(sqlValue(path(), "SELECT StartDate || ' ' || StartTime FROM schedule WHERE scheduleid = ?", {rows[1].key})
                .toString(),
            "2024-03-05 14:30");

  rows[0].notes = QStringLiteral("Bring brochures");
  const qint64 first = rows[0].key;
  ScheduleDb(folders.dataFolder).store(rows);
  EXPECT_EQ(rows[0].key, first);
  EXPECT_EQ(sqlValue(path(), "SELECT count(*) FROM schedule").toInt(), 2);
  EXPECT_EQ(sqlValue(path(), "SELECT Notes FROM schedule WHERE scheduleid = ?", {first}).toString(), "Bring brochures");
}

TEST_F(ScheduleDbTest, AnAppointmentWhoseRowWasDeletedElsewhereStaysDeletedAndIsListed) {
  // Regression: the store inserted the row again, undoing a delete made elsewhere.
  QList<AppointmentRow> rows = {appointment(QDate(2024, 3, 4), QTime(9, 30), "Alice"),
                                appointment(QDate(2024, 3, 4), QTime(11, 0), "Bob")};
  ScheduleDb(folders.dataFolder).store(rows);
  // Plain SQL plays the part of another program here: rows[0] still holds key 1 while its stored
  // row is gone.
  sql(path(), "DELETE FROM schedule WHERE roomname = 'Alice'");
  rows << appointment(QDate(2024, 3, 4), QTime(14, 0), "Carl");
  // Three kinds of row meet in one call: Alice has a key without a stored row, Bob has both, and
  // Carl has no key yet. The result holds positions in the list, not keys, so Alice is reported as
  // 0.
  const QList<qsizetype> gone = ScheduleDb(folders.dataFolder).store(rows);
  EXPECT_EQ(gone, QList<qsizetype>{0});
  // group_concat promises no order of its own, so the inner SELECT sorts by key first.
  EXPECT_EQ(sqlValue(path(), "SELECT group_concat(roomname) FROM (SELECT roomname FROM schedule ORDER BY scheduleid)")
                .toString(),
            "Bob,Carl");
  EXPECT_EQ(sqlValue(path(), "SELECT max(scheduleid) FROM schedule").toLongLong(), 3) << "no key is handed out again";
}

TEST_F(ScheduleDbTest, AFailingStoreWritesNothingAndHandsOutNoKeys) {
  QList<AppointmentRow> rows = {appointment(QDate(2024, 3, 4), QTime(9, 30), "Alice"),
                                appointment(QDate(2024, 3, 4), QTime(10, 30), "Refused")};
  // Alice comes first in the list and the trigger lets her insert pass, so the failure comes with
  // one row already written. RAISE(ABORT) undoes just the failing statement; her row goes away
  // only if store rolls back its transaction.
  sql(path(), "CREATE TRIGGER refuse BEFORE INSERT ON schedule WHEN NEW.roomname = 'Refused' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  try {
    ScheduleDb(folders.dataFolder).store(rows);
    ADD_FAILURE() << "no error";
  } catch (const StepError& e) {
    EXPECT_EQ(e.File(), path());
    EXPECT_EQ(e.Step(), "storing the appointments");
  }
  EXPECT_EQ(sqlValue(path(), "SELECT count(*) FROM schedule").toInt(), 0);
  // A key left behind by the failed call would make the next store look for a row that does not
  // exist and report the appointment as deleted, instead of inserting it.
  EXPECT_EQ(rows[0].key, 0);
}

TEST_F(ScheduleDbTest, LoadRangeGivesTheDaysFromFirstToLastInDateAndTimeOrder) {
  // A and E lie one day outside the range asked for below, and B is listed before D although it is
  // later on the same day. The order of the list, and so of the keys, cannot give the expected
  // result.
  QList<AppointmentRow> rows = {appointment(QDate(2024, 3, 3), QTime(9, 0), "A"),
                                appointment(QDate(2024, 3, 5), QTime(14, 0), "B"),
                                appointment(QDate(2024, 3, 4), QTime(9, 30), "C"),
                                appointment(QDate(2024, 3, 5), QTime(8, 0), "D"),
                                appointment(QDate(2024, 3, 6), QTime(8, 0), "E")};
  ScheduleDb(folders.dataFolder).store(rows);
  QStringList rooms;
  for (const AppointmentRow& r : ScheduleDb(folders.dataFolder).loadRange(QDate(2024, 3, 4), QDate(2024, 3, 5))) {
    rooms << r.roomname;
  }
  EXPECT_EQ(rooms, (QStringList{"C", "D", "B"}));
  const auto loaded = ScheduleDb(folders.dataFolder).loadRange(QDate(2024, 3, 4), QDate(2024, 3, 4));
  ASSERT_EQ(loaded.size(), 1);
  EXPECT_EQ(loaded[0].startTime, QTime(9, 30));
  EXPECT_EQ(loaded[0].description, rows[2].description);
}

TEST_F(ScheduleDbTest, AStoreRemovesTheOtherStoredOccurrencesOfASeriesMadeToRepeatAnewOrNothing) {
  // Regression: a series made to repeat anew kept its stored occurrences on days not shown.
  struct Case {
    const char* what;
    bool fails;
  };
  const Case cases[] = {{"the store succeeds", false}, {"the store fails", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases use one file, so the rows of the case before are cleared. Keys are compared with
    // those in the list, not with fixed numbers, because they go on rising.
    sql(path(), "DELETE FROM schedule");
    QList<AppointmentRow> series;
    for (int day = 4; day <= 8; ++day) {
      series << appointment(QDate(2024, 3, day), QTime(10, 0), "Alice");
      series.last().series = "{SERIES}";
    }
    QList<AppointmentRow> others = {appointment(QDate(2024, 3, 5), QTime(9, 0), "Bob"),
                                    appointment(QDate(2024, 3, 6), QTime(9, 0), "Carl")};
    others[0].series = "{OTHER}";
    ScheduleDb(folders.dataFolder).store(series);
    ScheduleDb(folders.dataFolder).store(others);
    // The appointment itself, read back with the day shown, and one new occurrence.
    QList<AppointmentRow> shown = {series[0], appointment(QDate(2024, 3, 5), QTime(10, 0), "Alice")};
    // shown[0] carries its stored key and is updated; shown[1] has key 0 and is inserted, though
    // the series already has a stored row on 5 March.
    shown[1].series = "{SERIES}";
    if (c.fails) {
      sql(path(), "CREATE TRIGGER refuse BEFORE INSERT ON schedule BEGIN SELECT RAISE(ABORT, 'refused'); END");
      // The last argument names the series whose stored rows outside the list are to go. It is
      // given in lower case while the rows hold {SERIES}, so the match must ignore case. The
      // insert of shown[1] is what fails here, and the removal must be undone with it.
      EXPECT_THROW(ScheduleDb(folders.dataFolder).store(shown, std::nullopt, {"{series}"}), StepError);
      sql(path(), "DROP TRIGGER refuse");
    } else {
      ScheduleDb(folders.dataFolder).store(shown, std::nullopt, {"{series}"});
    }
    QStringList rows;
    SqliteFile file(path(), SqliteFile::Access::ReadOnly);
    QSqlQuery q = file.run("SELECT roomname, StartDate, seriesid FROM schedule ORDER BY roomname, StartDate", {}, "test");
    while (q.next()) rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}.join(' ');
    if (c.fails) {
      // The five rows from 4 to 8 March remain, with just one for 5 March: neither the removal nor
      // the insert took hold. Carl's line ends in a space because his series is empty.
      EXPECT_EQ(rows, (QStringList{"Alice 2024-03-04 {SERIES}", "Alice 2024-03-05 {SERIES}", "Alice 2024-03-06 {SERIES}",
                                   "Alice 2024-03-07 {SERIES}", "Alice 2024-03-08 {SERIES}", "Bob 2024-03-05 {OTHER}",
                                   "Carl 2024-03-06 "}));
    } else {
      // Of the five stored rows, 4 March stays because it is in the list, 5 to 8 March go, and the
      // row seen for 5 March is the new one.
      EXPECT_EQ(rows, (QStringList{"Alice 2024-03-04 {SERIES}", "Alice 2024-03-05 {SERIES}", "Bob 2024-03-05 {OTHER}",
                                   "Carl 2024-03-06 "}));
      EXPECT_EQ(shown[0].key, series[0].key) << "the appointment keeps its row";
    }
  }
}

TEST_F(ScheduleDbTest, AnOlderFileGainsTheSeriesColumnOnceAndKeepsItsRows) {
  QFile::remove(path());
  {
    SqliteFile old(path(), SqliteFile::Access::Create);
    old.run("CREATE TABLE schedule (scheduleid INTEGER PRIMARY KEY AUTOINCREMENT, StartDate TEXT, StartTime TEXT, "
            "Length INTEGER, roomname TEXT, Description TEXT, Notes TEXT, Subject TEXT, Roomid TEXT)",
            {}, "test");
    old.run("INSERT INTO schedule (StartDate, StartTime, Length, roomname, Description, Notes, Subject, Roomid) "
            "VALUES ('2024-03-04', '09:30', 60, 'Alice', 'Dana Holm', 'Bring brochures', 'Dana', 'Dana Holm')",
            {}, "test");
  }
  EXPECT_TRUE(ScheduleDb(folders.dataFolder).upgradeAppointments());
  const QList<AppointmentRow> rows = ScheduleDb(folders.dataFolder).loadRange(QDate(2024, 3, 4), QDate(2024, 3, 4));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].notes, "Bring brochures");
  EXPECT_EQ(rows[0].startTime, QTime(9, 30));
  EXPECT_TRUE(rows[0].series.isEmpty());
  const QByteArray after = bytes(path());
  EXPECT_FALSE(ScheduleDb(folders.dataFolder).upgradeAppointments());
  EXPECT_EQ(bytes(path()), after) << "a second start wrote to the file";
}

TEST_F(ScheduleDbTest, AnOlderFileThatCannotBeUpgradedIsReadAsItIsForTheGridAndThePrintout) {
  // Regression: every read named the series column, which only the upgrade adds: a file that could
  // not be upgraded could not be read at all.
  QList<AppointmentRow> rows = {appointment(QDate(2024, 3, 4), QTime(9, 30), "Alice")};
  // The row is stored while the file is whole and writable; the column is dropped afterwards, and
  // write protection comes last, since both earlier steps write.
  ScheduleDb(folders.dataFolder).store(rows);
  dropSeriesColumn(path());
  const QByteArray before = bytes(path());
  ReadOnlyFile readOnly(path());
  // Where the protection has no effect the upgrade could succeed, and the checks below would say
  // nothing.
  if (!readOnly.holds()) GTEST_SKIP() << "the file cannot be made read-only here";
  EXPECT_THROW(ScheduleDb(folders.dataFolder).upgradeAppointments(), ReadOnlyError);
  // This object took no part in the failed upgrade, so its reads must find out for themselves
  // which columns the file has.
  ScheduleDb db(folders.dataFolder);
  const QList<AppointmentRow> shown = db.loadRange(QDate(2024, 3, 4), QDate(2024, 3, 4));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].key, rows[0].key);
  EXPECT_EQ(shown[0].subject, "Dana Holm");
  EXPECT_TRUE(shown[0].series.isEmpty());
  // The room is stored as Alice, so the report's filter has to ignore case.
  EXPECT_EQ(db.loadForReport(QDate(2024, 3, 1), QDate(2024, 3, 31), QString("alice")).size(), 1);
  // Without the column no row can belong to a series: the answer is an empty list, not an SQL
  // error.
  EXPECT_TRUE(db.loadSeries("{any}").isEmpty());
  EXPECT_EQ(bytes(path()), before);
}

TEST_F(ScheduleDbTest, AnAllDayAppointmentIsReadBackAllDayAndPrintsFirstInItsDay) {
  // Regression: no column kept the all-day state: an all-day appointment was stored as a timed one
  // of 0 minutes and read back as one.
  QList<AppointmentRow> rows = {appointment(QDate(2024, 3, 7), QTime(9, 0), "Alice"),
                                appointment(QDate(2024, 3, 7), QTime(14, 0), "Alice")};
  // The all-day row is the later of the two, at 14:00, so order by time alone puts it second.
  // loadRange below keeps that order, while the report has to move it to the front.
  rows[1].allDay = true;
  rows[1].length = 30;
  ScheduleDb(folders.dataFolder).store(rows);
  // quote() turns a NULL into the text NULL, which keeps it apart from 0 and from an empty string.
  const QString mark = "SELECT quote(allday) FROM schedule WHERE scheduleid = ?";
  EXPECT_EQ(sqlValue(path(), mark, {rows[0].key}).toString(), "NULL") << "as in rows of earlier versions";
  EXPECT_EQ(sqlValue(path(), mark, {rows[1].key}).toString(), "-1");
  const QList<AppointmentRow> loaded = ScheduleDb(folders.dataFolder).loadRange(QDate(2024, 3, 7), QDate(2024, 3, 7));
  ASSERT_EQ(loaded.size(), 2);
  EXPECT_EQ(loaded[0], rows[0]);
  EXPECT_EQ(loaded[1], rows[1]) << "all-day, with the time and length it keeps";
  const QList<AppointmentRow> printed =
      ScheduleDb(folders.dataFolder).loadForReport(QDate(2024, 3, 7), QDate(2024, 3, 7), std::nullopt);
  ASSERT_EQ(printed.size(), 2);
  EXPECT_TRUE(printed[0].allDay) << "a day's all-day appointments print before its timed ones";
}

TEST_F(ScheduleDbTest, AnOlderFileGainsTheAllDayColumnOnceAndItsRowsReadAsBefore) {
  struct Case {
    const char* what;
    bool withSeries;
    const char* added;  // what the upgrade adds to each row
  };
  // The second case gains two values because dropSeriesColumn leaves the file without the all-day
  // column too. The raw text of its row then ends in ,NULL,NULL after the upgrade.
  const Case cases[] = {{"a file with the series column", true, ",NULL"},
                        {"a file from before the series column", false, ",NULL,NULL"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path());
    ensureDatabase(folders.dataFolder, DbKind::Schedule);
    // An all-day appointment as the versions before the column stored it.
    AppointmentRow old = appointment(QDate(2024, 3, 7), QTime(14, 0), "Alice");
    old.length = 0;
    QList<AppointmentRow> rows = {old};
    ScheduleDb(folders.dataFolder).store(rows);
    if (c.withSeries) {
      dropAllDayColumn(path());
    } else {
      dropSeriesColumn(path());
    }
    const QString before = rawRow(path(), rows[0].key);
    EXPECT_TRUE(ScheduleDb(folders.dataFolder).upgradeAppointments());
    EXPECT_EQ(rawRow(path(), rows[0].key), before + c.added);
    const QList<AppointmentRow> read = ScheduleDb(folders.dataFolder).loadRange(QDate(2024, 3, 7), QDate(2024, 3, 7));
    ASSERT_EQ(read.size(), 1);
    // A length of 0 must not be read as a sign of an all-day appointment; the stored mark decides,
    // and here it is NULL.
    EXPECT_FALSE(read[0].allDay);
    EXPECT_EQ(read[0].length, 0);
    EXPECT_EQ(read[0].startTime, QTime(14, 0));
    const QByteArray after = bytes(path());
    EXPECT_FALSE(ScheduleDb(folders.dataFolder).upgradeAppointments());
    EXPECT_EQ(bytes(path()), after) << "a second start wrote to the file";
  }
}

TEST_F(ScheduleDbTest, AFileWithoutTheAllDayColumnThatCannotBeWrittenIsReadAsItIs) {
  QList<AppointmentRow> rows = {appointment(QDate(2024, 3, 4), QTime(9, 30), "Alice"),
                                appointment(QDate(2024, 3, 11), QTime(9, 30), "Alice")};
  for (AppointmentRow& r : rows) r.series = "{SERIES}";
  ScheduleDb(folders.dataFolder).store(rows);
  dropAllDayColumn(path());
  const QByteArray before = bytes(path());
  ReadOnlyFile readOnly(path());
  if (!readOnly.holds()) GTEST_SKIP() << "the file cannot be made read-only here";
  EXPECT_THROW(ScheduleDb(folders.dataFolder).upgradeAppointments(), ReadOnlyError);
  ScheduleDb db(folders.dataFolder);
  const QList<AppointmentRow> shown = db.loadRange(QDate(2024, 3, 4), QDate(2024, 3, 4));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], rows[0]);
  // The two rows lie a week apart: the lookup goes by series alone, without a range of days, and
  // ignores case.
  EXPECT_EQ(db.loadSeries("{series}").size(), 2);
  EXPECT_EQ(db.loadForReport(QDate(2024, 3, 1), QDate(2024, 3, 31), QString("alice")).size(), 2);
  EXPECT_EQ(bytes(path()), before);
}

TEST_F(ScheduleDbTest, AnUnchangedRowLeavesItsStoredRowByteForByteAndIsStillFoundGone) {
  // Regression: a save wrote every row back as its item had read it, changing rows nobody touched:
  // a length of 0 went back as 1, a row without a series gained one, seconds were dropped.
  sql(path(), "INSERT INTO schedule (StartDate, StartTime, Length, roomname, Description, Notes, Subject, Roomid) "
              "VALUES ('2024-03-07', '14:00:30', 0, 'Alice', 'Dana Holm', NULL, 'Dana', 'printed text')");
  const qint64 key = sqlValue(path(), "SELECT max(scheduleid) FROM schedule").toLongLong();
  const QString before = rawRow(path(), key);
  QList<AppointmentRow> rows = ScheduleDb(folders.dataFolder).loadRange(QDate(2024, 3, 7), QDate(2024, 3, 7));
  ASSERT_EQ(rows.size(), 1);
  // What an item read from it gives as its row.
  rows[0].startTime = QTime(14, 0);
  // These values differ from the stored ones, so a write of this row would change its raw text:
  // 14:00 against 14:00:30, 1 against 0, the description against 'printed text', a series against
  // NULL.
  rows[0].length = 1;
  rows[0].roomid = rows[0].description;
  rows[0].series = "{NEW}";
  QList<AppointmentRow> deleted = {appointment(QDate(2024, 3, 7), QTime(9, 0), "Bob")};
  // Storing Bob first gives him a key, so that after the delete he stands for a row that was known
  // here and then removed elsewhere.
  ScheduleDb(folders.dataFolder).store(deleted);
  sql(path(), "DELETE FROM schedule WHERE roomname = 'Bob'");
  rows << deleted[0];
  // The last argument lists the positions of rows that nobody changed. Naming a row there stops
  // the write but not the check that it still exists, so position 1 comes back as gone.
  EXPECT_EQ(ScheduleDb(folders.dataFolder).store(rows, std::nullopt, {}, {0, 1}), QList<qsizetype>{1})
      << "a row deleted meanwhile is listed";
  EXPECT_EQ(rows[0].key, key);
  EXPECT_EQ(rawRow(path(), key), before);
  EXPECT_EQ(sqlValue(path(), "SELECT count(*) FROM schedule").toInt(), 1) << "nothing was written again";

  // The counter-check: with row 0 no longer named, its differing values reach the file, which
  // proves that the comparison above can see a write.
  ScheduleDb(folders.dataFolder).store(rows, std::nullopt, {}, {1});
  EXPECT_NE(rawRow(path(), key), before) << "the same row not named unchanged is written";
}

// What SQLite would do for the statement: the index it reads, or a scan of the whole table.
QString planOf(const QString& path, const QString& statement, const QVariantList& values) {
  SqliteFile file(path, SqliteFile::Access::ReadOnly);
  QSqlQuery plan = file.run("EXPLAIN QUERY PLAN " + statement, values, "test");
  // Column 3 holds the readable detail of a plan step, and a statement can have several steps.
  QString details;
  while (plan.next()) details += plan.value(3).toString() + u'\n';
  return details;
}

// Regression: no index served the series lookup that every open of a stored appointment makes,
// so each read the whole table (half a second at 100,000 rows). A file of an earlier version
// gains the index, and the date index too, when it is opened; a second open writes nothing.
TEST_F(ScheduleDbTest, AnOlderFileGainsTheSeriesIndexAndBothSeriesLookupsReadIt) {
  struct Case {
    const char* what;
    bool withSeries;
    QStringList statements;  // what makes the earlier file from the current one
  };
  // The first case loses both indexes: without the column there is nothing for a series index to
  // cover, and the statement removes the date index. The other two lack one index each, so the
  // upgrade must check for them separately.
  const Case cases[] = {
      {"without the series column", false, {"DROP INDEX schedule_startdate"}},
      {"with the column, without its index", true, {"DROP INDEX schedule_seriesid"}},
      {"without the date index", true, {"DROP INDEX schedule_startdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path());
    ensureDatabase(folders.dataFolder, DbKind::Schedule);
    QList<AppointmentRow> rows = {appointment(QDate(2024, 3, 4), QTime(9, 30), "Alice"),
                                  appointment(QDate(2024, 3, 11), QTime(9, 30), "Alice")};
    for (AppointmentRow& r : rows) r.series = "{SERIES}";
    ScheduleDb(folders.dataFolder).store(rows);
    if (!c.withSeries) dropSeriesColumn(path());
    for (const QString& statement : c.statements) sql(path(), statement);

    EXPECT_TRUE(ScheduleDb(folders.dataFolder).upgradeAppointments());
    const QByteArray after = bytes(path());
    EXPECT_FALSE(ScheduleDb(folders.dataFolder).upgradeAppointments());
    EXPECT_EQ(bytes(path()), after) << "a second open wrote to the file";
    // The lookup of an open, and the one of a save that lays a series out anew.
    for (const char* lookup : {"SELECT scheduleid, Subject FROM schedule WHERE seriesid = ? COLLATE NOCASE "
                               "ORDER BY StartDate, StartTime, scheduleid",
                               "SELECT scheduleid FROM schedule WHERE seriesid = ? COLLATE NOCASE"}) {
      // Both lookups compare with NOCASE, and SQLite uses an index for that only if the index has
      // the same collation. The text looked for starts at INDEX, so that it also matches a plan
      // that says COVERING INDEX.
      const QString plan = planOf(path(), lookup, {"{series}"});
      EXPECT_TRUE(plan.contains("INDEX schedule_seriesid")) << plan.toStdString();
    }
    const QString range = planOf(path(), "SELECT scheduleid FROM schedule WHERE StartDate >= ? AND StartDate <= ?",
                                 {"2024-03-04", "2024-03-10"});
    EXPECT_TRUE(range.contains("INDEX schedule_startdate")) << range.toStdString();
    // Rows stored before the column came belong to no series.
    EXPECT_EQ(ScheduleDb(folders.dataFolder).loadSeries("{series}").size(), c.withSeries ? 2 : 0);
  }
}

// A file that cannot be written is read as it is, without the index: an open still finds the
// series, only more slowly.
TEST_F(ScheduleDbTest, AFileWithoutTheSeriesIndexThatCannotBeWrittenIsReadAsItIs) {
  QList<AppointmentRow> rows = {appointment(QDate(2024, 3, 4), QTime(9, 30), "Alice"),
                                appointment(QDate(2024, 3, 11), QTime(9, 30), "Alice")};
  for (AppointmentRow& r : rows) r.series = "{SERIES}";
  ScheduleDb(folders.dataFolder).store(rows);
  sql(path(), "DROP INDEX schedule_seriesid");
  const QByteArray before = bytes(path());
  ReadOnlyFile readOnly(path());
  if (!readOnly.holds()) GTEST_SKIP() << "the file cannot be made read-only here";
  EXPECT_THROW(ScheduleDb(folders.dataFolder).upgradeAppointments(), ReadOnlyError);
  ScheduleDb db(folders.dataFolder);
  const QList<AppointmentRow> series = db.loadSeries("{series}");
  ASSERT_EQ(series.size(), 2);
  EXPECT_EQ(series[0].key, rows[0].key);
  EXPECT_EQ(series[1].startDate, QDate(2024, 3, 11));
  EXPECT_EQ(db.loadRange(QDate(2024, 3, 4), QDate(2024, 3, 4)).size(), 1);
  EXPECT_EQ(bytes(path()), before);
}

TEST_F(ScheduleDbTest, TheRangeQueryReadsTheDateIndex) {
  // A newly made file is used as it is: the date index has to be there without an upgrade.
  SqliteFile file(path(), SqliteFile::Access::ReadOnly);
  QSqlQuery plan = file.run("EXPLAIN QUERY PLAN SELECT scheduleid FROM schedule WHERE StartDate >= ? AND StartDate <= ? "
                            "ORDER BY StartDate, StartTime, scheduleid",
                            {"2024-03-04", "2024-03-10"}, "test");
  QString details;
  while (plan.next()) details += plan.value(3).toString() + u'\n';
  EXPECT_TRUE(details.contains("INDEX schedule_startdate")) << details.toStdString();
}

}  // namespace
