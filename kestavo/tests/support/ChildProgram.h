#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <csignal>
#include <memory>

#include "kestavo/tests/support/KestavoFixture.h"

// Folders shared with child programs: the application-data folder (the program folder) is the
// test's own, under the name the program gives it, in this process and in the children.
class ChildProgramFixture : public KestavoFixture {
 protected:
  ChildProgramFixture()
      : previousDataHome_(qgetenv("XDG_DATA_HOME")), previousName_(QCoreApplication::applicationName()) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(makeFolder("xdg")));
    QCoreApplication::setApplicationName(QStringLiteral("Kestavo"));
    folders.programFolder = makeFolder("xdg/Kestavo");
  }
  ~ChildProgramFixture() override {
    qputenv("XDG_DATA_HOME", previousDataHome_);
    QCoreApplication::setApplicationName(previousName_);
  }

  // Starts the crash helper and waits until it prints `line`; nullptr (after a test failure)
  // when it ended or stayed silent.
  std::unique_ptr<QProcess> startHelper(const QStringList& arguments, const QByteArray& line) {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", tempPath("xdg"));
    child->setProcessEnvironment(env);
    child->start(QStringLiteral(KESTAVO_CRASH_HELPER), arguments);
    if (!child->waitForStarted(30000)) {
      ADD_FAILURE() << "the helper did not start";
      return nullptr;
    }
    QElapsedTimer waited;
    waited.start();
    while (!output_.contains(line) && waited.elapsed() < 120000 && child->state() == QProcess::Running) {
      child->waitForReadyRead(200);
      output_ += child->readAllStandardOutput();
    }
    output_ += child->readAllStandardOutput();
    if (!output_.contains(line)) {
      ADD_FAILURE() << "the helper never said " << line.toStdString() << ": " << output_.toStdString()
                    << child->readAllStandardError().toStdString();
      return nullptr;
    }
    output_.clear();
    return child;
  }
  static void killNow(QProcess& child) {
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished(30000);
  }

 private:
  QByteArray previousDataHome_;
  QString previousName_;
  QByteArray output_;
};
