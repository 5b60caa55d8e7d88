/*
 * Keeps the week step and the seven day flags, and moves them to and from XML through one name
 * table indexed like the flags.
 */
#include "mvschedule/model/recurrence/CRecurrenceWeek.h"

#include <algorithm>

#include "mvschedule/model/recurrence/CRecurrence.h"
#include "mvschedule/model/recurrence/RecurrenceXml.h"
#include "mvschedule/model/xml/XmlElement.h"
#include "platform/ErrorBox.h"

void CRecurrenceWeek::setWeekInterval(qint32 value) {
  store(weekInterval_, value > 0 ? value : 1);
}

// An index outside 0 to 6 is ignored, which keeps the write inside the array.
void CRecurrenceWeek::setDay(int k, bool value) {
  if (k >= 0 && k < 7) store(days_[k], value);
}

bool CRecurrenceWeek::IsValid() const { return std::any_of(days_.begin(), days_.end(), [](bool b) { return b; }); }

namespace {
// The order must match days_, as position k names flag k in both directions. The expansion counts
// k from the first day of the week: when that is Monday, UseSun stands for Monday and UseSat for
// Sunday.
const char* const kDayNames[7] = {"UseSun", "UseMon", "UseTue", "UseWed", "UseThu", "UseFri", "UseSat"};
}

void CRecurrenceWeek::ExportXML(XmlElement& element) const {
  for (int k = 0; k < 7; ++k)
    element.Children().Add(QString::fromLatin1(kDayNames[k]), RecurrenceXml::booleanText(days_[k]));
  element.Children().Add(QStringLiteral("WeekInterval"), QString::number(WeekInterval()));
}

bool CRecurrenceWeek::ImportXML(const XmlElement& element) {
  return mv::reportErrors("CRecurrenceWeek", "ImportXML", false, [&] {
    RecurrenceXml::forEachChild(element, [this](const QString& name, const XmlElement& child) {
      if (name == QLatin1String("weekinterval")) {
        setWeekInterval(RecurrenceXml::readLong(child.Text()));
        return;
      }
      // Names arrive in lower case, so the table's names are lowered to match; a flag absent from
      // the element keeps its value.
      for (int k = 0; k < 7; ++k)
        if (name == QString::fromLatin1(kDayNames[k]).toLower()) setDay(k, RecurrenceXml::readBoolean(child.Text()));
    });
    return true;
  });
}
