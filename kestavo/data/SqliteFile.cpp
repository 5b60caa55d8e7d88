#include "kestavo/data/SqliteFile.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QFile>
#include <QSqlError>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>

#include "kestavo/data/DurableFile.h"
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
// SQLITE_READONLY: the file (or its volume) cannot be written.
bool isReadOnly(const QSqlError& error) { return error.nativeErrorCode() == u"8"; }

QString errorText(const QSqlError& error) {
  const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
  if (error.nativeErrorCode() == u"5") {
    // SQLITE_BUSY after the wait: another program holds the file for longer than that.
    return QStringLiteral("the file is in use by another Kestavo; try again in a moment (%1)").arg(text);
  }
  return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

std::pair<quint64, quint64> fileIdOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {0, 0};
  return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

constexpr int kReopenAttempts = 5;

// SQLite's own file layer resolves every link in a file's name before it opens the file, and so
// would turn /proc/self/fd/N/name back into the folder's path, which may lead elsewhere by then.
// A name under /proc/self/fd/ (a folder opened once, mv::files::Folder::descriptorPath) is opened
// as it stands, and its journal made beside it in that very folder; every other name is resolved
// as SQLite resolves it.
sqlite3_vfs* systemFiles = nullptr;

int keptDescriptorPath(sqlite3_vfs*, const char* name, int size, char* out) {
  static constexpr char kDescriptors[] = "/proc/self/fd/";
  if (std::strncmp(name, kDescriptors, sizeof kDescriptors - 1) != 0)
    return systemFiles->xFullPathname(systemFiles, name, size, out);
  const std::size_t length = std::strlen(name);
  if (length >= static_cast<std::size_t>(size)) return SQLITE_CANTOPEN;
  std::memcpy(out, name, length + 1);
  return SQLITE_OK;
}

// Every connection of the program (Qt's driver shares this SQLite) uses the layer above, made the
// default once before the first file is opened.
void keepDescriptorPaths() {
  static const bool kept = [] {
    static sqlite3_vfs files{};
    systemFiles = sqlite3_vfs_find(nullptr);
    if (systemFiles == nullptr) return false;
    files = *systemFiles;
    files.pNext = nullptr;
    files.zName = "kestavo-descriptor-paths";
    files.xFullPathname = keptDescriptorPath;
    return sqlite3_vfs_register(&files, 1) == SQLITE_OK;
  }();
  Q_UNUSED(kept);
}

}  // namespace

SqliteFile::SqliteFile(const QString& path, Access access)
    : path_(path), access_(access), connection_(nextConnectionName()) {
  open();
}

SqliteFile::~SqliteFile() { close(); }

void SqliteFile::open() {
  keepDescriptorPaths();
  // The file opened is the one the name stood for before and after the open: a file put in place
  // meanwhile is opened afresh.
  for (int attempt = 1;; ++attempt) {
    // SQLite makes a missing file on open; only Create may do that, so a wrong path (or a file
    // removed meanwhile) never leaves an empty database behind.
    if (access_ != Access::Create && !QFileInfo(path_).isFile()) {
      throw StepError(path_, QStringLiteral("opening the database"), QStringLiteral("the file does not exist"));
    }
    const std::pair<quint64, quint64> before = fileIdOf(path_);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db_.setDatabaseName(path_);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
    if (access_ == Access::ReadOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db_.setConnectOptions(options);
    if (!db_.open()) {
      const QString reason = errorText(db_.lastError());
      close();
      throw StepError(path_, QStringLiteral("opening the database"), reason);
    }
    try {
      // SQLite reads the header lazily: this is where a file of another kind shows.
      value(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, QStringLiteral("reading the database header"));
      for (const auto& [file, alias] : std::as_const(attached_)) {
        attachNow(file, alias, QStringLiteral("attaching ") + file);
      }
    } catch (...) {
      close();
      throw;
    }
    opened_ = fileIdOf(path_);
    if (opened_ == before || attempt >= kReopenAttempts) return;
    close();
  }
}

void SqliteFile::close() noexcept {
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connection_);
}

bool SqliteFile::replaced() const { return fileIdOf(path_) != opened_; }

void SqliteFile::reopen() {
  close();
  open();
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
    if (isReadOnly(query.lastError())) throw ReadOnlyError(path_, step, errorText(query.lastError()));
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

void SqliteFile::attach(const QString& path, const QString& alias, const QString& step) {
  // ATTACH would make a missing file.
  if (!QFileInfo(path).isFile()) throw StepError(path, step, QStringLiteral("the file does not exist"));
  attachNow(path, alias, step);
  attached_ << std::pair{path, alias};
}

void SqliteFile::attachNow(const QString& path, const QString& alias, const QString& step) {
  run(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias), {path}, step);
}

void SqliteFile::detachQuietly(const QString& alias) noexcept {
  runQuietly(QStringLiteral("DETACH DATABASE %1").arg(alias));
  attached_.removeIf([&](const auto& a) { return a.second == alias; });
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
  for (int attempt = 1;; ++attempt) {
    file_.run(QStringLiteral("BEGIN IMMEDIATE"), {}, step_);
    if (!file_.replaced()) return;
    file_.runQuietly(QStringLiteral("ROLLBACK"));
    if (attempt >= kReopenAttempts) {
      file_.fail(step_, QStringLiteral("another program kept putting a new file in its place; try again"));
    }
    file_.reopen();
  }
}

SqliteFile::Transaction::~Transaction() {
  if (open_) file_.runQuietly(QStringLiteral("ROLLBACK"));
}

void SqliteFile::Transaction::commit() {
  file_.run(QStringLiteral("COMMIT"), {}, step_);
  open_ = false;
}

void recoverJournal(const QString& path) noexcept {
  try {
    // A hot journal is played back as the file is opened for writing.
    SqliteFile file(path);
    if (durable::exists(path + QStringLiteral("-journal"))) {
      // One that was never hot (a kill while it was being made) stays until the next write, which
      // removes it: that write is made now.
      const QString step = QStringLiteral("clearing a journal left beside the database");
      SqliteFile::Transaction transaction(file, step);
      const qint64 version = file.value(QStringLiteral("PRAGMA user_version"), {}, step).toLongLong();
      file.run(QStringLiteral("PRAGMA user_version = %1").arg(version), {}, step);
      transaction.commit();
    }
  } catch (...) {
    // The checks that follow say what is wrong with the file.
  }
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
