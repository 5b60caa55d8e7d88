#include "kestavo/backup/BackupRestore.h"
#include "kestavo/backup/DatabaseCopy.h"
#include "kestavo/backup/Maintenance.h"
#include "kestavo/backup/WorkPlan.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/StorageErrors.h"
#include "kestavo/data/UsersDb.h"
#include <QLocale>
#include <map>
#include <optional>
#include "kestavo/tests/support/KestavoFixture.h"
#include "kestavo/tests/support/SqliteOpenHook.h"
#include "kestavo/tests/support/WriterTable.h"

using namespace kestavo;

namespace {

class BackupRestore : public KestavoFixture {
 protected:
  void SetUp() override {
    makeDatabases();
    UsersDb(folders.programFolder).addConsultant("Alice");
    target = makeFolder("stick");
  }
  QString targetFile(DbKind kind) const { return dbPath(target, kind); }
  // A folder holding a backup whose consultants are the given one.
  QString backupWith(const QString& consultant) {
    const QString folder = makeFolder("backup-" + consultant);
    for (DbKind kind : allDatabases()) ensureDatabase(folder, kind);
    UsersDb(folder).addConsultant(consultant);
    return folder;
  }
  static QStringList consultantsIn(const QString& folder) {
    QStringList names;
    for (const ConsultantRow& c : UsersDb(folder).consultants()) names << c.name;
    return names;
  }
  QStringList dataFiles() const { return QDir(folders.dataFolder).entryList(QDir::Files | QDir::Hidden); }

  QString target;
  int reloads = 0;
  std::function<void()> reload = [this] { ++reloads; };
};

TEST_F(BackupRestore, ABackupToAnEmptyFolderCopiesTheFourDatabases) {
  EXPECT_TRUE(RunBackup(folders, target));
  EXPECT_EQ(messages(), QStringList{"Backup Completed"});
  for (DbKind kind : allDatabases()) EXPECT_EQ(whyNotOurs(targetFile(kind), kind, true), std::nullopt);
  EXPECT_EQ(consultantsIn(target), QStringList{"Alice"});
  EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(BackupRestore, ABackupOverAnOlderOneAsksAndReportsNotCopiedAfterNoOrCancel) {
  ASSERT_TRUE(RunBackup(folders, target));
  UsersDb(folders.programFolder).addConsultant("Bob");
  for (mv::PromptResult answer : {mv::prNo, mv::prCancel}) {
    prompt.clear();
    prompt.answer(answer);
    EXPECT_FALSE(RunBackup(folders, target));
    EXPECT_EQ(messages(), (QStringList{"Do you wish to replace the existing backup files for the schedule?",
                                       "The backup files were not copied."}));
    EXPECT_EQ(prompt.asked()[0].request.flags, mv::pbYesNoCancel | mv::piCritical);
    EXPECT_EQ(consultantsIn(target), QStringList{"Alice"});
  }
  prompt.clear();
  prompt.answer(mv::prYes);
  EXPECT_TRUE(RunBackup(folders, target));
  EXPECT_EQ(consultantsIn(target), (QStringList{"Alice", "Bob"}));
  EXPECT_EQ(messages().last(), "Backup Completed");
}

TEST_F(BackupRestore, ABackupIntoTheDataFolderItselfIsNoBackupAndSaysSo) {
  for (const QString& destination : {folders.dataFolder, folders.dataFolder + "/", folders.dataFolder + "/../data"}) {
    SCOPED_TRACE(destination.toStdString());
    prompt.clear();
    EXPECT_FALSE(RunBackup(folders, destination));
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith("The backup files were not copied:"));
    EXPECT_FALSE(messages().contains("Backup Completed"));
    EXPECT_EQ(prompt.lastMessage().icon(), mv::piExclamation);
  }
}

TEST_F(BackupRestore, AnyOldBackupFileMakesTheBackupAsk) {
  // Without the question the old schedule.mdb would stay beside today's proposals.
  writeText(targetFile(DbKind::Schedule), "old");
  prompt.answer(mv::prNo);
  EXPECT_FALSE(RunBackup(folders, target));
  EXPECT_EQ(bytes(targetFile(DbKind::Schedule)), "old");
  EXPECT_FALSE(QFile::exists(targetFile(DbKind::Appoint)));
}

TEST_F(BackupRestore, ABackupTooLargeForTheTargetAsksAndCancelCopiesNothing) {
  FakeStorage full(10);
  ScopedStorageProbe probe(&full);
  prompt.answer(mv::prCancel);
  EXPECT_FALSE(RunBackup(folders, target));
  EXPECT_EQ(messages(), (QStringList{"Disk Full, Please insert a new disk.", "The backup files were not copied."}));
  EXPECT_EQ(full.asked, QStringList{target});
  EXPECT_TRUE(QDir(target).isEmpty());
}

TEST_F(BackupRestore, ABackupThatFailsSaysWhy) {
  writeText(programFile(DbKind::Users), "broken");
  EXPECT_FALSE(RunBackup(folders, target));
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.contains(programFile(DbKind::Users))) << prompt.lastMessage().text.toStdString();
  EXPECT_TRUE(QDir(target).isEmpty());

