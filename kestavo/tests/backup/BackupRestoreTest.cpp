#include "kestavo/backup/BackupRestore.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/tests/support/KestavoFixture.h"

using namespace kestavo;

namespace {

class BackupRestore : public KestavoFixture {
 protected:
  void SetUp() override {
    makeDatabases();
    UsersDb(folders.dataFolder).addConsultant("Alice");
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
  EXPECT_TRUE(RunBackup(folders.dataFolder, target));
  EXPECT_EQ(messages(), QStringList{"Backup Completed"});
  for (DbKind kind : allDatabases()) EXPECT_EQ(bytes(targetFile(kind)), bytes(dataFile(kind)));
  EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(BackupRestore, ABackupOverAnOlderOneAsksAndReportsNotCopiedAfterNoOrCancel) {
  ASSERT_TRUE(RunBackup(folders.dataFolder, target));
  UsersDb(folders.dataFolder).addConsultant("Bob");
  for (mv::PromptResult answer : {mv::prNo, mv::prCancel}) {
    prompt.clear();
    prompt.answer(answer);
    EXPECT_FALSE(RunBackup(folders.dataFolder, target));
    EXPECT_EQ(messages(), (QStringList{"Do you wish to replace the existing backup files for the schedule?",
                                       "The backup files were not copied."}));
    EXPECT_EQ(prompt.asked()[0].request.flags, mv::pbYesNoCancel | mv::piCritical);
    EXPECT_EQ(consultantsIn(target), QStringList{"Alice"});
  }
  prompt.clear();
  prompt.answer(mv::prYes);
  EXPECT_TRUE(RunBackup(folders.dataFolder, target));
  EXPECT_EQ(consultantsIn(target), (QStringList{"Alice", "Bob"}));
  EXPECT_EQ(messages().last(), "Backup Completed");
}

TEST_F(BackupRestore, ABackupIntoTheDataFolderItselfIsNoBackupAndSaysSo) {
  for (const QString& destination : {folders.dataFolder, folders.dataFolder + "/", folders.dataFolder + "/../data"}) {
    SCOPED_TRACE(destination.toStdString());
    prompt.clear();
    EXPECT_FALSE(RunBackup(folders.dataFolder, destination));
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
  EXPECT_FALSE(RunBackup(folders.dataFolder, target));
  EXPECT_EQ(bytes(targetFile(DbKind::Schedule)), "old");
  EXPECT_FALSE(QFile::exists(targetFile(DbKind::Appoint)));
}

TEST_F(BackupRestore, ABackupTooLargeForTheTargetAsksAndCancelCopiesNothing) {
  FakeStorage full(10);
  ScopedStorageProbe probe(&full);
  prompt.answer(mv::prCancel);
  EXPECT_FALSE(RunBackup(folders.dataFolder, target));
  EXPECT_EQ(messages(), (QStringList{"Disk Full, Please insert a new disk.", "The backup files were not copied."}));
  EXPECT_EQ(full.asked, QStringList{target});
  EXPECT_TRUE(QDir(target).isEmpty());
}

TEST_F(BackupRestore, ABackupThatFailsSaysWhy) {
  writeText(dataFile(DbKind::Users), "broken");
  EXPECT_FALSE(RunBackup(folders.dataFolder, target));
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.contains(dataFile(DbKind::Users))) << prompt.lastMessage().text.toStdString();
  EXPECT_TRUE(QDir(target).isEmpty());

  prompt.clear();
  QFile::remove(dataFile(DbKind::Users));
  ensureDatabase(folders.dataFolder, DbKind::Users);
  EXPECT_FALSE(RunBackup(folders.dataFolder, tempPath("no such folder")));
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.startsWith("The backup files were not copied"));
}

TEST_F(BackupRestore, AGoodRestoreReplacesTheDataFilesAndKeepsTheOldOnesAsBak) {
  const QString source = backupWith("Zed");
  prompt.answer(mv::prYes);
  EXPECT_TRUE(RunRestore(folders.dataFolder, source, reload));
  EXPECT_EQ(messages(), (QStringList{"Do you wish to replace the existing data files for the schedule?",
                                     "Restore Completed"}));
  EXPECT_EQ(consultantsIn(folders.dataFolder), QStringList{"Zed"});
  EXPECT_EQ(reloads, 1);
  for (DbKind kind : allDatabases()) {
    EXPECT_TRUE(QFile::exists(dataFile(kind) + ".bak")) << dbSpec(kind).fileName.toStdString();
  }
  EXPECT_EQ(dataFiles().size(), 8) << dataFiles().join(' ').toStdString();
  QFile::remove(dataFile(DbKind::Users));
  QFile::rename(dataFile(DbKind::Users) + ".bak", dataFile(DbKind::Users));
  EXPECT_EQ(consultantsIn(folders.dataFolder), QStringList{"Alice"});
}

TEST_F(BackupRestore, ARestoreFromAFolderWithANonDatabaseAppointCopiesNothingAndSaysWhy) {
  const QString source = backupWith("Zed");
  writeText(dbPath(source, DbKind::Appoint), "This is a letter, not a database.");
  const QStringList before = dataFiles();
  const QByteArray users = bytes(dataFile(DbKind::Users));
  EXPECT_FALSE(RunRestore(folders.dataFolder, source, reload));
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.startsWith("Nothing was restored: appoint.mdb in")) << prompt.lastMessage().text.toStdString();
  EXPECT_EQ(dataFiles(), before);
  EXPECT_EQ(bytes(dataFile(DbKind::Users)), users);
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
    EXPECT_FALSE(RunRestore(folders.dataFolder, source, reload));
    ASSERT_EQ(prompt.messageCount(), 1);
    EXPECT_TRUE(prompt.lastMessage().text.startsWith(QLatin1String(c.message))) << prompt.lastMessage().text.toStdString();
    EXPECT_EQ(dataFiles(), before);
  }
}

