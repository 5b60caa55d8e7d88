#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/ScriptedPrompt.h"

// Points the system's temp folder at a fresh folder for each test, beside a second folder that
// stands for anywhere else on the disk. Error boxes are answered by a script.
class TempFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    ASSERT_TRUE(QDir(root_.path()).mkpath("temp"));
    ASSERT_TRUE(QDir(root_.path()).mkpath("outside"));
    rootPath_ = QFileInfo(root_.path()).canonicalFilePath();
    hadTmpDir_ = qEnvironmentVariableIsSet("TMPDIR");
    oldTmpDir_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tempFolder()));
    ASSERT_EQ(QDir::tempPath(), tempFolder());
  }
  void TearDown() override {
    if (hadTmpDir_)
      qputenv("TMPDIR", oldTmpDir_);
    else
      qunsetenv("TMPDIR");
  }

  QString tempFolder() const { return rootPath_ + "/temp"; }
  QString outsideFolder() const { return rootPath_ + "/outside"; }

  static QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static void write(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
  }

  mv::ScriptedPrompt prompt_;
  mv::ScopedPromptService promptScope_{&prompt_};

 private:
  QTemporaryDir root_;
  QString rootPath_;
  bool hadTmpDir_ = false;
  QByteArray oldTmpDir_;
};
