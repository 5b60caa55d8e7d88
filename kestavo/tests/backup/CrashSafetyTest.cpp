#include <QRegularExpression>
#include <sys/stat.h>

#include "kestavo/backup/BackupRestore.h"
#include "kestavo/backup/DatabaseCopy.h"
#include "kestavo/backup/Maintenance.h"
#include "kestavo/backup/WorkPlan.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/data/ProposalDb.h"
#include "kestavo/data/RecoveryJournal.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/tests/support/ChildProgram.h"
#include "platform/testing/FullDisk.h"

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
    // An unsaved edit of the old set's first appointment, kept for recovery.
    AppointmentRow row = ScheduleDb(folders.dataFolder).loadRange(QDate(2024, 3, 6), QDate(2024, 3, 6)).first();
    row.subject = "edited";
    RecoveryJournal(folders.dataFolder).record(JournalEntry{JournalEntry::Change::Edited, "{first}", row});
    pristine = makeFolder("pristine");
    for (DbKind kind : allDatabases()) QFile::copy(inUsePath(folders, kind), dbPath(pristine, kind));
    QFile::copy(RecoveryJournal(folders.dataFolder).path(), QDir(pristine).filePath(RecoveryJournal::fileName()));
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

  void backToPristine() {
    for (DbKind kind : allDatabases()) {
      QFile::remove(inUsePath(folders, kind));
      QFile::copy(dbPath(pristine, kind), inUsePath(folders, kind));
    }
    const QString journal = RecoveryJournal(folders.dataFolder).path();
    QFile::remove(journal);
    QFile::copy(QDir(pristine).filePath(RecoveryJournal::fileName()), journal);
  }

  // Kills the helper at random points of its work, twenty times; after each kill the next start
  // opens and `check` judges what is left: sound databases and no temporary files.
  void killAtRandom(const QStringList& arguments, const std::function<void()>& check) {
    const qint64 duration = workTime(arguments, "started", "done");
    ChildProgramFixture::killAtRandom(arguments, "started", duration, [this] { backToPristine(); },
                                      [&](const KillRun&) {
                                        prompt.clear();
                                        EXPECT_TRUE(nextStartOpens()) << messages().join('\n').toStdString();
                                        check();
                                        EXPECT_EQ(leftovers(), QStringList());
                                      });
  }

  QString backup;
  QString pristine;
};

TEST_F(CrashSafety, KilledAnywhereInARestoreTheFolderHoldsTheOldOrTheNewSetWhole) {
  // Killed before the swap, the old set stays and its unsaved edit is brought back; after it, the
  // new set stands and the edit made to the old one is never played into it.
  const QStringList edited = {"old", "edited", "old", "old"}, newSet(4, "new");
  killAtRandom({"restore", folders.dataFolder, backup}, [&] {
    const QStringList found = marks();
    EXPECT_TRUE(found == edited || found == newSet) << found.join(' ').toStdString();
  });
}

TEST_F(CrashSafety, KilledAnywhereInACompactionEveryDatabaseIsWholeAndSound) {
  const qint64 proposals = rowsIn(dataFile(DbKind::Appoint), "proposal");
  const qint64 appointments = rowsIn(dataFile(DbKind::Schedule), "schedule");
  killAtRandom({"compact", folders.dataFolder}, [&] {
    EXPECT_EQ(marks(), (QStringList{"old", "edited", "old", "old"}));
    EXPECT_EQ(rowsIn(dataFile(DbKind::Appoint), "proposal"), proposals);
    EXPECT_EQ(rowsIn(dataFile(DbKind::Exportsl), "proposal"), proposals);
    EXPECT_EQ(rowsIn(dataFile(DbKind::Schedule), "schedule"), appointments);
  });
}

TEST_F(CrashSafety, ALeftoverJournalIsNotPlayedIntoTheRestoredFile) {
  // Regression: a hot journal beside schedule.mdb, left by a crash, was played back into the
  // restored file at its next open.
  const QString schedule = dataFile(DbKind::Schedule);
  leaveHotJournal(schedule, "UPDATE schedule SET Subject = 'half-done', Notes = hex(randomblob(300))");
  prompt.answer(mv::prYes);
  ASSERT_TRUE(RunRestore(folders, backup));
  EXPECT_FALSE(QFile::exists(schedule + "-journal"));
  EXPECT_EQ(marks(), QStringList(4, "new"));
  EXPECT_EQ(sqlValue(schedule, "SELECT count(*) FROM schedule WHERE Subject = 'new'").toLongLong(), 3000);
}

