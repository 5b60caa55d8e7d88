#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "kestavo/data/SqliteFile.h"

namespace kestavo {

struct ConsultantRow {
  qint64 key = 0;  // `auto`
  QString name;    // `consultant`; NULL reads as empty
};

// A consultant's name before and after a rename, as stored.
struct ConsultantRename {
  QString from;
  QString to;
};

// True when an appointment's room names the consultant: rooms are found without regard to case
// or to the spaces around the name, so every such spelling is that consultant.
bool isConsultantsRoom(const QString& room, const QString& consultant);

// A program user as the office may see it: never the password.
struct UserRow {
  qint64 key = 0;
  QString userName;
  QString level;
};

// users.mdb: the sales consultants (each one a room of the schedule) and the program users.
class UsersDb {
 public:
  explicit UsersDb(const QString& folder);

  // In the order they were added (key order).
  QList<ConsultantRow> consultants();
  // Sorted by name as the office reads names: letters without regard to case, then by key.
  QList<ConsultantRow> consultantsByName();
  std::optional<ConsultantRow> consultant(qint64 key);

  // Adds a consultant under the name trimmed of spaces, after checking it against the rules of
  // the schedule's rooms: raises 410 (empty), 411 (numeric), 412 (a name already used, in any
  // case) or 419 (4096 consultants) and stores nothing. Gives the new key.
  qint64 addConsultant(const QString& name);
  // Renames the consultant under the same rules (its own name in another case is allowed) and,
  // in the same transaction, the room of every appointment and the consultant of every proposal
  // stored under the old name in the data folder, so none is left without its consultant. Raises
  // when no consultant has the key, or when the data folder's schedule.mdb or appoint.mdb is
  // missing (nothing changes then). Gives the old and the new name.
  ConsultantRename renameConsultant(qint64 key, const QString& newName, const QString& dataFolder);
  // Raises when no consultant has the key.
  void deleteConsultant(qint64 key);

  // The program users with their levels, in key order; passwords are never read.
  QList<UserRow> users();

 private:
  // The checked name for a consultant; `renamed` is the key of the one being renamed, or 0.
  QString checkedName(const QString& name, qint64 renamed);
  [[noreturn]] void noSuchConsultant(qint64 key) const;

  SqliteFile file_;
};

}  // namespace kestavo
