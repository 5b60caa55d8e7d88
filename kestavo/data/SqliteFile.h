#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <utility>

namespace kestavo {

// One open connection to one SQLite file, closed when the object goes (also when a step throws).
// Every statement is prepared and takes its values bound, never spliced into the text. Failures
// throw StepError naming the file and the step. Another program waiting for the file is given up
// to five seconds; a file still busy after that is reported as in use by another Kestavo.
class SqliteFile {
 public:
  enum class Access {
    ReadWrite,  // an existing file, opened shared for reading and writing
    ReadOnly,   // an existing file that is never written, not even its journal
    Create,     // a new file (or an empty one) that the caller fills with a schema
  };

  // Opens the file and checks that it is an SQLite database at all.
  explicit SqliteFile(const QString& path, Access access = Access::ReadWrite);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  const QString& path() const { return path_; }

  // Prepares a statement for running once or many times with run(query, ...).
  QSqlQuery prepare(const QString& sql, const QString& step);
  // Binds the values in order and runs the prepared statement.
  void run(QSqlQuery& query, const QVariantList& values, const QString& step);
  // Prepares, binds and runs in one go; the query is positioned before its first row.
  QSqlQuery run(const QString& sql, const QVariantList& values, const QString& step);
  // The first column of the first row, or an invalid value when there is no row.
  QVariant value(const QString& sql, const QVariantList& values, const QString& step);

  // Runs a fixed statement for clean-up; a failure is ignored.
  void runQuietly(const QString& sql) noexcept;

  // Attaches another database file under `alias` for this connection's life (also across a reopen).
  void attach(const QString& path, const QString& alias, const QString& step);
  void detachQuietly(const QString& alias) noexcept;

  bool hasTable(const QString& table);
  QStringList columnsOf(const QString& table);
  // "ok", or the first problem PRAGMA quick_check finds.
  QString quickCheck();

  // An explicit write transaction (BEGIN IMMEDIATE, so a check and the write after it see the same
  // data): rolled back when it goes without commit(), so a failure leaves the file as it was. While
  // it is open no other connection writes the file. When another program put a new file in place
  // of this one (a restore or a repair) while this one waited for the lock, the connection is
  // opened again on the new file first: what is written into a replaced file would be lost.
  class Transaction {
   public:
    Transaction(SqliteFile& file, const QString& step);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    SqliteFile& file_;
    QString step_;
    bool open_ = true;
  };

  // Throws the failure of a query as a StepError of this file.
  [[noreturn]] void fail(const QString& step, const QString& reason) const;

 private:
  void open();
  void close() noexcept;
  // True when the name now stands for another file than the one this connection has open.
  bool replaced() const;
  void reopen();
  // The ATTACH itself, for attach() and again after a reopen.
  void attachNow(const QString& path, const QString& alias, const QString& step);

  QString path_;
  Access access_;
  QString connection_;
  QSqlDatabase db_;
  // The file the connection opened, as (device, inode).
  std::pair<quint64, quint64> opened_{0, 0};
  QList<std::pair<QString, QString>> attached_;  // path, alias
};

// Opens the file for writing once, so SQLite plays back the journal a crash left beside it (a
// read-only open cannot) and the file holds what was last committed. A failure is left to the
// checks that follow.
void recoverJournal(const QString& path) noexcept;

// A text for LIKE ... ESCAPE '\' that matches itself literally: the wildcards % and _ and the
// escape character stand for themselves.
QString likeLiteral(const QString& text);

}  // namespace kestavo
