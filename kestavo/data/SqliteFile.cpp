#include "kestavo/data/SqliteFile.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlError>

#include "kestavo/data/StepError.h"
#include "kestavo/data/StorageErrors.h"

namespace kestavo {
namespace {

QString nextConnectionName() {
  static QAtomicInteger<quint64> counter;
  return QStringLiteral("kestavo-%1").arg(++counter);
}

// SQLITE_FULL: the volume (or a size limit) left no room for the write.
bool isFull(const QSqlError& error) { return error.nativeErrorCode() == u"13"; }

QString errorText(const QSqlError& error) {
  const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
  return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

}  // namespace

SqliteFile::SqliteFile(const QString& path, Access access) : path_(path), connection_(nextConnectionName()) {
  // SQLite makes a missing file on open; only Create may do that, so a wrong path never leaves an
  // empty database behind.
  const QFileInfo info(path);
  if (access != Access::Create && !info.isFile()) {
    throw StepError(path, QStringLiteral("opening the database"), QStringLiteral("the file does not exist"));
  }
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
  db_.setDatabaseName(path);
  QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
  if (access == Access::ReadOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
  db_.setConnectOptions(options);
  if (!db_.open()) {
    const QString reason = errorText(db_.lastError());
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
    throw StepError(path, QStringLiteral("opening the database"), reason);
  }
  try {
    // SQLite reads the header lazily: this is where a file of another kind shows.
    value(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, QStringLiteral("reading the database header"));
  } catch (...) {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
    throw;
  }
}

SqliteFile::~SqliteFile() {
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connection_);
}

void SqliteFile::fail(const QString& step, const QString& reason) const { throw StepError(path_, step, reason); }

QSqlQuery SqliteFile::prepare(const QString& sql, const QString& step) {
  QSqlQuery query(db_);
  query.setForwardOnly(true);
  if (!query.prepare(sql)) fail(step, errorText(query.lastError()));
  return query;
}

void SqliteFile::run(QSqlQuery& query, const QVariantList& values, const QString& step) {
  for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
  if (!query.exec()) {
    if (isFull(query.lastError())) throw DiskFullError(path_, step, errorText(query.lastError()));
    fail(step, errorText(query.lastError()));
  }
}

QSqlQuery SqliteFile::run(const QString& sql, const QVariantList& values, const QString& step) {
  QSqlQuery query = prepare(sql, step);
  run(query, values, step);
  return query;
}

QVariant SqliteFile::value(const QString& sql, const QVariantList& values, const QString& step) {
  QSqlQuery query = run(sql, values, step);
  if (!query.next()) {
    if (query.lastError().isValid()) fail(step, errorText(query.lastError()));
    return {};
  }
  return query.value(0);
}

void SqliteFile::runQuietly(const QString& sql) noexcept {
  QSqlQuery query(db_);
  query.exec(sql);
}

bool SqliteFile::hasTable(const QString& table) {
  return value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
               {table}, QStringLiteral("looking for table ") + table)
             .toInt() > 0;
}

QStringList SqliteFile::columnsOf(const QString& table) {
  QSqlQuery query = run(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table},
                        QStringLiteral("reading the columns of ") + table);
  QStringList columns;
  while (query.next()) columns << query.value(0).toString();
  return columns;
}

QString SqliteFile::quickCheck() {
  QSqlQuery query = run(QStringLiteral("PRAGMA quick_check(1)"), {}, QStringLiteral("checking the database"));
  return query.next() ? query.value(0).toString() : QStringLiteral("no answer from the check");
}

SqliteFile::Transaction::Transaction(SqliteFile& file, const QString& step) : file_(file), step_(step) {
  file_.run(QStringLiteral("BEGIN IMMEDIATE"), {}, step_);
}

SqliteFile::Transaction::~Transaction() {
  if (open_) file_.runQuietly(QStringLiteral("ROLLBACK"));
}

void SqliteFile::Transaction::commit() {
  file_.run(QStringLiteral("COMMIT"), {}, step_);
  open_ = false;
}

QString likeLiteral(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    if (c == u'\\' || c == u'%' || c == u'_') escaped += u'\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace kestavo
