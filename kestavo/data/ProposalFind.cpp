#include "kestavo/data/ProposalFind.h"

#include <QFileInfo>
#include <QSqlError>

#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/StepError.h"
#include "kestavo/data/StoredValues.h"

namespace kestavo {
namespace {

// Each search reads an index. LIKE can use one only where the index compares without regard to
// case, which is also how names and consultants are searched and ordered; an ISO date is the same
// under either comparison.
struct Search {
  const char* where;
  const char* order;
};

Search searchOf(FindKind kind, bool emptyText) {
  switch (kind) {
    case FindKind::All:
      return {"name LIKE ? ESCAPE '\\' AND name <> ''", "name COLLATE NOCASE, auto"};
    case FindKind::Name:
      return {"name LIKE ? ESCAPE '\\' AND name <> ''", "name COLLATE NOCASE, date DESC, auto"};
    case FindKind::Date:
      return {"date LIKE ? ESCAPE '\\' AND date <> ''", "date COLLATE NOCASE DESC, saleseng COLLATE NOCASE, auto"};
    case FindKind::Consultant:
      return {emptyText ? "saleseng <> '' AND ? IS NOT NULL" : "saleseng = ? COLLATE NOCASE",
              "saleseng COLLATE NOCASE, date DESC, auto"};
  }
  return {"0", "auto"};
}

}  // namespace

void ensureFindIndexes(SqliteFile& appoint) {
  for (const char* statement : {"CREATE INDEX IF NOT EXISTS proposal_name ON proposal (name COLLATE NOCASE)",
                                "CREATE INDEX IF NOT EXISTS proposal_date ON proposal (date COLLATE NOCASE)",
                                "CREATE INDEX IF NOT EXISTS proposal_saleseng ON proposal (saleseng COLLATE NOCASE)"}) {
    appoint.run(QLatin1String(statement), {}, QStringLiteral("indexing the proposals"));
  }
}

ProposalFinder::ProposalFinder(const QString& dataFolder, FindKind kind, const QString& text)
    : file_(std::make_unique<SqliteFile>(dbPath(dataFolder, DbKind::Appoint))) {
  ensureFindIndexes(*file_);
  const Search search = searchOf(kind, text.isEmpty());
  const QString sql = QStringLiteral("SELECT name, date, saleseng, auto FROM proposal WHERE %1 ORDER BY %2")
                          .arg(QLatin1String(search.where), QLatin1String(search.order));
  const QString bound = kind == FindKind::Consultant ? text : likeLiteral(text) + u'%';
  query_ = file_->run(sql, {bound}, QStringLiteral("searching the proposals"));
}

ProposalFinder::~ProposalFinder() {
  // The statement goes before its connection.
  query_ = QSqlQuery();
}

QList<FoundProposal> ProposalFinder::next(int count) {
  QList<FoundProposal> rows;
  while (!atEnd_ && rows.size() < count) {
    if (!query_.next()) {
      atEnd_ = true;
      if (query_.lastError().isValid()) file_->fail(QStringLiteral("searching the proposals"), query_.lastError().text());
      query_ = QSqlQuery();
      break;
    }
    rows.append({stored::toText(query_.value(0)), stored::toDate(query_.value(1)), stored::toText(query_.value(2)),
                 stored::toInteger(query_.value(3))});
  }
  return rows;
}

int deleteProposals(const QString& dataFolder, const QList<qint64>& keys) {
  SqliteFile file(dbPath(dataFolder, DbKind::Appoint));
  QSqlQuery remove = file.prepare(QStringLiteral("DELETE FROM proposal WHERE auto = ?"), QStringLiteral("deleting a proposal"));
  int removed = 0;
  for (qint64 key : keys) {
    file.run(remove, {key}, QStringLiteral("deleting a proposal"));
    removed += remove.numRowsAffected() > 0 ? 1 : 0;
  }
  return removed;
}

const QStringList& exportedColumns() {
  static const QStringList names = {"date",   "name",   "address1", "address2", "city",     "state",
                                    "zip",    "hphone", "wphone",   "email",    "saleseng", "insnotes"};
  return names;
}

void fillExportCopy(const QString& dataFolder, const QList<qint64>& keys) {
  // ATTACH would make a missing file: the source must be there.
  const QString source = dbPath(dataFolder, DbKind::Appoint);
  if (!QFileInfo(source).isFile()) {
    throw StepError(source, QStringLiteral("opening the database"), QStringLiteral("the file does not exist"));
  }
  SqliteFile copy(dbPath(dataFolder, DbKind::Exportsl));
  copy.attach(source, QStringLiteral("source"), QStringLiteral("opening the proposals"));
  {
    SqliteFile::Transaction transaction(copy, QStringLiteral("filling the export copy"));
    copy.run(QStringLiteral("DELETE FROM main.proposal"), {}, QStringLiteral("emptying the export copy"));
    const QString columns = exportedColumns().join(QStringLiteral(", "));
    QSqlQuery add = copy.prepare(QStringLiteral("INSERT INTO main.proposal (%1) SELECT %1 FROM source.proposal WHERE auto = ?")
                                     .arg(columns),
                                 QStringLiteral("copying a proposal"));
    for (qint64 key : keys) copy.run(add, {key}, QStringLiteral("copying a proposal"));
    add = QSqlQuery();
    transaction.commit();
  }
  copy.detachQuietly(QStringLiteral("source"));
}

}  // namespace kestavo
