#include <QRandomGenerator>

#include "kestavo/backup/BackupRestore.h"
#include "kestavo/backup/DatabaseCopy.h"
#include "kestavo/backup/Maintenance.h"
#include "kestavo/backup/WorkPlan.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/data/ProposalDb.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/tests/support/ChildProgram.h"

using namespace kestavo;

namespace {

// The four databases in use and a backup, each marked with the set it belongs to, and big enough
// that copying them takes a while to be killed in.
class CrashSafety : public ChildProgramFixture {
 protected:
  void SetUp() override {
    makeDatabases();
    mark(folders, "old");
    backup = makeFolder("backup");
    AppFolders backupFolders{backup, backup};
    for (DbKind kind : allDatabases()) ensureDatabase(backup, kind);
    mark(backupFolders, "new");
    pristine = makeFolder("pristine");
    for (DbKind kind : allDatabases()) QFile::copy(inUsePath(folders, kind), dbPath(pristine, kind));
    allowed = names();
  }

  static void mark(const AppFolders& set, const QString& mark) {
    UsersDb(set.programFolder).addConsultant(mark);
    for (DbKind kind : {DbKind::Appoint, DbKind::Exportsl}) {
      sql(dbPath(set.dataFolder, kind), "INSERT INTO proposal (name) VALUES (?)", {mark});
      sql(dbPath(set.dataFolder, kind),
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
          "INSERT INTO proposal (name, insnotes) SELECT ?, hex(randomblob(200)) FROM n",
          {mark + " bulk"});
    }
    sql(dbPath(set.dataFolder, DbKind::Schedule),
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO schedule (StartDate, StartTime, Length, roomname, Subject, Notes) "
        "SELECT '2024-03-06', '09:00', 30, 'Alice', ?, hex(randomblob(200)) FROM n",
        {mark});
  }

  // The mark each database in use carries; every one must be sound.
  QStringList marks() const {
    QStringList found;
    for (DbKind kind : allDatabases()) {
      const QString path = inUsePath(folders, kind);
      const auto why = whyNotOurs(path, kind, true);
      EXPECT_EQ(why, std::nullopt) << path.toStdString();
      if (why) return {};
      const char* query = kind == DbKind::Users      ? "SELECT consultant FROM consult ORDER BY auto LIMIT 1"
                          : kind == DbKind::Schedule ? "SELECT Subject FROM schedule ORDER BY scheduleid LIMIT 1"
                                                     : "SELECT name FROM proposal ORDER BY auto LIMIT 1";
      found << sqlValue(path, query).toString();
    }
    return found;
  }
  static qint64 rowsIn(const QString& path, const char* table) {
    return sqlValue(path, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toLongLong();
  }

  // Every name in the two folders, the .bak copies of a restore aside.
  QStringList names() const {
    QStringList all;
    for (const QString& folder : {folders.dataFolder, folders.programFolder}) {
      for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.endsWith(".bak")) all << QDir(folder).filePath(name);
      }
    }
    all.sort();
    return all;
  }
  void backToPristine() {
    for (DbKind kind : allDatabases()) {
      QFile::remove(inUsePath(folders, kind));
      QFile::remove(inUsePath(folders, kind) + ".bak");
      QFile::copy(dbPath(pristine, kind), inUsePath(folders, kind));
    }
  }

  // Runs the helper to its end once, and gives how long its work took.
  qint64 fullRun(const QStringList& arguments) {
    QElapsedTimer timer;
    std::unique_ptr<QProcess> child = startHelper(arguments, "started");
    if (!child) return 0;
    timer.start();
    EXPECT_TRUE(child->waitForFinished(120000));
    EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
    return timer.elapsed();
  }

