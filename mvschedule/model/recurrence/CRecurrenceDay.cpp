/*
 * Normalizes the daily values before storing them, so that the owning pattern is told only of a
 * real change, and moves them to and from XML.
 */
#include "mvschedule/model/recurrence/CRecurrenceDay.h"

#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/recurrence/RecurrenceXml.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

void CRecurrenceDay::setRecurrenceMode(qint32 value) {
  // Both branches are cast because store deduces one type from the field and the value; plain
  // enumerators would not match the qint32 field.
  store(recurrenceMode_, value == rdcDayWeekdays ? qint32(rdcDayWeekdays) : qint32(rdcDayInterval));
}

void CRecurrenceDay::setDayInterval(qint32 value) {
  store(dayInterval_, value > 0 ? value : 1);
}

bool CRecurrenceDay::IsValid() const { return recurrenceMode_ == rdcDayWeekdays || DayInterval() > 0; }

void CRecurrenceDay::ExportXML(XmlElement& element) const {
  element.Children().Add(QStringLiteral("DayInterval"), QString::number(DayInterval()));
  element.Children().Add(QStringLiteral("RecurrenceMode"), QString::number(recurrenceMode_));
}

// Values read before a bad one stay stored in this part; the pattern's import avoids a half-read
// result by calling this on a temporary copy.
bool CRecurrenceDay::ImportXML(const XmlElement& element) {
  return mv::reportErrors("CRecurrenceDay", "ImportXML", false, [&] {
    RecurrenceXml::forEachChild(element, [this](const QString& name, const XmlElement& child) {
      if (name == QLatin1String("dayinterval")) setDayInterval(RecurrenceXml::readLong(child.Text()));
      else if (name == QLatin1String("recurrencemode")) setRecurrenceMode(RecurrenceXml::readLong(child.Text()));
    });
    return true;
  });
}
