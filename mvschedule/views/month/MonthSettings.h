#pragma once

#include <QVariant>
#include <array>

// The month view's plain settings: one table of names, defaults, what a change redraws and how a
// value is normalised; the widget keeps one value per row.
namespace monthsettings {

enum Id {
  Enabled,
  AllowAdd,
  AllowDblClickAdd,
  AllowAddDialog,
  AllowEdit,
  AllowInPlaceEdit,
  AllowMove,
  AllowCopy,
  AllowInterWindowDrop,
  AllowDelete,
  AllowOtherDrops,
  AllowContactDrops,
  AllowTaskDrops,
  AllowDragToFile,
  AllowDragFromFile,
  AllowMonthMoreAppointments,
  AllowRowColTips,
  AllowWeekMargin,
  AllowScrollBars,
  ConflictWarn,
  DisplayDragTip,
  DisplayTime,
  NavRepeatClick,
  AutoRedraw,
  RightToLeft,
  UseUnicode,
  MonthEvenBackColor,
  MonthEvenForeColor,
  MonthOddBackColor,
  MonthOddForeColor,
  AppointmentEventColor,
  BlackOutColor,
  HeaderBackColor,
  HeaderForeColor,
  MarginColor,
  TextDisplay,
  ToolTipTextDisplay,
  TimeFormat,
  DefaultStartTime,
  DefaultLength,
  FirstDayOfWeek,
  WeekMarginCaption,
  DragFormatDate,
  Count
};

enum class Effect { Store, Redraw, DirtyRedraw, Relayout };
enum class Rule { None, Bool, Color, ZeroOrOne, FirstDay, Increment, Int, Text, Time };

struct Row {
  const char* name;
  QVariant def;
  Effect effect;
  Rule rule;
};

const std::array<Row, Count>& table();
// The row of a name (the host's "BackColor"/"ForeColor" included), or -1.
int find(const char* name);
// The value as the setter stores it.
QVariant normalise(Rule rule, const QVariant& value);

}  // namespace monthsettings

#include "mvschedule/views/month/ScheduleMonth.h"

struct ScheduleMonth::Settings {
  std::array<QVariant, monthsettings::Count> values;
  bool flag(monthsettings::Id id) const { return values[id].toBool(); }
  qint32 number(monthsettings::Id id) const { return values[id].toInt(); }
  quint32 color(monthsettings::Id id) const { return values[id].toUInt(); }
};
