#include "kestavo/data/ProposalFind.h"

#include <QFileInfo>
#include <QSqlError>

#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/SearchFold.h"
#include "kestavo/data/StepError.h"
#include "kestavo/data/StoredValues.h"

namespace kestavo {
namespace {

// Each search reads an index that compares without regard to ASCII case (NOCASE), which is how
// names and consultants are ordered; an ISO date is the same under either comparison.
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

// Index searches one name or consultant search may make; a text with more spellings than these
// (many I's, say) is looked up by a shorter beginning and the rest compared here.
constexpr int kMaxSpellings = 16;

// The first text after every one that begins with `prefix` (ASCII letters in lower case) under
// NOCASE: the prefix with its last character the next one. Empty when there is none (an empty
// prefix, or one of U+10FFFF only).
QString pastPrefix(QString prefix) {
  while (!prefix.isEmpty()) {
    const qsizetype size = prefix.size();
    const bool pair = size > 1 && prefix[size - 1].isLowSurrogate() && prefix[size - 2].isHighSurrogate();
    const qsizetype lastAt = size - (pair ? 2 : 1);
    const char32_t last = pair ? QChar::surrogateToUcs4(prefix[lastAt], prefix[size - 1]) : prefix[lastAt].unicode();
    prefix.truncate(lastAt);
    if (last < 0x10FFFF) {
      const auto next = QChar::fromUcs4(last + 1 == 0xD800 ? 0xE000 : last + 1);
      prefix += QStringView(next);
      return prefix;
    }
  }
  return prefix;
}

// The text as a JSON string. Written here: QJsonDocument costs a search more than its index does.
void appendJson(QString& json, const QString& text) {
  json += u'"';
  qsizetype plain = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c != u'"' && c != u'\\' && c >= 0x20) continue;
    json += QStringView(text).sliced(plain, i - plain);
    if (c < 0x20) {
      json += QStringLiteral("\\u%1").arg(int(c), 4, 16, QChar(u'0'));
    } else {
      json += u'\\';
      json += QChar(c);
    }
    plain = i + 1;
  }
  json += QStringView(text).sliced(plain);
  json += u'"';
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
  QString rows = QStringLiteral("proposal");
  QString where;
  QVariantList bound;
  if (kind == FindKind::Date) {
    where = QStringLiteral("date LIKE ? ESCAPE '\\' AND ");
    bound << likeLiteral(text) + u'%';
  } else {
    // Names and consultants are compared by their case-folded keys, which no index of SQLite's
    // can: the index gives the rows beginning with each stored spelling of the text's beginning,
    // a range each, and the rows found are compared here. The ranges are bound as one list, so
    // the statement is the same however many there are.
    QString ranges;
    for (const QString& prefix : searchfold::storedPrefixes(text, kMaxSpellings)) {
      const QString past = pastPrefix(prefix);
      // A range without an end (the empty prefix, which comes alone): every row is compared.
      if (past.isEmpty()) {
        ranges.clear();
        break;
      }
      ranges += ranges.isEmpty() ? QStringLiteral("[[") : QStringLiteral(",[");
      appendJson(ranges, prefix);
      ranges += u',';
      appendJson(ranges, past);
      ranges += u']';
    }
    if (!ranges.isEmpty()) {
      // Kept short: Qt walks the statement's text twice for its bound values.
      rows = QStringLiteral("json_each(?) r JOIN proposal ON %1 COLLATE NOCASE>=r.value->>0 AND %1 COLLATE "
                            "NOCASE<r.value->>1")
                 .arg(column);
      bound << ranges + u']';
    }
    const QString key = searchfold::key(text);
    if (kind == FindKind::Consultant && !text.isEmpty()) {
      matches_ = [key](const FoundProposal& row) { return searchfold::key(row.saleseng) == key; };
    } else if (!text.isEmpty()) {
      matches_ = [key](const FoundProposal& row) { return searchfold::key(row.name).startsWith(key); };
    }
  }
  const QString sql = QStringLiteral("SELECT name, date, saleseng, auto FROM %1 WHERE %2%3 <> '' ORDER BY %4")
                          .arg(rows, where, column, QLatin1String(search.order));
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
