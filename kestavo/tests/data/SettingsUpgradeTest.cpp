/*
 * Checks that upgradeSettings brings an older schedule file in the program folder to the current
 * shape: a data table with eight columns and one row, and an index on the appointments' dates. The
 * tests build their file with makeOld, upgrade it, and read it back through readSettings or SQL.
 * The upgrade has to work as a whole or not at all, keep values that are there, and write nothing
 * when run again.
 */
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/StepError.h"
#include "kestavo/tests/support/KestavoFixture.h"

using namespace kestavo;

namespace {

class SettingsUpgrade : public KestavoFixture {
 protected:
  QString path() const { return programFile(DbKind::Schedule); }
  // A settings file as older versions left it.
  void makeOld(const QStringList& statements) {
    QFile::remove(path());
    SqliteFile f(path(), SqliteFile::Access::Create);
    // The appointments table is made whatever the statements are, since the upgrade also puts an
    // index on its dates.
    f.run("CREATE TABLE schedule (scheduleid INTEGER PRIMARY KEY AUTOINCREMENT, StartDate TEXT, StartTime TEXT, "
          "Length INTEGER, roomname TEXT, Description TEXT, Notes TEXT, Subject TEXT, Roomid TEXT)",
          {}, "test");
    for (const QString& s : statements) f.run(s, {}, "test");
  }
  QStringList columns() {
    SqliteFile f(path(), SqliteFile::Access::ReadOnly);
    return f.columnsOf("data");
  }
};

TEST_F(SettingsUpgrade, AddsTheFiveSettingsColumnsOnceAndASecondStartChangesNothing) {
  makeOld({"CREATE TABLE data (daystart TEXT, dayend TEXT, Length INTEGER)",
           "INSERT INTO data VALUES ('07:00', '15:00', 8)"});
  EXPECT_TRUE(ScheduleDb(folders.programFolder).upgradeSettings());
  EXPECT_EQ(columns(), (QStringList{"daystart", "dayend", "Length", "GridInterval", "AutosizeRow", "AutosizeCol",
                                    "PromptSave", "ShowSubject"}));
  const SettingsRow s = ScheduleDb(folders.programFolder).readSettings();
  EXPECT_EQ(s.dayStart, "07:00");
  EXPECT_EQ(s.length, 8);
  // The old row had no such value: 30 is what the upgrade gives it, while 07:00 and 8 are carried
  // over.
  EXPECT_EQ(s.gridInterval, 30);
  EXPECT_EQ((QList<int>{s.autosizeRow, s.autosizeCol, s.promptSave, s.showSubject}), (QList<int>{1, 1, 1, 1}));

  const QByteArray after = bytes(path());
  EXPECT_FALSE(ScheduleDb(folders.programFolder).upgradeSettings());
  EXPECT_EQ(bytes(path()), after) << "a second start wrote to the file";
}

TEST_F(SettingsUpgrade, BringsEveryOlderShapeToTheCurrentOne) {
  struct Case {
    const char* what;
    QStringList statements;
    // Expected after the upgrade: 30 where the file had no value, otherwise its own 15 or 20.
    int gridInterval;
  };
  const Case cases[] = {
      {"no settings table", {}, 30},
      {"a table without a row", {"CREATE TABLE data (daystart TEXT, dayend TEXT, Length INTEGER)"}, 30},
      {"one of the columns there already",
       {"CREATE TABLE data (daystart TEXT, dayend TEXT, Length INTEGER, gridinterval INTEGER)",
        "INSERT INTO data VALUES ('08:00', '17:00', 9, 15)"},
       15},
      {"no index on the appointments' dates", {"CREATE TABLE data (daystart TEXT, dayend TEXT, Length INTEGER, "
                                               "GridInterval INTEGER, AutosizeRow INTEGER, AutosizeCol INTEGER, "
                                               "PromptSave INTEGER, ShowSubject INTEGER)",
                                               "INSERT INTO data VALUES ('08:00', '17:00', 9, 20, 0, 0, 0, 0)"},
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeOld(c.statements);
    EXPECT_TRUE(ScheduleDb(folders.programFolder).upgradeSettings());
    // Also 8 where gridinterval was there in lower case, because SQLite ignores case in column
    // names: 4 old columns and 4 added.
    EXPECT_EQ(columns().size(), 8);
    EXPECT_EQ(sqlValue(path(), "SELECT count(*) FROM data").toInt(), 1);
    EXPECT_EQ(ScheduleDb(folders.programFolder).readSettings().gridInterval, c.gridInterval);
    EXPECT_EQ(sqlValue(path(), "SELECT count(*) FROM sqlite_master WHERE name = 'schedule_startdate'").toInt(), 1);
    EXPECT_FALSE(ScheduleDb(folders.programFolder).upgradeSettings());
  }
}

TEST_F(SettingsUpgrade, AFailingUpgradeLeavesTheFileAsItWas) {
  // SQLite refuses an index with the name of an existing table, so the error comes when the
  // settings table already has its new columns; equal bytes then show that they were rolled back.
  makeOld({"CREATE TABLE data (daystart TEXT, dayend TEXT, Length INTEGER)",
           "INSERT INTO data VALUES ('07:00', '15:00', 8)",
           // Makes the last step of the upgrade fail after the columns were added.
           "CREATE TABLE schedule_startdate (x)"});
  const QByteArray before = bytes(path());
  EXPECT_THROW(ScheduleDb(folders.programFolder).upgradeSettings(), StepError);
  EXPECT_EQ(bytes(path()), before);
  EXPECT_EQ(columns().size(), 3);
}

}  // namespace
