#include <QSignalSpy>

#include "kestavo/data/DurableFile.h"
#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/startup/DataFolderLock.h"
#include "kestavo/startup/StartUp.h"
#include "kestavo/tests/support/ChildProgram.h"
#include "kestavo/windows/frmmain.h"

using namespace kestavo;

namespace {

using KilledProgram = ChildProgramFixture;

TEST_F(KilledProgram, ABookingConfirmedRightBeforeAKillIsOfferedBackAndTheLockIsTakenOver) {
  makeDatabases();
  UsersDb(folders.programFolder).addConsultant("Alice");
  std::unique_ptr<QProcess> child = startHelper({"book", folders.dataFolder}, "booked");
  ASSERT_TRUE(child);

  // Regression: a second program on the same folder undid the first one's work. Now it is
  // refused, with the holder named, and may only quit.
  {
    StartUp second({"kestavo", folders.dataFolder});
    QSignalSpy ended(&second, &StartUp::Ended);
    second.run();
    EXPECT_EQ(second.mainWindow(), nullptr);
    ASSERT_EQ(ended.count(), 1);
    ASSERT_EQ(prompt.messageCount(), 1);
    const QString text = prompt.lastMessage().text;
    EXPECT_TRUE(text.startsWith("Kestavo is already open on the data folder " + folders.dataFolder)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("process %1").arg(child->processId()))) << text.toStdString();
    EXPECT_EQ(prompt.lastMessage().flags, mv::pbOKOnly | mv::piExclamation);
  }

  killNow(*child);
  EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
  EXPECT_TRUE(QFile::exists(QDir(folders.dataFolder).filePath(DataFolderLock::fileName())))
      << "the killed program left its lock";
  EXPECT_EQ(ScheduleDb(folders.dataFolder).loadRange(QDate::currentDate(), QDate::currentDate()).size(), 0);

  prompt.clear();
  prompt.answer(mv::prYes);
  StartUp next({"kestavo", folders.dataFolder});
  next.run();
  ASSERT_NE(next.mainWindow(), nullptr) << "the stale lock was taken over";
  ASSERT_GE(prompt.messageCount(), 1);
  EXPECT_EQ(prompt.asked()[0].request.text,
            "Kestavo did not close properly. 1 change to the schedule was not saved. Restore it?");
  const QList<AppointmentRow> rows = ScheduleDb(folders.dataFolder).loadRange(QDate::currentDate(), QDate::currentDate());
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].subject, "Booked before the kill");
  EXPECT_EQ(rows[0].roomname, "Alice");
  EXPECT_EQ(rows[0].startTime, QTime(10, 30));
  EXPECT_EQ(rows[0].length, 45);
  prompt.answer(mv::prNo);
  next.mainWindow()->close();
}

TEST_F(KilledProgram, ASecondStartInTheSameProcessIsRefusedAndTheFirstKeepsTheFolder) {
  StartUp first({"kestavo", folders.dataFolder});
  first.run();
  ASSERT_NE(first.mainWindow(), nullptr);
  StartUp second({"kestavo", folders.dataFolder});
  QSignalSpy ended(&second, &StartUp::Ended);
  second.run();
  EXPECT_EQ(ended.count(), 1);
  EXPECT_TRUE(prompt.lastMessage().text.contains(QStringLiteral("process %1").arg(QCoreApplication::applicationPid())));
  EXPECT_TRUE(prompt.lastMessage().text.contains(QDir(folders.dataFolder).filePath(DataFolderLock::fileName())))
      << "the refusal names the lock file";
  EXPECT_TRUE(first.mainWindow()->isVisible());
  EXPECT_EQ(durable::modeOf(QDir(folders.dataFolder).filePath(DataFolderLock::fileName())), 0600);
  prompt.answer(mv::prNo);
  first.mainWindow()->close();
}

}  // namespace
