/*
 * Works out which columns the schedule shows and how many appointments a consultant has. Loading
 * reads the stored consultants, collects the room names that appointments use, and keeps those
 * matching no consultant as former ones; both lists then go to the fill step, which rebuilds the
 * rooms. Loading and counting share one rule: an appointment on screen replaces its stored row,
 * matched by key, and a key of 0 or less means there is no such row. Names are matched through
 * isConsultantsRoom, so different spellings can belong to one person. Nothing is kept between
 * calls, and the schedule database is opened read-only.
 */
#include "kestavo/consultants/ConsultantRooms.h"

#include <QCollator>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>

#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/SqliteFile.h"
#include "kestavo/data/StoredValues.h"
#include "kestavo/startup/AppMessages.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/MvError.h"

namespace kestavo {
namespace {

// The rooms of the appointments stored and on screen, each spelling once, the most used first. An
// appointment on screen counts under the room it has there, whatever its stored row still says.
QStringList bookedRooms(SqliteFile& schedule, const QList<AppointmentRow>& onScreen) {
  // Builds the keys of the on-screen rows as a JSON array, so one bound parameter can exclude
  // however many there are: keys 4 and 9 become "[4,9]" once the bracket is closed below.
  QString shown;
  for (const AppointmentRow& row : onScreen) {
    if (row.key <= 0) continue;
    shown += shown.isEmpty() ? u'[' : u',';
    shown += QString::number(row.key);
  }
  const QString step = QStringLiteral("reading the appointments' consultants");
  // With no keys to exclude, `shown` has no opening bracket and would not be valid JSON, so the
  // query without a filter runs instead.
  QSqlQuery q = shown.isEmpty()
                    ? schedule.run(QStringLiteral("SELECT roomname, count(*) FROM schedule GROUP BY roomname"), {}, step)
                    : schedule.run(QStringLiteral("SELECT roomname, count(*) FROM schedule WHERE scheduleid NOT IN "
                                                  "(SELECT value FROM json_each(?)) GROUP BY roomname"),
                                   {shown + u']'}, step);
  QHash<QString, qint64> uses;
  while (q.next()) uses[stored::toText(q.value(0))] += stored::toInteger(q.value(1));
  // An appointment stored under A but moved to B on screen was left out of the query, so it adds
  // one to B and nothing to A.
  for (const AppointmentRow& row : onScreen) ++uses[row.roomname];
  QStringList rooms = uses.keys();
  std::sort(rooms.begin(), rooms.end(), [&](const QString& a, const QString& b) {
    // Equal counts fall back to the spelling, because the hash gives its keys in no fixed order.
    return uses.value(a) != uses.value(b) ? uses.value(a) > uses.value(b) : a < b;
  });
  return rooms;
}

bool namesAConsultant(const QString& room, const QList<ConsultantRow>& consultants) {
  return std::any_of(consultants.begin(), consultants.end(),
                     [&](const ConsultantRow& c) { return isConsultantsRoom(room, c.name); });
}

}  // namespace

QList<RefusedConsultant> FillConsultantRooms(CRoomCol& rooms, const QList<ConsultantRow>& consultants,
                                             const QStringList& formerRooms) {
  struct Column {
    const ConsultantRow* consultant;  // nullptr: a former consultant's room
    QString name;
  };
  QList<Column> columns;
  for (const ConsultantRow& c : consultants) columns << Column{&c, c.name};
  // Without former rooms the caller's order stands. With them, the consultants were appended first
  // and the stable sort keeps them ahead of equal names.
  if (!formerRooms.isEmpty()) {
    for (const QString& room : formerRooms) columns << Column{nullptr, room};
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(columns.begin(), columns.end(),
                     [&](const Column& a, const Column& b) { return collator.compare(a.name, b.name) < 0; });
  }

  QList<RefusedConsultant> refused;
  rooms.Clear();
  for (const Column& column : columns) {
    if (!column.consultant) {
      mv::ignoreErrors([&] { rooms.Add(column.name); });
      continue;
    }
    const ConsultantRow& consultant = *column.consultant;
    // Checked before Add, so no room is made whose Id the cast would change: 2147483648 is already
    // one too many.
    if (consultant.key > std::numeric_limits<qint32>::max() || consultant.key < std::numeric_limits<qint32>::min()) {
      refused << RefusedConsultant{consultant, QStringLiteral("Its key is too large for a schedule column.")};
      continue;
    }
    try {
      rooms.Add(consultant.name)->setId(static_cast<qint32>(consultant.key));
    } catch (const mv::MvError& e) {
      refused << RefusedConsultant{consultant, e.Description()};
    }
  }
  return refused;
}

void LoadConsultantRooms(CRoomCol& rooms, const AppFolders& folders, const QList<AppointmentRow>& onScreen) {
  const QList<ConsultantRow> consultants = UsersDb(folders.programFolder).consultantsByName();
  SqliteFile schedule(dbPath(folders.dataFolder, DbKind::Schedule), SqliteFile::Access::ReadOnly);
  // One column per former consultant, under the spelling most of their appointments use.
  QStringList former;
  for (const QString& room : bookedRooms(schedule, onScreen)) {
    if (namesAConsultant(room, consultants)) continue;
    // Spellings arrive most used first, so the first to get in names the column: with "Ann" used
    // five times and "ANN" twice, only "Ann" is added.
    if (std::none_of(former.begin(), former.end(), [&](const QString& f) { return isConsultantsRoom(room, f); })) {
      former << room.trimmed();
    }
  }
  // The rooms are cleared only in here, after both databases were read, so a failed read leaves
  // the old columns standing.
  const QList<RefusedConsultant> refused = FillConsultantRooms(rooms, consultants, former);
  if (refused.isEmpty()) return;
  QStringList lines = {QStringLiteral("These sales consultants are not shown on the schedule:")};
  for (const RefusedConsultant& r : refused) {
    lines << QStringLiteral("\"%1\" (key %2): %3").arg(r.consultant.name).arg(r.consultant.key).arg(r.reason);
  }
  AppMsgBox(lines.join(QStringLiteral("\r\n")), mv::pbOKOnly | mv::piExclamation);
}

int AppointmentsOf(const QString& consultant, const QString& dataFolder, const QList<AppointmentRow>& onScreen) {
  SqliteFile schedule(dbPath(dataFolder, DbKind::Schedule), SqliteFile::Access::ReadOnly);
  const QString step = QStringLiteral("counting a consultant's appointments");
  // Keys rather than a count, so an appointment both stored and on screen counts once.
  QSet<qint64> stored;
  QSqlQuery keys = schedule.prepare(QStringLiteral("SELECT scheduleid FROM schedule WHERE roomname = ?"), step);
  // The empty list asks for the stored spellings alone; each one that matches the consultant is
  // then looked up exactly as it is stored.
  for (const QString& room : bookedRooms(schedule, {})) {
    if (!isConsultantsRoom(room, consultant)) continue;
    schedule.run(keys, {room}, step);
    while (keys.next()) stored.insert(stored::toInteger(keys.value(0)));
  }
  keys.finish();
  // What is on screen stands for its stored row: it may have been moved to or from the consultant.
  int unsaved = 0;
  for (const AppointmentRow& row : onScreen) {
    const bool theirs = isConsultantsRoom(row.roomname, consultant);
    // With 1, 2 and 3 stored, a screen that moves 2 away, brings 7 in and holds one new
    // appointment gives {1, 3, 7} plus 1, so 4.
    if (row.key <= 0) {
      unsaved += theirs ? 1 : 0;
    } else if (theirs) {
      stored.insert(row.key);
    } else {
      stored.remove(row.key);
    }
  }
  return static_cast<int>(stored.size()) + unsaved;
}

}  // namespace kestavo
