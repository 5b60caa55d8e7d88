#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantList>

#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/SqliteFile.h"
#include "kestavo/startup/AppFolders.h"
#include "kestavo/startup/DiskSpace.h"
#include "platform/ScriptedPrompt.h"

// A program folder and a data folder in a temporary folder, with every prompt answered from a
// script, so no test touches the user's files or waits on a window.
class KestavoFixture : public ::testing::Test {
 protected:
  KestavoFixture() {
    QDir(temp_.path()).mkpath(QStringLiteral("program"));
    QDir(temp_.path()).mkpath(QStringLiteral("data"));
    folders.programFolder = temp_.filePath(QStringLiteral("program"));
    folders.dataFolder = temp_.filePath(QStringLiteral("data"));
  }

  // The databases a first start makes.
  void makeDatabases() {
    for (kestavo::DbKind kind : {kestavo::DbKind::Users, kestavo::DbKind::Schedule}) {
      kestavo::ensureDatabase(folders.programFolder, kind);
    }
    for (kestavo::DbKind kind : kestavo::allDatabases()) kestavo::ensureDatabase(folders.dataFolder, kind);
  }

  QString tempPath(const QString& name) const { return temp_.filePath(name); }
  QString makeFolder(const QString& name) const {
    QDir(temp_.path()).mkpath(name);
    return temp_.filePath(name);
  }
  QString dataFile(kestavo::DbKind kind) const { return kestavo::dbPath(folders.dataFolder, kind); }
  QString programFile(kestavo::DbKind kind) const { return kestavo::dbPath(folders.programFolder, kind); }

  // Statements a test runs on a file directly, to set up what the program must cope with.
  static void sql(const QString& path, const QString& statement, const QVariantList& values = {}) {
    kestavo::SqliteFile file(path);
    file.run(statement, values, QStringLiteral("test"));
  }
  // Makes a schedule database as versions before the series column left it (they had no index
  // on it either, nor the all-day column), its rows kept.
  static void dropSeriesColumn(const QString& path) {
    dropAllDayColumn(path);
    sql(path, QStringLiteral("DROP INDEX IF EXISTS schedule_seriesid"));
    sql(path, QStringLiteral("ALTER TABLE schedule DROP COLUMN seriesid"));
  }
  // Makes a schedule database as versions before the all-day column left it, its rows kept.
  static void dropAllDayColumn(const QString& path) {
    sql(path, QStringLiteral("ALTER TABLE schedule DROP COLUMN allday"));
  }
  // Every column of the appointment's row as SQLite holds it, type included ('09:30' and 570 differ).
  static QString rawRow(const QString& path, qint64 key) {
    kestavo::SqliteFile file(path, kestavo::SqliteFile::Access::ReadOnly);
    QStringList columns;
    for (const QString& column : file.columnsOf(QStringLiteral("schedule"))) {
      columns << QStringLiteral("quote(%1)").arg(column);
    }
    const QString select = QStringLiteral("SELECT %1 FROM schedule WHERE scheduleid = ?")
                               .arg(columns.join(QStringLiteral(" || ',' || ")));
    return file.value(select, {key}, QStringLiteral("test")).toString();
  }
  static QVariant sqlValue(const QString& path, const QString& statement, const QVariantList& values = {}) {
    kestavo::SqliteFile file(path, kestavo::SqliteFile::Access::ReadOnly);
    return file.value(statement, values, QStringLiteral("test"));
  }
  // What a crash in the middle of a big transaction leaves: the file holds changed pages, the
  // journal beside it the pages as they were.
  static void leaveHotJournal(const QString& path, const QString& statement) {
    const QString crashed = path + QStringLiteral(".crashed");
    {
      kestavo::SqliteFile file(path);
      file.run(QStringLiteral("PRAGMA cache_size = 10"), {}, QStringLiteral("test"));
      file.run(QStringLiteral("BEGIN"), {}, QStringLiteral("test"));
      file.run(statement, {}, QStringLiteral("test"));
      ASSERT_TRUE(QFile::exists(path + QStringLiteral("-journal")));
      ASSERT_TRUE(QFile::copy(path, crashed));
      ASSERT_TRUE(QFile::copy(path + QStringLiteral("-journal"), crashed + QStringLiteral("-journal")));
      file.run(QStringLiteral("ROLLBACK"), {}, QStringLiteral("test"));
    }
    ASSERT_NE(bytes(path), bytes(crashed)) << "the file holds part of the transaction";
    QFile::remove(path);
    ASSERT_TRUE(QFile::rename(crashed, path));
    ASSERT_TRUE(QFile::rename(crashed + QStringLiteral("-journal"), path + QStringLiteral("-journal")));
  }

  // Damage an index the way a failing disk does: the first byte of its first page spoiled, the
  // table's rows all there.
  static void spoilIndex(const QString& path, const QString& index) {
    const int page = sqlValue(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {index}).toInt();
    const int pageSize = sqlValue(path, QStringLiteral("PRAGMA page_size")).toInt();
    ASSERT_GT(page, 0) << index.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
    ASSERT_EQ(f.write("\xFF", 1), 1);
  }

  static QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }

  // Texts of the message boxes asked so far.
  QStringList messages() const {
    QStringList texts;
    for (const auto& asked : prompt.asked()) texts << asked.request.text;
    return texts;
  }

  QTemporaryDir temp_;
  kestavo::AppFolders folders;
  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService scope{&prompt};
};

// A volume with a fixed amount of free space; records which folders were measured.
class FakeStorage : public kestavo::StorageProbe {
 public:
  explicit FakeStorage(qint64 free) : free_(free) {}
  qint64 bytesAvailable(const QString& path) const override {
    asked.append(path);
    return free_;
  }
  mutable QStringList asked;

 private:
  qint64 free_;
};
