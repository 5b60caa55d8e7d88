/*
 * Operates the backup and import windows through their buttons, folder chooser and drive list, and
 * checks the messages shown, the files copied and the signal sent. The databases in use are made
 * first; the restore test also fills a source folder with a full set. Answers to questions have to
 * be queued before the click that asks them.
 */
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "kestavo/backup/TransferWindow.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/tests/support/KestavoFixture.h"

using namespace kestavo;

namespace {

class TransferWindows : public KestavoFixture {
 protected:
  void SetUp() override { makeDatabases(); }
};

TEST_F(TransferWindows, BackupCopiesIntoTheChosenFolderAndExitCloses) {
  frmbackup window(folders);
  // The window lives on the stack, so Qt must not delete it when it closes.
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  window.show();
  EXPECT_EQ(window.windowTitle(), "Backup Files");
  const QString stick = makeFolder("stick");
  window.chooser()->setFolder(stick);
  EXPECT_EQ(window.chooser()->folder(), stick);
  QTest::mouseClick(window.findChild<QPushButton*>("vbtexport_0"), Qt::LeftButton);
  EXPECT_EQ(messages(), QStringList{"Backup Completed"});
  EXPECT_TRUE(QFile::exists(dbPath(stick, DbKind::Users)));
  QTest::mouseClick(window.findChild<QPushButton*>("vbtexport_1"), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(TransferWindows, ARestoreTellsTheMainWindowToReload) {
  const QString source = makeFolder("backup");
  for (DbKind kind : allDatabases()) ensureDatabase(source, kind);
  UsersDb(source).addConsultant("Zed");
  frminport window(folders);
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(window.windowTitle(), "Import Files");
  // The spy records only signals sent after it is connected, so it has to exist before the restore
  // runs.
  QSignalSpy restored(&window, &frminport::Restored);
  window.chooser()->setFolder(source);
  prompt.answer(mv::prYes);
  window.vbtexport_Click(0);
  EXPECT_EQ(restored.count(), 1);
  EXPECT_EQ(messages().last(), "Restore Completed");
}

TEST_F(TransferWindows, TheDriveListStartsOnTheVolumeOfTheCurrentFolder) {
  frmbackup window(folders);
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  auto* drives = window.findChild<QComboBox*>("Drive1");
  // The test selects entry 1 below, so the list needs at least two.
  ASSERT_GE(drives->count(), 2);
  EXPECT_EQ(drives->itemData(0).toString(), "/");
  EXPECT_EQ(window.chooser()->folder(), QDir::currentPath());
  drives->setCurrentIndex(1);
  EXPECT_EQ(window.chooser()->folder(), QDir::homePath());
  // Entry 1 is current by now, so this is a real change of index; Qt sends no change signal when
  // the same index is set again.
  drives->setCurrentIndex(0);
  EXPECT_EQ(window.chooser()->folder(), "/");
  EXPECT_EQ(prompt.messageCount(), 0);
}

}  // namespace