// Small databases for the work that is killed at random beside them: the bookings of a day, the
// consultants.
class KillAtRandom : public ChildProgramFixture {
 protected:
  void SetUp() override {
    makeDatabases();
    UsersDb(folders.programFolder).addConsultant("Alice");
  }

  // Keeps the files in use, with the recovery journal, to go back to before each run.
  void keep() {
    pristine = makeFolder("pristine");
    for (const QString& name : files()) QFile::copy(name, QDir(pristine).filePath(QString(name).replace('/', '_')));
  }
  void backToPristine() {
    for (const QString& name : files()) QFile::remove(name);
    for (const QString& name : files(true)) QFile::copy(QDir(pristine).filePath(QString(name).replace('/', '_')), name);
  }
  // The databases in use and the recovery journal; `all` also those not there now.
  QStringList files(bool all = false) const {
    QStringList names = {RecoveryJournal(folders.dataFolder).path(), programFile(DbKind::Schedule)};
    for (DbKind kind : allDatabases()) names << inUsePath(folders, kind);
    if (all) return names;
    names.removeIf([](const QString& name) { return !QFile::exists(name); });
    return names;
  }

  // The bookings the helper stored for its today (which may be yesterday by now), by subject: how
  // often each is there.
  QMap<QString, int> bookings() const {
    QMap<QString, int> counts;
    const QDate today = QDate::currentDate();
    const QList<AppointmentRow> rows = ScheduleDb(folders.dataFolder).loadRange(today.addDays(-1), today);
    for (const AppointmentRow& row : rows) ++counts[row.subject];
    return counts;
  }
  // Every booking up to `confirmed` exactly once; the one after it, which was on its way, at most
  // once (without its subject when the kill came between its add and its edit).
  void expectBookedOnce(int confirmed) const {
    QMap<QString, int> counts = bookings();
    for (int n = 1; n <= confirmed; ++n) EXPECT_EQ(counts.take(QStringLiteral("booking %1").arg(n)), 1) << n;
    EXPECT_LE(counts.take(QStringLiteral("booking %1").arg(confirmed + 1)) + counts.take(QString()), 1);
    EXPECT_TRUE(counts.isEmpty()) << QStringList(counts.keys()).join(", ").toStdString();
  }
  void expectSound() const {
    for (DbKind kind : allDatabases()) {
      EXPECT_EQ(sqlValue(inUsePath(folders, kind), "PRAGMA integrity_check").toString(), "ok") << dbSpec(kind).fileName.toStdString();
    }
  }
  static int lastConfirmed(const QByteArray& output) {
    const qsizetype at = output.lastIndexOf("confirmed ");
    return at < 0 ? 0 : output.mid(at + 10).split('\n').first().toInt();
  }

  QString pristine;
};

TEST_F(KillAtRandom, KilledAnywhereInASaveNoConfirmedBookingIsLostOrStoredTwice) {
  keep();
  const QStringList arguments = {"book", folders.dataFolder, "30", "5"};
  const qint64 duration = workTime(arguments, "confirmed 1\n", "booked");
  killAtRandom(arguments, "confirmed 1\n", duration, [this] { backToPristine(); }, [&](const KillRun& run) {
    // The first booking was confirmed before the clock started.
    const int confirmed = qMax(1, lastConfirmed(run.output));
    prompt.clear();
    EXPECT_TRUE(nextStartOpens()) << messages().join('\n').toStdString();
    expectBookedOnce(confirmed);
    expectSound();
    EXPECT_EQ(leftovers(), QStringList());
  });
}

TEST_F(KillAtRandom, KilledAnywhereInTheReplayNoConfirmedBookingIsLostOrStoredTwice) {
  {
    std::unique_ptr<QProcess> child = startHelper({"book", folders.dataFolder, "200"}, "booked");
    ASSERT_TRUE(child);
    killNow(*child);
  }
  keep();
  const QStringList arguments = {"start", folders.dataFolder};
  const qint64 duration = workTime(arguments, "started", "done");
  backToPristine();
  killAtRandom(arguments, "started", duration, [this] { backToPristine(); }, [&](const KillRun&) {
    prompt.clear();
    EXPECT_TRUE(nextStartOpens()) << messages().join('\n').toStdString();
    expectBookedOnce(200);
    expectSound();
    EXPECT_EQ(leftovers(), QStringList());
  });
}

