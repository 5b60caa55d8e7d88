#include "kestavo/consultants/ConsultantRooms.h"

#include <limits>

#include "kestavo/startup/AppMessages.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/MvError.h"

namespace kestavo {

QList<RefusedConsultant> FillConsultantRooms(CRoomCol& rooms, const QList<ConsultantRow>& consultants) {
  QList<RefusedConsultant> refused;
  rooms.Clear();
  for (const ConsultantRow& consultant : consultants) {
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

void LoadConsultantRooms(CRoomCol& rooms, const QString& programFolder) {
  const QList<RefusedConsultant> refused = FillConsultantRooms(rooms, UsersDb(programFolder).consultantsByName());
  if (refused.isEmpty()) return;
  QStringList lines = {QStringLiteral("These sales consultants are not shown on the schedule:")};
  for (const RefusedConsultant& r : refused) {
    lines << QStringLiteral("\"%1\" (key %2): %3").arg(r.consultant.name).arg(r.consultant.key).arg(r.reason);
  }
  AppMsgBox(lines.join(QStringLiteral("\r\n")), mv::pbOKOnly | mv::piExclamation);
}

}  // namespace kestavo
