/*
 * Holds the plain data behind a Schedule control's properties, together with the base fonts that
 * zooming starts from. The member initialisers are the defaults, so a freshly built set is usable
 * without further set-up. Nothing here checks a value: ranges and dependencies are enforced by the
 * control's setters, or repaired by its getters when read. Code that reads a member directly can
 * therefore see something other than the public property gives.
 */
#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "mvschedule/grid/surface/ScheduleConstants.h"
#include "mvschedule/model/text/ResStrings.h"

// 1 January and 31 December 2002: the range of a control that has no stored range.
inline constexpr double kDefaultMinDate = 37257;
// Both ends belong to the range: 37621 - 37257 + 1 = 365 days.
inline constexpr double kDefaultMaxDate = 37621;

// The stored values of a Schedule control's properties, as the setters left them. Getters may
// combine or repair them (AllowCopy reads False while AllowMove is False); the value written to
// the property bag is the getter's. A new set holds the defaults of an empty property bag.
struct ScheduleSettings {
  double MinDate = kDefaultMinDate;
  double MaxDate = kDefaultMaxDate;
  // A fraction of a day, so 0 is midnight and 0.5 is noon.
  double StartTime = 0;  // time of day; the getter formats it
  // Hours. A start time that leaves fewer hours before midnight shortens it, and the getter reads
  // 0 or less as 1.
  qint32 DayLength = 24;
  ScheduleIncrementConstants ScheduleIncrement = sch30Minute;
  ViewModeConstants ViewMode = vmcNormalDayTopTimeLeft;
  // Percent. The setter keeps it a multiple of 25 from 25 to 200.
  qint32 Zoom = 100;
  // The width before zoom. The getter raises the stored value to the current minimum, so reading
  // the property can change this member.
  qint32 ColumnWidth = 60;
  qint32 RowHeight = 20;
  // While this is True, AllowColumnResizing reads False whatever is stored for it; AutoRowFit does
  // the same to AllowRowResizing.
  bool AutoColumnFit = false;
  bool AutoRowFit = false;
  bool NoHorzScroll = false;
  bool NoVertScroll = false;
  bool AllowScrollBars = true;
  // The setter accepts 0 to 7 and stores 1 for anything else.
  qint32 FirstDayOfWeek = 0;
  // Not what the property reads by default: while either provider time display is on, the getter
  // turns this 0 into 1.
  qint32 SelTab = 0;
  // Also governs AllowAddDrag and AllowDblClickAdd, which read False while this is off.
  bool AllowAdd = true;
  bool AllowAddDialog = true;
  bool AllowAddDrag = true;
  bool AllowDblClickAdd = true;
  bool AllowEdit = true;
  bool AllowInPlaceEdit = true;
  bool AllowDelete = true;
  bool AllowMove = true;
  bool AllowCopy = true;
  ItemResizingConstants AllowItemResizing = ircBottomRight;
  bool AllowColumnResizing = true;
  bool AllowRowResizing = true;
  bool AllowEventDrag = true;
  bool AllowInterWindowDrop = true;
  bool AllowOtherDrops = false;
  bool AllowContactDrops = false;
  bool AllowTaskDrops = false;
  bool AllowDragToFile = false;
  bool AllowDragFromFile = false;
  bool AllowFind = false;
  bool AllowFiles = false;
  bool AllowBrowse = true;
  bool AllowRecurrences = true;
  bool AllowExtraFields = false;
  bool AllowActivities = false;
  bool AllowSelector = true;
  bool AllowTimeSelector = false;
  bool AllowRowColTips = true;
  bool AllowBubbleTips = true;
  bool AllowEffects = false;
  bool AllowMonthRepeatClick = true;
  bool AllowMonthMoreAppointments = true;
  bool DefaultDialogAllowAlarm = true;
  bool DefaultDialogAllowCategory = true;
  bool DefaultDialogAllowPriority = true;
  bool DefaultDialogAllowProvider = true;
  bool DefaultDialogAllowNotes = true;
  bool DefaultDialogAllowCustomButton = false;
  bool DefaultDialogModal = true;
  bool DefaultDialogFloater = false;
  bool FindDialogModal = false;
  bool FindDialogFloater = false;
  bool EnforceTimeLimits = false;
  bool ConflictCheck = true;
  bool ConflictWarn = true;
  bool EventsFrozen = false;
  bool AutoRedraw = true;
  bool AutoHilite = true;
  bool AutoFocus = true;
  bool Enabled = true;
  TabOrderConstants TabOrder = tocOrdered;
  bool DisplayDragTip = true;
  bool DynamicScroll = false;
  bool UseUnicode = false;
  bool RightToLeft = false;
  bool PrintPageInfo = true;
  quint32 BackColor = 0xC0FFFF;
  quint32 ForeColor = 0;
  quint32 GridColor = 0;
  bool GridLines = true;
  quint32 BlackOutColor = 0;
  quint32 HiliteBarTop = 0xFF0000;
  quint32 HiliteBarBottom = 0xC0C0C0;
  quint32 SelectedColor = 0x8000000D;
  quint32 MarginColor = 0x8000000F;
  quint32 OtherAreaBackColor = 0x8000000F;
  quint32 EventHeaderColor = 0x8000000C;
  quint32 TimeSelectorColor = 0;
  quint32 ToolTipTextBackColor = 0x80000018;
  quint32 ToolTipTextForeColor = 0x80000017;
  quint32 TimeBackColor = 0x8000000F;
  quint32 TimeForeColor = 0x80000012;
  AppearanceConstants TimeAppearance = ac3d;
  quint32 DayRoomBackColor = 0x8000000F;
  quint32 DayRoomForeColor = 0x80000012;
  AppearanceConstants DayRoomAppearance = ac3d;
  quint32 CategoryBackColor = 0x8000000F;
  quint32 CategoryForeColor = 0x80000012;
  AppearanceConstants CategoryAppearance = ac3d;
  quint32 ProviderBackColor = 0x8000000F;
  quint32 ProviderForeColor = 0x80000012;
  AppearanceConstants ProviderAppearance = ac3d;
  bool CategoryBar = true;
  qint32 CategoryBarWidth = 5;
  qint32 ProviderBarWidth = 5;
  bool UseOtherCategories = true;
  bool ShowProviderAvailableTime = true;
  bool ShowProviderScheduledTime = true;
  bool TabVisible = true;
  bool AppointmentCategoryBar = true;
  AppointmentShapeConstants AppointmentShape = asNormal;
  qint32 AppointmentBorderWidth = 0;
  AlignIconConstants IconAlign = acLeft;
  bool AllowCutIcon = true;
  bool AllowRecurrenceIcon = true;
  bool AllowFlagIcon = true;
  bool AllowAlarmIcon = true;
  bool AllowWordWrap = true;
  TextDisplayConstants TextDisplay = ttdcDisplayText;
  TextDisplayConstants ToolTipTextDisplay = ttdcDisplayText;
  bool AllowEventHeader = true;
  QPixmap IconBell{};
  QPixmap IconFlag{};
  QPixmap IconRecurrence{};
  QPixmap CustomIconAlarm{};
  QPixmap CustomIconFlag{};
  QPixmap CustomIconRecurrence{};
  QPixmap Background{};
  ScheduleTimeFormats TimeFormat = Hour12;
  TimeLayoutConstants TimeLayout = tlHour;
  MVDisplayMinuteConstants DisplayMinutes = mdcFirstOnly;
  QString HeaderDateFormat = QStringLiteral("dddd\rdd-mmm-yyyy");
  qint32 RoomHeaderAlign = 2;
  qint32 DateHeaderAlign = 2;
  // Here mm is the month, and nn in DragFormatTime is the minutes. Qt's own patterns use MM and mm
  // for these, so neither string can be handed to a Qt date or time formatter unchanged.
  QString DragFormatDate = QStringLiteral("mm/dd/yyyy");
  QString DragFormatTime = QStringLiteral("hh:nn AM/PM");
  QString AppointmentsSingular{};
  QString AppointmentsPlural{};
  // Looked up each time a set is constructed; the string then stays as it is, even if the resource
  // text would read differently later.
  QString DefaultDialogSubjectText = ResText(323);
  QString DefaultDialogPriorityText = ResText(331);
  QString DefaultDialogAllDayText = ResText(343);
  QString DefaultDialogAlarmText = ResText(342);
  QString DefaultDialogCustomButtonText{};
  QString DefaultDialogSubjectCombo{};
  bool AllowWeekMargin = false;
  QString WeekMarginCaption = QStringLiteral("w");
  quint32 MonthEvenBackColor = 0xFFFFFF;
  quint32 MonthEvenForeColor = 0;
  quint32 MonthOddBackColor = 0xDEE7EF;
  quint32 MonthOddForeColor = 0;
  quint32 MonthHeaderBackColor = 0x80FF80;
  quint32 MonthHeaderForeColor = 0;
  quint32 MonthAppointmentEventColor = 0xBDCFD6;
  bool MonthDisplayTime = false;
  bool ListDisplayDayOfYear = true;
  bool ListDisplayDoublePage = true;
  bool ListDisplayTimeScale = true;
  quint32 ListHeaderDateColor = 0x800000;
  quint32 ListHeaderDayColor = 0;
  quint32 ListHeaderLineColor = 0;
  quint32 ListHeaderSubTitleColor = 0x0000FF;
  QString ListHeaderSubTitleText = QStringLiteral("Holiday Text");
  quint32 ListHeaderTitleColor = 0x808080;
  QString ListHeaderTitleLeftText = QStringLiteral("Appts/Events");
  QString ListHeaderTitleRightText = QStringLiteral("To Do List");
  quint32 ListHilightBackColor = 0xE0E0E0;
};

// The five fonts of a control. Each keeps its base size (the point size as set, before any zoom);
// a slot never set reads as a clone of the drawing surface's font.
enum class FontRole { Font, TimeFont, DayRoomFont, CategoryFont, ProviderFont };
// Must equal the number of FontRole entries. The roles serve as array indexes (setZoom casts
// FontRole::Font to int), so they have to run from 0 without gaps.
inline constexpr int kFontRoleCount = 5;

// Zooming always scales from baseSize and not from the font's present size, so repeated zooms do
// not add up: a base of 10 gives 5 at 50 percent and 10 again at 100.
struct FontSlot {
  // Empty until a font is set; setZoom passes over empty slots.
  std::optional<QFont> font;
  qint32 baseSize = 10;
};
