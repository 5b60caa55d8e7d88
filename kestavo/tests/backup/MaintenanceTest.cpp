/*
 * Runs compaction and repair on real database files and judges them by what is on disk afterwards.
 * Each test starts from freshly made databases, grows or spoils one through SQL or raw bytes,
 * makes the maintenance call and reads the files back. Compaction is checked by size, file
 * identity and leftovers, repair by the reported state, the kept copy and the surviving rows.
 * Snapshots of a file's bytes have to be taken before the maintenance call, since they are the
 * proof that a file was left alone.
 */
#include <sys/stat.h>

#include "kestavo/backup/DatabaseCopy.h"
#include "kestavo/backup/Maintenance.h"
#include "kestavo/data/StepError.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/tests/support/KestavoFixture.h"

using namespace kestavo;

namespace {

class MaintenanceTest : public KestavoFixture {
 protected:
  // Alice is the one consultant at the start, which the count of 1 after a compaction and the list
  // "Alice,before,after" both rely on.
  void SetUp() override {
    makeDatabases();
    UsersDb(folders.programFolder).addConsultant("Alice");
  }
  // QDir::Hidden is needed because the pattern ".*.mdb.*" matches names that start with a dot,
  // which a plain listing leaves out on Unix.
  QStringList leftovers() const {
    return QDir(folders.dataFolder).entryList({"new*", ".*.mdb.*", "*.tmp-*", "*-journal"}, QDir::Files | QDir::Hidden);
  }
};

TEST_F(MaintenanceTest, CompactingShrinksEachDatabaseAndLeavesNoOtherFiles) {
  // Free pages for the compaction to drop.
  sql(dataFile(DbKind::Appoint), "CREATE TABLE filler (x)");
  // The recursive query counts from 1 to 200 and stores 1000 random bytes for each number, about
  // 200 kB in all.
  sql(dataFile(DbKind::Appoint), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                 "INSERT INTO filler SELECT randomblob(1000) FROM n");
  sql(dataFile(DbKind::Appoint), "DROP TABLE filler");
  // The size is taken after the DROP TABLE: SQLite normally keeps the freed pages in the file, so
  // the file is still large here and only the compaction can make it smaller.
  const qint64 before = QFileInfo(dataFile(DbKind::Appoint)).size();
  compactDatabases(folders);
  EXPECT_LT(QFileInfo(dataFile(DbKind::Appoint)).size(), before);
  EXPECT_EQ(UsersDb(folders.programFolder).consultants().size(), 1);
  // std::nullopt means there is no reason to reject the file, so each compacted database must
  // still pass as one of its own kind.
  for (DbKind kind : allDatabases()) EXPECT_EQ(whyNotOurs(inUsePath(folders, kind), kind, true), std::nullopt);
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(MaintenanceTest, ACompactionKeepsTheFileAnotherProgramHasOpen) {
  // Regression: the compaction put a new file in place of the one another Kestavo had open (they
  // share users.mdb); what that one wrote afterwards went into the replaced file and was lost.
  const QString users = programFile(DbKind::Users);
  // Identifies the file itself, not its name. A new file renamed over users.mdb would have the
  // same path but another inode, so comparing device and inode tells a rewrite in place from a
  // replacement.
  const auto fileId = [&] {
    struct stat st {};
    ::stat(QFile::encodeName(users).constData(), &st);
    return std::pair{st.st_dev, st.st_ino};
  };
  // This connection stays open across the compaction and plays the other program. On Unix an open
  // file stays tied to its inode, whatever the path points to later.
  SqliteFile other(users);
  other.run("INSERT INTO consult (consultant) VALUES ('before')", {}, "test");
  const auto opened = fileId();
  compactDatabase(users, DbKind::Users);
  EXPECT_EQ(fileId(), opened);
  other.run("INSERT INTO consult (consultant) VALUES ('after')", {}, "test");
  // The inner SELECT sorts by key so that group_concat joins the names in the order they were
  // inserted. Finding "after" when reading by path proves that the old connection still writes
  // into the file in use.
  EXPECT_EQ(sqlValue(users, "SELECT group_concat(consultant, ',') FROM (SELECT consultant FROM consult ORDER BY auto)")
                .toString(),
            "Alice,before,after");
  EXPECT_EQ(sqlValue(users, "PRAGMA integrity_check").toString(), "ok");
  // Lists the program folder, where programFile() places users.mdb; leftovers() looks at the data
  // folder.
  const QStringList left = QDir(folders.programFolder).entryList({"new*", "*.tmp-*", "*-journal"}, QDir::Files);
  EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST_F(MaintenanceTest, ACompactionThatFailsNamesTheFileAndLeavesTheRestUntouched) {
  writeText(dataFile(DbKind::Schedule), "not a database");
  // Whole contents are compared, not rows, because a compacted file can hold the same rows in
  // different bytes. Equality therefore shows that these files were not rewritten at all.
  const QByteArray users = bytes(programFile(DbKind::Users));
  const QByteArray exportsl = bytes(dataFile(DbKind::Exportsl));
  try {
    compactDatabases(folders);
    // Reached only if the call returns normally, so a failure that goes unreported fails the test.
    ADD_FAILURE() << "no error";
  } catch (const StepError& e) {
    EXPECT_EQ(e.File(), dataFile(DbKind::Schedule));
  }
  EXPECT_EQ(bytes(dataFile(DbKind::Schedule)), "not a database");
  EXPECT_EQ(bytes(programFile(DbKind::Users)), users);
  EXPECT_EQ(bytes(dataFile(DbKind::Exportsl)), exportsl);
  EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(MaintenanceTest, RepairReportsEachFileTruthfully) {
  const QString appoint = dataFile(DbKind::Appoint);
  // A damaged index: the rows are all there, the index no longer matches them.
  sql(appoint, "CREATE TABLE notes (word TEXT, other TEXT)");
  // The index holds its own copy of each word, so the same text stands in the file twice, once in
  // the table and once in the index. Only the index copy is changed below.
  sql(appoint, "CREATE INDEX notes_word ON notes (word)");
  sql(appoint, "INSERT INTO notes VALUES ('QQQQQQQQ-1', 'x'), ('QQQQQQQQ-2', 'y')");
  // With two short rows the root page of the index is also its only page, so both index entries
  // lie on it.
  const int page = sqlValue(appoint, "SELECT rootpage FROM sqlite_master WHERE name = 'notes_word'").toInt();
  {
    QFile f(appoint);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray content = f.readAll();
    // SQLite numbers pages from 1, hence the minus one: a root page of 5 would start at byte 4 *
    // 4096 = 16384.
    const qsizetype start = qsizetype(page - 1) * 4096;
    const qsizetype at = content.indexOf("QQQQQQQQ-2", start);
    // Makes sure the match lies inside the index page. It also catches a failed search, since
    // indexOf returns -1 then.
    ASSERT_TRUE(at > start && at < start + 4096);
    // The entry becomes "AQQQQQQQ-2". Its length is unchanged, so the page stays well formed, but
    // the entry no longer matches its row and now sorts before "QQQQQQQQ-1", which stands ahead of
    // it.
    content[at] = 'A';
    // The content has its old length, so writing from the start replaces the file exactly. The end
    // of this block closes the file before the repair opens it.
    f.seek(0);
    f.write(content);
  }
  writeText(programFile(DbKind::Users), "not a database");

  const QList<RepairOutcome> outcomes = repairDatabases(folders);
  // An assertion that stops the test, because the lines below index into the list.
  ASSERT_EQ(outcomes.size(), 4);
  EXPECT_EQ(outcomes[0].file, "appoint.mdb");
  EXPECT_EQ(outcomes[0].state, RepairOutcome::Repaired) << outcomes[0].detail.toStdString();
  EXPECT_EQ(outcomes[1].state, RepairOutcome::Sound);
  // The third outcome belongs to the users database, overwritten with plain text above. No rows
  // can be recovered from that, so it must be reported as damaged and, as checked below, keep its
  // bytes.
  EXPECT_EQ(outcomes[2].state, RepairOutcome::Damaged);
  EXPECT_EQ(outcomes[3].state, RepairOutcome::Sound);
  EXPECT_EQ(whyNotOurs(appoint, DbKind::Appoint, true), std::nullopt);
  EXPECT_EQ(sqlValue(appoint, "SELECT count(*) FROM notes").toInt(), 2);
  EXPECT_TRUE(QFile::exists(appoint + ".bak"));
  EXPECT_EQ(bytes(programFile(DbKind::Users)), "not a database");
  EXPECT_TRUE(QDir(folders.dataFolder).entryList({"repair*", "new*"}).isEmpty());
  EXPECT_TRUE(QDir(folders.programFolder).entryList({"repair*", "new*"}).isEmpty());
}

TEST_F(MaintenanceTest, EachRepairKeepsItsOwnDamagedFileAndSaysWhere) {
  // Regression: a second repair wrote over the <name>.bak the first one said it kept.
  const QString schedule = dataFile(DbKind::Schedule);
  struct Step {
    const char* subject;
    const char* kept;
  };
  const Step steps[] = {
      {"first", "schedule.mdb.bak"}, {"second", "schedule.mdb.1.bak"}, {"third", "schedule.mdb.2.bak"}};
  QList<std::pair<QString, QByteArray>> damaged;
  // Each round adds a row, spoils the index and repairs, so the file to be kept differs from round
  // to round.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.subject);
    sql(schedule, "INSERT INTO schedule (StartDate, StartTime, Length, roomname, Subject) "
                  "VALUES ('2024-03-06', '09:00', 30, 'Alice', ?)",
        {QString::fromLatin1(step.subject)});
    spoilIndex(schedule, "schedule_startdate");
    // Taken after the index is spoiled and before the repair, because the kept file must be the
    // damaged one byte for byte.
    damaged << std::pair{QDir(folders.dataFolder).filePath(QLatin1String(step.kept)), bytes(schedule)};
    const RepairOutcome outcome = repairDatabase(schedule, DbKind::Schedule);
    ASSERT_EQ(outcome.state, RepairOutcome::Repaired) << outcome.detail.toStdString();
    EXPECT_EQ(outcome.kept.toStdString(), step.kept);
    // Named as the message names the database: by its name alone, or with its folder.
    EXPECT_TRUE(repairReport(outcome, "schedule.mdb").endsWith(QStringLiteral("kept as %1.").arg(step.kept)));
    const QString withFolder = repairReport(outcome, schedule);
    EXPECT_TRUE(withFolder.endsWith(QStringLiteral("kept as %1/%2.").arg(folders.dataFolder, step.kept)))
        << withFolder.toStdString();
  }
  // Compared only after all three repairs, so that a later round overwriting an earlier kept file
  // would show.
  for (const auto& [kept, content] : damaged) EXPECT_EQ(bytes(kept), content) << kept.toStdString();
  EXPECT_EQ(sqlValue(schedule, "SELECT group_concat(Subject) FROM schedule").toString(), "first,second,third");
}

TEST_F(MaintenanceTest, RepairUndoesAHalfWrittenSaveAndNeverSeparatesADatabaseFromItsJournal) {
  // Regression: Repair rebuilt the file without its journal, from the half-written transaction,
  // called that a repair and left the stale journal beside the new file.
  const QString appoint = dataFile(DbKind::Appoint);
  sql(appoint, "INSERT INTO proposal (name) VALUES ('stored before the crash')");
  // The interrupted transaction has 2000 rows of 600 hex digits each, about 1.2 MB, none of which
  // may survive.
  leaveHotJournal(appoint, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                           "INSERT INTO proposal (name) SELECT hex(randomblob(300)) FROM n");
  const RepairOutcome outcome = repairDatabase(appoint, DbKind::Appoint);
  // Sound, not Repaired: once the journal has undone the unfinished transaction nothing is left to
  // rebuild, so no .bak file is made either.
  EXPECT_EQ(outcome.state, RepairOutcome::Sound) << outcome.detail.toStdString();
  EXPECT_FALSE(QFile::exists(appoint + "-journal"));
  EXPECT_FALSE(QFile::exists(appoint + ".bak"));
  EXPECT_EQ(sqlValue(appoint, "SELECT group_concat(name) FROM proposal").toString(), "stored before the crash");
  EXPECT_EQ(sqlValue(appoint, "PRAGMA integrity_check").toString(), "ok");
  // The repaired file must take a new write as well as read correctly.
  sql(appoint, "INSERT INTO proposal (name) VALUES ('written after the repair')");
}

TEST_F(MaintenanceTest, AnEmptyDatabaseFileIsReportedAsDamagedNotAsSound) {
  // Regression: Repair called a 0-byte schedule.mdb sound while the start failed on it.
  writeText(dataFile(DbKind::Schedule), "");
  // SQLite itself accepts a 0-byte file as a valid database without tables, so an integrity check
  // alone would not find this damage.
  const RepairOutcome outcome = repairDatabase(dataFile(DbKind::Schedule), DbKind::Schedule);
  EXPECT_EQ(outcome.state, RepairOutcome::Damaged);
  EXPECT_EQ(outcome.detail, "it is empty (0 bytes) and holds no data; it was left as it is");
  // Still 0 bytes: the repair must not create tables in the file and so pass it off as a working
  // database.
  EXPECT_EQ(QFileInfo(dataFile(DbKind::Schedule)).size(), 0);
}

}  // namespace