  prompt.clear();
  QFile::remove(programFile(DbKind::Users));
  ensureDatabase(folders.programFolder, DbKind::Users);
  EXPECT_FALSE(RunBackup(folders, tempPath("no such folder")));
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.startsWith("The backup files were not copied"));
}

TEST_F(BackupRestore, AGoodRestoreReplacesTheDataFilesAndLeavesNoBakFilesBehind) {
  // Regression: the replaced files stayed as <name>.bak beside the restored ones, mentioned nowhere.
  const QString source = backupWith("Zed");
  prompt.answer(mv::prYes);
  EXPECT_TRUE(RunRestore(folders, source, reload));
  EXPECT_EQ(messages(), (QStringList{"Do you wish to replace the existing data files for the schedule?",
                                     "Restore Completed"}));
  EXPECT_EQ(consultantsIn(folders.programFolder), QStringList{"Zed"});
  EXPECT_EQ(reloads, 1);
  for (DbKind kind : allDatabases()) {
    for (const char* kept : {".bak", ".before-restore.bak"}) {
      EXPECT_FALSE(durable::exists(inUsePath(folders, kind) + kept)) << dbSpec(kind).fileName.toStdString() << kept;
    }
  }
  // appoint, schedule and exportsl, and the data folder's own users.mdb.
  EXPECT_EQ(dataFiles().size(), 4) << dataFiles().join(' ').toStdString();
}

TEST_F(BackupRestore, ARestoreKeepsTheDamagedFileRepairSaidItKeeps) {
  // Regression: Repair kept the damaged schedule.mdb as schedule.mdb.bak and said so; the next
  // restore removed it.
  const QString schedule = dataFile(DbKind::Schedule);
  sql(schedule, "INSERT INTO schedule (StartDate, StartTime, Length, roomname, Subject) "
                "VALUES ('2024-03-06', '09:00', 30, 'Alice', 'Mary Smith')");
  // The index's first page spoiled: the rows are all there.
  spoilIndex(schedule, "schedule_startdate");
  const QByteArray damaged = bytes(schedule);
  ASSERT_EQ(repairDatabase(schedule, DbKind::Schedule).state, RepairOutcome::Repaired);
  ASSERT_EQ(bytes(schedule + ".bak"), damaged);

  prompt.answer(mv::prYes);
  ASSERT_TRUE(RunRestore(folders, backupWith("Zed"), reload));
  EXPECT_EQ(bytes(schedule + ".bak"), damaged);
  EXPECT_EQ(sqlValue(schedule, "SELECT count(*) FROM schedule").toInt(), 0) << "the backup's schedule is in use";
  EXPECT_EQ(dataFiles(), (QStringList{"appoint.mdb", "exportsl.mdb", "schedule.mdb", "schedule.mdb.bak", "users.mdb"}));
}

TEST_F(BackupRestore, ARestoreFromAFolderWithANonDatabaseAppointCopiesNothingAndSaysWhy) {
  const QString source = backupWith("Zed");
  writeText(dbPath(source, DbKind::Appoint), "This is a letter, not a database.");
  const QStringList before = dataFiles();
  const QByteArray users = bytes(programFile(DbKind::Users));
  EXPECT_FALSE(RunRestore(folders, source, reload));
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.startsWith("Nothing was restored: appoint.mdb in")) << prompt.lastMessage().text.toStdString();
  EXPECT_EQ(dataFiles(), before);
  EXPECT_EQ(bytes(programFile(DbKind::Users)), users);
  EXPECT_EQ(reloads, 0);
}

