#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "kestavo/data/ScheduleDb.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/startup/AppFolders.h"

class CRoomCol;

namespace kestavo {

// A stored consultant that could not become a room, and why.
struct RefusedConsultant {
  ConsultantRow consultant;
  QString reason;
};

// Empties the rooms and adds one room per consultant, each with the consultant's key as its Id,
// and one (Id 0) per name of `formerRooms`: rooms of appointments whose consultant is no longer
// stored, which keep a column so those appointments can still be seen, moved and deleted. All go in
// order of name (letters without regard to case), consultants first among equal names. A consultant
// the rooms refuse (an empty, numeric or repeated name, the 4097th room, or a key beyond a room's
// 32-bit Id) is left out and listed; a former room they refuse is left out without a word.
QList<RefusedConsultant> FillConsultantRooms(CRoomCol& rooms, const QList<ConsultantRow>& consultants,
                                             const QStringList& formerRooms = {});

// Reads the consultants of the program folder's users.mdb into the rooms, with a column kept for
// every consultant no longer stored who still has appointments, stored in the data folder or on
// screen (`onScreen`: the schedule's items, stored or not, each standing for its stored row).
// Reports any consultant left out in one message. Database failures raise StepError.
void LoadConsultantRooms(CRoomCol& rooms, const AppFolders& folders, const QList<AppointmentRow>& onScreen = {});

// How many appointments the consultant has: those stored in the data folder under their name
// (without regard to case or to spaces around it), as the schedule on screen holds them now
// (`onScreen`: its items, which may be new or moved and not stored yet). Raises StepError.
int AppointmentsOf(const QString& consultant, const QString& dataFolder, const QList<AppointmentRow>& onScreen);

}  // namespace kestavo