TEST_F(KillAtRandom, ACompactionBesideAWriterInAnotherProcessLeavesItOnItsFileAndReportsOnlyWhatFailed) {
  // Regression: consultants confirmed in another Kestavo while this one compacted users.mdb were
  // lost, and their keys handed out again. And: the compaction put a new file in place of the one
  // the writer had open, so the two programs' journals shared one name while their locks were on
  // two files; commits that were stored were reported as "disk I/O error".
  const QString users = programFile(DbKind::Users);
  const auto fileId = [](const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return std::pair{st.st_dev, st.st_ino};
  };
  const auto opened = fileId(users);
  // The file refuses every name ending in 7, inside the writer's transaction: failures the writer
  // must report, and whose consultants must then be absent, compacted or not.
  sql(users, "CREATE TRIGGER refuse_sevens BEFORE INSERT ON consult WHEN NEW.consultant LIKE '%7' "
             "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
  std::unique_ptr<QProcess> writer = startHelper({"consultants", folders.dataFolder, "200", "5"}, "started");
  ASSERT_TRUE(writer);
  int compactions = 0, replaced = 0;
  // As often as an office could ask for it: a writer gets its turn between two compactions.
  while (!writer->waitForFinished(150)) {
    compactDatabase(users, DbKind::Users);
    ++compactions;
    replaced += fileId(users) != opened ? 1 : 0;
  }
  EXPECT_GT(compactions, 1);
  // The file the writer opened is the one in use: none was put in its place.
  EXPECT_EQ(replaced, 0);
  const QByteArray output = takeOutput(*writer);
  const QMap<QString, qint64> added = addedConsultants(output);
  QStringList failed;
  for (const auto& [name, reason] : failedConsultants(output)) {
    failed << name;
    // A journal removed under a commit failed it with an I/O error: no failure but the refusals.
    EXPECT_TRUE(reason.contains("refused by the test")) << name.toStdString() << ": " << reason.toStdString();
  }
  QStringList refused;
  for (int n = 7; n <= 200; n += 10) refused << QStringLiteral("w%1").arg(n);
  EXPECT_EQ(failed, refused);
  EXPECT_EQ(added.size() + failed.size(), 200);
  QMap<QString, qint64> stored;
  for (const ConsultantRow& row : UsersDb(folders.programFolder).consultants()) stored.insert(row.name, row.key);
  stored.remove("Alice");
  // Every consultant reported stored is there under its key; one reported failed is not.
  EXPECT_EQ(stored, added);
  for (const QString& name : failed) EXPECT_FALSE(stored.contains(name)) << name.toStdString();
  EXPECT_EQ(sqlValue(users, "PRAGMA integrity_check").toString(), "ok");
}

TEST_F(KillAtRandom, ASeriesWhoseJournalWriteAKillCutShortIsSkippedWholeAtTheNextStart) {
  // Regression: a series kept for recovery in one write, cut short by a kill before the append
  // could take it back, was offered in part at the next start.
  std::unique_ptr<QProcess> child = startHelper({"series", folders.dataFolder, "365"}, "confirmed 1\n");
  ASSERT_TRUE(child);
  ASSERT_TRUE(child->waitForFinished(60000));
  EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
  EXPECT_FALSE(takeOutput(*child).contains("series kept")) << "the write was not cut short";
  prompt.clear();
  prompt.answer(mv::prYes);
  EXPECT_TRUE(nextStartOpens()) << messages().join('\n').toStdString();
  ASSERT_GE(prompt.messageCount(), 1);
  const QString question = prompt.asked()[0].request.text;
  EXPECT_TRUE(question.startsWith("Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?"))
      << question.toStdString();
  EXPECT_TRUE(question.contains("could not be read; the changes in them cannot be restored.")) << question.toStdString();
  // The appointment alone: none of its series.
  EXPECT_EQ(sqlValue(dataFile(DbKind::Schedule), "SELECT group_concat(Subject) FROM schedule").toString(),
            "Series cut short");
  expectSound();
}

TEST_F(KillAtRandom, KilledAnywhereInACompactionBesideAWriterNoConfirmedConsultantIsLost) {
  // Another Kestavo adding consultants all the while, at an office's pace.
  std::unique_ptr<QProcess> writer = startHelper({"consultants", folders.dataFolder, "2000", "10"}, "started");
  ASSERT_TRUE(writer);
  const QStringList arguments = {"compact", folders.dataFolder};
  const qint64 duration = workTime(arguments, "started", "done");
  killAtRandom(arguments, "started", duration, [] {}, [&](const KillRun&) {
    prompt.clear();
    EXPECT_TRUE(nextStartOpens()) << messages().join('\n').toStdString();
    expectSound();
    // The writer's own journal comes and goes with each consultant it adds.
    EXPECT_EQ(leftovers().filter(QRegularExpression("^(?!users\\.mdb-journal$)")), QStringList());
  });
  killNow(*writer);
  const QByteArray output = takeOutput(*writer);
  const QMap<QString, qint64> added = addedConsultants(output);
  EXPECT_GT(added.size(), 0);
  QMap<QString, qint64> stored;
  for (const ConsultantRow& row : UsersDb(folders.programFolder).consultants()) stored.insert(row.name, row.key);
  for (auto it = added.begin(); it != added.end(); ++it) EXPECT_EQ(stored.value(it.key()), it.value()) << it.key().toStdString();
  // One the writer was told it could not add (the file busy past the wait) is not there.
  for (const auto& [name, reason] : failedConsultants(output)) {
    EXPECT_FALSE(stored.contains(name)) << name.toStdString() << ": " << reason.toStdString();
  }
  // Besides Alice, at most the one that was on its way when the writer was killed.
  QStringList unreported;
  for (auto it = stored.begin(); it != stored.end(); ++it) {
    if (!added.contains(it.key())) unreported << it.key();
  }
  EXPECT_LE(stored.size(), added.size() + 2) << "stored, never reported: " << unreported.join(' ').toStdString();
}

// The data folder on a small volume of its own when the system lets the test mount one (a real
// full disk); otherwise the helper cuts the journal's growth short with a file size limit.
class FullDiskKill : public KillAtRandom {
 protected:
  void SetUp() override {
    const QString small = makeFolder("small");
    if (mountSmallVolume(small, 8 * 1024 * 1024)) {
      mounted = small;
      folders.dataFolder = small;
    }
    KillAtRandom::SetUp();
  }
  void TearDown() override {
    if (!mounted.isEmpty()) unmountSmallVolume(mounted);
  }
  QString way() const { return mounted.isEmpty() ? QStringLiteral("limit") : QStringLiteral("volume"); }
  QString filler() const { return QDir(folders.dataFolder).filePath("filler"); }

  QString mounted;
};

TEST_F(FullDiskKill, KilledAnywhereAroundAnAppendAFullDiskCutShortNoConfirmedChangeIsLost) {
  // Regression: a change that failed on a full disk left part of its line in the journal; the next
  // change, appended to it, was accepted and then lost at the next start ("1 line could not be read").
  keep();
  const QStringList arguments = {"bookfull", folders.dataFolder, "12", way()};
  const qint64 duration = workTime(arguments, "confirmed 1\n", "booked");
  const auto reset = [this] {
    QFile::remove(filler());
    backToPristine();
  };
  reset();
  killAtRandom(arguments, "confirmed 1\n", duration, reset, [&](const KillRun& run) {
    const QByteArray output = "confirmed 1\n" + run.output;
    SCOPED_TRACE(way().toStdString() + ": " + output.toStdString());
    // The space comes back before the next start, as the office frees it.
    QFile::remove(filler());
    prompt.clear();
    EXPECT_TRUE(nextStartOpens()) << messages().join('\n').toStdString();
    EXPECT_EQ(messages().filter("could not be read"), QStringList());
    const int confirmed = lastConfirmed(output);
    const bool failed = output.contains("failed 6\n");
    QMap<QString, int> counts = bookings();
    // Booking 6 was told it could not be kept: never stored with its subject. Only its add, made
    // before the disk filled, may come back (without a subject).
    EXPECT_FALSE(output.contains("confirmed 6\n"));
    EXPECT_EQ(counts.take("booking 6"), 0);
    const int first = counts.take("booking 1"), edited = counts.take("edited after the disk was freed");
    EXPECT_EQ(first + edited, 1);
    if (output.contains("edit confirmed")) {
      EXPECT_EQ(edited, 1);
    }
    for (int n = 2; n <= confirmed; ++n) {
      if (n != 6) {
        EXPECT_EQ(counts.take(QStringLiteral("booking %1").arg(n)), 1) << n;
      }
    }
    // On its way at the kill: the booking after the last one confirmed or refused, or its add alone.
    const int settled = failed ? qMax(confirmed, 6) : confirmed;
    EXPECT_LE(counts.take(QStringLiteral("booking %1").arg(settled + 1)) + counts.take(QString()), failed ? 2 : 1);
    EXPECT_TRUE(counts.isEmpty()) << QStringList(counts.keys()).join(", ").toStdString();
    expectSound();
    EXPECT_EQ(leftovers(), QStringList());
  });
}

}  // namespace