TEST_F(BackupRestore, ARestoreChecksEveryFileBeforeCopyingAny) {
  struct Case {
    const char* what;
    std::function<void(const QString&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"exportsl.mdb missing", [](const QString& s) { QFile::remove(dbPath(s, DbKind::Exportsl)); },
       "Please locate exportsl.mdb file"},
      {"users.mdb missing", [](const QString& s) { QFile::remove(dbPath(s, DbKind::Users)); },
       "Please locate users.mdb file"},
      {"schedule.mdb of another program",
       [](const QString& s) {
         QFile::remove(dbPath(s, DbKind::Schedule));
         SqliteFile f(dbPath(s, DbKind::Schedule), SqliteFile::Access::Create);
         f.run("CREATE TABLE photos (name TEXT)", {}, "test");
       },
       "Nothing was restored: schedule.mdb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompt.clear();
    const QString source = backupWith(QString::fromLatin1(c.what).section(' ', 0, 0).remove('.'));
    c.spoil(source);
    const QStringList before = dataFiles();
    EXPECT_FALSE(RunRestore(folders, source, reload));
    ASSERT_EQ(prompt.messageCount(), 1);
    EXPECT_TRUE(prompt.lastMessage().text.startsWith(QLatin1String(c.message))) << prompt.lastMessage().text.toStdString();
    EXPECT_EQ(dataFiles(), before);
  }
}

TEST_F(BackupRestore, AnsweringNoRestoresNothingNotEvenTheUsers) {
  const QString source = backupWith("Zed");
  const QByteArray users = bytes(programFile(DbKind::Users));
  prompt.answer(mv::prNo);
  EXPECT_FALSE(RunRestore(folders, source, reload));
  EXPECT_EQ(bytes(programFile(DbKind::Users)), users);
  EXPECT_EQ(messages().last(), "Nothing was restored: the data files were kept as they are.");
  EXPECT_EQ(reloads, 0);

  prompt.clear();
  prompt.answer(mv::prCancel);
  EXPECT_FALSE(RunRestore(folders, source, reload));
  EXPECT_EQ(messages(), QStringList{"Do you wish to replace the existing data files for the schedule?"});
  EXPECT_EQ(bytes(programFile(DbKind::Users)), users);
}

TEST_F(BackupRestore, ARestoreMeasuresTheDataFolderAndCancelRestoresNothing) {
  const QString source = backupWith("Zed");
  const QByteArray appoint = bytes(dataFile(DbKind::Appoint));
  FakeStorage full(10);
  ScopedStorageProbe probe(&full);
  prompt.answer(mv::prYes);
  prompt.answer(mv::prOK);      // appoint.mdb: copy all the same
  prompt.answer(mv::prCancel);  // exportsl.mdb: stop
  EXPECT_FALSE(RunRestore(folders, source, reload));
  EXPECT_EQ(full.asked, (QStringList{folders.dataFolder, folders.dataFolder}));
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(messages().last(), "The restore was stopped. Nothing was restored.");
  // All four or none: the appoint.mdb already copied is not put in place alone.
  EXPECT_EQ(bytes(dataFile(DbKind::Appoint)), appoint);
  EXPECT_EQ(consultantsIn(folders.programFolder), QStringList{"Alice"});
  EXPECT_FALSE(messages().contains("Restore Completed"));
}

TEST_F(BackupRestore, ARestoreIntoAFolderWithoutProposalsCopiesTheDatabasesAndTheOlderExtras) {
  const QString source = backupWith("Zed");
  writeText(QDir(source).filePath("picture.mdb"), "pictures");
  writeText(QDir(source).filePath("company.mdb"), "company");
  writeText(QDir(folders.dataFolder).filePath("picture.mdb"), "our own pictures");
  QFile::remove(dataFile(DbKind::Appoint));
  EXPECT_TRUE(RunRestore(folders, source, reload));
  EXPECT_EQ(messages(), QStringList{"Restore Completed"});
  EXPECT_EQ(consultantsIn(folders.programFolder), QStringList{"Zed"});
  EXPECT_EQ(whyNotOurs(dataFile(DbKind::Appoint), DbKind::Appoint, true), std::nullopt);
  EXPECT_EQ(bytes(QDir(folders.dataFolder).filePath("picture.mdb")), "our own pictures");
  EXPECT_EQ(bytes(QDir(folders.dataFolder).filePath("Company.mdb")), "company");
}

// A folder standing under the backup's exportsl.mdb, the last file put in place: "The backup was not
// completed" came after appoint, schedule and users.mdb were already replaced, with a staged copy
// and a work plan left that made every later start fail. Every destination is looked at before
// anything is copied: nothing is replaced, and nothing is left behind.
TEST_F(BackupRestore, ABackupWhoseLastFileCannotBeReplacedReplacesNoneAndLeavesNothingBehind) {
  ASSERT_TRUE(RunBackup(folders, target));
  UsersDb(folders.programFolder).addConsultant("Bob");
  const QString last = targetFile(DbKind::Exportsl);
  ASSERT_EQ(allDatabases().last(), DbKind::Exportsl);
  ASSERT_TRUE(QFile::remove(last) && QDir().mkdir(last));
  std::map<DbKind, std::pair<std::optional<std::pair<mode_t, ino_t>>, QByteArray>> before;
  for (DbKind kind : allDatabases()) before[kind] = {OutputNames::identity(targetFile(kind)), bytes(targetFile(kind))};
  prompt.clear();
  prompt.answer(mv::prYes);
  EXPECT_FALSE(RunBackup(folders, target));
  ASSERT_FALSE(messages().isEmpty());
  EXPECT_TRUE(messages().last().contains(last)) << messages().join('\n').toStdString();
  EXPECT_TRUE(messages().last().contains("it is a folder")) << messages().join('\n').toStdString();
  EXPECT_FALSE(messages().contains("Backup Completed"));
  for (DbKind kind : allDatabases()) {
    SCOPED_TRACE(dbSpec(kind).fileName.toStdString());
    EXPECT_EQ(OutputNames::identity(targetFile(kind)), before[kind].first);
    EXPECT_EQ(bytes(targetFile(kind)), before[kind].second);
  }
  EXPECT_EQ(consultantsIn(target), QStringList{"Alice"});
  EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);
  EXPECT_FALSE(durable::exists(QDir(folders.dataFolder).filePath(WorkPlan::fileName())));
}

