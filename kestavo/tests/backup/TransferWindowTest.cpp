#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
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
  QSignalSpy restored(&window, &frminport::Restored);
  window.chooser()->setFolder(source);
  prompt.answer(mv::prYes);
  window.vbtexport_Click(0);
  EXPECT_EQ(restored.count(), 1);
  EXPECT_EQ(messages().last(), "Restore Completed");
}

// The list starts on the entry holding the working folder most closely. The test used to assume a
// working folder outside the home folder and failed in a build tree under it.
TEST_F(TransferWindows, TheDriveListStartsOnTheVolumeOfTheCurrentFolder) {
  const auto restore = qScopeGuard([previous = QDir::currentPath()] { QDir::setCurrent(previous); });
  struct Case {
    const char* name;
    QString current;
    int entry;
  };
  const Case cases[] = {{"root", QDir::rootPath(), 0}, {"home", QDir::homePath(), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(QDir::setCurrent(c.current));
    frmbackup window(folders);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* drives = window.findChild<QComboBox*>("Drive1");
    ASSERT_GE(drives->count(), 2);
    EXPECT_EQ(drives->itemData(0).toString(), "/");
    EXPECT_EQ(drives->itemData(1).toString(), QDir::homePath());
    EXPECT_EQ(drives->currentIndex(), c.entry);
    EXPECT_EQ(window.chooser()->folder(), QDir::currentPath());
    drives->setCurrentIndex(1 - c.entry);
    EXPECT_EQ(window.chooser()->folder(), c.entry == 0 ? QDir::homePath() : QStringLiteral("/"));
    drives->setCurrentIndex(c.entry);
    EXPECT_EQ(window.chooser()->folder(), c.entry == 0 ? QStringLiteral("/") : QDir::homePath());
  }
  EXPECT_EQ(prompt.messageCount(), 0);
}

}  // namespace
