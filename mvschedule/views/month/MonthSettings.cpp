/*
 * Keeps the month view's settings as data and offers the two steps a setter needs. A name is
 * turned into a row index by find, and the row then gives the default, the kind of redraw and the
 * rule that normalise applies to an incoming value. No current value is held here and nothing is
 * redrawn: the caller stores the result under the same index and acts on the row's effect.
 */
#include "mvschedule/views/month/MonthSettings.h"

#include <QByteArray>

namespace monthsettings {

// Rows stand in the order of Id, because an Id is used directly as the index. A row inserted here
// but not in the enum would shift the later settings onto a neighbour's default and rule.
const std::array<Row, Count>& table() {
  using E = Effect;
  using R = Rule;
  static const std::array<Row, Count> rows = {{
      {"Enabled", true, E::Redraw, R::Bool},
      {"AllowAdd", true, E::Store, R::Bool},
      {"AllowDblClickAdd", true, E::Store, R::Bool},
      {"AllowAddDialog", true, E::Store, R::Bool},
      {"AllowEdit", true, E::Store, R::Bool},
      {"AllowInPlaceEdit", true, E::Store, R::Bool},
      {"AllowMove", true, E::Store, R::Bool},
      {"AllowCopy", true, E::Store, R::Bool},
      {"AllowInterWindowDrop", true, E::Store, R::Bool},
      {"AllowDelete", true, E::Store, R::Bool},
      {"AllowOtherDrops", false, E::Store, R::Bool},
      {"AllowContactDrops", false, E::Store, R::Bool},
      {"AllowTaskDrops", false, E::Store, R::Bool},
      {"AllowDragToFile", false, E::Store, R::Bool},
      {"AllowDragFromFile", false, E::Store, R::Bool},
      {"AllowMonthMoreAppointments", true, E::Redraw, R::Bool},
      {"AllowRowColTips", true, E::Store, R::Bool},
      {"AllowWeekMargin", false, E::Relayout, R::Bool},
      {"AllowScrollBars", true, E::Relayout, R::Bool},
      {"ConflictWarn", true, E::Store, R::Bool},
      {"DisplayDragTip", true, E::Store, R::Bool},
      {"DisplayTime", false, E::Redraw, R::Bool},
      {"NavRepeatClick", true, E::Store, R::Bool},
      {"AutoRedraw", true, E::Store, R::Bool},
      {"RightToLeft", false, E::Redraw, R::Bool},
      {"UseUnicode", false, E::Redraw, R::Bool},
      {"MonthEvenBackColor", quint32(0xFFFFFF), E::DirtyRedraw, R::Color},
      {"MonthEvenForeColor", quint32(0), E::DirtyRedraw, R::Color},
      {"MonthOddBackColor", quint32(0xDEE7EF), E::DirtyRedraw, R::Color},
      {"MonthOddForeColor", quint32(0), E::DirtyRedraw, R::Color},
      {"AppointmentEventColor", quint32(0xBDCFD6), E::DirtyRedraw, R::Color},
      {"BlackOutColor", quint32(0), E::Redraw, R::Color},
      {"HeaderBackColor", quint32(0x80FF80), E::Redraw, R::Color},
      {"HeaderForeColor", quint32(0), E::Redraw, R::Color},
      {"MarginColor", quint32(0x8000000F), E::Store, R::Color},
      {"TextDisplay", qint32(0), E::Redraw, R::ZeroOrOne},
      {"ToolTipTextDisplay", qint32(0), E::Store, R::ZeroOrOne},
      {"TimeFormat", qint32(0), E::DirtyRedraw, R::Int},
      {"DefaultStartTime", 1.0 / 3.0, E::Store, R::Time},
      {"DefaultLength", qint32(0), E::Store, R::Increment},
      {"FirstDayOfWeek", qint32(0), E::Redraw, R::FirstDay},
      {"WeekMarginCaption", QStringLiteral("w"), E::Redraw, R::Text},
      {"DragFormatDate", QStringLiteral("mm/dd/yyyy"), E::Store, R::Text},
  }};
  return rows;
}

// The two aliases are compared first and must match in case; the table is then searched ignoring
// case, so "allowadd" finds AllowAdd while "backcolor" gives -1.
int find(const char* name) {
  if (qstrcmp(name, "BackColor") == 0) return MonthEvenBackColor;
  if (qstrcmp(name, "ForeColor") == 0) return MonthEvenForeColor;
  const auto& rows = table();
  for (int i = 0; i < Count; ++i)
    if (qstricmp(rows[i].name, name) == 0) return i;
  return -1;
}

QVariant normalise(Rule rule, const QVariant& value) {
  switch (rule) {
    case Rule::Bool:
      return value.toBool();
    case Rule::Color:
      // Going through 64 bits lets a colour arrive signed or unsigned: -2147483633 and 2147483663
      // both become 0x8000000F.
      return static_cast<quint32>(value.toLongLong());
    case Rule::ZeroOrOne: {
      const qint32 v = value.toInt();
      return v == 1 ? 1 : 0;
    }
    case Rule::FirstDay: {
      const qint32 v = value.toInt();
      // 0 to 7 are kept and other numbers become 1; text that is no number reads as 0 and so stays
      // 0.
      return v >= 0 && v <= 7 ? v : 1;
    }
    case Rule::Increment: {
      const qint32 v = value.toInt();
      // The list holds the divisors of 60, so equal steps fill an hour: 15 stays 15, while 7 or 0
      // becomes 30.
      for (qint32 allowed : {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60})
        if (v == allowed) return v;
      return 30;
    }
    case Rule::Int:
      return value.toInt();
    case Rule::Text:
      return value.toString();
    case Rule::Time:
      return value.toDouble();
    case Rule::None:
      break;
  }
  return value;
}

}  // namespace monthsettings