// A link, a pipe, a device or a socket under a backup's or a restore's file was replaced and
// "Backup Completed" or "Restore Completed" said, the copy taking the mode of what stood there (a
// link gave 0777 customer data). Each row of the table is refused before anything is copied,
// naming the file and why, or written as a plain file whose rights others never get.
TEST_F(BackupRestore, ABackupAndARestoreWriteOnlyAFreeNameOrAPlainFileThatOthersCannotRead) {
  const QString source = backupWith("Zed");
  // Rows written as "nobody" reach the program's own folders as the office does.
  openToEveryone(temp_.path());
  {
    SCOPED_TRACE("backup");
    // An older backup beside each row's file, which a backup replaces.
    OutputNames names(mv::files::Permissions::Confidential, "appoint.mdb", [](const QString& folder) {
      for (DbKind kind : allDatabases())
        if (kind != DbKind::Appoint) writeText(dbPath(folder, kind), "an older backup");
      openToEveryone(folder);
    });
    expectDiskFullAsKestavoSaysIt(names);
    checkKestavoWriter(names, [&](const QString& path) { return RunBackup(folders, QFileInfo(path).path()); },
                       {"Backup Completed", "Do you wish to replace the existing backup files"});
  }
  SCOPED_TRACE("restore");
  // The data folder of each row holds the other databases and is its program folder too, so a row
  // written as "nobody" finds a users.mdb it may replace; the full disk leaves room for the work
  // plan, not for the copy.
  OutputNames names(
      mv::files::Permissions::Confidential, "appoint.mdb",
      [](const QString& folder) {
        for (DbKind kind : allDatabases())
          if (kind != DbKind::Appoint) ensureDatabase(folder, kind);
        openToEveryone(folder);
      },
      8 * 1024);
  expectDiskFullAsKestavoSaysIt(names);
  checkKestavoWriter(
      names,
      [&](const QString& path) {
        const AppFolders into{QFileInfo(path).path(), QFileInfo(path).path()};
        return RunRestore(into, source);
      },
      {"Restore Completed", "Do you wish to replace the existing data files"});
}

