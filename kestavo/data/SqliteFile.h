#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kestavo {

// One open connection to one SQLite file, closed when the object goes (also when a step throws).
// Every statement is prepared and takes its values bound, never spliced into the text. Failures
// throw StepError naming the file and the step.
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

  bool hasTable(const QString& table);
  QStringList columnsOf(const QString& table);
  // "ok", or the first problem PRAGMA quick_check finds.
  QString quickCheck();

  // An explicit write transaction (BEGIN IMMEDIATE, so a check and the write after it see the same
  // data): rolled back when it goes without commit(), so a failure leaves the file as it was.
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
  QString path_;
  QString connection_;
  QSqlDatabase db_;
};

// A text for LIKE ... ESCAPE '\' that matches itself literally: the wildcards % and _ and the
// escape character stand for themselves.
QString likeLiteral(const QString& text);

}  // namespace kestavo
