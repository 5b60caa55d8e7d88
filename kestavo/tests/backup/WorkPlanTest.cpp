/*
 * Checks that replacing several databases is either completed or undone when it is cut short. A
 * WorkPlan records in a file which staged copy belongs to which target, swap() puts the copies in
 * place, and finishInterrupted() settles at the next start whatever a killed run left. No process
 * is killed here: the tests put the staged copies and the plan file on disk as a kill would leave
 * them. The plan has to be recorded before the copies are made.
 */
#include "kestavo/backup/DatabaseCopy.h"
#include "kestavo/backup/WorkPlan.h"
#include "kestavo/data/DurableFile.h"
#include "kestavo/data/StepError.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/tests/support/KestavoFixture.h"

using namespace kestavo;

namespace {

class WorkPlanTest : public KestavoFixture {
 protected:
  void SetUp() override { makeDatabases(); }
  // Many of the leftover names start with a dot, so hidden files must be listed too.
  QStringList filesIn(const QString& folder) const {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }
};

TEST_F(WorkPlanTest, TheNextStartRemovesWhatAKillLeftAndNothingElse) {
  const QStringList ours = {"newappoint.mdb", "newappoint.mdb-journal", "appoint.mdb.restoring",
                            "schedule.mdb.restoring-journal", "repairexportsl.mdb", "exportsl.mdb.tmp-a1B2c3",
                            "appoint.mdb.bak.tmp-Zz9yX8", "appoint.mdb.2.bak.tmp-Xx8wV7", "picture.mdb.tmp-q1w2e3",
                            "kestavo.work.tmp-abcdef", "schedule.recovery.tmp-Qw3rTy", ".kestavo.work.a1b2c3",
                            ".schedule.recovery.q1w2e3", ".customer.unsaved.z9y8x7", ".repairexportsl.mdb.a1b2c3",
                            ".appoint.mdb.bak.k3j4h5", ".appoint.mdb.2.bak.m5n6b7", ".picture.mdb.q9w8e7"};
  for (const QString& name : ours) writeText(QDir(folders.dataFolder).filePath(name), "left over");
  writeText(QDir(folders.programFolder).filePath("users.mdb.restoring"), "left over");
  // Near misses of the names above. "newsletter.mdb" starts with "new" but no database name
  // follows, and "toolong" has seven characters where the temporary endings above have six.
  // Finished .bak files and the recovery files are also to be kept.
  const QStringList others = {"notes.txt",         "newsletter.mdb",    "appoint.mdb.tmp-toolong",
                              "appoint.mdb.2.bak", "picture.mdb",       "schedule.recovery",
                              "schedule.recovery.set-aside-1"};
  for (const QString& name : others) writeText(QDir(folders.dataFolder).filePath(name), "the office's own");
  // This test writes no plan, so the leftovers have to be recognised by their names.
  WorkPlan::finishInterrupted(folders);
  const QStringList data = filesIn(folders.dataFolder);
  for (const QString& name : ours) EXPECT_FALSE(data.contains(name)) << name.toStdString();
  for (const QString& name : others) EXPECT_TRUE(data.contains(name)) << name.toStdString();
  EXPECT_FALSE(filesIn(folders.programFolder).contains("users.mdb.restoring"));
  for (DbKind kind : allDatabases()) EXPECT_TRUE(data.contains(dbSpec(kind).fileName));
}

TEST_F(WorkPlanTest, ASwapCutShortIsFinishedAndStagingCutShortIsUndone) {
  UsersDb(folders.programFolder).addConsultant("Old");
  const QString target = inUsePath(folders, DbKind::Users);
  const QString staged = stagedName(target, "restoring");
  const QString made = makeFolder("made");
  for (DbKind kind : allDatabases()) ensureDatabase(made, kind);
  UsersDb(made).addConsultant("New");

  struct Case {
    const char* what;
    bool swapped;
  } cases[] = {{"killed while staging", false}, {"killed while swapping", true}};
  const QString planFile = QDir(folders.dataFolder).filePath(WorkPlan::fileName());
  // The staging case has to come first: it expects "Old" in the database, and the swap case
  // replaces that with "New" for good.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray planText;
    {
      WorkPlan plan(folders);
      plan.staging({StagedFile{staged, target}});
      // Read while the plan object is alive; the text is written back after the object's scope has
      // ended.
      planText = bytes(planFile);
    }
    // What a kill leaves instead of the ended work: the staged copy and the plan as it stood, at
    // the point where it says the swap has begun for the second case.
    ASSERT_TRUE(QFile::copy(dbPath(made, DbKind::Users), staged));
    // The recorded stage decides the outcome. With "staging" the copies may be incomplete, so they
    // are dropped and "Old" stays; with "swap" they are complete, so the swap is carried through
    // and gives "New".
    writeText(planFile, c.swapped ? QByteArray(planText).replace("\"staging\"", "\"swap\"") : planText);
    WorkPlan::finishInterrupted(folders);
    EXPECT_FALSE(QFile::exists(staged));
    EXPECT_FALSE(QFile::exists(QDir(folders.dataFolder).filePath(WorkPlan::fileName())));
    QStringList names;
    for (const ConsultantRow& row : UsersDb(folders.programFolder).consultants()) names << row.name;
    EXPECT_EQ(names, QStringList{c.swapped ? "New" : "Old"});
  }
}

// A folder put under the last target after the copies were staged: the targets before it were
// replaced, so the set held files of two days. Every target is looked at before any is replaced;
// none is, and the staged copies and the plan go.
TEST_F(WorkPlanTest, ASwapWhoseLastTargetCannotBeReplacedReplacesNone) {
  const QString made = makeFolder("made");
  for (DbKind kind : allDatabases()) ensureDatabase(made, kind);
  // The order matters: Appoint comes first and is replaceable, so a swap that checked each target
  // only on reaching it would already have changed Appoint before failing on Exportsl.
  const QList<DbKind> kinds = {DbKind::Appoint, DbKind::Exportsl};
  QList<StagedFile> files;
  for (DbKind kind : kinds) files << StagedFile{stagedName(dataFile(kind), "restoring"), dataFile(kind)};
  const QByteArray appoint = bytes(dataFile(DbKind::Appoint));
  {
    WorkPlan plan(folders);
    plan.staging(files);
    for (qsizetype i = 0; i < files.size(); ++i) ASSERT_TRUE(QFile::copy(dbPath(made, kinds[i]), files[i].staged));
    // Puts a folder under the path of the last target once staging is done, so the obstacle is
    // first met in swap().
    ASSERT_TRUE(QFile::remove(dataFile(DbKind::Exportsl)) && QDir().mkdir(dataFile(DbKind::Exportsl)));
    try {
      plan.swap(false);
      ADD_FAILURE() << "swapped";
    } catch (const StepError& e) {
      EXPECT_EQ(e.File(), dataFile(DbKind::Exportsl));
      EXPECT_EQ(e.Reason(), "it is a folder");
    }
  }
  // Checked after the plan's scope has ended, when the staged copies and the plan file must be
  // gone too.
  EXPECT_EQ(bytes(dataFile(DbKind::Appoint)), appoint);
  for (const StagedFile& f : files) EXPECT_FALSE(durable::exists(f.staged));
  EXPECT_FALSE(durable::exists(QDir(folders.dataFolder).filePath(WorkPlan::fileName())));
}

}  // namespace