// Free space without end; the backup's folder is swapped for a link to another folder the first
// time the backup asks about it, after it opened the folder and before it copies the databases.
class SwappingStorage : public StorageProbe {
 public:
  SwappingStorage(QString folder, QString moved, QString elsewhere)
      : folder_(std::move(folder)), moved_(std::move(moved)), elsewhere_(std::move(elsewhere)) {}
  qint64 bytesAvailable(const QString&) const override {
    if (!swapped) swapped = QDir().rename(folder_, moved_) && QFile::link(elsewhere_, folder_);
    return qint64(1) << 40;
  }
  mutable bool swapped = false;

 private:
  QString folder_, moved_, elsewhere_;
};

// The backup's copies (appoint.mdb.copying...) were made by a path through the backup folder's
// name, SQLite's included: with the folder swapped for a link while they were made, whole copies
// of the customer data went to the link's target. They are made through the folder the backup
// opened, also when the swap comes after SQLite worked out a copy's name and right before it opens
// the file by it: nothing reaches the link's target, no file of a copy is open to others, the
// backup says its folder was moved, and the staged copies go again, through that folder.
TEST_F(BackupRestore, ABackupWhoseFolderIsSwappedForALinkDuringTheCopiesLeavesNothingAnywhere) {
  enum class Moment { SpaceAskedFor, SqliteOpensACopy };
  const std::pair<Moment, const char*> moments[] = {{Moment::SpaceAskedFor, "once the backup asks for free space"},
                                                    {Moment::SqliteOpensACopy, "as SQLite opens the first copy"}};
  for (const auto& [moment, when] : moments) {
    SCOPED_TRACE(when);
    prompt.clear();
    const QString folder = makeFolder(QStringLiteral("stick %1").arg(int(moment)));
    const QString moved = folder + "-moved";
    const QString elsewhere = makeFolder(QStringLiteral("elsewhere %1").arg(int(moment)));
    if (moment == Moment::SpaceAskedFor) {
      SwappingStorage storage(folder, moved, elsewhere);
      ScopedStorageProbe probe(&storage);
      EXPECT_FALSE(RunBackup(folders, folder));
      ASSERT_TRUE(storage.swapped);
    } else {
      bool swapped = false;
      const SqliteOpenHook hook([&] { swapped = QDir().rename(folder, moved) && QFile::link(elsewhere, folder); });
      EXPECT_FALSE(RunBackup(folders, folder));
      ASSERT_TRUE(swapped);
      EXPECT_FALSE(hook.opened().empty());
      for (const SqliteOpenHook::Opened& file : hook.opened()) {
        EXPECT_EQ(file.mode & 077, 0u) << file.name.toStdString() << " " << std::oct << file.mode;
      }
    }
    const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    EXPECT_EQ(QDir(elsewhere).entryList(all), QStringList());
    EXPECT_EQ(QDir(moved).entryList(all), QStringList());
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().contains("its folder was moved or replaced")) << messages().join('\n').toStdString();
    EXPECT_FALSE(messages().contains("Backup Completed"));
    EXPECT_FALSE(durable::exists(QDir(folders.dataFolder).filePath(WorkPlan::fileName())));
  }
}

TEST_F(BackupRestore, TheBackupCarriesTheConsultantsInUse) {
  // Regression: the backup took the data folder's empty users.mdb, not the program folder's one
  // that holds the consultants.
  ASSERT_TRUE(RunBackup(folders, target));
  EXPECT_EQ(consultantsIn(target), QStringList{"Alice"});
}

