/*
 * Keeps the consultants in the users database and lists the program users, with all access going
 * through the one file_. Adding and renaming both ask checkedName, which fills a temporary room
 * collection with the other consultants and lets it accept or refuse the new name. They ask it
 * inside their own transaction and commit last, so a refused name leaves by exception before the
 * commit. A rename also attaches the data folder's two databases, so that the consultant, the
 * appointments and the proposals change under one commit.
 */
#include "kestavo/data/UsersDb.h"

#include <QCollator>
#include <QSet>
#include <algorithm>

#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/StoredValues.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/ResourceList.h"
#include "platform/MvError.h"

namespace kestavo {

bool isConsultantsRoom(const QString& room, const QString& consultant) {
  const QString name = mv::detail::trimSpaces(consultant);
  // An empty consultant name matches no room; otherwise it would claim every appointment whose
  // room is blank. With the consultant "Ann Smith", the room " ann smith " matches and "Ann
  // Smithe" does not.
  return !name.isEmpty() && mv::detail::trimSpaces(room).compare(name, Qt::CaseInsensitive) == 0;
}

UsersDb::UsersDb(const QString& folder) : file_(dbPath(folder, DbKind::Users)) {}

QList<ConsultantRow> UsersDb::consultants() {
  QSqlQuery q = file_.run(QStringLiteral("SELECT auto, consultant FROM consult ORDER BY auto"), {},
                          QStringLiteral("reading the consultants"));
  QList<ConsultantRow> rows;
  while (q.next()) rows << ConsultantRow{stored::toInteger(q.value(0)), stored::toText(q.value(1))};
  return rows;
}

QList<ConsultantRow> UsersDb::consultantsByName() {
  QList<ConsultantRow> rows = consultants();
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // The rows arrive in key order and the sort is stable, so names that differ only in case stay in
  // key order.
  std::stable_sort(rows.begin(), rows.end(), [&](const ConsultantRow& a, const ConsultantRow& b) {
    return collator.compare(a.name, b.name) < 0;
  });
  return rows;
}

std::optional<ConsultantRow> UsersDb::consultant(qint64 key) {
  QSqlQuery q = file_.run(QStringLiteral("SELECT auto, consultant FROM consult WHERE auto = ?"), {key},
                          QStringLiteral("reading a consultant"));
  if (!q.next()) return std::nullopt;
  return ConsultantRow{stored::toInteger(q.value(0)), stored::toText(q.value(1))};
}

QString UsersDb::checkedName(const QString& name, qint64 renamed) {
  // The consultants become rooms, so a room collection holding the others decides: its rules and
  // its comparison of names are the ones the schedule will apply.
  CRoomCol rooms;
  rooms.setSuppressEvents(true);
  for (const ConsultantRow& row : consultants()) {
    // The consultant being renamed is left out, so that "ann smith" can become "Ann Smith" without
    // clashing with itself. Adding passes 0 because there is no row to leave out.
    if (row.key == renamed) continue;
    try {
      rooms.Add(row.name);
    } catch (const mv::MvError&) {
      // A stored name the rooms refuse never becomes a room; it blocks no other name.
    }
  }
  // This call stands outside the try, so a refusal of the new name reaches the caller. The name is
  // read back from the room, so what gets stored is the room's form of it.
  return rooms.Add(name)->Name();
}

void UsersDb::noSuchConsultant(qint64 key) const {
  throw mv::MvError(3021, QStringLiteral("No consultant has the key %1.").arg(key));
}

qint64 UsersDb::addConsultant(const QString& name) {
  const QString step = QStringLiteral("adding a consultant");
  SqliteFile::Transaction transaction(file_, step);
  const QString checked = checkedName(name, 0);
  // RETURNING hands back the new key from the insert itself, so no second query is needed to find
  // it.
  const qint64 key =
      file_.value(QStringLiteral("INSERT INTO consult (consultant) VALUES (?) RETURNING auto"), {checked}, step)
          .toLongLong();
  transaction.commit();
  return key;
}

ConsultantRename UsersDb::renameConsultant(qint64 key, const QString& newName, const QString& dataFolder) {
  const QString step = QStringLiteral("renaming a consultant");
  // Declared before the attaches and the transaction. Locals are destroyed in reverse order, so
  // the transaction ends before the databases are detached, and a failure in the second attach
  // still detaches the first.
  struct Detach {
    SqliteFile& file;
    ~Detach() {
      file.detachQuietly(QStringLiteral("proposals"));
      file.detachQuietly(QStringLiteral("appointments"));
    }
  } detach{file_};
  file_.attach(dbPath(dataFolder, DbKind::Schedule), QStringLiteral("appointments"), step);
  file_.attach(dbPath(dataFolder, DbKind::Appoint), QStringLiteral("proposals"), step);

  SqliteFile::Transaction transaction(file_, step);
  const std::optional<ConsultantRow> old = consultant(key);
  // noSuchConsultant does not return, so old holds a row from here on.
  if (!old) noSuchConsultant(key);
  const QString checked = checkedName(newName, key);
  file_.run(QStringLiteral("UPDATE consult SET consultant = ? WHERE auto = ?"), {checked, key}, step);

  // Every spelling that names the consultant goes over: the appointments' rooms and the
  // proposals' consultant.
  struct Column {
    const char* table;
    const char* column;
  };
  // Table and column names cannot be bound as parameters, so they are put into the SQL text from
  // these constants; the names and spellings are bound.
  for (const Column& c : {Column{"appointments.schedule", "roomname"}, Column{"proposals.proposal", "saleseng"}}) {
    QSqlQuery names = file_.run(
        QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(QLatin1String(c.column), QLatin1String(c.table)), {}, step);
    // The spellings are compared here rather than in SQL, so that isConsultantsRoom alone decides
    // what counts as the same name. They are gathered first and the query finished, so no read is
    // open on the table while it is updated.
    QStringList spellings;
    while (names.next()) {
      const QString name = stored::toText(names.value(0));
      if (isConsultantsRoom(name, old->name)) spellings << name;
    }
    names.finish();
    QSqlQuery move = file_.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                       .arg(QLatin1String(c.table), QLatin1String(c.column)),
                                   step);
    // Each stored spelling needs its own update because the WHERE compares exactly: "ann smith"
    // and "Ann Smith " are two passes, both ending as the checked name.
    for (const QString& spelling : spellings) file_.run(move, {checked, spelling}, step);
    move.finish();
  }
  transaction.commit();
  return {old->name, checked};
}

void UsersDb::deleteConsultant(qint64 key) {
  const QString step = QStringLiteral("deleting a consultant");
  // In a transaction of its own: the file is shared with the Kestavos of other data folders.
  SqliteFile::Transaction transaction(file_, step);
  QSqlQuery q = file_.run(QStringLiteral("DELETE FROM consult WHERE auto = ?"), {key}, step);
  // A delete that matches no row is no SQL error, so the count of affected rows is what reveals an
  // unknown key. The data folder's databases are not attached here, so appointments and proposals
  // keep the deleted consultant's name.
  if (q.numRowsAffected() < 1) noSuchConsultant(key);
  q.finish();
  transaction.commit();
}

QList<UserRow> UsersDb::users() {
  QSqlQuery q = file_.run(QStringLiteral("SELECT auto, UserName, Level FROM protect ORDER BY auto"), {},
                          QStringLiteral("reading the users"));
  QList<UserRow> rows;
  while (q.next()) {
    rows << UserRow{stored::toInteger(q.value(0)), stored::toText(q.value(1)), stored::toText(q.value(2))};
  }
  return rows;
}

}  // namespace kestavo
