#pragma once

#include "mvschedule/model/appointments/OverlapGroups.h"

class CScheduleEl;

// The members of one overlap group (CConflictEl::ScheduleItems) in member order. Holds the items,
// owns nothing else of them; items compare by identity.
class CConflictSubCol : public overlap::MemberList<CScheduleEl> {
 public:
  // The member at a position from 1; outside 1..Count the error box (with "Index: " and the
  // position) and none.
  std::shared_ptr<CScheduleEl> Item(qint32 Key) const;
};
