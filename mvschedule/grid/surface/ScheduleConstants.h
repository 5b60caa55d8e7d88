#pragma once

#include <QtGlobal>

#include "mvschedule/model/common/ViewModeConstants.h"

// The enumerations of the Schedule control's interface. Values travel as plain whole numbers (the
// setters map invalid ones to their defaults), so each has a fixed 32-bit underlying type.

// Minutes of one time slot.
enum ScheduleIncrementConstants : qint32 {
  sch01Minute = 1,
  sch02Minute = 2,
  sch03Minute = 3,
  sch04Minute = 4,
  sch05Minute = 5,
  sch06Minute = 6,
  sch10Minute = 10,
  sch12Minute = 12,
  sch15Minute = 15,
  sch20Minute = 20,
  sch30Minute = 30,
  sch60Minute = 60,
};

// How times are written: "hh:nn AM/PM" (1) or "hh:nn" (2).
enum ScheduleTimeFormats : qint32 {
  Hour12 = 1,
  Hour24 = 2,
};

// Time margin labels on whole hours only, or on every slot.
enum TimeLayoutConstants : qint32 {
  tlHour = 0,
  tiMinute = 1,
};

// Minutes written on the first slot of each hour only, or on every slot.
enum MVDisplayMinuteConstants : qint32 {
  mdcFirstOnly = 1,
  mdcShowAll = 2,
};

// Which text of an item is shown.
enum TextDisplayConstants : qint32 {
  ttdcDisplayText = 0,
  ttdcSubject = 1,
};

enum AppointmentShapeConstants : qint32 {
  asNormal = 0,
  asRounded = 1,
  asFolded = 2,
};

// Item icons in a column down the left side, or in a row across the top.
enum AlignIconConstants : qint32 {
  acLeft = 0,
  acTop = 1,
};

enum AppearanceConstants : qint32 {
  acFlat = 0,
  ac3d = 1,
};

// Which edges of an item the user may drag.
enum ItemResizingConstants : qint32 {
  ircNone = 0,
  ircTopLeft = 1,
  ircBottomRight = 2,
  ircAll = 3,
};

// The order in which Tab moves through the items.
enum TabOrderConstants : qint32 {
  tocAbsolute = 1,
  tocOrdered = 2,
};

enum DragOperationConstants : qint32 {
  dragNone = 0,
  dragAdd = 1,
  dragMove = 2,
  dragCopy = 3,
};

// The attribute of a month-view day cell.
enum MonthStyleConstants : qint32 {
  mscBackColor = 1,
  mscForeColor = 2,
};
