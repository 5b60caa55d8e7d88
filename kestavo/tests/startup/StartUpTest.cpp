#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QSignalSpy>
#include <csignal>

#include "kestavo/startup/StartUp.h"
#include "kestavo/tests/support/KestavoFixture.h"
#include "kestavo/windows/frmmain.h"

using namespace kestavo;

namespace {

class StartUpTest : public KestavoFixture {
 protected:
  StartUpTest() : previousDataHome_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(makeFolder("xdg")));
  }
  ~StartUpTest() override { qputenv("XDG_DATA_HOME", previousDataHome_); }

  // The environment of a child run: no display, the test's own application-data folder.
  QProcessEnvironment childEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
    env.insert("XDG_DATA_HOME", tempPath("xdg-child"));
    return env;
  }

 private:
  QByteArray previousDataHome_;
};

TEST_F(StartUpTest, TheProgramStartsOffscreenOnAnEmptyDataFolderAndClosesCleanlyOnRequest) {
  QProcessEnvironment env = childEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess program;
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QStringLiteral(KESTAVO_PROGRAM), {folders.dataFolder});
  ASSERT_TRUE(program.waitForStarted(10000));
  QByteArray output;
  QElapsedTimer waited;
  waited.start();
  while (!output.contains("main window open") && waited.elapsed() < 60000 && program.state() == QProcess::Running) {
    program.waitForReadyRead(500);
    output += program.readAll();
  }
  ASSERT_TRUE(output.contains("main window open")) << output.toStdString();
  for (DbKind kind : allDatabases()) EXPECT_TRUE(QFile::exists(dataFile(kind)));
  EXPECT_TRUE(QFile::exists(tempPath("xdg-child/Kestavo/users.mdb")));
  EXPECT_TRUE(QFile::exists(tempPath("xdg-child/Kestavo/schedule.mdb")));

  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  ASSERT_TRUE(program.waitForFinished(30000));
  output += program.readAll();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
}

TEST_F(StartUpTest, WithoutADisplayTheProgramAndItsRunCommandFailWithAClearMessage) {
  struct Case {
    const char* what;
    QString program;
    QStringList arguments;
  };
  const Case cases[] = {
      {"the program", QStringLiteral(KESTAVO_PROGRAM), {}},
      {"the run command", QStringLiteral("bash"), {QStringLiteral(KESTAVO_SOURCE_ROOT "/scripts/kestavo")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QProcess run;
    run.setProcessEnvironment(childEnvironment());
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(c.program, c.arguments);
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(output.contains("no display server was found")) << output.toStdString();
  }
  EXPECT_FALSE(QFile::exists(tempPath("xdg-child")));
}

TEST_F(StartUpTest, AFailureAtStartNamesTheFileAndTheStepAndEndsTheProgram) {
  const QString path = dataFile(DbKind::Appoint);
  writeText(path, "Not a database at all");
  StartUp startUp({"kestavo", folders.dataFolder});
  QSignalSpy ended(&startUp, &StartUp::Ended);
  startUp.run();
  EXPECT_EQ(startUp.mainWindow(), nullptr);
  ASSERT_EQ(ended.count(), 1);
  EXPECT_EQ(ended[0][0].toInt(), 1);
  ASSERT_EQ(prompt.messageCount(), 1);
  const QString text = prompt.lastMessage().text;
  EXPECT_TRUE(text.contains("File: " + path)) << text.toStdString();
  EXPECT_TRUE(text.contains("Step: checking the database")) << text.toStdString();
  EXPECT_EQ(prompt.lastMessage().flags, mv::pbRetryCancel | mv::piCritical | mv::pdDefaultButton2);
  EXPECT_EQ(bytes(path), "Not a database at all");
}

// The office sets the damaged file aside while the question is up, then answers Retry.
class SettingAside : public mv::ScriptedPrompt {
 public:
  explicit SettingAside(QString damaged) : damaged_(std::move(damaged)) {}
  mv::PromptResult messageBox(const mv::PromptRequest& request) override {
    ScriptedPrompt::messageBox(request);
    QFile::rename(damaged_, damaged_ + ".aside");
    return mv::prRetry;
  }

 private:
  QString damaged_;
};

TEST_F(StartUpTest, AFailedStartIsOfferedAgainAndGoesOnOnceTheFileIsSetRight) {
  const QString path = dataFile(DbKind::Appoint);
  writeText(path, "Not a database at all");
  SettingAside office(path);
  mv::ScopedPromptService scope(&office);
  StartUp startUp({"kestavo", folders.dataFolder});
  QSignalSpy ended(&startUp, &StartUp::Ended);
  startUp.run();
  EXPECT_EQ(ended.count(), 0);
  ASSERT_NE(startUp.mainWindow(), nullptr);
  EXPECT_TRUE(startUp.mainWindow()->isVisible());
  EXPECT_EQ(office.messageCount(), 1);
  EXPECT_TRUE(QFile::exists(path));
  startUp.mainWindow()->close();
}

TEST_F(StartUpTest, AStartOnAFreshInstallOpensTheMainWindowOnTheDataFolder) {
  StartUp startUp({"kestavo", folders.dataFolder});
  startUp.run();
  ASSERT_NE(startUp.mainWindow(), nullptr);
  EXPECT_TRUE(startUp.mainWindow()->isVisible());
  EXPECT_EQ(startUp.mainWindow()->folders().dataFolder, folders.dataFolder);
  EXPECT_EQ(startUp.mainWindow()->folders().programFolder,
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  EXPECT_EQ(prompt.messageCount(), 0);
  startUp.mainWindow()->close();
}

}  // namespace
