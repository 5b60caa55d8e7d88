/*
 * Checks how the database files come into being and how their contents are read when values are
 * missing. The fixture makes the full set, split between a program folder and a data folder, and
 * the tests then look at the files, alter them with plain SQL or put a foreign file in their
 * place. A file already there is checked but not rewritten, so several tests compare its bytes
 * before and after.
 */
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/StepError.h"
#include "kestavo/tests/support/KestavoFixture.h"

using namespace kestavo;

namespace {

using DatabaseFiles = KestavoFixture;

TEST_F(DatabaseFiles, FirstStartMakesEveryDatabaseWithItsTablesAndTheDefaultSettingsRow) {
  makeDatabases();
  for (DbKind kind : allDatabases()) {
    SCOPED_TRACE(dbSpec(kind).fileName.toStdString());
    EXPECT_EQ(whyNotOurs(dataFile(kind), kind, true), std::nullopt);
  }
  // The settings come from the schedule database in the program folder; the one in the data folder
  // has a settings row of its own, counted below.
  const SettingsRow s = ScheduleDb(folders.programFolder).readSettings();
  EXPECT_EQ(s.dayStart, "08:00");
  EXPECT_EQ(s.dayEnd, "17:00");
  EXPECT_EQ(s.length, 9);
  EXPECT_EQ(s.gridInterval, 30);
  // Four flags added up: with each at 1 the sum is 4.
  EXPECT_EQ(s.autosizeRow + s.autosizeCol + s.promptSave + s.showSubject, 4);
  EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT count(*) FROM data").toInt(), 1);
  // Nothing half-made is left beside the databases.
  EXPECT_EQ(QDir(folders.dataFolder).entryList(QDir::Files).size(), 4);
}

TEST_F(DatabaseFiles, AnExistingDatabaseIsCheckedAndLeftAsItIs) {
  makeDatabases();
  const QByteArray before = bytes(dataFile(DbKind::Appoint));
  // False tells the caller that nothing had to be made.
  EXPECT_FALSE(ensureDatabase(folders.dataFolder, DbKind::Appoint));
  EXPECT_EQ(bytes(dataFile(DbKind::Appoint)), before);
}

TEST_F(DatabaseFiles, AFileThatIsNotOurDatabaseIsReportedByNameAndLeftUntouched) {
  struct Case {
    const char* what;
    std::function<void(const QString&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a text file", [](const QString& p) { writeText(p, "Dear customer,\nthank you.\n"); }, "not a database"},
      {"an empty file", [](const QString& p) { writeText(p, ""); }, "no table \"proposal\""},
      {"another program's database",
       [](const QString& p) {
         // The file is closed when the lambda ends, before its bytes are taken for the comparison.
         SqliteFile f(p, SqliteFile::Access::Create);
         f.run("CREATE TABLE recipes (name TEXT)", {}, "test");
       },
       "no table \"proposal\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dataFile(DbKind::Appoint);
    // Each case starts without the file the case before it left.
    QFile::remove(path);
    c.make(path);
    const QByteArray before = bytes(path);
    try {
      ensureDatabase(folders.dataFolder, DbKind::Appoint);
      // Records the failure without throwing, so the handler below does not swallow it.
      ADD_FAILURE() << "no error";
    } catch (const StepError& e) {
      EXPECT_EQ(e.File(), path);
      EXPECT_EQ(e.Step(), "checking the database");
      EXPECT_TRUE(e.Reason().contains(QLatin1String(c.reason))) << e.Reason().toStdString();
    }
    EXPECT_EQ(bytes(path), before);
  }
}

TEST_F(DatabaseFiles, NullsReadAsDefaults) {
  makeDatabases();
  const QString settings = programFile(DbKind::Schedule);
  sql(settings, "UPDATE data SET daystart = NULL, dayend = NULL, Length = NULL, GridInterval = NULL, "
                "AutosizeRow = NULL, AutosizeCol = NULL, PromptSave = NULL, ShowSubject = NULL");
  const SettingsRow s = ScheduleDb(folders.programFolder).readSettings();
  EXPECT_EQ(s.dayStart, "08:00");
  EXPECT_EQ(s.length, 9);
  EXPECT_EQ(s.gridInterval, 30);
  EXPECT_EQ(s.promptSave, 1);

  sql(dataFile(DbKind::Schedule), "INSERT INTO schedule (StartDate) VALUES ('2024-03-04')");
  const QList<AppointmentRow> rows = ScheduleDb(folders.dataFolder).loadRange(QDate(2024, 3, 4), QDate(2024, 3, 4));
  ASSERT_EQ(rows.size(), 1);
  // Missing values of an appointment become an invalid time, a length of 0 and empty texts, unlike
  // the settings, where a missing length reads as 9.
  EXPECT_FALSE(rows[0].startTime.isValid());
  EXPECT_EQ(rows[0].length, 0);
  EXPECT_TRUE(rows[0].roomname.isEmpty());
  EXPECT_TRUE(rows[0].notes.isEmpty());
}

TEST_F(DatabaseFiles, ASettingsTableWithoutARowReadsTheDefaults) {
  makeDatabases();
  // With no row at all the defaults must come from the code, as they do for a row of NULLs.
  sql(programFile(DbKind::Schedule), "DELETE FROM data");
  EXPECT_EQ(ScheduleDb(folders.programFolder).readSettings().dayEnd, "17:00");
}

}  // namespace
