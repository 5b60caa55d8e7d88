/*
 * Holds the monthly values within their ranges and moves them to and from XML, with out-of-range
 * input replaced by a fixed fallback instead of refused.
 */
#include "mvschedule/model/recurrence/CRecurrenceMonth.h"

#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/recurrence/RecurrenceXml.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

void CRecurrenceMonth::setRecurrenceMode(qint32 value) {
  store(recurrenceMode_, value == rmcMonthOrdinal ? qint32(rmcMonthOrdinal) : qint32(rmcMonthInterval));
}

void CRecurrenceMonth::setMonthInterval(qint32 value) { store(monthInterval_, value > 0 ? value : 1); }

// There is no upper limit: 31 is kept, and the expansion skips months without that day.
void CRecurrenceMonth::setDayInterval(qint32 value) { store(dayInterval_, value > 0 ? value : 1); }

// 0 is a valid position (rmodDay), so the range test starts there; 10 or -1 becomes 1,
// rmodWeekday.
void CRecurrenceMonth::setDayPosition(qint32 value) {
  store(dayPosition_, value >= rmodDay && value <= rmodSaturday ? value : qint32(rmodWeekday));
}

// Too large a number does not mean the last one: 7 becomes 4, rmoFourth, while 5 stays rmoLast.
void CRecurrenceMonth::setDayOrdinal(qint32 value) {
  store(dayOrdinal_, value >= rmoFirst && value <= rmoLast ? value : qint32(rmoFourth));
}

// The values of both modes are written, so the settings of the unselected mode survive a round
// trip.
void CRecurrenceMonth::ExportXML(XmlElement& element) const {
  element.Children().Add(QStringLiteral("DayInterval"), QString::number(dayInterval_));
  element.Children().Add(QStringLiteral("DayOrdinal"), QString::number(dayOrdinal_));
  element.Children().Add(QStringLiteral("DayPosition"), QString::number(dayPosition_));
  element.Children().Add(QStringLiteral("MonthInterval"), QString::number(monthInterval_));
  element.Children().Add(QStringLiteral("RecurrenceMode"), QString::number(recurrenceMode_));
}

bool CRecurrenceMonth::ImportXML(const XmlElement& element) {
  return mv::reportErrors("CRecurrenceMonth", "ImportXML", false, [&] {
    RecurrenceXml::forEachChild(element, [this](const QString& name, const XmlElement& child) {
      // Read only once a name has matched, so an unknown child with text that is no number does
      // not fail the import.
      const auto value = [&] { return RecurrenceXml::readLong(child.Text()); };
      if (name == QLatin1String("dayinterval")) setDayInterval(value());
      else if (name == QLatin1String("dayordinal")) setDayOrdinal(value());
      else if (name == QLatin1String("dayposition")) setDayPosition(value());
      else if (name == QLatin1String("monthinterval")) setMonthInterval(value());
      else if (name == QLatin1String("recurrencemode")) setRecurrenceMode(value());
    });
    return true;
  });
}
