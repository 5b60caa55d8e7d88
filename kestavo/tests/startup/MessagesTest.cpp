/*
 * Calls the error box, the disk space check and the help opener directly, then reads from the
 * scripted prompt what the user was told. Free space and the desktop viewer are replaced by fakes
 * put in place before the call under test.
 */
#include "kestavo/startup/AppMessages.h"
#include "kestavo/startup/DiskSpace.h"
#include "kestavo/startup/Help.h"
#include "kestavo/tests/support/KestavoFixture.h"
#include "platform/DesktopHandler.h"

using namespace kestavo;

namespace {

using Messages = KestavoFixture;

TEST_F(Messages, TheErrorBoxNamesNumberDescriptionAppModuleAndProcedure) {
  ShowErrorBox(13, "Type mismatch", "Globals", "FirstDayOfWeek");
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.lastMessage().text,
            "Error: 13\r\nType mismatch\r\nApp: Kestavo\r\nModule: Globals\r\nProcedure: FirstDayOfWeek");
  EXPECT_EQ(prompt.lastMessage().title, "Error!");
  EXPECT_EQ(prompt.lastMessage().flags, mv::pbOKOnly | mv::piExclamation);
}

TEST_F(Messages, TheDiskSpaceCheckWarnsWhenTheFileDoesNotFitAndHonoursCancel) {
  const QString file = tempPath("exportsl.mdb");
  writeText(file, QByteArray(1000, 'x'));
  {
    // The file is 1000 bytes: 1000 free is an exact fit and passes silently, while 999 below is
    // one byte short and warns.
    FakeStorage roomy(1000);
    ScopedStorageProbe probe(&roomy);
    EXPECT_TRUE(CheckDiskSpace(file, folders.dataFolder));
    EXPECT_EQ(prompt.messageCount(), 0);
    EXPECT_EQ(roomy.asked, QStringList{folders.dataFolder});
  }
  FakeStorage full(999);
  ScopedStorageProbe probe(&full);
  prompt.answer(mv::prOK);
  // OK gives true though the space is still short; the result is then the user's choice, not the
  // measurement.
  EXPECT_TRUE(CheckDiskSpace(file, folders.dataFolder));
  prompt.answer(mv::prCancel);
  EXPECT_FALSE(CheckDiskSpace(file, folders.dataFolder));
  ASSERT_EQ(prompt.messageCount(), 2);
  EXPECT_EQ(prompt.lastMessage().text, "Disk Full, Please insert a new disk.");
  EXPECT_EQ(prompt.lastMessage().flags, mv::pbOKCancel | mv::piCritical);
  EXPECT_EQ(prompt.lastMessage().title, "Kestavo");
}

TEST_F(Messages, HelpOpensItsPageInTheDesktopViewer) {
  mv::RecordingDesktopHandler desktop;
  mv::ScopedDesktopHandler scope(&desktop);
  InitHelp(folders.programFolder);
  ShowHelpContents();
  const QString page = QDir(folders.programFolder).filePath("Tolvesk.html");
  EXPECT_EQ(desktop.opened(), QStringList{page});
  EXPECT_TRUE(bytes(page).contains("Kestavo Help"));
  EXPECT_EQ(prompt.messageCount(), 0);

  // A viewer that fails to open the page leads to one message, which names the page's path.
  desktop.setOpenResult(false);
  ShowHelpContents();
  ASSERT_EQ(prompt.messageCount(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.contains(page));
}

}  // namespace