TEST_F(BackupRestore, EveryFileWrittenIsPrivate) {
  // Regression: compaction wrote the new databases readable by everybody.
  const QString source = backupWith("Zed");
  for (DbKind kind : allDatabases()) QFile::setPermissions(dbPath(source, kind), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  struct Step {
    const char* what;
    std::function<void()> run;
    QStringList folders;
  };
  const Step steps[] = {
      {"compaction", [this] { compactDatabases(folders); }, {folders.dataFolder, folders.programFolder}},
      {"backup", [this] { ASSERT_TRUE(RunBackup(folders, target)); }, {target}},
      {"restore",
       [&] {
         prompt.answer(mv::prYes);
         ASSERT_TRUE(RunRestore(folders, source));
       },
       {folders.dataFolder, folders.programFolder}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    prompt.clear();
    step.run();
    for (const QString& folder : step.folders) {
      for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        EXPECT_EQ(durable::modeOf(QDir(folder).filePath(name)), 0600) << name.toStdString();
      }
    }
  }
}

TEST_F(BackupRestore, AFileTheOfficeMadeReadableForOthersKeepsItsMode) {
  QFile::setPermissions(dataFile(DbKind::Appoint), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  compactDatabases(folders);
  EXPECT_EQ(durable::modeOf(dataFile(DbKind::Appoint)), 0640);
}

TEST_F(BackupRestore, AFullDiskDuringACopyAsksWithTheFileAndTheFreeSpaceAndOkTriesAgain) {
  // Regression: a full disk during a copy was reported as an unknown error.
  FakeStorage free(123456);
  ScopedStorageProbe probe(&free);
  int failures = 2;
  const QString file = tempPath("file.mdb");
  prompt.answer(mv::prOK);
  const bool done = retryingWhenFull(file, target, [&] {
    if (failures-- > 0) {
      // What SQLite reports when the volume has no room left.
      SqliteFile db(dataFile(DbKind::Appoint));
      db.run("PRAGMA max_page_count = 1", {}, "test");
      db.run("INSERT INTO proposal (name, insnotes) VALUES ('x', hex(randomblob(100000)))", {}, "test");
    }
  });
  EXPECT_TRUE(done);
  ASSERT_EQ(prompt.messageCount(), 2);
  const QString text = prompt.lastMessage().text;
  EXPECT_TRUE(text.startsWith("Disk Full, Please insert a new disk.\r\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("File: " + file)) << text.toStdString();
  EXPECT_TRUE(text.contains("Free space in " + target + ": " + QLocale().formattedDataSize(123456)))
      << text.toStdString();
  EXPECT_EQ(prompt.lastMessage().flags, mv::pbOKCancel | mv::piCritical);

  prompt.clear();
  prompt.answer(mv::prCancel);
  EXPECT_FALSE(retryingWhenFull(file, target, [] { throw DiskFullError("f", "s", "full"); }));
  EXPECT_EQ(prompt.messageCount(), 1);
}

TEST_F(BackupRestore, ABackupRestoredOnAFreshMachineShowsTheConsultantsAndTheirAppointments) {
  QList<AppointmentRow> rows(1);
  rows[0].startDate = QDate(2024, 3, 6);
  rows[0].startTime = QTime(9, 0);
  rows[0].length = 30;
  rows[0].roomname = "Alice";
  rows[0].subject = "Mary Smith";
  ScheduleDb(folders.dataFolder).store(rows);
  ASSERT_TRUE(RunBackup(folders, target));

  // Another machine: nothing of the old program folder, an empty data folder.
  AppFolders fresh{makeFolder("fresh-program"), makeFolder("fresh-data")};
  for (DbKind kind : {DbKind::Users, DbKind::Schedule}) ensureDatabase(fresh.programFolder, kind);
  for (DbKind kind : allDatabases()) ensureDatabase(fresh.dataFolder, kind);
  prompt.clear();
  prompt.answer(mv::prYes);
  ASSERT_TRUE(RunRestore(fresh, target));
  EXPECT_EQ(consultantsIn(fresh.programFolder), QStringList{"Alice"});
  const QList<AppointmentRow> restored = ScheduleDb(fresh.dataFolder).loadRange(QDate(2024, 3, 6), QDate(2024, 3, 6));
  ASSERT_EQ(restored.size(), 1);
  EXPECT_EQ(restored[0].subject, "Mary Smith");
  EXPECT_EQ(restored[0].roomname, "Alice");
}

}  // namespace
