#pragma once

#include "mvschedule/model/appointments/CConflictSubCol.h"
#include "mvschedule/model/appointments/OverlapGroups.h"

// One overlap group: items whose spans in the current view are chained by overlaps, each given a
// side-by-side Column and the group's ColumnCount. Made and kept by CConflictCol.
class CConflictEl : public overlap::Group<CScheduleEl, CConflictSubCol> {
 public:
  // Position from 1 in CConflictCol (Index()), the members (ScheduleItems()), the bounds
  // (StartBound(), EndBound(): both 0 without members), AppointmentExists and GetApptByGroupId
  // come from the group.

  // Replaces the member list with the given one's members, as they are; the next member added
  // assigns every column again. None leaves the list as it is.
  void setScheduleItems(const std::shared_ptr<CConflictSubCol>& items) {
    if (items) replaceMembers(*items);
  }
};
