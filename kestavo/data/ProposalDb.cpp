/*
 * Reads and writes whole rows of the `proposal` table through one SqliteFile. The column list
 * builds the INSERT, UPDATE and SELECT texts, while the values are bound and read back purely by
 * position. So the list, valuesOf() and rowOf() must keep one order: a column added or moved in
 * one has to change in all three. The key stands outside the list: it is selected first, bound
 * last in an update and left to the database in an insert.
 */
#include "kestavo/data/ProposalDb.h"

#include <QStringList>

#include "kestavo/data/StoredValues.h"

namespace kestavo {
namespace {

// The columns after `auto`, in the order rows are written and read.
const QStringList& columns() {
  static const QStringList names = {
      "date",     "name",   "address1", "address2", "city",  "state", "zip",    "hphone", "wphone",
      "email",    "saleseng", "insnotes", "typjob", "typother", "typac", "typhp", "typfn", "typeac",
      "typhum",   "typzn",  "typ1",     "typ2",     "otheq1", "otheq2", "ques4", "ques5",  "ques6",
      "ques7",    "appoint"};
  return names;
}

QVariantList valuesOf(const ProposalRow& r) {
  QVariantList values = {stored::date(r.date), r.name,  r.address1, r.address2, r.city,     r.state,
                         r.zip,                r.hphone, r.wphone,   r.email,    r.saleseng, r.insnotes,
                         r.typjob,             r.typother};
  // The eight flags fill typac to typ2, so the array's order is the column order.
  for (int flag : r.equipment) values << flag;
  values << r.otheq1 << r.otheq2 << r.ques4 << r.ques5 << r.ques6 << r.ques7 << stored::dateTime(r.appoint);
  return values;
}

ProposalRow rowOf(const QSqlQuery& q) {
  ProposalRow r;
  int i = 0;
  // Each call moves on one column, so the order of the statements below is the mapping; `auto`
  // comes first, at 0.
  auto next = [&] { return q.value(i++); };
  auto text = [&] { return stored::toText(next()); };
  r.key = stored::toInteger(next());
  r.date = stored::toDate(next());
  for (QString* field : {&r.name, &r.address1, &r.address2, &r.city, &r.state, &r.zip, &r.hphone, &r.wphone,
                         &r.email, &r.saleseng, &r.insnotes}) {
    *field = text();
  }
  r.typjob = static_cast<int>(stored::toInteger(next()));
  r.typother = text();
  for (int& flag : r.equipment) flag = static_cast<int>(stored::toInteger(next()));
  for (QString* field : {&r.otheq1, &r.otheq2, &r.ques4, &r.ques5, &r.ques6, &r.ques7}) *field = text();
  r.appoint = stored::toDateTime(next());
  return r;
}

QString selectAll() { return QStringLiteral("SELECT auto, ") + columns().join(QStringLiteral(", ")) + " FROM proposal"; }

}  // namespace

ProposalDb::ProposalDb(const QString& folder, DbKind kind) : file_(dbPath(folder, kind)) {}

qint64 ProposalDb::insert(const ProposalRow& row) {
  // One mark per column: 29 columns give 28 times "?, " and a last "?" without a comma.
  const QString marks = QStringLiteral("?, ").repeated(columns().size() - 1) + u'?';
  const QString sql = QStringLiteral("INSERT INTO proposal (") + columns().join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (") + marks + QStringLiteral(") RETURNING auto");
  // RETURNING hands back the new key from the insert itself; row.key is not bound, so whatever it
  // holds is ignored.
  const QVariant key = file_.value(sql, valuesOf(row), QStringLiteral("adding a proposal"));
  return key.toLongLong();
}

bool ProposalDb::update(const ProposalRow& row) {
  // The join puts " = ?, " between the names only; the last column gets its mark from the next
  // literal, and the key is bound after all of them.
  const QString sql = QStringLiteral("UPDATE proposal SET ") + columns().join(QStringLiteral(" = ?, ")) +
                      QStringLiteral(" = ? WHERE auto = ?");
  QSqlQuery q = file_.run(sql, valuesOf(row) << row.key, QStringLiteral("updating a proposal"));
  // SQLite counts the rows matched, so saving a row with unchanged values still gives true.
  return q.numRowsAffected() > 0;
}

std::optional<ProposalRow> ProposalDb::find(qint64 key) {
  QSqlQuery q = file_.run(selectAll() + QStringLiteral(" WHERE auto = ?"), {key}, QStringLiteral("reading a proposal"));
  if (!q.next()) return std::nullopt;
  return rowOf(q);
}

QList<ProposalRow> ProposalDb::search(ProposalSearch column, const QString& text) {
  // Column names come from this fixed list, never from the caller's text.
  const char* name = column == ProposalSearch::Name ? "name" : column == ProposalSearch::Consultant ? "saleseng" : "date";
  // The pattern is open at both ends, so the date text "-05-" finds May of any year. A NULL column
  // matches no pattern, so such a row is not found.
  QSqlQuery q = file_.run(selectAll() + QStringLiteral(" WHERE %1 LIKE ? ESCAPE '\\' ORDER BY auto").arg(QLatin1String(name)),
                          {u'%' + likeLiteral(text) + u'%'}, QStringLiteral("searching the proposals"));
  QList<ProposalRow> rows;
  while (q.next()) rows << rowOf(q);
  return rows;
}

}  // namespace kestavo