TEST_F(BackupRestore, AnsweringNoRestoresNothingNotEvenTheUsers) {
  const QString source = backupWith("Zed");
  const QByteArray users = bytes(dataFile(DbKind::Users));
  prompt.answer(mv::prNo);
  EXPECT_FALSE(RunRestore(folders.dataFolder, source, reload));
  EXPECT_EQ(bytes(dataFile(DbKind::Users)), users);
  EXPECT_EQ(messages().last(), "Nothing was restored: the data files were kept as they are.");
  EXPECT_EQ(reloads, 0);

  prompt.clear();
  prompt.answer(mv::prCancel);
  EXPECT_FALSE(RunRestore(folders.dataFolder, source, reload));
  EXPECT_EQ(messages(), QStringList{"Do you wish to replace the existing data files for the schedule?"});
  EXPECT_EQ(bytes(dataFile(DbKind::Users)), users);
}

TEST_F(BackupRestore, ARestoreMeasuresTheDataFolderAndCancelEndsIt) {
  const QString source = backupWith("Zed");
  FakeStorage full(10);
  ScopedStorageProbe probe(&full);
  prompt.answer(mv::prYes);
  prompt.answer(mv::prOK);      // appoint.mdb: copy all the same
  prompt.answer(mv::prCancel);  // exportsl.mdb: stop
  EXPECT_TRUE(RunRestore(folders.dataFolder, source, reload));
  EXPECT_EQ(full.asked, (QStringList{folders.dataFolder, folders.dataFolder}));
  EXPECT_EQ(reloads, 1) << "appoint.mdb was restored";
  EXPECT_TRUE(messages().last().startsWith("The restore was stopped.")) << messages().last().toStdString();
  EXPECT_TRUE(messages().last().contains("appoint.mdb"));
  EXPECT_FALSE(messages().contains("Restore Completed"));
  EXPECT_EQ(consultantsIn(folders.dataFolder), QStringList{"Alice"}) << "users.mdb was not reached";
}

TEST_F(BackupRestore, ARestoreIntoAFolderWithoutProposalsCopiesTheDatabasesAndTheOlderExtras) {
  const QString source = backupWith("Zed");
  writeText(QDir(source).filePath("picture.mdb"), "pictures");
  writeText(QDir(source).filePath("company.mdb"), "company");
  writeText(QDir(folders.dataFolder).filePath("picture.mdb"), "our own pictures");
  QFile::remove(dataFile(DbKind::Appoint));
  EXPECT_TRUE(RunRestore(folders.dataFolder, source, reload));
  EXPECT_EQ(messages(), QStringList{"Restore Completed"});
  EXPECT_EQ(consultantsIn(folders.dataFolder), QStringList{"Zed"});
  EXPECT_EQ(whyNotOurs(dataFile(DbKind::Appoint), DbKind::Appoint, true), std::nullopt);
  EXPECT_EQ(bytes(QDir(folders.dataFolder).filePath("picture.mdb")), "our own pictures");
  EXPECT_EQ(bytes(QDir(folders.dataFolder).filePath("Company.mdb")), "company");
}

}  // namespace
