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
  const char* column;
  const char* order;
};

Search searchOf(FindKind kind) {
  switch (kind) {
    case FindKind::All:
    case FindKind::Name: return {"name", kind == FindKind::All ? "name COLLATE NOCASE, auto"
                                                                : "name COLLATE NOCASE, date DESC, auto"};
    case FindKind::Date: return {"date", "date COLLATE NOCASE DESC, saleseng COLLATE NOCASE, auto"};
    case FindKind::Consultant: return {"saleseng", "saleseng COLLATE NOCASE, date DESC, auto"};
  }
  return {"name", "auto"};
}

// The LIKE patterns that find, through the index, every value beginning with the text in any case.
// LIKE ignores the case of ASCII letters only: the text up to its first other character is given
// to it, followed by that character in each of its cases; the rest is compared by the caller.
QStringList likePrefixes(const QString& text) {
  qsizetype ascii = 0;
  while (ascii < text.size() && text[ascii].unicode() < 0x80) ++ascii;
  const QString head = likeLiteral(text.left(ascii));
  if (ascii == text.size()) return {head + u'%'};
  const char32_t c = text[ascii].isHighSurrogate() && ascii + 1 < text.size()
                         ? QChar::surrogateToUcs4(text[ascii], text[ascii + 1])
                         : text[ascii].unicode();
  const char32_t folded = QChar::toCaseFolded(c);
  QList<char32_t> cases;
  for (char32_t v : {c, folded, QChar::toLower(c), QChar::toUpper(c), QChar::toTitleCase(c), QChar::toLower(folded),
                     QChar::toUpper(folded), QChar::toTitleCase(folded)}) {
    if (!cases.contains(v)) cases << v;
  }
  QStringList patterns;
  for (char32_t v : cases) patterns << head + likeLiteral(QString::fromUcs4(&v, 1)) + u'%';
  return patterns;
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
  const Search search = searchOf(kind);
  const QString column = QLatin1String(search.column);
  QString where;
  QVariantList bound;
  if (kind == FindKind::Date) {
    where = QStringLiteral("date LIKE ? ESCAPE '\\'");
    bound << likeLiteral(text) + u'%';
  } else {
    // Names and consultants are compared without regard to case for every letter, which LIKE and
    // NOCASE do for ASCII letters only: the index finds the candidates, the rows found are
    // compared here.
    const QStringList patterns = likePrefixes(text);
    QStringList alternatives;
    for (const QString& pattern : patterns) {
      alternatives << column + QStringLiteral(" LIKE ? ESCAPE '\\'");
      bound << pattern;
    }
    where = u'(' + alternatives.join(QStringLiteral(" OR ")) + u')';
    if (kind == FindKind::Consultant && !text.isEmpty()) {
      matches_ = [text](const FoundProposal& row) { return row.saleseng.compare(text, Qt::CaseInsensitive) == 0; };
    } else if (!text.isEmpty()) {
      matches_ = [text](const FoundProposal& row) { return row.name.startsWith(text, Qt::CaseInsensitive); };
    }
  }
  const QString sql = QStringLiteral("SELECT name, date, saleseng, auto FROM proposal WHERE %1 AND %2 <> '' ORDER BY %3")
                          .arg(where, column, QLatin1String(search.order));
  query_ = file_->run(sql, bound, QStringLiteral("searching the proposals"));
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
    FoundProposal row{stored::toText(query_.value(0)), stored::toDate(query_.value(1)),
                      stored::toText(query_.value(2)), stored::toInteger(query_.value(3))};
    if (!matches_ || matches_(row)) rows.append(row);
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
