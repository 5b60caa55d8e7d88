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

// Views 0 to 2 run the time down the left; views 3 to 5 across the top.
inline bool isTimeLeftView(qint32 mode) { return mode >= vmcNormalDayTopTimeLeft && mode <= vmcNormalDayRoomTopTimeLeft; }
inline bool isTimeTopView(qint32 mode) { return mode >= vmcNormalDayLeftTimeTop && mode <= vmcNormalDayRoomLeftTimeTop; }
