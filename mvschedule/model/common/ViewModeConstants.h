#pragma once

#include <QtGlobal>

// The view modes of the schedule control.
enum ViewModeConstants : qint32 {
  vmcNormalDayTopTimeLeft = 0,
  vmcNormalRoomTopTimeLeft = 1,
  vmcNormalDayRoomTopTimeLeft = 2,
  vmcNormalDayLeftTimeTop = 3,
  vmcNormalRoomLeftTimeTop = 4,
  vmcNormalDayRoomLeftTimeTop = 5,
  vmcNormalDayLeftRoomTopNoTime = 6,
  vmcNormalDayTopRoomLeftNoTime = 7,
  vmcMonth = 8,
  vmcList = 9,
};