  // Kills the helper at random points of its work, twenty times; after each kill the next start's
  // clean-up runs and `check` judges what is left.
  void killAtRandom(const QStringList& arguments, const std::function<void(int run)>& check) {
    const qint64 duration = qMax<qint64>(fullRun(arguments), 20);
    backToPristine();
    for (int run = 0; run < 20; ++run) {
      const int delay = static_cast<int>(QRandomGenerator::global()->bounded(duration));
      SCOPED_TRACE(QStringLiteral("run %1, killed %2 ms into the work").arg(run).arg(delay).toStdString());
      std::unique_ptr<QProcess> child = startHelper(arguments, "started");
      ASSERT_TRUE(child);
      if (!child->waitForFinished(delay)) killNow(*child);
      WorkPlan::finishInterrupted(folders);
      check(run);
      EXPECT_EQ(names().join(" ").toStdString(), allowed.join(" ").toStdString());
      backToPristine();
    }
  }

  QString backup;
  QString pristine;
  QStringList allowed;
};

TEST_F(CrashSafety, KilledAnywhereInARestoreTheFolderHoldsTheOldOrTheNewSetWhole) {
  const QStringList oldSet(4, "old"), newSet(4, "new");
  killAtRandom({"restore", folders.dataFolder, backup}, [&](int) {
    const QStringList found = marks();
    EXPECT_TRUE(found == oldSet || found == newSet) << found.join(' ').toStdString();
  });
}

TEST_F(CrashSafety, KilledAnywhereInACompactionEveryDatabaseIsWholeAndSound) {
  const qint64 proposals = rowsIn(dataFile(DbKind::Appoint), "proposal");
  const qint64 appointments = rowsIn(dataFile(DbKind::Schedule), "schedule");
  killAtRandom({"compact", folders.dataFolder}, [&](int) {
    EXPECT_EQ(marks(), QStringList(4, "old"));
    EXPECT_EQ(rowsIn(dataFile(DbKind::Appoint), "proposal"), proposals);
    EXPECT_EQ(rowsIn(dataFile(DbKind::Exportsl), "proposal"), proposals);
    EXPECT_EQ(rowsIn(dataFile(DbKind::Schedule), "schedule"), appointments);
  });
}

TEST_F(CrashSafety, ALeftoverJournalIsNotPlayedIntoTheRestoredFile) {
  // Regression: a hot journal beside schedule.mdb, left by a crash, was played back into the
  // restored file at its next open.
  const QString schedule = dataFile(DbKind::Schedule);
  {
    // A crash in the middle of a big change: the file holds changed pages, the journal the old ones.
    SqliteFile file(schedule);
    file.run("PRAGMA cache_size = 10", {}, "test");
    file.run("BEGIN", {}, "test");
    file.run("UPDATE schedule SET Subject = 'half-done', Notes = hex(randomblob(300))", {}, "test");
    ASSERT_TRUE(QFile::exists(schedule + "-journal"));
    ASSERT_TRUE(QFile::copy(schedule, tempPath("crashed.mdb")));
    ASSERT_TRUE(QFile::copy(schedule + "-journal", tempPath("crashed.mdb-journal")));
    file.run("ROLLBACK", {}, "test");
  }
  QFile::remove(schedule);
  ASSERT_TRUE(QFile::copy(tempPath("crashed.mdb"), schedule));
  ASSERT_TRUE(QFile::copy(tempPath("crashed.mdb-journal"), schedule + "-journal"));

  prompt.answer(mv::prYes);
  ASSERT_TRUE(RunRestore(folders, backup));
  EXPECT_FALSE(QFile::exists(schedule + "-journal"));
  EXPECT_EQ(marks(), QStringList(4, "new"));
  EXPECT_EQ(sqlValue(schedule, "SELECT count(*) FROM schedule WHERE Subject = 'new'").toLongLong(), 3000);
  // The file it replaced was put right first, so the .bak is the old schedule, whole.
  EXPECT_EQ(whyNotOurs(schedule + ".bak", DbKind::Schedule, true), std::nullopt);
  EXPECT_EQ(sqlValue(schedule + ".bak", "SELECT count(*) FROM schedule WHERE Subject = 'old'").toLongLong(), 3000);
}

}  // namespace
