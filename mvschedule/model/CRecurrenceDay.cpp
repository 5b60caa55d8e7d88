/*
 * Keeps the daily part within its allowed values and moves it to and from XML. Setters correct the
 * input, skip equal values and otherwise have the pattern refresh. Import uses the same setters,
 * so it gets the same corrections and signals.
 */
#include "mvschedule/model/CRecurrenceDay.h"

#include "mvschedule/model/CRecurrence.h"
#include "mvschedule/model/RecurrenceXml.h"
#include "mvschedule/model/XmlElement.h"
#include "platform/ErrorBox.h"

void CRecurrenceDay::setRecurrenceMode(qint32 value) {
  value = value == rdcDayWeekdays ? rdcDayWeekdays : rdcDayInterval;
  if (value == recurrenceMode_) return;
  recurrenceMode_ = value;
  changed();
}

void CRecurrenceDay::setDayInterval(qint32 value) {
  value = value > 0 ? value : 1;
  if (value == dayInterval_) return;
  dayInterval_ = value;
  changed();
}

// DayInterval() already lifts anything below 1 to 1, so the interval mode passes as well.
bool CRecurrenceDay::IsValid() const { return recurrenceMode_ == rdcDayWeekdays || DayInterval() > 0; }

void CRecurrenceDay::changed() {
  if (parent_) parent_->notifyRefresh();
}

void CRecurrenceDay::ExportXML(XmlElement& element) const {
  element.Children().Add(QStringLiteral("DayInterval"), QString::number(DayInterval()));
  element.Children().Add(QStringLiteral("RecurrenceMode"), QString::number(recurrenceMode_));
}

bool CRecurrenceDay::ImportXML(const XmlElement& element) {
  return mv::reportErrors("CRecurrenceDay", "ImportXML", false, [&] {
    // Values are applied as they are met, so those read before a failing one stay set.
    RecurrenceXml::forEachChild(element, [this](const QString& name, const XmlElement& child) {
      if (name == QLatin1String("dayinterval")) setDayInterval(RecurrenceXml::readLong(child.Text()));
      else if (name == QLatin1String("recurrencemode")) setRecurrenceMode(RecurrenceXml::readLong(child.Text()));
    });
    return true;
  });
}
