#pragma once

#include <QList>
#include <QString>

#include "kestavo/data/UsersDb.h"

class CRoomCol;

namespace kestavo {

// A stored consultant that could not become a room, and why.
struct RefusedConsultant {
  ConsultantRow consultant;
  QString reason;
};

// Empties the rooms and adds one room per consultant, in the order given, each with the
// consultant's key as its Id. A consultant the rooms refuse (an empty, numeric or repeated name,
// the 4097th room, or a key beyond a room's 32-bit Id) is left out and listed; the others are all
// added.
QList<RefusedConsultant> FillConsultantRooms(CRoomCol& rooms, const QList<ConsultantRow>& consultants);

// Reads the consultants of the program folder's users.mdb, sorted by name, into the rooms, and
// reports any that were left out in one message. Database failures raise StepError.
void LoadConsultantRooms(CRoomCol& rooms, const QString& programFolder);

}  // namespace kestavo
