#pragma once

#include <QtGlobal>

#include "mvschedule/model/recurrence/RecurrencePart.h"

class CRecurrence;
class XmlElement;

enum RecurrenceDayConstants : qint32 { rdcDayInterval = 1, rdcDayWeekdays = 2 };

// Daily part of a recurrence pattern.
class CRecurrenceDay : public RecurrencePart {
 public:
  // rdcDayInterval (default): every DayInterval days; rdcDayWeekdays: Monday to Friday. Any other
  // value becomes rdcDayInterval.
  qint32 RecurrenceMode() const { return recurrenceMode_; }
  void setRecurrenceMode(qint32 value);
  // Step in days, at least 1 (0 or below becomes 1). Default 1.
  qint32 DayInterval() const { return dayInterval_ > 0 ? dayInterval_ : 1; }
  void setDayInterval(qint32 value);

  bool IsValid() const;

  // Writes the part's values as children of element / reads them back through the setters.
  // ImportXML shows the error box and gives false on a value that does not read.
  void ExportXML(XmlElement& element) const;
  bool ImportXML(const XmlElement& element);

 private:
  qint32 recurrenceMode_ = rdcDayInterval;
  qint32 dayInterval_ = 1;
};
